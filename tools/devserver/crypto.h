// Secrets of the development server, all from libsodium: random tokens, their hashes (only
// hashes of session tokens are stored), sign-in codes and password hashes.
#pragma once

#include <string>
#include <string_view>

namespace devserver {

// 32 random bytes, URL-safe Base64.
std::string randomToken();
// The hex BLAKE2b hash under which a token is stored.
std::string hashToken(std::string_view token);
// Six random decimal digits.
std::string sixDigitCode();
// libsodium's password hash (Argon2id), in its self-describing text form.
std::string hashPassword(std::string_view password);
bool passwordMatches(const std::string& hash, std::string_view password);
// Compares in time that does not depend on where the texts differ.
bool sameSecret(std::string_view a, std::string_view b);

}  // namespace devserver
