// The account statement of one party: every entry with its running balance, what is due or
// paid in advance, and a UPI code for paying the balance.
#pragma once

#include "core/store/rec.h"
#include "documents/document_parts.h"
#include "documents/layout.h"

namespace vk {

class Ledger;

// The statement as a document to render; none when the party's book is missing.
std::optional<pdf::Document> statementDocument(Ledger& ledger, const Rec& party,
                                               const PdfLabels& labels);

pdf::PdfResult statementPdf(Ledger& ledger, const Rec& party, const PdfLabels& labels);

}  // namespace vk
