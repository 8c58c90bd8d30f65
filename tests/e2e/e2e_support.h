// What every end-to-end test needs: a scratch folder, programs run as child processes, and the
// development server, started on a free loopback port and stopped by the test itself.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "launcher.h"

namespace vk::e2e {

// A folder of its own, removed with everything in it at the end.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  std::string path(std::string_view name) const { return (root_ / name).string(); }
  std::string root() const { return root_.string(); }

 private:
  std::filesystem::path root_;
};

using devserver::Process;

// vantro-devserver in a process of its own, with its database in a scratch folder; what goes
// wrong with it fails the test.
class DevServer {
 public:
  static constexpr const char* kAdminToken = "e2e-admin-token";

  explicit DevServer(int pageSize = 2000);

  const std::string& url() const { return launcher_.url(); }
  int port() const { return launcher_.port(); }
  // Stops it as an operator would (SIGTERM), or kills it on the spot (SIGKILL).
  void stop();
  void kill() { launcher_.kill(); }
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
  std::string admin(const std::string& method, const std::string& path,
                    const std::string& body = "");

  TempFolder folder_;
  devserver::Launcher launcher_;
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
