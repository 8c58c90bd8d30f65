/*
 * Splits absolute http and https addresses into their parts, recognises loopback hosts, and reads
 * and writes query strings. parseUrl takes the text apart from the outside in: scheme, then
 * fragment, query, path and user info. It hands the rest to splitHostPort, which lower-cases the
 * host and range-checks the port. percentEncode and percentDecode work byte by byte, and
 * formatQuery and parseQuery build on them.
 */
#include "core/cloud/url.h"

#include <charconv>

#include "core/base/text.h"

namespace vk {
namespace {

// This is the RFC 3986 unreserved set. Every other byte is escaped, including each byte of a
// multi-byte UTF-8 character.
bool isUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

// -1 marks a byte that is not a hex digit. Both letter cases are read.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

int defaultPort(std::string_view scheme) {
  // Any scheme but "https" gets 80. parseUrl admits only http and https, so that case is http.
  return scheme == "https" ? 443 : 80;
}

// Splits host[:port] (an IPv6 host in brackets); false when it does not read.
bool splitHostPort(std::string_view hostPort, Url& url) {
  std::string_view host = hostPort;
  std::string_view port;
  // Inside brackets the colons of an IPv6 address belong to the host. Only a ":" right after "]"
  // starts a port, and anything else there fails: "[::1]:8080" gives host "::1" and port 8080.
  if (hostPort.starts_with('[')) {
    const auto close = hostPort.find(']');
    if (close == std::string_view::npos) return false;
    host = hostPort.substr(1, close - 1);
    const std::string_view rest = hostPort.substr(close + 1);
    if (!rest.empty()) {
      if (rest.front() != ':') return false;
      port = rest.substr(1);
    }
  } else if (const auto colon = hostPort.rfind(':'); colon != std::string_view::npos) {
    host = hostPort.substr(0, colon);
    port = hostPort.substr(colon + 1);
  }
  if (host.empty()) return false;
  url.host = lowerAscii(host);
  // A port that is written but empty, as in "host:", leaves the port unset. Otherwise from_chars
  // must read all of it as 1 to 65535, so "80a", "0" and "70000" fail.
  if (!port.empty()) {
    int value = 0;
    const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
    if (ec != std::errc() || end != port.data() + port.size() || value < 1 || value > 65535)
      return false;
    url.port = value;
  }
  return true;
}

}  // namespace

std::string Url::origin() const {
  return scheme + "://" + host + ":" + std::to_string(port.value_or(defaultPort(scheme)));
}

std::optional<Url> parseUrl(std::string_view text) {
  Url url;
  const auto schemeEnd = text.find("://");
  if (schemeEnd == std::string_view::npos) return std::nullopt;
  url.scheme = lowerAscii(text.substr(0, schemeEnd));
  if (url.scheme != "http" && url.scheme != "https") return std::nullopt;
  std::string_view rest = text.substr(schemeEnd + 3);

  if (const auto hash = rest.find('#'); hash != std::string_view::npos) {
    url.fragment = std::string(rest.substr(hash + 1));
    rest = rest.substr(0, hash);
  }
  if (const auto question = rest.find('?'); question != std::string_view::npos) {
    url.query = std::string(rest.substr(question + 1));
    rest = rest.substr(0, question);
  }
  const auto slash = rest.find('/');
  std::string_view authority = rest.substr(0, slash);
  // With no "/" after the authority the path is "".
  url.path = slash == std::string_view::npos ? "" : std::string(rest.substr(slash));
  // The last "@" splits, so an "@" inside the user info stays there.
  if (const auto at = authority.rfind('@'); at != std::string_view::npos) {
    url.userInfo = std::string(authority.substr(0, at));
    authority = authority.substr(at + 1);
  }
  if (!splitHostPort(authority, url)) return std::nullopt;
  return url;
}

bool isLoopbackHost(std::string_view host) {
  if (host == "localhost" || host == "::1") return true;
  // 127.0.0.0/8, written as four decimal numbers.
  int parts = 0;
  std::string_view rest = host;
  for (;;) {
    const auto dot = rest.find('.');
    const std::string_view part = rest.substr(0, dot);
    int value = -1;
    const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    if (part.empty() || ec != std::errc() || end != part.data() + part.size() || value > 255)
      return false;
    if (parts == 0 && value != 127) return false;
    ++parts;
    if (dot == std::string_view::npos) break;
    rest = rest.substr(dot + 1);
  }
  return parts == 4;
}

std::string percentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (isUnreserved(c)) {
      out += ch;
    } else {
      out += '%';
      // The high nibble and then the low one, in upper-case hex: a blank becomes "%20" and "/"
      // becomes "%2F".
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string percentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // "+" always decodes to a blank. "a+b%2Fc%zz" decodes to "a b/c%zz", because the broken escape
    // stays as it is.
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
               hexValue(text[i + 2]) >= 0) {
      out += char(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

QueryPairs parseQuery(std::string_view query) {
  QueryPairs pairs;
  while (!query.empty()) {
    const auto amp = query.find('&');
    const std::string_view part = query.substr(0, amp);
    // Empty parts, from "&&" or from a leading or trailing "&", are skipped. "a=1&&b" gives
    // ("a","1") and ("b","").
    if (!part.empty()) {
      // Only the first "=" splits, so "k=a=b" gives the value "a=b".
      const auto eq = part.find('=');
      pairs.emplace_back(percentDecode(part.substr(0, eq)),
                         eq == std::string_view::npos ? "" : percentDecode(part.substr(eq + 1)));
    }
    if (amp == std::string_view::npos) break;
    query = query.substr(amp + 1);
  }
  return pairs;
}

std::string formatQuery(const QueryPairs& pairs) {
  std::string out;
  for (const auto& [key, value] : pairs) {
    // Every pair writes its "=", even with an empty value. "&" goes only between pairs, and an
    // empty list gives "".
    if (!out.empty()) out += '&';
    out += percentEncode(key);
    out += '=';
    out += percentEncode(value);
  }
  return out;
}

}  // namespace vk
