// What the GST portal may question in a return that can still be filed: each a warning naming
// its bill, never a problem, and never a change to the document.
#include <gtest/gtest.h>

#include <functional>

#include "core/base/json.h"
#include "core/gst/gstr1.h"
#include "support/ledger_fixture.h"

namespace vk {

// Failures show warnings as "bill: text".
void PrintTo(const BillWarning& warning, std::ostream* out) {
  *out << warning.billNo << ": " << warning.text;
}

namespace {

// Every warning about a rate that is not notified ends with this list of the notified rates, so
// the expected texts below append it.
const std::string kRates = " (0, 0.1, 0.25, 1, 1.5, 3, 5, 6, 7.5, 12, 18, 28, 40 %)";

// Each line is one unit at 100, and only the name, HSN and GST rate vary, so a case changes just
// what it tests.
Value line(const char* name, const char* hsn, const char* gst) {
  return Object{{"name", name},  {"qty", "1"}, {"unit", "pcs"},
                {"rate", "100"}, {"gst", gst}, {"hsn", hsn}};
}

class Gstr1Warnings : public test::LedgerFixture {
 protected:
  // The book is registered in state 27, the same state as each sale's place of supply, so the
  // sales below are intra-state.
  void SetUp() override {
    book =
        ledger.addBook("Shop", {{"gstin", "27AAAAA1111B1ZU"}, {"state", "27"}}, "INR", "business");
  }
  // A sale with no party, not inter-state, dated by default inside March 2024, the month each test
  // asks gstr1 about.
  void sale(const char* no, Array lines, const char* date = "2024-03-10") {
    ledger.saveBill({{"type", "sale"},
                     {"no", no},
                     {"date", date},
                     {"party", ""},
                     {"inter", false},
                     {"pos", "27"},
                     {"lines", std::move(lines)}});
  }
  std::string book;
};

TEST_F(Gstr1Warnings, WarningsNameTheirBillAndHoldNothingBack) {
  struct Case {
    const char* what;
    std::function<void()> bills;
    std::vector<BillWarning> warnings;
  };
  const std::vector<Case> cases = {
      {"HSN of 4, 6 and 8 digits at notified rates",
       [this] {
         // HSN codes of four, six and eight digits, at rates from the notified list, give no
         // warning at all.
         sale("INV-0001", {line("Rice", "1006", "5"), line("Oil", "150790", "18"),
                           line("Pipe", "39172390", "28"), line("Gold", "7108", "3")});
       },
       {}},
      {"HSN of 5 and 7 digits",
       [this] {
         // Five and seven digits are each flagged, once for each line that has them.
         sale("INV-0001", {line("Bolt", "73181", "18"), line("Bend", "3917239", "18")});
       },
       {{"INV-0001", "Bolt: HSN code should have 4, 6 or 8 digits"},
        {"INV-0001", "Bend: HSN code should have 4, 6 or 8 digits"}}},
      {"rates that are not notified, once per bill and line",
       [this] {
         // Two identical lines in one bill give a single warning, while the same line in a second
         // bill gives a warning of its own.
         sale("INV-0001", {line("Tee", "3917", "13"), line("Tee", "3917", "13")});
         sale("INV-0002", {line("Tee", "3917", "13"), line("Cap", "3917", "12.5")});
       },
       {{"INV-0001", "Tee: GST 13 % is not a notified rate" + kRates},
        {"INV-0002", "Tee: GST 13 % is not a notified rate" + kRates},
        {"INV-0002", "Cap: GST 12.5 % is not a notified rate" + kRates}}},
      {"numbers of 16 and 17 characters",
       [this] {
         // The first number is exactly 16 characters and passes; the second is 17 and is the only
         // one flagged.
         sale("SHOP/2024-25/001", {line("Rice", "1006", "5")});
         sale("SHOP/2024-25/0002", {line("Rice", "1006", "5")});
       },
       {{"SHOP/2024-25/0002",
         "Bill number is longer than 16 characters: the GST portal takes at most 16"}}},
      {"a bill outside the month is not looked at",
       [this] { sale("INV-0009", {line("Bolt", "73181", "13")}, "2024-04-01"); },
       {}},
  };
  for (const Case& c : cases) {
    // SetUp runs again so each case starts on a new book, the one passed to gstr1 below.
    SetUp();
    c.bills();
    const Gstr1 result = gstr1(ledger, book, 2024, 3, false);
    EXPECT_EQ(result.warnings, c.warnings) << c.what;
    // Warnings never turn into problems, so the return can still be filed in every case.
    EXPECT_EQ(result.problems, std::vector<std::string>{}) << c.what;
  }
}

// A line with a 5-digit HSN and a 13 % rate gives two warnings, one per fault. The JSON still
// carries both values as entered, and the bill still counts as one B2CS entry.
TEST_F(Gstr1Warnings, TheDocumentIsTheSameWithOrWithoutThem) {
  sale("INV-0001", {line("Bolt", "73181", "13")});
  const Gstr1 odd = gstr1(ledger, book, 2024, 3, false);
  ASSERT_EQ(odd.warnings.size(), 2u);
  const std::string hsn = toJson(*odd.json.find("hsn"));
  EXPECT_NE(hsn.find(R"("hsn_sc":"73181")"), std::string::npos);
  EXPECT_NE(hsn.find(R"("rt":13)"), std::string::npos);
  EXPECT_EQ(odd.counts.b2cs, 1);
}

}  // namespace
}  // namespace vk
