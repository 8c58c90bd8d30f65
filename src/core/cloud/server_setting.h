// The one setting of the account features: the server's base URL.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vk {

class Prefs;

inline constexpr const char* kServerEnvVariable = "VANTRO_SERVER";
inline constexpr const char* kServerUrlPref = "server_url";

struct ServerSetting {
  // The base URL without a trailing slash; none when no server is set or the one set is refused.
  std::optional<std::string> baseUrl;
  // Why a server cannot be used: none set, or the reason the one set is refused (English, shown
  // through the translation lookup).
  std::string problem;
};

// Checks an address: https, or http for this computer only (a loopback address), with a host,
// without user name, query or fragment. Trailing slashes are dropped.
ServerSetting checkServerUrl(std::string_view text);

// The environment variable VANTRO_SERVER when set and not empty, else the preference
// "server_url" (prefs may be null), checked as above.
ServerSetting serverSetting(Prefs* prefs);

}  // namespace vk
