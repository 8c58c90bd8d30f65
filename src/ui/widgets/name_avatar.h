// A round badge with the first letter of a name, in one of seven colours that the name picks
// (by its first UTF-16 code unit), so the same name always wears the same colour. The painter
// serves list delegates; the widget shows one avatar on a page.
#pragma once

#include <QString>
#include <QWidget>

class QPainter;

namespace vk::ui {

// Index into the avatar colours: the trimmed name's first code unit modulo 7; 0 when empty.
int avatarColorIndex(const QString& name);
// The first user-perceived character of the trimmed name in capitals, "?" when empty.
QString avatarLetter(const QString& name);

void paintNameAvatar(QPainter& painter, const QRectF& circle, const QString& name);

class NameAvatar : public QWidget {
 public:
  NameAvatar(const QString& name, int size, QWidget* parent = nullptr);
  void setName(const QString& name);
  const QString& name() const { return name_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString name_;
  int size_;
};

}  // namespace vk::ui
