// Test main for suites that use widgets: one application object for the whole run, on the
// offscreen platform unless another is asked for. It is the program's own application class, so
// errors thrown by event handlers reach the error handler as they do in the program.
// NORVANE_TEST_SCREEN=<width>x<height> gives the offscreen platform one screen of that size (the
// shop's screen the program's windows are made for) instead of its default one.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryFile>

#include "platform/ui/Application.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryFile screens;
  const QString size = qEnvironmentVariable("NORVANE_TEST_SCREEN");
  const auto wh = QRegularExpression(QStringLiteral("^(\\d+)x(\\d+)$")).match(size);
  if (wh.hasMatch() && qgetenv("QT_QPA_PLATFORM") == "offscreen" && screens.open()) {
    screens.write(QStringLiteral("{\"screens\": [{\"name\": \"Tela\", \"x\": 0, \"y\": 0, \"width\": %1, \"height\": %2, "
                                 "\"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}")
                      .arg(wh.captured(1), wh.captured(2))
                      .toUtf8());
    screens.flush();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screens.fileName()).toLocal8Bit());
  }
  plat::Application app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
