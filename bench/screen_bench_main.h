// The main of a benchmark program over the window's screens: Qt's offscreen platform unless
// another is set, the theme, no animations, the Kolkata time zone the records' days are in.
#pragma once

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <QApplication>
#include <QString>
#include <cstdio>
#include <cstdlib>

#include "ui/theme/theme.h"

namespace vk::bench {

// The offscreen platform's note that it cannot resize a window would fill the table.
inline void quietOffscreen(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (message.contains(QLatin1String("propagateSizeHints"))) return;
  std::fprintf(stderr, "%s\n", qPrintable(message));
  if (type == QtFatalMsg) std::abort();
}

// Runs the benchmarks, prints the summary, then `closeWindow` lets the screens go while Qt is
// still there.
inline int runScreenBenchmarks(int argc, char** argv, void (*printSummary)(),
                               void (*closeWindow)()) {
  ::setenv("TZ", "Asia/Kolkata", 1);
  ::tzset();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(quietOffscreen);
  QApplication app(argc, argv);
  ui::applyTheme(app);
  ui::setReducedMotion(true);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  printSummary();
  closeWindow();
  return 0;
}

}  // namespace vk::bench
