// Stored rows read on helper threads come out as a reading on one thread gives them: every row
// in its order, the unreadable ones refused in their turn, and field names new to the process
// taken into the name pool in row order, however the helpers' work interleaves.
#include "core/store/row_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vk {
namespace {

struct Outcome {
  std::vector<std::int64_t> taken;
  std::vector<std::int64_t> refused;
  std::vector<std::string> uids;
};

Outcome readAll(const std::vector<std::string>& rows) {
  Outcome out;
  RowReader reader(
      [&](std::int64_t seq, std::unique_ptr<Rec> rec) {
        EXPECT_EQ(rec->seq, seq);
        out.taken.push_back(seq);
        out.uids.push_back(rec->uid);
      },
      [&](std::int64_t seq, std::string_view) { out.refused.push_back(seq); });
  for (std::size_t i = 0; i < rows.size(); ++i) reader.add(std::int64_t(i + 1), rows[i]);
  reader.finish();
  return out;
}

std::string entry(std::size_t i, const std::string& extraField = "") {
  std::string row = R"({"k":"entry","uid":"u)" + std::to_string(i) +
                    R"(","book":"b","ts":1,"del":false,"data":{"amount":"1.00")";
  if (!extraField.empty()) row += ",\"" + extraField + "\":\"x\"";
  return row + "}}";
}

TEST(RowReader, ManyRowsComeOutInOrderWithNewNamesInternedInRowOrder) {
  // Enough rows for several batches on helper threads; the names are new to this process.
  const std::string run =
      "rowreader" + std::to_string(::testing::UnitTest::GetInstance()->random_seed());
  std::vector<std::string> rows, newNames;
  std::vector<std::int64_t> bad;
  for (std::size_t i = 0; i < 6000; ++i) {
    if (i % 997 == 500) {
      rows.push_back(i % 2 ? "{not json" : R"({"uid":"no kind"})");
      bad.push_back(std::int64_t(i + 1));
    } else if (i % 613 == 7) {
      newNames.push_back(run + "_" + std::to_string(i));
      rows.push_back(entry(i, newNames.back()));
    } else {
      rows.push_back(entry(i));
    }
  }

  const Outcome out = readAll(rows);

  EXPECT_EQ(out.refused, bad);
  ASSERT_EQ(out.taken.size(), rows.size() - bad.size());
  for (std::size_t i = 1; i < out.taken.size(); ++i) ASSERT_LT(out.taken[i - 1], out.taken[i]);
  std::uint32_t lastId = 0;
  for (const std::string& name : newNames) {
    const auto key = Key::known(name);
    ASSERT_TRUE(key) << name;
    EXPECT_GT(key->id(), lastId) << name << " entered the pool out of row order";
    lastId = key->id();
  }
}

TEST(RowReader, FewOrNoRowsNeedNoHelpers) {
  EXPECT_TRUE(readAll({}).taken.empty());
  const Outcome one = readAll({entry(1)});
  EXPECT_EQ(one.uids, std::vector<std::string>{"u1"});
}

}  // namespace
}  // namespace vk
