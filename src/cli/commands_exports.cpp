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

constexpr const char* kUnreadableFile = "That file could not be read.";

// A command that writes one export of the book to --out or standard output.
template <std::string (*Export)(Ledger&)>
Status exportCommand(Context& c) {
  const auto outPath = c.option("--out");
  if (c.missingValue || !c.args.empty()) return kUsage;
  return c.emit(Export(c.ledger), outPath);
}

// A date option as YYYY-MM-DD; none when it is absent or not such a date.
std::optional<std::string> dateOption(Context& c, const std::string& name) {
  auto value = c.option(name);
  if (!value || value->size() != 10 || !parseYmd(*value)) return std::nullopt;
  return value;
}

Status gstRegisterCommand(Context& c) {
  const auto from = dateOption(c, "--from");
  const auto to = dateOption(c, "--to");
  const auto outPath = c.option("--out");
  if (!from || !to || c.missingValue || !c.args.empty()) return kUsage;
  return c.emit(gstRegisterCsv(c.ledger, *from, *to), outPath);
}

Status importPartiesCommand(Context& c) {
  if (c.args.size() != 1) return kUsage;
  const auto bytes = readFile(c.args[0]);
  if (!bytes) return c.fail(kUnreadableFile);
  if (!c.ledger.book()) return c.fail("There is no book to import into.");
  const auto added = importPartiesCsv(c.ledger, *bytes);
  if (!added) return c.fail(kUnreadableFile);
  c.out << "added " << *added << '\n';
  return kDone;
}

}  // namespace

const CommandRegistration kExportCommands{
    {"entries-csv", "[--out FILE]", exportCommand<entriesCsv>, 130},
    {"balances-csv", "[--out FILE]", exportCommand<balancesCsv>, 140},
    {"tally", "[--out FILE]", exportCommand<tallyXml>, 150},
    {"gst-register", "--from YYYY-MM-DD --to YYYY-MM-DD [--out FILE]", gstRegisterCommand, 160},
    {"import-parties", "FILE", importPartiesCommand, 170},
};

}  // namespace vk::cli
