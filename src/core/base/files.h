// Whole-file reading and writing for exports, backups and imports.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vk {

// The file's bytes, or none when it cannot be read.
std::optional<std::string> readFile(const std::string& path);

// Writes a temporary file beside the target, flushes it to disk and renames it over the target,
// so a reader sees the old file or the new one, never half of one. Empty on success, else the
// reason.
std::string writeFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace vk
