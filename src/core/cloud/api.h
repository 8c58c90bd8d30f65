// The server client: every JSON request to the server goes through one Api, which makes the full
// address, adds the session cookie and turns each reply into an object or a refusal with a
// message fit to show. Nothing here throws: results are values.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/value.h"
#include "core/cloud/lifetime.h"
#include "core/cloud/server_setting.h"
#include "core/cloud/url.h"
#include "core/ports/http.h"

namespace vk {

class Scheduler;

// The server refused a request (status 400 or above), with the text to show.
struct ApiException {
  int status = 0;
  std::string message;
  // The credentials are no longer valid: the caller ends the session.
  bool needLogin() const { return status == 401; }
};

// What one request came to.
struct ApiResult {
  enum class Kind {
    Answered,     // status below 400: `body` holds the reply (the empty object when it was none)
    Refused,      // status 400 or above: `refusal`
    Unreachable,  // no reply: no connection, an interrupted reply, ...
    NoServer,     // no usable server is set: `problem` says why
  };
  Kind kind = Kind::Unreachable;
  Object body;
  ApiException refusal;
  std::string problem;

  bool ok() const { return kind == Kind::Answered; }
  bool refused() const { return kind == Kind::Refused; }
  // The text for a failure: the server's message, the setting's problem, else `unreachable`.
  std::string failureMessage(std::string_view unreachable) const;
};

class Api {
 public:
  static constexpr std::string_view kPlatformCookie = "zuro_session";
  using Done = std::function<void(ApiResult)>;

  // The scheduler hands back the results that need no request (no server set) on the event
  // loop, as every other result comes back.
  Api(HttpTransport& http, Scheduler& scheduler, ServerSetting server);

  bool configured() const { return server_.baseUrl.has_value(); }
  const ServerSetting& server() const { return server_; }

  // The credentials; Session sets them.
  const std::optional<std::string>& token() const { return token_; }
  const std::string& cookieName() const { return cookieName_; }
  void setToken(std::optional<std::string> token) { token_ = std::move(token); }
  void setCookieName(std::string name) { cookieName_ = std::move(name); }

  // A path under the base URL; an empty path or an absolute http(s) address stays as it is.
  std::string abs(std::string_view path) const;
  // abs(path) with the query pairs added after those already in it (a given key replaces an
  // existing one); pairs with an empty value are dropped.
  std::string _uri(std::string_view path, const QueryPairs& query = {}) const;
  // Accept: application/json, and the session cookie when signed in and the address is on the
  // base URL's origin: the token never goes to another server.
  HttpHeaders _headers(std::string_view url) const;

  void get(std::string_view path, const QueryPairs& query, Done done);
  void postJson(std::string_view path, const Value& body, Done done);
  // postJson with a body already written as JSON text (a sync batch is written straight from
  // the records).
  void postJsonText(std::string_view path, std::string json, Done done);

  // A reply below 400 is its body as an object (anything else reads as the empty object); one of
  // 400 or above is a refusal whose message is the body's "error", else its "detail", else
  // "Something went wrong (<status>).".
  static ApiResult _decode(const HttpReply& reply);

 private:
  void send(HttpRequest request, Done done);

  HttpTransport& http_;
  Scheduler& scheduler_;
  ServerSetting server_;
  std::optional<std::string> baseOrigin_;
  std::optional<std::string> token_;
  std::string cookieName_{kPlatformCookie};
  Lifetime lifetime_;
};

}  // namespace vk
