// Staff end to end: an owner shares a book, the invited person accepts and works in it with a
// role the server enforces, and the book leaves their device when the sharing ends.
#include <gtest/gtest.h>

#include "device.h"
#include "e2e_support.h"

namespace vk::e2e {
namespace {

constexpr const char* kPassword = "correct horse";

class StaffE2e : public ::testing::Test {
 protected:
  StaffE2e() {
    for (const char* user : {"asha", "vijay", "meena"}) server.createUser(user, kPassword);
    owner = std::make_unique<Device>(folder.path("asha"), server.url());
    owner->signIn("asha", kPassword);
    shop = owner->ledger.addBook("Asha Stores", {}, "INR", "business");
    customer = owner->ledger.addParty("Ravi Kumar", "", "customer");
    owner->ledger.addEntry(50000, "Rice", customer, "gave");
    EXPECT_TRUE(owner->sync());
  }

  // A member with a book of their own, who accepts an invitation to the shop.
  std::unique_ptr<Device> member(const std::string& user, const std::string& role) {
    auto d = std::make_unique<Device>(folder.path(user), server.url());
    d->signIn(user, kPassword);
    d->ledger.addBook(user + "'s home", {}, "INR", "personal");
    EXPECT_TRUE(d->sync());
    EXPECT_EQ(owner->call([&](auto done) { owner->cloud.invite(shop, user, role, user, done); }),
              std::nullopt);
    d->refreshMe();
    const Array invites = d->cloud.invites();
    EXPECT_EQ(invites.size(), 1u);
    if (invites.empty()) return d;
    const Object& invite = *invites.front().object();
    EXPECT_EQ(textOf(invite, "name"), "Asha Stores");
    EXPECT_EQ(textOf(invite, "owner_name"), "asha");
    EXPECT_EQ(textOf(invite, "role"), role);
    const std::int64_t id = *invite.find("id")->integer();
    EXPECT_EQ(d->call([&](auto done) { d->cloud.answerInvite(id, false, done); }), std::nullopt);
    EXPECT_TRUE(d->cloud.invites().empty());
    return d;
  }

  std::int64_t memberId(const std::string& contact) {
    const auto list = await<StaffListResult>(
        owner->scheduler, [&](auto done) { owner->cloud.staffList(shop, done); });
    EXPECT_FALSE(list.error);
    for (const Value& entry : list.staff)
      if (textOf(*entry.object(), "contact") == contact) {
        EXPECT_EQ(textOf(*entry.object(), "status"), "active");
        return *entry.object()->find("id")->integer();
      }
    ADD_FAILURE() << "no staff member " << contact;
    return 0;
  }

  TempFolder folder;
  DevServer server;
  std::unique_ptr<Device> owner;
  std::string shop, customer;
};

TEST_F(StaffE2e, AMemberWorksWithTheirRoleAndLeavingTakesTheBookOffTheirDevice) {
  auto vijay = member("vijay", "staff");
  const std::string home = *vijay->ledger.cur();
  EXPECT_EQ(vijay->ledger.roleFor(shop), "staff");
  EXPECT_EQ(vijay->ledger.get(customer)->s("name"), "Ravi Kumar");
  EXPECT_NE(home, shop);  // accepting does not switch books

  // Staff may write; the owner receives it.
  vijay->ledger.selectBook(shop);
  vijay->ledger.update(customer, {{"phone", "9876543210"}});
  ASSERT_TRUE(vijay->sync());
  ASSERT_TRUE(owner->sync());
  EXPECT_EQ(owner->ledger.get(customer)->s("phone"), "9876543210");

  // As a viewer, a change (made past the screens) is refused and stays on the device.
  const std::int64_t id = memberId("vijay");
  EXPECT_EQ(owner->call([&](auto done) { owner->cloud.setRole(id, "viewer", done); }),
            std::nullopt);
  ASSERT_TRUE(vijay->sync());
  EXPECT_EQ(vijay->ledger.roleFor(shop), "viewer");
  EXPECT_FALSE(vijay->ledger.canWrite());
  vijay->ledger.update(customer, {{"phone", "0000000000"}});
  EXPECT_FALSE(vijay->sync());
  EXPECT_NE(vijay->cloud.lastError().value_or("").find("viewer"), std::string::npos);
  EXPECT_TRUE(vijay->ledger.get(customer)->dirty);
  ASSERT_TRUE(owner->sync());
  EXPECT_EQ(owner->ledger.get(customer)->s("phone"), "9876543210");

  EXPECT_EQ(vijay->call([&](auto done) { vijay->cloud.leave(shop, done); }), std::nullopt);
  EXPECT_FALSE(vijay->ledger.get(shop));
  EXPECT_FALSE(vijay->ledger.get(customer));
  EXPECT_EQ(vijay->ledger.cur(), home);
  EXPECT_EQ(vijay->ledger.size(), 1u);
  EXPECT_TRUE(vijay->sync());  // nothing of the shop is left to send
}

TEST_F(StaffE2e, RevokingAMemberRemovesTheBookAtTheirNextSync) {
  auto meena = member("meena", "manager");
  meena->ledger.selectBook(shop);
  ASSERT_EQ(meena->ledger.cur(), shop);
  EXPECT_TRUE(meena->ledger.canDelete());

  EXPECT_EQ(owner->call([&](auto done) { owner->cloud.removeStaff(memberId("meena"), done); }),
            std::nullopt);
  ASSERT_TRUE(meena->sync());
  EXPECT_FALSE(meena->ledger.get(shop));
  EXPECT_FALSE(meena->ledger.get(customer));
  EXPECT_EQ(meena->ledger.book()->s("name"), "meena's home");
  EXPECT_TRUE(meena->ledger.shared().empty());

  // Only the owner manages staff.
  auto vijay = member("vijay", "manager");
  const auto list = await<StaffListResult>(vijay->scheduler,
                                           [&](auto done) { vijay->cloud.staffList(shop, done); });
  EXPECT_TRUE(list.staff.empty());
  EXPECT_TRUE(list.error);
}

}  // namespace
}  // namespace vk::e2e
