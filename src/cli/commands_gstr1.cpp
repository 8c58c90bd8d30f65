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
#include <charconv>
#include <ostream>

#include "cli/cli.h"
#include "core/gst/gstr1.h"
#include "core/gst/portal_json.h"
#include "core/i18n/i18n.h"
#include "core/store/ledger.h"

namespace vk::cli {
namespace {

struct Month {
  int year = 0;
  int month = 0;
};

// Exactly YYYY-MM with a month from 01 to 12.
std::optional<Month> parseMonth(const std::string& text) {
  if (text.size() != 7 || text[4] != '-') return std::nullopt;
  Month m;
  const char* start = text.data();
  if (std::from_chars(start, start + 4, m.year).ptr != start + 4) return std::nullopt;
  if (std::from_chars(start + 5, start + 7, m.month).ptr != start + 7) return std::nullopt;
  if (m.month < 1 || m.month > 12 || text[0] == '-' || text[5] == '-') return std::nullopt;
  return m;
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

Status gstr1Command(Context& c) {
  const auto monthText = c.option("--month");
  const bool leaveOutIrn = c.flag("--leave-out-irn");
  const auto outPath = c.option("--out");
  if (c.missingValue || !c.args.empty() || !monthText) return kUsage;
  const auto month = parseMonth(*monthText);
  if (!month) return kUsage;

  const std::string book = c.ledger.cur().value_or("");
  const Rec* bookRec = c.ledger.get(book);
  if (!bookRec || bookRec->del) return c.fail(t("Book not found"));

  const Gstr1 result = gstr1(c.ledger, book, month->year, month->month, leaveOutIrn);
  const Status written = c.emit(portalJson(result.json), outPath);
  if (written != kDone) return written;
  printSummary(result, c.err);
  return kDone;
}

}  // namespace

const CommandRegistration kGstr1Commands{
    {"gstr1", "--month YYYY-MM [--leave-out-irn] [--out FILE]", gstr1Command, 100},
};

}  // namespace vk::cli
