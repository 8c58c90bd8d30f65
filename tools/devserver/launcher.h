// Starting vantro-devserver from another program (the end-to-end tests, the sync benchmark):
// a child process on a free loopback port, its database in a folder of the caller's, and the
// administration endpoints.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace devserver {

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

 private:
  pid_t pid_ = -1;
  int input_ = -1;
  int status_ = -1;
};

class Launcher {
 public:
  // `folder` holds the database and the server's output.
  Launcher(std::string binary, std::string folder, int pageSize, std::string adminToken);
  ~Launcher();

  // Starts on the port (0: a free one); false when it did not come up.
  bool start(int port = 0);
  // As an operator stops it (SIGTERM): the exit status, or kills it on the spot (SIGKILL).
  int stop();
  void kill();
  // Again on the same port and database.
  bool restart();

  const std::string& url() const { return url_; }
  int port() const { return port_; }
  // What it wrote on standard error, for a message when it failed.
  std::string errors() const;

  struct Answer {
    int status = 0;
    std::string body;
  };
  // A request to an administration endpoint; none when the server did not answer.
  std::optional<Answer> admin(const std::string& method, const std::string& path,
                              const std::string& body = "") const;

 private:
  std::string binary_, folder_, adminToken_;
  int pageSize_;
  int port_ = 0;
  std::string url_;
  std::optional<Process> process_;
  int starts_ = 0;
};

}  // namespace devserver
