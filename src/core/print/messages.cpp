/*
 * Builds the texts and links handed to other applications. Phone numbers are cut down to digits,
 * with a country prefix for WhatsApp, and texts are percent-encoded through the uri_encoding
 * functions. The reminder and the UPI link take the currency, name and UPI ID from the book
 * record, and the party's name from the party record.
 */
#include "core/print/messages.h"

#include <array>
#include <utility>

#include "core/base/text.h"
#include "core/gst/gst_basics.h"
#include "core/i18n/i18n.h"
#include "core/money/money.h"
#include "core/print/uri_encoding.h"
#include "core/store/keys.h"

namespace vk {
namespace {

constexpr std::string_view kWhatsappChat = "https://wa.me/";

// Fills every placeholder in one pass, so a name that itself reads "{shop}" stays as typed.
template <std::size_t N>
std::string fillPlaceholders(
    std::string_view text, const std::array<std::pair<std::string_view, std::string>, N>& values) {
  // At each position the first placeholder that matches wins, and its value is copied without
  // being scanned again; every other byte is copied as it is.
  std::string out;
  out.reserve(text.size() + 64);
  std::size_t at = 0;
  while (at < text.size()) {
    bool replaced = false;
    for (const auto& [placeholder, value] : values) {
      if (text.compare(at, placeholder.size(), placeholder) == 0) {
        out += value;
        at += placeholder.size();
        replaced = true;
        break;
      }
    }
    if (!replaced) out += text[at++];
  }
  return out;
}

}  // namespace

std::string digitsOf(std::string_view text) {
  std::string digits;
  for (char c : text)
    if (c >= '0' && c <= '9') digits += c;
  return digits;
}

std::string waNumber(std::string_view phone, std::string_view currencyCode) {
  std::string digits = digitsOf(phone);
  // Only exactly ten digits get a prefix: "98765-43210" in INR gives 919876543210, while "+91
  // 98765 43210" already has twelve digits and stays 919876543210.
  if (digits.size() != 10) return digits;
  if (currencyCode == "INR") return "91" + digits;
  if (currencyCode == "PKR") return "92" + digits;
  return digits;
}

std::string whatsappLink(std::string_view phone, std::string_view message,
                         std::string_view currencyCode) {
  return std::string(kWhatsappChat) + waNumber(phone, currencyCode) +
         "?text=" + encodeUriComponent(message);
}

std::string smsLink(std::string_view phone, std::string_view body) {
  return "sms:" + digitsOf(phone) + "?" + queryParameter("body", body);
}

std::string telLink(std::string_view phone) {
  return "tel:" + digitsOf(phone);
}

bool isOpenableScheme(std::string_view scheme) {
  // The scheme is compared in lower case, so HTTPS or Tel pass too.
  const std::string lower = lowerAscii(scheme);
  return lower == "https" || lower == "http" || lower == "upi" || lower == "sms" || lower == "tel";
}

std::string bookCurrencyCode(const Rec& book) {
  std::string code = book.s(keys::currency);
  return code.empty() ? "INR" : code;
}

std::string bookUpiId(const Rec& book) {
  return trim(textOf(bizOf(&book), "upi"));
}

std::string reminderText(const Rec& book, const Rec& party, std::int64_t amount,
                         std::string_view link) {
  const std::string code = bookCurrencyCode(book);
  // The template is translated before it is filled, so a translation may put the three
  // placeholders in any order.
  std::string text = fillPlaceholders(
      t("Namaste {name}, {amount} is due at {shop}. Kindly pay at the earliest. Thank you."),
      std::array<std::pair<std::string_view, std::string>, 3>{{
          {"{name}", party.s(keys::name)},
          {"{amount}", money(amount, currencyOf(code))},
          {"{shop}", book.s(keys::name)},
      }});
  // This matches upiLink, which gives a link only for rupee books.
  if (const std::string upi = bookUpiId(book); !upi.empty() && code == "INR")
    text += "\n" + t("Pay by UPI") + ": " + upi;
  if (!link.empty()) text += "\n" + t("See your account") + ": " + std::string(link);
  return text;
}

std::optional<std::string> upiLink(const Rec& book, std::int64_t amount) {
  const std::string upi = bookUpiId(book);
  // The amount is written from minor units with two decimals: 12550 gives am=125.50.
  if (upi.empty() || bookCurrencyCode(book) != "INR" || amount <= 0) return std::nullopt;
  return "upi://pay?" + queryParameter("pa", upi) + "&" + queryParameter("pn", book.s(keys::name)) +
         "&" + queryParameter("am", minorToStr(amount, 2)) + "&cu=INR&tn=Vantro";
}

}  // namespace vk
