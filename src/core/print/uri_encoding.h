// Percent-encoding for the links handed to other applications.
#pragma once

#include <string>
#include <string_view>

namespace vk {

// As a URI component: ASCII letters, digits and - _ . ! ~ * ' ( ) stay, every other byte of the
// UTF-8 text becomes %XX (upper-case hexadecimal). A space is %20, a line break %0A.
std::string encodeUriComponent(std::string_view text);

// As a query value: ASCII letters, digits and - . _ ~ stay, a space becomes +, every other byte
// becomes %XX. An at sign is %40.
std::string encodeQueryValue(std::string_view text);

// "key=value" with the value in query form, or the key alone when the value is empty.
std::string queryParameter(std::string_view key, std::string_view value);

}  // namespace vk
