/*
 * Works out the money figures of a bill from its record data, and the text printed around them.
 * calcLine turns one line's qty, rate, disc and gst fields into an integer taxable amount and tax
 * through toMinor. billTotals sums those lines in WideSum, groups them by tax rate, puts the tax
 * into igst or splits it into cgst and sgst, and rounds the total. The rest numbers new bills from
 * the numbers already used, spells amounts in Indian or international grouping, and picks a title
 * by bill type.
 */
#include "core/billing/bill_calc.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "core/base/text.h"
#include "core/base/wide_sum.h"
#include "core/i18n/i18n.h"
#include "core/money/money.h"

namespace vk {
namespace {

const Key kQty{"qty"}, kRate{"rate"}, kDisc{"disc"}, kGst{"gst"}, kLines{"lines"}, kInter{"inter"},
    kNoRound{"no_round"}, kNo{"no"};

double clampPercent(double v) {
  return std::clamp(v, 0.0, 100.0);
}

std::int64_t roundToInt(double v) {
  if (!std::isfinite(v)) return 0;
  return toMinor(v, 0);  // rounds half away from zero and stays inside 64 bits
}

// Digit runs compared as numbers of any length.
std::string withoutLeadingZeros(std::string_view digits) {
  const auto first = digits.find_first_not_of('0');
  // An all-zero run such as 000 becomes 0, so no kept number has a leading zero, which
  // numericallyLess relies on.
  return first == std::string_view::npos ? "0" : std::string(digits.substr(first));
}
bool numericallyLess(const std::string& a, const std::string& b) {
  // Without leading zeros, the longer run is the larger one, and runs of equal length compare as
  // text: 99 < 100 and 123 < 129.
  return a.size() != b.size() ? a.size() < b.size() : a < b;
}
std::string plusOne(std::string digits) {
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return digits;
    }
    *it = '0';
  }
  // Carries through trailing nines: 199 gives 200, and 999 gives 1000 through the extra leading
  // digit.
  return "1" + digits;
}

constexpr std::array<const char*, 20> kOnes{
    "",         "One",     "Two",     "Three",     "Four",     "Five",    "Six",
    "Seven",    "Eight",   "Nine",    "Ten",       "Eleven",   "Twelve",  "Thirteen",
    "Fourteen", "Fifteen", "Sixteen", "Seventeen", "Eighteen", "Nineteen"};
constexpr std::array<const char*, 10> kTens{"",      "",      "Twenty",  "Thirty", "Forty",
                                            "Fifty", "Sixty", "Seventy", "Eighty", "Ninety"};

std::string twoDigits(std::uint64_t n) {
  if (n < 20) return kOnes[n];
  std::string words = kTens[n / 10];
  if (n % 10 != 0) words += std::string(" ") + kOnes[n % 10];
  return words;
}

std::string threeDigits(std::uint64_t n) {
  const std::uint64_t h = n / 100, r = n % 100;
  std::string words;
  // n must be below 2000 so that n / 100 stays inside kOnes: 305 gives Three Hundred Five, and
  // 1500 gives Fifteen Hundred.
  if (h > 0) words = std::string(kOnes[h]) + " Hundred";
  if (r > 0) words += (words.empty() ? "" : " ") + twoDigits(r);
  return words;
}

void add(std::string& words, const std::string& part) {
  if (part.empty()) return;
  if (!words.empty()) words += ' ';
  words += part;
}

std::string indianWords(std::uint64_t whole);
std::string internationalWords(std::uint64_t whole);

// A count of crores or billions: the three-digit rule up to 1999 (Nineteen Hundred ...), and the
// scale's own words beyond, where the word tables end.
std::string scaleCount(std::uint64_t n, std::string (*scale)(std::uint64_t)) {
  if (n < 100) return twoDigits(n);
  if (n < 2000) return threeDigits(n);
  return scale(n);
}

std::string indianWords(std::uint64_t whole) {
  std::string words;
  // For 123456789 the groups are 12 crore, 34 lakh, 56 thousand and 789, giving Twelve Crore
  // Thirty Four Lakh Fifty Six Thousand Seven Hundred Eighty Nine. A crore count of 2000 or more
  // is spelled by this function again.
  const std::uint64_t crore = whole / 10'000'000, lakh = whole % 10'000'000 / 100'000,
                      thousand = whole % 100'000 / 1000, rest = whole % 1000;
  if (crore > 0) add(words, scaleCount(crore, indianWords) + " Crore");
  if (lakh > 0) add(words, twoDigits(lakh) + " Lakh");
  if (thousand > 0) add(words, twoDigits(thousand) + " Thousand");
  if (rest > 0) add(words, threeDigits(rest));
  return words;
}

std::string internationalWords(std::uint64_t whole) {
  std::string words;
  std::uint64_t remaining = whole;
  const std::pair<std::uint64_t, const char*> scales[] = {
      {1'000'000'000, "Billion"}, {1'000'000, "Million"}, {1000, "Thousand"}};
  for (const auto& [scale, word] : scales) {
    if (remaining < scale) continue;
    // Below a billion every count is under 1000, so only the billion count needs scaleCount:
    // 2500000 gives Two Million Five Hundred Thousand.
    const std::uint64_t count = remaining / scale;
    add(words,
        (scale == 1'000'000'000 ? scaleCount(count, internationalWords) : threeDigits(count)) +
            " " + word);
    remaining %= scale;
  }
  if (remaining > 0) add(words, threeDigits(remaining));
  return words;
}

std::string mainUnitWord(std::string_view code) {
  if (code == "INR" || code == "PKR" || code == "NPR" || code == "LKR") return "Rupees";
  if (code == "BDT") return "Taka";
  if (code == "USD" || code == "CAD" || code == "AUD" || code == "SGD") return "Dollars";
  if (code == "EUR") return "Euros";
  if (code == "GBP") return "Pounds";
  return std::string(code);
}

std::string fractionWord(std::string_view code) {
  if (code == "INR" || code == "PKR" || code == "NPR" || code == "LKR") return "Paise";
  if (code == "GBP") return "Pence";
  return "Cents";
}

}  // namespace

LineCalc calcLine(const Object& line, int decimals) {
  const double qty = numberOf(line, kQty);
  const double rate = numberOf(line, kRate);
  const double disc = clampPercent(numberOf(line, kDisc));
  const double gst = clampPercent(numberOf(line, kGst));
  // disc and gst are held within 0 to 100 first, so a disc of 150 gives a gross of 0 rather than a
  // negative amount.
  const double gross = (qty * rate) * (1 - disc / 100);
  LineCalc calc;
  // gross is first written with four decimals, which drops binary noise such as the
  // 0.30000000000000004 of 3 × 0.1 before toMinor reads it at the bill's decimals.
  calc.taxable = toMinor(toFixed(gross, 4), decimals);
  calc.tax = roundToInt(double(calc.taxable) * gst / 100);
  calc.rate = gst;
  return calc;
}

BillTotals billTotals(const Object& bill, int decimals) {
  BillTotals totals;
  // Sums are kept wide and brought into 64 bits at the end, so a figure that fits is exact.
  WideSum taxable, tax, central;
  std::vector<std::pair<WideSum, WideSum>> rateSums;
  const Value* lines = bill.find(kLines);
  if (lines && lines->array()) {
    for (const Value& lineValue : *lines->array()) {
      const Object* line = lineValue.object();
      if (!line) continue;
      const LineCalc calc = calcLine(*line, decimals);
      taxable += calc.taxable;
      tax += calc.tax;
      // Each line's tax is halved by integer division toward zero, and sgst gets the tax minus
      // this sum, so an odd unit goes to sgst: a tax of 1801 gives cgst 900 and sgst 901. Because
      // the halving is per line, two lines taxed 1 each give cgst 0 and sgst 2.
      central += calc.tax / 2;
      // Rates are matched by exact double equality and kept in order of first appearance. rateSums
      // runs parallel to byRate, index for index, so the two must always grow together.
      auto slot = std::find_if(totals.byRate.begin(), totals.byRate.end(),
                               [&](const auto& entry) { return entry.first == calc.rate; });
      if (slot == totals.byRate.end()) {
        slot = totals.byRate.insert(totals.byRate.end(), {calc.rate, {0, 0}});
        rateSums.emplace_back();
      }
      auto& sums = rateSums[std::size_t(slot - totals.byRate.begin())];
      sums.first += calc.taxable;
      sums.second += calc.tax;
    }
  }
  for (std::size_t i = 0; i < rateSums.size(); ++i)
    totals.byRate[i].second = {rateSums[i].first.value(), rateSums[i].second.value()};
  totals.taxable = taxable.value();
  const Value* inter = bill.find(kInter);
  // Only a JSON true counts, so a text such as "true" keeps the split into cgst and sgst.
  if (inter && inter->isTrue()) {
    totals.igst = tax.value();
  } else {
    totals.cgst = central.value();
    totals.sgst = (tax - central).value();
  }
  const WideSum unrounded = taxable + tax;
  const Value* noRound = bill.find(kNoRound);
  if (noRound && noRound->isTrue()) {
    totals.total = unrounded.value();
  } else {
    const auto factor = unitFactor(decimals);
    // Rounds to a whole main unit: with a factor of 100, 12345 becomes 123.45, rounds to 123 and
    // gives 12300, and roundOff below is then -45.
    totals.total = clampedProduct(roundToInt(double(unrounded.value()) / double(factor)), factor);
  }
  totals.roundOff = (WideSum(totals.total) - unrounded).value();
  return totals;
}

std::string_view billPrefix(std::string_view type) {
  if (type == "purchase") return "PUR";
  if (type == "credit_note") return "CN";
  return "INV";
}

std::string nextBillNo(const std::vector<const Object*>& bills, std::string_view type) {
  const std::string prefix = std::string(billPrefix(type)) + "-";
  std::string highest = "0";
  for (const Object* bill : bills) {
    const std::string no = textOf(*bill, kNo);
    if (no.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string_view rest = std::string_view(no).substr(prefix.size());
    // The number is the run of digits right after the prefix, up to the first other character, so
    // INV-0042/A reads as 42. A bill with no digits there is skipped. No pointer in bills may be
    // null.
    const std::size_t digits = std::min(rest.find_first_not_of("0123456789"), rest.size());
    if (digits == 0) continue;
    std::string number = withoutLeadingZeros(rest.substr(0, digits));
    if (numericallyLess(highest, number)) highest = std::move(number);
  }
  std::string next = plusOne(highest);
  // Padded to at least four digits: with no matching bills the result is INV-0001, highest 42
  // gives INV-0043, and 12345 gives INV-12346.
  if (next.size() < 4) next.insert(0, 4 - next.size(), '0');
  return prefix + next;
}

std::string amountInWords(std::int64_t amount, const Currency& currency) {
  const std::uint64_t magnitude =
      amount < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(amount) : std::uint64_t(amount);
  const auto factor = std::uint64_t(unitFactor(currency.decimals));
  const std::uint64_t whole = magnitude / factor, fraction = magnitude % factor;
  std::string words = whole == 0                ? "Zero"
                      : currency.indianGrouping ? indianWords(whole)
                                                : internationalWords(whole);
  std::string text = mainUnitWord(currency.code) + " " + words;
  // The fraction is spelled only when the factor is 100, and dropped otherwise. With factor 100,
  // INR and 123450 give Rupees One Thousand Two Hundred Thirty Four and Fifty Paise Only.
  if (fraction > 0 && factor == 100)
    text += " and " + twoDigits(fraction) + " " + fractionWord(currency.code);
  return text + " Only";
}

std::string billTitle(std::string_view type) {
  if (type == "purchase") return t("Purchase bill");
  if (type == "credit_note") return t("Credit note");
  return t("Sale invoice");
}

}  // namespace vk
