// The e-invoice and e-way bill files, of one bill or of a month, for the portals' bulk upload.
#include <algorithm>
#include <filesystem>
#include <ostream>

#include "cli/cli.h"
#include "core/base/text.h"
#include "core/gst/einvoice.h"
#include "core/gst/eway.h"
#include "core/gst/gst_basics.h"
#include "core/gst/gst_rules.h"
#include "core/gst/portal_json.h"
#include "core/i18n/i18n.h"
#include "core/store/ledger.h"

namespace vk::cli {
namespace {

// What differs between the two files; the command around them is the same.
struct EDocument {
  // The bills that can have the document at all.
  bool (*admits)(const Ledger&, const Rec&);
  // Of those, the ones a month's file takes: still without their portal number.
  bool (*stillWanted)(const Rec&);
  std::vector<std::string> (*problems)(const Ledger&, const Rec&);
  std::vector<std::string> (*warnings)(const Ledger&, const Rec&);
  Value (*file)(const Ledger&, const std::vector<const Rec*>&);
  std::string (*billFileName)(std::string_view);
  std::string (*monthFileName)(std::string_view, std::string_view);
  const char* notAdmitted;  // {no}
  const char* noneInMonth;  // {month}
};

const EDocument kEinvoice{
    [](const Ledger& l, const Rec& b) { return eDocumentsApply(l, b) && einvoiceable(l, b); },
    [](const Rec& b) { return trimmed(b.s("irn")).empty(); },
    einvoiceProblems,
    einvoiceWarnings,
    einvoiceJson,
    einvoiceFileName,
    einvoiceMonthFileName,
    "Bill {no} cannot be e-invoiced: e-invoices are for sales and credit notes to a customer "
    "with a GSTIN, in a rupee business book",
    "No bill of {month} needs an e-invoice",
};

const EDocument kEway{
    [](const Ledger& l, const Rec& b) { return eDocumentsApply(l, b) && ewayable(b); },
    ewayNeeded,
    ewayProblems,
    ewayWarnings,
    ewayJson,
    ewayFileName,
    ewayMonthFileName,
    "Bill {no} cannot have an e-way bill: e-way bills are for sales of goods, in a rupee "
    "business book",
    "No bill of {month} needs an e-way bill",
};

// Bill numbers are typed by people, so two bills may share one: the bill that can have the
// document wins, then the newest.
const Rec* findBill(Ledger& ledger, std::string_view no, const EDocument& doc) {
  const Rec* found = nullptr;
  for (const Rec* bill : ledger.bills()) {
    if (bill->s("no") != no) continue;
    if (doc.admits(ledger, *bill)) return bill;
    if (!found) found = bill;
  }
  return found;
}

// Oldest first, as the month went.
std::vector<const Rec*> monthBills(Ledger& ledger, std::string_view month, const EDocument& doc) {
  std::vector<const Rec*> chosen;
  for (const Rec* bill : ledger.bills())
    if (bill->s("date").starts_with(month) && doc.admits(ledger, *bill) && doc.stillWanted(*bill))
      chosen.push_back(bill);
  std::reverse(chosen.begin(), chosen.end());
  return chosen;
}

// A line name typed with a line break must not split a message over two lines.
std::string oneLine(std::string text) {
  std::replace_if(
      text.begin(), text.end(), [](char ch) { return ch == '\n' || ch == '\r'; }, ' ');
  return text;
}

// Writes each problem as a "• " line (in a month's file each names its bill), then each warning
// as "warning: NO: text". True when there is any problem; warnings do not stop the file.
bool reportFindings(Context& c, const EDocument& doc, const std::vector<const Rec*>& bills,
                    bool nameBills) {
  bool any = false;
  for (const Rec* bill : bills) {
    for (const std::string& problem : doc.problems(c.ledger, *bill)) {
      c.err << "• " << (nameBills ? bill->s("no") + ": " : "") << oneLine(problem) << '\n';
      any = true;
    }
  }
  for (const Rec* bill : bills)
    for (const std::string& warning : doc.warnings(c.ledger, *bill))
      c.err << "warning: " << bill->s("no") << ": " << oneLine(warning) << '\n';
  return any;
}

// --out naming a folder puts the file there under the name the portals' users know.
std::optional<std::string> outputPath(const std::optional<std::string>& out,
                                      const std::string& fileName) {
  std::error_code error;
  if (out && *out != "-" && std::filesystem::is_directory(*out, error))
    return (std::filesystem::path(*out) / fileName).string();
  return out;
}

struct EDocumentOptions {
  std::optional<std::string> billNo;
  std::optional<std::string> month;
  std::optional<std::string> out;
};

void declareEDocument(CLI::App& app, EDocumentOptions& o) {
  auto* bill = app.add_option("--bill", o.billNo, "The number of one bill")->type_name("NO");
  asMonth(app.add_option("--month", o.month, "Every bill of the month still without one"))
      ->excludes(bill);
  addOutOption(app, o.out);
}

Status eDocumentCommand(Context& c, const EDocument& doc, const EDocumentOptions& o) {
  const auto& [billNo, month, out] = o;
  if (!billNo && !month) return kUsage;
  if (billNo && trimmed(*billNo).empty()) return kUsage;

  std::vector<const Rec*> bills;
  std::string fileName;
  if (billNo) {
    const std::string no = trim(*billNo);
    const Rec* bill = findBill(c.ledger, no, doc);
    if (!bill) return c.fail(replaceAll(t("No bill {no} in this book"), "{no}", no));
    if (!doc.admits(c.ledger, *bill)) return c.fail(replaceAll(t(doc.notAdmitted), "{no}", no));
    bills.push_back(bill);
    fileName = doc.billFileName(no);
  } else {
    bills = monthBills(c.ledger, *month, doc);
    if (bills.empty()) return c.fail(replaceAll(t(doc.noneInMonth), "{month}", *month));
    fileName = doc.monthFileName(sellerGstin(c.ledger.book()), *month);
  }
  if (reportFindings(c, doc, bills, month.has_value())) return kFailed;
  return c.emit(portalJson(doc.file(c.ledger, bills)) + "\n", outputPath(out, fileName));
}

Status einvoiceCommand(Context& c, const EDocumentOptions& o) {
  return eDocumentCommand(c, kEinvoice, o);
}

Status ewayCommand(Context& c, const EDocumentOptions& o) {
  return eDocumentCommand(c, kEway, o);
}

}  // namespace

const CommandRegistration kEDocumentCommands{
    {.name = "einvoice",
     .usage = "(--bill NO | --month YYYY-MM) [--out FILE]",
     .summary = "Writes the e-invoice file of a bill or a month; problems give status 1",
     .order = 110,
     .setup = withOptions(declareEDocument, einvoiceCommand)},
    {.name = "eway",
     .usage = "(--bill NO | --month YYYY-MM) [--out FILE]",
     .summary = "Writes the e-way bill file of a bill or a month; problems give status 1",
     .order = 120,
     .setup = withOptions(declareEDocument, ewayCommand)},
};

}  // namespace vk::cli
