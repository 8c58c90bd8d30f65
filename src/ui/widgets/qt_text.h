// The edge between the core's UTF-8 std::string and Qt's QString: texts cross only here.
#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "core/i18n/i18n.h"

namespace vk::ui {

inline QString qs(std::string_view text) {
  return QString::fromStdString(std::string(text));
}

// The translation of an English text, ready for a widget.
inline QString tq(std::string_view english) {
  return QString::fromStdString(vk::t(english));
}

inline std::string toStd(const QString& text) {
  return text.toStdString();
}

}  // namespace vk::ui
