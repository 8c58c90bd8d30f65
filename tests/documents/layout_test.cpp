// The flowing layout: what moves to the next page, and the page sizes written.
#include <gtest/gtest.h>

#include <regex>
#include <thread>

#include "documents/layout.h"
#include "pdf_probe.h"

namespace vk::pdf {
namespace {

Document a4(std::vector<Block> body) {
  return Document{"Layout", {kA4Width, kA4Height, {28, 28, 28, 28}}, std::move(body)};
}

// Lines of 10-point text that fill most of an A4 page.
std::vector<Block> fillPage(int lines) {
  std::vector<Block> body;
  for (int i = 0; i < lines; ++i) body.emplace_back(Text{"Line " + std::to_string(i), {10}});
  return body;
}

std::string render(const Document& document) {
  const PdfResult result = renderPdf(document);
  EXPECT_TRUE(result.ok()) << result.error;
  return result.bytes;
}

TEST(Layout, PagesAreTheirExactSize) {
  const std::string pdf = render(a4({Text{"Hello", {10}}}));
  EXPECT_TRUE(
      std::regex_search(test::pdfInfo(pdf), std::regex(R"(Page size:\s+595\.276 x 841\.89 pts)")))
      << test::pdfInfo(pdf);
}

TEST(Layout, AGapAtTheFootEndsThePageWithoutABlankOne) {
  std::vector<Block> body = fillPage(40);
  body.emplace_back(Gap{400});
  body.emplace_back(Text{"After the gap", {10}});
  const auto pages = test::pdfPages(render(a4(std::move(body))));
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[1].find_first_not_of(" \n"), pages[1].find("After the gap"));
}

TEST(Layout, TableHeaderNeverStaysAloneAtTheFootOfAPage) {
  // Room for the header at the foot of the first page (about 18 points), but not for it and
  // the first row.
  std::vector<Block> body{Gap{kA4Height - 2 * 28 - 25}};
  Table table;
  table.columns = {{Width::share()}, {Width::content(), Align::Right}};
  table.header = {"Heading A", "Heading B"};
  table.rows = {{"first row", "1"}, {"second row", "2"}};
  table.headerStyle = {10, true};
  table.cellStyle = {10};
  body.emplace_back(std::move(table));
  const auto pages = test::pdfPages(render(a4(std::move(body))));
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].find("Heading A"), std::string::npos) << pages[0];
  EXPECT_NE(pages[1].find("Heading A"), std::string::npos);
  EXPECT_NE(pages[1].find("second row"), std::string::npos);
}

TEST(Layout, APageWithoutHeightIsAsTallAsItsContent) {
  Document roll{"", {100, 0, {4, 2, 8, 2}}, fillPage(10)};
  const double tenLines = test::pagePoints(render(roll)).height() - 12;
  roll.body = fillPage(200);
  const std::string pdf = render(roll);
  EXPECT_EQ(test::pageCount(pdf), 1);
  // Whole points, rounded up from the content.
  EXPECT_NEAR(test::pagePoints(pdf).height() - 12, 20 * tenLines, 20);
  EXPECT_GT(tenLines, 10 * 10);
}

// Screens build the document on the store's thread and render it in the background.
TEST(Layout, RendersOnAWorkerThreadAsOnTheMainOne) {
  Table table;
  table.columns = {{Width::share()}, {Width::content(), Align::Right}};
  table.header = {"Item", "Amount"};
  for (int i = 0; i < 80; ++i) table.rows.push_back({"बासमती चावल " + std::to_string(i), "₹1.00"});
  const Document document =
      a4({Text{"Worker", {14, true}}, Qr{"upi://pay?pa=kaveri%40okbank", 84}, std::move(table)});
  PdfResult background;
  std::thread worker([&] { background = renderPdf(document); });
  worker.join();
  ASSERT_TRUE(background.ok()) << background.error;
  EXPECT_EQ(test::pdfText(background.bytes), test::pdfText(render(document)));
  EXPECT_EQ(test::readQrCodes(background.bytes),
            std::vector<std::string>{"upi://pay?pa=kaveri%40okbank"});
}

}  // namespace
}  // namespace vk::pdf
