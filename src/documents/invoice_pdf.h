// The A4 invoice of a saved bill: sale invoice, purchase bill or credit note.
#pragma once

#include <optional>

#include "core/store/rec.h"
#include "documents/document_parts.h"
#include "documents/layout.h"

namespace vk {

class Ledger;

// The invoice as a document to render; none when the bill's book is missing.
std::optional<pdf::Document> billDocument(const Ledger& ledger, const Rec& bill,
                                          const PdfLabels& labels);

// The invoice's PDF bytes, or why it could not be made.
pdf::PdfResult billPdf(const Ledger& ledger, const Rec& bill, const PdfLabels& labels);

}  // namespace vk
