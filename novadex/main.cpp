// Program entry of the updater Novadex: the window with the four arguments of the command line; the
// program ends when the run closes it.
#include <QApplication>

#include "novadex/UFrmNovadex.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Novadex"));
  QApplication::setQuitOnLastWindowClosed(true);
  TFrm_Novadex janela(TArgumentosNovadex::De(QApplication::arguments().mid(1)));
  janela.show();
  const int r = app.exec();
  return janela.Resultado() == TAtualizador::TResultado::Atualizado ? r : 1;
}
