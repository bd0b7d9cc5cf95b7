/*
 * Keeps purchase orders: a list of orders from a chosen date, and an editing page with the order's
 * header and its product lines. Outside editing, moving through the list reloads the lines of the
 * current order. During editing, which emEdicao_ marks, that reload is held back, because header
 * and lines then carry changes that exist in the two datasets and not yet in the database. Keys
 * typed in the lines grid lead to CalculaLinha, which posts the line and hands the change in its
 * total to AjustaCabecalho, so the header's value and item count follow the lines step by step.
 * Saving writes both datasets in one transaction, and cancelling undoes both.
 */
#include "norvane/purchasing/UCadPedidoCompra.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/UBuscaNaGrade.h"
#include "norvane/core/UExportaExcel.h"
#include "norvane/core/U_Biblioteca.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/customers_products/UCadProduto.h"
#include "norvane/customers_products/UEscolheProduto.h"
#include "norvane/customers_products/U_ContratoEscolheProduto.h"
#include "norvane/purchasing/UImpPedido.h"
#include "norvane/purchasing/UImpPedidoCompraPendencia.h"
#include "norvane/purchasing/URegrasCompra.h"
#include "norvane/purchasing/U_CadastrosCompras.h"
#include "platform/data/SearchFold.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBCurrencyEdit.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DBNavigator.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Modal.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Panel.h"

REGISTRA_FORMULARIO(TFrmCadPedidoCompra);

namespace {

const QString kVALORUNITARIO = QStringLiteral("VALORUNITARIO");
const QString kVALORTOTAL = QStringLiteral("VALORTOTAL");
const QString kCDPRODUTO = QStringLiteral("CDPRODUTO");
const QString kNUMORIGINAL = QStringLiteral("NUMORIGINAL");
const QString kESCOLHE = QStringLiteral("ESCOLHE");

// These two columns identify the product. On them the space bar opens the product picker, and
// typing a character breaks the line's link to a registered product.
bool ColunaDoProduto(const QString& Campo) { return Campo == kCDPRODUTO || Campo == kNUMORIGINAL; }
// Cells of these columns pass their keys through TeclaNumericaCompra; the others accept text as
// typed.
bool ColunaNumerica(const QString& Campo) {
  return Campo == QStringLiteral("QUANT") || Campo == kVALORUNITARIO || Campo == QStringLiteral("IPI") ||
         Campo == kVALORTOTAL;
}

}  // namespace

// Tb_PedidoCompra is another name for the dataset that the base class returns from TbCadastro(),
// so the SQL and events set here also govern what the base class does with it. The other three
// datasets are created for this window.
TFrmCadPedidoCompra::TFrmCadPedidoCompra(plat::Connection* Conexao, QWidget* parent)
    : TFrmCadastroBase(Conexao, parent),
      Tb_PedidoCompra(TbCadastro()),
      Tb_ItensPedidoCompra(NovoDataSet(QStringLiteral("Tb_ItensPedidoCompra"))),
      Tb_Fornecedor(NovoDataSet(QStringLiteral("Tb_Fornecedor"))),
      Tb_Transportadora(NovoDataSet(QStringLiteral("Tb_Transportadora"))) {
  setObjectName(QStringLiteral("FrmCadPedidoCompra"));
  setCaption(QStringLiteral("Manutenção de Pedidos de Compra"));
  resize(980, 640);
  TConfiguracaoCadastro c;
  c.Tabela = QStringLiteral("PEDIDOCOMPRA");
  c.ColunaOrdem = QStringLiteral("CDPEDIDO;DTPEDIDO");
  c.ColunaChave = QStringLiteral("CDPEDIDO");
  c.ProcedimentoChave = QStringLiteral("INCREMENTA_PEDIDOCOMPRA");
  c.PerguntaDelecao = QStringLiteral("Deseja realmente deletar este Pedido ?");
  c.CancelaAoNaoDeletar = true;
  Configura(c);
  // The list: the orders from a date on.
  Tb_PedidoCompra.SetCommandText(
      QStringLiteral("SELECT * FROM PEDIDOCOMPRA WHERE DTPEDIDO >= :PDATA ORDER BY CDPEDIDO, DTPEDIDO"));
  Tb_PedidoCompra.SetUpdateTable(QStringLiteral("PEDIDOCOMPRA"));
  // This start date and the one given to DataInicial further down must be the same, because
  // LocalizaPedido takes DataInicial as the true beginning of the loaded list.
  Tb_PedidoCompra.ParamByName(QStringLiteral("PDATA")) = plat::Clock::Date().addDays(-60);
  Tb_Fornecedor.SetCommandText(QStringLiteral("SELECT CDFORNECEDOR, NOME, CIDADE FROM FORNECEDOR ORDER BY NOME"));
  Tb_Transportadora.SetCommandText(QStringLiteral("SELECT CDTRANSPORTADORA, NOME FROM TRANSPORTADORA ORDER BY NOME"));
  // The supplier's name is looked up by code in Tb_Fornecedor instead of being joined in the
  // SELECT, so the field has no column in PEDIDOCOMPRA. GridTitleButtonClick treats it apart for
  // that reason.
  Tb_PedidoCompra.AddLookupField(QStringLiteral("NOMEFORNECEDOR"), QStringLiteral("CDFORNECEDOR"), &Tb_Fornecedor,
                                 QStringLiteral("CDFORNECEDOR"), QStringLiteral("NOME"), plat::SqlType::VarChar, 50);
  // The note is stored in capitals. It is rewritten only when that changes something, so posting
  // an unchanged note does not touch the field.
  Tb_PedidoCompra.BeforePost = [](plat::ClientDataSet& ds) {
    plat::Field& obs = ds.FieldByName(QStringLiteral("OBS"));
    if (obs.AsString() != obs.AsString().toUpper()) obs.SetAsString(obs.AsString().toUpper());
  };

  Tb_ItensPedidoCompra.SetCommandText(
      QStringLiteral("SELECT * FROM ITENSPEDIDOCOMPRA WHERE CDPEDIDO = :PCDPEDIDO ORDER BY CDITENSPEDIDOCOMPRA"));
  Tb_ItensPedidoCompra.SetUpdateTable(QStringLiteral("ITENSPEDIDOCOMPRA"));
  // A new line takes its order number from the current header, so the header must already have its
  // CDPEDIDO. ESCOLHE starts as 'N', meaning not linked to a registered product; the picker or the
  // linking at save turns it into 'S'.
  Tb_ItensPedidoCompra.OnNewRecord = [this](plat::ClientDataSet& ds) {
    ds.FieldByName(QStringLiteral("CDPEDIDO")).SetValue(Tb_PedidoCompra.FieldByName(QStringLiteral("CDPEDIDO")).AsValue());
    ds.FieldByName(kESCOLHE).SetAsString(QStringLiteral("N"));
  };
  // The line gets its key as soon as it is inserted, before anything is typed. The remembered
  // total is emptied because a new line has added nothing to the order yet, so its whole first
  // total will count as the difference.
  Tb_ItensPedidoCompra.AfterInsert = [this](plat::ClientDataSet& ds) {
    ds.FieldByName(QStringLiteral("CDITENSPEDIDOCOMPRA"))
        .SetAsInteger(ChaveDoProcedimento(*this->Conexao(), QStringLiteral("INCREMENTA_ITENS_PEDIDOCOMP")));
    totalAnterior_ = plat::Value();
  };
  // Remembers the total the header already includes for this line, before typing changes it. If a
  // line of 100.00 is edited to 130.00, CalculaLinha later finds 100.00 here and adds just 30.00
  // to the order.
  Tb_ItensPedidoCompra.AfterEdit = [this](plat::ClientDataSet& ds) { totalAnterior_ = ds.FieldByName(kVALORTOTAL).AsValue(); };
  Tb_ItensPedidoCompra.BeforePost = [](plat::ClientDataSet& ds) {
    for (const char* campo : {"DESCRICAO", "NUMORIGINAL"}) {
      plat::Field& f = ds.FieldByName(QString::fromLatin1(campo));
      if (f.AsString() != f.AsString().toUpper()) f.SetAsString(f.AsString().toUpper());
    }
  };
  Tb_ItensPedidoCompra.AfterPost = [this](plat::ClientDataSet&) { ItensAfterPost(); };
  Dts_ItensPedidoCompra = NovaFonte(Tb_ItensPedidoCompra);
  plat::DataSource* fornecedores = NovaFonte(Tb_Fornecedor);
  plat::DataSource* transportadoras = NovaFonte(Tb_Transportadora);

  // ---- Consulta
  auto* triagem = static_cast<QHBoxLayout*>(Painel_Consulta1->layout());
  Bt_Exportar = Botao(Painel_Consulta1, triagem, "Bt_Exportar", QStringLiteral("Exportar"));
  Bt_Imprimir = Botao(Painel_Consulta1, triagem, "Bt_Imprimir", QStringLiteral("&Imprimir"));
  auto* rotuloData = new QLabel(QStringLiteral("A Partir da Data"), Painel_Consulta1);
  triagem->addWidget(rotuloData);
  DataInicial = new QDateEdit(Painel_Consulta1);
  DataInicial->setObjectName(QStringLiteral("DataInicial"));
  DataInicial->setCalendarPopup(true);
  DataInicial->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  // Set before dateChanged is connected below, so filling in the initial date does not reload the
  // list.
  DataInicial->setDate(plat::Clock::Date().addDays(-60));
  triagem->addWidget(DataInicial);
  triagem->addStretch(1);
  Grid->setColumns({{QStringLiteral("CDPEDIDO"), 6, QStringLiteral("Nº *")},
                    {QStringLiteral("DTPEDIDO"), 10, QStringLiteral("DATA *")},
                    {QStringLiteral("NOMEFORNECEDOR"), 30, QStringLiteral("FORNECEDOR *")},
                    {QStringLiteral("PRAZO"), 6, QStringLiteral("PRAZO *")},
                    {QStringLiteral("QUANTITENS"), 6, QStringLiteral("ITENS *")},
                    {QStringLiteral("VALOR"), 12, QStringLiteral("VALOR *")},
                    {QStringLiteral("EFETIVADO"), 9, QStringLiteral("EFETIVADO *"), true},
                    {QStringLiteral("ERRO"), 6, QStringLiteral("ERRO *"), true},
                    {QStringLiteral("DEVOLVIDO"), 9, QStringLiteral("DEVOLVIDO *"), true},
                    {QStringLiteral("OBS"), 40, QStringLiteral("OBS *")}});
  Produtos_Pendentes = new QAction(QStringLiteral("Produtos Pendentes (Não Importado para N. de Compra)"), Grid);
  Produtos_Pendentes->setObjectName(QStringLiteral("Produtos_Pendentes"));
  Grid->setContextMenuPolicy(Qt::ActionsContextMenu);
  Grid->addAction(Produtos_Pendentes);

  // ---- Cadastro: header, other data, the lines
  auto* dados = static_cast<QVBoxLayout*>(Painel_Dados->layout());
  auto* cabecalho = new QHBoxLayout;
  auto* grupoPedido = new QGroupBox(QStringLiteral("DADOS PEDIDO"), Painel_Dados);
  grupoPedido->setObjectName(QStringLiteral("Grupo_DadosPedido"));
  auto* linhasPedido = new QFormLayout(grupoPedido);
  plat::DataSource* f = DtsCadastro;
  Edit_Numero = CampoTexto(grupoPedido, linhasPedido, f, "Edit_Numero", QStringLiteral("Nº PEDIDO"), "CDPEDIDO", 8);
  Edit_Numero->setReadOnly(true);
  Lkp_Fornecedor = CampoLista(grupoPedido, linhasPedido, f, "Lkp_Fornecedor", QStringLiteral("FORNECEDOR *"),
                              "CDFORNECEDOR", fornecedores, QStringLiteral("CDFORNECEDOR"), QStringLiteral("NOME"));
  MenuCadastrar(Lkp_Fornecedor, QStringLiteral("Cadastrar Fornecedor"), QStringLiteral("TFrmCadFornecedor"), Tb_Fornecedor);
  Edit_DtPedido = CampoData(grupoPedido, linhasPedido, f, "Edit_DtPedido", QStringLiteral("DT PEDIDO *"), "DTPEDIDO");
  Edit_Valor = CampoValor(grupoPedido, linhasPedido, f, "Edit_Valor", QStringLiteral("VALOR TOTAL *"), "VALOR");
  // The value is not typed: AjustaCabecalho derives it from the lines.
  Edit_Valor->setReadOnly(true);
  Edit_Prazo = CampoTexto(grupoPedido, linhasPedido, f, "Edit_Prazo", QStringLiteral("PRAZO ENTRA"), "PRAZO", 5);
  Edit_Prazo->setEditMask(QStringLiteral("9999;0;_"));
  cabecalho->addWidget(grupoPedido, 1);
  auto* grupoOutros = new QGroupBox(QStringLiteral("OUTROS DADOS"), Painel_Dados);
  grupoOutros->setObjectName(QStringLiteral("Grupo_OutrosDados"));
  auto* linhasOutros = new QFormLayout(grupoOutros);
  Edit_Obs = CampoTexto(grupoOutros, linhasOutros, f, "Edit_Obs", QStringLiteral("OBS"), "OBS", 200);
  Edit_Obs->setCharCase(plat::CharCase::Upper);
  Lkp_Transportadora = CampoLista(grupoOutros, linhasOutros, f, "Lkp_Transportadora", QStringLiteral("TRANSPORTADORA"),
                                  "CDTRANSPORTADORA", transportadoras, QStringLiteral("CDTRANSPORTADORA"),
                                  QStringLiteral("NOME"));
  MenuCadastrar(Lkp_Transportadora, QStringLiteral("Cadastrar Transportadora"), QStringLiteral("TFrmCadTransportadora"),
                Tb_Transportadora);
  Chk_Efetivado = CampoMarca(grupoOutros, linhasOutros, f, "Chk_Efetivado", QStringLiteral("EFETIVADO"), "EFETIVADO");
  Chk_Erro = CampoMarca(grupoOutros, linhasOutros, f, "Chk_Erro", QStringLiteral("COM ERRO"), "ERRO");
  Chk_Defeito = CampoMarca(grupoOutros, linhasOutros, f, "Chk_Defeito", QStringLiteral("COM DEFEITO"), "DEFEITO");
  Chk_Devolvido = CampoMarca(grupoOutros, linhasOutros, f, "Chk_Devolvido", QStringLiteral("DEVOLVIDO"), "DEVOLVIDO");
  cabecalho->addWidget(grupoOutros, 1);
  dados->insertLayout(0, cabecalho);

  auto* barraItens = new QHBoxLayout;
  Bt_InserirProdutos = Botao(Painel_Dados, barraItens, "Bt_InserirProdutos", QStringLiteral("&Inserir Produtos"));
  barraItens->addStretch(1);
  Lb_Itens = new QLabel(QStringLiteral("ITENS: 0"), Painel_Dados);
  Lb_Itens->setObjectName(QStringLiteral("Lb_Itens"));
  barraItens->addWidget(Lb_Itens);
  dados->insertLayout(1, barraItens);
  Grid_Itens = new plat::StandardDBGrid(Painel_Dados);
  Grid_Itens->setObjectName(QStringLiteral("Grid_Itens"));
  Grid_Itens->setDataSource(Dts_ItensPedidoCompra);
  Grid_Itens->setColumns({{kCDPRODUTO, 8, QStringLiteral("CÓDIGO")},
                          {kNUMORIGINAL, 12, QStringLiteral("Nº ORIGINAL")},
                          {QStringLiteral("DESCRICAO"), 36, QStringLiteral("PRODUTO")},
                          {QStringLiteral("QUANT"), 8, QStringLiteral("QUANT")},
                          {kVALORUNITARIO, 12, QStringLiteral("VALOR UNIT")},
                          {QStringLiteral("IPI"), 6, QStringLiteral("IPI %")},
                          {kVALORTOTAL, 12, QStringLiteral("VALOR TOTAL")},
                          {kESCOLHE, 7, QStringLiteral("ESCOLHE"), true}});
  Grid_Itens->setCellEditing(true);
  Grid_Itens->setCellCharCase(plat::CharCase::Upper);
  // The product code changes through the picker, through the linking at save, or by being cleared
  // in TeclaNaGradeDeItens, not by typing a number into the cell.
  Grid_Itens->setCellReadOnly(kCDPRODUTO);
  Grid_Itens->setCellKeyFilter(
      [](const QString& campo, QString& texto) { return !ColunaNumerica(campo) || TeclaNumericaCompra(texto); });
  dados->insertWidget(2, Grid_Itens, 1);
  Apagar_este_Produto = new QAction(QStringLiteral("Apagar este Produto"), Grid_Itens);
  Apagar_este_Produto->setObjectName(QStringLiteral("Apagar_este_Produto"));
  Cadastrar_Produto = new QAction(QStringLiteral("Cadastrar Produto"), Grid_Itens);
  Cadastrar_Produto->setObjectName(QStringLiteral("Cadastrar_Produto"));
  Alterar_o_Produto_Selecionado = new QAction(QStringLiteral("Alterar o Produto Selecionado"), Grid_Itens);
  Alterar_o_Produto_Selecionado->setObjectName(QStringLiteral("Alterar_o_Produto_Selecionado"));
  Grid_Itens->setContextMenuPolicy(Qt::ActionsContextMenu);
  Grid_Itens->addActions({Apagar_este_Produto, Cadastrar_Produto, Alterar_o_Produto_Selecionado});

  connect(DataInicial, &QDateEdit::dateChanged, this, [this] { DataInicialChange(); });
  connect(Bt_Exportar, &QPushButton::clicked, this, [this] { Bt_ExportarClick(); });
  connect(Bt_Imprimir, &QPushButton::clicked, this, [this] { Bt_ImprimirClick(); });
  connect(Produtos_Pendentes, &QAction::triggered, this, [this] { Produtos_PendentesClick(); });
  connect(Bt_InserirProdutos, &QPushButton::clicked, this, [this] { Bt_InserirProdutosClick(); });
  connect(Apagar_este_Produto, &QAction::triggered, this, [this] { Apagar_este_ProdutoClick(); });
  connect(Cadastrar_Produto, &QAction::triggered, this, [this] { Cadastrar_ProdutoClick(); });
  connect(Alterar_o_Produto_Selecionado, &QAction::triggered, this, [this] { Alterar_o_Produto_SelecionadoClick(); });
  // Leaving the lines grid for another control of the order posts the line being typed.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* antes, QWidget* agora) {
    // The signal covers the whole application, so the test drops what does not concern this order:
    // focus moving to or from no widget, as when the application is left, and focus moving between
    // windows. escolhendo_ also keeps the unfinished line open while the picker is shown.
    if (!emEdicao_ || escolhendo_ || !antes || !agora || window() != agora->window()) return;
    // An open cell editor is a child of the grid, so moving between the grid and its editor does
    // not count as leaving.
    const bool saiu = (antes == Grid_Itens || Grid_Itens->isAncestorOf(antes)) && agora != Grid_Itens &&
                      !Grid_Itens->isAncestorOf(agora);
    // The post runs ItensAfterPost, so a line left without description, quantity, price or total
    // disappears when the user moves on to another control.
    if (saiu && EstaEditando(Tb_ItensPedidoCompra) && !Tb_ItensPedidoCompra.IsEmpty()) Tb_ItensPedidoCompra.Post();
  });
  PublicaDataSet(this, QStringLiteral("Tb_PedidoCompra"), &Tb_PedidoCompra);
  PublicaDataSet(this, QStringLiteral("Tb_ItensPedidoCompra"), &Tb_ItensPedidoCompra);
  FormCreate();
  PintaComCorDoTema({wwDBNavigator1}, QStringLiteral("CLARO"));
}

TFrmCadPedidoCompra::~TFrmCadPedidoCompra() = default;

void TFrmCadPedidoCompra::AbreTabelasAuxiliares() {
  Tb_Fornecedor.Open();
  Tb_Transportadora.Open();
  AbreItens();
  // The lines can be looked at but not typed in until an order is put into editing.
  Grid_Itens->setEnabled(false);
}

// Loads the lines of the current order. With no current order the parameter is null, and since a
// comparison with null matches no row in SQL, the lines come out empty. The dataset is closed and
// read again, so this must not run while it holds unsaved lines; the callers run it outside
// editing, for a new order, or after the changes were cancelled.
void TFrmCadPedidoCompra::AbreItens() {
  Tb_ItensPedidoCompra.Close();
  Tb_ItensPedidoCompra.ParamByName(QStringLiteral("PCDPEDIDO")) =
      Tb_PedidoCompra.Active() && !Tb_PedidoCompra.IsEmpty() ? Tb_PedidoCompra.FieldByName(QStringLiteral("CDPEDIDO")).AsValue()
                                                             : plat::Value();
  Tb_ItensPedidoCompra.Open();
  Lb_Itens->setText(QStringLiteral("ITENS: ") + QString::number(Tb_ItensPedidoCompra.RecordCount()));
  Apagar_este_Produto->setEnabled(!Tb_ItensPedidoCompra.IsEmpty());
}

void TFrmCadPedidoCompra::TbCadastroAfterScroll() {
  TFrmCadastroBase::TbCadastroAfterScroll();
  // Posting or cancelling the header can also cause scrolling, and a reload at that moment would
  // replace the lines being typed. The test on the grid covers a scroll that comes before the
  // constructor has created it.
  if (!emEdicao_ && Grid_Itens) AbreItens();
}

void TFrmCadPedidoCompra::DataInicialChange() {
  // Reopening the list would throw away the order being edited.
  if (emEdicao_) return;
  Tb_PedidoCompra.Close();
  Tb_PedidoCompra.ParamByName(QStringLiteral("PDATA")) = DataInicial->date();
  Tb_PedidoCompra.Open();
  AbreItens();
}

// Makes the given order current and loads its lines, first looking in the loaded list and then
// asking the database for the order's date. Returns false during editing or when the order cannot
// be found, and the caller must not count on the current order then.
bool TFrmCadPedidoCompra::LocalizaPedido(int CdPedido) {
  if (emEdicao_) return false;
  if (!Tb_PedidoCompra.Locate(QStringLiteral("CDPEDIDO"), CdPedido)) {
    // An order older than the list's date: the list goes back to it.
    const QDate data = Conexao()->scalar("SELECT DTPEDIDO FROM PEDIDOCOMPRA WHERE CDPEDIDO = :P", {{"P", CdPedido}}).asDate();
    // An order inside the period may have been added after the list was read, so reading it again
    // with the same date is enough. An unknown number gives no valid date and also ends here, to
    // fail in the second Locate.
    if (!data.isValid() || data >= DataInicial->date()) {
      Tb_PedidoCompra.Close();
      Tb_PedidoCompra.Open();
    } else {
      // Setting an earlier date fires dateChanged, and DataInicialChange reopens the list. With
      // the list starting on 10/03 and the order dated 05/01, the list then starts on 05/01. For
      // an unchanged date Qt sends no signal, which is why the branch above reopens the list
      // itself.
      DataInicial->setDate(data);
    }
    if (!Tb_PedidoCompra.Locate(QStringLiteral("CDPEDIDO"), CdPedido)) return false;
  }
  AbreItens();
  return true;
}

// ---- States

void TFrmCadPedidoCompra::EntraEdicao(bool ComItens) {
  emEdicao_ = true;
  Painel_Dados->setEnabled(true);
  // A new order passes false, so its grid stays closed until Bt_InserirProdutosClick has found a
  // date and a supplier. An existing order has its lines open at once.
  Grid_Itens->setEnabled(ComItens);
  EstadoEdicao();
}

void TFrmCadPedidoCompra::SaiDaEdicao() {
  emEdicao_ = false;
  // The cell editor is closed while the grid is still enabled, so no open editor remains over a
  // disabled grid.
  Grid_Itens->closeCellEditor();
  Grid_Itens->setEnabled(false);
  Painel_Dados->setEnabled(false);
  EstadoNavegacao();
  Lb_Itens->setText(QStringLiteral("ITENS: ") + QString::number(Tb_ItensPedidoCompra.RecordCount()));
  Apagar_este_Produto->setEnabled(!Tb_ItensPedidoCompra.IsEmpty());
}

// Undoes the whole edit. Cancel drops the record being typed and CancelUpdates then takes back
// what was already posted to the cache, so both are needed, in this order. emEdicao_ is lowered
// after the header is restored, which keeps scrolling from reloading the lines halfway; AbreItens
// then reads them once for the order that is current.
void TFrmCadPedidoCompra::CancelaTudo() {
  Grid_Itens->closeCellEditor();
  Tb_ItensPedidoCompra.Cancel();
  Tb_ItensPedidoCompra.CancelUpdates();
  Tb_PedidoCompra.Cancel();
  Tb_PedidoCompra.CancelUpdates();
  emEdicao_ = false;
  AbreItens();
}

void TFrmCadPedidoCompra::AdicionarClick() {
  if (emEdicao_) return;
  TFrmCadastroBase::AdicionarClick();
  Tb_PedidoCompra.FieldByName(QStringLiteral("QUANTITENS")).SetAsInteger(0);
  // Run after the base class has created the new record, so the lines of the previously shown
  // order leave the grid.
  AbreItens();
  EntraEdicao(false);
  Edit_Numero->setFocus();
}

void TFrmCadPedidoCompra::AlterarClick() {
  if (emEdicao_) return;
  if (Tb_PedidoCompra.IsEmpty()) {
    plat::ShowError(QStringLiteral("Banco de dados vazio!"));
    return;
  }
  Tb_PedidoCompra.Edit();
  PageControl->setActivePage(TabSheet_MANUTENCAO);
  EntraEdicao(true);
  Edit_Numero->setFocus();
}

void TFrmCadPedidoCompra::DeletarClick() {
  if (emEdicao_) return;
  TFrmCadastroBase::DeletarClick();
  // Another order may be current after the deletion, so the lines are read again to match it.
  AbreItens();
}

void TFrmCadPedidoCompra::CancelarClick() {
  CancelaTudo();
  SaiDaEdicao();
}

void TFrmCadPedidoCompra::GridTitleButtonClick(const QString& Campo) {
  if (Campo != QStringLiteral("NOMEFORNECEDOR")) {
    TFrmCadastroBase::GridTitleButtonClick(Campo);
    return;
  }
  // The supplier's name is searched among the suppliers, the orders filtered to their codes.
  const TCampoLookup lookup{QStringLiteral("NOME"), QStringLiteral("CDFORNECEDOR"), QStringLiteral("CDFORNECEDOR")};
  BuscaNaGradeLookup(Tb_PedidoCompra, Tb_Fornecedor, Campo, lookup, ColunaBuscaAtiva, filtroBase_, textoBase_, Painel_Dados,
                     Grid);
}

// ---- Lines

void TFrmCadPedidoCompra::Bt_InserirProdutosClick() {
  if (!emEdicao_) return;
  if (Tb_PedidoCompra.FieldByName(QStringLiteral("DTPEDIDO")).IsNull() ||
      Tb_PedidoCompra.FieldByName(QStringLiteral("CDFORNECEDOR")).IsNull()) {
    plat::ShowInformation(QStringLiteral("Preencha os campos marcados com  [ * ] !"), plat::DialogButtons::Ok);
    return;
  }
  // This post goes to the cache; the order reaches the database in GravarClick. The Append that
  // follows reads the order number from this header.
  if (EstaEditando(Tb_PedidoCompra)) Tb_PedidoCompra.Post();
  Grid_Itens->setEnabled(true);
  Tb_ItensPedidoCompra.Append();
  Grid_Itens->setFocus();
}

// Adds a difference to the order's value instead of summing the lines again: 500.00 with a
// difference of -120.00 becomes 380.00. Call it after the line was posted or deleted, because the
// item count is taken from the dataset at that moment, and pass only what changed since the header
// was last adjusted. The header is posted again at the end, so callers find it out of edit state.
void TFrmCadPedidoCompra::AjustaCabecalho(const plat::Decimal& Diferenca) {
  if (!EstaEditando(Tb_PedidoCompra)) Tb_PedidoCompra.Edit();
  Tb_PedidoCompra.FieldByName(QStringLiteral("QUANTITENS")).SetAsInteger(Tb_ItensPedidoCompra.RecordCount());
  plat::Field& valor = Tb_PedidoCompra.FieldByName(QStringLiteral("VALOR"));
  valor.SetAsDecimal(valor.AsDecimal() + Diferenca);  // an empty total counts as 0
  Tb_PedidoCompra.Post();
  Lb_Itens->setText(QStringLiteral("ITENS: ") + QString::number(Tb_ItensPedidoCompra.RecordCount()));
  Apagar_este_Produto->setEnabled(!Tb_ItensPedidoCompra.IsEmpty());
}

// Runs after a line is posted and removes it if it is incomplete. If a line that had a total of
// 80.00 loses its quantity, it is deleted, 80.00 leaves the order and the count drops by one. The
// flag apagandoLinhaVazia_ makes this method step aside while the code itself deletes or links
// lines.
void TFrmCadPedidoCompra::ItensAfterPost() {
  if (apagandoLinhaVazia_) return;
  plat::ClientDataSet& l = Tb_ItensPedidoCompra;
  const bool vazia = l.FieldByName(QStringLiteral("DESCRICAO")).AsString().trimmed().isEmpty() ||
                     l.FieldByName(QStringLiteral("QUANT")).IsNull() || l.FieldByName(kVALORUNITARIO).IsNull() ||
                     l.FieldByName(kVALORTOTAL).IsNull();
  if (!vazia) return;
  // A line left without description, quantity or price goes at once; a total it had leaves the order.
  const plat::Decimal tinha = totalAnterior_.asDecimal();
  apagandoLinhaVazia_ = true;
  l.Delete();
  apagandoLinhaVazia_ = false;
  // Emptied so that the total of the removed line cannot be taken off the order a second time.
  totalAnterior_ = plat::Value();
  if (!tinha.isZero()) AjustaCabecalho(-tinha);
  else {
    Lb_Itens->setText(QStringLiteral("ITENS: ") + QString::number(l.RecordCount()));
    Apagar_este_Produto->setEnabled(!l.IsEmpty());
  }
}

// Completes a line from the column just confirmed: a unit price gives the total, and a total gives
// the unit price, both using quantity and IPI. It then posts the line and passes the difference to
// the header. Other columns compute nothing.
void TFrmCadPedidoCompra::CalculaLinha(const QString& Coluna) {
  plat::ClientDataSet& l = Tb_ItensPedidoCompra;
  if (!EstaEditando(l) && l.IsEmpty()) return;
  plat::Field& descricao = l.FieldByName(QStringLiteral("DESCRICAO"));
  plat::Field& quant = l.FieldByName(QStringLiteral("QUANT"));
  plat::Field& unitario = l.FieldByName(kVALORUNITARIO);
  plat::Field& total = l.FieldByName(kVALORTOTAL);
  const std::optional<plat::Decimal> ipi = l.FieldByName(QStringLiteral("IPI")).AsValue().toDecimal();
  // Without description or quantity the line stays open for typing. Posting it now would make
  // ItensAfterPost delete it.
  if (descricao.AsString().isEmpty() || quant.IsNull()) return;
  // In edit state the total field may already hold the newly typed figure, so the old one comes
  // from totalAnterior_. Otherwise the field still has the old figure. With 100.00 before and
  // 130.00 typed, the header receives 30.00.
  const plat::Value antes = EstaEditando(l) ? totalAnterior_ : total.AsValue();
  if (Coluna == kVALORUNITARIO) {
    if (unitario.IsNull()) return;
    if (!EstaEditando(l)) l.Edit();
    total.SetAsDecimal(TotalDaLinhaCompra(quant.AsDecimal(), unitario.AsDecimal(), ipi));
  } else if (Coluna == kVALORTOTAL) {
    if (total.IsNull()) return;
    const std::optional<plat::Decimal> u = UnitarioDaLinhaCompra(quant.AsDecimal(), total.AsDecimal(), ipi);
    if (!u) return;  // no quantity to divide by
    if (!EstaEditando(l)) l.Edit();
    unitario.SetAsDecimal(*u);
  } else {
    return;
  }
  const plat::Decimal novo = total.AsDecimal();
  l.Post();
  AjustaCabecalho(novo - antes.asDecimal());
}

// Gives an empty name when the grid has no current cell, since Qt then reports column -1. The key
// handling compares names, so an empty one matches no column.
QString TFrmCadPedidoCompra::ColunaAtualDosItens() const {
  const QStringList campos = Grid_Itens->columnFields();
  const int c = Grid_Itens->currentIndex().column();
  return c >= 0 && c < campos.size() ? campos[c] : QString();
}

void TFrmCadPedidoCompra::EscolheProdutoDaLinha() {
  plat::ClientDataSet& l = Tb_ItensPedidoCompra;
  Grid_Itens->closeCellEditor();
  // The picker is told which product the line has now; 0 stands for no line.
  CdProdutoAtual = l.IsEmpty() && !EstaEditando(l) ? 0 : int(l.FieldByName(kCDPRODUTO).AsValue().asInt());
  auto* seletor = FrmEscolheProduto() ? FrmEscolheProduto() : new TFrmEscolheProduto;
  // The purchase layout of the picker.
  seletor->GRID_CDPRIMEIRO->hide();
  seletor->GRID_COMPRA->show();
  escolhendo_ = true;  // the line stays as it is while the picker has the focus
  plat::ShowModal(seletor);
  escolhendo_ = false;
  // The picker answers through shared variables, and a code of 0 leaves the line as it was. The
  // line is filled but not posted, because a new one still lacks quantity and price and would be
  // deleted by ItensAfterPost.
  if (CdProdutoEscolhido != 0) {
    if (!EstaEditando(l)) l.Edit();
    l.FieldByName(kCDPRODUTO).SetAsInteger(CdProdutoEscolhido);
    l.FieldByName(QStringLiteral("DESCRICAO")).SetAsString(DescProdutoEscolhido);
    l.FieldByName(kNUMORIGINAL).SetAsString(NumOriginalProdutoEscolhido);
    l.FieldByName(kESCOLHE).SetAsString(QStringLiteral("S"));
  }
  Grid_Itens->setFocus();
}

void TFrmCadPedidoCompra::Apagar_este_ProdutoClick() {
  plat::ClientDataSet& l = Tb_ItensPedidoCompra;
  Grid_Itens->closeCellEditor();
  if (l.IsEmpty()) return;
  if (!plat::AskYesNo(QStringLiteral("Deseja realmente deletar esta Entrada ???"))) return;
  l.Cancel();
  if (l.IsEmpty()) return;
  // Read before Delete, since afterwards the field belongs to another row or to none.
  const plat::Decimal total = l.FieldByName(kVALORTOTAL).AsDecimal();
  apagandoLinhaVazia_ = true;
  l.Delete();
  apagandoLinhaVazia_ = false;
  AjustaCabecalho(-total);
}

void TFrmCadPedidoCompra::Cadastrar_ProdutoClick() {
  // The order keeps no product list of its own: the picker reads the new product when it opens.
  InsereRegistroPorDialogo(QStringLiteral("TFrmCadProduto"));
}

void TFrmCadPedidoCompra::Alterar_o_Produto_SelecionadoClick() {
  plat::ClientDataSet& l = Tb_ItensPedidoCompra;
  // A product typed by name has no code until it is linked, so there is nothing to open for it.
  if (l.IsEmpty() || l.FieldByName(kCDPRODUTO).IsNull()) return;
  AlteraProdutoPorDialogo(int(l.FieldByName(kCDPRODUTO).AsValue().asInt()));
}

// Links lines typed by name to registered products, as part of the save. A product must agree in
// description, compared through SqlSameText, and in original number exactly; a line with a null
// original number finds none. If products 41 and 77 both fit, 41 is taken, because the lowest code
// comes first. Lines without a match stay at 'N' and are still saved.
void TFrmCadPedidoCompra::VinculaProdutosCadastrados() {
  plat::ClientDataSet& l = Tb_ItensPedidoCompra;
  if (EstaEditando(l)) l.Post();
  plat::Statement busca = Conexao()->prepare(
      "SELECT FIRST 1 CDPRODUTO FROM PRODUTO WHERE " + plat::SqlSameText("DESCRICAO", "PDESCRICAO") +
      " AND NUMORIGINAL = :PNUMORIGINAL ORDER BY CDPRODUTO");
  l.DisableControls();
  // The loop moves through the lines, so the current one is remembered here and restored at the
  // end.
  const auto marca = l.GetBookmark();
  for (l.First(); !l.Eof(); l.Next()) {
    // A product chosen in the picker is kept and not searched again.
    if (l.FieldByName(kESCOLHE).AsString() == QStringLiteral("S")) continue;
    busca.set("PDESCRICAO", l.FieldByName(QStringLiteral("DESCRICAO")).AsValue())
        .set("PNUMORIGINAL", l.FieldByName(kNUMORIGINAL).AsValue());
    const std::vector<plat::Record> achados = busca.fetchAll();
    if (achados.empty()) continue;
    l.Edit();
    l.FieldByName(kCDPRODUTO).SetValue(achados.front()["CDPRODUTO"]);
    l.FieldByName(kESCOLHE).SetAsString(QStringLiteral("S"));
    apagandoLinhaVazia_ = true;  // a linked line is posted as it stands
    l.Post();
    apagandoLinhaVazia_ = false;
  }
  l.GotoBookmark(marca);
  l.EnableControls();
}

// ---- Save

void TFrmCadPedidoCompra::GravarClick() {
  if (!emEdicao_) return;
  Grid_Itens->closeCellEditor();
  // Done before the checks below, because posting can delete an incomplete line. An order whose
  // single line was unfinished is therefore correctly seen as having no items.
  if (EstaEditando(Tb_ItensPedidoCompra)) Tb_ItensPedidoCompra.Post();
  plat::ClientDataSet& p = Tb_PedidoCompra;
  // The value is filled by the first line computed, so a new order without any computed line is
  // stopped here too.
  if (p.FieldByName(QStringLiteral("CDFORNECEDOR")).IsNull() || p.FieldByName(QStringLiteral("DTPEDIDO")).IsNull() ||
      p.FieldByName(QStringLiteral("VALOR")).IsNull()) {
    if (FrmPrincipal) FrmPrincipal->AvisoCamposObrigatorios(QStringLiteral(" Campos marcados com [ * ] !"));
    Edit_Numero->setFocus();
    return;
  }
  if (Tb_ItensPedidoCompra.IsEmpty()) {
    plat::ShowWarning(QStringLiteral("Não existe nehum itens no pedidodos!") + QChar(13) + QChar(13) +
                      QStringLiteral("Insira itens antes de gravar o pedido!"));
    return;
  }
  if (EstaEditando(p)) p.Post();
  // Header and lines together, the typed products linked in the same transaction; a refusal keeps
  // both in the cache and the order in edit. The grids show the rows again once, after the save.
  Tb_PedidoCompra.DisableControls();
  Tb_ItensPedidoCompra.DisableControls();
  const bool gravado = GravaDataSetsEmUmaTransacao(*Conexao(), {&Tb_PedidoCompra, &Tb_ItensPedidoCompra},
                                                   [this](plat::Connection&) { VinculaProdutosCadastrados(); });
  // Leaving the edit state depends on success. After a failed save the flag stays up, and the user
  // can correct the order and save again.
  if (gravado) SaiDaEdicao();
  Tb_ItensPedidoCompra.EnableControls();
  Tb_PedidoCompra.EnableControls();
}

// ---- Export and printouts

void TFrmCadPedidoCompra::Bt_ExportarClick() {
  if (Tb_PedidoCompra.IsEmpty()) return;
  plat::ClientDataSet exporta(nullptr, QStringLiteral("Exporta"));
  // The names must match those of the order lines, because the loop below copies the values by
  // field name. The titles and the number 6 used further down follow this same order and count.
  exporta.AddFieldDef(QStringLiteral("NUMORIGINAL"), plat::SqlType::VarChar, 18);
  exporta.AddFieldDef(QStringLiteral("DESCRICAO"), plat::SqlType::VarChar, 50);
  exporta.AddFieldDef(QStringLiteral("QUANT"), plat::SqlType::Decimal, 15, 8);
  exporta.AddFieldDef(QStringLiteral("IPI"), plat::SqlType::Decimal, 15, 2);
  exporta.AddFieldDef(QStringLiteral("VALORUNITARIO"), plat::SqlType::Decimal, 15, 8);
  exporta.AddFieldDef(QStringLiteral("VALORTOTAL"), plat::SqlType::Decimal, 15, 2);
  exporta.CreateDataSet();
  const char* titulos[] = {"Nº ORIGINAL", "PRODUTO", "QUANT", "IPI %", "VAL UNITARIO", "VALORTOTAL"};
  for (int i = 0; i < 6; ++i) exporta.Fields(i).SetDisplayLabel(QString::fromUtf8(titulos[i]));
  plat::ClientDataSet& l = Tb_ItensPedidoCompra;
  for (l.First(); !l.Eof(); l.Next()) {
    exporta.Append();
    for (int i = 0; i < 6; ++i) exporta.Fields(i).SetValue(l.FieldByName(exporta.Fields(i).FieldName()).AsValue());
    exporta.Post();
  }
  // Merges the appended rows into the base data, so the temporary dataset carries no pending
  // changes when it is exported.
  exporta.MergeChangeLog();
  ExportaExcelTitulo(exporta, 6, TituloExportacaoPedido(Tb_PedidoCompra));
}

QString TituloExportacaoPedido(plat::ClientDataSet& Pedido) {
  const plat::Decimal valor = Pedido.FieldByName(QStringLiteral("VALOR")).AsDecimal();
  return QStringLiteral(" PEDID0 COMPRA - ") + Pedido.FieldByName(QStringLiteral("CDPEDIDO")).AsString() +
         QStringLiteral("  -  ") + Pedido.FieldByName(QStringLiteral("NOMEFORNECEDOR")).AsString() + QStringLiteral("   ") +
         QStringLiteral("VALOR: ") + plat::FormatValue(plat::Value(valor), QStringLiteral("##,#00.0"));
}

void TFrmCadPedidoCompra::Bt_ImprimirClick() {
  if (Tb_PedidoCompra.IsEmpty() || Tb_ItensPedidoCompra.IsEmpty()) {
    plat::ShowInformation(QStringLiteral("Não existe items para impressão !"));
    return;
  }
  TFrmImpPedido::Visualiza(*Conexao(), Tb_PedidoCompra, Tb_ItensPedidoCompra, this);
}

void TFrmCadPedidoCompra::Produtos_PendentesClick() {
  plat::ClientDataSet& l = Tb_ItensPedidoCompra;
  // ESCOLHE = 'N' selects the lines not linked to a registered product. The filter is put on the
  // same dataset the grid shows, so it has to come off again at the end or the linked lines would
  // stay hidden.
  l.SetFilter(QStringLiteral("ESCOLHE = 'N'"));
  l.SetFiltered(true);
  if (l.IsEmpty())
    plat::ShowInformation(QStringLiteral("Não há Itens para ser Impressos!"));
  else
    TFrmImpPedidoCompraPendencia::Visualiza(*Conexao(), Tb_PedidoCompra, l, this);
  l.SetFiltered(false);
  l.SetFilter(QString());
}

// ---- Keys, tabs and closing

bool TFrmCadPedidoCompra::TeclaNaGradeDeItens(plat::FormKey& Key) {
  // Returning false leaves the key to the form's usual handling; true means it was used up here.
  // Keys count only while the grid is enabled and has the focus.
  if (!Grid_Itens->isEnabled() || !Grid_Itens->hasFocusInGrid()) return false;
  const QString coluna = ColunaAtualDosItens();
  // Inside an open cell editor the space is ordinary text, so the picker opens only from a cell
  // that is not being edited.
  if (Key.key == Qt::Key_Space && ColunaDoProduto(coluna) && !Grid_Itens->isEditingCell()) {
    EscolheProdutoDaLinha();
    return true;
  }
  const int indice = Grid_Itens->currentIndex().column();
  // The cell the key was typed on, again after the line was posted or cancelled.
  auto voltaAColuna = [this, indice] {
    // The row is asked for again because posting may have removed or moved the line. The floor of
    // 0 covers a dataset without a current row.
    Grid_Itens->setCurrentIndex(Grid_Itens->model()->index(std::max(0, Tb_ItensPedidoCompra.DisplayCurrentRow()), indice));
  };
  if (Key.isEnter()) {
    Grid_Itens->closeCellEditor();
    // The cell editor is closed first, then the line is computed. Enter on price or total is what
    // carries a line's amount into the order.
    if (coluna == kVALORUNITARIO || coluna == kVALORTOTAL) CalculaLinha(coluna);
    // ESCOLHE is the last column, so Enter there finishes the line and starts the next one at the
    // first column. Elsewhere Enter moves on to the following column.
    if (coluna == kESCOLHE) {
      if (EstaEditando(Tb_ItensPedidoCompra)) Tb_ItensPedidoCompra.Post();
      Tb_ItensPedidoCompra.Append();
      Grid_Itens->setCurrentIndex(Grid_Itens->model()->index(Tb_ItensPedidoCompra.DisplayCurrentRow(), 0));
    } else {
      voltaAColuna();
      Grid_Itens->moveToNextColumn();
    }
    Grid_Itens->setFocus();
    return true;
  }
  if (Key.isEscape()) {
    // On the first column, or with no current cell, Escape is left to the form. Further right it
    // drops the unposted changes of the line.
    if (indice <= 0) return false;  // the form closes
    Grid_Itens->closeCellEditor();
    Tb_ItensPedidoCompra.Cancel();
    voltaAColuna();
    Grid_Itens->moveToNextColumn(true);
    return true;
  }
  // Anything typed over the code or the original number makes the line a product typed by name.
  if (ColunaDoProduto(coluna) && !Key.text.isEmpty() && Key.text[0].isPrint() && !Key.ctrl()) {
    plat::ClientDataSet& l = Tb_ItensPedidoCompra;
    if (l.IsEmpty() && !EstaEditando(l)) return false;
    if (!EstaEditando(l)) l.Edit();
    // Clearing the code and going back to 'N' makes the save search for a matching product again
    // and puts the line among the pending ones. Backspace and other non-printing keys do not come
    // here, so they keep the link.
    l.FieldByName(kCDPRODUTO).Clear();
    l.FieldByName(kESCOLHE).SetAsString(QStringLiteral("N"));
  }
  return false;
}

void TFrmCadPedidoCompra::formKeyDown(plat::FormKey& Key) {
  // The lines grid gets the key first, because there Enter and Escape have their own meaning. A
  // key it uses is marked as handled and does not reach the base class.
  if (TeclaNaGradeDeItens(Key)) {
    Key.handled = true;
    return;
  }
  TFrmCadastroBase::formKeyDown(Key);
}

void TFrmCadPedidoCompra::formClose(plat::CloseAction& Action) {
  if (emEdicao_) {
    if (!ConfirmaCancelamento()) {
      // None keeps the window open with the order still in editing, when the user decides not to
      // give it up.
      Action = plat::CloseAction::None;
      return;
    }
    // Both datasets are restored before closing goes on, so no unsaved header or line is left
    // pending when they are closed.
    CancelaTudo();
  }
  Tb_ItensPedidoCompra.Close();
  TFrmCadastroBase::formClose(Action);
}
