// The one look of the program: named colour roles, metrics, fonts, motion and the style sheet.
// Screens and widgets take every colour, size and font from here and never spell one out.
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
  Accent,     // buttons, selection, icons, section markers, PIN dots, glows
  Secondary,  // the second glow; syncing, invitations
  MoneyIn,    // "You'll get", cash in, "Backed up", amounts owed to the user
  MoneyOut,   // "You'll give", cash out, wrong PIN, overdue, delete
  Warning,    // not backed up, offline, waiting changes, printer messages
  Window,     // behind everything
  Surface,    // cards, dialogs, sheets, menus
  Text,       // normal text
  Muted,      // secondary text, unselected icons
  Outline,    // borders, dividers
  Bars,       // app bar and navigation background
  Field,      // input fields, chips, notices
  TotalsTop,  // the totals bar's gradient, top left
  TotalsEnd,  // ... to bottom right
};

QColor color(ColorRole role);
// The role's colour at an opacity from 0 to 1.
QColor color(ColorRole role, double opacity);
// `top` at `opacity` laid over the opaque `below`: an opaque colour.
QColor over(const QColor& below, const QColor& top, double opacity);

// The name-avatar colours, in the order in which names pick them.
const QColor& avatarColor(int index);
int avatarColorCount();

struct Metrics {
  // Corners.
  int radiusButton = 12;  // buttons and inputs
  int radiusCard = 16;    // cards and panels
  int radiusDialog = 18;
  int radiusChip = 20;
  int radiusSheet = 22;  // top corners of bottom sheets
  int radiusTotals = 18;
  // Spacing.
  int gap = 12;          // between tiles, rows and fields
  int smallGap = 6;      // between a caption and its field
  int pagePadding = 24;  // around a page's content
  int glowMargin = 10;   // room around a panel for its glow
  // Sizes.
  int formWidth = 560;  // the widest a form column grows
  int appBarHeight = 60;
  int iconSize = 20;
  int bookNameWidth = 320;   // the book button's name is cut beyond this
  int gridStep = 36;         // the background grid
  int railBreakpoint = 900;  // from this window width on, the tabs sit in a rail on the left
  int railWidth = 104;
  int bottomBarHeight = 64;
  int listRowHeight = 64;  // a two-line list row with an avatar
  int avatarSize = 40;
  int sheetMaxWidth = 640;  // sheets are centred and no wider on a wide window
  int dialogWidth = 420;
  int noticeMaxWidth = 560;
  int pinKeySize = 64;
  int pageMaxWidth = 880;  // the column of a list page on a wide window
  int chipHeight = 34;     // filter and choice chips
  int fabHeight = 52;      // the floating add button
  // Motion, in milliseconds.
  int sheetSlideMs = 220;
  int noticeMs = 4000;        // a notice stays this long
  int noticeActionMs = 6000;  // ... or this long when it offers an action such as "Undo"
  int pinDeliverMs = 120;     // the fourth PIN dot is seen filled before the PIN is checked
};
const Metrics& metrics();

// Tests and people who ask for reduced motion get no slide animations.
void setReducedMotion(bool reduced);
// The duration to animate with: the given one, or 0 under reduced motion.
int motionMs(int ms);

// Text styles; each has one font and one colour.
enum class TextStyle {
  Body,     // normal text
  Muted,    // secondary lines under a title
  Small,    // small secondary text: captions under amounts, hints
  Caption,  // small label above a field
  Heading,  // card and row titles
  Amount,   // amounts in lists and labels: 15, extra-bold
  Title,    // app-bar title and page titles: 19, letter-spaced
  Section,  // capitals, letter-spaced: section, card and sheet headings
  Hero,     // the product name on the first-run page
  Chip,     // small role and status chips
};

QFont font(TextStyle style);
// A font of the theme's families at a pixel size and weight.
QFont themeFont(double pixelSize, QFont::Weight weight = QFont::Normal);
// Gives the widget the style's font and the matching colour from the style sheet.
void setTextStyle(QWidget* widget, TextStyle style);

// A label in the style, made in one step.
QLabel* styledLabel(const QString& text, TextStyle style, QWidget* parent);
// Gives a label the text colour of a role instead of its style's colour.
void setTextColor(QWidget* widget, ColorRole role);

// Makes the style sheet look at the widget's properties again after they changed.
void repolish(QWidget* widget);

// Fonts, palette and style sheet for the whole application.
void applyTheme(QApplication& app);
QString styleSheet();

}  // namespace vk::ui
