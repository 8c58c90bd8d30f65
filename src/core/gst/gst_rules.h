// The bill-level GST decisions shared by the bill view, the invoice and every portal file:
// place of supply, which bills can or must have e-documents, and per-line tax in paise.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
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

}  // namespace vk
