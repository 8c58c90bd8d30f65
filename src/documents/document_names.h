// The names the documents are saved and shared under.
#pragma once

#include <string>
#include <string_view>

#include "core/base/dates.h"

namespace vk {

// The bill's number and ".pdf". Characters that cannot stand in a file name, or would lead out
// of the folder (/ \ : * ? " < > |, control characters, a name of dots), become "-".
std::string invoiceFileName(std::string_view billNo);
// "statement-" and the party's name with every run of characters other than ASCII letters and
// digits made one "-", then ".pdf".
std::string statementFileName(std::string_view partyName);
// "report-", the book's name made safe the same way, "-", the period's first day, ".pdf".
std::string reportFileName(std::string_view bookName, Date start);

}  // namespace vk
