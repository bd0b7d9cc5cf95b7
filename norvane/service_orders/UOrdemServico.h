#pragma once
// "OS": the service order. A child window of the main window, a new one on every opening, so
// several orders can be open at once; everything it keeps (the order, its lines, the mechanics,
// the deleted lines, the customer chosen) is its own, and the dialogs it opens reach it through
// FrmOSAtual, FrmOSMecanicos and FrmOSChamador, which it points at itself just before each opens.
//
// Modes, for the window's whole life: 'V' one order opened for work (AbreOrdemServico), 'A' open
// orders (ModoAbertas), 'D' closed orders (ModoEncerradas), 'C' closed orders with open cheques
// (ModoChequesOS), the last three listed on the tab "OS".
//
// The order reaches the database at its first save; its lines while it is edited live in the
// window, but each product line takes its goods from stock the moment it is typed (each check and
// move one short unit on the product row), so the stock always holds what the lines hold; cancel
// puts every product back to what the stored lines hold. The save, the close and the delete are
// one unit of work each (UGravacaoOS); a refused save leaves the window in edit with the entries.
#include <QDate>
#include <QString>
#include <memory>
#include <vector>

#include "norvane/service_orders/UDocumentoOS.h"
#include "norvane/service_orders/UServicoNaoCadastrado.h"

class QComboBox;
class QPoint;
struct TItemApagado;


class TFrmOrdemServico;

// The order window each dialog works on: the cheque dialog (FrmOSAtual), the mechanics dialog
// (FrmOSMecanicos), the not-registered service dialog and the printouts (FrmOSChamador in
// U_RotinasServico).
extern TFrmOrdemServico* FrmOSAtual;
extern TFrmOrdemServico* FrmOSMecanicos;

class TFrmOrdemServico : public TFrmDocumentoOS, public TChamadorServicoNaoCadastrado {
  Q_OBJECT
 public:
  explicit TFrmOrdemServico(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmOrdemServico() override;

  // ---- Datasets (published for the dialogs and the other forms): the document's (the order row in
  // mode 'V' or the list, its product and service lines, its customer, the payment forms, the
  // service types) and
  plat::ClientDataSet tb_FuncionariosServico;  // mechanics of all its service lines
  plat::ClientDataSet Tb_Cheque;               // the cheques of its receipt key
  plat::ClientDataSet Tb_PagamentoCartao;      // the card payment of its receipt key
  plat::ClientDataSet Q_Mecanicos;             // employees not dismissed whose function is 'ME', by name
  plat::ClientDataSet tb_Banco;                // banks, for the cheque dialog
  plat::ClientDataSet Tb_SituacaoCheque;       // cheque situations, for the cheque grid

  // ---- Controls
  QWidget* TabSheet_OS;     // "OS": the list
  QLabel* lb_DataCaixa;
  plat::DBGrid* gridPedidoVendas;
  QLineEdit* edit_numero;
  QLineEdit* EDIT_PLACA;
  QLineEdit* EDIT_DATASAIDA;  // dd/MM/yyyy
  QLineEdit* EDIT_PORCENTAGEM;
  QLineEdit* EDIT_DINHEIRO;
  QLineEdit* EDIT_CHEQUE;
  QLineEdit* EDIT_NOTA;
  QLineEdit* EDIT_CARTAO;
  QLineEdit* EDIT_PARCELAS;
  QComboBox* CB_TIPOCARTAO;  // "CRÉDITO" / "DÉBITO"
  QPushButton* Cheques;
  QPushButton* bt_fecharOS;        // "&Encerrar Ordem de Serviço"
  QPushButton* bt_InserirProduto;  // "Inserir &Produto"
  QPushButton* bt_InserirServico;  // "Inserir Serviç&o"
  QPushButton* bt_Funcionarios;    // "&Funcionários do Serviço"
  QPushButton* bt_HistoricoCliente;  // "Histórico do Cliente"
  QPushButton* ImprimirOS;           // "Imprimir" (F12)
  QPushButton* Bt_ImpReciboEntrega;  // "Imprirmir recibo de entrega"
  QPushButton* Bt_ImpNumOS;          // "Imprimir Nº da OS"
  QPushButton* Bt_DadosSegur;        // "Dados Seguradora"
  // The line grids' menu has also
  QAction* CadastrarFuncionarios;      // "Cadastrar Funcionários do Serviço", Ctrl+Insert
  QAction* InserirServicoNaoCadastrado;  // "Inserir Serviço não Cadastrado"
  QAction* ImprimirOSMecanicos;        // "Imprimir Ordem Serviço Mecânicos"

  // ---- Window state
  QChar ModoOS;                // 'V', 'A', 'D', 'C'; null for a form made without a mode
  bool Encerrando = false;      // only while the close button runs
  bool Reencerramento = false;  // the order was closed when altering began
  bool AbertaParaAlteracao = false;
  bool GravandoOS = false;
  bool BuscaEncerradas = false;
  bool SupervisorExigido = false;
  bool LiberadoNestaOS = false;
  // The customer-changed mark: set when the chosen customer's name differs from the one typed,
  // cleared when a product line's stock is accepted.
  bool ClienteAlterado = false;
  QString NomeClienteEscolhido_;

  // ---- Entry points and actions
 public slots:
  void AbreOrdemServico();
  void ModoAbertas();
  void ModoEncerradas();
  void ModoChequesOS();
  void EDIT_NUMEROKeyPress();
  void gridPedidoVendasDblClick();
  void AdicionarClick() override;
  void AlterarClick() override;
  void CancelarClick() override;
  void GravarClick();
  void DeletarClick() override;
  void bt_fecharOSClick();

 public:
  // Shows the order of that key (no row when there is none), with its lines, mechanics, cheques and
  // card row (the quote turned into an order opens it before "Alterar").
  void AbreOrdem(int CdOrdemServico);
  bool ConfirmaGravacao();
  // The typed values not yet in the order row (customer, exit date, plate), the totals and the
  // one-kind distribution of the payment.
  void AplicaEntradas();
  bool ValidaOS(bool Avisos = true);
  bool TemItemEstoqueMedio();
  void AtualizaTitulo() override;
  void AtualizaEstado() override;
  void AtualizaDicas() override;

  // ---- Customer
  void EscolheCliente();
  // The customer by CPF/CNPJ (Enter or leaving the CPF/CNPJ edit with a changed text): the picker
  // by the typed prefix; a suspended customer is refused; the overdue and credit checks.
  void EscolheClientePorCPF();
  void EDIT_CLIENTEExit();  // a typed name: a registered customer by exact name, else walk-in
  bool ValidaCliente();
  // The customer's history report, for a registered customer.
  void HistoricoClienteClick();
  bool PedeSuperSenha(int Acao, const QString& Mensagem, const QString& Obs = QString());

  // ---- Lines
  void bt_InserirProdutoClick();  // appends a product line and opens the picker on it
  void EscolheProdutoLinha();
  // The quantity of the current product line typed and the column left: the stock check.
  void DefineQuantidadeProduto(const QString& Quantidade);
  void DefineDescontoProduto(const QString& Desconto);
  bool VerificaEstoque();
  void ApagaItemProduto(bool Perguntar = true) override;
  void bt_InserirServicoClick();  // appends a registered-service line and opens the picker
  void bt_ServicoNaoCadClick() override;
  void ApagaServicoClick(bool Perguntar = true);
  void CadastrarMecanicosClick();
  // "Apagar este item" on the grid that has (or last had) the focus.
  void ApagarEsteItemClick() override;
  // Adds or removes a mechanic of the current service line (what the mechanics dialog does).
  void AdicionaMecanico(int CdFunc);
  void RemoveMecanico(int CdFunc);
  void AtualizaMecanicos();
  void CalculaLinhaProduto();
  void CalculaLinhaServico() override;
  void RecalculaTotais();
  const std::vector<TItemApagado>& ItensApagados() const;

  // ---- Printing
  // The general customer panel is shown (the CONFIGUSA switch Ordem_Servico_PnGeral 'N' hides it,
  // leaving the alternative panel).
  bool PainelGeralVisivel() const;
  // "Imprimir" (F12): the order with at least one line, outside the cheque mode.
  void ImprimirOSClick();
  // Fills the print header, prints the order in the layout the settings choose and, once it was
  // really printed, marks the order printed (JAIMPRESSO) and stores the mark. True when printed.
  bool ImprimeOS();
  void ImprimirOrdemServicoMecanicosClick();
  // The delivery receipt and the number ticket: the order is saved first; a refused save prints
  // nothing.
  void Bt_ImpReciboEntregaClick();
  void Bt_ImpNumOSClick();
  // "Dados Seguradora": the insurer data of the order, bound to its row.
  void Bt_DadosSegurClick();

  // ---- Totals and payment
  void EDIT_DESCONTOExit();
  void EDIT_PORCENTAGEMExit();
  void EDIT_TERCEIROSExit();
  void LKP_FORMAPAGCloseUp();
  void EDIT_DINHEIROExit();
  void EDIT_CHEQUEExit();
  void EDIT_NOTAExit();
  void EDIT_CARTAOExit();
  void EDIT_PARCELASExit();
  void CB_TIPOCARTAOChange();
  void DistribuiPagamento();
  bool ValidaPagamento(bool Avisos = true);
  QString TipoFormaPag() const;
  void LancaCheques();

  // TChamadorServicoNaoCadastrado
  plat::DataSource* FonteServicos() override { return dts_ServicosPedidoVenda; }
  plat::DataSource* FonteTiposServico() override { return Dts_Tipo; }
  int ColunasGradeServicos() const override;

 protected:
  void formKeyDown(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;
  // TFrmDocumentoOS: on account is the payment form's note kind; without a customer the chosen
  // name is forgotten too.
  bool FormaPagamentoAPrazo() const override;
  void RefazTotais() override { RecalculaTotais(); }
  void MostraSemCliente() override;

 private:
  void MontaTela();
  // The print header of the order document (ImprimeOS and the receipt).
  void PreencheCabecalhoOS();
  bool PodeImprimir() const;
  // Saves the order and puts it back into altering, on its first service line; false when the
  // save was refused.
  bool GravaAntesDeImprimir();
  void MostraMenuItens(plat::DBGrid* Grade, const QPoint& Ponto);
  // Esc and Ctrl+Enter; true when the key was taken.
  bool TeclaNavegacao(plat::FormKey& Key);
  plat::DBGrid* GradeAtual() const;
  void FormCreate();
  void AbreLista(const QString& Condicao, const plat::Params& Parametros, const QString& Titulo);
  void AbreDetalhes();
  void MostraOrdem();
  void MostraTotais();
  // The checks of the chosen customer; by CPF/CNPJ without the bounced-cheque and inactivity ones.
  bool ChecagensCliente(bool PorCpfCnpj = false);
  void DevolveEstoqueNaoGravado();
  // A new line of the order on l: registered, typed by the logged employee.
  void NovaLinhaOS(plat::ClientDataSet& l);
  // VALORPARCELA := the card amount over the instalments (cut to the cent).
  void AjustaParcelaCartao(const plat::Decimal& Valor);

  struct Estado;
  std::unique_ptr<Estado> e_;
  class TChamadorChequeOS;
  std::unique_ptr<TChamadorChequeOS> chamadorCheque_;
  plat::DBGrid* ultimaGrade_ = nullptr;  // the line grid that last had the focus
  bool escNoTipoCartao_ = false;         // the last key was an Esc in the card-type box
};
