// The texts and links handed to WhatsApp, SMS, the phone and UPI applications.
#include <gtest/gtest.h>

#include "core/i18n/i18n.h"
#include "core/print/messages.h"
#include "core/print/uri_encoding.h"

namespace vk {
namespace {

// Builds a book record whose uid and book are both "b1", with the UPI id nested under biz.upi; an
// empty currency leaves the field out, which upiLink reads as rupees.
Rec book(std::string name, std::string currency, std::string upi) {
  Rec rec;
  rec.k = "book";
  rec.uid = rec.book = "b1";
  rec.data = Object{{"name", std::move(name)}, {"biz", Object{{"upi", std::move(upi)}}}};
  if (!currency.empty()) rec.data.set("currency", std::move(currency));
  return rec;
}

// Every party made here carries the same spaced phone number, so only the name varies between
// reminders.
Rec party(std::string name) {
  Rec rec;
  rec.k = "party";
  rec.uid = "p1";
  rec.data = Object{{"name", std::move(name)}, {"phone", "98765 43210"}};
  return rec;
}

TEST(Messages, PhoneNumbersForWhatsappSmsAndCalls) {
  struct Case {
    const char* phone;
    const char* currency;
    const char* whatsapp;
  };
  // As the cases show, a ten-digit number gets 91 for INR or 92 for PKR in front, while USD,
  // eleven digits, short numbers and non-ASCII digits get no prefix.
  for (const Case& c : {
           Case{"+91 9876543210", "INR", "919876543210"},  // already 12 digits
           Case{"98765-43210", "INR", "919876543210"}, Case{"9876543210", "USD", "9876543210"},
           Case{"3001234567", "PKR", "923001234567"},
           Case{"09876543210", "INR", "09876543210"},  // 11 digits stay as they are
           Case{"98765", "INR", "98765"}, Case{"", "INR", ""},
           Case{"९८७६५४३२१०", "INR", ""},  // only ASCII digits count
       }) {
    SCOPED_TRACE(c.phone);
    EXPECT_EQ(waNumber(c.phone, c.currency), c.whatsapp);
  }
  // Only the digits survive, in order: "(0)+91 98-76" loses its brackets, plus, space and dash to
  // become "0919876".
  EXPECT_EQ(digitsOf("(0)+91 98-76"), "0919876");
  EXPECT_EQ(telLink("+91 98765 43210"), "tel:919876543210");
  EXPECT_EQ(telLink(""), "tel:");
}

// WhatsApp text is encoded with %20 for spaces and leaves !()~* bare, while the SMS body uses +
// for spaces and escapes !; an empty body leaves "body" with no "=".
TEST(Messages, LinksEncodeTheirTexts) {
  EXPECT_EQ(whatsappLink("98765 43210", "Hi Ravi,\n₹500 due! (today) 50% ~ok*", "INR"),
            "https://wa.me/919876543210?text=Hi%20Ravi%2C%0A%E2%82%B9500%20due!%20(today)%2050%25"
            "%20~ok*");
  EXPECT_EQ(smsLink("98765 43210", "Pay ₹5 to a@b, thanks!"),
            "sms:9876543210?body=Pay+%E2%82%B95+to+a%40b%2C+thanks%21");
  EXPECT_EQ(smsLink("98765", ""), "sms:98765?body");
  // The two encoders differ in what they leave bare: encodeUriComponent keeps -_.!~*'() as is,
  // while encodeQueryValue keeps only -._~.
  EXPECT_EQ(encodeUriComponent("-_.!~*'()&=+/?#"), "-_.!~*'()%26%3D%2B%2F%3F%23");
  EXPECT_EQ(encodeQueryValue("-._~!*'() a&=+"), "-._~%21%2A%27%28%29+a%26%3D%2B");
}

// Scheme matching ignores letter case, as "HTTP" passes, and the empty scheme is refused.
TEST(Messages, OnlyTheSchemesThisProgramBuildsMayBeOpened) {
  for (const char* scheme : {"https", "HTTP", "upi", "sms", "tel"})
    EXPECT_TRUE(isOpenableScheme(scheme)) << scheme;
  for (const char* scheme : {"file", "javascript", "c", "ms-settings", "smb", "mailto", ""})
    EXPECT_FALSE(isOpenableScheme(scheme)) << scheme;
}

// The amount is in hundredths and the UPI id is trimmed: 125050 gives am=1250.50 and 5 gives
// am=0.05.
TEST(Messages, UpiLinkOnlyForRupeeBooksWithAnIdAndAPositiveAmount) {
  EXPECT_EQ(upiLink(book("Sharma & Sons", "INR", " shop@okaxis "), 125050),
            "upi://pay?pa=shop%40okaxis&pn=Sharma+%26+Sons&am=1250.50&cu=INR&tn=Vantro");
  // No currency stored means rupees; a book without a name leaves pn without a value.
  EXPECT_EQ(upiLink(book("", "", "shop@upi"), 5),
            "upi://pay?pa=shop%40upi&pn&am=0.05&cu=INR&tn=Vantro");
  EXPECT_EQ(upiLink(book("Shop", "INR", "shop@upi"), 0), std::nullopt);
  EXPECT_EQ(upiLink(book("Shop", "INR", "shop@upi"), -100), std::nullopt);
  EXPECT_EQ(upiLink(book("Shop", "USD", "shop@upi"), 100), std::nullopt);
  EXPECT_EQ(upiLink(book("Shop", "INR", "   "), 100), std::nullopt);
  EXPECT_EQ(upiLink(book("Shop", "inr", "shop@upi"), 100), std::nullopt);  // codes are exact
}

class Reminder : public ::testing::Test {
 protected:
  void SetUp() override {
    // The catalogue is keyed by language, then by the English template; {name}, {amount} and
    // {shop} are filled in after translation.
    translator.init(
        R"({"hi": {
          "Namaste {name}, {amount} is due at {shop}. Kindly pay at the earliest. Thank you.":
            "नमस्ते {name}, {amount} बाकी है। धन्यवाद।",
          "Pay by UPI": "UPI से भुगतान करें", "See your account": "अपना खाता देखें"}})",
        nullptr);
    setActiveTranslator(&translator);
  }
  // The active translator outlives the fixture, so it is cleared here to keep it out of later
  // tests.
  void TearDown() override { setActiveTranslator(nullptr); }
  Translator translator;
};

// 12500050 hundredths prints as ₹1,25,000.50 in rupees but as $125,000.50 in dollars; the UPI line
// appears only for rupee books with an id, and the account line only when a link is given.
TEST_F(Reminder, TextInItsVariants) {
  const std::string english =
      "Namaste Ravi Kumar, ₹1,25,000.50 is due at Sharma Stores. Kindly pay at the earliest. "
      "Thank you.";
  struct Case {
    const char* what;
    Rec book;
    std::string link;
    std::string text;
  };
  const Case cases[] = {
      {"rupees, no UPI, no link", book("Sharma Stores", "INR", ""), "", english},
      {"rupees with UPI and link", book("Sharma Stores", "INR", "sharma@upi"),
       "https://zuro.example/b/x1",
       english + "\nPay by UPI: sharma@upi\nSee your account: https://zuro.example/b/x1"},
      {"dollars: no UPI line", book("Sharma Stores", "USD", "sharma@upi"), "",
       "Namaste Ravi Kumar, $125,000.50 is due at Sharma Stores. Kindly pay at the earliest. "
       "Thank you."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(reminderText(c.book, party("Ravi Kumar"), 12500050, c.link), c.text);
  }
}

TEST_F(Reminder, TranslatedTemplateAndNamesThatLookLikePlaceholders) {
  // The UPI label is translated too, and since the Hindi template has no {shop}, the shop's name
  // is simply left out.
  setLang("hi");
  // This translation drops {shop}: the message goes without the shop's name.
  EXPECT_EQ(reminderText(book("Sharma Stores", "INR", "sharma@upi"), party("Ravi"), 50000),
            "नमस्ते Ravi, ₹500.00 बाकी है। धन्यवाद।\nUPI से भुगतान करें: sharma@upi");
  // Switching back to English here means the next check is built from the English template.
  setLang("en");
  // A name typed as "{shop}" is a name, not a place to fill in.
  EXPECT_EQ(reminderText(book("Shop {amount}", "INR", ""), party("{shop}"), 100),
            "Namaste {shop}, ₹1.00 is due at Shop {amount}. Kindly pay at the earliest. "
            "Thank you.");
}

}  // namespace
}  // namespace vk
