#include "core/gst/portal_results.h"

#include <algorithm>
#include <array>
#include <exception>
#include <span>
#include <unordered_set>

#include "core/base/csv.h"
#include "core/base/json.h"
#include "core/base/text.h"
#include "core/base/utf8_repair.h"
#include "core/store/keys.h"
#include "core/store/ledger.h"

namespace vk {
namespace {

using KeyList = std::span<const std::string_view>;

// The names the portals and their sheets use for each result, most common first.
constexpr std::array<std::string_view, 8> kDocNoKeys{"docno",     "documentno", "documentnumber",
                                                     "docnumber", "invoiceno",  "invoicenumber",
                                                     "invno",     "billno"};
constexpr std::array<std::string_view, 3> kIrnKeys{"irn", "irnno", "invoicereferencenumber"};
constexpr std::array<std::string_view, 5> kEwbNoKeys{"ewbno", "ewaybillno", "ewaybillnumber",
                                                     "ewbnumber", "ewaybill"};
constexpr std::array<std::string_view, 3> kAckNoKeys{"ackno", "acknowledgementno", "acknumber"};
constexpr std::array<std::string_view, 3> kAckDtKeys{"ackdt", "ackdate", "acknowledgementdate"};
constexpr std::array<std::string_view, 3> kSignedQrKeys{"signedqrcode", "signedqr", "qrcode"};
constexpr std::array<std::string_view, 5> kEwbDtKeys{"ewbdt", "ewbdate", "ewaybilldate",
                                                     "ewaybilldt", "generateddate"};
constexpr std::array<std::string_view, 4> kValidKeys{"validupto", "validuptodate", "validtill",
                                                     "ewbvalidtill"};

// The first of the names whose value is not blank, trimmed; "" when none is.
std::string pick(const PortalRow& row, KeyList names) {
  for (std::string_view name : names) {
    const auto it = row.find(std::string(name));
    if (it == row.end()) continue;
    if (std::string value = trim(it->second); !value.empty()) return value;
  }
  return {};
}

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

// --- Reading JSON ------------------------------------------------------------------------------

// Members of nested objects land in the same row; lists are results of their own, walked later.
void flattenInto(const Object& object, PortalRow& row) {
  for (const Member& m : object) {
    if (const Object* inner = m.value.object()) {
      flattenInto(*inner, row);
    } else if (!m.value.array()) {
      row.emplace(_key(m.key.name()), m.value.text());  // the first value under a name wins
    }
  }
}

void walkJson(const Value& value, std::vector<PortalRow>& rows) {
  if (const Array* items = value.array()) {
    for (const Value& item : *items) walkJson(item, rows);
  } else if (const Object* object = value.object()) {
    PortalRow row;
    flattenInto(*object, row);
    rows.push_back(std::move(row));
    for (const Member& m : *object)
      if (m.value.array()) walkJson(m.value, rows);
  }
}

// --- Reading CSV -------------------------------------------------------------------------------

bool namesDocumentNumber(const std::vector<std::string>& cells) {
  return std::any_of(cells.begin(), cells.end(), [](const std::string& cell) {
    const std::string key = _key(cell);
    return std::find(kDocNoKeys.begin(), kDocNoKeys.end(), key) != kDocNoKeys.end();
  });
}

// Lines end at a line feed, with an optional carriage return before it.
template <typename F>
void forEachLine(std::string_view text, F&& f) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    f(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

// Sheets saved from the portals often carry a title line or two above the header.
std::vector<PortalRow> csvRows(std::string_view text) {
  std::vector<PortalRow> rows;
  std::optional<std::vector<std::string>> header;
  forEachLine(text, [&](std::string_view line) {
    if (trimmed(line).empty()) return;
    std::vector<std::string> cells = csvSplit(line);
    if (!header) {
      if (namesDocumentNumber(cells)) {
        for (std::string& cell : cells) cell = _key(cell);
        header = std::move(cells);
      }
      return;
    }
    PortalRow row;
    for (std::size_t i = 0; i < std::min(header->size(), cells.size()); ++i)
      row[(*header)[i]] = trim(cells[i]);  // a repeated column keeps its later cell
    rows.push_back(std::move(row));
  });
  return rows;
}

// --- Writing onto bills ------------------------------------------------------------------------

bool isIrn(std::string_view text) {
  return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
         });
}

std::string withoutBlanks(std::string_view text) {
  std::string out;
  for (char c : text)
    if (!isBlank(c)) out += c;
  return out;
}

bool isEwbNo(std::string_view text) {
  return text.size() == 12 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Sets a detail of the IRN or e-way bill. A row that leaves the detail empty still clears it when
// the document is new (the old value belonged to another document), but does not wipe the value
// already recorded for the same document.
void setDetail(Object& patch, Key key, std::string value, bool sameDocument) {
  if (value.empty() && sameDocument) return;
  patch.set(key, std::move(value));
}

// The changes one row makes to its bill, and what it counted for.
struct RowPatch {
  Object patch;
  bool irn = false;
  bool ewb = false;
};

RowPatch patchFor(const PortalRow& row, const Rec& bill, std::string_view irnText,
                  std::string_view ewbText) {
  RowPatch result;
  if (isIrn(irnText)) {
    const std::string irn = lowerAscii(irnText);
    const bool same = lowerAscii(bill.s("irn")) == irn;
    result.patch.set("irn", irn);
    setDetail(result.patch, "ack_no", pick(row, kAckNoKeys), same);
    setDetail(result.patch, "ack_dt", pick(row, kAckDtKeys), same);
    if (std::string qr = pick(row, kSignedQrKeys); !qr.empty())
      result.patch.set("signed_qr", std::move(qr));
    result.irn = true;
  }
  if (const std::string ewb = withoutBlanks(ewbText); isEwbNo(ewb)) {
    const bool same = bill.s("ewb_no") == ewb;
    result.patch.set("ewb_no", ewb);
    setDetail(result.patch, "ewb_dt", pick(row, kEwbDtKeys), same);
    setDetail(result.patch, "ewb_valid", pick(row, kValidKeys), same);
    result.ewb = true;
  }
  return result;
}

// The bills of the current book by upper-cased number; of two bills with one number the older
// (listed later) wins.
std::unordered_map<std::string, const Rec*> billsByNumber(Ledger& ledger) {
  std::unordered_map<std::string, const Rec*> byNo;
  for (const Rec* bill : ledger.bills()) byNo[upperAscii(bill->s(keys::no))] = bill;
  return byNo;
}

// --- A pasted IRP response ---------------------------------------------------------------------

// Names lower-cased as they are; nested objects in the same map, a later value winning.
void flattenLowerInto(const Object& object, std::unordered_map<std::string, std::string>& map) {
  for (const Member& m : object) {
    if (const Object* inner = m.value.object()) {
      flattenLowerInto(*inner, map);
    } else {
      map[lowerAscii(m.key.name())] = m.value.text();
    }
  }
}

}  // namespace

std::string _key(std::string_view text) {
  std::string key;
  for (char c : text) {
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) key += c;
  }
  return key;
}

std::optional<Value> jsonDecodeSafe(std::string_view text) {
  try {
    return parseJson(text);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::vector<PortalRow> readPortalRows(std::string_view text) {
  // Editors on Windows put a byte-order mark in front of files they save as UTF-8.
  if (text.starts_with(kUtf8Bom)) text.remove_prefix(kUtf8Bom.size());
  text = trimmed(text);
  if (text.starts_with('{') || text.starts_with('[')) {
    std::vector<PortalRow> rows;
    if (const auto value = jsonDecodeSafe(text)) walkJson(*value, rows);
    return rows;
  }
  // What is written onto bills must be UTF-8, whatever the sheet was saved as.
  return csvRows(repairUtf8(text));
}

PortalImportResult applyPortalResults(Ledger& ledger, std::string_view text) {
  const auto byNo = billsByNumber(ledger);
  std::unordered_set<std::string> irnBills, ewbBills, missing;
  PortalImportResult result;
  for (const PortalRow& row : readPortalRows(text)) {
    const std::string number = pick(row, kDocNoKeys);
    if (number.empty()) continue;
    const std::string irn = pick(row, kIrnKeys);
    const std::string ewb = pick(row, kEwbNoKeys);
    if (irn.empty() && ewb.empty()) continue;
    const std::string upper = upperAscii(number);
    const auto found = byNo.find(upper);
    if (found == byNo.end()) {
      if (missing.insert(upper).second) result.notFound.push_back(number);
      continue;
    }
    const Rec& bill = *found->second;
    RowPatch change = patchFor(row, bill, irn, ewb);
    if (change.irn) irnBills.insert(bill.uid);
    if (change.ewb) ewbBills.insert(bill.uid);
    if (!change.patch.empty()) ledger.update(bill.uid, change.patch);
  }
  result.irnBills = int(irnBills.size());
  result.ewbBills = int(ewbBills.size());
  return result;
}

bool readPastedIrpResponse(std::string_view typed, IrnBoxes& boxes) {
  typed = trimmed(typed);
  if (!typed.starts_with('{') && !typed.starts_with('[')) return false;
  const auto decoded = jsonDecodeSafe(typed);
  if (!decoded) return false;
  const Value* response = &*decoded;
  if (const Array* list = response->array(); list && !list->empty()) response = &list->front();
  const Object* object = response->object();
  if (!object) return false;

  std::unordered_map<std::string, std::string> map;
  flattenLowerInto(*object, map);
  const auto valueOf = [&](const char* name) -> const std::string* {
    const auto it = map.find(name);
    return it == map.end() ? nullptr : &it->second;
  };
  const std::string* irn = valueOf("irn");
  boxes.irn = irn ? *irn : "";
  if (const std::string* v = valueOf("ackno")) boxes.ackNo = *v;
  if (const std::string* v = valueOf("ackdt")) boxes.ackDt = *v;
  if (const std::string* v = valueOf("signedqrcode")) boxes.signedQr = *v;
  return true;
}

}  // namespace vk
