#pragma once
// "Lançamento de Fretes": the freight documents (transport bills) the shop received, one
// SINTEGRAFRETE row each, the source of record 70 of the Sintegra file. A row is saved in one
// transaction that takes its key; its exempt and other amounts follow its CFOP, and it keeps the
// record-70 line it gives. The documents of a period are listed and printed with their totals
// (TFrmImpFrete).
#include <QString>

#include "norvane/invoicing/UnitSintegra.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Decimal.h"
#include "platform/ui/Form.h"

class QAction;
class QComboBox;
class QDateEdit;
class QPushButton;
namespace plat {
class Connection;
class DBCurrencyEdit;
class DBDateEdit;
class DBEdit;
class DBLookupCombo;
class DataGrid;
class DataSource;
class LayoutDocument;
class Panel;
}  // namespace plat

// The record-70 line of a freight document: the Sintegra file's record 70 from the same fields, or
// a text beginning with '-' naming the field it cannot hold (a negative or too wide amount).
QString MontaLinhaRegistro70(const FreteSintegra& Frete);

class TFrmLancaFrete : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmLancaFrete(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmLancaFrete() override;

  plat::ClientDataSet tb_SintegraFrete;
  plat::ClientDataSet Tb_Transportadora;
  plat::ClientDataSet Tb_CFOP;
  plat::ClientDataSet Tb_Estados;
  plat::DataSource* Dts_SintegraFrete;

  plat::Panel* Painel_Transportadora;
  plat::Panel* Painel_NF;
  plat::Panel* Painel_ICMS;
  plat::Panel* Painel_Frete;
  plat::DBEdit* EDIT_CPF_CNPJ;
  plat::DBEdit* EDIT_IE;
  plat::DBDateEdit* EDIT_DATAEMISSAO;
  plat::DBLookupCombo* EDIT_UF;
  QComboBox* lkp_transportadora;
  plat::DBEdit* EDIT_MODELO;
  plat::DBEdit* EDIT_SERIE;
  plat::DBEdit* EDIT_SUBSERIE;
  plat::DBEdit* EDIT_NUMERO;
  plat::DBEdit* EDIT_CFOP;
  QComboBox* edit_LKP_CFOP;
  plat::DBEdit* EDIT_SITUACAO;
  plat::DBCurrencyEdit* EDIT_VALORTOTALNF;
  plat::DBCurrencyEdit* EDIT_BASECALCULOICMS;
  plat::DBCurrencyEdit* EDIT_ICMS;
  plat::DBEdit* EDIT_CIFFOB;
  QPushButton* BT_INSERIR;
  QPushButton* BT_GRAVAR;
  QPushButton* BT_CANCELAR;
  QPushButton* Sair;
  QDateEdit* EDIT_DATAINICIAL;
  QDateEdit* EDIT_DATAFINAL;
  QPushButton* BT_PROCURAR;
  QPushButton* Imprimir;
  plat::DataGrid* GRID_fretes;
  QAction* Alterar_Item;
  QAction* ApagaresteEntrada1;

  // The sums of the listed rows (SomaTotais): total, ICMS base, ICMS, exempt, other.
  plat::Decimal TotalNF, TotalBaseCalcICMS, TotalICMS, TotalIsento, TotalOutros;

  void HabilitaPaineis(bool Habilita);
  // The labels of the empty required fields, joined by ", "; empty when none.
  QString ValidaCampos();
  bool ValidaCFOP();
  QString MontaLinhaRegistro70();
  void SomaTotais();
  // The report of the listed rows (SomaTotais first).
  plat::LayoutDocument RelatorioFretes();
  void ImprimeFretes();
  void popItensPopup();

 public slots:
  void BT_INSERIRClick();
  void BT_GRAVARClick();
  void BT_CANCELARClick();
  void SairClick();
  void BT_PROCURARClick();
  void ImprimirClick();
  void Alterar_ItemClick();
  void ApagaresteEntrada1Click();
  void lkp_transportadoraCloseUp();
  void edit_LKP_CFOPCloseUp();

 protected:
  void formActivate() override;
  void formKeyPress(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;

 private:
  void AbreLista(const QDate& Inicial, const QDate& Final);
  void Ocioso();
  void CancelaPendente();
  plat::Connection* conexao_;
};
