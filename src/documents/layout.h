// A document as plain data: pages, and the blocks that flow down them (texts, gaps, rules, QR
// codes, tables and rows of cells). The document builders read the store and produce one of
// these; renderPdf turns it into PDF bytes on any thread, so a screen can build on the store's
// thread and render in the background.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "core/print/qr_code.h"

namespace vk::pdf {

// Lengths are in points (1/72 inch) throughout.

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(Rgb, Rgb) = default;
};
inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kWhite{255, 255, 255};

enum class Align : std::uint8_t { Left, Center, Right };

struct TextStyle {
  double size = 10;
  bool bold = false;
  Rgb color = kBlack;
};

// Wraps at word boundaries within the width it gets, and inside a word too long for a line.
struct Text {
  std::string text;
  TextStyle style;
  Align align = Align::Left;
};

// Empty vertical space. A gap that reaches the foot of a page ends the page.
struct Gap {
  double height = 0;
};

// A horizontal line across the width, with space above and below it.
struct Rule {
  double thickness = 0.5;
  Rgb color = kBlack;
  double above = 0;
  double below = 0;
};

// A solid bar across the width.
struct Bar {
  double height = 0;
  Rgb color = kBlack;
};

// A QR code drawn as black squares in a square of the given side.
struct Qr {
  std::string text;
  double side = 0;
  Align align = Align::Left;
  QrLevel level = QrLevel::Medium;
};

// How wide a table column or a row's cell is.
struct Width {
  enum class Kind : std::uint8_t { Fixed, Share, Content };
  Kind kind = Kind::Content;
  double value = 0;  // points when fixed, shares of the free width when shared

  static Width fixed(double points) { return {Kind::Fixed, points}; }
  static Width share(double shares = 1) { return {Kind::Share, shares}; }
  // As wide as its widest content.
  static Width content() { return {Kind::Content, 0}; }
};

struct Column {
  Width width = Width::content();
  Align align = Align::Left;
};

// Rows of texts under a header row. At the top level of a document a table breaks between rows,
// and each page it continues on starts with its header again. It is as wide as its place; when
// no column takes shares of the free width, the content columns grow to fill it.
struct Table {
  std::vector<Column> columns;
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;
  TextStyle headerStyle;
  TextStyle cellStyle;
  std::optional<Rgb> headerFill;
  std::optional<Rgb> rowRules;  // a hairline under every body row
};

struct Block;

// One cell of a row: blocks stacked top to bottom.
struct Cell {
  Width width = Width::share();
  std::vector<Block> content;
};

// Cells side by side, never split over two pages.
struct Row {
  std::vector<Cell> cells;
  bool centred = false;  // cells centred vertically instead of at the top
};

struct Block {
  template <typename Node>
  Block(Node n) : node(std::move(n)) {}  // NOLINT: documents read best as lists of nodes

  std::variant<Text, Gap, Rule, Bar, Qr, Table, Row> node;
};

struct Margins {
  double top = 0, right = 0, bottom = 0, left = 0;
};

struct Page {
  double width = 0;
  double height = 0;  // 0: a single page as tall as its content
  Margins margins;
};

struct Document {
  std::string title;  // the PDF's metadata title; may be empty
  Page page;
  std::vector<Block> body;
};

// A4 in points, and a millimetre.
inline constexpr double kA4Width = 595.2755905511812;
inline constexpr double kA4Height = 841.8897637795276;
inline constexpr double kPointsPerMm = 2.834645669291339;

// The document's bytes, or why it could not be made.
struct PdfResult {
  std::string bytes;
  std::string error;  // empty on success

  bool ok() const { return error.empty(); }
  static PdfResult failure(std::string why) { return {{}, std::move(why)}; }
};

// Lays the document out over as many pages as it needs, with the document fonts embedded. Safe
// to call on any thread while a QGuiApplication exists, once documentFonts() has run.
PdfResult renderPdf(const Document& document);

}  // namespace vk::pdf
