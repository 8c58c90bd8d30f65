/*
 * Runs queued HTTP requests one at a time, blocking, and turns each result into an HttpReply: a
 * failure text, or the status, lower-cased headers and body. When a save path is given, the body
 * goes to that file instead of the reply.
 */
#include "cli/blocking_http.h"

#include <httplib.h>

#include <cctype>

#include "core/base/files.h"
#include "core/cloud/url.h"

namespace vk::cli {
namespace {

// Without a time-out of its own a request may take this long between two reads.
constexpr int kDefaultReadTimeoutSeconds = 300;
constexpr int kConnectTimeoutSeconds = 30;

std::string lowerCase(std::string text) {
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

HttpReply perform(const HttpRequest& request) {
  HttpReply reply;
  const auto url = parseUrl(request.url);
  if (!url || !url->userInfo.empty()) {
    reply.failure = "not an address: " + request.url;
    return reply;
  }
  // An IPv6 literal contains ':' and needs brackets in the origin, e.g. ::1 becomes [::1].
  const std::string host =
      url->host.find(':') == std::string::npos ? url->host : "[" + url->host + "]";
  std::string origin = url->scheme + "://" + host;
  if (url->port) origin += ":" + std::to_string(*url->port);

  httplib::Client client(origin);
  // Not followed: a redirect could carry the session cookie to another server.
  client.set_follow_location(false);
  client.set_connection_timeout(kConnectTimeoutSeconds);
  // Milliseconds round up to whole seconds: 1500 ms gives 2 s, 1 ms gives 1 s.
  const int timeout =
      request.timeoutMs ? (*request.timeoutMs + 999) / 1000 : kDefaultReadTimeoutSeconds;
  client.set_read_timeout(timeout);
  client.set_write_timeout(timeout);

  httplib::Request req;
  req.method = request.method;
  req.path = url->path.empty() ? "/" : url->path;
  if (url->query) req.path += "?" + *url->query;
  for (const auto& [name, value] : request.headers) req.headers.emplace(name, value);
  req.body = request.body;

  const httplib::Result result = client.send(req);
  if (!result) {
    reply.failure = httplib::to_string(result.error());
    return reply;
  }
  reply.answered = true;
  reply.status = result->status;
  for (const auto& [name, value] : result->headers)
    reply.headers.emplace_back(lowerCase(name), value);
  // With a save path, the body is written only for a status below 400 and is never kept in the
  // reply.
  if (request.saveTo.empty()) {
    reply.body = std::move(result->body);
  } else if (reply.status < 400) {
    if (const std::string problem = writeFileAtomically(request.saveTo, result->body);
        !problem.empty()) {
      // A failed write counts as no answer, so the caller sees only the failure text.
      reply.answered = false;
      reply.failure = "could not write " + request.saveTo + ": " + problem;
    }
  }
  // Progress is reported once, after the whole body arrived, with done equal to total.
  if (request.progress)
    request.progress(std::int64_t(result->body.size()), std::int64_t(result->body.size()));
  return reply;
}

}  // namespace

bool BlockingHttp::runOne() {
  if (queue_.empty()) return false;
  // Popped before done runs, so a callback that queues another request leaves this one untouched.
  auto [request, done] = std::move(queue_.front());
  queue_.pop_front();
  done(perform(request));
  return true;
}

}  // namespace vk::cli
