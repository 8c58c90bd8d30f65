// The open book as an XML file the Tally accounting program imports: a ledger master per party
// and a voucher per khata entry and cashbook entry.
#pragma once

#include <string>
#include <string_view>

namespace vk {

class Ledger;

std::string tallyXml(Ledger& ledger);

// Text made safe inside XML elements and double-quoted attributes.
std::string _x(std::string_view text);

}  // namespace vk
