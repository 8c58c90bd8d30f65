// The symbols the screens show, drawn as vectors in the colour the caller asks for.
#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

class QPainter;

namespace vk::ui {

enum class Icon {
  Shop,       // a business book
  People,     // a personal book
  Translate,  // the language choice
  Wallet,     // the product mark
  Check,      // the current choice in a list
  DropDown,   // opens a list
  Back,       // back to the page below
  Close,      // closes a sheet or a notice
  Plus,       // adds something
  Search,     // the search field
  Lock,       // the lock screen
  Backspace,  // the PIN pad's delete key
  Khata,      // the khata tab: an account book
  Bills,      // the bills tab: a receipt
  Cashbook,   // the cashbook tab: notes and coins
  Reports,    // the reports tab: a bar chart
  More,       // the more tab: a grid of squares
  CloudOff,   // not backed up
  CloudSync,  // syncing
  CloudUp,    // changes waiting to be sent
  CloudDone,  // backed up
  Inbox,      // nothing here yet
  ChevronRight,
  Truck,     // a purchase bill
  Return,    // a credit note (sales return)
  Edit,      // a pencil: edit what is shown
  Delete,    // a bin: delete what is shown
  Share,     // hand a file to another application
  Print,     // a printer
  Chat,      // a message (WhatsApp)
  Barcode,   // a scanner's code
  Calendar,  // a date button
};

// Draws the symbol into a square of the given side at the painter's origin.
void paintIcon(QPainter& painter, Icon icon, const QColor& colour, double size);
// The symbol at the given size in logical pixels, sharp on high-density screens.
QPixmap iconPixmap(Icon icon, const QColor& colour, int size, qreal devicePixelRatio = 1.0);
QIcon makeIcon(Icon icon, const QColor& colour, int size = 24);

// The symbol of a book's kind.
inline Icon bookIcon(bool personal) {
  return personal ? Icon::People : Icon::Shop;
}

}  // namespace vk::ui
