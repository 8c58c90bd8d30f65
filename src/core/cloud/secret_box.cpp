/*
 * Seals and opens strings with libsodium's secret box under a key read from, or first created in,
 * a file private to this user. sealNow reads the key or makes a new one, then returns the prefix
 * plus URL-safe unpadded base64 of a random nonce followed by the box. openNow reverses each step,
 * but it only reads the key and never creates one. KeyHolder wipes each copy of the key when the
 * call returns, and sodium_init runs once, on first use.
 */
#include "core/cloud/secret_box.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <vector>

namespace vk {
namespace {

using BoxKey = std::array<unsigned char, crypto_secretbox_KEYBYTES>;

// Wipes the key from memory when it goes out of scope.
struct KeyHolder {
  BoxKey key{};
  ~KeyHolder() { sodium_memzero(key.data(), key.size()); }
};

bool sodiumReady() {
  // The static runs sodium_init only on the first call, so a failed init makes every later seal
  // and open return none.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

// Fills exactly size bytes and retries reads that a signal interrupted. An end of file or an error
// before then fails.
bool readAll(int fd, unsigned char* into, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::read(fd, into + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += std::size_t(n);
  }
  unsigned char extra;
  // A file longer than the key fails as well, so a file in another format is not taken for a key.
  return ::read(fd, &extra, 1) == 0;  // exactly the key, nothing after it
}

bool writeAll(int fd, const unsigned char* from, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, from + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += std::size_t(n);
  }
  return true;
}

// The key, when the file is a regular file of this user that nobody else may read or write.
bool readKey(const std::string& path, BoxKey& key) {
  // O_NOFOLLOW refuses a symbolic link at the path, and the checks run on the opened descriptor,
  // so they apply to the file that is actually read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  const bool trusted = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
                       (st.st_mode & (S_IRWXG | S_IRWXO)) == 0;
  const bool read = trusted && readAll(fd, key.data(), key.size());
  ::close(fd);
  return read;
}

bool createKey(const std::string& path, BoxKey& key) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  ::unlink(path.c_str());  // an unusable key: what it sealed cannot be trusted or opened
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  randombytes_buf(key.data(), key.size());
  // A failed write, fsync or close removes the file, so no partial key is left to be read later.
  const bool written = writeAll(fd, key.data(), key.size()) && ::fsync(fd) == 0;
  if (::close(fd) != 0 || !written) {
    ::unlink(path.c_str());
    return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> SecretBox::sealNow(std::string_view secret) {
  if (!sodiumReady()) return std::nullopt;
  KeyHolder holder;
  // A key file that is missing or refused is replaced by a new key.
  if (!readKey(keyFile_, holder.key) && !createKey(keyFile_, holder.key)) return std::nullopt;

  // The layout is nonce, then MAC and ciphertext as crypto_secretbox_easy writes them; for
  // example, a 10-byte secret gives 24 + 16 + 10 = 50 bytes.
  std::vector<unsigned char> sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES +
                                    secret.size());
  unsigned char* nonce = sealed.data();
  randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                        reinterpret_cast<const unsigned char*>(secret.data()), secret.size(), nonce,
                        holder.key.data());

  std::string encoded(
      sodium_base64_encoded_len(sealed.size(), sodium_base64_VARIANT_URLSAFE_NO_PADDING), '\0');
  sodium_bin2base64(encoded.data(), encoded.size(), sealed.data(), sealed.size(),
                    sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  // The encoded length counts a terminating NUL that sodium_bin2base64 writes, so the string is
  // cut at the text before it.
  encoded.resize(std::char_traits<char>::length(encoded.c_str()));
  return std::string(kFormPrefix) + encoded;
}

std::optional<std::string> SecretBox::openNow(std::string_view sealedForm) const {
  if (!sodiumReady() || !sealedForm.starts_with(kFormPrefix)) return std::nullopt;
  const std::string_view encoded = sealedForm.substr(kFormPrefix.size());
  if (encoded.empty()) return std::nullopt;  // libsodium must not be handed an empty buffer
  std::vector<unsigned char> sealed(encoded.size());
  std::size_t length = 0;
  if (sodium_base642bin(sealed.data(), sealed.size(), encoded.data(), encoded.size(), nullptr,
                        &length, nullptr, sodium_base64_VARIANT_URLSAFE_NO_PADDING) != 0 ||
      length < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)
    return std::nullopt;

  KeyHolder holder;
  // The key is only read here: a new key could not open anything sealed before, so none is
  // created.
  if (!readKey(keyFile_, holder.key)) return std::nullopt;
  const unsigned char* nonce = sealed.data();
  const std::size_t boxLength = length - crypto_secretbox_NONCEBYTES;
  // The plaintext is the box minus its MAC; a form that holds exactly nonce and MAC opens to an
  // empty secret.
  std::string secret(boxLength - crypto_secretbox_MACBYTES, '\0');
  if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(secret.data()),
                                 nonce + crypto_secretbox_NONCEBYTES, boxLength, nonce,
                                 holder.key.data()) != 0)
    return std::nullopt;
  return secret;
}

}  // namespace vk
