// The thermal receipt of a bill and the printer's test page: single pages as wide as the
// printable width of a 58 or 80 mm roll and as tall as their content.
#pragma once

#include <string>

#include "core/store/rec.h"
#include "documents/document_parts.h"
#include "documents/layout.h"

namespace vk {

class Ledger;

// Paper above 79 mm counts as wide (80 mm): a 72 mm page with 9-point text; anything else as
// narrow (58 mm): a 48 mm page with 7.6-point text.
bool isWidePaper(int paperMm);
double receiptPageWidth(int paperMm);

// The receipt as a document to render; none when the bill's book is missing.
std::optional<pdf::Document> receiptDocument(const Ledger& ledger, const Rec& bill,
                                             const PdfLabels& labels, int paperMm);
pdf::PdfResult receiptPdf(const Ledger& ledger, const Rec& bill, const PdfLabels& labels,
                          int paperMm);

// The printer's test page; the heading is the open book's name.
pdf::Document testReceiptDocument(const std::string& heading, int paperMm);
pdf::PdfResult testReceiptPdf(const std::string& heading, int paperMm);

}  // namespace vk
