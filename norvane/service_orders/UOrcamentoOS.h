#pragma once
// "Orçamentos" of the workshop: the service-order quote. A child window of the main window, a new
// one on every opening ("Orçamento OS"), so several quotes can be open at once; everything it keeps
// (the quote, its lines, the customer record, the removed lines) is its own, and the dialogs it
// opens work on it (FrmOrcamentoChamador, FrmOSChamador point at it just before each opens).
//
// A quote is the service order without its money side: it takes no stock (its lines only read the
// stock to limit themselves), writes no money rows and has no mechanics. While typed it lives in
// the window's datasets; "Gravar" stores it whole in one transaction (UGravacaoOrcamentoOS): a
// refused save stores nothing and keeps every entry in the window, still in edit; "Cancelar"
// throws the entries away. "&Gerar OS" turns it into an open service order in one transaction
// (UGeraOSOrcamento) and opens that order in a new service-order window.
//
// States: browsing (list tab or quote tab, data area disabled), editing a new quote, editing a
// stored one (altering), generating an order.
#include <QDate>
#include <QString>
#include <memory>
#include <vector>

#include "norvane/service_orders/UDocumentoOS.h"
#include "norvane/service_orders/UGravacaoOrcamentoOS.h"

class QCheckBox;
class TFrmOrdemServico;

namespace plat {
class DBDateEdit;
class DBEdit;
}  // namespace plat

class TFrmOrcamentoOS : public TFrmDocumentoOS {
  Q_OBJECT
 public:
  explicit TFrmOrcamentoOS(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmOrcamentoOS() override;

  // ---- Datasets: the document's (the quotes listed, the edited quote on its row; the product lines
  // with the product's location and unit; the service lines; the customer record; the payment forms;
  // the service types) and
  plat::ClientDataSet Q_Prazo;                 // the payment terms the form allows
  plat::ClientDataSet Q_Funcionario;           // employees by name (the salesman's name)
  plat::DataSource* Dts_Prazo;

  // ---- Controls
  QWidget* TabSheet_Orcamento;  // "Orçamento ": the list
  QLabel* lb_Data;              // today, dd/MM/yy
  QLineEdit* edit_Numero;       // "Nº"
  QLineEdit* edit_BuscaCliente; // "CLIENTE"
  QLineEdit* edit_BuscaPlaca;   // "PLACA"
  QCheckBox* cb_Todas;          // "TODAS"
  QPushButton* BT_INSERIR_CONSULTA;  // "Ins&erir"
  QPushButton* BT_SAIR_CONSULTA;     // "&Sair"
  plat::DBGrid* gridOrcamentos;
  plat::DBEdit* EDIT_NUMERO;    // "Nº" (read-only)
  plat::DBEdit* EDIT_PLACA;
  plat::DBEdit* EDIT_AUTORIZADOPOR;
  plat::DBEdit* EDIT_MOTORISTA;
  plat::DBEdit* EDIT_FROTA;
  plat::DBDateEdit* EDIT_DATAENTRADA;
  QPushButton* bt_ProdutoNaoCad;   // "I&nserir Produto Não Cadastrado"
  QPushButton* bt_ApagarProduto;   // "A&pagar Produto"
  QLabel* lb_TotalBruto;
  QLabel* lb_DescTotal;
  plat::DBLookupCombo* LKP_PRAZO;     // "PRAZO PGTO."
  plat::DBDateEdit* EDIT_DATAVALIDADE;  // "DT. VALID."
  plat::DBEdit* EDIT_OBSERVACAO;       // "OBSERVAÇÕES"
  QPushButton* bt_GerarPedido;         // "&Gerar OS"
  QPushButton* Imprimir;
  QMenu* PopupMenuImpressao;
  QAction* ImpressaoComPreco;  // "Impressão com Preço"
  QAction* ImpressaoSemPreco;  // "Impressão Sem Preço"

  // ---- Form state
  bool Alterando = false;
  bool Gravando = false;
  bool Gravado = false;        // the last save completed (read by the order generation)
  bool GerandoPedido = false;  // the window closes after a conversion: the panel is not shown again
  bool ModoCadastrado = true;  // registered-line mode: new lines open the pickers
  QString ClienteAceito;       // the customer field's last accepted text
  QString CpfCnpjAceito;       // the CPF/CNPJ field's last accepted text
  QString LetrasFormaPag;      // FORMAPAG.TIPO of the chosen payment form
  bool DescontoRecusado = false;
  // The order window of the last conversion (tests).
  TFrmOrdemServico* OrdemGerada = nullptr;

  // ---- Entry points
 public slots:
  void AdicionarClick() override;
  void AlterarClick() override;
  void CancelarClick() override;
  bool GravarClick();
  void DeletarClick() override;
  void ImprimirOSClick();
  void bt_GerarPedidoClick();

 public:
  // ---- List
  void BuscaOrcamentos(TBuscaOrcamentoOS Busca, const QString& Texto = QString());
  void edit_NumeroKeyPressEnter();
  void edit_BuscaClienteKeyPressEnter();
  void edit_BuscaPlacaKeyPressEnter();
  void cb_TodasClick();
  void gridOrcamentosDblClick();
  // Shows the current quote of the list on the quote tab (as after scrolling).
  void MostraOrcamento();
  void AtualizaTitulo() override;
  void AtualizaEstado() override;

  // ---- Customer and payment
  void EscolheCliente();
  void EscolheClientePorCPF();
  void EDIT_CLIENTEExit();
  void EDIT_CPF_CNPJExit();
  bool ValidaCliente();
  bool VerificaLimiteCredito();
  bool ValidaDescontoGeral();  // true: refused
  void EDIT_DESCONTOExit();
  void EDIT_TERCEIROSExit();
  void LeTipoFormaPag();
  void LKP_FORMAPAGCloseUp();
  void AjustaPrazoPagamento();
  void DistribuiPagamento();
  bool ConfirmaGravacao();

  // ---- Lines
  // Appends a product or service line in the current mode (registered: the picker; typed: its dialog).
  void NovaLinhaProduto();
  void NovaLinhaServico();
  void EscolheProdutoLinha();
  void bt_ProdutoNaoCadClick();
  void bt_ServicoNaoCadClick() override;
  // The column checks of the current line, as when the cursor leaves the column with the value typed.
  void DefinePrecoProduto(const QString& Valor);
  void DefineQuantidadeProduto(const QString& Valor);
  void DefineDescontoProduto(const QString& Valor);
  void DefinePrecoServico(const QString& Valor);
  void DefineQuantidadeServico(const QString& Valor);
  void CalculaLinhaProduto(bool ColunaPreco = false);
  void CalculaLinhaServico() override;
  bool VerificaEstoque();
  void ApagaItemProduto(bool Perguntar = true) override;
  void ApagaItemServico(bool Perguntar = true);
  void ApagarEsteItemClick() override;
  // The header totals from the lines (the full recalculation); Todas: every product line recomputed.
  void RecalculaTotais(bool Todas = false);
  void MostraTotais();
  const std::vector<int>& LinhasRemovidas() const { return removidos_; }

  // ---- Order generation
  bool PedeSuperSenha(int Acao, const QString& Mensagem, const QString& Obs);
  bool VerificaPedidosAtraso();
  bool VerificaDuplicatasAtraso();

  // ---- Printing
  void ImprimeOrcamento(bool ComPreco);

  // The quote on screen as the save and the conversion take it.
  TOrcamentoOS OrcamentoDaTela();

 protected:
  // TFrmDocumentoOS: on account is a payment form with a note ('N'); a service chosen puts the
  // cursor on its price.
  bool FormaPagamentoAPrazo() const override;
  void RefazTotais() override { RecalculaTotais(); }
  void MostraSemCliente() override;
  void ServicoEscolhido() override;

  void formKeyDown(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;

 private:
  void MontaTela();
  void FormCreate();
  void AbreLinhas(int CdOrcamento);
  // A search field's Enter: the search with its text, the other fields cleared, the list focused
  // when it found quotes; an empty text moves to SeVazio (none: to the list when it has quotes).
  void BuscaDoCampo(QLineEdit* Campo, TBuscaOrcamentoOS Busca, const QString& Texto, QWidget* SeVazio);
  void AbreCabecalho(int CdOrcamento);
  void CarregaClientePorNome(const QString& Nome);
  void AplicaCliente(int CdCliente, const QString& Nome, const QString& CpfCnpj);
  // The grid's cursor to the field's column on its current row, without the column checks.
  void FocaCelula(plat::DBGrid* Grade, const QString& Campo);
  // The status bar: the keys that apply where the focus is.
  void AtualizaDicas() override;
  // Esc in a grid: the line's pending edit cancelled and the cursor one column back (the sixth to the
  // fourth); in the first column the focus goes to SeNaPrimeira.
  int ColunaAnterior(int Coluna) const override;
  // Enter in a lines grid: the column's check, then the next column of the line (products: price →
  // quantity → discount → net value; services: price → quantity → total), staying when the check
  // refused the value; from the last of these columns a new line. Produtos: the products grid.
  void EnterNaGrade(plat::DBGrid* Grade, bool Produtos);
  // The typed-in line dialog on the new line l, modal; a line it did not confirm is cancelled.
  void DigitaLinha(plat::ClientDataSet& l, QWidget* Dialogo);
  // A new line of the quote on l, typed by the logged employee (none when nobody is logged).
  void IniciaLinha(plat::ClientDataSet& l);
  // The quantity typed on the current line of l: above 0 it is taken (true); otherwise the warning and
  // the remembered quantity back.
  bool AceitaQuantidade(plat::ClientDataSet& l, const QString& Valor);

  std::vector<int> removidos_;
  int produtoAnterior_ = 0;
  plat::Decimal quantidadeAnterior_;
  QString clienteRecalculado_;
  bool clienteMudou_ = false;
};
