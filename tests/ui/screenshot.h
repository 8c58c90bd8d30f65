// Pictures of the window for a person to look at: PNGs in the build folder's screenshots/.
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QTest>
#include <QWidget>

namespace vk::test {

// Saves what the widget shows as "<name>.png" once its layouts have settled (a sheet sizes
// itself a round or two after its content, a notice after a short timer).
inline void screenshot(QWidget* widget, const QString& name) {
  QDir().mkpath(VK_SCREENSHOT_DIR);
  const QString path = QDir(VK_SCREENSHOT_DIR).filePath(name + ".png");
  QTest::qWait(20);
  for (int round = 0; round < 4; ++round) QCoreApplication::processEvents();
  const QPixmap picture = widget->grab();
  QVERIFY(!picture.isNull());
  QVERIFY2(picture.save(path), qPrintable(path));
}

}  // namespace vk::test
