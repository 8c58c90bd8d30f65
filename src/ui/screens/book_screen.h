// The business profile page of a book: a new book (another business, a branch or a personal
// khata) or the current book's details. Opened by the book switcher and the More screen.
#pragma once

#include <optional>
#include <string>

class QWidget;

namespace vk::ui {

class Services;

// Pushes the page over the frame of `from`; none opens it for a new book.
void showBookScreen(QWidget* from, Services& services, std::optional<std::string> bookUid);

}  // namespace vk::ui
