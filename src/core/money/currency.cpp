/*
 * Holds the fixed currency table and the lookups over it. It gives pickers the list, finds a row
 * by code with the first row as the fallback, gives the minor-unit factor for a number of
 * decimals, and builds the text a picker shows for a row.
 */
#include "core/money/currency.h"

#include <array>

#include "core/i18n/i18n.h"

namespace vk {
namespace {

// Each row holds code, symbol, English name (translated only when shown), whether digits group in
// the Indian style, and decimals. The first row doubles as the fallback of currencyOf.
constexpr std::array<Currency, 21> kCurrencies{{
    {"INR", "₹", "Indian Rupee", true, 2},        {"PKR", "Rs", "Pakistani Rupee", true, 2},
    {"BDT", "৳", "Bangladeshi Taka", true, 2},    {"NPR", "रु", "Nepalese Rupee", true, 2},
    {"LKR", "Rs", "Sri Lankan Rupee", false, 2},  {"AED", "AED", "UAE Dirham", false, 2},
    {"SAR", "SAR", "Saudi Riyal", false, 2},      {"QAR", "QAR", "Qatari Riyal", false, 2},
    {"KWD", "KWD", "Kuwaiti Dinar", false, 3},    {"OMR", "OMR", "Omani Rial", false, 3},
    {"USD", "$", "US Dollar", false, 2},          {"EUR", "€", "Euro", false, 2},
    {"GBP", "£", "British Pound", false, 2},      {"CAD", "C$", "Canadian Dollar", false, 2},
    {"AUD", "A$", "Australian Dollar", false, 2}, {"SGD", "S$", "Singapore Dollar", false, 2},
    {"MYR", "RM", "Malaysian Ringgit", false, 2}, {"IDR", "Rp", "Indonesian Rupiah", false, 0},
    {"KES", "KSh", "Kenyan Shilling", false, 2},  {"NGN", "₦", "Nigerian Naira", false, 2},
    {"ZAR", "R", "South African Rand", false, 2},
}};

}  // namespace

std::span<const Currency> currencies() {
  return kCurrencies;
}

const Currency& currencyOf(std::string_view code) {
  for (const Currency& c : kCurrencies)
    if (c.code == code) return c;
  // An empty or unknown code gets the first row.
  return kCurrencies[0];
}

std::int64_t unitFactor(int decimals) {
  // Decimals of 2, and any value other than 3 or 0, give 100.
  if (decimals == 3) return 1000;
  if (decimals == 0) return 1;
  return 100;
}

std::string currencyPickerText(const Currency& currency) {
  std::string out(currency.symbol);
  out += "  ";
  out += currency.code;
  out += " — ";
  // Only the name is translated; symbol and code are shown as stored.
  out += t(currency.name);
  return out;
}

}  // namespace vk
