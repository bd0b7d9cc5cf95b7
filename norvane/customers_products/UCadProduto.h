#pragma once
// The product master ("Manutenção do Cadastro de Produto") over PRODUTO: the register pattern with
// the product's own list modes and searches, its classification and tax lookups, stock and price
// fields whose typing depends on feature switches and on the master user, the margins computed
// from the cost, and the sub-records of the product (size/colour grid rows, similar numbers, price
// lines, paired products, kit and technical sheet) cached with it.
//
// A save stores the product and every sub-record in one transaction: when the database refuses any
// part, nothing is stored, the warning of the failed save shows once and the form stays in edit
// with everything typed. Only the columns the user changed are sent, so a stock moved by another
// workstation while the form was open is never written back. A delete removes the product's price,
// kit and technical-sheet lines and the product together, or nothing.
//
// Other forms use it as a hidden modal editor of one product: created through the form factory,
// left a normal hidden window, AdicionarClick (a new product whose code is reserved at once) or
// AlterarClick on the product they put in Tb_Produto, then shown modally; it frees itself on close.
#include <QString>
#include <QStringList>

#include "norvane/core/UCadastroBase.h"
#include "platform/data/Decimal.h"
#include "platform/ui/RequiredFields.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QAction;
class QMenu;
class QPushButton;

namespace plat {
class DBCheckBox;
class DataGrid;
class DBEdit;
class DBLookupCombo;
}  // namespace plat

class TFrmCadProduto : public TFrmCadastroBase {
  Q_OBJECT
 public:
  explicit TFrmCadProduto(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmCadProduto() override;

  // ---- Datasets
  plat::ClientDataSet& Tb_Produto;
  plat::DataSource* Dts_Produto;
  plat::ClientDataSet& Tb_ProdutoGrade;
  plat::ClientDataSet& Tb_Similaridade;
  plat::ClientDataSet& Tb_conjugado;
  plat::ClientDataSet& Tb_PrecoProduto;
  plat::ClientDataSet& Tb_FichaTecnica;
  plat::ClientDataSet& Tb_Kit;
  plat::ClientDataSet& Tb_ProdutoKit;
  plat::ClientDataSet& Tb_ProdutoFichaTecnica;
  plat::ClientDataSet& Tb_Comissao;
  plat::ClientDataSet& Tb_ICMS;
  plat::ClientDataSet& Tb_IPI;
  plat::ClientDataSet& Tb_situacaoTributaria;
  plat::ClientDataSet& TB_CFOP;
  plat::ClientDataSet& TB_GRUPO;
  plat::ClientDataSet& Tb_SubGrupo;
  plat::ClientDataSet& Tb_SubGrupoN2;
  plat::ClientDataSet& Tb_Aplicacao;
  plat::ClientDataSet& Tb_familia;
  plat::ClientDataSet& TB_ConjugadoMostra;  // code, numbers and description of every product
  plat::ClientDataSet& Tb_Filtro;           // the rows of the register the Consulta filter is on

  // ---- Form state
  int CodigoEmEdicao = -1;
  bool CancelamentoEmCurso = false;
  QString TipoFiltroProduto = QStringLiteral("TO");
  QString FiltroProdutoAtual;

  // ---- Controls
  QLineEdit* Edit_BUsCANUM;
  QLineEdit* EDIT_BUSCANome;
  QLabel* Lb_BuscaNum;
  QGroupBox* GroupBox_Filtro;
  QPushButton* Bt_filtro;
  QMenu* PMenuFiltro;
  plat::DBLookupCombo* Lkp_FILTRO;
  QLabel* pn_filtro;  // the readable condition of the grid search
  plat::DataGrid* grid_medio;  // the average-stock grid, in the place of the normal one
  QMenu* PMenuGrid;
  QAction* ExportarFichaTecnicaProdutos;
  plat::PageControl* PageControl_Dados;
  QWidget* TabSheet_DadosGerais;
  QWidget* TabSheet_Conjunto;
  QWidget* TabSheet_FichaTecnica;
  plat::Panel* Panel_Geral;
  plat::Panel* Panel_Estoque;
  plat::Panel* Panel_Kit;
  plat::Panel* Panel_FichaTecnica;
  plat::DBEdit* Edit_CODIGO;
  plat::DBEdit* EDIT_DESCRICAO;
  plat::DBEdit* EDIT_NUMORIGINAL;
  QLabel* LB_GeraCodBarras;
  plat::DBEdit* EDIT_NUMREFERENCIA;
  plat::DBEdit* EDIT_MARCA;
  plat::DBEdit* EDIT_UNIDADE;
  plat::DBEdit* EDIT_LOCALIZACAO;
  plat::DBEdit* EDIT_CODIGOBARRA;
  plat::DBEdit* EDIT_PESOBRUTO;
  plat::DBEdit* EDIT_PESOLIQ;
  plat::DBEdit* EDIT_QUANTIDADEEMB;
  plat::DBEdit* EDIT_NCM;
  plat::DBLookupCombo* Lkp_Aplicacao;
  plat::DBLookupCombo* Lkp_Familia;
  plat::DBLookupCombo* Lkp_Grupo;
  plat::DBLookupCombo* Lkp_SubGrupo;
  plat::DBLookupCombo* Lkp_SubGrupoN2;
  plat::DBLookupCombo* Lkp_Comissao;
  QGroupBox* GroupBox_Comissao;
  plat::DBLookupCombo* Lkp_ICMS;
  plat::DBLookupCombo* Lkp_ICMSFora;
  plat::DBLookupCombo* Lkp_IPI;
  plat::DBLookupCombo* Lkp_SitTributaria;
  plat::DBEdit* EDIT_REDUCAO_BICMS;
  plat::DBEdit* EDIT_ALIQUOTAPIS;
  plat::DBEdit* EDIT_ALIQUOTACOFINS;
  QGroupBox* GroupBox_Impostos;
  QGroupBox* GroupBox_CfopDiferenciado;
  QWidget* Pn_EspacoCfop;
  plat::DBLookupCombo* Lkp_CFOP;
  plat::DBLookupCombo* Lkp_CFOPFora;
  QGroupBox* GroupBox_Agrupamento;
  plat::DBCheckBox* cb_habilitaAgrupamento;
  plat::DBEdit* EDIT_AGRUPAMENTOUNIDADE;
  plat::DBEdit* EDIT_AGRUPAMENTOQUANTIDADE;
  QGroupBox* GroupBox_Estoque;
  QGroupBox* GroupBox_Preco;
  QGroupBox* GroupBox_Configuracoes;
  QGroupBox* GroupBox_Descontos;
  QGroupBox* GroupBox_Grade;
  QPushButton* Bt_InsereSimilaridade;
  QPushButton* Bt_PrecoProduto;
  QPushButton* Bt_ProdConjugado;
  QPushButton* Bt_GradeProduto;
  plat::DBEdit* EDIT_ESTOQUEPREVISTO;
  plat::DBEdit* EDIT_ESTOQUE;
  plat::DBEdit* EDIT_ESTMEDIO;
  plat::DBEdit* EDIT_ESTMIN;
  plat::DBEdit* EDIT_ESTIDEAL;
  plat::DBEdit* EDIT_PRECOCOMPRADO;
  plat::DBEdit* EDIT_PRECOCUSTO;
  plat::DBEdit* EDIT_PRECOVENDA;
  plat::DBEdit* EDIT_PRECOMinimo;
  plat::DBEdit* edit_Lucro;
  plat::DBEdit* edit_LucroMinimo;
  QGroupBox* GroupBox_Margem;
  plat::DBCheckBox* CB_HABILITADO;
  plat::DBCheckBox* CB_DIRETO;
  plat::DBCheckBox* CB_IMOBILIZADO;
  plat::DBCheckBox* CB_USOECONSUMO;
  plat::DBCheckBox* CB_FRACIONADO;
  plat::DBCheckBox* CB_DESCONTOCLIENTEHBL;
  plat::DBCheckBox* CB_PRECOMINIMOHBL;
  plat::DBCheckBox* cb_habilitaGrade;
  // kit entry
  plat::DataGrid* Grid_Kit;
  plat::DBLookupCombo* Lkp_CodigoKit;   // the member by its original number
  plat::DBLookupCombo* Lkp_ProdutoKit;  // the member by its description
  QLineEdit* EDIT_QUANTIDADEKIT;
  QPushButton* Bt_LancarKit;
  QLabel* Lb_CustoTotalKit;
  QLabel* Lb_CustoTotalCMVKit;
  // technical-sheet entry
  plat::DataGrid* Grid_FichaTecnica;
  plat::DBLookupCombo* Lkp_codigoFicha;   // the material by its bar code
  plat::DBLookupCombo* Lkp_ProdutoFicha;  // the material by its description
  QLineEdit* EDIT_QUANTIDADEFICHA;
  QPushButton* Bt_Lancar;
  QLabel* Lb_CustoFicha;
  QLabel* Lb_CustoTotalCMVFicha;
  // general margins of the Consulta tab
  QLabel* Lb_ProdutosCadastrados;
  QLabel* Lb_LucroGeral;
  QLabel* Lb_LucroGeralPMin;

  // The required items, in the order of the screen, each marked "*" while its switch requires it.
  plat::RequiredFields Obrigatorios;
  // The required-field switches read at creation.
  bool ObrigaAplicacao = false, ObrigaFamilia = false, ObrigaGrupo = false, ObrigaSubgrupo = false, ObrigaNCM = false,
       ObrigaUnidade = false, ObrigaNumOriginal = false, ObrigaImpostos = false;
  bool UsaMargemIndividual = false;
  bool PrecoCustoCriptografado = false;

 public slots:
  void AdicionarClick() override;
  void AlterarClick() override;
  void DeletarClick() override;
  void GravarClick() override;
  void CancelarClick() override;
  void Edit_CODIGOExit();
  void EDIT_NUMORIGINALExit();
  void LB_GeraCodBarrasClick();
  void cb_habilitaAgrupamentoClick();
  void cb_habilitaGradeClick();
  void EDIT_PRECOCUSTOChange();
  void edit_LucroChange();
  void edit_LucroMinimoChange();
  void EDIT_PRECOVENDAChange();
  void EDIT_PRECOMinimoChange();
  void Edit_BUsCANUMKeyPress();
  void EDIT_BUSCANomeKeyPress();
  void Bt_TotalizaMagemLucroClick();
  void Bt_filtroClick();
  // The filter menu: "» Grupo", "» SubGrupo ", "» SubGrupo N2", "» Família", "» Aplicação", "Todos".
  void Grupo1Click();
  void SubGrupo1Click();
  void Grupo2Click();
  void Famlia1Click();
  void Aplicao1Click();
  void odos1Click();
  void Lkp_FILTROCloseUp();
  void GridTitleButtonClick(const QString& Campo) override;
  // Double click or Enter on either grid: the "Dados Gerais " page of the product, in edit.
  void GridDblClick() override;
  void grid_medioTitleButtonClick(const QString& Campo);
  void ExportarFichaTecnicaProdutosClick();
  // The heading lines of the technical-sheet export: the searches and filters in force and the
  // number of listed products.
  QStringList CabecalhoFichaTecnica();
  void Lkp_CodigoKitCloseUp();
  void Lkp_ProdutoKitCloseUp();
  void BitBtn7Click();  // "&Cancelar" of the kit tab
  void Lkp_codigoFichaCloseUp();
  void Lkp_ProdutoFichaCloseUp();
  void BitBtn4Click();  // "&Cancelar" of the technical-sheet tab
  void Bt_LancarKitClick();
  void BitBtn1Click();  // "Excluir Produto" of the kit tab
  void Bt_LancarClick();  // "&Lançar" of the technical-sheet tab
  void BitBtn5Click();    // "Excluir Produto" of the technical-sheet tab
  // The sub-record dialogs (the product put into edit first; the first three need a description).
  void Bt_InsereSimilaridadeClick();
  void Bt_PrecoProdutoClick();
  void Bt_ProdConjugadoClick();
  void Bt_GradeProdutoClick();

  // Deletes the pair of this product with Par in both directions at once (its own transaction).
  void ApagaConjugado(int Par);

  // The save of the pairs (both directions, new keys), inside the saving transaction.
  void GravaConjugados();
  void AbreKit();
  void AbreFichaTecnica();
  // Origem: "Botao_Gravar", "Conjunto" or "FichaTecnica".
  void MostraCustos(const QString& Origem);
  // The captions of the required items left empty (the switches say which are required), the
  // focus put on the first; empty when none is.
  QString CamposObrigatoriosFaltando();
  void TotalizaMargemLucro();

 protected:
  void AbreTabelasAuxiliares() override;
  void TbCadastroAfterScroll() override;
  void formActivate() override;
  void formKeyDown(plat::FormKey& Key) override;
  void formKeyPress(plat::FormKey& Key) override;

 private:
  // The sub-record datasets of the product, in the order the save applies them.
  std::vector<plat::ClientDataSet*> SubRegistros();
  void AbreSubRegistros();
  void HabilitaPaineis(bool Habilita);
  QString LeSwitch(const char* Nome) const;
  bool Ligado(const char* Nome) const;
  plat::Decimal Custo() const;
  // The price from a typed margin over the cost; the margin from a typed price.
  void PrecoPelaMargem(QLineEdit* EditMargem, const QString& CampoPreco);
  void MargemPeloPreco(QLineEdit* EditPreco, const QString& CampoMargem);
  plat::DBEdit* NovoEdit(QWidget* Pai, const char* Nome, const char* Campo, int Largura = 0);
  plat::DBLookupCombo* NovoLookup(QWidget* Pai, const char* Nome, const char* Campo, plat::ClientDataSet& Lista,
                                  const char* Chave, const char* Mostra);
  plat::DBCheckBox* NovoCheck(QWidget* Pai, const char* Nome, const char* Texto, const char* Campo);
  void AplicaSwitches();
  // Shows or hides a control and the caption its form row gives it.
  void Mostra(QWidget* Controle, bool Visivel);
  // The filter of the Consulta tab on one register (kind, group caption, list, key column).
  void EscolheFiltro(const QString& Tipo, const QString& Titulo, const QString& Tabela, const QString& Chave);
  QPushButton* NovoBotao(QWidget* Pai, const char* Nome, const char* Texto);
  // Reopens the list with a search (the text with "%" appended in the parameter) and empties the
  // other search box.
  void BuscaProdutos(const QString& Sql, const QString& Parametro, const QString& Texto, QLineEdit* OutraBusca);

  // Shows a sub-record dialog of the class modally, the product in edit; false when the
  // description is still empty (after the dialog's own message).
  bool MostraSubRegistro(const QString& Classe, const QString& SemDescricao);
  void TbConjugadoAfterPost();
  // Launches a kit or technical-sheet line: an existing line of the item adds the quantity.
  void LancaLinha(plat::ClientDataSet& Linhas, const QString& CampoItem, int Item, const QString& CampoQuantidade,
                  const plat::Decimal& Quantidade);

  plat::Value estoqueLido_, estoqueFiscalLido_;
  plat::Value contemKitLido_;  // CONTEMKIT when the edit began
  plat::DataSource* fonteFiltro_ = nullptr;
  QString chaveFiltro_;  // the key column of the register the Consulta filter is on
  plat::Value parLido_;  // the pair of the current pair row as it was when the row became current
};

// Reads a price or margin as typed: "." thousands separators dropped, a decimal comma; empty is 0.
// nullopt when the text is no number.
std::optional<plat::Decimal> LeValorDigitado(const QString& Texto);

// Opens the product register as an ordinary hidden window on one product, its "Dados Gerais " page
// shown, the product put into alteration, and shows it modally (the register frees itself when it
// closes). Without the register in this version, the form factory's message.
void AlteraProdutoPorDialogo(int CdProduto);
