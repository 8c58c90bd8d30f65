// An HTTP client on the event loop: the program's is Qt's network stack, the command line's a
// blocking one, tests script theirs. Replies always come back later, from the event loop, never
// from inside send(), so callers may hold state across a request without guarding re-entry.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vk {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
  std::string method = "GET";
  std::string url;
  HttpHeaders headers;
  std::string body;
  // None: the request lasts as long as the transport lets it.
  std::optional<int> timeoutMs;
  // The time-out covers the wait for the reply's head only; the body may then take its time.
  bool timeoutToHeadOnly = false;
  // Redirects are followed within the request's origin only, so nothing set for one server
  // (a cookie) reaches another. Plain requests without credentials may follow any redirect.
  bool followOtherOrigins = false;
  // When set, the reply's body is streamed into this file, which appears whole or not at all
  // (only for a reply below 400); HttpReply::body then stays empty.
  std::string saveTo;
  // Bytes received so far and the announced total (-1 when unknown).
  std::function<void(std::int64_t received, std::int64_t total)> progress;
};

struct HttpReply {
  // A reply with a status came back. False: no connection, name lookup or TLS failure, time-out,
  // an interrupted reply or a file that could not be written.
  bool answered = false;
  int status = 0;
  std::string body;
  HttpHeaders headers;  // names in lower case
  // Why there is no reply, for diagnostics; never shown to the user as it is.
  std::string failure;
};

class HttpTransport {
 public:
  using Done = std::function<void(HttpReply)>;
  virtual ~HttpTransport() = default;
  // Sends the request; `done` runs once, later, on the event loop's thread. A transport that is
  // destroyed first drops the requests still under way without calling them back.
  virtual void send(HttpRequest request, Done done) = 0;
};

}  // namespace vk
