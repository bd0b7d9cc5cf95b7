#pragma once
// "Caixa Diário": the accountant's hand-kept cash journal. Lines typed in the grid (receipts and
// payments) with the running balance after each, the period's totals, and the journal printed as one
// report or one numbered page per day. Every recompute stores the changed line and the balances
// from it to the journal's end in one transaction (U_CaixaContabilidade).
#include <QDate>
#include <QString>
#include <optional>
#include <utility>

#include "platform/data/ClientDataSet.h"
#include "platform/data/Decimal.h"
#include "platform/ui/Form.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QSpinBox;

namespace plat {
class Connection;
class DBDateEdit;
class DBGrid;
class DataSource;
}  // namespace plat

class TFrmCaixaContabilidade : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmCaixaContabilidade(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmCaixaContabilidade() override;

  plat::ClientDataSet Tb_CxContabil;
  plat::DataSource* Dts_CxContabil;
  plat::DBDateEdit *DT_Inicial, *DT_Final;
  QSpinBox* Edit_ProxPagina;  // "N. PROX PAGINA"
  QPushButton *Bt_Localizar, *Bt_Imprimir, *Bt_Sair;
  QLabel *Lb_SaldoAnterior, *Lb_TotalRecebimentos, *Lb_TotalPagamentos, *Lb_SaldoAtual;
  plat::DBGrid* Grid;
  QMenu* Popup;
  QAction* DeletarRegistro;

  // "&Localizar": false without an initial date (its message shown).
  bool LocalizarClick();
  // Recomputes and stores the balances from the current line (or from the place of a line just
  // deleted) with the pending changes of the list, in one transaction; the list is read again.
  bool ATUALIZA(std::optional<std::pair<QDate, int>> Desde = std::nullopt);
  // The totals and balances of the listed lines, shown.
  void totaliza();
  // Enter in the grid: a complete line is recomputed and stored, then the cursor moves on (a new
  // line after the last one).
  void EnterNaGrade();
  // A new line at the end: its key from INCREMENTA_CXCONTABIL, the initial date, 0 and 0.
  void NovaLinha();
  // Leaving the grid while a line is being edited (" Salva Ultimas Alterações ?").
  void SaiDaGrade();
  void DeletarRegistroClick();
  void ImprimirClick();

  plat::Decimal SaldoAnterior() const { return saldoAnterior_; }
  plat::Decimal TotalRecebimentos() const { return recebimentos_; }
  plat::Decimal TotalPagamentos() const { return pagamentos_; }

 protected:
  void formKeyDown(plat::FormKey& Key) override;
  void formCloseQuery(bool& CanClose) override;
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;

 private:
  void Lista(const QDate& Inicial, const QDate& Final);
  QDate DataFinal() const;
  void ImprimeRelatorio(const QString& Pagina, bool Direto);
  bool LinhaCompleta() const;
  plat::Connection* conexao_;
  plat::Decimal saldoAnterior_, recebimentos_, pagamentos_;
  int paginaArmazenada_ = 0;
  QString colunaBusca_, filtroBase_, textoBase_;
};
