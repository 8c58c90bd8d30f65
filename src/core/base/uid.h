#pragma once

#include <string>

namespace vk {

// 16 characters from a-z and 0-9, each one unbiased draw below 36 from the system's
// cryptographically secure generator.
std::string newUid();

}  // namespace vk
