// The document tests run inside a headless GUI application: fonts and QtPdf need one.
#include <gtest/gtest.h>

#include "documents/headless_gui.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const vk::pdf::HeadlessGui gui;
  return RUN_ALL_TESTS();
}
