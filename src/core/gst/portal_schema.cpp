/*
 * Holds the field rules of the e-invoice and e-way bill upload files as flat tables keyed by
 * dotted path, and checks a decoded file against them. checkPortalFile runs a SchemaWalk that
 * follows the file's own members, looks each path up in an index built once per file type, and
 * reports what breachOf refuses. It recurses into objects and lists, then reports required members
 * an object lacks. Each breach carries its bill's index and a location of member names and 1-based
 * line numbers, which breachText turns into words. portalField, fits and roundedFor let the code
 * that builds these files consult the same rules.
 */
#include "core/gst/portal_schema.h"

#include <cmath>
#include <limits>
#include <regex>
#include <stdexcept>
#include <unordered_map>

#include "core/base/json.h"
#include "core/base/text.h"
#include "core/gst/portal_text.h"
#include "core/i18n/i18n.h"

namespace vk {
namespace {

constexpr bool kRequired = true;
constexpr bool kOptional = false;
// A list rule with this maximum never gives TooLong, since no entry count can exceed it.
constexpr std::size_t kNoLimit = std::numeric_limits<std::size_t>::max();

// Amounts have up to 14 digits before the point (doubles hold these to the paisa).
constexpr double kLargestAmount = 99999999999999.99;
constexpr double kLargestUnitPrice = 99999999999999.999;
constexpr double kLargestQuantity = 9999999999.999;
constexpr double kLargestRate = 999.999;
// Also bounds item numbers in the e-way file, so an 8-digit code is the largest integer these
// fields admit.
constexpr double kLargestCode = 99999999;  // an HSN code read as a number
// How much of a refused text a problem repeats.
constexpr std::size_t kShownValue = 40;
// When one thread's store of match answers reaches this size, it is emptied before the next answer
// is added, which keeps the store bounded.
constexpr std::size_t kRememberedMatches = 4096;

// Names, addresses and descriptions may hold anything but a double quote or a backslash.
constexpr std::string_view kNoQuoteMarks = R"(^[^"\\]*$)";
// Two digits, then 13 capital letters or digits: 15 characters in all.
constexpr std::string_view kGstin = "^[0-9]{2}[0-9A-Z]{13}$";
constexpr std::string_view kGstinOrUrp = "^([0-9]{2}[0-9A-Z]{13}|URP)$";
// One or two digits that are not all zeros: 7 and 07 pass, 0 and 00 do not. The lookahead works
// because compiled() uses ECMAScript syntax.
constexpr std::string_view kStateCode = "^(?!0+$)([0-9]{1,2})$";
constexpr std::string_view kYesNo = "^[YN]$";
constexpr std::string_view kPhone = "^[0-9]{6,12}$";
constexpr std::string_view kEmail = "^[a-zA-Z0-9+_.-]+@[a-zA-Z0-9.-]+$";
// The e-invoice schema takes document dates of the years 2010 to 2029.
constexpr std::string_view kEInvoiceDate = "^[0-3][0-9]/[0-1][0-9]/[2][0][1-2][0-9]$";
// Unlike kEInvoiceDate, this takes any four-digit year.
constexpr std::string_view kEwayDate = "^[0-3][0-9]/[0-1][0-9]/[0-9]{4}$";

// minLength and maxLength bound the character count that breachOf measures. An empty pattern
// leaves the text checked only for length.
constexpr FieldRule text(std::string_view path, bool required, std::size_t minLength,
                         std::size_t maxLength, std::string_view pattern = {}) {
  return {.path = path,
          .type = FieldType::Text,
          .required = required,
          .minLength = minLength,
          .maxLength = maxLength,
          .pattern = pattern};
}

// The bounds are doubles and are compared with value.number(), so 100000 to 999999 admits exactly
// the six-digit pins.
constexpr FieldRule integer(std::string_view path, bool required, double minimum, double maximum) {
  return {.path = path,
          .type = FieldType::Integer,
          .required = required,
          .minimum = minimum,
          .maximum = maximum};
}

// decimals caps the digits after the point, as decimalsOf counts them from the written number.
constexpr FieldRule decimal(std::string_view path, bool required, double minimum, double maximum,
                            int decimals) {
  return {.path = path,
          .type = FieldType::Decimal,
          .required = required,
          .minimum = minimum,
          .maximum = maximum,
          .decimals = decimals};
}

// Rupees and paise, never below zero.
constexpr FieldRule amount(std::string_view path, bool required) {
  // 118.5 passes; -1 gives OutOfRange; 118.505 gives TooManyDecimals.
  return decimal(path, required, 0, kLargestAmount, 2);
}

// A tax rate in percent.
constexpr FieldRule rate(std::string_view path, bool required) {
  // 18 and 0.25 pass, and so does 1000 with the top bound at 999.999? No: 1000 exceeds 999.999 and
  // gives OutOfRange.
  return decimal(path, required, 0, kLargestRate, 3);
}

// Object rules are always required, so an object's absence is reported as Missing under its
// parent.
constexpr FieldRule object(std::string_view path) {
  return {.path = path, .type = FieldType::Object, .required = kRequired};
}

// minLength and maxLength are reused here as entry counts, and breachText words TooShort and
// TooLong accordingly.
constexpr FieldRule list(std::string_view path, std::size_t minEntries, std::size_t maxEntries) {
  return {.path = path,
          .type = FieldType::List,
          .required = kRequired,
          .minLength = minEntries,
          .maxLength = maxEntries};
}

// E-invoice schema 1.1: the file is an array of these documents, one per bill.
constexpr FieldRule kEInvoice[] = {
    text("Version", kRequired, 1, 6, R"(^([1-9](\.[0-9]{1,2})?)$)"),
    object("TranDtls"),
    text("TranDtls.TaxSch", kRequired, 3, 10, "^(GST)$"),
    text("TranDtls.SupTyp", kRequired, 3, 10, "^(B2B|SEZWP|SEZWOP|EXPWP|EXPWOP|DEXP)$"),
    text("TranDtls.RegRev", kOptional, 1, 1, kYesNo),
    text("TranDtls.IgstOnIntra", kOptional, 1, 1, kYesNo),
    object("DocDtls"),
    text("DocDtls.Typ", kRequired, 3, 3, "^(INV|CRN|DBN)$"),
    text("DocDtls.No", kRequired, 1, 16, "^([a-zA-Z1-9][a-zA-Z0-9/-]{0,15})$"),
    text("DocDtls.Dt", kRequired, 10, 10, kEInvoiceDate),
    object("SellerDtls"),
    text("SellerDtls.Gstin", kRequired, 15, 15, kGstin),
    text("SellerDtls.LglNm", kRequired, 3, 100, kNoQuoteMarks),
    text("SellerDtls.Addr1", kRequired, 1, 100, kNoQuoteMarks),
    text("SellerDtls.Loc", kRequired, 3, 50, kNoQuoteMarks),
    integer("SellerDtls.Pin", kRequired, 100000, 999999),
    text("SellerDtls.Stcd", kRequired, 1, 2, kStateCode),
    text("SellerDtls.Ph", kOptional, 6, 12, kPhone),
    text("SellerDtls.Em", kOptional, 6, 100, kEmail),
    object("BuyerDtls"),
    text("BuyerDtls.Gstin", kRequired, 3, 15, kGstinOrUrp),
    text("BuyerDtls.LglNm", kRequired, 3, 100, kNoQuoteMarks),
    text("BuyerDtls.Pos", kRequired, 1, 2, kStateCode),
    text("BuyerDtls.Addr1", kRequired, 1, 100, kNoQuoteMarks),
    text("BuyerDtls.Loc", kRequired, 3, 100, kNoQuoteMarks),
    integer("BuyerDtls.Pin", kRequired, 100000, 999999),
    text("BuyerDtls.Stcd", kRequired, 1, 2, kStateCode),
    text("BuyerDtls.Ph", kOptional, 6, 12, kPhone),
    list("ItemList", 1, 1000),
    text("ItemList.SlNo", kRequired, 1, 6),
    text("ItemList.PrdDesc", kOptional, 3, 300, kNoQuoteMarks),
    text("ItemList.IsServc", kRequired, 1, 1, kYesNo),
    text("ItemList.HsnCd", kRequired, 4, 8, "^(?!0+$)([0-9]{4}|[0-9]{6}|[0-9]{8})$"),
    decimal("ItemList.Qty", kOptional, 0, kLargestQuantity, 3),
    text("ItemList.Unit", kOptional, 3, 8),
    decimal("ItemList.UnitPrice", kRequired, 0, kLargestUnitPrice, 3),
    amount("ItemList.TotAmt", kRequired),
    amount("ItemList.Discount", kOptional),
    amount("ItemList.AssAmt", kRequired),
    rate("ItemList.GstRt", kRequired),
    amount("ItemList.IgstAmt", kOptional),
    amount("ItemList.CgstAmt", kOptional),
    amount("ItemList.SgstAmt", kOptional),
    rate("ItemList.CesRt", kOptional),
    amount("ItemList.CesAmt", kOptional),
    amount("ItemList.TotItemVal", kRequired),
    object("ValDtls"),
    amount("ValDtls.AssVal", kRequired),
    amount("ValDtls.CgstVal", kOptional),
    amount("ValDtls.SgstVal", kOptional),
    amount("ValDtls.IgstVal", kOptional),
    amount("ValDtls.CesVal", kOptional),
    amount("ValDtls.StCesVal", kOptional),
    amount("ValDtls.Discount", kOptional),
    amount("ValDtls.OthChrg", kOptional),
    decimal("ValDtls.RndOffAmt", kOptional, -99.99, 99.99, 2),
    amount("ValDtls.TotInvVal", kRequired),
};

// E-way bill bulk upload format 1.0.0421: one object, its bills under billLists.
constexpr FieldRule kEway[] = {
    text("version", kRequired, 1, 10, R"(^[0-9]+(\.[0-9]+)*$)"),
    list("billLists", 1, kNoLimit),
    text("billLists.genMode", kOptional, 1, 10),
    text("billLists.userGstin", kRequired, 15, 15, kGstin),
    text("billLists.supplyType", kRequired, 1, 1, "^[OI]$"),
    integer("billLists.subSupplyType", kRequired, 1, 12),
    text("billLists.subSupplyDesc", kOptional, 0, 20, kNoQuoteMarks),
    text("billLists.docType", kRequired, 3, 3, "^(INV|BIL|BOE|CHL|CNT|OTH)$"),
    text("billLists.docNo", kRequired, 1, 16, "^[A-Za-z0-9/-]{1,16}$"),
    text("billLists.docDate", kRequired, 10, 10, kEwayDate),
    integer("billLists.transType", kRequired, 1, 4),
    text("billLists.fromGstin", kRequired, 3, 15, kGstinOrUrp),
    text("billLists.fromTrdName", kOptional, 0, 100, kNoQuoteMarks),
    text("billLists.fromAddr1", kOptional, 0, 120, kNoQuoteMarks),
    text("billLists.fromAddr2", kOptional, 0, 120, kNoQuoteMarks),
    text("billLists.fromPlace", kOptional, 0, 50, kNoQuoteMarks),
    integer("billLists.fromPincode", kRequired, 100000, 999999),
    integer("billLists.fromStateCode", kRequired, 1, 99),
    integer("billLists.actualFromStateCode", kRequired, 1, 99),
    text("billLists.toGstin", kRequired, 3, 15, kGstinOrUrp),
    text("billLists.toTrdName", kOptional, 0, 100, kNoQuoteMarks),
    text("billLists.toAddr1", kOptional, 0, 120, kNoQuoteMarks),
    text("billLists.toAddr2", kOptional, 0, 120, kNoQuoteMarks),
    text("billLists.toPlace", kOptional, 0, 50, kNoQuoteMarks),
    integer("billLists.toPincode", kRequired, 100000, 999999),
    integer("billLists.toStateCode", kRequired, 1, 99),
    integer("billLists.actualToStateCode", kRequired, 1, 99),
    amount("billLists.totalValue", kRequired),
    amount("billLists.cgstValue", kOptional),
    amount("billLists.sgstValue", kOptional),
    amount("billLists.igstValue", kOptional),
    amount("billLists.cessValue", kOptional),
    amount("billLists.cessNonAdvolValue", kOptional),
    // Other charges may lower the bill: a negative round-off goes here.
    decimal("billLists.otherValue", kOptional, -kLargestAmount, kLargestAmount, 2),
    amount("billLists.totInvValue", kRequired),
    text("billLists.transMode", kOptional, 0, 1, "^[1-4]?$"),
    text("billLists.transDistance", kRequired, 1, 4, "^([0-9]{1,3}|[0-3][0-9]{3}|4000)$"),
    text("billLists.transporterName", kOptional, 0, 100, kNoQuoteMarks),
    text("billLists.transporterId", kOptional, 0, 15, "^([0-9]{2}[0-9A-Z]{13})?$"),
    text("billLists.transDocNo", kOptional, 0, 15, kNoQuoteMarks),
    text("billLists.transDocDate", kOptional, 0, 10, "^([0-3][0-9]/[0-1][0-9]/[0-9]{4})?$"),
    text("billLists.vehicleNo", kOptional, 0, 15, "^([A-Z0-9]{7,15})?$"),
    text("billLists.vehicleType", kOptional, 0, 1, "^[RO]?$"),
    integer("billLists.mainHsnCode", kRequired, 1, kLargestCode),
    list("billLists.itemList", 1, kNoLimit),
    integer("billLists.itemList.itemNo", kRequired, 1, kLargestCode),
    text("billLists.itemList.productName", kOptional, 0, 100, kNoQuoteMarks),
    text("billLists.itemList.productDesc", kOptional, 0, 100, kNoQuoteMarks),
    integer("billLists.itemList.hsnCode", kRequired, 1, kLargestCode),
    decimal("billLists.itemList.quantity", kOptional, 0, kLargestQuantity, 3),
    text("billLists.itemList.qtyUnit", kOptional, 3, 3, "^[A-Z]{3}$"),
    amount("billLists.itemList.taxableAmount", kRequired),
    rate("billLists.itemList.sgstRate", kOptional),
    rate("billLists.itemList.cgstRate", kOptional),
    rate("billLists.itemList.igstRate", kOptional),
    rate("billLists.itemList.cessRate", kOptional),
    amount("billLists.itemList.cessNonAdvol", kOptional),
};

// The list whose entries are the bills of the file: breaches count their place in it.
std::string_view documentsPath(PortalFile file) {
  // The e-invoice file is itself the array of bills, whose path is the empty root path, so each
  // top-level entry there is one bill.
  return file == PortalFile::EInvoice ? "" : "billLists";
}

// joined("", "Version") gives "Version"; joined("ItemList", "HsnCd") gives "ItemList.HsnCd".
std::string joined(std::string_view path, std::string_view name) {
  return path.empty() ? std::string(name) : std::string(path) + "." + std::string(name);
}

// "ItemList.HsnCd" gives "ItemList"; "Version" gives the empty root path, under which the index
// files top-level required fields.
std::string_view parentOf(std::string_view path) {
  const std::size_t dot = path.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : path.substr(0, dot);
}

std::string_view lastNameOf(std::string_view path) {
  const std::size_t dot = path.rfind('.');
  return dot == std::string_view::npos ? path : path.substr(dot + 1);
}

// One file's table by path, and the required fields below each object, built once: the problem
// lists hold every bill's file against it.
struct SchemaIndex {
  // The keys are views into the static tables, so they stay valid for the whole program.
  std::unordered_map<std::string_view, const FieldRule*> byPath;
  // Keyed by the parent object's schema path; each entry pairs a member name, as a Key for
  // Object::contains, with its rule.
  std::unordered_map<std::string_view, std::vector<std::pair<Key, const FieldRule*>>> required;
};

// emplace keeps the first rule if a path appears twice. Required objects and lists are listed
// under their parent like any other field.
SchemaIndex indexed(PortalFile file) {
  SchemaIndex index;
  for (const FieldRule& rule : portalSchema(file)) {
    index.byPath.emplace(rule.path, &rule);
    if (rule.required)
      index.required[parentOf(rule.path)].emplace_back(Key(lastNameOf(rule.path)), &rule);
  }
  return index;
}

// Each index is built on its first use and shared by every later check of that file type.
const SchemaIndex& indexOf(PortalFile file) {
  static const SchemaIndex einvoice = indexed(PortalFile::EInvoice);
  static const SchemaIndex eway = indexed(PortalFile::EwayBill);
  return file == PortalFile::EInvoice ? einvoice : eway;
}

// Unknown paths give nullptr: the walk reports them as Unlisted, and portalField turns them into a
// logic_error.
const FieldRule* findRule(PortalFile file, std::string_view path) {
  const auto& byPath = indexOf(file).byPath;
  const auto found = byPath.find(path);
  return found == byPath.end() ? nullptr : found->second;
}

// Patterns are compiled once; every rule's pattern is in the cache from the first use.
const std::regex& compiled(std::string_view pattern) {
  // Built from both tables on the first call. try_emplace compiles a pattern shared by many rules,
  // such as kNoQuoteMarks, only once.
  static const auto cache = [] {
    std::unordered_map<std::string_view, std::regex> patterns;
    for (PortalFile file : {PortalFile::EInvoice, PortalFile::EwayBill})
      for (const FieldRule& rule : portalSchema(file))
        if (!rule.pattern.empty())
          patterns.try_emplace(rule.pattern, std::string(rule.pattern), std::regex::ECMAScript);
    return patterns;
  }();
  if (auto found = cache.find(pattern); found != cache.end()) return found->second;
  // A rule made outside the tables (only tests do that) is compiled on each use.
  thread_local std::regex other;
  other.assign(std::string(pattern), std::regex::ECMAScript);
  return other;
}

// Matching costs microseconds, and most values come again from bill to bill (the seller, the
// fixed codes, a regular customer, the shop's items), so answers are remembered, up to a bound.
bool matches(std::string_view pattern, const std::string& text) {
  // Per thread, so the store needs no locking.
  thread_local std::unordered_map<std::string, bool> remembered;
  std::string key;
  key.reserve(pattern.size() + 1 + text.size());
  // A NUL between pattern and text keeps ("ab", "c") and ("a", "bc") apart.
  key.append(pattern).append(1, '\0').append(text);
  if (auto found = remembered.find(key); found != remembered.end()) return found->second;
  // The whole store is dropped at the bound instead of evicting single answers; later lookups
  // simply recompute.
  if (remembered.size() >= kRememberedMatches) remembered.clear();
  const bool match = std::regex_match(text, compiled(pattern));
  remembered.emplace(std::move(key), match);
  return match;
}

// Digits after the point as the file writes the number (118.0 has none that count).
int decimalsOf(const Value& number) {
  // A value that is not a floating number, such as an integer, counts zero decimals and always
  // passes the decimals check.
  const double* d = number.floating();
  if (!d) return 0;
  const std::string written = formatDouble(*d);
  // An exponent form or a spelling containing n, as in nan or inf, gets the largest int, so any
  // decimal limit is exceeded.
  if (written.find_first_of("eEn") != std::string::npos) return std::numeric_limits<int>::max();
  const std::size_t point = written.find('.');
  const std::size_t last = written.find_last_not_of('0');
  // "118.50": the point is at 3 and the last non-zero digit at 4, giving 1. "118.0": the last
  // non-zero character is the point itself, giving 0. "118": no point, giving 0.
  return point == std::string::npos || last <= point ? 0 : int(last - point);
}

std::optional<Breach> breachOf(const FieldRule& rule, const Value& value) {
  switch (rule.type) {
    // Type, then length, then pattern are checked; the first failure is the one reported.
    case FieldType::Text: {
      const std::string* text = value.string();
      if (!text) return Breach::WrongType;
      const std::size_t length = edoc::characterCount(*text);
      if (length < rule.minLength) return Breach::TooShort;
      if (length > rule.maxLength) return Breach::TooLong;
      if (!rule.pattern.empty() && !matches(rule.pattern, *text)) return Breach::Pattern;
      return std::nullopt;
    }
    case FieldType::Integer:
    case FieldType::Decimal: {
      if (rule.type == FieldType::Integer ? !value.integer() : !value.isNumber())
        return Breach::WrongType;
      const double n = value.number();
      // Non-finite numbers are refused here. Range comes before decimals, so a value both too
      // large and too precise reports OutOfRange.
      if (!std::isfinite(n) || n < rule.minimum || n > rule.maximum) return Breach::OutOfRange;
      if (rule.type == FieldType::Decimal && decimalsOf(value) > rule.decimals)
        return Breach::TooManyDecimals;
      return std::nullopt;
    }
    case FieldType::Object:
      return value.object() ? std::nullopt : std::optional(Breach::WrongType);
    case FieldType::List: {
      const Array* entries = value.array();
      if (!entries) return Breach::WrongType;
      if (entries->size() < rule.minLength) return Breach::TooShort;
      if (entries->size() > rule.maxLength) return Breach::TooLong;
      return std::nullopt;
    }
  }
  // Reached only when the type holds a value outside the listed enumerators.
  return std::nullopt;
}

// Walks a file member by member, holding each value against its row.
class SchemaWalk {
 public:
  explicit SchemaWalk(PortalFile file) : file_(file), documents_(documentsPath(file)) {}

  std::vector<SchemaBreach> run(const Value& file) {
    // An e-invoice root must be the array of bills and is walked as entries. An e-way root must be
    // an object and is walked member by member.
    if (file_ == PortalFile::EInvoice)
      entries(file, "", "", nullptr);
    else if (const Object* top = file.object())
      members(*top, "", "");
    else
      add("", nullptr, Breach::WrongType, file);
    // The breaches are moved out, so each SchemaWalk is meant for one run.
    return std::move(breaches_);
  }

 private:
  // path is the schema path with no indexes and finds rules; location is what the user reads. In
  // the e-way file, the second line's hsnCode has path billLists.itemList.hsnCode and location
  // itemList[2].hsnCode.
  void members(const Object& object, std::string_view path, const std::string& location) {
    for (const Member& m : object) {
      const std::string childPath = joined(path, m.key.name());
      const std::string childLocation = joined(location, m.key.name());
      const FieldRule* rule = findRule(file_, childPath);
      if (!rule) {
        // An unlisted member is reported and not descended into.
        add(childLocation, nullptr, Breach::Unlisted, m.value);
        continue;
      }
      // A breach does not stop the descent below: a list that is too long still has its entries
      // checked.
      if (const auto breach = breachOf(*rule, m.value)) add(childLocation, rule, *breach, m.value);
      // Descent happens only when both the rule and the value are objects, so an object field that
      // holds a string gets no inner checks.
      if (const Object* inner = m.value.object(); inner && rule->type == FieldType::Object)
        members(*inner, childPath, childLocation);
      // When the value is not an array, entries returns quietly, because breachOf has already
      // reported WrongType for it.
      if (rule->type == FieldType::List) entries(m.value, childPath, childLocation, rule);
    }
    // Missing fields come after the object's present members, each with an empty value.
    const auto& required = indexOf(file_).required;
    if (const auto below = required.find(path); below != required.end())
      for (const auto& [name, rule] : below->second)
        if (!object.contains(name)) add(joined(location, name.name()), rule, Breach::Missing, {});
  }

  // The entries of a list: bills of the file (counted in `document`) or lines of a bill
  // (counted in the location, from 1).
  void entries(const Value& list, std::string_view path, const std::string& location,
               const FieldRule* rule) {
    const Array* items = list.array();
    if (!items) {
      // With no rule, only the e-invoice root lands here; with a rule, the breach has already been
      // reported.
      if (!rule) add(location, nullptr, Breach::WrongType, list);
      return;
    }
    // While the bills list is walked, document_ holds the 0-based bill index that each later
    // breach records.
    const bool bills = path == documents_;
    for (std::size_t i = 0; i < items->size(); ++i) {
      if (bills) document_ = i;
      // A bill gets an empty location, so its fields read plainly ("DocDtls.No"), while lines of a
      // bill read "ItemList[1]", counted from 1.
      const std::string at = bills ? "" : location + "[" + std::to_string(i + 1) + "]";
      if (const Object* entry = (*items)[i].object())
        members(*entry, path, at);
      else
        add(at, rule, Breach::WrongType, (*items)[i]);
    }
  }

  // The value is kept as text, so breachText can quote a refused string.
  void add(std::string location, const FieldRule* rule, Breach kind, const Value& value) {
    breaches_.push_back({document_, std::move(location), rule, kind, value.text()});
  }

  const PortalFile file_;
  const std::string_view documents_;
  // Stays 0 until the bills list is reached, so breaches before it name the first bill.
  std::size_t document_ = 0;
  std::vector<SchemaBreach> breaches_;
};

// Limits as a shopkeeper reads them: 999999, 99.99.
std::string limitText(double limit, int decimals) {
  return toFixed(limit, decimals);
}

}  // namespace

// The span views a static table, so it stays valid for the whole program.
std::span<const FieldRule> portalSchema(PortalFile file) {
  if (file == PortalFile::EInvoice) return kEInvoice;
  return kEway;
}

// An unknown path here is an error in the caller, not in the user's data, which is why it throws
// instead of returning a breach.
const FieldRule& portalField(PortalFile file, std::string_view path) {
  if (const FieldRule* rule = findRule(file, path)) return *rule;
  throw std::logic_error("no rule for the portal field " + std::string(path));
}

bool fits(const FieldRule& rule, const Value& value) {
  return !breachOf(rule, value);
}

// With decimals 3, 18.12345 is scaled to 18123.45, rounded to 18123, and returned as 18.123.
double roundedFor(const FieldRule& rule, double value) {
  const double scale = std::pow(10.0, rule.decimals);
  return std::round(value * scale) / scale;
}

// Each call uses a fresh walk. Breaches come in file order, with an object's Missing fields after
// its members.
std::vector<SchemaBreach> checkPortalFile(PortalFile file, const Value& document) {
  return SchemaWalk(file).run(document);
}

std::string breachText(const SchemaBreach& breach) {
  // A null rule, as with Unlisted members or a non-array e-invoice root, counts as no list.
  const bool list = breach.rule && breach.rule->type == FieldType::List;
  const auto count = [](std::string text, std::size_t n) {
    return replaceAll(std::move(text), "{n}", std::to_string(n));
  };
  std::string reason;
  switch (breach.kind) {
    case Breach::Missing:
      // Placeholders are replaced after t(), so every translation must keep {n}, {value}, {min}
      // and {max} as they are.
      reason = t("the portal needs this field");
      break;
    case Breach::WrongType:
      reason = t("the portal needs another kind of value here");
      break;
    case Breach::TooShort:
      reason = count(list ? t("the portal needs at least {n} of these")
                          : t("the portal needs at least {n} characters"),
                     breach.rule ? breach.rule->minLength : 0);
      break;
    case Breach::TooLong:
      reason = count(list ? t("the portal takes at most {n} of these")
                          : t("the portal takes at most {n} characters"),
                     breach.rule ? breach.rule->maxLength : 0);
      break;
    case Breach::Pattern:
      // Only the first kShownValue characters of the refused value are quoted.
      reason = replaceAll(t("the portal does not take “{value}”"), "{value}",
                          edoc::firstCharacters(breach.value, kShownValue));
      break;
    case Breach::OutOfRange: {
      // For ValDtls.RndOffAmt with 2 decimals, this reads "the portal takes -99.99 to 99.99".
      const int decimals = breach.rule ? breach.rule->decimals : 0;
      reason = t("the portal takes {min} to {max}");
      reason = replaceAll(std::move(reason), "{min}",
                          limitText(breach.rule ? breach.rule->minimum : 0, decimals));
      reason = replaceAll(std::move(reason), "{max}",
                          limitText(breach.rule ? breach.rule->maximum : 0, decimals));
      break;
    }
    case Breach::TooManyDecimals:
      reason = count(t("the portal takes at most {n} decimals"),
                     breach.rule ? std::size_t(breach.rule->decimals) : 0);
      break;
    case Breach::Unlisted:
      reason = t("the portal does not know this field");
      break;
  }
  // A located breach reads like "ItemList[1].HsnCd: the portal needs this field"; one with an
  // empty location gives the reason alone.
  return (breach.location.empty() ? std::string() : breach.location + ": ") + reason;
}

}  // namespace vk
