#pragma once
// The goods receipt ("Manutenção de Entrada de Produtos"): a supplier's purchase invoice with its
// header (NOTACOMPRA), its lines (ITENSNOTACOMPRA), the size/colour split of its grid lines
// (ITENSNOTACOMPRAGRADE) and the payables of the invoice and of its freight (APAGAR). Every click of
// the menu's "Entrada de Produtos" opens a further window with its own state and dialogs; the
// maintenance mode for the Sintegra file ("Manutenção de Notas de Entrada") is fixed for the window
// when it is created (EntradaModoSintegra).
//
// The window keeps every row it edits in its cached datasets until "Gravar": the save checks the
// required fields, costs every line twice, compares the typed total with the invoice's values within
// one unit of money, and then stores the supplier's last purchase date, the invoice, its lines, grid
// rows and both kinds of payables in one transaction. A refusal rolls everything back, shows one
// warning and keeps the window in edit with every cached row, so the save can be retried. Saving
// moves no stock and changes no price: the lines go to the price comparison list, which applies them
// later and marks them applied (CORRIGIDO 'S'); an applied line is read-only in normal mode.
//
// A line with a product but without quantity, unit price, total or tax situation stays, painted
// red: the costing skips it and the save refuses naming its item number. A line without a product
// is dropped when posted.
#include <QDate>
#include <QString>
#include <functional>
#include <vector>

#include <QHash>
#include <optional>

#include "norvane/core/UCadastroBase.h"
#include "norvane/purchasing/UCustoNotaCompra.h"
#include "platform/data/Decimal.h"

class QAction;
class QCheckBox;
class QDateEdit;
class QLabel;
class QPushButton;

namespace plat {
class DBCheckBox;
class DBCurrencyEdit;
class DBDateEdit;
class DBEdit;
class DBLookupCombo;
class DataGrid;
class DataSource;
class Panel;
}  // namespace plat

class TFrmEntProduto : public TFrmCadastroBase {
  Q_OBJECT
 public:
  explicit TFrmEntProduto(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmEntProduto() override;

  // ---- Datasets (the dialogs of the receipt read and write them)
  plat::ClientDataSet& Tb_NotaCompra;
  plat::ClientDataSet& Tb_ItensNotaCompra;
  plat::ClientDataSet& Tb_ItensNotaCompraGrade;
  plat::ClientDataSet& Tb_APagar;
  plat::ClientDataSet& Tb_APagar_Frete;
  plat::ClientDataSet& Tb_Fornecedor;
  plat::ClientDataSet& Tb_Transportadora;
  plat::ClientDataSet& Tb_Serie;
  plat::ClientDataSet& Tb_Cfop;
  plat::ClientDataSet& Tb_SitTributaria;
  plat::ClientDataSet& Tb_Configuracao;
  // The products an NF-e import did not find (in memory): DESCRICAO (xProd), QUANT, VALORUNITARIO,
  // ICMS, IPI, CDSITTRIBUTARIA, NUMITEM and CDITENSNOTACOMPRA holding the det's position.
  plat::ClientDataSet& Tb_TmpProd;
  plat::DataSource* Dts_ItensNotaCompra;

  // ---- Consultation tab
  QDateEdit* Data_Inicial;
  QDateEdit* Data_Final;
  QLabel* Lb_Total;
  QPushButton* Bt_InserirLista;
  QPushButton* Bt_ImprimirLista;
  QPushButton* Bt_SairLista;
  plat::DBLookupCombo* Lkp_CfopLista;  // the CFOP of the invoice highlighted in the list

  // ---- Document tab
  plat::Panel* Painel_Sintegra;
  QLabel* Lb_TituloSintegra;
  plat::DBEdit* Edit_NumNota;
  plat::DBLookupCombo* Lkp_Serie;
  plat::DBLookupCombo* Lkp_Fornecedor;
  plat::DBLookupCombo* Lkp_Cfop;
  plat::DBDateEdit* Edit_DtEmissao;
  plat::DBEdit* Edit_UF;
  plat::DBDateEdit* Edit_DtEntrada;
  plat::DBCurrencyEdit* Edit_Frete;
  plat::DBLookupCombo* Lkp_Transportadora;
  plat::DBCheckBox* Chk_FreteIncluso;
  QPushButton* Bt_GerarAPagarFrete;
  plat::DBCurrencyEdit* Edit_OutrasDespesas;
  plat::DBCurrencyEdit* Edit_Desconto;
  plat::DBCurrencyEdit* Edit_DebitoIcms;
  plat::DBCurrencyEdit* Edit_ValorTotal;
  QPushButton* Bt_GerarAPagar;
  QPushButton* Bt_DividirFrete;
  plat::Panel* Painel_XML;
  QPushButton* Bt_ImpXML;
  QPushButton* Bt_TotalizarNota;
  QPushButton* Bt_AtualizarPCusto;
  QPushButton* Bt_ImprimirNota;  // "Imprimir" of the document tab
  plat::DBCheckBox* Chk_Agrupar;
  plat::DBCurrencyEdit* Edit_BaseIcms;
  plat::DBCurrencyEdit* Edit_ValIcms;
  plat::DBCurrencyEdit* Edit_BaseIcmsSub;
  plat::DBCurrencyEdit* Edit_ValIcmsSub;
  plat::DBCurrencyEdit* Edit_ValIpi;
  plat::DataGrid* Grid_Itens_Nota;
  plat::DBLookupCombo* Lkp_CfopItem;     // CFOP of the current line
  plat::DBLookupCombo* Lkp_SitTribItem;  // SIT TRIB of the current line
  QLabel* Lb_Itens;
  QLabel* Lb_TotalProdutos;
  QPushButton* Bt_InserirProdutos;
  QAction* Apagar_esta_Entrada;
  QAction* Cadastrar_Produto;
  QAction* Importar_dados_do_Pedido;

  // ---- State of this window
  bool ModoSintegra() const { return sintegra_; }
  bool Editando() const override { return editando_; }
  bool Alterando() const { return alterando_; }
  // Set while lines are taken from the list of products an NF-e import did not find.
  bool ModoImportacaoNFe = false;
  // The file carried an ICMS-ST value: the ICMS totals are compared with the XML's.
  bool NFeImportada = false;
  QString XmlVBC, XmlVICMS;
  // A field the import could not fill (painted red until filled).
  static bool CampoMarcado(const QWidget* Campo);

  // The file the XML import reads; the standard file dialog unless set.
  std::function<QString()> EscolheArquivoXML;

 public slots:
  void AdicionarClick() override;
  void AlterarClick() override;
  void DeletarClick() override;
  void GravarClick() override;
  void CancelarClick() override;
  void GridTitleButtonClick(const QString& Campo) override;
  void CarregaLista();
  void Bt_InserirProdutosClick();
  void TotalizarNotaClick();
  void Apagar_esta_EntradaClick();
  void Cadastrar_ProdutoClick();
  void Importar_dados_do_PedidoClick();
  void Bt_GerarAPagarClick();
  void Bt_GerarAPagarFreteClick();
  void Bt_DividirFreteClick();
  void Bt_ImprimirListaClick();
  void ImprimirNotaClick();
  void Bt_ImpXMLClick();
  void Bt_AtualizarPCustoFiscalClick();
  // The NF-e file into the invoice being edited; false when it was refused (after its message).
  bool ImportaArquivoXML(const QString& Arquivo);
  // The list's CFOP chosen for the highlighted invoice: stored at once.
  void Lkp_CfopListaChange();

  // ---- Header rules (leaving a field)
  void Edit_NumNotaExit();
  void Lkp_FornecedorChange();
  void Edit_DebitoIcmsExit();
  void Edit_FreteExit();
  void Edit_OutrasDespesasExit();
  void Edit_DescontoExit();
  void Edit_ValIcmsSubExit();
  void Chk_FreteInclusoClick();

 public:
  // Another invoice with this number (any supplier; the current one excluded).
  bool NotaJaLancada(const QString& NumNota);
  // The product picker over the current line (space on Nº ORIGINAL or PRODUTO).
  void EscolheProdutoDaLinha();
  // The chosen product (the picker's results) into the current line, or into a new one while
  // resolving an NF-e import.
  void PreencheLinhaComProdutoEscolhido();
  // The line update of the purchase cost rules for the current line, leaving the column given.
  void AtualizaTotaisItem(const QString& Coluna);
  // The recalculation of the invoice: the full form walks every line, the single-line form costs
  // the current one.
  void RecalculaNota(bool Completa);
  // The grid entry of the current line (leaving UN of a grid line).
  void AbreGradeDaLinha();
  // The grid rows of the current line, one per PRODUTOGRADE row of its product with quantity 0,
  // when it has none yet.
  void CriaGradeDaLinha();
  // The product chosen in the picker for the highlighted row of the products not found: a new
  // line with the row's values; the row leaves the list, and when the list is empty the resolving
  // ends with "Calcular Custo Real".
  void ResolveProdutoNaoEncontrado();
  // Appends a new line to the invoice (its defaults), posting the one being edited.
  void NovaLinha();
  // The invoice's own copy of a value of its settings row.
  plat::Value Configuracao(const QString& Coluna) const;
  // Whether a line is under tax substitution (its STRIBUTARIA without the first character is 10,
  // 60 or 70).
  bool ItemComSubstituicao();
  // The lines with a product that lack quantity, unit price, total or tax situation.
  std::vector<int> ItensIncompletos();

 protected:
  void AbreTabelasAuxiliares() override;
  void TbCadastroAfterScroll() override;
  void formKeyDown(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;
  void PageControlChanging(bool& AllowChange) override;

 private:
  void MontaConsulta();
  void MontaCadastro();
  void AbreDetalhes();
  void EntraEdicao(bool ComItens);
  void SaiDaEdicao();
  void CancelaEdicoes();
  void AtualizaRotulos();
  void PoeNotaEmEdicao();
  void ApagaNota(bool PerguntaAntes);
  void MarcaCampo(QWidget* Campo, bool Marcado);
  void ComparaIcmsComXml();
  void ZeraCamposVazios();
  bool CamposObrigatoriosPreenchidos(bool ComUF);
  bool GradesConferem();
  bool ApagandoLinha() const { return apagandoLinha_; }
  QString ColunaAtual() const;
  bool TeclaNaGradeDeItens(plat::FormKey& Key);
  void LinhaAfterPost();
  void LembraValorAoEntrar(QWidget* Campo);
  bool ValorMudou(QWidget* Campo, const QString& CampoNota);
  void NovaNotaEmBranco();

  // The invoice and its lines as the cost rules take them (Marcas: the bookmark of each line;
  // Atual: the index of the current one), and their results back into the datasets.
  TNotaCompraCusto NotaParaCusto(std::vector<plat::ClientDataSet::Bookmark>& Marcas, std::size_t& Atual);
  void GravaCusto(const TNotaCompraCusto& Nota, const std::vector<plat::ClientDataSet::Bookmark>& Marcas,
                  std::optional<std::size_t> SoALinha, bool Totais);
  // The costing run in course (its warnings shown once), begun when none is.
  TExecucaoCusto& Execucao();
  void LembraLinhaAtual();
  const TConfigCustoEntrada& ConfigCusto();

  struct TMargensProduto {
    plat::Decimal MargemLucro, MargemLucroPMin, Reducao;
  };
  // The margins of the products of the receipt, read once per edit.
  QHash<int, TMargensProduto> margens_;
  std::optional<plat::Statement> leMargens_;
  std::optional<plat::Statement> totalDaLista_;
  void PoeMargensDoProduto(TLinhaNotaCompra& Linha);
  std::optional<TConfigCustoEntrada> config_;
  std::optional<TExecucaoCusto> execucao_;
  TValoresAnterioresLinha anteriores_;
  bool sintegra_ = false;
  bool editando_ = false;
  bool alterando_ = false;
  bool custosRecalculados_ = false;
  bool linhaAlterada_ = false;
  bool recalculaTudo_ = false;
  bool fechando_ = false;
  bool importadaNestaEdicao_ = false;
  bool apagandoLinha_ = false;
  bool escolhendo_ = false;
  QString valorAoEntrar_;
  QWidget* campoAoEntrar_ = nullptr;
  QString filtroBase_, textoBase_;
};

// The message of a saved receipt whose lines went to the comparison list: where its stock (and,
// unless the settings keep the prices on entry, its prices) are applied.
QString MensagemListaComparativa(bool AtualizaPrecos);

// The list condition of a mode: normal mode lists the invoices not applied yet, the Sintegra mode
// every invoice of the period.
QString ConsultaNotasCompra(bool ModoSintegra, bool SomaTotal);
