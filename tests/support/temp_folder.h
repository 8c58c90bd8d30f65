// A folder of its own for one test, removed afterwards.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

namespace vk::test {

class TempFolder {
 public:
  TempFolder() {
    // The process id plus a per-process counter keeps folders apart across test processes and
    // within one process; for example, process 812's third folder is vk-test-812-2.
    path_ = std::filesystem::temp_directory_path() /
            ("vk-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
    // Clears anything left by an earlier process that had the same id.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() { std::filesystem::remove_all(path_); }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string str() const { return path_.string(); }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  static int& counter() {
    static int n = 0;
    return n;
  }
  std::filesystem::path path_;
};

}  // namespace vk::test
