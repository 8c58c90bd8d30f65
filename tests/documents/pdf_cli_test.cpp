// vantro-cli pdf: the documents from the command line, over a store made from a backup.
#include <gtest/gtest.h>

#include "core/base/files.h"
#include "documents_fixture.h"
#include "pdf_probe.h"
#include "support/cli_runner.h"

namespace vk {
namespace {

// The book holds one part-paid sale, a cash-in entry and two parties with the same name. It is
// written out as a backup and imported through the CLI, so the command works on a store of its
// own.
class PdfCommand : public test::DocumentFixture {
 protected:
  void SetUp() override {
    openBook();
    const std::string rama = customer();
    saveBill("sale", rama, {test::line("Rice", "10", "100", "18")}, "500");
    // 25000 shows up in the report as ₹250.00, so entry amounts are given in paise.
    ledger.addEntry(25000, "Tea", std::nullopt, "in", {.date = Date::fromCivil(2024, 3, 6)});
    customer("Twin Traders");
    // Two parties with one name are made for the ambiguity case in RefusesWhatItCannotDo.
    customer("Twin Traders");
    // writeFileAtomically reports success with an empty string, hence the check on size().
    ASSERT_FALSE(writeFileAtomically(cli.file("backup.json"), ledger.backupJson()).size());
    ASSERT_EQ(cli.run({"import-backup", cli.file("backup.json")}).status, 0);
  }

  test::CliRunner cli{VANTRO_CLI};
};

// With --out, each command writes the file and prints nothing at all. Without it, the PDF bytes go
// to standard output and begin with %PDF-.
TEST_F(PdfCommand, WritesEachDocument) {
  const struct {
    std::vector<std::string> args;
    const char* text;  // on the page
  } cases[] = {
      {{"pdf", "invoice", "--bill", "INV-0001"}, "TAX INVOICE"},
      {{"pdf", "receipt", "--bill", "INV-0001", "--paper", "58"}, "Balance due"},
      {{"pdf", "statement", "--party", "Rama Stores"}, "Account statement: Rama Stores"},
      {{"pdf", "report", "--from", "2024-03-01", "--to", "2024-03-31"}, "Cash in ₹250.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[1]);
    std::vector<std::string> args = c.args;
    // --out goes after the case's own arguments.
    args.insert(args.end(), {"--out", cli.file("document.pdf")});
    const test::CliResult result = cli.run(args);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, "");
    const std::string pdf = readFile(cli.file("document.pdf")).value_or("");
    EXPECT_NE(test::pdfText(pdf).find(c.text), std::string::npos) << test::pdfText(pdf);

    // Without --out the bytes go to standard output.
    const test::CliResult piped = cli.run(c.args);
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(piped.out.substr(0, 5), "%PDF-");
  }
  const test::CliResult wide = cli.run(
      {"pdf", "receipt", "--bill", "INV-0001", "--paper", "80", "--out", cli.file("r.pdf")});
  ASSERT_EQ(wide.status, 0);
  // 80 mm paper gives a page 204.09 points wide, the same width the receipt tests expect.
  EXPECT_NEAR(test::pagePoints(readFile(cli.file("r.pdf")).value_or("")).width(), 204.09, 0.005);
}

// Lookup and write failures exit with 1, and bad or missing arguments with 2. Unpadded dates, a
// reversed date range, paper 57 and a receipt without --paper count as usage errors. Nothing
// reaches standard output in any case.
TEST_F(PdfCommand, RefusesWhatItCannotDo) {
  const struct {
    std::vector<std::string> args;
    int status;
    const char* err;
  } cases[] = {
      {{"pdf", "invoice", "--bill", "INV-0404"}, 1, "No bill INV-0404 in this book\n"},
      {{"pdf", "statement", "--party", "Nobody"}, 1, "No party Nobody in this book\n"},
      {{"pdf", "statement", "--party", "Twin Traders"},
       1,
       "More than one party is named Twin Traders; give the party's uid instead\n"},
      {{"pdf", "invoice", "--bill", "INV-0001", "--out", "/no/such/folder/x.pdf"},
       1,
       "Could not write /no/such/folder/x.pdf"},
      {{"pdf", "receipt", "--bill", "INV-0001", "--paper", "57"}, 2, "usage: vantro-cli pdf"},
      {{"pdf", "receipt", "--bill", "INV-0001"}, 2, "usage: vantro-cli pdf"},
      {{"pdf", "report", "--from", "2024-03-31", "--to", "2024-03-01"}, 2, "usage:"},
      {{"pdf", "report", "--from", "2024-3-1", "--to", "2024-03-31"}, 2, "usage:"},
      {{"pdf", "invoice"}, 2, "usage:"},
      {{"pdf", "letter"}, 2, "usage:"},
      {{"pdf"}, 2, "usage:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    const test::CliResult result = cli.run(c.args);
    EXPECT_EQ(result.status, c.status);
    // Only containment is checked, so the error text may carry more after the expected words, e.g.
    // after the path that could not be written.
    EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");
  }
}

// The receipt as a thermal printer receives it: one raster picture as wide as the head.
TEST_F(PdfCommand, EscposStreamIsTheReceiptAsWideAsTheHead) {
  const struct {
    const char* paper;
    unsigned char bytesPerRow;  // 384 or 576 dots
  } cases[] = {{"58", 48}, {"80", 72}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.paper);
    const test::CliResult result = cli.run({"escpos", "--bill", "INV-0001", "--paper", c.paper});
    ASSERT_EQ(result.status, 0) << result.err;
    // The nine leading bytes are compared as they stand. The explicit length keeps the NUL byte,
    // which would end a C string early.
    const std::string start{"\x1b\x40\x1b\x61\x01\x1d\x76\x30\x00", 9};
    ASSERT_GT(result.out.size(), 20u);
    EXPECT_EQ(result.out.substr(0, 9), start);
    // Byte 9 gives the picture's width in bytes: 48 × 8 = 384 dots for 58 mm and 72 × 8 = 576 for
    // 80 mm. The next byte stays 0 because both widths fit in one byte.
    EXPECT_EQ(static_cast<unsigned char>(result.out[9]), c.bytesPerRow);
    EXPECT_EQ(result.out[10], 0);
    // The seven closing bytes are also given with an explicit length because of their trailing
    // NUL.
    EXPECT_EQ(result.out.substr(result.out.size() - 7),
              std::string("\x1b\x64\x04\x1d\x56\x42\x00", 7));
  }
  EXPECT_EQ(cli.run({"escpos", "--bill", "INV-0404", "--paper", "58"}).err,
            "No bill INV-0404 in this book\n");
  // 76 is no accepted paper width, and leaving out --bill is refused as well, both as usage
  // errors.
  EXPECT_EQ(cli.run({"escpos", "--bill", "INV-0001", "--paper", "76"}).status, 2);
  EXPECT_EQ(cli.run({"escpos", "--paper", "58"}).status, 2);
}

}  // namespace
}  // namespace vk
