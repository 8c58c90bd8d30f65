/*
 * Layout helpers for the bill forms. Each one wraps a field in a new container under `parent` and
 * reparents the field into it. A caption goes above the field; a prefix or suffix goes beside it.
 * Every container has zero outer margins, so it lines up with its neighbours.
 */
#include "ui/screens/form_fields.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "ui/frame/page.h"
#include "ui/theme/theme.h"

namespace vk::ui {
namespace {

// Returns the box and hands back its horizontal layout through `layout`, because callers need
// both.
QWidget* row(QWidget* parent, QHBoxLayout** layout) {
  auto* box = new QWidget(parent);
  *layout = new QHBoxLayout(box);
  (*layout)->setContentsMargins(0, 0, 0, 0);
  (*layout)->setSpacing(metrics().smallGap + 2);
  return box;
}

}  // namespace

QWidget* captioned(const QString& caption, QWidget* field, QWidget* parent, QWidget* control) {
  if (!control) control = field;
  auto* box = new QWidget(parent);
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(metrics().smallGap);
  QLabel* label = styledLabel(caption, TextStyle::Caption, box);
  // The buddy is the control, so the caption's shortcut focuses the part that takes input, such as
  // the line edit inside a withPrefix row rather than the row itself.
  label->setBuddy(control);
  layout->addWidget(label);
  field->setParent(box);
  layout->addWidget(field);
  // Only an empty accessible name is filled, so a name set earlier, as numberField does through
  // named, is kept.
  if (control->accessibleName().isEmpty()) control->setAccessibleName(caption);
  return box;
}

QWidget* linedUp(QWidget* row) {
  // Only left and right get the margin; top and bottom stay zero.
  const int room = metrics().glowMargin;
  row->setContentsMargins(room, 0, room, 0);
  return row;
}

QLineEdit* numberField(const char* objectName, const QString& caption, QWidget* parent) {
  auto* field = named(new QLineEdit(parent), objectName, caption);
  field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  return field;
}

QWidget* withPrefix(const QString& prefix, QWidget* field, QWidget* parent) {
  QHBoxLayout* layout = nullptr;
  QWidget* box = row(parent, &layout);
  layout->addWidget(styledLabel(prefix, TextStyle::Heading, box));
  field->setParent(box);
  // A stretch of 1 gives the field all spare width while the label keeps its natural size.
  layout->addWidget(field, 1);
  return box;
}

QWidget* withSuffix(QWidget* field, const QString& suffix, QWidget* parent, QLabel** label) {
  QHBoxLayout* layout = nullptr;
  QWidget* box = row(parent, &layout);
  field->setParent(box);
  layout->addWidget(field, 1);
  QLabel* text = styledLabel(suffix, TextStyle::Muted, box);
  layout->addWidget(text);
  // `label` may be null when the caller does not need the suffix label.
  if (label) *label = text;
  return box;
}

}  // namespace vk::ui
