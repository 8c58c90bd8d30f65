// What every end-to-end test needs: a scratch folder, programs run as child processes, and the
// development server, started on a free loopback port and stopped by the test itself.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vk::e2e {

// A folder of its own, removed with everything in it at the end.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  std::string path(std::string_view name) const { return (root_ / name).string(); }

 private:
  std::filesystem::path root_;
};

// A child process: standard output and error go to files, standard input is a pipe.
class Process {
 public:
  // `env` adds or replaces variables of this process's environment ("NAME=value").
  Process(const std::vector<std::string>& argv, const std::string& outFile,
          const std::string& errFile, const std::vector<std::string>& env = {});
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  void write(std::string_view text);
  void closeInput();
  void signal(int sig);
  // The exit status; -1 when it ended by a signal.
  int wait();
  bool running() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int input_ = -1;
  int status_ = -1;
};

// vantro-devserver in a process of its own, with its database in a scratch folder.
class DevServer {
 public:
  static constexpr const char* kAdminToken = "e2e-admin-token";

  explicit DevServer(int pageSize = 2000);
  ~DevServer();

  const std::string& url() const { return url_; }
  int port() const { return port_; }
  // Stops it as an operator would (SIGTERM), or kills it on the spot (SIGKILL).
  void stop();
  void kill();
  // Starts it again on the same port and database.
  void restart();

  // The administration endpoints.
  void createAccount(const std::string& json);
  void createUser(const std::string& username, const std::string& password,
                  const std::string& extraMembers = "");
  std::optional<std::string> code(const std::string& username);
  void revoke(const std::string& username);
  int sessions(const std::string& username);

 private:
  void start(int port);
  std::string admin(const std::string& method, const std::string& path,
                    const std::string& body = "");

  TempFolder folder_;
  int pageSize_;
  int port_ = 0;
  std::string url_;
  std::optional<Process> process_;
  int starts_ = 0;
};

// A run of vantro-cli on a data folder, against a server.
struct CliResult {
  int status = -1;
  std::string out;
  std::string err;
};
CliResult runCli(const std::string& dataFolder, const std::vector<std::string>& args,
                 const std::string& input = "", const std::string& server = "");

// A member of a JSON reply, as text ("" when absent).
std::string jsonText(const std::string& json, const std::string& member);

}  // namespace vk::e2e
