#pragma once
// "Abertura/Fechamento Caixa": the list of cash days from a date on, newest first, and the opening
// of a new day ("INICIAR NOVO CAIXA", Enter in the date, which starts at today). The open day of the
// list shows its provisional totals (computed by the day-closing, never stored here); the button
// "ENCERRAR ESTE CAIXA <F9>" and the list's pop-up menu close a day, the menu prints its summary,
// once the day-closing provides them. Opened modally from the main menu and by the
// service-order windows; one at a time, freed when closed.
#include <QDate>

#include "platform/data/ClientDataSet.h"
#include "platform/ui/Form.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;

namespace plat {
class Connection;
class DBDateEdit;
class DBGrid;
class DataSource;
class Panel;
}  // namespace plat

class TFrmAbreCaixa : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmAbreCaixa(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmAbreCaixa() override;

  // Heights of the window with the "BANCOS" panel hidden and shown.
  static constexpr int AlturaSemBancos = 313;
  static constexpr int AlturaComBancos = 413;

  plat::ClientDataSet Tb_caixa;
  plat::DataSource* Ds_caixa;
  plat::DBDateEdit* edit_data;
  QPushButton* Bt_criar;
  // "ENCERRAR ESTE CAIXA <F9>": closes the open day selected in the list, as the list's pop-up
  // menu does; enabled while that day is open.
  QPushButton* Bt_encerrar;
  plat::DBGrid* Grid_caixa;
  QLabel* Lb_Banco;
  plat::Panel* Panel_Bancos;
  // The receipts of the selected day paid with payment forms without kind letters, per form.
  plat::ClientDataSet TB_TOT_OutrasFormaPag;
  plat::DataSource* Ds_OutrasFormaPag;
  plat::DBGrid* Grid_Bancos;
  QMenu* PopupMenu1;
  QAction* EncerrarEsteCaixa1;
  QAction* ImprimirResumodeCaixa1;

  // "INICIAR NOVO CAIXA" (or Enter in the date, which starts at today): opens a new day for the
  // chosen date.
  void Bt_criarClick();
  // "Encerrar Este Caixa" (the button, F9 or the pop-up menu): the closing of the selected open day.
  void EncerrarEsteCaixaClick();
  // True when the listed days include an open one.
  bool ExisteCaixaAbertoNaLista();
  // True when CAIXADIARIO has an open row or a row for the chosen date.
  bool ExisteCaixaAbertoOuNaData();
  // Reloads the list from the date on; when it holds the open day, selects it and computes its
  // provisional totals.
  void CarregaCaixasDesde(const QDate& Data);
  // The provisional totals of the selected day, when the day-closing provides them.
  void CalculaValoresCaixa();
  // The calendar of the date closed with a date (or Enter in the date): the button enabled and the
  // list reloaded from that date.
  void edit_dataCloseUp();
  // Shows or hides the "BANCOS" panel.
  void Lb_BancoClick();
  // The first date of the list.
  QDate InicioDaLista() const { return inicio_; }

 protected:
  void formKeyDown(plat::FormKey& Key) override;
  void formKeyPress(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;

 private:
  void AtualizaBotaoCriar();
  void AtualizaMenu();
  void AtualizaRotuloBancos();
  void AbreOutrasFormasPag();

  plat::Connection* conexao_;
  QDate inicio_;
};
