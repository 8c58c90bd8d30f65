// Whole-file reading and writing for exports, backups and imports; files and folders that only
// their owner may read.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vk {

// Who may read a file the program writes.
enum class FileAccess {
  Usual,      // as the user's umask allows (exports handed to others)
  OwnerOnly,  // the owner alone (0600), whatever the umask: the khata and its backups
};

// The file's bytes, or none when it cannot be read.
std::optional<std::string> readFile(const std::string& path);

// Writes a temporary file beside the target, flushes it to disk and renames it over the target,
// so a reader sees the old file or the new one, never half of one. Empty on success, else the
// reason.
std::string writeFileAtomically(const std::string& path, std::string_view bytes,
                                FileAccess access = FileAccess::Usual);

// Creates the folder and its missing parents. The folder itself, when made here, is the owner's
// only (0700) whatever the umask; a folder that exists is left as it is. Empty on success, else
// the reason.
std::string makeFolder(const std::string& path);

// Opens (with O_CREAT: creates) a file and makes it the owner's only (0600); the descriptor, or
// -1 with errno set.
int openOwnerOnly(const std::string& path, int flags);

// Makes an existing file the owner's only; a missing file is left missing.
void restrictToOwner(const std::string& path);

}  // namespace vk
