// The few symbols the screens show, drawn as vectors in the colour the caller asks for.
#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

namespace vk::ui {

enum class Icon {
  Shop,       // a business book
  People,     // a personal book
  Translate,  // the language choice
  Wallet,     // the product mark
  Check,      // the current choice in a list
  DropDown,   // opens a list
};

// The symbol at the given size in logical pixels, sharp on high-density screens.
QPixmap iconPixmap(Icon icon, const QColor& colour, int size, qreal devicePixelRatio = 1.0);
QIcon makeIcon(Icon icon, const QColor& colour, int size = 24);

// The symbol of a book's kind.
inline Icon bookIcon(bool personal) {
  return personal ? Icon::People : Icon::Shop;
}

}  // namespace vk::ui
