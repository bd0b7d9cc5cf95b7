// Test main for suites that use widgets: one application object for the whole run, on the
// offscreen platform unless another is asked for. It is the program's own application class, so
// errors thrown by event handlers reach the error handler as they do in the program.
#include <gtest/gtest.h>

#include "platform/ui/Application.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  plat::Application app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
