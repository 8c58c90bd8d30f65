/*
 * Fills a combo box from the GST state table, storing each state's code as the entry's data, and
 * maps that data to and from an optional code, with index -1 meaning no choice.
 */
#include "ui/screens/state_field.h"

#include <QComboBox>

#include "core/gst/gst_basics.h"
#include "ui/widgets/qt_text.h"

namespace vk::ui {

StateField::StateField(const QString& caption, QWidget* parent)
    : FormField(caption, new QComboBox, parent, Icon::Map), box_(static_cast<QComboBox*>(field())) {
  box_->setObjectName(QStringLiteral("stateBox"));
  for (const GstState& state : gstStates())
    box_->addItem(qs(stateLabel(state.code)), qs(state.code));
  box_->setMaxVisibleItems(12);
  // Starting at -1 means a new form shows no state until setCode picks one.
  box_->setCurrentIndex(-1);
}

void StateField::setCode(const std::optional<std::string>& code) {
  // findData gives -1 for a code it does not hold, so an unknown code clears the choice just as an
  // empty optional does.
  box_->setCurrentIndex(code ? box_->findData(qs(*code)) : -1);
}

std::optional<std::string> StateField::code() const {
  if (box_->currentIndex() < 0) return std::nullopt;
  return toStd(box_->currentData().toString());
}

}  // namespace vk::ui
