// Program entry of Norvane: the application object with its name and its error box, the program
// folder's embedded default on the first start, the main window with its start-up and login, the
// stock of lines a crashed session never stored given back, the message loop. The start-up
// benchmark's measured start (U_MedicaoPartida) watches it when the environment asks for it.
#include <QApplication>

#include <exception>
#include <memory>

#include "norvane/core/U_MedicaoPartida.h"
#include "norvane/core/U_PastaPrograma.h"
#include "norvane/core/U_Principal.h"
#include "norvane/sales/U_EstoquePedido.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"

namespace {

// Every exception that reaches the message loop is shown in the application-wide error box; the
// program carries on.
class TAplicacaoNorvane : public QApplication {
 public:
  using QApplication::QApplication;

  bool notify(QObject* receiver, QEvent* event) override {
    try {
      return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
      mostra(QString::fromUtf8(e.what()));
    } catch (...) {
      mostra(QStringLiteral("Erro desconhecido."));
    }
    return false;
  }

 private:
  static void mostra(const QString& mensagem) {
    if (FrmPrincipal)
      FrmPrincipal->ApplicationEvents1Exception(mensagem);
    else
      plat::ShowError(mensagem);
  }
};

}  // namespace

int main(int argc, char** argv) {
  TAplicacaoNorvane app(argc, argv);
  // Off unless the benchmark asks for it; it only watches and types, the start-up stays as it is.
  const std::unique_ptr<TMedicaoPartida> medicao = TMedicaoPartida::DoAmbiente();
  plat::UseBrazilianLocale();
  IdentificaPrograma();

  try {
    if (PreparaPastaDoPrograma() == TPreparoPasta::Cancelado) return 1;
  } catch (const std::exception& e) {
    plat::ShowError(QString::fromUtf8(e.what()));
    return 1;
  }

  auto* principal = new TFrmPrincipal;
  bool executa = false;
  try {
    executa = IniciaPrograma(*principal);
  } catch (const std::exception& e) {
    // The connection could not be made: the file at fault, what to check and the engine's text
    // (EFalhaConexao), and the program ends.
    plat::ShowError(QString::fromUtf8(e.what()));
    delete principal;
    return 1;
  }
  if (!executa) {
    const int tag = principal->Tag;
    delete principal;
    return tag;
  }
  // The stock this workstation took for lines it never stored, before it died last time, goes back.
  try {
    DevolveEstoquePendenteDaEstacao(principal->DB_Norvane, EstacaoDoEstoque());
  } catch (const std::exception& e) {
    plat::ShowError(QString::fromUtf8(e.what()));
  }
  principal->showMaximized();
  const int resultado = app.exec();
  delete principal;
  return resultado;
}
