// A backup made to hurt: records carrying millions of distinct field names. Each vantro-cli run
// is a process of its own, so what the file leaves in the store meets every later run afresh.
#include <gtest/gtest.h>

#include <string>

#include "core/base/files.h"
#include "support/cli_runner.h"

namespace vk {
namespace {

using test::CliRunner;

constexpr const char* kShop =
    R"({"k":"book","uid":"b1","book":"b1","ts":1710000000000,"del":false,"data":{"name":"Shop",)"
    R"("kind":"business","currency":"INR","biz":{"gstin":"27ABCDE1234F1Z5","state":"27"}}},)"
    R"({"k":"party","uid":"p1","book":"b1","ts":1710000000000,"del":false,"data":{)"
    R"("name":"Kumar Steels","type":"customer","gstin":"29AAACK1234L1Z7","state":"29"}},)"
    R"({"k":"bill","uid":"s1","book":"b1","ts":1710000000000,"del":false,"data":{"type":"sale",)"
    R"("no":"INV-0012","date":"2024-03-10","party":"p1","inter":true,"lines":[{"name":"Rod",)"
    R"("qty":"100","unit":"kg","rate":"600","gst":"18","hsn":"7214"}]}})";

// A backup of the shop followed by parties carrying field names never seen before: for each
// {records, names} pair, that many parties of that many names each.
std::string hostileBackup(std::initializer_list<std::pair<int, int>> batches) {
  std::string text = R"({"app":"vantro-kuvi","recs":[)";
  text += kShop;
  int uid = 0;
  for (const auto& [records, names] : batches) {
    for (int r = 0; r < records; ++r, ++uid) {
      const std::string prefix = std::to_string(uid) + ".";
      text += R"(,{"k":"party","uid":"h)" + std::to_string(uid) +
              R"(","book":"b1","ts":1710000000000,"data":{)";
      for (int n = 0; n < names; ++n) {
        if (n) text += ',';
        text += '"' + prefix + std::to_string(n) + "\":1";
      }
      text += "}}";
    }
  }
  return text + "]}";
}

// What every later run must still do, whatever the import kept.
void laterRunsWork(const CliRunner& cli) {
  const auto parties = cli.run({"--today", "2024-03-20", "parties"});
  EXPECT_EQ(parties.status, 0) << parties.err;
  EXPECT_NE(parties.out.find("p1\tKumar Steels\tcustomer"), std::string::npos);

  const auto gstr1 = cli.run({"gstr1", "--month", "2024-03", "--out", cli.file("gstr1.json")});
  EXPECT_EQ(gstr1.status, 0) << gstr1.err;
  EXPECT_NE(readFile(cli.file("gstr1.json")).value_or("").find("INV-0012"), std::string::npos);

  const auto einvoice = cli.run({"einvoice", "--bill", "INV-0012", "--out", cli.file("e.json")});
  EXPECT_TRUE(einvoice.status == 0 || einvoice.status == 1) << einvoice.status;
  EXPECT_EQ(einvoice.err.find("too many"), std::string::npos) << einvoice.err;

  // The portal's file brings names of its own, which must still find room.
  writeFileAtomically(cli.file("results.json"),
                      R"({"results":[{"Doc Details":{"DocNo":"INV-0012"},"Irp Response":{)"
                      R"("Irn":"0f1e2d3c4b5a69788796a5b4c3d2e1f00f1e2d3c4b5a69788796a5b4c3d2e1f0",)"
                      R"("AckNo":112410012345680}}]})");
  const auto results = cli.run({"portal-results", cli.file("results.json")});
  EXPECT_EQ(results.status, 0) << results.err;
  EXPECT_EQ(results.out, "irn 1\newb 0\n");
}

// The names of one record fill nearly all the names a process can hold, and records of one new
// name each fill the rest: before the limits, the import took them and every later run that
// needed a name of its own aborted.
TEST(CliHostileBackup, ARecordWithMillionsOfFieldNamesIsUnreadable) {
  CliRunner cli(VANTRO_CLI);
  writeFileAtomically(cli.file("hostile.json"), hostileBackup({{1, 4'100'000}, {100'000, 1}}));
  const auto imported = cli.run({"import-backup", cli.file("hostile.json")});
  EXPECT_EQ(imported.status, 1);
  EXPECT_NE(imported.err.find("That file could not be read."), std::string::npos);
  laterRunsWork(cli);
}

// Many records, each within its own limits, fill only the records' share of the names.
TEST(CliHostileBackup, ManyRecordsFillOnlyTheirShareOfFieldNames) {
  CliRunner cli(VANTRO_CLI);
  writeFileAtomically(cli.file("hostile.json"), hostileBackup({{250, 999}}));
  const auto imported = cli.run({"import-backup", cli.file("hostile.json")});
  EXPECT_EQ(imported.status, 1);
  EXPECT_NE(imported.err.find("That file could not be read."), std::string::npos);
  laterRunsWork(cli);
  // And the store still takes a plain backup with a name of its own.
  writeFileAtomically(cli.file("plain.json"),
                      R"({"recs":[{"k":"party","uid":"p2","book":"b1","ts":1710000000000,)"
                      R"("data":{"name":"Late","a brand new field":"x"}}]})");
  EXPECT_EQ(cli.run({"import-backup", cli.file("plain.json")}).out, "taken 1\n");
}

}  // namespace
}  // namespace vk
