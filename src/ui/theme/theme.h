// The one look of the program: named colour roles, metrics and fonts. Screens and widgets take
// every colour, size and font from here and never spell one out themselves.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QApplication;
class QLabel;
class QWidget;

namespace vk::ui {

// The dark head-up-display palette; each role always means the same thing.
enum class ColorRole {
  Accent,     // buttons, selection, icons, section markers, glows
  Secondary,  // the second glow; syncing, invitations
  MoneyIn,    // money coming to the user
  MoneyOut,   // money going out; errors, delete
  Warning,    // not backed up, offline, waiting changes
  Window,     // behind everything
  Surface,    // cards, dialogs, sheets, menus
  Text,       // normal text
  Muted,      // secondary text, unselected icons
  Outline,    // borders, dividers
  Bars,       // app bar and navigation background
  Field,      // input fields, chips, notices
};

QColor color(ColorRole role);
// The role's colour at an opacity from 0 to 1.
QColor color(ColorRole role, double opacity);

// The name-avatar colours, in the order in which names pick them.
const QColor& avatarColor(int index);
int avatarColorCount();

struct Metrics {
  int radiusButton = 12;
  int radiusCard = 16;
  int radiusDialog = 18;
  int radiusChip = 20;
  int radiusSheet = 22;
  int gap = 12;          // between tiles, rows and fields
  int smallGap = 6;      // between a caption and its field
  int pagePadding = 24;  // around a page's content
  int formWidth = 560;   // the widest a form column grows
  int appBarHeight = 60;
  int iconSize = 20;
  int bookNameWidth = 320;  // the book button's name is cut beyond this
  int sheetWidth = 380;
  int gridStep = 36;    // the background grid
  int glowMargin = 10;  // room around a panel for its glow
};
const Metrics& metrics();

// Text styles; each has one font and one colour.
enum class TextStyle {
  Body,     // normal text
  Muted,    // secondary lines under a title
  Caption,  // small label above a field
  Heading,  // card and row titles
  Title,    // app-bar title and page titles
  Section,  // capitals, letter-spaced: section and sheet headings
  Hero,     // the product name on the first-run page
  Chip,     // small role and status chips
};

QFont font(TextStyle style);
// Gives the widget the style's font and the matching colour from the style sheet.
void setTextStyle(QWidget* widget, TextStyle style);

// A label in the style, made in one step.
QLabel* styledLabel(const QString& text, TextStyle style, QWidget* parent);

// Makes the style sheet look at the widget's properties again after they changed.
void repolish(QWidget* widget);

// Fonts, palette and style sheet for the whole application.
void applyTheme(QApplication& app);
QString styleSheet();

}  // namespace vk::ui
