// The account features' own texts, in English: callers show them through the translation
// lookup, so they are keys of the catalogue too.
#pragma once

namespace vk::msg {

// lastError after a failure without a server answer; a marker, never shown as it is.
inline constexpr const char* kOffline = "offline";

inline constexpr const char* kNoServer = "No server is set for sign-in and backup.";
inline constexpr const char* kBadServerAddress = "The server address is not valid.";
inline constexpr const char* kServerNeedsHttps =
    "The server address must begin with https:// (http:// only for this computer).";

// Sign-in could not reach the server.
inline constexpr const char* kSignInUnreachable =
    "Could not reach the server. Check your internet connection.";
// Staff, invitations and links could not reach the server.
inline constexpr const char* kUnreachable =
    "Could not reach ZURO — check your internet connection.";
inline constexpr const char* kOfflineKept = "Offline — changes are kept and sent later";

// Why a sync was not run, for operations that must sync first.
inline constexpr const char* kNotSignedIn = "Not signed in.";
inline constexpr const char* kSyncRunning = "A sync is already running — try again in a moment.";
inline constexpr const char* kOtherAccountData = "This device has another account's khata";
inline constexpr const char* kSyncFailed = "Could not sync — will retry";

}  // namespace vk::msg
