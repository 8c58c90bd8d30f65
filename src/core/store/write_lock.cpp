#include "core/store/write_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <thread>

#include "core/base/files.h"

namespace vk {
namespace {

// The holder writes who it is, always in the same number of bytes, so that a reader sees the
// previous holder's name or the new one, never half of one.
constexpr std::string_view kAppMark = "app    \n";
constexpr std::string_view kCommandMark = "command\n";
constexpr int kPollMs = 50;

// Who holds the lock as far as the file says. A file not yet written counts as a command: that
// is what is waited for, and it only lasts while a new holder is taking the lock.
StoreUser holderOf(int fd) {
  char mark[8] = {};
  const ssize_t n = ::pread(fd, mark, sizeof mark, 0);
  return n == ssize_t(sizeof mark) && std::string_view(mark, sizeof mark) == kAppMark
             ? StoreUser::App
             : StoreUser::Command;
}

}  // namespace

std::optional<WriteLock> WriteLock::take(const std::string& folder, StoreUser user,
                                         int waitForCommandMs, Refusal* refusal) {
  Refusal ignored;
  Refusal& why = refusal ? *refusal : ignored;
  const std::string path = (std::filesystem::path(folder) / kFileName).string();
  // Closed on exec, so that a program started from here does not inherit the lock.
  const int fd = openOwnerOnly(path, O_RDWR | O_CREAT | O_CLOEXEC);
  if (fd < 0) {
    why.error = std::strerror(errno);
    return std::nullopt;
  }
  const auto giveUpAt =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(waitForCommandMs);
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) {
      why.error = std::strerror(errno);
      ::close(fd);
      return std::nullopt;
    }
    const StoreUser holder = holderOf(fd);
    if (holder == StoreUser::App || std::chrono::steady_clock::now() >= giveUpAt) {
      why.inUse = true;
      why.holder = holder;
      ::close(fd);
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
  }
  const std::string_view mark = user == StoreUser::App ? kAppMark : kCommandMark;
  // Should this fail, others see the previous holder's mark; the lock holds all the same.
  [[maybe_unused]] const ssize_t written = ::pwrite(fd, mark.data(), mark.size(), 0);
  return WriteLock(fd);
}

WriteLock::WriteLock(WriteLock&& other) noexcept : fd_(other.fd_) {
  other.fd_ = -1;
}

WriteLock& WriteLock::operator=(WriteLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

WriteLock::~WriteLock() {
  // Closing the file releases the lock; so does the end of the process, however it ends.
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace vk
