// Lays a document out and paints it with QPdfWriter. Layout works in points; the painter works
// in the writer's device units, so texts are shaped at a size where no rounding shows.
#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <numeric>

#include "core/i18n/i18n.h"
#include "documents/document_fonts.h"
#include "documents/layout.h"

namespace vk::pdf {
namespace {

// With 1200 units per inch, k_ is 1200 / 72 ≈ 16.67 device units per point, so metrics that Qt
// rounds to whole device units are off by at most about 0.06 pt.
constexpr int kResolution = 1200;  // device units per inch
// Cell padding in points, kept on both sides of every table cell; kRowRule is the row hairline's
// thickness, drawn inside the foot of the row it underlines.
constexpr double kCellPadX = 3;
constexpr double kCellPadY = 2.5;
constexpr double kRowRule = 0.3;
// Share columns keep at least this much when content columns crowd them.
constexpr double kMinShareWidth = 36;
// Tolerance for comparisons against the page foot, so that a block whose summed heights land a
// hair past bottom_ through floating-point rounding still stays on its page.
constexpr double kEpsilon = 1e-6;

// Merges several lambdas into one visitor for std::visit; the deduction guide below lets
// Overloaded{...} be written without template arguments.
template <typename... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <typename... F>
Overloaded(F...) -> Overloaded<F...>;

// Newlines become Unicode line separators, so QTextLayout breaks the line there inside one
// paragraph; naturalWidth splits on the same character.
QString qText(const std::string& text) {
  QString q = QString::fromStdString(text);
  q.replace(QLatin1Char('\n'), QChar::LineSeparator);
  return q;
}

QColor qColor(Rgb c) {
  return QColor(c.r, c.g, c.b);
}

// Left breaks out of the switch to the shared return, so any value not matched above also aligns
// left.
Qt::Alignment qAlign(Align align) {
  switch (align) {
    case Align::Center:
      return Qt::AlignHCenter;
    case Align::Right:
      return Qt::AlignRight;
    case Align::Left:
      break;
  }
  return Qt::AlignLeft;
}

// Offset of content from the left of its place. It goes negative when the content is wider: Center
// with available 100 and used 120 gives -10, so the overflow spills equally on both sides.
double alignedX(Align align, double available, double used) {
  switch (align) {
    case Align::Center:
      return (available - used) / 2;
    case Align::Right:
      return available - used;
    case Align::Left:
      break;
  }
  return 0;
}

// A text shaped and broken into lines for one width, ready to paint.
struct TextBox {
  // Held by unique_ptr so that a TextBox can be moved into vectors while the layout itself stays
  // put.
  std::unique_ptr<QTextLayout> layout;
  double height = 0;  // points
  double ascent = 0;  // of the first line: where its baseline sits
  Rgb color;
};

// The texts of one table row, shaped for their columns, each lowered so that all first lines
// share one baseline (Devanagari lines are taller than Latin ones).
struct LaidRow {
  std::vector<TextBox> cells;
  // Per cell, how far its text is lowered below the top padding so that every first line shares
  // the row's baseline.
  std::vector<double> offsets;
  double height = 0;
};

// Where a row's cells go: their widths, and how far each starts below the row's top.
struct RowPlan {
  std::vector<double> widths;
  // One per cell, in the same order as widths: Row cells are placed at their top plus this offset.
  std::vector<double> offsets;
  double height = 0;
};

// Room for glyphs that reach past their advance, so a text measured to fit does fit.
constexpr double kWidthSlack = 0.15;  // of the text size

// begin, then flow, then end must be called in that order on one writer; heightOf works before
// begin, which renderPdf uses to size a page without a foot. y_ is the cursor down the current
// page, and fonts are cached per size and weight for the renderer's lifetime.
class Renderer {
 public:
  // The content area between the side margins is the same on every page, so left_ and width_ are
  // fixed here, once.
  Renderer(QPdfWriter& writer, const DocumentFonts& fonts, const Page& page)
      : writer_(writer), fonts_(fonts), page_(page), k_(writer.resolution() / 72.0) {
    left_ = page.margins.left;
    width_ = page.width - page.margins.left - page.margins.right;
  }

  // The height the blocks take one below the other, as a page without a foot lays them out.
  double heightOf(const std::vector<Block>& blocks, double width) {
    // Gaps count at full height here, while flow clamps them at the page foot, so for a page with
    // a foot this can exceed what is actually used.
    double total = 0;
    for (const Block& block : blocks) total += heightOf(block, width);
    return total;
  }

  // Takes the height separately from page_ because renderPdf computes it when the page has none.
  bool begin(double pageHeight) {
    const QPageSize size(QSizeF(page_.width, pageHeight), QPageSize::Point, QString(),
                         QPageSize::ExactMatch);
    // The page layout must be set before painter_.begin, which opens the first page; pages added
    // later by newPage keep this size.
    if (!writer_.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF()))) return false;
    if (!painter_.begin(&writer_)) return false;
    painter_.setRenderHint(QPainter::Antialiasing);
    top_ = page_.margins.top;
    y_ = top_;
    // With no page height the foot is infinitely far away, so makeRoom never starts a new page and
    // everything lands on one page.
    bottom_ = page_.height > 0 ? pageHeight - page_.margins.bottom
                               : std::numeric_limits<double>::infinity();
    return true;
  }

  // Top-level tables flow row by row over pages; every other block is measured, moved to a new
  // page if it does not fit, and painted whole.
  bool flow(const std::vector<Block>& body) {
    for (const Block& block : body) {
      if (const auto* table = std::get_if<Table>(&block.node)) {
        flowTable(*table);
      } else if (const auto* gap = std::get_if<Gap>(&block.node)) {
        // A gap reaching past the foot stops the cursor at bottom_, so the next block fails to fit
        // and makeRoom starts a new page. For example, y_ 780, gap 50 and bottom_ 800 put y_ at
        // 800.
        y_ = std::min(y_ + gap->height, bottom_);
      } else {
        const double height = heightOf(block, width_);
        makeRoom(height);
        paint(block, left_, y_, width_);
        y_ += height;
      }
    }
    // failed_ is only set by newPage, so this reports whether every page break succeeded.
    return !failed_;
  }

  // painter_.end finishes the PDF; it is evaluated first, so the painter is always closed even
  // after a failed page break.
  bool end() { return painter_.end() && !failed_; }

 private:
  // --- Fonts and text -----------------------------------------------------------------------

  struct StyleFont {
    QFont font;
    QFontMetricsF metrics;
  };

  // The size is keyed in hundredths of a point, so 10.001 and 10.004 both round to 1000 and share
  // one font; the colour is not part of the key because the pen carries it.
  const StyleFont& styleFont(const TextStyle& style) {
    const auto key = std::make_pair(std::lround(style.size * 100), style.bold);
    auto found = styleFonts_.find(key);
    if (found == styleFonts_.end()) {
      QFont font = fonts_.font(style.size, style.bold);
      // Metrics come from the writer's paint device, so advances are in device units and are
      // divided by k_ wherever they are used.
      QFontMetricsF metrics(font, &writer_);
      found = styleFonts_.emplace(key, StyleFont{std::move(font), std::move(metrics)}).first;
    }
    return found->second;
  }

  // Breaking inside words suits free text (a long IRN on a narrow receipt); table cells keep
  // their words whole and let one that cannot fit run into the cell's padding.
  TextBox lay(const std::string& text, const TextStyle& style, double width, Align align,
              bool breakWords) {
    TextBox box;
    box.color = style.color;
    box.layout = std::make_unique<QTextLayout>(qText(text), styleFont(style).font, &writer_);
    QTextOption option(qAlign(align));
    // WrapAtWordBoundaryOrAnywhere still prefers word boundaries and only breaks inside a word
    // when a single word exceeds the line.
    option.setWrapMode(breakWords ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                  : QTextOption::WordWrap);
    box.layout->setTextOption(option);
    box.layout->beginLayout();
    double y = 0;
    for (QTextLine line = box.layout->createLine(); line.isValid();
         line = box.layout->createLine()) {
      // The width is converted to device units and clamped at zero, so a cell narrower than its
      // padding does not hand a negative width to Qt.
      line.setLineWidth(std::max(0.0, width) * k_);
      line.setPosition(QPointF(0, y));
      // Only the line placed at y 0, the first, sets the ascent that callers align baselines with.
      if (y == 0) box.ascent = line.ascent() / k_;
      y += line.height();
    }
    box.layout->endLayout();
    // Line heights accumulate in device units and are converted back to points once, at the end.
    box.height = y / k_;
    return box;
  }

  void draw(const TextBox& box, double x, double y) {
    painter_.setPen(qColor(box.color));
    // Layout lines sit at positions relative to the layout, so this origin places the whole box; x
    // and y are given in points.
    box.layout->draw(&painter_, QPointF(x * k_, y * k_));
  }

  // The widest line of the text, unbroken.
  double naturalWidth(const std::string& text, const TextStyle& style) {
    // Measures each forced line unbroken and takes the widest, then adds slack: a 10 pt text gains
    // 0.15 × 10 = 1.5 pt.
    const QFontMetricsF& metrics = styleFont(style).metrics;
    double widest = 0;
    for (const QString& line : qText(text).split(QChar::LineSeparator))
      widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest / k_ + kWidthSlack * style.size;
  }

  // --- Widths -------------------------------------------------------------------------------

  // Fixed widths stay; content widths shrink when together they do not fit; the free width left
  // goes to the shares, or, when there are none and `fill` is set, to the content widths.
  static std::vector<double> share(const std::vector<Width>& kinds, std::vector<double> natural,
                                   double width, bool fill) {
    double fixed = 0, content = 0, shares = 0;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
      if (kinds[i].kind == Width::Kind::Fixed) fixed += kinds[i].value;
      if (kinds[i].kind == Width::Kind::Content) content += natural[i];
      if (kinds[i].kind == Width::Kind::Share) shares += kinds[i].value;
    }
    // When any share column exists, content columns are squeezed to leave 36 pt for all shares
    // together, not for each one.
    const double reserve = shares > 0 ? kMinShareWidth : 0;
    const double room = std::max(0.0, width - fixed - reserve);
    // Worked case: width 300, fixed 100, with shares, gives room = 300 − 100 − 36 = 164. Content
    // totalling 200 scales by 0.82, leaving free = 300 − 100 − 164 = 36 for the shares.
    const double contentScale = content > room ? room / content : 1.0;
    const double free = std::max(0.0, width - fixed - content * contentScale);
    // Free width is spread over content columns in proportion to their natural widths. At width
    // 400 with naturals 100 and 50, free is 250, giving 100 + 166.67 and 50 + 83.33.
    const bool growContent = shares == 0 && fill && content > 0;

    std::vector<double> widths(kinds.size());
    for (std::size_t i = 0; i < kinds.size(); ++i) {
      switch (kinds[i].kind) {
        case Width::Kind::Fixed:
          widths[i] = kinds[i].value;
          break;
        case Width::Kind::Content:
          widths[i] = natural[i] * contentScale;
          if (growContent) widths[i] += free * natural[i] / content;
          break;
        case Width::Kind::Share:
          widths[i] = free * kinds[i].value / shares;
          break;
      }
    }
    return widths;
  }

  std::vector<double> columnWidths(const Table& table, double width) {
    std::vector<Width> kinds;
    // Fixed columns keep a natural width of 0, since share reads only their value; the others take
    // their widest header or body text plus padding on both sides.
    std::vector<double> natural(table.columns.size(), 0.0);
    for (std::size_t c = 0; c < table.columns.size(); ++c) {
      kinds.push_back(table.columns[c].width);
      if (table.columns[c].width.kind == Width::Kind::Fixed) continue;
      double widest =
          c < table.header.size() ? naturalWidth(table.header[c], table.headerStyle) : 0.0;
      for (const auto& row : table.rows)
        if (c < row.size()) widest = std::max(widest, naturalWidth(row[c], table.cellStyle));
      natural[c] = widest + 2 * kCellPadX;
    }
    // A table fills the width of its place.
    return share(kinds, std::move(natural), width, true);
  }

  std::vector<double> cellWidths(const Row& row, double width) {
    std::vector<Width> kinds;
    std::vector<double> natural;
    for (const Cell& cell : row.cells) {
      kinds.push_back(cell.width);
      // Share cells need no natural width; with fill off, a row without share cells leaves any
      // spare width empty on the right.
      natural.push_back(cell.width.kind == Width::Kind::Content ? naturalWidthOf(cell.content)
                                                                : 0.0);
    }
    return share(kinds, std::move(natural), width, false);
  }

  double naturalWidthOf(const std::vector<Block>& blocks) {
    double widest = 0;
    for (const Block& block : blocks) widest = std::max(widest, naturalWidthOf(block));
    return widest;
  }

  double naturalWidthOf(const Block& block) {
    return std::visit(Overloaded{
                          [&](const Text& text) { return naturalWidth(text.text, text.style); },
                          [&](const Qr& qr) { return qr.side; },
                          [&](const Table& table) {
                            const auto widths = columnWidths(table, 0);
                            return std::accumulate(widths.begin(), widths.end(), 0.0);
                          },
                          [&](const Row& row) {
                            // Fixed cells count at their set width; every other cell counts at the
                            // natural width of its content, share cells included.
                            double sum = 0;
                            for (const Cell& cell : row.cells)
                              sum += cell.width.kind == Width::Kind::Fixed
                                         ? cell.width.value
                                         : naturalWidthOf(cell.content);
                            return sum;
                          },
                          [](const auto&) { return 0.0; },
                      },
                      block.node);
  }

  // Cells centred, or else lowered so that the first lines of the texts they start with share
  // one baseline.
  RowPlan planRow(const Row& row, double width) {
    RowPlan plan;
    plan.widths = cellWidths(row, width);
    std::vector<double> heights, ascents;
    for (std::size_t i = 0; i < row.cells.size(); ++i) {
      const auto& content = row.cells[i].content;
      heights.push_back(heightOf(content, plan.widths[i]));
      const Text* first = content.empty() ? nullptr : std::get_if<Text>(&content.front().node);
      // Laid out with word breaking on, as heightOf and paint lay a Text, so this ascent matches
      // the line actually drawn.
      ascents.push_back(
          first ? lay(first->text, first->style, plan.widths[i], first->align, true).ascent : 0.0);
    }
    double tallest = 0, baseline = 0;
    for (std::size_t i = 0; i < heights.size(); ++i) {
      tallest = std::max(tallest, heights[i]);
      baseline = std::max(baseline, ascents[i]);
    }
    for (std::size_t i = 0; i < heights.size(); ++i) {
      if (row.centred)
        plan.offsets.push_back((tallest - heights[i]) / 2);
      else
        plan.offsets.push_back(ascents[i] > 0 ? baseline - ascents[i] : 0.0);
      // The row is as tall as its lowest cell bottom after lowering, so a lowered cell can make
      // the row taller than its tallest content.
      plan.height = std::max(plan.height, plan.offsets.back() + heights[i]);
    }
    return plan;
  }

  // --- Heights ------------------------------------------------------------------------------

  LaidRow layRow(const std::vector<std::string>& texts, const TextStyle& style, const Table& table,
                 const std::vector<double>& widths) {
    // One box per column: missing texts lay out as empty strings, and texts beyond the last column
    // are ignored because the loop runs over widths.
    LaidRow row;
    double baseline = 0;
    for (std::size_t c = 0; c < widths.size(); ++c) {
      const std::string& text = c < texts.size() ? texts[c] : std::string();
      const Align align = c < table.columns.size() ? table.columns[c].align : Align::Left;
      // Laid out at the column width less its padding, without breaking inside words: an overlong
      // word runs into the padding instead.
      row.cells.push_back(lay(text, style, widths[c] - 2 * kCellPadX, align, false));
      baseline = std::max(baseline, row.cells.back().ascent);
    }
    double bottom = 0;
    for (const TextBox& cell : row.cells) {
      row.offsets.push_back(baseline - cell.ascent);
      bottom = std::max(bottom, row.offsets.back() + cell.height);
    }
    // Padding is added above and below the lowered texts.
    row.height = bottom + 2 * kCellPadY;
    return row;
  }

  double heightOf(const Block& block, double width) {
    return std::visit(Overloaded{
                          [&](const Text& text) {
                            return lay(text.text, text.style, width, text.align, true).height;
                          },
                          [](const Gap& gap) { return gap.height; },
                          [](const Rule& rule) { return rule.above + rule.thickness + rule.below; },
                          [](const Bar& bar) { return bar.height; },
                          [](const Qr& qr) { return qr.side; },
                          [&](const Table& table) {
                            const auto widths = columnWidths(table, width);
                            double total =
                                layRow(table.header, table.headerStyle, table, widths).height;
                            for (const auto& row : table.rows)
                              total += layRow(row, table.cellStyle, table, widths).height;
                            return total;
                          },
                          [&](const Row& row) { return planRow(row, width).height; },
                      },
                      block.node);
  }

  // --- Painting -----------------------------------------------------------------------------

  void fill(double x, double y, double width, double height, Rgb color) {
    // Rectangles are given in points and scaled to device units here, as every painted shape is.
    painter_.fillRect(QRectF(x * k_, y * k_, width * k_, height * k_), qColor(color));
  }

  void paintRow(const LaidRow& row, const std::vector<double>& widths, double x, double y,
                const std::optional<Rgb>& background, const std::optional<Rgb>& rule) {
    // A background and rule span the sum of the column widths, which is the table's full width.
    const double total = std::accumulate(widths.begin(), widths.end(), 0.0);
    if (background) fill(x, y, total, row.height, *background);
    double cellX = x;
    for (std::size_t c = 0; c < row.cells.size(); ++c) {
      draw(row.cells[c], cellX + kCellPadX, y + kCellPadY + row.offsets[c]);
      cellX += widths[c];
    }
    // The rule lies inside the row's height, over its last 0.3 pt, so it adds nothing to the
    // measured heights.
    if (rule) fill(x, y + row.height - kRowRule, total, kRowRule, *rule);
  }

  // Reached only for tables inside a Row's cells, because flow handles top-level tables itself;
  // such a table is painted whole, with no page breaks and no repeated header.
  void paintTable(const Table& table, double x, double y, double width) {
    const auto widths = columnWidths(table, width);
    const LaidRow header = layRow(table.header, table.headerStyle, table, widths);
    paintRow(header, widths, x, y, table.headerFill, headerRule(table));
    y += header.height;
    for (const auto& texts : table.rows) {
      const LaidRow row = layRow(texts, table.cellStyle, table, widths);
      paintRow(row, widths, x, y, std::nullopt, table.rowRules);
      y += row.height;
    }
  }

  // A header without a background is set off from the rows by a rule.
  static std::optional<Rgb> headerRule(const Table& table) {
    // The header uses the body's rule colour, and only when it has no fill.
    return table.headerFill ? std::nullopt : table.rowRules;
  }

  void paintQr(const Qr& qr, double x, double y, double width) {
    // When no code is returned, nothing is drawn, but heightOf still reserves qr.side for the
    // block.
    const auto code = qrCode(qr.text, qr.level);
    if (!code) return;
    const double left = x + alignedX(qr.align, width, qr.side);
    // Side of one module: a 100 pt code with 25 modules per side gives 4 pt squares.
    const double module = qr.side / code->size();
    // One path of the dark runs of each row, filled at once, so no seams show between squares.
    QPainterPath path;
    // Runs in neighbouring rows touch along their edges; winding fill keeps every covered area
    // dark when the path is filled.
    path.setFillRule(Qt::WindingFill);
    for (int row = 0; row < code->size(); ++row) {
      for (int col = 0; col < code->size();) {
        if (!code->dark(col, row)) {
          ++col;
          continue;
        }
        const int start = col;
        while (col < code->size() && code->dark(col, row)) ++col;
        path.addRect(QRectF((left + start * module) * k_, (y + row * module) * k_,
                            (col - start) * module * k_, module * k_));
      }
    }
    painter_.fillPath(path, Qt::black);
  }

  // Advances by the same heightOf that measures blocks, so painted positions match the measured
  // heights of cells and rows.
  void paint(const std::vector<Block>& blocks, double x, double y, double width) {
    for (const Block& block : blocks) {
      paint(block, x, y, width);
      y += heightOf(block, width);
    }
  }

  void paint(const Block& block, double x, double y, double width) {
    std::visit(
        Overloaded{
            [&](const Text& text) {
              draw(lay(text.text, text.style, width, text.align, true), x, y);
            },
            [](const Gap&) {},
            [&](const Rule& rule) { fill(x, y + rule.above, width, rule.thickness, rule.color); },
            [&](const Bar& bar) { fill(x, y, width, bar.height, bar.color); },
            [&](const Qr& qr) { paintQr(qr, x, y, width); },
            [&](const Table& table) { paintTable(table, x, y, width); },
            [&](const Row& row) {
              const RowPlan plan = planRow(row, width);
              double cellX = x;
              for (std::size_t i = 0; i < row.cells.size(); ++i) {
                // Each cell paints its own blocks at the row's top plus its planned offset, inside
                // its planned width.
                paint(row.cells[i].content, cellX, y + plan.offsets[i], plan.widths[i]);
                cellX += plan.widths[i];
              }
            },
        },
        block.node);
  }

  // --- Pages --------------------------------------------------------------------------------

  void makeRoom(double height) {
    // Breaks only when the block does not fit and the cursor is not already at the top. A block
    // taller than a page is painted from the top and runs past the foot rather than opening page
    // after page.
    if (y_ + height > bottom_ + kEpsilon && y_ > top_ + kEpsilon) newPage();
  }

  void newPage() {
    // A failed page break is recorded and reported by flow and end, while painting continues at
    // the top.
    if (!writer_.newPage()) failed_ = true;
    y_ = top_;
  }

  // Header and first row go together; a row that does not fit starts a page, which repeats the
  // header.
  void flowTable(const Table& table) {
    // Column widths and the header are laid out once and reused on every page the table reaches.
    const auto widths = columnWidths(table, width_);
    const LaidRow header = layRow(table.header, table.headerStyle, table, widths);
    auto paintHeader = [&] {
      paintRow(header, widths, left_, y_, table.headerFill, headerRule(table));
      y_ += header.height;
    };
    // A table without rows still shows its header.
    if (table.rows.empty()) {
      makeRoom(header.height);
      paintHeader();
      return;
    }
    bool headerOnPage = false;
    for (const auto& texts : table.rows) {
      const LaidRow row = layRow(texts, table.cellStyle, table, widths);
      if (!headerOnPage) {
        // The header and first row are made room for together, so a header never sits alone at a
        // page's foot.
        makeRoom(header.height + row.height);
        paintHeader();
        headerOnPage = true;
      } else if (y_ + row.height > bottom_ + kEpsilon) {
        newPage();
        paintHeader();
      }
      paintRow(row, widths, left_, y_, std::nullopt, table.rowRules);
      y_ += row.height;
    }
  }

  QPdfWriter& writer_;
  const DocumentFonts& fonts_;
  // Held by reference, so the Document's page must outlive the Renderer, as it does inside
  // renderPdf.
  const Page& page_;
  const double k_;  // device units per point
  QPainter painter_;
  // Keyed by size in hundredths of a point and boldness.
  std::map<std::pair<long, bool>, StyleFont> styleFonts_;
  // Positions in points: left_ and width_ bound the content area, top_ and bottom_ the usable
  // height of a page, and y_ is the cursor between them.
  double left_ = 0, width_ = 0, top_ = 0, bottom_ = 0, y_ = 0;
  bool failed_ = false;
};

// QPdfWriter writes the media box in whole points. Receipts must be exactly 48 or 72 mm wide
// (384 or 576 printer dots), so the box gets the exact size back, in text of the same length
// so that the file's cross-reference offsets stay right.
void exactMediaBoxes(QByteArray& pdf, double width, double height) {
  static const QByteArray kKey = "/MediaBox [0 0 ";
  // The new number keeps the old text's length and number of decimals, left-padded with zeros. For
  // a six-character field with two decimals, 36.5 becomes "036.50". A number that needs more
  // characters leaves the field unchanged.
  auto replaceNumber = [&](qsizetype from, qsizetype to, double value) {
    const qsizetype length = to - from;
    const qsizetype dot = pdf.indexOf('.', from);
    const int decimals = dot >= 0 && dot < to ? int(to - dot - 1) : 0;
    QByteArray text = QByteArray::number(value, 'f', decimals);
    if (text.size() > length) return;
    pdf.replace(from, length, text.rightJustified(length, '0'));
  };
  // Visits every media box, one per page, each found by the search continuing after the previous
  // match.
  for (qsizetype at = pdf.indexOf(kKey); at >= 0; at = pdf.indexOf(kKey, at + 1)) {
    const qsizetype first = at + kKey.size();
    const qsizetype space = pdf.indexOf(' ', first);
    const qsizetype close = pdf.indexOf(']', first);
    // Skips a match whose two numbers are not laid out as "width height]".
    if (space < 0 || close < 0 || space > close) continue;
    replaceNumber(first, space, width);
    replaceNumber(space + 1, close, height);
  }
}

}  // namespace

PdfResult renderPdf(const Document& document) {
  const DocumentFonts& fonts = documentFonts();
  // Font loading failed earlier; its message is returned rather than rendering with other fonts.
  if (!fonts.error.empty()) return PdfResult::failure(fonts.error);

  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  double pageHeight = document.page.height;
  {
    // The writer and renderer live in this scope, so they are gone before the buffer is read
    // below.
    QPdfWriter writer(&buffer);
    writer.setResolution(kResolution);
    writer.setCreator(QStringLiteral("Vantro Kuvi"));
    writer.setTitle(QString::fromStdString(document.title));
    Renderer renderer(writer, fonts, document.page);
    // With no page height, the body is measured first: margins of 10 and 10 with 123.4 pt of
    // content give ceil(143.4) = 144.
    if (pageHeight <= 0) {
      const double content =
          renderer.heightOf(document.body, document.page.width - document.page.margins.left -
                                               document.page.margins.right);
      // Whole points, as the writer keeps them.
      pageHeight = std::ceil(document.page.margins.top + content + document.page.margins.bottom);
    }
    // Short-circuits in order, so flow runs only after a successful begin, and end only after
    // flow.
    if (!renderer.begin(pageHeight) || !renderer.flow(document.body) || !renderer.end())
      return PdfResult::failure(t("The PDF could not be written"));
  }
  QByteArray bytes = buffer.data();
  // Passed pageHeight rather than document.page.height, so an automatically sized page gets its
  // computed height.
  exactMediaBoxes(bytes, document.page.width, pageHeight);
  return {bytes.toStdString(), {}};
}

}  // namespace vk::pdf
