// The tabs of the home shell: a rail on the left of a wide window, a bar at the bottom of a
// narrow one. Each tab shows its icon and label; the chosen one glows in the accent.
#pragma once

#include <QAbstractButton>
#include <QString>
#include <functional>
#include <vector>

#include "ui/theme/icons.h"

class QBoxLayout;
class QButtonGroup;

namespace vk::ui {

struct NavItem {
  QString key;  // stable name: the button is "tab_" + key
  QString label;
  Icon icon;
};

class NavButton : public QAbstractButton {
 public:
  NavButton(const NavItem& item, QWidget* parent);
  QSize sizeHint() const override;
  void setVertical(bool vertical);  // icon above label (always) in a tall or a wide tile

 protected:
  void paintEvent(QPaintEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  Icon icon_;
  bool vertical_ = true;
  bool keyboardFocus_ = false;
};

class NavBar : public QWidget {
 public:
  enum class Placement { Rail, Bottom };

  NavBar(Placement placement, std::function<void(int)> onSelect, QWidget* parent = nullptr);
  void setItems(const std::vector<NavItem>& items, int selected);
  void setSelected(int index);
  void setPlacement(Placement placement);
  Placement placement() const { return placement_; }
  int count() const { return int(buttons_.size()); }
  NavButton* button(int index) const { return buttons_.at(std::size_t(index)); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void arrange();

  Placement placement_;
  std::function<void(int)> onSelect_;
  QBoxLayout* layout_;
  QButtonGroup* group_;
  std::vector<NavButton*> buttons_;
};

}  // namespace vk::ui
