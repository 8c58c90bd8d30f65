// The GST of a period over the open book's bills: sales less returns against purchases.
#pragma once

#include <cstdint>

#include "core/khata/report_period.h"

namespace vk {

class Ledger;

// Minor units of the open book's currency.
struct PeriodGst {
  std::int64_t salesTaxable = 0;      // sales less credit notes
  std::int64_t outputTax = 0;         // CGST + SGST + IGST on them
  std::int64_t purchasesTaxable = 0;  // every other bill
  std::int64_t inputTax = 0;
  bool bookHasBills = false;  // of any date: without any, there is no GST to show
  // Tax to pay when 0 or more, else credit carried forward.
  std::int64_t net() const;
};

// Over the bills of the open book dated within the period (their date text compared, both ends
// in), each with its totals in the currency's decimals.
PeriodGst periodGst(Ledger& ledger, DateRange period);

}  // namespace vk
