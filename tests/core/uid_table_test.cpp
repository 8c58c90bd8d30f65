// The table of records by uid against a plain map: after any mix of filing, replacing and
// erasing, every record is found under its uid and no other uid finds one. Small tables keep
// runs of neighbouring slots long and wrapping past the end, where erasing goes wrong first.
#include "core/store/uid_table.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <string>

#include "core/store/rec.h"

namespace vk {
namespace {

class UidTableModel : public ::testing::Test {
 protected:
  Rec& make(const std::string& uid) {
    auto rec = std::make_unique<Rec>();
    rec->uid = uid;
    return *owned.emplace_back(std::move(rec));
  }

  void expectMatches() {
    ASSERT_EQ(table.size(), model.size());
    for (int i = 0; i < kUids; ++i) {
      const std::string uid = uidOf(i);
      const auto expected = model.find(uid);
      EXPECT_EQ(table.find(uid), expected == model.end() ? nullptr : expected->second) << uid;
    }
  }

  static std::string uidOf(int i) { return "u" + std::to_string(i); }

  static constexpr int kUids = 60;
  UidTable table;
  std::map<std::string, Rec*> model;
  std::vector<std::unique_ptr<Rec>> owned;
  std::mt19937 rng{20251215};
};

TEST_F(UidTableModel, FindsWhatWasFiledAfterAnyMixOfChanges) {
  std::uniform_int_distribution<int> anyUid(0, kUids - 1), anyChange(0, 3);
  for (int step = 0; step < 4000; ++step) {
    const std::string uid = uidOf(anyUid(rng));
    switch (anyChange(rng)) {
      case 0: {  // filing replaces
        Rec& rec = make(uid);
        table.put(rec);
        model[uid] = &rec;
        break;
      }
      case 1: {  // filing only where absent
        Rec& rec = make(uid);
        const auto [at, fresh] = model.try_emplace(uid, &rec);
        EXPECT_EQ(table.putIfAbsent(rec), fresh ? nullptr : at->second);
        break;
      }
      default:
        table.erase(uid);
        model.erase(uid);
    }
    if (step % 97 == 0) table.reserve(model.size() + std::size_t(step % 50));
    ASSERT_NO_FATAL_FAILURE(expectMatches()) << "after step " << step;
  }
}

TEST_F(UidTableModel, EmptyAndClearedTablesFindNothing) {
  EXPECT_EQ(table.find(""), nullptr);
  table.erase("missing");
  EXPECT_EQ(table.size(), 0u);
  for (int i = 0; i < kUids; ++i) table.put(make(uidOf(i)));
  table.clear();
  EXPECT_EQ(table.size(), 0u);
  EXPECT_EQ(table.find(uidOf(1)), nullptr);
  Rec& again = make(uidOf(1));
  table.put(again);
  EXPECT_EQ(table.find(uidOf(1)), &again);
}

}  // namespace
}  // namespace vk
