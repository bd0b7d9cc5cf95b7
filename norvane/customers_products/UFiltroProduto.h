#pragma once
// The product filter ("Filtro de Produtos"): a small modal dialog in which the user composes a
// condition over a product's classification (group, sub-group, sub-group N2, family, application),
// term by term, joined by "E" (and) or "OU" (or). OK hands back the condition over PRODUTO's key
// columns (FiltroProdutoEscolhido), the same in readable words (TextoFiltroProdutoEscolhido) and
// FiltroProdutoDefinido 1; Esc leaves the results of the last OK as they were, with
// FiltroProdutoDefinido 0, so a caller keeps the filter it had.
//
// The condition is a fragment with named parameters plus their values: a query joins its text to
// its own condition and takes the parameters (no key is ever pasted into SQL), and the rows held in
// memory take it as a filter expression with the values written in:
//
//   consulta.SetCommandText("SELECT * FROM PRODUTO WHERE HABILITADO = 'S' AND (" + FiltroProdutoEscolhido.Texto + ")");
//   FiltroProdutoEscolhido.AplicaParametros(consulta);
//   ...
//   Tb_Produto.SetFilter(FiltroProdutoEscolhido.TextoFiltro());   // "(CDGRUPO1 = 3) OR  (CDFAMILIA = 7)"
#include <QString>
#include <vector>

#include "platform/data/ClientDataSet.h"
#include "platform/db/Record.h"
#include "platform/ui/Form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace plat {
class DBLookupCombo;
class DataSource;
class Statement;
}  // namespace plat

// A condition with named parameters (":PFILTROPRODUTO1") and their values.
struct TCondicaoParametrizada {
  QString Texto;
  plat::Params Parametros;

  bool Vazia() const { return Texto.isEmpty(); }
  void Limpa();
  // The condition as a filter expression of the rows in memory: each parameter written in as the
  // filter language reads it (numbers as they are, texts and dates through the dataset layer's
  // quoting routine).
  QString TextoFiltro() const;
  // Gives every parameter its value in a dataset or statement whose SQL carries the text.
  void AplicaParametros(plat::ClientDataSet& Consulta) const;
  void AplicaParametros(plat::Statement& Consulta) const;
};

// Results of the dialog.
extern TCondicaoParametrizada FiltroProdutoEscolhido;
extern int FiltroProdutoDefinido;  // 1 after OK; 0 from the dialog's creation on
// (TextoFiltroProdutoEscolhido, the readable text, is kept with the grid search: UBuscaNaGrade.h.)

// The kinds of term of the "CONSULTA" list, in its order.
struct TTipoTermoFiltro {
  const char* Item;             // "GRUPO"
  const char* Tabela;           // "GRUPON1"
  const char* Chave;            // "CDGRUPO1"
  const char* PrefixoCondicao;  // "(CDGRUPO1 = "
  const char* PrefixoLegivel;   // "(GRUPO = "
};
const std::vector<TTipoTermoFiltro>& TiposTermoFiltro();

class TFrmFiltro_produto : public plat::Form {
  Q_OBJECT
 public:
  // Conexao: the database of the lookup lists (the main window's DB_Norvane when null).
  explicit TFrmFiltro_produto(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmFiltro_produto() override;

  // The working condition and its readable line, while the dialog is open.
  const TCondicaoParametrizada& CondicaoAtual() const { return condicao_; }
  QString TextoAtual() const;

  QLabel* Lb_Titulo;
  QComboBox* CB_CONSULTA;
  plat::DBLookupCombo* LKP_DADO;
  QPushButton* Bt_Montar;
  QPushButton* Bt_E;
  QPushButton* Bt_OU;
  QPushButton* Bt_LimpaFiltro;
  QPushButton* Bt_OK;
  QLineEdit* Edit_Filtro;  // the readable line

  // The lookup lists (GRUPON1, GRUPON2, GRUPON3, FAMILIA, APLICACAO), each by DESCRICAO.
  plat::ClientDataSet Tb_Grupo;
  plat::ClientDataSet Tb_SubGrupo;
  plat::ClientDataSet Tb_SubGrupoN2;
  plat::ClientDataSet Tb_Familia;
  plat::ClientDataSet Tb_Aplicacao;

  void CB_CONSULTAChange(int Indice);
  void MontarClick();
  void EClick();
  void OUClick();
  void LimpaFiltroClick();
  void OKClick();

 protected:
  void formKeyDown(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;

 private:
  void EstadoInicial();
  void Conector(const char* Legivel, const char* Condicao);
  plat::ClientDataSet* ListaDoTipo(int Indice);

  std::vector<plat::DataSource*> fontes_;
  int tipo_ = -1;
  TCondicaoParametrizada condicao_;
  QString legivel_;
  QString conectorCondicao_, conectorLegivel_;  // the connector that ends the working condition
};
