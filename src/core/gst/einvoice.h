// The e-invoice file (schema 1.1) the Invoice Registration Portal takes for bulk upload, the
// problems that keep a bill from it, the warnings worth a look, and the file names; plus the
// pieces the e-way bill file shares with it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/gst/portal_schema.h"
#include "core/gst/portal_text.h"
#include "core/store/rec.h"

namespace vk {

class Ledger;

// One e-invoice object. Meant for e-invoiceable bills; a missing book or party gives empty
// fields, never a crash. Texts are cleaned for the portal's schema (quote marks, lengths, unit
// prices to 3 decimals); an optional field that would not pass it is left out.
Object einvoiceOf(const Ledger& ledger, const Rec& bill);
// The file: an array of einvoiceOf, in the order given.
Value einvoiceJson(const Ledger& ledger, const std::vector<const Rec*>& bills);
// What keeps the bill from the portal, in plain words; empty when it is ready. A bill without
// problems gives a file that keeps to the portal's schema.
std::vector<std::string> einvoiceProblems(const Ledger& ledger, const Rec& bill);
// What the portal may question although the file can go (a GST rate that is not notified), in
// plain words; each names its line.
std::vector<std::string> einvoiceWarnings(const Ledger& ledger, const Rec& bill);

// einvoice_INV-0012.json, and einvoice_GSTIN_102026.json for the month 2026-10.
std::string einvoiceFileName(std::string_view billNo);
std::string einvoiceMonthFileName(std::string_view sellerGstin, std::string_view month);

// The pieces the e-way bill file shares with this one.
namespace edoc {

// prefix + stem + ".json", with every character a file name cannot hold in stem (path
// separators, reserved marks, control characters) replaced by "-".
std::string portalFileName(std::string_view prefix, std::string_view stem);
// "2026-10" as the portals write a month: "102026".
std::string portalMonth(std::string_view month);

// The business profile checks both problem lists make, in their order (GSTIN, [address], city,
// PIN, state); the e-invoice also wants the address. False when the book is missing: the list is
// then only "Book not found", since nothing else can be checked.
bool addSellerProblems(const Rec* book, bool needsAddress, std::vector<std::string>& problems);
// The customer's city and PIN, which both lists check on a party.
void addCustomerPlaceProblems(const Rec& party, std::vector<std::string>& problems);
// Adds the text unless the list has it already: a rule broken by two lines of the same name is
// one thing to fix.
void addOnce(std::vector<std::string>& list, std::string text);
// The last check of a bill's finished file against the portal's schema, for whatever the checks
// before it did not catch: each breach in plain words, naming the schema's field. Only a bill
// that no other check caught, or a later change that writes something the schema refuses, gets
// here; fields the table lacks are for the tests to find, not the user.
void addSchemaBreaches(PortalFile file, const Value& document, std::vector<std::string>& problems);

// Non-empty and only the digits 0-9.
bool isDigits(std::string_view text);
// The PIN code as the files write it: the integer, or 0 when it is not a valid PIN.
std::int64_t pinOrZero(std::string_view pin);

// The bill's party record, or null for a cash bill or a uid that names no record.
const Rec* billParty(const Ledger& ledger, const Rec& bill);
// A party's GSTIN as the files write it: trimmed and upper-cased.
std::string partyGstin(const Rec& party);

}  // namespace edoc
}  // namespace vk
