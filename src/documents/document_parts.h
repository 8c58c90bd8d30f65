// What the invoice, statement, report and receipt share: their colours, the label lookup, the
// date and city-and-PIN forms, label-value rows, the letterhead of the statement and report,
// and the facts of a bill that the invoice and the receipt both print.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/billing/bill_calc.h"
#include "core/money/currency.h"
#include "core/store/rec.h"
#include "documents/layout.h"

namespace vk {

class Ledger;

// The document labels, English label to the text a document shows (what pdfLabels() gives).
using PdfLabels = std::vector<std::pair<std::string, std::string>>;

namespace pdf {

inline constexpr Rgb kAccent{0x0F, 0x9D, 0x6B};
inline constexpr Rgb kMuted{0x6B, 0x72, 0x80};
inline constexpr Rgb kRed{0xD9, 0x36, 0x54};

// A label's text: the map's entry for it, else the English label itself.
class LabelLookup {
 public:
  explicit LabelLookup(const PdfLabels& labels) : labels_(labels) {}
  std::string operator()(std::string_view english) const;

 private:
  const PdfLabels& labels_;
};

// A stored date as 05-03-2024; a text that is no date stays as it is.
std::string _d(std::string_view ymd);

// The profile's city and PIN that are not blank, joined by " - ".
std::string _cityPin(const Object& profile);

// A label at the left edge and its value at the right edge of the width, in one style.
Block kv(std::string label, std::string value, TextStyle style = {10});

// The letterhead of the statement and report: the book's name, its contact line, the title
// and the subtitle.
std::vector<Block> _header(const Rec& book, std::string title, std::string subtitle);

// A GST rate as a table shows it: 18% for a whole rate, else its shortest form (12.5%).
std::string gstRateText(double rate);

// The UPI payment text of the documents' QR codes; the note (the bill number) is left out when
// none is given.
std::string upiPaymentText(std::string_view upiId, std::string_view payee, std::int64_t amount,
                           std::optional<std::string_view> note);

// What the invoice and the receipt read from a bill and its surroundings.
struct BillFacts {
  const Rec* book = nullptr;
  const Rec* party = nullptr;  // none for a cash bill
  const Currency* currency = nullptr;
  std::string type;  // "sale" when the bill has none
  BillTotals totals;
  std::int64_t paid = 0;
  std::int64_t tax = 0;  // CGST + SGST + IGST
  std::string sellerGstin;
  std::string upiId;  // the seller's, trimmed
  std::string title;  // through the label lookup
};

// None when the bill's book is missing.
std::optional<BillFacts> billFacts(const Ledger& ledger, const Rec& bill, const LabelLookup& label);

// The payment QR text for an amount of the bill, when the bill is a sale, the amount is above
// 0, the seller has a UPI ID and keeps the book in rupees.
std::optional<std::string> billPaymentText(const BillFacts& facts, const Rec& bill,
                                           std::int64_t amount);

}  // namespace pdf
}  // namespace vk
