#pragma once
// "Lançamentos de Reduções Z": the Z reductions of the shop's fiscal printers typed by hand, one
// master row per reduction (PAF_REGISTRO60M) and one row per non-zero totalizer (PAF_REGISTRO60A),
// the sources of records 60M and 60A of the Sintegra file. A reduction and its totalizers are saved
// in one transaction; the list of a period is printed with its totals (TFrmImpRegistros60).
#include <QString>

#include "platform/data/ClientDataSet.h"
#include "platform/data/Decimal.h"
#include "platform/ui/Form.h"

class QDateEdit;
class QLineEdit;
class QPushButton;
namespace plat {
class Connection;
class DataGrid;
class LayoutDocument;
class PageControl;
class Panel;
class StatusBar;
}  // namespace plat

// The next key of a table from its PAF_SEQUENCIAIS row, read and advanced in one statement (VALOR
// becomes n + 1, VALOR_ANTERIOR n), so two workstations never receive the same key; a missing row
// is created. Inside an open transaction the step belongs to it.
int IncrementaBD(plat::Connection& Conexao, const QString& Tabela);

// The totalizers of a reduction: the field's name and the code its row is stored under, in the
// order they are saved.
struct TotalizadorReducaoZ {
  const char* Campo;
  const char* Codigo;
};
inline constexpr TotalizadorReducaoZ TotalizadoresReducaoZ[] = {
    {"EDIT_CANCELAMENTOS", "Can-T"}, {"EDIT_DESCONTOS", "DT"},  {"Edit_SUDBST", "F1"},    {"EDIT_T7", "01T0700"},
    {"Edit_T12", "01T1200"},          {"Edit_t17", "01T1700"},   {"Edit_t05", "01T0500"},
};

class TFrmLancaReducaoZ : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmLancaReducaoZ(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmLancaReducaoZ() override;

  plat::ClientDataSet Tb_PafRegistro60M;
  plat::ClientDataSet Tb_PafRegistro60A;
  plat::ClientDataSet Tb_Registros60_Imprimir;

  plat::PageControl* PageControl;
  QWidget* TabConsulta;
  QWidget* TabManutencao;
  QDateEdit* edit_datainicial;
  QDateEdit* edit_datafinal;
  QPushButton* Pesquisar;
  QPushButton* ImprimirCima;
  QPushButton* InserirCima;
  QPushButton* SairCima;
  plat::DataGrid* gridRegistrosImprimir;
  QPushButton* Inserir;
  QPushButton* Alterar;
  QPushButton* Gravar;
  QPushButton* Cancelar;
  QPushButton* Deletar;
  QPushButton* Sair;
  plat::Panel* Painel_Dados;
  QLineEdit* edt_NumSerieECF;
  QDateEdit* EDIT_diamesano;
  QLineEdit* edt_NumCaixa;
  QLineEdit* edt_CooInicial;
  QLineEdit* edt_CooFinal;
  QLineEdit* edt_ContadorReducao;
  QLineEdit* edt_VendaBruta;
  QLineEdit* edt_GrandeTotal;
  QLineEdit* edt_contadorReinicio;
  QLineEdit* EDIT_CANCELAMENTOS;
  QLineEdit* EDIT_DESCONTOS;
  QLineEdit* Edit_SUDBST;
  QLineEdit* EDIT_T7;
  QLineEdit* Edit_T12;
  QLineEdit* Edit_t17;
  QLineEdit* Edit_t05;
  plat::StatusBar* StatusBar1;

  // The running sums of the print list: gross sale, cancellations, discounts, substitution, T07,
  // T12, T17, T05.
  plat::Decimal TotalVendaBruta, TotalCancelamentos, TotalDescontos, TotalSubst, TotalT07, TotalT12, TotalT17,
      TotalT05;

  bool Inserindo() const { return inserindo_; }
  bool Editando() const { return editando_; }
  // The edit of a totalizer by its field name (TotalizadoresReducaoZ).
  QLineEdit* CampoTotalizador(const char* Campo) const;

  int IncrementaBD(const QString& Tabela);
  void InsereRegistro60A(const QString& Codigo, const QString& Valor);
  void Tb_PafRegistro60MAfterScroll();
  void LimpaCampos();
  void BotoesEdicao();
  void BotoesConsulta();
  void MontaListaImpressao();
  // The report of the print list as it stands (MontaListaImpressao first).
  plat::LayoutDocument RelatorioRegistros60();
  void ImprimeRegistros60();

 public slots:
  void PesquisarClick();
  void AdicionarClick();
  void AlterarClick();
  void GravarClick();
  void CancelarClick();
  void DeletarClick();
  void ImprimirCimaClick();
  void gridRegistrosImprimirDblClick();
  void SairClick();

 protected:
  void formKeyDown(plat::FormKey& Key) override;
  void formKeyPress(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;

 private:
  void PageControlChanging(bool& AllowChange);
  void Edit_t05KeyPress(plat::FormKey& Key);
  bool Grava();
  void AbreTotalizadores();
  plat::Connection* conexao_;
  bool inserindo_ = false;
  bool editando_ = false;
  bool gravando_ = false;  // the rows are being saved or deleted: the fields stay as they are
};
