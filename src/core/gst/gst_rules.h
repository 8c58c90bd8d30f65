// The bill-level GST decisions shared by the bill view, the invoice and every portal file:
// place of supply, which bills can or must have e-documents, and per-line tax in paise.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/store/rec.h"

namespace vk {

class Ledger;

struct GstLine {
  const Object* line = nullptr;  // the bill's line map itself
  std::int64_t gross = 0;        // paise: qty × rate, never below taxable
  std::int64_t taxable = 0;      // paise
  std::int64_t cgst = 0;
  std::int64_t sgst = 0;
  std::int64_t igst = 0;
  double rate = 0;
};

std::optional<std::string> placeOfSupply(const Ledger& ledger, const Rec& bill);
// An e-way bill can be made: a sale with at least one line of goods.
bool ewayable(const Rec& bill);
// An e-way bill is still needed: e-way-able, none yet, and above ₹50,000.00.
bool ewayNeeded(const Rec& bill);
// A sale or credit note to a party with a GSTIN.
bool einvoiceable(const Ledger& ledger, const Rec& bill);
// Rupee business books only, and only bills that can have one of the e-documents.
bool eDocumentsApply(const Ledger& ledger, const Rec& bill);
// One entry per line map, in order; lines that are not maps are left out.
std::vector<GstLine> gstLines(const Rec& bill);

// The checks the portal files share, each giving its text in plain words through the translation
// lookup (callers put the bill or line name in front), or none when all is well.

// The place of supply against the tax heads the lines charge: a supply to another state carries
// IGST, one within the seller's state CGST + SGST, and the portals refuse the other way round.
// None when they agree, or when either state is unknown (that has its own problem).
std::optional<std::string> taxHeadsProblem(const std::optional<std::string>& sellerState,
                                           const std::optional<std::string>& placeOfSupply,
                                           const std::vector<GstLine>& lines);
// A quantity or price below zero: no portal file takes a negative line.
std::optional<std::string> negativeLineProblem(const Object& line);
// An HSN code of 5 or 7 digits: the shape passes, but the HSN list has only 4, 6 and 8.
std::optional<std::string> hsnDigitsWarning(std::string_view hsn);
// What the portals may question in a line although they take it, each text after the line's
// name: an HSN code of 5 or 7 digits, a GST rate that is not notified.
std::vector<std::string> lineWarnings(const GstLine& line);

}  // namespace vk
