/*
 * Tests the ledger's book handling. It covers defaults with no book, creating and listing books,
 * role permissions on shared books, selection, deletion with undo, choosing a current book on
 * load, currency changes and links. Shared-role cases write a book, read back the stored document,
 * mark it shared and load it into a second ledger. That ledger has no storage of its own.
 */
#include <gtest/gtest.h>

#include "core/base/json.h"
#include "core/money/money.h"
#include "support/ledger_fixture.h"

namespace vk {
namespace {

using test::LedgerFixture;

class Books : public LedgerFixture {
 protected:
  std::vector<std::string> bookNames() const {
    std::vector<std::string> names;
    for (const Rec* b : ledger.books()) names.push_back(b->s("name"));
    return names;
  }
  // A store whose document says this book is shared with the given role.
  std::unique_ptr<Ledger> sharedWithRole(const char* role) {
    // The new book becomes current and is saved first, so the document read back contains it.
    const std::string uid = ledger.addBook("Theirs", {}, "INR", "business");
    ledger.saveNow();
    StoredDocument doc = readStoredDocument(storage);
    doc.shared.set(Key(uid), Object{{"owner", "u9"}, {"owner_name", "Meena"}, {"role", role}});
    auto other = std::make_unique<Ledger>(clock, scheduler, nullptr);
    other->adopt(std::move(doc));
    other->selectBook(uid);
    return other;
  }
};

TEST_F(Books, WithoutABookEverythingFallsBackToTheOwnersRupeeBook) {
  // With no book at all the ledger acts as its owner's business book in rupees, even for an
  // unknown uid.
  EXPECT_EQ(ledger.book(), nullptr);
  EXPECT_FALSE(ledger.isPersonal());
  EXPECT_EQ(ledger.roleFor(), "owner");
  EXPECT_TRUE(ledger.canWrite() && ledger.canDelete() && ledger.canSeeReports() &&
              ledger.isOwnBook());
  EXPECT_EQ(ledger.currency().code, "INR");
  EXPECT_EQ(ledger.currencyFor("no such book").code, "INR");
}

TEST_F(Books, AddBookMakesTheCurrentBookWithItsCurrencyAndDate) {
  const std::int64_t edits = ledger.edits();
  const std::string uid =
      ledger.addBook("  Lakshmi Stores ", {{"owner", "Asha"}}, "usd", "personal");
  const Rec* b = ledger.book();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->uid, uid);
  // The name is trimmed. The test expects INR and ₹ to be stored although "usd" was passed. The
  // creation date is today. The call counts as exactly one edit.
  EXPECT_EQ(
      toJson(Value(b->data)),
      R"({"name":"Lakshmi Stores","kind":"personal","currency":"INR","symbol":"₹","biz":{"owner":"Asha"},"created":"2024-03-20"})");
  EXPECT_TRUE(ledger.isPersonal());
  EXPECT_EQ(ledger.edits(), edits + 1);
}

TEST_F(Books, RolesDecideThePermissionTests) {
  struct Case {
    const char* role;
    const char* label;
    bool write, del, reports, own;
  };
  // The role label is shown as given. Only the owner has its own book, and only the viewer cannot
  // write.
  const Case cases[] = {
      {"owner", "owner", true, true, true, true},
      {"manager", "manager", true, true, true, false},
      {"staff", "staff", true, false, false, false},
      {"viewer", "viewer", false, false, true, false},
      {"auditor", "auditor", true, false, true, false},
  };
  for (const Case& c : cases) {
    const auto other = sharedWithRole(c.role);
    EXPECT_EQ(other->roleFor(), c.label);
    EXPECT_EQ(other->canWrite(), c.write) << c.role;
    EXPECT_EQ(other->canDelete(), c.del) << c.role;
    EXPECT_EQ(other->canSeeReports(), c.reports) << c.role;
    EXPECT_EQ(other->isOwnBook(), c.own) << c.role;
  }
}

TEST_F(Books, ListedByNameInLowerCase) {
  for (const char* name : {"beta", "Alpha", "alpha2"}) ledger.addBook(name, {}, "INR", "business");
  // Comparison is on lower case: "alpha" before "alpha2" before "beta".
  EXPECT_EQ(bookNames(), (std::vector<std::string>{"Alpha", "alpha2", "beta"}));
}

TEST_F(Books, LowerCaseOfAccentedNamesDecidesTheOrderToo) {
  for (const char* name : {"\u00C9clair Stores", "\u00E9b Traders", "Zed"})
    ledger.addBook(name, {}, "INR", "business");
  // Lower-casing turns É into é, whose UTF-8 bytes sort after ASCII letters. So "zed" comes first,
  // and "éb" precedes "éclair" on their second letter.
  EXPECT_EQ(bookNames(),
            (std::vector<std::string>{"Zed", "\u00E9b Traders", "\u00C9clair Stores"}));
}

TEST_F(Books, DeletingTheCurrentBookSelectsTheFirstRemainingAndUndoSelectsItAgain) {
  const std::string beta = ledger.addBook("beta", {}, "INR", "business");
  const std::string alpha = ledger.addBook("Alpha", {}, "INR", "business");
  const std::string gamma = ledger.addBook("gamma", {}, "INR", "business");
  const std::string party = ledger._put("party", gamma, {{"name", "p"}}).uid;
  ASSERT_EQ(ledger.cur(), gamma);
  const auto undo = ledger.deleteRecord(gamma);
  // The current book falls to the first remaining by name. Records inside the deleted book are
  // deleted with it.
  EXPECT_EQ(ledger.cur(), alpha);
  EXPECT_TRUE(ledger.get(party)->del);
  ledger.selectBook(beta);
  undo();
  // Undo restores the book and selects it again even though another book was chosen meanwhile.
  EXPECT_EQ(ledger.cur(), gamma);
  EXPECT_FALSE(ledger.get(party)->del);
}

TEST_F(Books, SelectingIgnoresUidsThatAreNoBookAndIsNoEdit) {
  const std::string a = ledger.addBook("A", {}, "INR", "business");
  const std::string b = ledger.addBook("B", {}, "INR", "business");
  const std::string party = ledger._put("party", a, {}).uid;
  int notified = 0;
  ledger.observers().subscribe([&] { ++notified; });
  const std::int64_t edits = ledger.edits();
  // A party's uid and an unknown uid are ignored, with no notification. Selecting a real book
  // notifies once but is no edit.
  ledger.selectBook(party);
  ledger.selectBook("nothing");
  EXPECT_EQ(notified, 0);
  EXPECT_EQ(ledger.cur(), b);
  ledger.selectBook(a);
  EXPECT_EQ(ledger.cur(), a);
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(ledger.edits(), edits);
}

TEST_F(Books, LoadingPicksTheFirstBookWhenTheStoredCurrentIsMissingOrDeleted) {
  const std::string b = ledger.addBook("b", {}, "INR", "business");
  const std::string a = ledger.addBook("a", {}, "INR", "business");
  ledger.deleteRecord(a);  // current moves to b
  ledger.selectBook(a);    // a deleted book can still be named as current in a stored document
  EXPECT_EQ(reopen()->cur(), b);

  // Renaming b to "z" makes c first by name. The replaced head names no current book, so loading
  // picks c while keeping cursor 7.
  ledger.update(b, {{"name", "z"}});
  const std::string c = ledger.addBook("c", {}, "INR", "business");
  ledger.saveNow();
  storage.head = R"({"v":1,"cursor":7})";
  const auto next = std::make_unique<Ledger>(clock, scheduler, &storage);
  next->load();
  EXPECT_EQ(next->cur(), c);
  EXPECT_EQ(next->cursor(), 7);
}

TEST_F(Books, ACurrencyChangeKeepsTheStoredDigits) {
  const std::string b = ledger.addBook("Shop", {}, "INR", "business");
  const std::string amount = "12.50";
  ledger.update(b, {{"currency", "KWD"}});
  // The stored "12.50" is not rewritten. Read with KWD's 3 decimals it is 12500 minor units; read
  // with no decimals under IDR it rounds to 13.
  EXPECT_EQ(toMinor(amount, ledger.currency().decimals), 12500);
  EXPECT_EQ(money(toMinor(amount, ledger.currency().decimals), ledger.currency()), "KWD12.500");
  ledger.update(b, {{"currency", "IDR"}});
  EXPECT_EQ(toMinor(amount, ledger.currency().decimals), 13);
}

TEST_F(Books, LinksNameABookAndATarget) {
  const std::string b = ledger.addBook("Shop", {}, "INR", "business");
  StoredDocument doc;
  // A link is the book uid and a target joined by a colon. It matches only that exact pair.
  doc.links = {b + ":business"};
  Ledger other(clock, scheduler, nullptr);
  other.adopt(std::move(doc));
  EXPECT_TRUE(other.linked(b, "business"));
  EXPECT_FALSE(other.linked(b, "personal"));
  EXPECT_FALSE(other.linked("x", "business"));
}

}  // namespace
}  // namespace vk
