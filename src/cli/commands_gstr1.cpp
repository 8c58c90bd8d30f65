// The month's GSTR-1 return of the chosen book.
//
//   gstr1 --month YYYY-MM [--leave-out-irn] [--out FILE]
//
// The document goes to --out, or to standard output, byte for byte as the application saves it.
// Standard error then carries the summary, one item a line, always in this order:
//   b2b N, b2cl N, b2cs N, cdnr N, cdnur N, hsn N   the count of each section
//   irn N                                           registered invoices and credit notes of the
//                                                   month that already have an IRN (left out of
//                                                   the document with --leave-out-irn)
//   • text                                          one line per problem to fix, if any
//   warning: NO: text                               one line per warning: the portal may
//                                                   question it, though the return can go
// Problems do not stop the document: the status is 0. A book that is not there gives status 1.
#include <algorithm>
#include <ostream>

#include "cli/cli.h"
#include "core/gst/gstr1.h"
#include "core/gst/portal_json.h"
#include "core/i18n/i18n.h"
#include "core/store/ledger.h"

namespace vk::cli {
namespace {

struct Gstr1Options {
  std::string month;
  bool leaveOutIrn = false;
  std::optional<std::string> out;
};

void declareGstr1(CLI::App& app, Gstr1Options& o) {
  asMonth(app.add_option("--month", o.month, "The month of the return"))->required();
  app.add_flag("--leave-out-irn", o.leaveOutIrn,
               "Leaves out invoices and credit notes that already have an IRN");
  addOutOption(app, o.out);
}

// A line name typed with a line break must not split a message over two lines.
std::string oneLine(std::string text) {
  std::replace_if(
      text.begin(), text.end(), [](char ch) { return ch == '\n' || ch == '\r'; }, ' ');
  return text;
}

void printSummary(const Gstr1& result, std::ostream& err) {
  for (const auto& [section, count] : result.counts.bySection())
    err << section << ' ' << count << '\n';
  err << "irn " << result.skippedIrn << '\n';
  for (const std::string& problem : result.problems) err << "• " << oneLine(problem) << '\n';
  for (const BillWarning& warning : result.warnings)
    err << "warning: " << oneLine(warning.billNo) << ": " << oneLine(warning.text) << '\n';
}

Status gstr1Command(Context& c, const Gstr1Options& o) {
  const YearMonth month = parseYearMonth(o.month).value_or(YearMonth{});

  const std::string book = c.ledger.cur().value_or("");
  const Rec* bookRec = c.ledger.get(book);
  if (!bookRec || bookRec->del) return c.fail(t("Book not found"));

  const Gstr1 result = gstr1(c.ledger, book, month.year, month.month, o.leaveOutIrn);
  const Status written = c.emit(portalJson(result.json), o.out);
  if (written != kDone) return written;
  printSummary(result, c.err);
  return kDone;
}

}  // namespace

const CommandRegistration kGstr1Commands{
    {.name = "gstr1",
     .usage = "--month YYYY-MM [--leave-out-irn] [--out FILE]",
     .summary = "Writes the GSTR-1 return of a month; counts and problems on standard error",
     .order = 100,
     .setup = withOptions(declareGstr1, gstr1Command)},
};

}  // namespace vk::cli
