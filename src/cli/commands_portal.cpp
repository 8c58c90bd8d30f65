// The portals' result file (IRNs and e-way bill numbers) read onto the bills of the book.
#include <ostream>

#include "cli/cli.h"
#include "core/base/files.h"
#include "core/gst/portal_results.h"
#include "core/store/ledger.h"

namespace vk::cli {
namespace {

void declareResultsFile(CLI::App& app, FileOptions& o) {
  addFileArgument(app, o.file, "The result file of the e-invoice or e-way bill portal");
}

Status portalResultsCommand(Context& c, const FileOptions& o) {
  const auto bytes = readFile(o.file);
  if (!bytes) return c.fail("That file could not be read.");
  // Both counts are printed even when they are 0.
  const PortalImportResult result = applyPortalResults(c.ledger, *bytes);
  c.out << "irn " << result.irnBills << '\n' << "ewb " << result.ewbBills << '\n';
  // Numbers in the file that match no bill are listed one per line, yet the status stays kDone.
  for (const std::string& number : result.notFound) c.out << "not found " << number << '\n';
  return kDone;
}

}  // namespace

const CommandRegistration kPortalCommands{
    {.name = "portal-results",
     .usage = "FILE",
     .summary = "Reads the IRNs and e-way bill numbers of the portals' result file onto the bills",
     .order = 180,
     .setup = withOptions(declareResultsFile, portalResultsCommand)},
};

}  // namespace vk::cli
