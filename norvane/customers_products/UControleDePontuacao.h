#pragma once
// The loyalty control window ("Controle de Pontuação"): customers found by name or code with their
// relationship, and from a customer's popup menu the activation or extension of the relationship,
// the points still available, the statement of points and redemptions, the redemption of a prize
// and the jump to the customer register. Its four dialogs work on its current customer and
// recompute its totals (TotalizaPontuacaoCliente) whenever they open or change points.
#include <QDate>
#include <QString>
#include <functional>
#include <vector>

#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataSetTableModel.h"
#include "platform/ui/Form.h"

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class QLineEdit;
class QMenu;
class QAction;
class QPushButton;

namespace plat {
class Connection;
class DBGrid;
class DataSource;
}  // namespace plat

extern const QString MensagemNaoImprime;  // "Não é possível imprimir. Verifique os dados selecionados!"

class TFrmControleDePontuacao : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmControleDePontuacao(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmControleDePontuacao() override;

  plat::ClientDataSet Tb_cliente;
  plat::ClientDataSet Q_Disponivel;
  plat::ClientDataSet Q_Recuperado;
  plat::DataSource* Dts_cliente;

  QLineEdit* EDIT_BUSCA;
  QCheckBox* Chk_SomenteAtivos;
  QPushButton* bt_buscar;
  QPushButton* Imprimir;
  QPushButton* bt_sair;
  plat::DBGrid* grid_MOVIMENTO;
  QMenu* OpcoesCliente;
  QAction* AtivarRelacionamento1;
  QAction* ConsultarPontuao1;
  QAction* Extrato1;
  QAction* ResgatarPremiao1;
  QAction* IrparaCadastrodoCliente1;

  // The current customer of the list (0 and empty without one) and the database of the window.
  int CdClienteAtual() const;
  QString NomeClienteAtual() const;
  QString RelacionamentoAtivoAtual() const;
  QDate ValidadeAtual() const;
  plat::Connection* Conexao() const { return conexao_; }
  // The totals of the current customer as TotalizaPontuacaoCliente read them.
  long long PontosDisponiveisAtual() const;
  long long PontosRecuperadosAtual() const;
  // The list read again after a dialog changed the current customer; the cursor stays on it.
  void AtualizaClienteAtual();

 public slots:
  void bt_buscarClick();
  void ImprimirClick();
  void bt_sairClick();
  void TotalizaPontuacaoCliente();
  void OpcoesClientePopup();
  void AtivarRelacionamento1Click();
  void ConsultarPontuao1Click();
  void Extrato1Click();
  void ResgatarPremiao1Click();
  void IrparaCadastrodoCliente1Click();

 protected:
  void formKeyPress(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;

 private:
  plat::Connection* conexao_;
};

// Opens one of the window's dialogs by class, modally: created when its form variable is empty.
void AbreDialogoPontuacao(const QString& Classe);

// What the four dialogs share: a modal tool window over the control window's current customer,
// coloured from the theme, Esc closes and Enter moves to the next control, "&Sair" closes, and it
// frees itself on close and empties its form variable.
class TDialogoPontuacao : public plat::Form {
  Q_OBJECT
 public:
  TFrmControleDePontuacao* Controle() const { return controle_; }
  QPushButton* bt_sair = nullptr;

 public slots:
  void bt_sairClick() { close(); }

 protected:
  explicit TDialogoPontuacao(TFrmControleDePontuacao* Controle, QWidget* parent);
  // The parts of the window, top to bottom: grids, the row of totals, the row of buttons.
  plat::DBGrid* NovaGrade(const QString& Nome, plat::DataSource* Fonte, std::vector<plat::GridColumn> Colunas,
                          int Peso = 1);
  // A total's caption and its figure in the row of totals; the figure's label.
  QLabel* NovoTotal(const QString& Titulo, const QString& Nome);
  QPushButton* NovoBotao(const QString& Texto, const QString& Nome, std::function<void()> Clique);
  QVBoxLayout* Raiz() const { return raiz_; }
  // Adds "&Sair" after the other buttons and colours the window (the dialog's last step).
  void Conclui();
  void formKeyPress(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;

 private:
  TFrmControleDePontuacao* controle_;
  QVBoxLayout* raiz_;
  QHBoxLayout* totais_ = nullptr;
  QHBoxLayout* botoes_ = nullptr;
};
