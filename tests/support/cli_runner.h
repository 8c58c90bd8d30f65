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
    // The process id and a per-process counter keep folders apart between test processes and
    // between runners in the same process.
    folder_ = std::filesystem::temp_directory_path() /
              ("vk-cli-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  ~CliRunner() { std::filesystem::remove_all(folder_); }

  std::string file(const std::string& name) const { return (folder_ / name).string(); }

  // The data folder the runs share.
  std::string data() const { return file("data"); }

  // `shell` runs first in the same shell, e.g. "umask 000; " or "ulimit -f 100; ".
  CliResult run(const std::vector<std::string>& args, const std::string& shell = "") const {
    // The shell prefix runs in the same shell, so limits it sets apply to the binary; the output
    // goes to out0 and err0, which each call overwrites.
    const int raw = std::system((shell + commandLine(args, 0)).c_str());
    CliResult result = outputOf(0);
    // A run that ends by a signal, such as one exceeding a file-size limit, has no exit code and
    // gets -1.
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return result;
  }

  // Starts the runs at the same time and waits for all of them.
  std::vector<CliResult> runTogether(const std::vector<std::vector<std::string>>& runs) const {
    std::string script;
    for (std::size_t i = 0; i < runs.size(); ++i)
      script += commandLine(runs[i], i) + " & p" + std::to_string(i) + "=$!\n";
    for (std::size_t i = 0; i < runs.size(); ++i)
      script += "wait $p" + std::to_string(i) + "; echo $? > " +
                quote(file("status" + std::to_string(i))) + "\n";
    [[maybe_unused]] const int ran = std::system(script.c_str());
    std::vector<CliResult> results;
    for (std::size_t i = 0; i < runs.size(); ++i) {
      results.push_back(outputOf(i));
      results.back().status =
          std::stoi(readFile(file("status" + std::to_string(i))).value_or("-1"));
    }
    return results;
  }

 private:
  std::string commandLine(const std::vector<std::string>& args, std::size_t n) const {
    std::string command = quote(binary_) + " --data " + quote(data());
    for (const std::string& a : args) command += " " + quote(a);
    return command + " > " + quote(file("out" + std::to_string(n))) + " 2> " +
           quote(file("err" + std::to_string(n)));
  }
  CliResult outputOf(std::size_t n) const {
    CliResult result;
    result.out = readFile(file("out" + std::to_string(n))).value_or("");
    result.err = readFile(file("err" + std::to_string(n))).value_or("");
    return result;
  }
  static std::string quote(const std::string& s) {
    std::string q = "'";
    // Wrapping in single quotes turns off all shell expansion; an embedded quote closes the quoted
    // text, adds an escaped quote, and opens a new quoted text.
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
