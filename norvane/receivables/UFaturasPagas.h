#pragma once
// "Faturas Pagas": the paid duplicates of the bills with the payment date of each receipt that paid
// them, all or within a payment-date interval, the quick search by number and the printout.
#include "platform/data/ClientDataSet.h"
#include "platform/data/Decimal.h"
#include "platform/ui/Form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace plat {
class Connection;
class DBDateEdit;
class DBGrid;
class DataSource;
class Panel;
}  // namespace plat

class TFrmFaturasPagas : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmFaturasPagas(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmFaturasPagas() override;

  plat::ClientDataSet Q_Faturas;
  plat::DataSource* Dts_Faturas;
  QComboBox* CMB_BUSCA;  // "PESQUISA": "TODAS", "DATA DE PAGAMENTO"
  plat::DBDateEdit* DT_INICIAL;
  plat::DBDateEdit* DT_FINAL;
  QPushButton *Pesquisar, *Imprimir, *bt_sair;
  plat::Panel* Painel_Pesquisa;
  QLabel* Lb_Localizar;
  QLineEdit* EDIT_BUSCACODIGO;  // "Nº DUPLICATA"
  plat::Panel* Painel_Faturas;  // "FATURAS PAGAS", the grid search's description
  plat::DBGrid* GRID;
  QLabel* Lb_Total;  // "TOTAL FATURAS:   R$"
  plat::Decimal Total;

  void CMB_BUSCAChange(int Indice);
  // "Pesquisar" (the payment-date interval); false when it does nothing or the dates are missing.
  bool PesquisarClick();
  // The sum of the duplicates the list shows now, each duplicate counted once however many
  // receipts paid it.
  void Totaliza();
  void Lb_LocalizarClick();
  bool EDIT_BUSCACODIGOKeyPress();
  void GRIDTitleButtonClick(const QString& Campo);
  // "Imprimir"; false (the message shown) with nothing listed.
  bool ImprimirClick();

 protected:
  void formKeyDown(plat::FormKey& Key) override;
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;

 private:
  void Abre(bool Periodo);
  plat::Connection* conexao_;
  QString colunaBusca_, filtroBase_, textoBase_;
};

// The paid duplicates, one row per receipt that paid each; with the interval of the receipts'
// payment dates :PDTINICIAL .. :PDTFINAL when Periodo.
QString SqlFaturasPagas(bool Periodo);
