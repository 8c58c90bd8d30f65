// Just enough of URLs for the server client: splitting an address, its origin, loopback hosts,
// and the query part with percent-encoding.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vk {

using QueryPairs = std::vector<std::pair<std::string, std::string>>;

struct Url {
  std::string scheme;  // lower case
  std::string userInfo;
  std::string host;  // lower case; an IPv6 address without its brackets
  std::optional<int> port;
  std::string path;                  // "" or beginning with "/"
  std::optional<std::string> query;  // without the "?"
  std::optional<std::string> fragment;

  // Scheme, host and port (the scheme's default when none is written), for comparing origins.
  std::string origin() const;
};

// None unless the text is an absolute http or https address with a host.
std::optional<Url> parseUrl(std::string_view text);

// "localhost", an IPv4 address 127.x.x.x, or the IPv6 address ::1.
bool isLoopbackHost(std::string_view host);

// Percent-encodes everything but the unreserved characters (A-Z a-z 0-9 - . _ ~).
std::string percentEncode(std::string_view text);
// Decodes %XX escapes and "+" as a blank; a broken escape is kept as it is.
std::string percentDecode(std::string_view text);

// The pairs of a query part, decoded, in their order; a part without "=" has an empty value.
QueryPairs parseQuery(std::string_view query);
std::string formatQuery(const QueryPairs& pairs);

}  // namespace vk
