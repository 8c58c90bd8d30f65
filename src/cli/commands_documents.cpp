// The documents as PDF files: a bill's invoice or receipt, a party's statement and the book's
// report for a period.
#include <ostream>

#include "cli/cli.h"
#include "core/base/text.h"
#include "core/i18n/i18n.h"
#include "core/store/ledger.h"
#include "documents/headless_gui.h"
#include "documents/invoice_pdf.h"
#include "documents/raster.h"
#include "documents/receipt_pdf.h"
#include "documents/report_pdf.h"
#include "documents/statement_pdf.h"

namespace vk::cli {
namespace {

// Bill numbers are typed by people, so two bills may share one: the newest wins.
const Rec* findBill(Ledger& ledger, std::string_view no) {
  // The loop stops at the first bill whose number matches, so any later bill with the same number
  // is never seen.
  for (const Rec* bill : ledger.bills())
    if (bill->s("no") == no) return bill;
  return nullptr;
}

// A party of the book by exact name, or by uid.
const Rec* findParty(Context& c, const std::string& nameOrUid, std::string& problem) {
  // A name match takes precedence over a uid match: the uid is tried only when no party has
  // exactly that name.
  const Rec* found = nullptr;
  for (const Rec* party : c.ledger.parties()) {
    if (party->s("name") != nameOrUid) continue;
    // A second party with the same name ends the search, even if the text is also some party's
    // uid, so two parties named "Ravi" give the message asking for the uid.
    if (found) {
      problem = "More than one party is named " + nameOrUid + "; give the party's uid instead";
      return nullptr;
    }
    found = party;
  }
  // This loop has no break, so if several parties carried the same uid the last one would be kept.
  if (!found)
    for (const Rec* party : c.ledger.parties())
      if (party->uid == nameOrUid) found = party;
  if (!found) problem = "No party " + nameOrUid + " in this book";
  return found;
}

// A failed build goes to c.fail with the builder's own error; a good one sends its bytes to --out
// or standard output.
Status emitPdf(Context& c, const pdf::PdfResult& result, const std::optional<std::string>& out) {
  if (!result.ok()) return c.fail(result.error);
  return c.emit(result.bytes, out);
}

// Sets status only when no bill is found, so the caller's kDone stays on success. The number is
// trimmed first, so " 12 " finds bill "12".
const Rec* findBillOrSay(Context& c, const std::string& no, Status& status) {
  const Rec* bill = findBill(c.ledger, trim(no));
  if (!bill) status = c.fail(replaceAll(t("No bill {no} in this book"), "{no}", trim(no)));
  return bill;
}

// Which document `pdf` makes, and what it needs.
struct PdfOptions {
  // Holds the name of the subcommand that was parsed; it is set by that subcommand's callback, and
  // pdfCommand chooses the document by it.
  std::string document;
  std::string billNo;
  std::string party;
  std::string from;
  std::string to;
  // Kept as text; the option's check admits only "58" or "80", so the std::stoi calls later get
  // one of those.
  std::string paper;
  std::optional<std::string> out;
};

CLI::Option* addBillOption(CLI::App& app, std::string& billNo) {
  return app.add_option("--bill", billNo, "The number of the bill")->required()->type_name("NO");
}

CLI::Option* addPaperOption(CLI::App& app, std::string& paper) {
  return app.add_option("--paper", paper, "The width of the receipt paper in mm")
      ->required()
      ->check(CLI::IsMember({"58", "80"}))
      ->type_name("58|80");
}

// Each document is a form of its own: `pdf invoice --bill NO`, `pdf report --from D --to D`, ...
CLI::App* addDocument(CLI::App& app, PdfOptions& o, const std::string& name,
                      const std::string& description) {
  CLI::App* form = app.add_subcommand(name, description);
  // The callback keeps a reference to o, so the options must outlive the parse. The name is
  // captured by value because the parameter is gone by then.
  form->callback([&o, name] { o.document = name; });
  addOutOption(*form, o.out);
  return form;
}

void declarePdf(CLI::App& app, PdfOptions& o) {
  // Exactly one document per run, so the options of only one form are filled.
  app.require_subcommand(1);
  addBillOption(*addDocument(app, o, "invoice", "The A4 invoice of a bill"), o.billNo);
  addDocument(app, o, "statement", "A party's account statement")
      ->add_option("--party", o.party, "The party's exact name or uid")
      ->required()
      ->type_name("NAME");
  CLI::App* report = addDocument(app, o, "report", "The khata report of a period");
  asDate(report->add_option("--from", o.from, "The first day")->required());
  asDate(report->add_option("--to", o.to, "The last day")->required());
  CLI::App* receipt = addDocument(app, o, "receipt", "The receipt of a bill for a thermal printer");
  addBillOption(*receipt, o.billNo);
  addPaperOption(*receipt, o.paper);
}

Status pdfCommand(Context& c, const PdfOptions& o) {
  // Lives until the command returns, so it exists while whichever document below is built.
  const pdf::HeadlessGui gui(true);
  Status status = kDone;
  if (o.document == "statement") {
    std::string problem;
    const Rec* party = findParty(c, o.party, problem);
    if (!party) return c.fail(problem);
    return emitPdf(c, statementPdf(c.ledger, *party, pdfLabels()), o.out);
  }
  if (o.document == "report") {
    const auto from = parseYmd(o.from), to = parseYmd(o.to);
    // A date that does not parse, or a last day before the first, is wrong usage. A one-day
    // period, with from equal to to, is allowed.
    if (!from || !to || *to < *from) return kUsage;
    return emitPdf(c, reportPdf(c.ledger, *from, *to, pdfLabels()), o.out);
  }
  // The invoice and the receipt both need a bill, so a blank number is treated as wrong usage
  // before any lookup is made.
  if (trimmed(o.billNo).empty()) return kUsage;
  const Rec* bill = findBillOrSay(c, o.billNo, status);
  if (!bill) return status;
  if (o.document == "receipt")
    return emitPdf(c, receiptPdf(c.ledger, *bill, pdfLabels(), std::stoi(o.paper)), o.out);
  // Any document not matched above reaches here. Since exactly one subcommand is required, that
  // document is the invoice.
  return emitPdf(c, billPdf(c.ledger, *bill, pdfLabels()), o.out);
}

struct EscposOptions {
  std::string billNo;
  std::string paper;
  std::optional<std::string> out;
};

void declareEscpos(CLI::App& app, EscposOptions& o) {
  addBillOption(app, o.billNo);
  addPaperOption(app, o.paper);
  addOutOption(app, o.out);
}

// The receipt as the byte stream a thermal printer receives: the receipt PDF rasterised for the
// paper and wrapped in ESC/POS commands.
Status escposCommand(Context& c, const EscposOptions& o) {
  // The bill is checked and found before the GUI object and the PDF are made, so a bad number
  // fails early.
  if (trimmed(o.billNo).empty()) return kUsage;
  Status status = kDone;
  const Rec* bill = findBillOrSay(c, o.billNo, status);
  if (!bill) return status;
  const int paper = std::stoi(o.paper);
  const pdf::HeadlessGui gui(true);
  const pdf::PdfResult receipt = receiptPdf(c.ledger, *bill, pdfLabels(), paper);
  if (!receipt.ok()) return c.fail(receipt.error);
  // The same paper width drives both the PDF layout and the rasterising, so the dots match the
  // page. An empty result means the conversion failed.
  const auto stream = pdfToEscPos(QByteArray::fromStdString(receipt.bytes), paper);
  if (!stream) return c.fail(t("Could not turn the receipt into printer dots"));
  return c.emit(stream->toStdString(), o.out);
}

}  // namespace

const CommandRegistration kDocumentCommands{
    {.name = "pdf",
     .usage = "(invoice --bill NO | statement --party NAME | report --from YYYY-MM-DD --to "
              "YYYY-MM-DD | receipt --bill NO --paper 58|80) [--out FILE]",
     .summary =
         "Writes a bill's invoice or receipt, a party's statement or a period's report as PDF",
     .order = 190,
     .setup = withOptions(declarePdf, pdfCommand)},
    {.name = "escpos",
     .usage = "--bill NO --paper 58|80 [--out FILE]",
     .summary = "Writes a bill's receipt as the bytes a thermal printer takes",
     .order = 195,
     .setup = withOptions(declareEscpos, escposCommand)},
};

}  // namespace vk::cli
