// The arithmetic of bills: one line's value and tax, a bill's totals with its GST split and
// round-off, the next bill number of a type, the amount in words and the title of a type.
// Every screen, document and portal file takes its bill figures from here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/base/value.h"
#include "core/money/currency.h"

namespace vk {

struct LineCalc {
  std::int64_t taxable = 0;  // minor units, after discount
  std::int64_t tax = 0;      // minor units
  double rate = 0;           // the GST percent used, after clamping
};

struct BillTotals {
  std::int64_t taxable = 0;
  std::int64_t cgst = 0;
  std::int64_t sgst = 0;
  std::int64_t igst = 0;
  std::int64_t roundOff = 0;
  std::int64_t total = 0;
  // GST rate → [taxable, tax], in the order the rates first appear among the lines.
  std::vector<std::pair<double, std::pair<std::int64_t, std::int64_t>>> byRate;
};

LineCalc calcLine(const Object& line, int decimals = 2);
// A "lines" member that is not a list counts as no lines; a line that is not a map is skipped.
BillTotals billTotals(const Object& bill, int decimals = 2);

// The bill number prefix of a type: INV, PUR or CN.
std::string_view billPrefix(std::string_view type);
// The next number of the type after the highest PREFIX-digits number among the bills; digit
// runs of any length are compared and counted on as decimal text, so no number wraps around.
std::string nextBillNo(const std::vector<const Object*>& bills, std::string_view type);

std::string amountInWords(std::int64_t amount, const Currency& currency);

std::string billTitle(std::string_view type);

}  // namespace vk
