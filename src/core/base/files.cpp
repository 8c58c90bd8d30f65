/*
 * Reads whole files and writes files so that the target changes in one rename, built on POSIX
 * calls and std::filesystem. The owner-only helpers call chmod or fchmod after opening, because
 * the mode given to open is narrowed by the umask and applies only to a file it creates.
 * writeFileAtomically writes path + ".part", syncs it and renames it over the target. It removes
 * the temporary file on each failure once the file is open.
 */
#include "core/base/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace vk {
namespace {

// Octal modes: 0600 is read and write for the owner alone; 0700 adds search, which a folder needs.
constexpr mode_t kOwnerOnlyFile = 0600;
constexpr mode_t kOwnerOnlyFolder = 0700;
constexpr mode_t kUsualFile = 0644;  // narrowed by the umask

}  // namespace

std::optional<std::string> readFile(const std::string& path) {
  std::error_code ec;
  // Checked first, so a folder gives none rather than an empty or failed read.
  if (std::filesystem::is_directory(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  // An empty file gives an empty text, not none; only a failed read gives none.
  if (in.bad()) return std::nullopt;
  return std::move(bytes).str();
}

int openOwnerOnly(const std::string& path, int flags) {
  const int fd = ::open(path.c_str(), flags, kOwnerOnlyFile);
  // The umask may have taken more than asked, or the file may be older than this rule.
  if (fd >= 0) ::fchmod(fd, kOwnerOnlyFile);
  return fd;
}

void restrictToOwner(const std::string& path) {
  ::chmod(path.c_str(), kOwnerOnlyFile);
}

std::string makeFolder(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return {};
  std::filesystem::create_directories(path, ec);
  if (ec) return ec.message();
  // Only the last folder gets 0700; parents made by create_directories keep the umask's mode.
  if (::chmod(path.c_str(), kOwnerOnlyFolder) != 0) return std::strerror(errno);
  return {};
}

std::string writeFileAtomically(const std::string& path, std::string_view bytes,
                                FileAccess access) {
  const std::string temp = path + ".part";
  // O_TRUNC empties a .part file left by an earlier run before it is written again.
  const int flags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
  const int fd = access == FileAccess::OwnerOnly ? openOwnerOnly(temp, flags)
                                                 : ::open(temp.c_str(), flags, kUsualFile);
  if (fd < 0) return std::strerror(errno);
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    // A write cut short by a signal is retried; a partial write moves written forward and the loop
    // goes on.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const std::string reason = std::strerror(errno);
      ::close(fd);
      ::unlink(temp.c_str());
      return reason;
    }
    written += std::size_t(n);
  }
  // errno is saved right after fsync, because close may change it; the reason given is fsync's
  // when fsync failed, else close's.
  const bool synced = ::fsync(fd) == 0;
  const int syncError = errno;
  if (::close(fd) != 0 || !synced) {
    const std::string reason = std::strerror(synced ? errno : syncError);
    ::unlink(temp.c_str());
    return reason;
  }
  // The temporary file sits in the target's folder, so rename replaces an existing target in one
  // step.
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    const std::string reason = std::strerror(errno);
    ::unlink(temp.c_str());
    return reason;
  }
  return {};
}

}  // namespace vk
