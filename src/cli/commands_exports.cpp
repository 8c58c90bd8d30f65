// Commands that take the book out to spreadsheets and Tally, and bring customers in from a CSV.
#include <ostream>

#include "cli/cli.h"
#include "core/base/files.h"
#include "core/exports/csv_exports.h"
#include "core/exports/party_import.h"
#include "core/exports/tally_xml.h"
#include "core/store/ledger.h"

namespace vk::cli {
namespace {

// Shared by both failures of the import: a file that cannot be read and contents that
// importPartiesCsv rejects.
constexpr const char* kUnreadableFile = "That file could not be read.";

// A command that writes one export of the book to --out or standard output.
template <std::string (*Export)(Ledger&)>
Status exportCommand(Context& c, const OutputOptions& o) {
  // Export is a template argument, so each instantiation below (entriesCsv, balancesCsv, tallyXml)
  // is its own command with the same --out handling.
  return c.emit(Export(c.ledger), o.out);
}

struct PeriodOptions {
  // The dates stay as text and go to gstRegisterCsv as typed. Their format is checked by asDate at
  // parse time.
  std::string from;
  std::string to;
  std::optional<std::string> out;
};

void declarePeriod(CLI::App& app, PeriodOptions& o) {
  asDate(app.add_option("--from", o.from, "The first day"))->required();
  asDate(app.add_option("--to", o.to, "The last day"))->required();
  addOutOption(app, o.out);
}

Status gstRegisterCommand(Context& c, const PeriodOptions& o) {
  return c.emit(gstRegisterCsv(c.ledger, o.from, o.to), o.out);
}

void declarePartiesFile(CLI::App& app, FileOptions& o) {
  addFileArgument(app, o.file, "The CSV file of customers: name, phone, type and opening balance");
}

Status importPartiesCommand(Context& c, const FileOptions& o) {
  // The file is read before the book is checked, so an unreadable file is reported even when there
  // is no book.
  const auto bytes = readFile(o.file);
  if (!bytes) return c.fail(kUnreadableFile);
  if (!c.ledger.book()) return c.fail("There is no book to import into.");
  const auto added = importPartiesCsv(c.ledger, *bytes);
  // An empty result from importPartiesCsv counts as unreadable. Otherwise the number of parties
  // added is printed, which may be 0.
  if (!added) return c.fail(kUnreadableFile);
  c.out << "added " << *added << '\n';
  return kDone;
}

}  // namespace

const CommandRegistration kExportCommands{
    {.name = "entries-csv",
     .usage = "[--out FILE]",
     .summary = "Writes every entry of the book as a spreadsheet (CSV)",
     .order = 130,
     .setup = withOptions(declareOutput, exportCommand<entriesCsv>)},
    {.name = "balances-csv",
     .usage = "[--out FILE]",
     .summary = "Writes the balance of each party as a spreadsheet (CSV)",
     .order = 140,
     .setup = withOptions(declareOutput, exportCommand<balancesCsv>)},
    {.name = "tally",
     .usage = "[--out FILE]",
     .summary = "Writes the book as a Tally import file (XML)",
     .order = 150,
     .setup = withOptions(declareOutput, exportCommand<tallyXml>)},
    {.name = "gst-register",
     .usage = "--from YYYY-MM-DD --to YYYY-MM-DD [--out FILE]",
     .summary = "Writes the GST register of the bills of a period with its HSN summary (CSV)",
     .order = 160,
     .setup = withOptions(declarePeriod, gstRegisterCommand)},
    {.name = "import-parties",
     .usage = "FILE",
     .summary = "Adds the customers of a CSV file to the book; prints \"added N\"",
     .order = 170,
     .setup = withOptions(declarePartiesFile, importPartiesCommand)},
};

}  // namespace vk::cli
