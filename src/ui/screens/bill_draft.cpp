/*
 * Holds the rules behind BillDraft. They cover how a draft is seeded from a stored bill or a
 * new-bill request, and how the party and place of supply set the IGST flag. They also cover how
 * scans add or grow lines, and which checks block saving. Lines stay as the same Object maps that
 * saving receives, and numbers are written back as text through numberText. data() alone sets the
 * stored fields and their order; the editor compares its result with the starting data to detect
 * changes.
 */
#include "ui/screens/bill_draft.h"

#include <cmath>

#include "core/base/json.h"
#include "core/base/text.h"
#include "core/gst/gst_basics.h"
#include "core/i18n/i18n.h"
#include "core/store/keys.h"
#include "core/store/ledger.h"

namespace vk::ui {
namespace {

// Line and bill fields with no entry in keys.
const Key kDisc{"disc"};
const Key kGst{"gst"};
const Key kHsn{"hsn"};
const Key kInter{"inter"};
const Key kNotes{"notes"};
const Key kPos{"pos"};
const Key kRef{"ref"};

// A text field of the record that is not blank after trimming, or none.
std::optional<std::string> filled(const Rec& rec, Key key) {
  // Trimming first makes a field of only spaces count as missing, so the caller's fallback
  // applies.
  std::string text = trim(rec.s(key));
  return text.empty() ? std::nullopt : std::optional<std::string>(std::move(text));
}

Object* lineNamingItem(Array& lines, std::string_view itemUid) {
  // Returns the first line whose item uid matches; entries that are not maps are skipped.
  for (Value& value : lines)
    if (Object* line = value.object(); line && textOf(*line, keys::item) == itemUid) return line;
  return nullptr;
}

}  // namespace

std::string numberText(double value) {
  constexpr double kWholeLimit = 1e15;  // beyond it a double holds no fraction to show anyway
  // Whole finite values below the limit print with no decimal point, so 3.0 gives "3". Fractions
  // such as 0.25, NaN, infinities and huge values go to formatDouble.
  if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < kWholeLimit)
    return std::to_string(static_cast<long long>(value));
  return formatDouble(value);
}

double gstRateOf(const Object& data) {
  return numberOf(data, kGst);
}

Object lineFromItem(const Rec& item, bool purchase) {
  // The empty string means no purchase price, so the next line's fallback covers a sale, and a
  // purchase item without a buy price, alike.
  std::string rate = purchase ? filled(item, keys::buy).value_or("") : "";
  if (rate.empty()) rate = filled(item, keys::rate).value_or("0");
  Object line;
  line.append(keys::item, item.uid);
  line.append(keys::name, item.s(keys::name));
  line.append(keys::qty, "1");
  line.append(keys::unit, filled(item, keys::unit).value_or("pcs"));
  line.append(keys::rate, rate);
  // The discount starts empty, which reads as no discount in the summaries.
  line.append(kDisc, "");
  // The item's rate is rewritten through numberText, so an unreadable rate enters the line as "0".
  line.append(kGst, numberText(gstRateOf(item.data)));
  line.append(kHsn, item.s(kHsn));
  return line;
}

BillDraft BillDraft::start(Ledger& ledger, const BillEditorRequest& request) {
  BillDraft draft;
  // A deleted bill, or a uid the ledger lacks, falls through to a new bill of the requested type.
  const Rec* edit = request.editUid ? ledger.get(*request.editUid) : nullptr;
  if (edit && !edit->del) {
    draft.type = edit->s(keys::type, "sale");
    draft.no = edit->s(keys::no);
    // A missing or unreadable date becomes today, while an unreadable due date stays unset.
    draft.date = parseYmd(edit->data.find(keys::date)).value_or(ledger.today());
    draft.due = parseYmd(edit->data.find(keys::due));
    if (std::string party = edit->s(keys::party); !party.empty()) draft.party = std::move(party);
    // Lines are copied only when the field is an array; any other value leaves the draft with no
    // lines.
    if (const Value* lines = edit->data.find(keys::lines); lines && lines->array())
      draft.lines = *lines->array();
    // A bill without the field keeps inter false.
    if (const Value* inter = edit->data.find(kInter)) draft.inter = inter->isTrue();
    draft.paid = edit->s(keys::paid);
    // The mode falls back to cash both when the field is missing and when it is stored empty.
    draft.mode = edit->s(keys::mode, "cash");
    if (draft.mode.empty()) draft.mode = "cash";
    draft.notes = edit->s(kNotes);
    draft.pos = stateCodeOf(edit->data.find(kPos));
    draft.ref = edit->s(kRef);
    // An edited bill keeps its stored inter and pos. The automatic choice is not run, so a place
    // of supply picked by hand survives reopening.
    return draft;
  }
  draft.type = request.type;
  // Numbering is per type, which is why switchType asks again.
  draft.no = ledger.nextNo(draft.type);
  draft.date = ledger.today();
  draft.party = request.party;
  if (request.lines) draft.lines = *request.lines;
  draft.ref = request.ref.value_or("");
  // A new cash bill leaves this step with inter false and no pos; the automatic choice runs only
  // when a party was given.
  if (draft.party) draft.applyAutomaticState(ledger);
  return draft;
}

Object BillDraft::data() const {
  Object bill;
  bill.reserve(12);
  bill.append(keys::type, type);
  bill.append(keys::no, trim(no));
  bill.append(keys::date, ymd(date));
  // A missing due date is stored as null rather than left out, so every bill carries the same
  // twelve fields.
  bill.append(keys::due, due ? Value(ymd(*due)) : Value(nullptr));
  // A cash bill stores an empty party.
  bill.append(keys::party, party.value_or(""));
  bill.append(keys::lines, lines);
  bill.append(kInter, inter);
  bill.append(keys::paid, trim(paid));
  bill.append(keys::mode, mode);
  bill.append(kNotes, trim(notes));
  bill.append(kPos, pos.value_or(""));
  bill.append(kRef, trim(ref));
  return bill;
}

void BillDraft::switchType(Ledger& ledger, std::string newType) {
  type = std::move(newType);
  no = ledger.nextNo(type);
}

void BillDraft::chooseParty(const Ledger& ledger, std::optional<std::string> partyUid) {
  party = std::move(partyUid);
  applyAutomaticState(ledger);
}

void BillDraft::applyAutomaticState(const Ledger& ledger) {
  const std::optional<std::string> seller = sellerState(ledger.book());
  // The buyer's state is looked up only when a party is chosen.
  const std::optional<std::string> buyer = party ? partyState(ledger.get(*party)) : std::nullopt;
  // Example: with the seller in state A and the party in state B, inter becomes true and pos
  // becomes B. If the party's state is unknown, both stay as they were.
  if (seller && buyer) {
    inter = *seller != *buyer;
    pos = buyer;
  } else if (!party) {
    inter = false;
    pos = seller;
  }
}

void BillDraft::choosePlaceOfSupply(const Ledger& ledger, std::optional<std::string> code) {
  pos = std::move(code);
  const std::optional<std::string> seller = sellerState(ledger.book());
  // Clearing the place of supply, or a seller without a known state, leaves inter unchanged.
  if (pos && seller) inter = *pos != *seller;
}

BillDraft::Scan BillDraft::scan(const Ledger& ledger, std::string_view code) {
  // The code is trimmed before the lookup, so stray spaces from a scanner still match.
  const Rec* item = ledger.itemByBarcode(trimmed(code));
  if (!item) return Scan::Unknown;
  if (Object* line = lineNamingItem(lines, item->uid)) {
    // The quantity is read as a number and written back as text: "2" becomes "3", and "1.5"
    // becomes "2.5".
    line->set(keys::qty, numberText(numberOf(*line, keys::qty) + 1));
    return Scan::Grew;
  }
  // Only the first matching line grows. A new line takes purchase prices when the draft is a
  // purchase.
  lines.emplace_back(lineFromItem(*item, isPurchase()));
  return Scan::Added;
}

bool BillDraft::anyLineTaxed() const {
  for (const Value& value : lines)
    if (const Object* line = value.object(); line && gstRateOf(*line) > 0) return true;
  return false;
}

std::optional<std::string> BillDraft::problem(Ledger& ledger,
                                              const std::optional<std::string>& editUid) const {
  // The checks run in order and the first failure is returned, so an empty draft reports its
  // missing items before its number.
  if (lines.empty()) return t("Add at least one item");
  const std::string number = trim(no);
  if (number.empty()) return t("Enter a bill number");
  for (const Rec* bill : ledger.bills()) {
    const Value* stored = bill->data.find(keys::no);
    // A number stored as a string is compared directly; otherwise its s() text is compared.
    const bool same =
        stored && stored->isString() ? *stored->string() == number : bill->s(keys::no) == number;
    // The bill being edited is skipped, so saving it with its own number does not clash with
    // itself.
    if (same && (!editUid || bill->uid != *editUid)) return t("That bill number is already used");
  }
  return std::nullopt;
}

}  // namespace vk::ui
