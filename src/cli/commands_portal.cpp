// The portals' result file (IRNs and e-way bill numbers) read onto the bills of the book.
#include <ostream>

#include "cli/cli.h"
#include "core/base/files.h"
#include "core/gst/portal_results.h"
#include "core/store/ledger.h"

namespace vk::cli {
namespace {

Status portalResultsCommand(Context& c) {
  if (c.args.size() != 1) return kUsage;
  const auto bytes = readFile(c.args[0]);
  if (!bytes) return c.fail("That file could not be read.");
  const PortalImportResult result = applyPortalResults(c.ledger, *bytes);
  c.out << "irn " << result.irnBills << '\n' << "ewb " << result.ewbBills << '\n';
  for (const std::string& number : result.notFound) c.out << "not found " << number << '\n';
  return kDone;
}

}  // namespace

const CommandRegistration kPortalCommands{
    {"portal-results", "FILE", portalResultsCommand, 180},
};

}  // namespace vk::cli
