/*
 * Builds one book's GSTR-1 return for one month as portal JSON, together with the problems found
 * in its bills and the warnings the portal may raise. gstr1 checks the book; Gstr1Builder then
 * reads the month's sales and credit notes and turns each into a BillFacts once. Each bill is
 * filed into an HSN table, a document series and one section: b2b or cdnr for buyers with a GSTIN,
 * otherwise b2cl, cdnur or the summed b2cs rows. Large B2C invoice numbers are collected in a
 * first pass, so a credit note matches its invoice whatever their order. document() writes only
 * the sections that have entries.
 */
#include "core/gst/gstr1.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <unordered_set>

#include "core/base/text.h"
#include "core/base/wide_sum.h"
#include "core/billing/bill_calc.h"
#include "core/gst/gst_basics.h"
#include "core/gst/gst_rules.h"
#include "core/gst/portal_json.h"
#include "core/gst/portal_text.h"
#include "core/i18n/i18n.h"
#include "core/store/ledger.h"

namespace vk {
namespace {

// isLargeB2c compares strictly above this, so a total of exactly ₹1,00,000.00 stays in b2cs.
constexpr std::int64_t kLargeB2cPaise = 10'000'000;  // ₹1,00,000.00: only totals above it
// Every run of up to 18 digits, and the span between two of them, fits a signed 64-bit integer.
constexpr std::size_t kMaxSeriesDigits = 18;
// HSN row descriptions are cut to this many characters by firstChars, counting UTF-8 characters
// rather than bytes.
constexpr std::size_t kHsnDescChars = 30;
constexpr std::size_t kLongestDocumentNo = 16;  // inum, nt_num and the series ends

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// 4 to 8 digits and nothing else.
bool hsnShape(std::string_view hsn) {
  return hsn.size() >= 4 && hsn.size() <= 8 && std::all_of(hsn.begin(), hsn.end(), isDigit);
}

// The first n characters (not bytes) of a UTF-8 text.
std::string firstChars(std::string_view text, std::size_t n) {
  std::size_t at = 0;
  for (std::size_t chars = 0; at < text.size() && chars < n; ++chars) {
    // Each step passes one lead byte and then every continuation byte (10xxxxxx), so a multi-byte
    // character is never cut in half; e.g. "₹5" with n = 1 keeps the three bytes of ₹.
    ++at;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
  }
  return std::string(text.substr(0, at));
}

// Sums of whole quantities come out whole even after binary fractions (0.1 + 0.2 + 0.7).
Value hsnQuantity(double qty) {
  // Rounding to thousandths restores the whole number, at the cost of any quantity finer than a
  // thousandth.
  return quantity(std::round(qty * 1000) / 1000);
}

int daysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // e.g. 2000 is a leap year and 2100 is not, being divisible by 100 but not by 400. month must be
  // 1 to 12, which monthBills checks before calling.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

std::string ymdText(int year, int month, int day) {
  char text[32];
  // Zero padding makes the text sort in date order as a plain string, which monthBills' range test
  // relies on.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
  return text;
}

// The members every return starts with; fp is the month followed by the year (102026).
Object documentHead(std::string gstin, int year, int month) {
  char period[32];
  std::snprintf(period, sizeof period, "%02d%04d", month, year);
  // version and hash are fixed texts, the same for every return.
  return Object{{"gstin", std::move(gstin)},
                {"fp", std::string(period)},
                {"version", "GST3.2.3"},
                {"hash", "hash"}};
}

// Sums of paise, kept wide so that however large a stored line is, none wraps round.
struct TaxSums {
  WideSum taxable;
  WideSum igst;
  WideSum cgst;
  WideSum sgst;

  // With asIgst the line's whole tax counts as IGST: see carriedAsIgst.
  void add(const GstLine& line, int sign, bool asIgst = false) {
    // Every amount is added with its sign, so a credit note (sign -1) takes away from the same
    // sums that a sale adds to.
    taxable.add(line.taxable, sign);
    if (asIgst) {
      // The three heads are summed as a WideSum before adding, so even their total cannot wrap.
      igst.add(WideSum(line.igst) + line.cgst + line.sgst, sign);
      return;
    }
    igst.add(line.igst, sign);
    cgst.add(line.cgst, sign);
    sgst.add(line.sgst, sign);
  }

  // The forms that only know IGST carry the whole tax, so none is lost on a bill that charged
  // CGST + SGST although its place of supply is another state.
  WideSum wholeTax() const { return igst + cgst + sgst; }
};

// itm_det of one rate: the full form, or the IGST-only form of large B2C invoices and notes.
Object taxDetail(double rate, const TaxSums& sums, bool igstOnly) {
  Object detail;
  detail.append("txval", rupees(sums.taxable.value()));
  detail.append("rt", wholeOrDouble(rate));
  // igstOnly puts the whole tax into iamt and writes neither camt nor samt.
  if (igstOnly) {
    detail.append("iamt", rupees(sums.wholeTax().value()));
  } else {
    detail.append("iamt", rupees(sums.igst.value()));
    detail.append("camt", rupees(sums.cgst.value()));
    detail.append("samt", rupees(sums.sgst.value()));
  }
  // csamt is always written as 0.
  detail.append("csamt", 0);
  return detail;
}

// What one bill of the month is, decided once.
struct BillFacts {
  const Rec* bill = nullptr;
  bool creditNote = false;
  std::string no;     // the number as stored
  std::string label;  // how problems name the bill
  std::string date;
  bool registered = false;
  std::string ctin;  // buyer GSTIN, trimmed and upper-cased
  std::optional<std::string> pos;
  bool interFlag = false;   // the bill charges IGST
  bool interState = false;  // the supply crosses a state border
  bool hasIrn = false;
  std::int64_t total = 0;
  std::vector<GstLine> lines;

  // A number made only of blanks counts as none.
  bool numbered() const { return !trimmed(no).empty(); }
  std::string posText() const { return pos.value_or(""); }
  std::string dateText() const { return dmy(date, "-"); }
  Value value() const { return rupees(total); }

  Array itms(bool igstOnly) const {
    std::vector<std::pair<double, TaxSums>> byRate;
    for (const GstLine& line : lines) {
      auto slot = std::find_if(byRate.begin(), byRate.end(),
                               [&](const auto& entry) { return entry.first == line.rate; });
      if (slot == byRate.end()) slot = byRate.insert(byRate.end(), {line.rate, {}});
      slot->second.add(line, 1);
    }
    Array items;
    // num counts items from 1.
    for (std::size_t i = 0; i < byRate.size(); ++i)
      items.push_back(Object{{"num", std::int64_t(i + 1)},
                             {"itm_det", taxDetail(byRate[i].first, byRate[i].second, igstOnly)}});
    return items;
  }
};

// Entries filed under a key (buyer GSTIN or place of supply), keys in order of first use.
class Grouped {
 public:
  void add(const std::string& key, Object entry) {
    // A linear search keeps the groups in order of first use.
    auto group =
        std::find_if(groups_.begin(), groups_.end(), [&](const auto& g) { return g.first == key; });
    if (group == groups_.end()) group = groups_.insert(groups_.end(), {key, {}});
    group->second.push_back(std::move(entry));
    // Counts entries across all groups; counts() reports this rather than the number of groups.
    ++entries_;
  }
  bool empty() const { return groups_.empty(); }
  std::int64_t entries() const { return entries_; }
  Array toJson(Key keyName, Key listName) const {
    Array out;
    for (const auto& [key, list] : groups_) out.push_back(Object{{keyName, key}, {listName, list}});
    return out;
  }

 private:
  std::vector<std::pair<std::string, Array>> groups_;
  std::int64_t entries_ = 0;
};

// Small B2C supplies summed by supply type, place and rate.
class B2cSmall {
 public:
  void add(const BillFacts& bill, const std::string& place, int sign) {
    // Each line goes to the row for the bill's inter-state flag, the given place and the line's
    // rate, so one bill can feed several rows.
    for (const GstLine& line : bill.lines)
      rowFor(bill.interState, place, line.rate).add(line, sign);
  }
  Array toJson() const {
    Array out;
    for (const Row& row : rows_)
      if (kept(row)) out.push_back(rowJson(row));
    return out;
  }
  // Counts only kept rows, so it agrees with what toJson writes; document() uses it to decide
  // whether b2cs appears at all.
  std::int64_t size() const { return std::count_if(rows_.begin(), rows_.end(), kept); }

 private:
  struct Row {
    bool inter;
    std::string pos;
    double rate;
    TaxSums sums;
  };

  // Rows that came to nothing (a return that cancels its sale) are left out.
  static bool kept(const Row& row) { return !row.sums.taxable.isZero(); }

  TaxSums& rowFor(bool inter, const std::string& pos, double rate) {
    // A sale at 18 % to state 27 and a return at 18 % to state 27 share a row; if they cancel, its
    // taxable sum is zero and kept drops the row.
    auto row = std::find_if(rows_.begin(), rows_.end(), [&](const Row& r) {
      return r.inter == inter && r.pos == pos && r.rate == rate;
    });
    if (row == rows_.end()) row = rows_.insert(rows_.end(), Row{inter, pos, rate, {}});
    return row->sums;
  }

  static Object rowJson(const Row& row) {
    Object out{{"sply_ty", row.inter ? "INTER" : "INTRA"},
               {"pos", row.pos},
               {"typ", "OE"},
               {"rt", wholeOrDouble(row.rate)},
               {"txval", rupees(row.sums.taxable.value())}};
    // Inter-state rows put the whole tax into iamt, just as carriedAsIgst does for the HSN rows;
    // intra-state rows keep the three heads apart.
    if (row.inter) {
      out.append("iamt", rupees(row.sums.wholeTax().value()));
    } else {
      out.append("iamt", rupees(row.sums.igst.value()));
      out.append("camt", rupees(row.sums.cgst.value()));
      out.append("samt", rupees(row.sums.sgst.value()));
    }
    out.append("csamt", 0);
    return out;
  }

  std::vector<Row> rows_;
};

// Lines summed by HSN code, rate and unit code.
class HsnTable {
 public:
  void add(const GstLine& line, int sign, bool asIgst) {
    const Object& map = *line.line;
    const bool service = isService(map);
    const std::string hsn = textOf(map, "hsn");
    // Services are keyed with uqc NA; goods take the portal's code for their unit.
    const std::string uqc = service ? "NA" : std::string(uqcOf(textOf(map, "unit")));
    auto row = std::find_if(rows_.begin(), rows_.end(), [&](const Row& r) {
      return r.hsn == hsn && r.rate == line.rate && r.uqc == uqc;
    });
    if (row == rows_.end())
      row = rows_.insert(rows_.end(), Row{hsn, textOf(map, "name"), uqc, line.rate, 0.0, {}});
    // asIgst must match the section the bill is filed in, or the HSN totals would disagree with
    // the section totals.
    row->sums.add(line, sign, asIgst);
    // Services add no quantity; a credit note's sign takes its quantity off the row.
    if (!service) row->qty += sign * numberOf(map, "qty");
  }
  std::size_t size() const { return rows_.size(); }
  Array toJson() const {
    Array out;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      const Row& row = rows_[i];
      // num counts rows from 1, in order of first use.
      out.push_back(Object{{"num", std::int64_t(i + 1)},
                           {"hsn_sc", row.hsn},
                           {"desc", firstChars(row.desc, kHsnDescChars)},
                           {"uqc", row.uqc},
                           {"qty", hsnQuantity(row.qty)},
                           {"rt", wholeOrDouble(row.rate)},
                           {"txval", rupees(row.sums.taxable.value())},
                           {"iamt", rupees(row.sums.igst.value())},
                           {"camt", rupees(row.sums.cgst.value())},
                           {"samt", rupees(row.sums.sgst.value())},
                           {"csamt", 0}});
    }
    return out;
  }

 private:
  struct Row {
    std::string hsn;
    std::string desc;
    std::string uqc;
    double rate;
    double qty;
    TaxSums sums;
  };
  std::vector<Row> rows_;
};

// The numbering of one kind of document: runs of numbers that share a prefix, with the gaps
// between their lowest and highest number counted as cancelled.
class DocSeries {
 public:
  void add(std::string_view number) {
    const Split split = splitNumber(number);
    // Numbers are grouped by prefix and by whether they end in digits; INV-007 and INV-12 share
    // the group INV- with values 7 and 12. A number with no trailing digits is a group of its own
    // text.
    auto group = std::find_if(groups_.begin(), groups_.end(), [&](const Group& g) {
      return g.numbered == split.numbered && g.prefix == split.prefix;
    });
    if (group == groups_.end())
      group = groups_.insert(groups_.end(), Group{split.prefix, split.numbered, {}});
    group->numbers.push_back({split.value, std::string(number)});
  }
  bool empty() const { return groups_.empty(); }
  Array toJson() const {
    Array docs;
    for (std::size_t i = 0; i < groups_.size(); ++i)
      docs.push_back(seriesJson(std::int64_t(i + 1), groups_[i].numbers));
    return docs;
  }

 private:
  struct Split {
    std::string prefix;
    bool numbered = false;
    std::int64_t value = 0;
  };
  struct Group {
    std::string prefix;
    bool numbered;
    std::vector<std::pair<std::int64_t, std::string>> numbers;
  };

  // Prefix and trailing digit run. A run with more than 18 significant digits keeps its last
  // 18 as the run and adds the rest to the prefix, so every value and span is exact.
  static Split splitNumber(std::string_view number) {
    std::size_t run = number.size();
    while (run > 0 && isDigit(number[run - 1])) --run;
    // No trailing digit: the whole text is the prefix and the value is 0.
    if (run == number.size()) return {std::string(number), false, 0};
    // Leading zeros of the run are skipped when counting, since they add nothing to the value;
    // INV-0042 gives prefix INV- and value 42.
    std::size_t significant = number.find_first_not_of('0', run);
    // A run made only of zeros has no significant digit, so it counts as zero significant digits
    // and gives value 0.
    if (significant == std::string_view::npos) significant = number.size();
    // With 20 significant digits, the first 2 move into the prefix and the last 18 form the value.
    if (number.size() - significant > kMaxSeriesDigits) run = number.size() - kMaxSeriesDigits;
    std::int64_t value = 0;
    for (std::size_t i = run; i < number.size(); ++i) value = value * 10 + (number[i] - '0');
    return {std::string(number.substr(0, run)), true, value};
  }

  static Object seriesJson(std::int64_t num,
                           std::vector<std::pair<std::int64_t, std::string>> numbers) {
    // numbers is a copy, so sorting it leaves the group's stored order alone. Every group gets a
    // number when it is created, so front and back always exist.
    std::stable_sort(numbers.begin(), numbers.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::int64_t distinct = 0;
    for (std::size_t i = 0; i < numbers.size(); ++i)
      if (i == 0 || numbers[i].first != numbers[i - 1].first) ++distinct;
    const std::int64_t span = numbers.back().first - numbers.front().first;
    // e.g. values 3, 5, 5 and 6 give span 3, totnum 4, net_issue 3 (distinct values) and cancel 1
    // (the missing 4). from and to keep the stored texts.
    return Object{
        {"num", num},         {"from", numbers.front().second}, {"to", numbers.back().second},
        {"totnum", span + 1}, {"cancel", span + 1 - distinct},  {"net_issue", distinct}};
  }

  std::vector<Group> groups_;
};

// build() moves result_ out, so a builder serves for exactly one build.
class Gstr1Builder {
 public:
  Gstr1Builder(Ledger& ledger, const Rec& book, int year, int month, bool leaveOutIrn)
      : ledger_(ledger),
        book_(book),
        year_(year),
        month_(month),
        leaveOutIrn_(leaveOutIrn),
        sellerState_(sellerState(&book)) {}

  Gstr1 build() {
    // A missing or invalid seller GSTIN is recorded, but building goes on, so the bills' own
    // problems are still listed.
    if (!validGstin(sellerGstin(&book_)))
      problem(t("Your GSTIN is missing or not valid (Business profile)"));
    std::vector<BillFacts> bills;
    for (const Rec* bill : monthBills()) bills.push_back(factsOf(*bill));
    // This first pass lets a credit note match its large B2C invoice even when the note sorts
    // before the invoice.
    for (const BillFacts& bill : bills)
      if (isLargeB2c(bill) && bill.numbered()) largeB2cNumbers_.insert(trim(bill.no));
    for (const BillFacts& bill : bills) {
      checkBill(bill);
      checkWarnings(bill);
      file(bill);
    }
    result_.json = document();
    result_.counts = counts();
    return std::move(result_);
  }

 private:
  // Sales and credit notes dated in the month, by date and then number.
  std::vector<const Rec*> monthBills() {
    std::vector<const Rec*> month;
    // A month outside 1 to 12 gives no bills, so daysInMonth is never called with an index outside
    // its table.
    if (month_ < 1 || month_ > 12) return month;
    const std::string from = ymdText(year_, month_, 1);
    const std::string to = ymdText(year_, month_, daysInMonth(year_, month_));
    for (const Rec* bill : ledger_.bills(book_.uid)) {
      const std::string type = bill->s("type", "sale");
      const std::string date = bill->s("date");
      if ((type == "sale" || type == "credit_note") && date >= from && date <= to)
        month.push_back(bill);
    }
    std::stable_sort(month.begin(), month.end(), [](const Rec* a, const Rec* b) {
      const std::string dateA = a->s("date"), dateB = b->s("date");
      // Bills on the same date order by their number as text, so "10" comes before "9".
      return dateA != dateB ? dateA < dateB : a->s("no") < b->s("no");
    });
    return month;
  }

  BillFacts factsOf(const Rec& bill) const {
    BillFacts f;
    f.bill = &bill;
    f.creditNote = bill.s("type", "sale") == "credit_note";
    f.no = bill.s("no");
    f.date = bill.s("date");
    // An unnumbered bill is labelled by its date, so problems can still name it.
    f.label = f.numbered() ? f.no : replaceAll(t("Bill of {date}"), "{date}", dmy(f.date));
    const std::string partyUid = bill.s("party");
    const Rec* party = partyUid.empty() ? nullptr : ledger_.get(partyUid);
    // The buyer's GSTIN is trimmed and upper-cased; no party, or a party without one, makes the
    // bill unregistered.
    f.ctin = party ? upperAscii(trimmed(party->s("gstin"))) : "";
    f.registered = !f.ctin.empty();
    f.pos = placeOfSupply(ledger_, bill);
    const Value* inter = bill.data.find("inter");
    f.interFlag = inter && inter->isTrue();
    // e.g. seller state 27, place of supply 29 and no inter flag: the bill is inter-state yet
    // charges CGST + SGST, which checkBill reports. When either state is unknown, only the flag
    // decides.
    f.interState = f.interFlag || (f.pos && sellerState_ && *f.pos != *sellerState_);
    f.hasIrn = !trimmed(bill.s("irn")).empty();
    // The total is in paise at two decimals, as gstLines uses.
    f.total = billTotals(bill.data, 2).total;
    f.lines = gstLines(bill);
    return f;
  }

  static bool isLargeB2c(const BillFacts& bill) {
    // A credit note is never large B2C, and the total must be strictly above the limit.
    return !bill.creditNote && !bill.registered && bill.interState && bill.total > kLargeB2cPaise;
  }

  static bool chargesCentralAndState(const BillFacts& bill) {
    return std::any_of(bill.lines.begin(), bill.lines.end(),
                       [](const GstLine& line) { return line.cgst != 0 || line.sgst != 0; });
  }

  void checkBill(const BillFacts& bill) {
    const std::string& label = bill.label;
    if (!bill.numbered()) problem(label + ": " + t("Bill number is missing"));
    if (!bill.pos) problem(label + ": " + t("Place of supply is missing"));
    // Only reported when the flag is off, since a bill flagged inter charges IGST.
    if (bill.interState && !bill.interFlag && chargesCentralAndState(bill))
      problem(label + ": " + t("Place of supply is another state, but CGST + SGST are charged"));
    // Each line whose HSN code is not 4 to 8 digits gets its own problem, named by the bill and
    // the line.
    for (const GstLine& line : bill.lines)
      if (!hsnShape(textOf(*line.line, "hsn")))
        problem(label + " · " + textOf(*line.line, "name") + ": " + t("HSN code is missing"));
    if (bill.registered && !validGstin(bill.ctin))
      problem(label + ": " + t("The customer's GSTIN is not valid") + " (" + bill.ctin + ")");
  }

  // What the portal may question without refusing the return: HSN codes of 5 or 7 digits, rates
  // that are not notified, and numbers longer than the portal's 16 characters.
  void checkWarnings(const BillFacts& bill) {
    // Only a warning: the bill is still filed with its long number.
    if (edoc::characterCount(bill.no) > kLongestDocumentNo)
      warn(bill, t("Bill number is longer than 16 characters: the GST portal takes at most 16"));
    for (const GstLine& line : bill.lines)
      for (std::string& warning : lineWarnings(line)) warn(bill, std::move(warning));
  }

  void warn(const BillFacts& bill, std::string text) {
    // Deduplicated on label plus text, so the same warning on two lines of one bill shows once,
    // while two bills each get their own.
    if (seenWarnings_.insert(bill.label + '\n' + text).second)
      result_.warnings.push_back({bill.label, std::move(text)});
  }

  // The sections for unregistered buyers that only know IGST (large B2C invoices, the notes
  // against them, inter-state small B2C rows) carry a bill's whole tax as IGST, even where it
  // charged CGST + SGST; its HSN rows carry it the same way, so the return agrees with itself.
  bool carriedAsIgst(const BillFacts& bill) const {
    if (bill.registered) return false;
    // A registered bill never qualifies. An unregistered intra-state bill that is neither large
    // B2C nor a note against one keeps its three heads.
    return isLargeB2c(bill) || (bill.creditNote && againstLargeB2c(bill)) || bill.interState;
  }

  // Puts the bill into the HSN lists, the document series and its section.
  void file(const BillFacts& bill) {
    const int sign = bill.creditNote ? -1 : 1;
    // Lines for buyers with a GSTIN go to hsn_b2b and all others to hsn_b2c.
    HsnTable& hsn = bill.registered ? hsnB2b_ : hsnB2c_;
    const bool asIgst = carriedAsIgst(bill);
    for (const GstLine& line : bill.lines) hsn.add(line, sign, asIgst);
    // Only numbered bills enter a series; credit notes have a series of their own.
    if (bill.numbered()) (bill.creditNote ? noteSeries_ : saleSeries_).add(bill.no);
    if (bill.registered) {
      fileRegistered(bill);
    } else {
      fileUnregistered(bill, sign);
    }
  }

  void fileRegistered(const BillFacts& bill) {
    // Bills with an IRN are counted either way. Those left out have already entered the HSN table
    // and the series in file, and only stay out of b2b and cdnr.
    if (bill.hasIrn) ++result_.skippedIrn;
    if (leaveOutIrn_ && bill.hasIrn) return;
    if (bill.creditNote) {
      cdnr_.add(bill.ctin, Object{{"ntty", "C"},
                                  {"nt_num", bill.no},
                                  {"nt_dt", bill.dateText()},
                                  {"val", bill.value()},
                                  {"pos", bill.posText()},
                                  {"rchrg", "N"},
                                  {"inv_typ", "R"},
                                  {"itms", bill.itms(false)}});
    } else {
      b2b_.add(bill.ctin, Object{{"inum", bill.no},
                                 {"idt", bill.dateText()},
                                 {"val", bill.value()},
                                 {"pos", bill.posText()},
                                 {"rchrg", "N"},
                                 {"inv_typ", "R"},
                                 {"itms", bill.itms(false)}});
    }
  }

  void fileUnregistered(const BillFacts& bill, int sign) {
    // b2cl groups by place of supply. cdnur takes notes whose ref names a large B2C invoice.
    // Everything else is summed in b2cs, where the sign takes notes off the rows.
    if (isLargeB2c(bill)) {
      b2cl_.add(bill.posText(), Object{{"inum", bill.no},
                                       {"idt", bill.dateText()},
                                       {"val", bill.value()},
                                       {"itms", bill.itms(true)}});
    } else if (bill.creditNote && againstLargeB2c(bill)) {
      cdnur_.push_back(Object{{"typ", "B2CL"},
                              {"ntty", "C"},
                              {"nt_num", bill.no},
                              {"nt_dt", bill.dateText()},
                              {"val", bill.value()},
                              {"pos", bill.posText()},
                              {"itms", bill.itms(true)}});
    } else {
      // The seller's state stands in for an unknown place of supply; if both are unknown, the
      // place is empty text.
      b2cs_.add(bill, bill.pos.value_or(sellerState_.value_or("")), sign);
    }
  }

  bool againstLargeB2c(const BillFacts& note) const {
    // The ref is trimmed, as the stored invoice numbers were.
    return largeB2cNumbers_.count(trim(note.bill->s("ref"))) > 0;
  }

  void problem(std::string text) {
    // Problems are deduplicated on their text alone, unlike warnings.
    if (seenProblems_.insert(text).second) result_.problems.push_back(std::move(text));
  }

  Object document() {
    // The seller's GSTIN is written even when build() found it invalid.
    Object doc = documentHead(sellerGstin(&book_), year_, month_);
    if (!b2b_.empty()) doc.append("b2b", b2b_.toJson("ctin", "inv"));
    if (!b2cl_.empty()) doc.append("b2cl", b2cl_.toJson("pos", "inv"));
    // size counts kept rows only, so rows that cancelled to nothing do not bring in an empty b2cs.
    if (b2cs_.size()) doc.append("b2cs", b2cs_.toJson());
    if (!cdnr_.empty()) doc.append("cdnr", cdnr_.toJson("ctin", "nt"));
    if (!cdnur_.empty()) doc.append("cdnur", cdnur_);
    // The hsn member appears if either table has rows, and holds only the tables that have some.
    if (hsnB2b_.size() + hsnB2c_.size() > 0) {
      Object hsn;
      if (hsnB2b_.size()) hsn.append("hsn_b2b", hsnB2b_.toJson());
      if (hsnB2c_.size()) hsn.append("hsn_b2c", hsnB2c_.toJson());
      doc.append("hsn", std::move(hsn));
    }
    Array kinds;
    if (!saleSeries_.empty())
      kinds.push_back(docKind(1, "Invoices for outward supply", saleSeries_));
    if (!noteSeries_.empty()) kinds.push_back(docKind(5, "Credit Note", noteSeries_));
    if (!kinds.empty()) doc.append("doc_issue", Object{{"doc_det", std::move(kinds)}});
    return doc;
  }

  static Object docKind(std::int64_t num, std::string_view type, const DocSeries& series) {
    return Object{{"doc_num", num}, {"doc_typ", type}, {"docs", series.toJson()}};
  }

  Gstr1Counts counts() const {
    // b2cs and hsn count summed rows; b2b, b2cl and cdnr count entries, and cdnur counts notes.
    Gstr1Counts c;
    c.b2b = b2b_.entries();
    c.b2cl = b2cl_.entries();
    c.b2cs = b2cs_.size();
    c.cdnr = cdnr_.entries();
    c.cdnur = std::int64_t(cdnur_.size());
    c.hsn = std::int64_t(hsnB2b_.size() + hsnB2c_.size());
    return c;
  }

  Ledger& ledger_;
  const Rec& book_;
  const int year_;
  const int month_;
  const bool leaveOutIrn_;
  const std::optional<std::string> sellerState_;

  Gstr1 result_;
  std::unordered_set<std::string> seenProblems_;
  std::unordered_set<std::string> seenWarnings_;
  std::unordered_set<std::string> largeB2cNumbers_;
  Grouped b2b_, b2cl_, cdnr_;
  Array cdnur_;
  B2cSmall b2cs_;
  HsnTable hsnB2b_, hsnB2c_;
  DocSeries saleSeries_, noteSeries_;
};

}  // namespace

std::vector<std::pair<std::string_view, std::int64_t>> Gstr1Counts::bySection() const {
  return {{"b2b", b2b},   {"b2cl", b2cl},   {"b2cs", b2cs},
          {"cdnr", cdnr}, {"cdnur", cdnur}, {"hsn", hsn}};
}

Gstr1 gstr1(Ledger& ledger, std::string_view bookUid, int year, int month, bool leaveOutIrn) {
  const Rec* book = ledger.get(bookUid);
  // A missing, deleted or non-book record gives only the head, with an empty GSTIN, plus one
  // problem.
  if (!book || book->del || book->k != "book") {
    Gstr1 missing;
    missing.json = documentHead("", year, month);
    missing.problems.push_back(t("Book not found"));
    return missing;
  }
  return Gstr1Builder(ledger, *book, year, month, leaveOutIrn).build();
}

}  // namespace vk
