// The saved receipt printer: read once per run, changed by the printer screen, kept in the
// preference store across restarts.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/ports/prefs.h"
#include "core/print/printer_settings.h"
#include "core/store/sqlite_store.h"

namespace vk {
namespace {

namespace fs = std::filesystem;

class PrinterSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The random seed and the test name make the folder unique to each test, and remove_all clears
    // anything a crashed earlier run left there.
    folder = fs::temp_directory_path() /
             ("vk-printer-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
              "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    store = SqliteStore::open(folder.string());
    ASSERT_TRUE(store);
  }
  void TearDown() override {
    // The store is closed before its folder is deleted so that no open database files remain.
    store.reset();
    fs::remove_all(folder);
  }
  fs::path folder;
  std::unique_ptr<SqliteStore> store;
};

TEST_F(PrinterSettingsTest, NothingStoredMeansTheSystemPrinterOnNarrowPaper) {
  PrinterSettings settings(store.get());
  int told = 0;
  // The subscription comes before load, so the single notification counted below comes from load
  // itself even when nothing is stored.
  settings.changed().subscribe([&] { ++told; });
  settings.load();
  EXPECT_TRUE(settings.loaded());
  EXPECT_EQ(settings.mac(), "");
  EXPECT_EQ(settings.name(), "");
  EXPECT_EQ(settings.paper(), 58);
  EXPECT_FALSE(settings.bluetoothReady());
  EXPECT_EQ(told, 1);
}

TEST_F(PrinterSettingsTest, AChoiceIsToldAtOnceAndOutlivesARestart) {
  {
    PrinterSettings settings(store.get());
    settings.load();
    std::string macWhenTold;
    // The callback reads mac(), so the check shows the new value is already in place when
    // listeners are told.
    settings.changed().subscribe([&] { macWhenTold = settings.mac(); });
    settings.set("66:22:B3:0C:1A:7F", "MPT-II");
    EXPECT_EQ(macWhenTold, "66:22:B3:0C:1A:7F");
    // Passing nullopt keeps the saved name and address and changes only the paper.
    settings.set(std::nullopt, std::nullopt, 80);  // only the paper changes
    EXPECT_EQ(settings.name(), "MPT-II");
    EXPECT_TRUE(settings.bluetoothReady());
  }
  // The first object is gone by now, so everything this one has comes from the store.
  PrinterSettings restarted(store.get());
  restarted.load();
  EXPECT_EQ(restarted.mac(), "66:22:B3:0C:1A:7F");
  EXPECT_EQ(restarted.name(), "MPT-II");
  EXPECT_EQ(restarted.paper(), 80);

  // Empty strings clear the printer: the stored address becomes empty, and the paper stays at 80.
  restarted.set("", "");  // back to the system printer
  EXPECT_FALSE(restarted.bluetoothReady());
  EXPECT_EQ(store->text("printer_mac"), "");
  EXPECT_EQ(store->integer("printer_paper"), 80);
}

TEST_F(PrinterSettingsTest, OnlyTheFirstLoadOfARunReads) {
  PrinterSettings settings(store.get());
  settings.load();
  // The value is written after the first load; a second load must neither pick it up nor notify.
  store->setText("printer_mac", "00:11:22:33:44:55");
  int told = 0;
  settings.changed().subscribe([&] { ++told; });
  settings.load();
  EXPECT_EQ(settings.mac(), "");
  EXPECT_EQ(told, 0);
}

TEST_F(PrinterSettingsTest, UnreadableValuesLeaveTheDefaults) {
  // The paper value stored as text can't be read as an integer, so the default of 58 stays, while
  // the readable name is still taken.
  store->setText("printer_paper", "eighty");  // not an integer
  store->setText("printer_name", "Counter");
  PrinterSettings settings(store.get());
  settings.load();
  EXPECT_EQ(settings.paper(), 58);
  EXPECT_EQ(settings.name(), "Counter");
}

// A store that takes no writes: the change still holds for the run.
class ReadOnlyPrefs : public Prefs {
 public:
  // Every read finds nothing and every write reports failure, so PrinterSettings must keep its
  // values in memory.
  std::optional<std::string> text(std::string_view) override { return std::nullopt; }
  std::optional<std::int64_t> integer(std::string_view) override { return std::nullopt; }
  bool setText(std::string_view, std::string_view) override { return false; }
  bool setInteger(std::string_view, std::int64_t) override { return false; }
  bool remove(std::string_view) override { return false; }
};

TEST(PrinterSettingsWithoutStore, ChangesHoldForTheRun) {
  ReadOnlyPrefs prefs;
  PrinterSettings settings(&prefs);
  settings.load();
  settings.set("AA:BB:CC:DD:EE:FF", "P", 80);
  EXPECT_EQ(settings.mac(), "AA:BB:CC:DD:EE:FF");
  EXPECT_EQ(settings.paper(), 80);
}

}  // namespace
}  // namespace vk
