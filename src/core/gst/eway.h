// The e-way bill bulk file (format 1.0.0421) the e-way bill portal takes, the problems that keep
// a bill from it, and the file names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/store/rec.h"

namespace vk {

class Ledger;

// One entry of the file. Meant for e-way-able bills; a missing book, party or transport gives
// empty fields, never a crash. Names, addresses and places are cleaned of quote marks and cut to
// the format's lengths.
Object ewayOf(const Ledger& ledger, const Rec& bill);
// The file: version and the list of entries, in the order given.
Value ewayJson(const Ledger& ledger, const std::vector<const Rec*>& bills);
// What keeps the bill from the portal, in plain words; empty when it is ready. A bill without
// problems gives a file that keeps to the portal's format.
std::vector<std::string> ewayProblems(const Ledger& ledger, const Rec& bill);
// What the portal may question although the file can go (an HSN code of 5 or 7 digits, a GST
// rate that is not notified), in plain words; each names its line.
std::vector<std::string> ewayWarnings(const Ledger& ledger, const Rec& bill);

// ewaybill_INV-0012.json, and ewaybill_GSTIN_102026.json for the month 2026-10.
std::string ewayFileName(std::string_view billNo);
std::string ewayMonthFileName(std::string_view sellerGstin, std::string_view month);

}  // namespace vk
