// Test main of the system layer. Besides running the tests, the executable serves as the "other
// program" that the guard and process tests start:
//   --hold-guard KEY      takes the single-instance guard KEY and runs until asked to close
//   --write-args FILE ... writes its remaining arguments, one per line, into FILE
#include <QCoreApplication>
#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>

#include "platform/sys/SingleInstance.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() >= 3 && args[1] == QLatin1String("--hold-guard")) {
    plat::SingleInstance guard(args[2]);
    if (!guard.acquire()) return 3;
    QObject::connect(&guard, &plat::SingleInstance::closeRequested, &app, &QCoreApplication::quit);
    QTimer::singleShot(20000, &app, &QCoreApplication::quit);  // never outlive a broken test
    return app.exec();
  }
  if (args.size() >= 3 && args[1] == QLatin1String("--write-args")) {
    QFile f(args[2] + QStringLiteral(".part"));
    if (!f.open(QIODevice::WriteOnly)) return 4;
    for (int i = 3; i < args.size(); ++i) f.write(args[i].toUtf8() + '\n');
    f.close();
    return QFile::rename(f.fileName(), args[2]) ? 0 : 5;
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
