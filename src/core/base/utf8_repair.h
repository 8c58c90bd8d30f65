// Text read from a user's file, made safe to keep: the store and every file we write are UTF-8,
// so bytes in another encoding must not slip through into a record.
#pragma once

#include <string>
#include <string_view>

namespace vk {

// The byte-order mark: some programs put it in front of UTF-8 text, which then must skip it.
inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// The bytes as UTF-8, each malformed sequence (a stray byte, a cut-off or overlong sequence, a
// surrogate) replaced by U+FFFD. Valid UTF-8 comes back unchanged.
std::string repairUtf8(std::string_view bytes);

}  // namespace vk
