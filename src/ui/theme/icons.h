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
  Item,      // a stock item: a parcel
  StockIn,   // stock coming in: an arrow down into a tray
  StockOut,  // stock going out: an arrow up out of a tray

  PersonAdd,      // adds a customer, supplier or person
  Phone,          // calls a party
  Edit,           // a pencil: changes details
  MoreVert,       // three dots: a page's menu
  Bell,           // a reminder
  QrCode,         // a payment code
  Document,       // a PDF statement
  Link,           // a link to share
  ArrowUpRight,   // money or goods given
  ArrowDownLeft,  // money or goods received
  Repeat,         // a recurring entry
  Trash,          // deletes
  Sort,           // the order of a list
  Chat,           // WhatsApp
  Message,        // SMS
  Share,          // hands something to another app
  Copy,           // copies to the clipboard
  Info,           // an information card
  ChevronDown,    // a panel that opens
  ChevronUp,      // a panel that closes
  ChevronLeft,
  Calendar,  // a date
  Alarm,     // a due date
  Map,       // a state or place
  Truck,     // a purchase bill
  Return,    // a credit note (sales return)
  Print,     // a printer
  Barcode,   // a scanner's code
  Warning,   // something to fix first: a triangle with an exclamation mark
  Download,  // saves a file: an arrow down into a tray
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
