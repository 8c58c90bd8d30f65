// The texts and links handed to other applications: phone numbers for WhatsApp, SMS and calls,
// the payment reminder and the UPI payment link.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/store/rec.h"

namespace vk {

// The ASCII digits of the text, nothing else.
std::string digitsOf(std::string_view text);

// The number WhatsApp expects: the digits, with 91 in front of ten digits in rupees and 92 in
// front of ten digits in Pakistani rupees; any other number stays as it is.
std::string waNumber(std::string_view phone, std::string_view currencyCode);

// https://wa.me/<number>?text=<message as a URI component>
std::string whatsappLink(std::string_view phone, std::string_view message,
                         std::string_view currencyCode);
// sms:<digits>?body=<body in query form>; an empty body leaves "?body".
std::string smsLink(std::string_view phone, std::string_view body);
// tel:<digits>
std::string telLink(std::string_view phone);

// The only schemes this program hands to the system: the links it builds itself.
bool isOpenableScheme(std::string_view scheme);

// The book's currency code, "INR" when none is stored.
std::string bookCurrencyCode(const Rec& book);
// The UPI ID of the book's business profile, trimmed.
std::string bookUpiId(const Rec& book);

// The payment reminder in the current language, with the amount in the book's currency; a line
// with the UPI ID for rupee books that have one, and a line with the balance link when one is
// given (empty: none).
std::string reminderText(const Rec& book, const Rec& party, std::int64_t amount,
                         std::string_view link = {});

// upi://pay?pa=…&pn=…&am=…&cu=INR&tn=Vantro for paying the book's owner; none unless the book
// is in rupees, has a UPI ID and the amount is above 0.
std::optional<std::string> upiLink(const Rec& book, std::int64_t amount);

}  // namespace vk
