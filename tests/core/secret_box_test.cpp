// The secret box: a sealed token opens again only with its key file, which only this user may
// read, and the sealed form never shows the token.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "core/base/files.h"
#include "core/cloud/secret_box.h"

namespace vk {
namespace {

namespace fs = std::filesystem;

class SecretBoxTest : public ::testing::Test {
 protected:
  SecretBoxTest() {
    folder = fs::temp_directory_path() / ("vk-box-" + std::to_string(::getpid()));
    fs::remove_all(folder);
  }
  ~SecretBoxTest() override { fs::remove_all(folder); }
  std::string keyFile() const { return (folder / "data" / SecretBox::kKeyFileName).string(); }
  fs::path folder;
};

TEST_F(SecretBoxTest, SealsAndOpensWithAKeyOnlyThisUserCanRead) {
  SecretBox box(keyFile());
  const auto sealed = box.sealNow("token-abc");
  ASSERT_TRUE(sealed);
  EXPECT_TRUE(SecretStore::isSealed(*sealed));
  EXPECT_EQ(sealed->find("token-abc"), std::string::npos);
  EXPECT_NE(box.sealNow("token-abc"), sealed);  // a fresh nonce each time
  EXPECT_EQ(box.openNow(*sealed), "token-abc");
  EXPECT_EQ(SecretBox(keyFile()).openNow(*sealed), "token-abc");  // the next run

  struct stat st {};
  ASSERT_EQ(::stat(keyFile().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(SecretBoxTest, DamagedFormsAndUntrustedKeysDoNotOpen) {
  SecretBox box(keyFile());
  const std::string sealed = *box.sealNow("token-abc");
  std::string tampered = sealed;
  tampered.back() = tampered.back() == 'A' ? 'B' : 'A';
  EXPECT_FALSE(box.openNow(tampered));
  EXPECT_FALSE(box.openNow("vk-secret:box:"));
  EXPECT_FALSE(box.openNow("vk-secret:box:%%%"));
  EXPECT_FALSE(box.openNow("token-abc"));

  // A key others may read is not trusted: what it sealed stays shut, and sealing makes a new key.
  ::chmod(keyFile().c_str(), 0644);
  EXPECT_FALSE(box.openNow(sealed));
  const auto resealed = box.sealNow("token-xyz");
  ASSERT_TRUE(resealed);
  EXPECT_EQ(box.openNow(*resealed), "token-xyz");
  EXPECT_FALSE(box.openNow(sealed));

  fs::remove(keyFile());
  EXPECT_FALSE(box.openNow(*resealed));
}

}  // namespace
}  // namespace vk
