// The results the GST portals hand back after an upload (IRNs with their acknowledgements and
// signed QR codes, e-way bill numbers with their dates), read from JSON of any nesting or from a
// sheet saved as CSV, and written onto the bills of the current book by bill number.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/base/value.h"

namespace vk {

class Ledger;

// One result: normalised column or member name to its text.
using PortalRow = std::unordered_map<std::string, std::string>;

struct PortalImportResult {
  int irnBills = 0;  // distinct bills that got an IRN
  int ewbBills = 0;  // distinct bills that got an e-way bill number
  // Document numbers that name no bill of the book, each once, in the order first met.
  std::vector<std::string> notFound;
};

// Lower-case, then only a-z and 0-9 kept: "Doc No." and "DocNo" are the same column.
std::string _key(std::string_view text);

// The decoded value, or none when the text is not valid JSON; never throws.
std::optional<Value> jsonDecodeSafe(std::string_view text);

// The result rows of a portal file: JSON (any nesting of arrays and objects) or CSV whose header
// is the first line naming a document-number column. Anything else gives no rows.
std::vector<PortalRow> readPortalRows(std::string_view text);

PortalImportResult applyPortalResults(Ledger& ledger, std::string_view text);

// The boxes of the IRN dialog.
struct IrnBoxes {
  std::string irn;
  std::string ackNo;
  std::string ackDt;
  std::string signedQr;
};

// When the text typed into the IRN box is an IRP response (JSON, or a list whose first element is
// one), sets the IRN from it and the acknowledgement and QR boxes where it has them, and says so.
// Any other text leaves every box as it is.
bool readPastedIrpResponse(std::string_view typed, IrnBoxes& boxes);

}  // namespace vk
