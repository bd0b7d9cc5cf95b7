// Program entry of Norvane.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Norvane ERP");
  QMainWindow w;
  w.setWindowTitle("Norvane ERP");
  w.resize(1024, 700);
  w.show();
  return app.exec();
}
