/*
 * Sums a period's GST over the open book's bills, recomputing each bill's totals with billTotals.
 * Sales add to, and credit notes subtract from, the output figures. Every other type adds to the
 * input figures. All sums run in WideSum, and the walk relies on bills() coming newest first so it
 * can stop at the first bill older than the period.
 */
#include "core/billing/period_gst.h"

#include <string>
#include <vector>

#include "core/base/wide_sum.h"
#include "core/billing/bill_calc.h"
#include "core/store/keys.h"
#include "core/store/ledger.h"

namespace vk {

// For example, output 18000 and input 25000 give −7000, a credit carried forward.
std::int64_t PeriodGst::net() const {
  return (WideSum(outputTax) -= inputTax).value();
}

PeriodGst periodGst(Ledger& ledger, DateRange period) {
  const std::string first = ymd(period.first), last = ymd(period.last);
  const int decimals = ledger.currency().decimals;
  WideSum salesTaxable, outputTax, purchasesTaxable, inputTax;
  const std::vector<const Rec*> bills = ledger.bills();
  // Newest first: the bills after the period come before it, the older ones end the walk.
  for (const Rec* bill : bills) {
    const std::string date = bill->s(keys::date);
    if (date > last) continue;
    // Dates compare as text, so a bill with an empty date sorts before any period start and also
    // ends the walk.
    if (date < first) break;
    const BillTotals totals = billTotals(bill->data, decimals);
    const WideSum tax = WideSum(totals.cgst) + totals.sgst + totals.igst;
    const std::string type = bill->s(keys::type);
    if (type == "sale" || type == "credit_note") {
      const int sign = type == "sale" ? 1 : -1;
      salesTaxable.add(totals.taxable, sign);
      outputTax.add(tax, sign);
    } else {
      purchasesTaxable += totals.taxable;
      inputTax += tax;
    }
  }
  // bookHasBills looks at all bills of the book, not only those inside the period.
  return {salesTaxable.value(), outputTax.value(), purchasesTaxable.value(), inputTax.value(),
          !bills.empty()};
}

}  // namespace vk
