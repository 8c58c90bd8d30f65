// The field rules of the two portal files as the portals publish them: the e-invoice schema 1.1
// of the Invoice Registration Portal and the bulk upload format 1.0.0421 of the e-way bill
// system (docs/design.md names the documents). One row per field this program writes. The
// writers take lengths and decimals from here and leave out an optional field that does not fit;
// checkPortalFile holds a finished file against the whole table.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/value.h"

namespace vk {

enum class PortalFile { EInvoice, EwayBill };

enum class FieldType { Text, Integer, Decimal, Object, List };

struct FieldRule {
  // Member names from the top of one bill's document, joined by "."; the lists between them do
  // not appear ("ItemList.UnitPrice", "itemList.hsnCode").
  std::string_view path = {};
  FieldType type = FieldType::Text;
  bool required = false;
  std::size_t minLength = 0;  // Text: characters; List: entries
  std::size_t maxLength = 0;
  std::string_view pattern = {};  // Text: the whole value must match (ECMAScript); "" for none
  double minimum = 0;             // Integer, Decimal
  double maximum = 0;
  int decimals = 0;  // Decimal: most digits after the point
};

// Every row of one file, in the order the file writes the fields.
std::span<const FieldRule> portalSchema(PortalFile file);
// The row of one field. Asking for a path the table lacks is a programming error: it throws.
const FieldRule& portalField(PortalFile file, std::string_view path);

// The value keeps to the rule: the right kind, length, pattern, range and decimals.
bool fits(const FieldRule& rule, const Value& value);
// A decimal rounded (halves away from zero) to the decimals the rule allows: 12.34567 -> 12.346
// for a unit price.
double roundedFor(const FieldRule& rule, double value);

enum class Breach {
  Missing,          // a required field is absent
  WrongType,        // e.g. a text where a number belongs
  TooShort,         // fewer characters, or entries, than the rule's minimum
  TooLong,          // more than its maximum
  Pattern,          // a text the pattern refuses
  OutOfRange,       // a number below the minimum or above the maximum
  TooManyDecimals,  // more digits after the point than allowed
  Unlisted,         // a field the table has no row for
};

struct SchemaBreach {
  std::size_t document = 0;         // which bill of the file, from 0
  std::string location;             // inside that bill's document: "ItemList[2].UnitPrice"
  const FieldRule* rule = nullptr;  // none for Unlisted
  Breach kind = Breach::Unlisted;
  std::string value;  // as the file writes it
};

// Every place where the file (an e-invoice array, or the e-way bill object with its billLists)
// departs from the table; empty when the portal's schema takes it.
std::vector<SchemaBreach> checkPortalFile(PortalFile file, const Value& document);

// The breach in plain words, through the translation lookup: "DocDtls.Dt: the portal does not
// take “31/02/2031”".
std::string breachText(const SchemaBreach& breach);

}  // namespace vk
