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

constexpr std::array<QRgb, 12> kPalette{
    0x34D399,  // Accent
    0x22D3EE,  // Secondary
    0x2BF0A0,  // MoneyIn
    0xFF4D6D,  // MoneyOut
    0xFFB23F,  // Warning
    0x070A12,  // Window
    0x0E1424,  // Surface
    0xE7ECFA,  // Text
    0x93A0BE,  // Muted
    0x26324D,  // Outline
    0x090D18,  // Bars
    0x111A2E,  // Field
};

const std::array<QColor, 7> kAvatarColors{QColor(0x34D399), QColor(0x22D3EE), QColor(0xFBBF24),
                                          QColor(0xA78BFA), QColor(0xFF7AB6), QColor(0x60A5FA),
                                          QColor(0xF97316)};

struct TextStyleDef {
  TextStyle style;
  const char* name;  // the value of the "textStyle" property the style sheet matches
  int pixelSize;
  QFont::Weight weight;
  bool capitals;
  double letterSpacing;
};

constexpr std::array<TextStyleDef, 8> kTextStyles{{
    {TextStyle::Body, "body", 14, QFont::Normal, false, 0},
    {TextStyle::Muted, "muted", 13, QFont::Normal, false, 0},
    {TextStyle::Caption, "caption", 12, QFont::Medium, false, 0.3},
    {TextStyle::Heading, "heading", 15, QFont::Bold, false, 0},
    {TextStyle::Title, "title", 19, QFont::Bold, false, 0.6},
    {TextStyle::Section, "section", 13, QFont::Bold, true, 1.1},
    {TextStyle::Hero, "hero", 36, QFont::ExtraBold, false, 0.3},
    {TextStyle::Chip, "chip", 11, QFont::Bold, false, 0.4},
}};

const TextStyleDef& definitionOf(TextStyle style) {
  for (const TextStyleDef& def : kTextStyles)
    if (def.style == style) return def;
  return kTextStyles.front();
}

QStringList fontFamilies() {
  // Roboto for Latin text; Noto covers Devanagari and the other Indian scripts.
  return {QStringLiteral("Roboto"), QStringLiteral("Noto Sans"),
          QStringLiteral("Noto Sans Devanagari")};
}

QString css(const QColor& c) {
  return QStringLiteral("rgba(%1, %2, %3, %4)")
      .arg(c.red())
      .arg(c.green())
      .arg(c.blue())
      .arg(c.alpha());
}

QString css(ColorRole role, double opacity = 1.0) {
  return css(color(role, opacity));
}

// Style sheets take pictures only from files. The few the theme draws are written once per run
// into a private folder, in both densities, so their colours still come from the palette.
QString themePicture(const QString& name, Icon icon, ColorRole role, int size) {
  static QTemporaryDir folder;
  if (!folder.isValid()) return {};
  const QString path = QDir(folder.path()).filePath(name + QStringLiteral(".png"));
  if (!QFile::exists(path)) {
    iconPixmap(icon, color(role), size, 1.0).save(path);
    iconPixmap(icon, color(role), size, 2.0)
        .save(QDir(folder.path()).filePath(name + QStringLiteral("@2x.png")));
  }
  return path;
}

}  // namespace

QColor color(ColorRole role) {
  return QColor(kPalette[std::size_t(role)]);
}

QColor color(ColorRole role, double opacity) {
  QColor c = color(role);
  c.setAlphaF(float(std::clamp(opacity, 0.0, 1.0)));
  return c;
}

const QColor& avatarColor(int index) {
  return kAvatarColors[std::size_t(index) % kAvatarColors.size()];
}
int avatarColorCount() {
  return int(kAvatarColors.size());
}

const Metrics& metrics() {
  static const Metrics instance;
  return instance;
}

QFont font(TextStyle style) {
  const TextStyleDef& def = definitionOf(style);
  QFont f;
  f.setFamilies(fontFamilies());
  f.setPixelSize(def.pixelSize);
  f.setWeight(def.weight);
  if (def.capitals) f.setCapitalization(QFont::AllUppercase);
  if (def.letterSpacing != 0) f.setLetterSpacing(QFont::AbsoluteSpacing, def.letterSpacing);
  return f;
}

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

void repolish(QWidget* widget) {
  widget->style()->unpolish(widget);
  widget->style()->polish(widget);
  widget->update();
}

QString styleSheet() {
  const Metrics& m = metrics();
  using R = ColorRole;
  QString sheet;
  sheet += QStringLiteral("QWidget { color: %1; }").arg(css(R::Text));
  sheet += QStringLiteral("QMainWindow, QDialog { background: %1; }").arg(css(R::Window));
  sheet += QStringLiteral(
      "QScrollArea, QScrollArea > QWidget > QWidget#scrollContent { background: transparent; "
      "border: none; }");

  // Text styles: the font comes from font(), the colour from here.
  sheet += QStringLiteral(
               "QLabel[textStyle=\"muted\"], QLabel[textStyle=\"caption\"] { color: %1; }"
               "QLabel[textStyle=\"hero\"] { color: %2; }"
               "QLabel[textStyle=\"section\"] { color: %3; }"
               "QLabel[textStyle=\"chip\"] { color: %4; background: %5; border: 1px solid %6;"
               " border-radius: 9px; padding: 1px 8px; }")
               .arg(css(R::Muted), css(R::Accent), css(R::Text), css(R::Secondary),
                    css(R::Secondary, 0.12), css(R::Secondary, 0.45));
  sheet += QStringLiteral("QLabel[accent=\"true\"] { color: %1; }").arg(css(R::Accent));

  // Fields.
  sheet += QStringLiteral(
               "QLineEdit, QComboBox { background: %1; border: 1px solid %2; border-radius: %3px;"
               " padding: 9px 12px; color: %4; selection-background-color: %5; }"
               "QLineEdit:focus, QComboBox:focus, QComboBox:on { border: 1px solid %6; }"
               "QComboBox::drop-down { border: none; width: 34px; }"
               "QComboBox::down-arrow { image: url(\"%8\"); width: 18px; height: 18px; }"
               "QComboBox::down-arrow:on { image: url(\"%9\"); }"
               "QComboBox QAbstractItemView { background: %7; border: 1px solid %2; color: %4;"
               " selection-background-color: %5; selection-color: %4; outline: 0; padding: 4px; }")
               .arg(css(R::Field), css(R::Outline))
               .arg(m.radiusButton)
               .arg(css(R::Text), css(R::Accent, 0.25), css(R::Accent, 0.7), css(R::Surface),
                    themePicture(QStringLiteral("arrow-down"), Icon::DropDown, R::Muted, 18),
                    themePicture(QStringLiteral("arrow-down-open"), Icon::DropDown, R::Accent, 18));

  // Buttons.
  sheet += QStringLiteral(
               "QPushButton { background: %1; border: 1px solid %2; border-radius: %3px;"
               " padding: 10px 18px; color: %4; }"
               "QPushButton:hover { border-color: %5; }"
               "QPushButton[variant=\"primary\"] { background: %6; border: 1px solid %6;"
               " color: %7; font-weight: bold; padding: 12px 20px; }"
               "QPushButton[variant=\"primary\"]:hover { background: %8; }"
               "QPushButton[variant=\"primary\"]:pressed { background: %9; }")
               .arg(css(R::Field), css(R::Outline))
               .arg(m.radiusButton)
               .arg(css(R::Text), css(R::Accent, 0.6), css(R::Accent), css(R::Window),
                    css(color(R::Accent).lighter(112)), css(color(R::Accent).darker(115)));
  sheet += QStringLiteral(
               "QToolButton { background: transparent; border: 1px solid transparent;"
               " border-radius: %1px; padding: 6px 10px; color: %2; }"
               "QToolButton:hover, QToolButton:pressed, QToolButton:open { background: %3;"
               " border-color: %4; }"
               "QToolButton::menu-indicator { image: none; width: 0px; }")
               .arg(m.radiusButton)
               .arg(css(R::Text), css(R::Field), css(R::Outline));

  // Bars, menus, tool tips, scroll bars.
  sheet += QStringLiteral(
               "QFrame#appBar { background: %1; border: none;"
               " border-bottom: 1px solid %2; }")
               .arg(css(R::Bars), css(R::Accent, 0.45));
  sheet += QStringLiteral(
               "QMenu { background: %1; border: 1px solid %2; padding: 6px; }"
               "QMenu::item { padding: 8px 28px 8px 8px; border-radius: 8px; color: %3; }"
               "QMenu::item:selected { background: %4; }"
               "QMenu::indicator { width: 18px; height: 18px; padding-left: 4px; }")
               .arg(css(R::Surface), css(R::Outline), css(R::Text), css(R::Accent, 0.16));
  sheet += QStringLiteral(
               "QToolTip { background: %1; color: %2; border: 1px solid %3;"
               " padding: 4px 8px; }")
               .arg(css(R::Surface), css(R::Text), css(R::Outline));
  sheet += QStringLiteral(
               "QScrollBar:vertical { background: transparent; width: 10px; margin: 2px; }"
               "QScrollBar::handle:vertical { background: %1; border-radius: 3px;"
               " min-height: 32px; }"
               "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0px; }"
               "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }")
               .arg(css(R::Outline));
  return sheet;
}

void applyTheme(QApplication& app) {
  app.setFont(font(TextStyle::Body));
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
