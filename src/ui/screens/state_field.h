// The state picker of the party form, the business profile and the bill editor: a drop-down
// with a map symbol and the caller's caption, listing every GST state in the table's order as
// "27 · Maharashtra". A value that is not a code of the table shows as no choice.
#pragma once

#include <optional>
#include <string>

#include "ui/widgets/form_field.h"

class QComboBox;

namespace vk::ui {

class StateField : public FormField {
 public:
  explicit StateField(const QString& caption, QWidget* parent = nullptr);
  // Chooses the state with this code; none, or a code outside the table, chooses nothing.
  void setCode(const std::optional<std::string>& code);
  // The chosen state's code, none when nothing is chosen.
  std::optional<std::string> code() const;
  QComboBox* box() const { return box_; }

 private:
  QComboBox* box_;
};

}  // namespace vk::ui
