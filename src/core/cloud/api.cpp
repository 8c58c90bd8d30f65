/*
 * Turns paths and query pairs into full request addresses, adds headers, sends through the HTTP
 * transport and decodes each reply into an ApiResult. get, postJson and postJsonText build the
 * request with _uri. send then either answers NoServer through a zero-delay timer or adds headers
 * and passes the request on. _decode classifies the reply. The base URL's origin is computed once,
 * at construction, and decides which requests carry the session cookie.
 */
#include "core/cloud/api.h"

#include <algorithm>

#include "core/base/json.h"
#include "core/ports/scheduler.h"

namespace vk {
namespace {

bool isAbsolute(std::string_view path) {
  return path.starts_with("http://") || path.starts_with("https://");
}

// The member as a message: a text as it is, anything else in its JSON form; none when absent
// or null.
std::optional<std::string> messageOf(const Object& body, Key key) {
  const Value* value = body.find(key);
  // A null "error" counts as absent, so "detail" is tried next.
  if (!value || value->isNull()) return std::nullopt;
  return value->text();
}

}  // namespace

// Answered and Unreachable carry no message of their own, so the caller's text is used.
std::string ApiResult::failureMessage(std::string_view unreachable) const {
  switch (kind) {
    case Kind::Refused:
      return refusal.message;
    case Kind::NoServer:
      return problem;
    case Kind::Answered:
    case Kind::Unreachable:
      break;
  }
  return std::string(unreachable);
}

Api::Api(HttpTransport& http, Scheduler& scheduler, ServerSetting server)
    : http_(http), scheduler_(scheduler), server_(std::move(server)) {
  if (server_.baseUrl) {
    // An unparsable base URL leaves no origin, so no request ever carries the cookie.
    if (const auto base = parseUrl(*server_.baseUrl)) baseOrigin_ = base->origin();
  }
}

std::string Api::abs(std::string_view path) const {
  if (path.empty() || isAbsolute(path)) return std::string(path);
  std::string address = server_.baseUrl.value_or("");
  if (!path.starts_with('/')) address += '/';
  address += path;
  return address;
}

std::string Api::_uri(std::string_view path, const QueryPairs& query) const {
  const std::string address = abs(path);
  const auto hash = address.find('#');
  const std::string_view beforeFragment = std::string_view(address).substr(0, hash);
  const auto question = beforeFragment.find('?');
  const std::string_view stem = beforeFragment.substr(0, question);

  QueryPairs pairs;
  if (question != std::string_view::npos) {
    for (auto& pair : parseQuery(beforeFragment.substr(question + 1))) {
      const bool replaced = std::any_of(
          query.begin(), query.end(), [&](const auto& given) { return given.first == pair.first; });
      if (!replaced) pairs.push_back(std::move(pair));
    }
  }
  pairs.insert(pairs.end(), query.begin(), query.end());
  std::erase_if(pairs, [](const auto& pair) { return pair.second.empty(); });
  // With no pairs left the address returns untouched, so an empty pair already written in it, such
  // as "?a=", stays.
  if (pairs.empty()) return address;

  std::string result(stem);
  result += '?';
  result += formatQuery(pairs);
  // The fragment goes back after the rebuilt query.
  if (hash != std::string::npos) result += address.substr(hash);
  return result;
}

HttpHeaders Api::_headers(std::string_view url) const {
  HttpHeaders headers{{"Accept", "application/json"}};
  if (token_ && baseOrigin_) {
    const auto target = parseUrl(url);
    // A target that fails to parse gets no cookie.
    if (target && target->origin() == *baseOrigin_)
      headers.emplace_back("Cookie", cookieName_ + "=" + *token_);
  }
  return headers;
}

void Api::get(std::string_view path, const QueryPairs& query, Done done) {
  HttpRequest request;
  request.method = "GET";
  request.url = _uri(path, query);
  send(std::move(request), std::move(done));
}

void Api::postJson(std::string_view path, const Value& body, Done done) {
  postJsonText(path, toJson(body), std::move(done));
}

void Api::postJsonText(std::string_view path, std::string json, Done done) {
  HttpRequest request;
  request.method = "POST";
  request.url = _uri(path);
  request.body = std::move(json);
  send(std::move(request), std::move(done));
}

void Api::send(HttpRequest request, Done done) {
  if (!configured()) {
    ApiResult result;
    result.kind = ApiResult::Kind::NoServer;
    result.problem = server_.problem;
    // The answer still comes later through the scheduler, never inside the caller's call, wrapped
    // by lifetime_.guard.
    scheduler_.startTimer(0, lifetime_.guard([done = std::move(done), result] { done(result); }));
    return;
  }
  request.headers = _headers(request.url);
  if (request.method == "POST") request.headers.emplace_back("Content-Type", "application/json");
  // _decode needs nothing of this object, so a reply after it is gone is still handed on.
  http_.send(std::move(request),
             [done = std::move(done)](const HttpReply& reply) { done(_decode(reply)); });
}

ApiResult Api::_decode(const HttpReply& reply) {
  ApiResult result;
  // No reply at all becomes Unreachable, with an empty body and no message.
  if (!reply.answered) {
    result.kind = ApiResult::Kind::Unreachable;
    return result;
  }
  Object body;
  // Invalid JSON, or JSON that is not an object, reads as the empty object for a success and for a
  // refusal alike.
  if (auto parsed = parseJson(reply.body); parsed && parsed->object())
    body = std::move(*parsed->object());
  // Any status below 400, including 3xx, counts as answered.
  if (reply.status < 400) {
    result.kind = ApiResult::Kind::Answered;
    result.body = std::move(body);
    return result;
  }
  result.kind = ApiResult::Kind::Refused;
  result.refusal.status = reply.status;
  auto message = messageOf(body, "error");
  if (!message) message = messageOf(body, "detail");
  result.refusal.message =
      message.value_or("Something went wrong (" + std::to_string(reply.status) + ").");
  return result;
}

}  // namespace vk
