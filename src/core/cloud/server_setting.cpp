/*
 * Finds and checks the server's base URL. The environment variable wins over the stored
 * preference, and either one is trimmed, stripped of trailing slashes and parsed. It is refused if
 * it has user info, a query or a fragment, or uses plain http to a host that is not loopback.
 */
#include "core/cloud/server_setting.h"

#include <cstdlib>

#include "core/base/text.h"
#include "core/cloud/messages.h"
#include "core/cloud/url.h"
#include "core/ports/prefs.h"

namespace vk {

ServerSetting checkServerUrl(std::string_view text) {
  std::string_view address = trimmed(text);
  if (address.empty()) return {std::nullopt, msg::kNoServer};
  while (address.ends_with('/')) address.remove_suffix(1);
  const auto url = parseUrl(address);
  if (!url || !url->userInfo.empty() || url->query || url->fragment)
    return {std::nullopt, msg::kBadServerAddress};
  // The session cookie travels with every request: in the clear only to this computer.
  if (url->scheme != "https" && !isLoopbackHost(url->host))
    return {std::nullopt, msg::kServerNeedsHttps};
  return {std::string(address), ""};
}

ServerSetting serverSetting(Prefs* prefs) {
  if (const char* env = std::getenv(kServerEnvVariable); env && *env) return checkServerUrl(env);
  if (prefs) {
    if (const auto stored = prefs->text(kServerUrlPref)) return checkServerUrl(*stored);
  }
  return {std::nullopt, msg::kNoServer};
}

}  // namespace vk
