/*
 * Builds the application's look from one colour palette and one table of text styles, and turns
 * both into fonts, a QPalette and a Qt style sheet. Widgets choose a look through dynamic
 * properties ("textStyle", "tone", "variant") that the sheet's selectors match. setTextStyle and
 * setTextColor set those properties and then repolish the widget so the new value takes effect.
 * applyTheme installs the font, palette and sheet on the application; the sheet's arrow and check
 * pictures are drawn from icons into a temporary folder the first time they are needed. A
 * process-wide reduced-motion flag, read by motionMs, turns animation lengths to zero.
 */
#include "ui/theme/theme.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPalette>
#include <QStyle>
#include <QTemporaryDir>
#include <QWidget>
#include <algorithm>
#include <array>

#include "ui/theme/icons.h"

namespace vk::ui {
namespace {

// One palette entry. The colour is stored as 0xRRGGBB with no alpha, so the colours built from it
// are opaque.
struct RoleDef {
  ColorRole role;
  const char* name;  // the value of the "tone" property the style sheet matches
  QRgb rgb;
};

// roleDef indexes this array by the enum's integer value and does not search it, so the rows must
// follow the order of ColorRole exactly. A row out of place gives a role another role's colour and
// tone name.
constexpr std::array<RoleDef, 14> kPalette{{
    {ColorRole::Accent, "accent", 0x34D399},
    {ColorRole::Secondary, "secondary", 0x22D3EE},
    {ColorRole::MoneyIn, "moneyIn", 0x2BF0A0},
    {ColorRole::MoneyOut, "moneyOut", 0xFF4D6D},
    {ColorRole::Warning, "warning", 0xFFB23F},
    {ColorRole::Window, "window", 0x070A12},
    {ColorRole::Surface, "surface", 0x0E1424},
    {ColorRole::Text, "text", 0xE7ECFA},
    {ColorRole::Muted, "muted", 0x93A0BE},
    {ColorRole::Outline, "outline", 0x26324D},
    {ColorRole::Bars, "bars", 0x090D18},
    {ColorRole::Field, "field", 0x111A2E},
    {ColorRole::TotalsTop, "totalsTop", 0x053B2E},
    {ColorRole::TotalsEnd, "totalsEnd", 0x02140F},
}};

// avatarColor cycles through these by index.
const std::array<QColor, 7> kAvatarColors{QColor(0x34D399), QColor(0x22D3EE), QColor(0xFBBF24),
                                          QColor(0xA78BFA), QColor(0xFF7AB6), QColor(0x60A5FA),
                                          QColor(0xF97316)};

// One text style. If capitals is set, the font is switched to all upper case. A non-zero
// letterSpacing is added as absolute spacing in pixels.
struct TextStyleDef {
  TextStyle style;
  const char* name;  // the value of the "textStyle" property the style sheet matches
  int pixelSize;
  QFont::Weight weight;
  bool capitals;
  double letterSpacing;
};

// definitionOf searches this table, so the row order is free. A style with no row here falls back
// to the first row, Body.
constexpr std::array<TextStyleDef, 10> kTextStyles{{
    {TextStyle::Body, "body", 14, QFont::Normal, false, 0},
    {TextStyle::Muted, "muted", 13, QFont::Normal, false, 0},
    {TextStyle::Small, "small", 12, QFont::Medium, false, 0.2},
    {TextStyle::Caption, "caption", 12, QFont::Medium, false, 0.3},
    {TextStyle::Heading, "heading", 15, QFont::Bold, false, 0},
    {TextStyle::Amount, "amount", 15, QFont::ExtraBold, false, 0},
    {TextStyle::Title, "title", 19, QFont::Bold, false, 0.6},
    {TextStyle::Section, "section", 13, QFont::ExtraBold, true, 1.1},
    {TextStyle::Hero, "hero", 36, QFont::ExtraBold, false, 0.3},
    {TextStyle::Chip, "chip", 11, QFont::Bold, false, 0.4},
}};

// A linear search over ten rows. An unlisted style returns Body, so its font and "textStyle"
// property are Body's.
const TextStyleDef& definitionOf(TextStyle style) {
  for (const TextStyleDef& def : kTextStyles)
    if (def.style == style) return def;
  return kTextStyles.front();
}

// A direct index by the enum value, which relies on kPalette following ColorRole's order.
const RoleDef& roleDef(ColorRole role) {
  return kPalette[std::size_t(role)];
}

// The families are given in order of preference, so a glyph missing from an earlier family is
// looked up in a later one.
QStringList fontFamilies() {
  // Roboto for Latin text; Noto covers Devanagari and the other Indian scripts.
  return {QStringLiteral("Roboto"), QStringLiteral("Noto Sans"),
          QStringLiteral("Noto Sans Devanagari")};
}

// The alpha is written as an integer from 0 to 255, the range that rgba() in a Qt style sheet
// reads.
QString css(const QColor& c) {
  return QStringLiteral("rgba(%1, %2, %3, %4)")
      .arg(c.red())
      .arg(c.green())
      .arg(c.blue())
      .arg(c.alpha());
}

// The opacity is clamped to the range 0 to 1 by color() before it is formatted.
QString css(ColorRole role, double opacity = 1.0) {
  return css(color(role, opacity));
}

// Style sheets take pictures only from files. The few the theme draws are written once per run
// into a private folder, in both densities, so their colours still come from the palette.
QString themePicture(const QString& name, Icon icon, ColorRole role, int size) {
  // The function-local static makes the folder on the first call and keeps it until the process
  // ends.
  static QTemporaryDir folder;
  // If the folder could not be made, an empty path is returned.
  if (!folder.isValid()) return {};
  const QString path = QDir(folder.path()).filePath(name + QStringLiteral(".png"));
  // Each name is drawn only once per run. A later call with the same name but a different icon,
  // role or size returns the picture drawn first.
  if (!QFile::exists(path)) {
    iconPixmap(icon, color(role), size, 1.0).save(path);
    // With the "@2x" name, Qt's loader can pick the double-density file on a screen whose device
    // pixel ratio is 2.
    iconPixmap(icon, color(role), size, 2.0)
        .save(QDir(folder.path()).filePath(name + QStringLiteral("@2x.png")));
  }
  return path;
}

bool& reducedMotion() {
  // The one flag shared by setReducedMotion and motionMs.
  static bool reduced = false;
  return reduced;
}

// Muted, caption and small labels share the Muted colour. A chip gets a Secondary fill at 12%
// opacity and a Secondary border at 45% opacity.
QString textRules() {
  using R = ColorRole;
  QString sheet = QStringLiteral(
                      "QLabel[textStyle=\"muted\"], QLabel[textStyle=\"caption\"],"
                      " QLabel[textStyle=\"small\"] { color: %1; }"
                      "QLabel[textStyle=\"hero\"] { color: %2; }"
                      "QLabel[textStyle=\"section\"] { color: %3; }"
                      "QLabel[textStyle=\"chip\"] { color: %4; background: %5;"
                      " border: 1px solid %6; border-radius: 9px; padding: 1px 8px; }")
                      .arg(css(R::Muted), css(R::Accent), css(R::Text), css(R::Secondary),
                           css(R::Secondary, 0.12), css(R::Secondary, 0.45));
  // A tone overrides the style's colour; it comes after the style rules so it wins.
  for (const RoleDef& def : kPalette)
    sheet += QStringLiteral("QLabel[tone=\"%1\"] { color: %2; }")
                 .arg(QString::fromLatin1(def.name), css(def.role));
  return sheet;
}

// The placeholders are filled from the lowest number up. The first arg fills %1 and %2, the int
// fills %3, and the seven-argument arg fills %4 to %10, so %10 gets Muted. When adding a
// placeholder, keep this numbering in step with the calls.
QString fieldRules(const Metrics& m) {
  using R = ColorRole;
  return QStringLiteral(
             "QLineEdit, QComboBox, QPlainTextEdit { background: %1; border: 1px solid %2;"
             " border-radius: %3px; padding: 9px 12px; color: %4;"
             " selection-background-color: %5; }"
             "QLineEdit:focus, QComboBox:focus, QComboBox:on, QPlainTextEdit:focus {"
             " border: 1px solid %6; }"
             "QLineEdit:disabled, QComboBox:disabled { color: %10; }"
             "QComboBox::drop-down { border: none; width: 34px; }"
             "QComboBox::down-arrow { image: url(\"%8\"); width: 18px; height: 18px; }"
             "QComboBox::down-arrow:on { image: url(\"%9\"); }"
             "QComboBox QAbstractItemView { background: %7; border: 1px solid %2; color: %4;"
             " selection-background-color: %5; selection-color: %4; outline: 0; padding: 4px; }")
      .arg(css(R::Field), css(R::Outline))
      .arg(m.radiusButton)
      .arg(css(R::Text), css(R::Accent, 0.25), css(R::Accent, 0.8), css(R::Surface),
           themePicture(QStringLiteral("arrow-down"), Icon::DropDown, R::Muted, 18),
           themePicture(QStringLiteral("arrow-down-open"), Icon::DropDown, R::Accent, 18),
           css(R::Muted));
}

// Each focus rule takes 1px off the padding to make up for the thicker border, so a button does
// not change size when it gains focus. For example, a 1px border with 10px 18px padding and a 2px
// border with 9px 17px padding both come to 11px and 19px.
QString buttonRules(const Metrics& m) {
  using R = ColorRole;
  // Focus is always visible: a ring in the secondary colour, which no button uses otherwise.
  QString sheet = QStringLiteral(
                      "QPushButton { background: %1; border: 1px solid %2; border-radius: %3px;"
                      " padding: 10px 18px; color: %4; }"
                      "QPushButton:hover { border-color: %5; }"
                      "QPushButton:focus { border: 2px solid %6; padding: 9px 17px; }"
                      "QPushButton:disabled { color: %7; }")
                      .arg(css(R::Field), css(R::Outline))
                      .arg(m.radiusButton)
                      .arg(css(R::Text), css(R::Accent, 0.6), css(R::Secondary), css(R::Muted));
  // lighter(112) and darker(115) give the hover and pressed shades as 12% lighter and 15% darker
  // than Accent. The primary focus ring uses Text rather than Secondary.
  sheet +=
      QStringLiteral(
          "QPushButton[variant=\"primary\"] { background: %1; border: 1px solid %1;"
          " color: %2; font-weight: bold; padding: 12px 20px; }"
          "QPushButton[variant=\"primary\"]:hover { background: %3; }"
          "QPushButton[variant=\"primary\"]:pressed { background: %4; }"
          "QPushButton[variant=\"primary\"]:focus { border: 2px solid %5;"
          " padding: 11px 19px; }"
          "QPushButton[variant=\"primary\"]:disabled { background: %6; border-color: %6;"
          " color: %7; }")
          .arg(css(R::Accent), css(R::Window), css(color(R::Accent).lighter(112)),
               css(color(R::Accent).darker(115)), css(R::Text), css(R::Outline), css(R::Muted));
  // A primary button takes the colour of its tone (setTextColor): Save in red for money going
  // out, "Cash in" in green.
  for (const R role : {R::MoneyIn, R::MoneyOut}) {
    // The tone name comes from the palette table, so it matches the value that setTextColor
    // writes.
    const QString tone = QString::fromLatin1(roleDef(role).name);
    // The selector with both variant and tone is more specific than plain primary, so its
    // background wins.
    sheet += QStringLiteral(
                 "QPushButton[variant=\"primary\"][tone=\"%1\"] { background: %2;"
                 " border-color: %2; }"
                 "QPushButton[variant=\"primary\"][tone=\"%1\"]:hover { background: %3; }"
                 "QPushButton[variant=\"primary\"][tone=\"%1\"]:pressed { background: %4; }"
                 "QPushButton[variant=\"primary\"][tone=\"%1\"]:focus { border: 2px solid %5;"
                 " padding: 11px 19px; }")
                 .arg(tone, css(role), css(color(role).lighter(112)), css(color(role).darker(115)),
                      css(R::Text));
  }
  // The danger fill is MoneyOut at 14% opacity, rising to 24% on hover.
  sheet += QStringLiteral(
               "QPushButton[variant=\"danger\"] { background: %1; border: 1px solid %2;"
               " color: %3; font-weight: bold; }"
               "QPushButton[variant=\"danger\"]:hover { background: %4; }"
               "QPushButton[variant=\"danger\"]:focus { border: 2px solid %5; }")
               .arg(css(R::MoneyOut, 0.14), css(R::MoneyOut, 0.7), css(R::MoneyOut),
                    css(R::MoneyOut, 0.24), css(R::Text));
  sheet += QStringLiteral(
               "QPushButton[variant=\"flat\"] { background: transparent; border: 1px solid"
               " transparent; color: %1; font-weight: bold; padding: 8px 12px; }"
               "QPushButton[variant=\"flat\"]:hover { background: %2; }"
               "QPushButton[variant=\"flat\"]:focus { border: 2px solid %3; padding: 7px 11px; }")
               .arg(css(R::Accent), css(R::Accent, 0.12), css(R::Secondary));
  // A radius of half the key side makes the key round. For example, a pinKeySize of 64 gives a
  // radius of 32.
  sheet += QStringLiteral(
               "QPushButton[variant=\"pinKey\"] { background: %1; border: 1px solid %2;"
               " border-radius: %3px; padding: 0px; font-size: 24px; font-weight: 600; }"
               "QPushButton[variant=\"pinKey\"]:hover { border-color: %4; }"
               "QPushButton[variant=\"pinKey\"]:pressed { background: %5; }"
               "QPushButton[variant=\"pinKey\"]:focus { border: 2px solid %6; }")
               .arg(css(R::Field), css(R::Outline))
               .arg(m.pinKeySize / 2)
               .arg(css(R::Accent, 0.6), css(R::Accent, 0.22), css(R::Secondary));
  // The menu indicator's picture and width are cleared, so a tool button with a menu shows no
  // arrow.
  sheet += QStringLiteral(
               "QToolButton { background: transparent; border: 1px solid transparent;"
               " border-radius: %1px; padding: 6px 10px; color: %2; }"
               "QToolButton:hover, QToolButton:pressed, QToolButton:open { background: %3;"
               " border-color: %4; }"
               "QToolButton:focus { border: 2px solid %5; }"
               "QToolButton::menu-indicator { image: none; width: 0px; }")
               .arg(m.radiusButton)
               .arg(css(R::Text), css(R::Field), css(R::Outline), css(R::Secondary));
  return sheet;
}

// The app bar is matched by its object name "appBar".
QString chromeRules() {
  using R = ColorRole;
  QString sheet = QStringLiteral(
                      "QFrame#appBar { background: %1; border: none;"
                      " border-bottom: 1px solid %2; }")
                      .arg(css(R::Bars), css(R::Accent, 0.45));
  // The checked indicator uses the check picture drawn in Accent. Unchecked items show no picture.
  sheet += QStringLiteral(
               "QMenu { background: %1; border: 1px solid %2; padding: 6px; }"
               "QMenu::item { padding: 8px 28px 8px 6px; border-radius: 8px; color: %3; }"
               "QMenu::item:selected { background: %4; }"
               "QMenu::indicator { width: 20px; height: 20px; padding-left: 6px; }"
               "QMenu::indicator:checked { image: url(\"%5\"); }"
               "QMenu::indicator:unchecked { image: none; }")
               .arg(css(R::Surface), css(R::Outline), css(R::Text), css(R::Accent, 0.16),
                    themePicture(QStringLiteral("menu-check"), Icon::Check, R::Accent, 20));
  sheet += QStringLiteral(
               "QToolTip { background: %1; color: %2; border: 1px solid %3;"
               " padding: 4px 8px; }")
               .arg(css(R::Surface), css(R::Text), css(R::Outline));
  // The arrow buttons are set to zero height, so only the handle shows.
  sheet += QStringLiteral(
               "QScrollBar:vertical { background: transparent; width: 10px; margin: 2px; }"
               "QScrollBar::handle:vertical { background: %1; border-radius: 3px;"
               " min-height: 32px; }"
               "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0px; }"
               "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }")
               .arg(css(R::Outline));
  sheet += QStringLiteral(
      "QListView, QTreeView, QTableView { background: transparent; border: none; outline: 0; }");
  return sheet;
}

}  // namespace

// Always opaque, because the palette stores no alpha.
QColor color(ColorRole role) {
  return QColor(roleDef(role).rgb);
}

// The opacity is clamped before use. For example, 1.5 becomes fully opaque and -0.2 becomes fully
// transparent.
QColor color(ColorRole role, double opacity) {
  QColor c = color(role);
  c.setAlphaF(float(std::clamp(opacity, 0.0, 1.0)));
  return c;
}

// A per-channel mix with weight a, where the input alphas are ignored and the result is opaque.
// For example, black below, white on top and an opacity of 0.25 give each channel 0.25.
QColor over(const QColor& below, const QColor& top, double opacity) {
  const float a = float(std::clamp(opacity, 0.0, 1.0));
  QColor mixed;
  mixed.setRgbF(below.redF() * (1 - a) + top.redF() * a,
                below.greenF() * (1 - a) + top.greenF() * a,
                below.blueF() * (1 - a) + top.blueF() * a);
  return mixed;
}

// The index wraps around the seven colours. For example, index 9 gives 9 % 7 = 2.
const QColor& avatarColor(int index) {
  return kAvatarColors[std::size_t(index) % kAvatarColors.size()];
}
int avatarColorCount() {
  return int(kAvatarColors.size());
}

// Built once from Metrics' default values and shared for the life of the process.
const Metrics& metrics() {
  static const Metrics instance;
  return instance;
}

void setReducedMotion(bool reduced) {
  reducedMotion() = reduced;
}
// Returns 0 while reduced motion is on, so an animation with that length ends at once.
int motionMs(int ms) {
  return reducedMotion() ? 0 : ms;
}

// The size is rounded to the nearest whole pixel. For example, 14.5 becomes 15.
QFont themeFont(double pixelSize, QFont::Weight weight) {
  QFont f;
  f.setFamilies(fontFamilies());
  f.setPixelSize(int(pixelSize + 0.5));
  f.setWeight(weight);
  return f;
}

QFont font(TextStyle style) {
  const TextStyleDef& def = definitionOf(style);
  QFont f = themeFont(def.pixelSize, def.weight);
  if (def.capitals) f.setCapitalization(QFont::AllUppercase);
  if (def.letterSpacing != 0) f.setLetterSpacing(QFont::AbsoluteSpacing, def.letterSpacing);
  return f;
}

// The font is set directly. The property lets the sheet's textStyle rules colour the label. Qt
// does not re-apply a sheet when a dynamic property changes, hence the repolish.
void setTextStyle(QWidget* widget, TextStyle style) {
  widget->setFont(font(style));
  widget->setProperty("textStyle", QString::fromLatin1(definitionOf(style).name));
  repolish(widget);
}

QLabel* styledLabel(const QString& text, TextStyle style, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  setTextStyle(label, style);
  return label;
}

// The early return skips a repolish when the tone is already set.
void setTextColor(QWidget* widget, ColorRole role) {
  const QString tone = QString::fromLatin1(roleDef(role).name);
  if (widget->property("tone").toString() == tone) return;
  widget->setProperty("tone", tone);
  repolish(widget);
}

// Unpolish and then polish make the style re-read the sheet rules for the widget's current
// properties. update() schedules the repaint.
void repolish(QWidget* widget) {
  widget->style()->unpolish(widget);
  widget->style()->polish(widget);
  widget->update();
}

// The rule groups are appended in order. When two rules are equally specific, the later one wins,
// which is why the tone rules come after the text-style rules.
QString styleSheet() {
  const Metrics& m = metrics();
  QString sheet = QStringLiteral("QWidget { color: %1; }").arg(css(ColorRole::Text));
  sheet += QStringLiteral("QMainWindow, QDialog { background: %1; }").arg(css(ColorRole::Window));
  sheet += QStringLiteral(
      "QScrollArea, QScrollArea > QWidget > QWidget#scrollContent { background: transparent; "
      "border: none; }");
  sheet += textRules();
  sheet += fieldRules(m);
  sheet += buttonRules(m);
  sheet += chromeRules();
  return sheet;
}

// The palette covers the parts that the sheet does not style. The sheet is set last; building it
// draws the theme pictures, which needs the application that this function receives.
void applyTheme(QApplication& app) {
  app.setFont(ui::font(TextStyle::Body));
  QPalette palette;
  palette.setColor(QPalette::Window, color(ColorRole::Window));
  palette.setColor(QPalette::WindowText, color(ColorRole::Text));
  palette.setColor(QPalette::Base, color(ColorRole::Field));
  palette.setColor(QPalette::AlternateBase, color(ColorRole::Surface));
  palette.setColor(QPalette::Text, color(ColorRole::Text));
  palette.setColor(QPalette::PlaceholderText, color(ColorRole::Muted));
  palette.setColor(QPalette::Button, color(ColorRole::Field));
  palette.setColor(QPalette::ButtonText, color(ColorRole::Text));
  palette.setColor(QPalette::Highlight, color(ColorRole::Accent));
  palette.setColor(QPalette::HighlightedText, color(ColorRole::Window));
  palette.setColor(QPalette::ToolTipBase, color(ColorRole::Surface));
  palette.setColor(QPalette::ToolTipText, color(ColorRole::Text));
  palette.setColor(QPalette::Link, color(ColorRole::Accent));
  app.setPalette(palette);
  app.setStyleSheet(styleSheet());
}

}  // namespace vk::ui
