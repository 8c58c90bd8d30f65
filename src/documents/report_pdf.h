// The khata report of the open book for a period: totals, receivables by age, the balances of
// the parties and the cashbook.
#pragma once

#include "core/base/dates.h"
#include "documents/document_parts.h"
#include "documents/layout.h"

namespace vk {

class Ledger;

// The report as a document to render, for the days from start to end (both included); none
// when no book is open.
std::optional<pdf::Document> reportDocument(Ledger& ledger, Date start, Date end,
                                            const PdfLabels& labels);

pdf::PdfResult reportPdf(Ledger& ledger, Date start, Date end, const PdfLabels& labels);

}  // namespace vk
