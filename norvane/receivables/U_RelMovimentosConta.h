#pragma once
// The twin cash-book reports of a period: the movements of one account at any level of the chart
// (chosen from the first-level list or, with the space bar in "CONTA", from the account tree), or
// of every account, with the credits, debits and difference of the rows the grid shows, the
// computed account-name column, the title-click search and the printout. The account report adds
// the cost centre, the cost-type report the fixed/variable choice.
#include <QString>

#include "norvane/receivables/UImpcaixaGeralDiario.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Decimal.h"
#include "platform/db/Value.h"
#include "platform/ui/Form.h"

class QComboBox;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QHBoxLayout;

namespace plat {
class Connection;
class DBDateEdit;
class DBGrid;
class DataSource;
class Panel;
}  // namespace plat

// How the rows of the last search were chosen.
enum class TEscolhaContaRelatorio {
  Todas,  // the "CONTA" field empty: every account
  Lista,  // the account picked in the list
  Arvore  // a node of the tree, at the screen's level
};

// The computed account name of a row (see the report windows): with every account listed the full
// path; after a tree choice the path from its level down; otherwise the name of the account picked
// in the list. A part that is empty is left out with its separator.
QString NomeDaContaDoMovimento(TEscolhaContaRelatorio Escolha, int Nivel, const QString& ContaDaLista,
                               const QString& Conta, const QString& SubConta, const QString& SubSubConta);

// The movement list of the period :PDTINICIAL .. :PDTFINAL with the accounts' names and the cost
// centre, the chosen accounts' condition after " AND " (none when empty).
QString SqlMovimentosConta(const QString& Condicao);

class TFrmRelMovimentosConta : public plat::Form {
  Q_OBJECT
 public:
  ~TFrmRelMovimentosConta() override;

  plat::Connection& Conexao() const { return *conexao_; }

  plat::ClientDataSet Tb_movimento;
  plat::DataSource* Dts_movimento;
  QComboBox* EDIT_CONTA;  // "CONTA": lookup "Escolha a Conta" over CONTA by NOME
  plat::DBDateEdit* DT_INICIAL;
  plat::DBDateEdit* DT_FINAL;
  QPushButton* bt_buscar;  // "&Localizar"
  QPushButton* Imprimir;
  QPushButton* bt_sair;
  plat::Panel* Painel_Filtro;  // the grid search's description
  plat::DBGrid* grid_MOVIMENTO;
  QLabel* Lb_Creditos;   // "Total de Créditos"
  QLabel* Lb_Debitos;    // "Total de Débitos"
  QLabel* Lb_Diferenca;  // "Diferença"
  plat::Decimal Creditos, Debitos;
  QString ColunaBuscaAtiva, FiltroBase, TextoBase;

  // The screen's own copy of the tree choice: -1 until a node is chosen, then 0, 1 or 2.
  int NivelConta() const { return nivel_; }
  int NumeroConta() const { return numero_; }

  // Space in "CONTA": the tree picker; a choice puts its account into the field.
  void EDIT_CONTAKeyPress();
  // Puts a choice of the tree (level and number) into "CONTA", as the picker's return does.
  void DefineContaDaArvore(int Nivel, int Numero);
  // "&Localizar"; false when the dates are missing (the message shown, the list kept).
  bool bt_buscarClick();
  // The credits, debits and difference of the rows the list shows now.
  void Totalizar();
  // A column-title click: the grid search, then the totals.
  void grid_MOVIMENTOTitleButtonClick(const QString& Campo);
  // "Imprimir"; false (the message shown) with no rows.
  bool ImprimirClick();
  // The printout's labels and rows as the screen stands.
  TDadosCaixaGeralDiario DadosDaImpressao();

 protected:
  TFrmRelMovimentosConta(plat::Connection* Conexao, QWidget* parent);
  // Builds the common parts; the screen adds its own fields into Filtros before the buttons.
  void Monta(const QString& Caption);
  // The grid's columns, with or without "CENTRO DE CUSTO".
  void DefineColunas(bool ComCentroDeCusto);
  QHBoxLayout* Filtros = nullptr;
  // The condition of the chosen accounts (after " AND ") and its parameters; empty for none.
  virtual QString CondicaoDaEscolha(TEscolhaContaRelatorio Escolha, plat::Params& Parametros) = 0;
  virtual QString MensagemDatas() const = 0;
  // Before the list opens (the account report shows or hides its cost-centre column).
  virtual void AntesDaBusca() {}
  // After the list opened (the account report's cost-centre filter).
  virtual void DepoisDaBusca() {}
  virtual QString NomeDaImpressao() const = 0;
  virtual plat::LayoutDocument Documento(const TDadosCaixaGeralDiario& Dados) = 0;
  void formKeyDown(plat::FormKey& Key) override;
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;
  void RecarregaContas();
  // The account picked in the list (its NUMCONTA), or NULL.
  plat::Value ContaDaLista() const;

 private:
  plat::Connection* conexao_;
  int nivel_ = -1;
  int numero_ = 0;
  bool contaDaArvore_ = false;
  TEscolhaContaRelatorio escolha_ = TEscolhaContaRelatorio::Todas;
  QString nomeDaLista_;
};
