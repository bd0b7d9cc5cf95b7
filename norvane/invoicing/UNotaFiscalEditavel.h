#pragma once
// "Nota Fiscal": the window in which an outgoing invoice is typed, completed from orders, printed
// or sent as NF-e, and in which existing invoices are looked up, corrected and deleted. Its data
// and life operations are TNotaFiscalSaida's (the window owns one and forwards to it); the NF-e road
// is URotaNFe's, the NF-e actions window works on this window's component and datasets.
//
// Modes (globals set by the opener after creating the window; creation resets them):
// ModoNotaDoMenu, ModoNotaEditavel, ModoNotaCupons, ModoManutencaoNota, PermiteInserirItem; and the
// window's NotaDevolucaoCompra. The modes are read when the window is first shown.
//
// A note sent to the authority (SITUACAONFE past 'G') or cancelled is shown locked: nothing of it
// can be typed, saved, cleared or deleted.
#include <QPointer>
#include <memory>

#include "platform/data/ClientDataSet.h"
#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;
class TLeiturasNFe;
class TNotaFiscalSaida;

namespace nfe {
class TNfxNFe;
class TNfxNFeDANFERave;
class TNfxNFeDANFERaveCB;
}  // namespace nfe
namespace plat {
class Connection;
class DataGrid;
class DataSource;
class DBEdit;
class DBLookupCombo;
class DBMemo;
class PageControl;
class StatusBar;
}  // namespace plat

class TFrmNotaFiscalEditavel : public plat::Form {
  Q_OBJECT
  // Made first: the dataset references below are the note's.
  plat::Connection* conexao_;
  std::unique_ptr<TNotaFiscalSaida> nota_;

 public:
  explicit TFrmNotaFiscalEditavel(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmNotaFiscalEditavel() override;

  // The invoice's life operations and its datasets.
  TNotaFiscalSaida& Nota() { return *nota_; }
  plat::ClientDataSet& Tb_NotaSaida;
  plat::ClientDataSet& Tb_ItensNota;
  plat::ClientDataSet& Tb_ItensNotaServ;
  plat::ClientDataSet& Tb_PedidoMostra;
  plat::ClientDataSet& Tb_OSMostra;
  plat::ClientDataSet& Tb_config;
  bool& NotaDevolucaoCompra;
  plat::ClientDataSet Tb_ConfigNFE;    // CONFIGNFE
  plat::ClientDataSet Tb_CFOP;          // the CFOPs of the header box and of the list's column
  plat::ClientDataSet Tb_TipoNFSaida;   // the calculation types
  plat::ClientDataSet ConsultaPeriodo;  // the maintenance list
  plat::DataSource* Dts_NotaSaida;
  plat::DataSource* Dts_ItensNota;
  plat::DataSource* Dts_ItensNotaServ;
  plat::DataSource* Dts_Consulta;
  plat::DataSource* Dts_CFOP;
  plat::DataSource* Dts_TipoNFSaida;

  // The NF-e component, its report-project DANFE printer (linked) and the code-drawn one.
  nfe::TNfxNFe& NfxNFe() { return *nfxNFe_; }
  // Puts another component in place (one set up for another certificate store or peer); the
  // report-project printer is linked to it.
  void DefineComponente(std::unique_ptr<nfe::TNfxNFe> Componente);
  nfe::TNfxNFeDANFERave* NfxNFeDANFERave;
  nfe::TNfxNFeDANFERaveCB* NfxNFeDANFERaveCB;
  // The folder of the NF-e files (empty: the program folder + "NFE").
  QString PastaNFe;
  // DANFE printouts go to PDF files in the printer's PDF folder instead of the preview.
  bool DANFEEmPDF = false;

  // Controls other windows and the tests reach by name.
  plat::PageControl* PageControl1;
  QWidget* TabSheet_Consulta;
  QWidget* TabSheet_Cadastro;
  plat::PageControl* PageControl2;
  QWidget* TabSheet_Destinatario;
  QWidget* TabSheet_Itens;
  QWidget* TabSheet_Servicos;
  QWidget* TabSheet_Transportadora;
  plat::DataGrid* Grid_Itens;
  plat::DataGrid* Grid_Servicos;
  plat::DataGrid* Grid_Consulta;
  plat::DBMemo* EDIT_DadosAdd;
  plat::DBEdit* EDIT_NumNota;
  plat::DBEdit* EDIT_ChaveNFe;
  // "Escolha o CFOP": the header CFOP; a choice made here asks whether the product lines take it.
  plat::DBLookupCombo* Cb_CFOP;
  // "TIPO DE CÁLCULO NF" and "FIXAR TIPO CALCÚLO" (shown only when USA_SUBSTTRIB_NOTASAIDA is 'S').
  QWidget* Pn_TipoCalculo;
  plat::DBLookupCombo* Cb_TipoCalculo;
  QLineEdit* Edt_DataInicial;
  QLineEdit* Edt_DataFinal;
  QLabel* Lb_Totais;
  QLabel* Lb_Filtro;  // the readable condition of the list's title-click search
  QString ColunaBuscaAtiva;
  QLabel* Lb_SituacaoNFe;
  QPushButton* Bt_NFe;
  QPushButton* Bt_Imprimir;
  QPushButton* Bt_Limpar;
  QPushButton* Bt_Sair;
  QPushButton* Bt_SalvarNota;
  QPushButton* Bt_ApagarNota;
  QPushButton* Bt_OpcoesNFe;
  QPushButton* Bt_OpcoesNFNormal;
  QWidget* Pn_TotaisCfop;
  QPushButton* Lb_TotaisCfop;
  QTableWidget* Grid_TotaisCfop;
  QPushButton* Bt_NotaAnterior;
  QPushButton* Bt_ProximaNota;
  QWidget* Pn_Impressao;
  QWidget* Pn_Manutencao;
  plat::StatusBar* StatusFuncoes;  // the keys of the window

  plat::Connection& Conexao() { return *conexao_; }
  // Locked: the current note can no longer be changed here.
  bool EdicaoBloqueada() const { return bloqueada_; }

 public slots:
  // The opener's entry: a new invoice (Numero 0: the counter's next).
  bool CriaNota(int Numero, int CdFatura, const QString& TipoBaixaEstoque);
  // An existing invoice (the bill's invoices, a return, maintenance).
  void AbreNota(int CdNotaSaida);
  // The local cancellation (the reversal of a delivery load calls it).
  bool CancelaNota();
  // "&NF-E" / "&Opções NF-Eletrônica": the invoice saved with its NF-e built, signed and stored
  // (or, past 'G', loaded as sent), then the NF-e actions window.
  void Bt_NFeClick();
  // The same preparation without the actions window; false when refused (its message shown).
  bool PreparaNFe();
  void Bt_SalvarNotaClick();
  void Bt_ApagarNotaClick();
  void Bt_LimparClick();
  void Bt_ImprimirClick();
  // Maintenance list of the two dates.
  void CarregaConsulta();
  // The maintenance list's printout, written as a PDF file; false when nothing was written.
  bool ImprimeConsultaPDF(const QString& Arquivo);
  // A title click on the list: searches and filters it by that column; the totals line then sums
  // the rows shown, or the whole period again once the search is off.
  void Grid_ConsultaTitleClick(const QString& Campo);
  // The current row of the list opened in "Cadastro ".
  void MostraNotaDaConsulta();
  // Line entry (Ctrl+Space and Enter of the grids).
  void EscolheProduto();
  void EscolheServico();
  bool NovaLinhaProduto();
  // The client list's choice (0: none): the addressee's boxes from the client, from its invoice
  // address when it has one (TEMENDNF 'S'), its state registration only for a company.
  void AplicaCliente(int CdCliente);
  // The carrier list's choice: the carrier's boxes, and the brand, kind and additional data of the
  // settings; closing the list without a choice (0) changes nothing.
  void AplicaTransportadora(int CdTransportadora);
  // Leaving the state or the person type: every product line filled again from its product with
  // its unit price kept, every service line from its service, all recomputed.
  void MudouDestinatario();
  // Ctrl+Space in the addressee's name or the carrier's name: the list of the rows whose name
  // begins with the typed text.
  void EscolheCliente();
  void EscolheTransportadora();
  // The header CFOP chosen: with product lines, asks whether every product line takes it (service
  // lines keep theirs).
  void EscolheCfopCabecalho(int CdCfop);
  // A line's CFOP: the list of the CFOPs (a double click on the grid's CFOP), and the one chosen
  // (0: none) written into the current product line.
  void EscolheCfopDaLinha();
  void AplicaCfopDaLinha(int CdCfop);
  // "Escolha o Tipo de Cálculo ": the type chosen is fixed (FIXARTIPOCALCULO 'S') and the totals
  // are computed again.
  void EscolheTipoCalculo();
  // Posts the grid's line in edit and checks it: an empty line goes, otherwise the first empty one
  // of description, quantity, unit price and total is warned and the grid goes to that column.
  void PostaItemProduto();
  void PostaItemServico();
  // "   TOTAIS POR CFOP   »»": opens (165 pixels) or closes (18) the panel of the totals per CFOP.
  void AlternaTotaisPorCFOP();
  // The panel's rows from the lines as they are now.
  void AtualizaTotaisPorCFOP();
  // "Apagar este Item" / "Apagar este Item (Serviço)".
  void ApagarItemClick();
  void ApagarItemServicoClick();
  // "»» ESCOLHER PEDIDOS E O.S. DA NOTA" (F8) in orders mode.
  void EscolherPedidosClick();
  // "&Nota Anterior" / "&Próxima Nota": the other open invoices of a bill.
  void Bt_NotaAnteriorClick();
  void Bt_ProximaNotaClick();
  // The lock of a note past 'G' or cancelled, and its release.
  void BloqueiaEdicao();
  void LiberaEdicao();
  // The window's lock as the stored note says (after a send, a cancellation, a reload).
  void AtualizaBloqueio();

 protected:
  void formKeyDown(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;
  void formActivate() override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;

 private:
  // A modal list of the rows of `Sql` (parameter NOME: the typed text + '%'); the key of the row
  // chosen, 0 when closed without a choice.
  int escolheDaLista(const QString& Titulo, const std::string& Sql, const QString& Texto);
  void montaTela();
  // Coupons mode: the header CFOP by the addressee's state (6929 outside the company's, 5929 in it).
  void aplicaCfopDeCupons();
  void ativa();
  void totalizaPeriodo();
  void totalizaFiltradas();
  void confereItemPostado(plat::ClientDataSet& Linhas, plat::DataGrid* Grade, int ColunaValorUnit);
  void mostraOutraNota(int Passo);
  // The state and the person type are chosen; otherwise the warning and the addressee's tab.
  bool destinatarioEscolhido();
  // The line asked about and deleted (false: not asked, or No).
  bool apagaLinha(plat::ClientDataSet& Linhas, const QString& Pergunta);

  std::unique_ptr<nfe::TNfxNFe> nfxNFe_;
  // The reads of the NF-e build, prepared at the first build and kept for the window's life.
  std::unique_ptr<TLeiturasNFe> leiturasNFe_;
  QMetaObject::Connection focoGrades_;
  bool ativada_ = false;
  bool bloqueada_ = false;
};

// The client whose orders or coupons the order picker offers (-1: every client's coupons).
extern int CdClienteEscolhaNotas;

// The form variable: the invoice window opened last (empty once it is gone).
TFrmNotaFiscalEditavel* FrmNotaFiscalEditavel();
