// Runs vantro-cli as an accountant would, in a data folder of its own.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/files.h"

namespace vk::test {

struct CliResult {
  int status = -1;
  std::string out;
  std::string err;
};

class CliRunner {
 public:
  explicit CliRunner(std::string binary) : binary_(std::move(binary)) {
    folder_ = std::filesystem::temp_directory_path() /
              ("vk-cli-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  ~CliRunner() { std::filesystem::remove_all(folder_); }

  std::string file(const std::string& name) const { return (folder_ / name).string(); }

  CliResult run(const std::vector<std::string>& args) const {
    std::string command = quote(binary_) + " --data " + quote(file("data"));
    for (const std::string& a : args) command += " " + quote(a);
    command += " > " + quote(file("out")) + " 2> " + quote(file("err"));
    const int raw = std::system(command.c_str());
    CliResult result;
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.out = readFile(file("out")).value_or("");
    result.err = readFile(file("err")).value_or("");
    return result;
  }

 private:
  static std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
  }
  static int& counter() {
    static int n = 0;
    return n;
  }
  std::string binary_;
  std::filesystem::path folder_;
};

}  // namespace vk::test
