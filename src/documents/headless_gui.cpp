/*
 * Gives windowless programs a QGuiApplication, unless an application object already exists.
 * Optionally, Qt's messages are filtered so only critical and fatal ones reach standard error.
 */
#include "documents/headless_gui.h"

#include <QGuiApplication>

namespace vk::pdf {
namespace {

void dropQtWarnings(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg)
    fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

}  // namespace

HeadlessGui::HeadlessGui(bool quiet) {
  // app_ then stays empty, so destroying this leaves the existing application alone.
  if (QCoreApplication::instance()) return;
  if (quiet) qInstallMessageHandler(dropQtWarnings);
  // The application keeps references to these for its whole life.
  static int argc = 1;
  static char name[] = "vantro";
  static char* argv[] = {name, nullptr};
#if defined(Q_OS_LINUX)
  // Set only when empty, so a platform chosen by the caller wins.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
  app_ = std::make_unique<QGuiApplication>(argc, argv);
}

HeadlessGui::~HeadlessGui() = default;

}  // namespace vk::pdf
