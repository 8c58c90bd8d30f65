// Documents need Qt's font database, which lives in a QGuiApplication. Programs without a window
// (the command line, tests, benchmarks) hold one of these while they make documents.
#pragma once

#include <memory>

class QGuiApplication;

namespace vk::pdf {

class HeadlessGui {
 public:
  // Starts a QGuiApplication unless an application object exists already. Without a platform
  // chosen by QT_QPA_PLATFORM it uses the offscreen one on Linux, so that no display is needed
  // and none is contacted. `quiet` keeps Qt's own warnings off standard error.
  explicit HeadlessGui(bool quiet = false);
  ~HeadlessGui();
  HeadlessGui(const HeadlessGui&) = delete;
  HeadlessGui& operator=(const HeadlessGui&) = delete;

 private:
  std::unique_ptr<QGuiApplication> app_;
};

}  // namespace vk::pdf
