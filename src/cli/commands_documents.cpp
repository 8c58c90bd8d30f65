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
  for (const Rec* bill : ledger.bills())
    if (bill->s("no") == no) return bill;
  return nullptr;
}

// A party of the book by exact name, or by uid.
const Rec* findParty(Context& c, const std::string& nameOrUid, std::string& problem) {
  const Rec* found = nullptr;
  for (const Rec* party : c.ledger.parties()) {
    if (party->s("name") != nameOrUid) continue;
    if (found) {
      problem = "More than one party is named " + nameOrUid + "; give the party's uid instead";
      return nullptr;
    }
    found = party;
  }
  if (!found)
    for (const Rec* party : c.ledger.parties())
      if (party->uid == nameOrUid) found = party;
  if (!found) problem = "No party " + nameOrUid + " in this book";
  return found;
}

std::optional<Date> dateOption(Context& c, const std::string& name) {
  const auto value = c.option(name);
  if (!value || value->size() != 10) return std::nullopt;
  return parseYmd(*value);
}

Status emitPdf(Context& c, const pdf::PdfResult& result, const std::optional<std::string>& out) {
  if (!result.ok()) return c.fail(result.error);
  return c.emit(result.bytes, out);
}

Status billDocumentCommand(Context& c, std::optional<int> paper) {
  const auto no = c.option("--bill");
  const auto out = c.option("--out");
  if (c.missingValue || !c.args.empty() || !no || trimmed(*no).empty()) return kUsage;
  const Rec* bill = findBill(c.ledger, trim(*no));
  if (!bill) return c.fail(replaceAll(t("No bill {no} in this book"), "{no}", trim(*no)));
  return emitPdf(c,
                 paper ? receiptPdf(c.ledger, *bill, pdfLabels(), *paper)
                       : billPdf(c.ledger, *bill, pdfLabels()),
                 out);
}

Status invoiceCommand(Context& c) {
  return billDocumentCommand(c, std::nullopt);
}

std::optional<int> paperOption(Context& c) {
  const auto paper = c.option("--paper");
  if (paper != "58" && paper != "80") return std::nullopt;
  return std::stoi(*paper);
}

Status receiptCommand(Context& c) {
  const auto paper = paperOption(c);
  if (!paper) return kUsage;
  return billDocumentCommand(c, paper);
}

// The receipt as the byte stream a thermal printer receives: the receipt PDF rasterised for the
// paper and wrapped in ESC/POS commands.
Status escposCommand(Context& c) {
  const auto paper = paperOption(c);
  const auto no = c.option("--bill");
  const auto out = c.option("--out");
  if (c.missingValue || !c.args.empty() || !paper || !no || trimmed(*no).empty()) return kUsage;
  const Rec* bill = findBill(c.ledger, trim(*no));
  if (!bill) return c.fail(replaceAll(t("No bill {no} in this book"), "{no}", trim(*no)));
  const pdf::HeadlessGui gui(true);
  const pdf::PdfResult receipt = receiptPdf(c.ledger, *bill, pdfLabels(), *paper);
  if (!receipt.ok()) return c.fail(receipt.error);
  const auto stream = pdfToEscPos(QByteArray::fromStdString(receipt.bytes), *paper);
  if (!stream) return c.fail(t("Could not turn the receipt into printer dots"));
  return c.emit(stream->toStdString(), out);
}

Status statementCommand(Context& c) {
  const auto name = c.option("--party");
  const auto out = c.option("--out");
  if (c.missingValue || !c.args.empty() || !name) return kUsage;
  std::string problem;
  const Rec* party = findParty(c, *name, problem);
  if (!party) return c.fail(problem);
  return emitPdf(c, statementPdf(c.ledger, *party, pdfLabels()), out);
}

Status reportCommand(Context& c) {
  const auto from = dateOption(c, "--from");
  const auto to = dateOption(c, "--to");
  const auto out = c.option("--out");
  if (c.missingValue || !c.args.empty() || !from || !to || *to < *from) return kUsage;
  return emitPdf(c, reportPdf(c.ledger, *from, *to, pdfLabels()), out);
}

Status pdfCommand(Context& c) {
  if (c.args.empty()) return kUsage;
  const std::string document = c.args.front();
  c.args.erase(c.args.begin());
  const pdf::HeadlessGui gui(true);
  if (document == "invoice") return invoiceCommand(c);
  if (document == "statement") return statementCommand(c);
  if (document == "report") return reportCommand(c);
  if (document == "receipt") return receiptCommand(c);
  return kUsage;
}

}  // namespace

const CommandRegistration kDocumentCommands{
    {"pdf",
     "(invoice --bill NO | statement --party NAME | report --from YYYY-MM-DD --to YYYY-MM-DD | "
     "receipt --bill NO --paper 58|80) [--out FILE]",
     pdfCommand, 190},
    {"escpos", "--bill NO --paper 58|80 [--out FILE]", escposCommand, 195},
};

}  // namespace vk::cli
