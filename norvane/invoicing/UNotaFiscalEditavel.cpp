/*
 * Shows, edits, saves, prints and transmits an outgoing invoice, and in maintenance mode lists the
 * invoices of a period. The invoice's datasets and its calculations belong to nota_; the window
 * holds references to them, binds its boxes and grids to them, and asks nota_ for totals after
 * changes. The opener sets the modes after construction, and the first show runs ativa, which fits
 * pages, buttons and keys to them. The stored NF-e status drives a lock, kept in bloqueada_, that
 * the editing methods test before touching data. Lists, printing and order choice live in other
 * windows reached by registered name.
 */
#include "norvane/invoicing/UNotaFiscalEditavel.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

#include "norvane/core/UBuscaNaGrade.h"
#include "norvane/core/UCadastroBase.h"
#include "norvane/core/USplash.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/customers_products/U_ContratoEscolheProduto.h"
#include "norvane/invoicing/UMontaNFe.h"
#include "norvane/invoicing/UNotaFiscalEditavel_EnviaNFE.h"
#include "norvane/invoicing/UNotaFiscalSaida.h"
#include "norvane/invoicing/URotaNFe.h"
#include "norvane/nfe_services/ENfxNFeException.h"
#include "norvane/nfe_services/NfxNFe.h"
#include "norvane/nfe_services/NfxNFeDANFERave.h"
#include "norvane/nfe_services/NfxNFeDANFERaveCB.h"
#include "norvane/sales/UGravacaoPedido.h"
#include "norvane/service_orders/UEscolheServico.h"
#include "platform/data/Decimal.h"
#include "platform/db/Connection.h"
#include "platform/print/LayoutCanvas.h"
#include "platform/print/LayoutDocument.h"
#include "platform/ui/StatusBar.h"
#include "platform/print/LayoutOutput.h"
#include "platform/print/PageSetup.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Modal.h"
#include "platform/ui/PageControl.h"

// Lets other units create this window by name. The factory passes no connection, so the
// constructor falls back on the main window's.
static const TRegistroFormulario RegistroNotaFiscalEditavel("TFrmNotaFiscalEditavel",
                                                            [] { return new TFrmNotaFiscalEditavel(); });

// Finds the window by the same name that is given to DefineFormulario before a dependent window
// opens.
TFrmNotaFiscalEditavel* FrmNotaFiscalEditavel() {
  return Formulario<TFrmNotaFiscalEditavel>(QStringLiteral("TFrmNotaFiscalEditavel"));
}

// Customer code left by EscolherPedidosClick for the window that chooses the orders; -1 asks for
// the coupons of all customers.
int CdClienteEscolhaNotas = 0;

namespace {

const QString kAvisoDestinatario = QStringLiteral("Escolha o [Estado] e o [Tipo] do destinatário primeiramente!");
const QString kAvisoDatas = QStringLiteral("Digite as Datas Inicial e Final.");

// "#,##0.00" of a stored value.
QString Dinheiro(const Decimal& v) {
  // Works on the text, so nothing is rounded: -1234567.5 loses its sign, splits into 1234567 and
  // 50, gets its dots from the right and becomes -1.234.567,50, while 2.999 gives 2,99. The sign
  // is taken off first because -123 would otherwise become -.123.
  QString s = QString::fromStdString(v.toString());
  const bool negativo = s.startsWith(QLatin1Char('-'));
  if (negativo) s.remove(0, 1);
  QString inteiro = s.section(QLatin1Char('.'), 0, 0);
  const QString fracao = (s.section(QLatin1Char('.'), 1, 1) + QStringLiteral("00")).left(2);
  for (int p = inteiro.size() - 3; p > 0; p -= 3) inteiro.insert(p, QLatin1Char('.'));
  return (negativo ? QStringLiteral("-") : QString()) + inteiro + QLatin1Char(',') + fracao;
}

// The grid's cursor to the column, on the same line.
void vaiParaColuna(plat::DataGrid* Grade, int Coluna) {
  // An empty grid has no cell to go to. Without a current line the first one is used, and the
  // column is held within the grid, so column 12 of 12 columns lands on index 11.
  if (!Grade->model() || Grade->model()->rowCount() == 0) return;
  const int linha = std::max(Grade->currentIndex().row(), 0);
  Grade->setCurrentIndex(Grade->model()->index(linha, std::clamp(Coluna, 0, Grade->model()->columnCount() - 1)));
}

// The statuses that lock an invoice: without result yet, authorised, denied and cancelled.
// Generated, rejected and empty ones are not among them and stay open to changes.
bool Transmitida(const QString& s) {
  return s == QLatin1String("E") || s == QLatin1String("A") || s == QLatin1String("D") || s == QLatin1String("C");
}

// Puts the label at the given column and the box at the next, so callers count columns in steps of
// two. The object name is EDIT_ plus the field name; the focus moves, the key handling and the
// read-only lists find boxes by it, so changing a field name here means changing those too.
plat::DBEdit* Campo(QWidget* pai, QGridLayout* g, int linha, int coluna, const QString& rotulo, const char* campo,
                    plat::DataSource* fonte) {
  g->addWidget(new QLabel(rotulo, pai), linha, coluna);
  auto* e = new plat::DBEdit(pai);
  e->setObjectName(QStringLiteral("EDIT_") + QString::fromLatin1(campo));
  e->setDataSource(fonte);
  e->setDataField(QString::fromLatin1(campo));
  g->addWidget(e, linha, coluna + 1);
  return e;
}

struct RotuloCampo {
  const char* rotulo;
  const char* campo;
};
// The boxes of a tab, three to a row.
void CamposEmGrade(QWidget* pagina, QGridLayout* g, std::initializer_list<RotuloCampo> campos, plat::DataSource* fonte) {
  // The fifth box has i = 4 and lands in row 1, with its label in column 2 and its edit in column
  // 3.
  int i = 0;
  for (const RotuloCampo& c : campos) {
    Campo(pagina, g, i / 3, (i % 3) * 2, QString::fromUtf8(c.rotulo), c.campo, fonte);
    ++i;
  }
}

}  // namespace

// The invoice datasets are references into nota_, so nota_ must be built before them and stay
// alive as long as they are used. Without a connection given, the main window's is taken; with no
// main window either, conexao_ is null.
TFrmNotaFiscalEditavel::TFrmNotaFiscalEditavel(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent),
      conexao_(Conexao ? Conexao : (FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr)),
      nota_(std::make_unique<TNotaFiscalSaida>(conexao_)),
      Tb_NotaSaida(nota_->Tb_NotaSaida),
      Tb_ItensNota(nota_->Tb_ItensNota),
      Tb_ItensNotaServ(nota_->Tb_ItensNotaServ),
      Tb_PedidoMostra(nota_->Tb_PedidoMostra),
      Tb_OSMostra(nota_->Tb_OSMostra),
      Tb_config(nota_->Tb_config),
      NotaDevolucaoCompra(nota_->NotaDevolucaoCompra),
      Tb_ConfigNFE(conexao_, QStringLiteral("Tb_ConfigNFE")),
      Tb_CFOP(conexao_, QStringLiteral("Tb_CFOP")),
      Tb_TipoNFSaida(conexao_, QStringLiteral("Tb_TipoNFSaida")),
      ConsultaPeriodo(conexao_, QStringLiteral("ConsultaPeriodo")),
      nfxNFe_(std::make_unique<nfe::TNfxNFe>()) {
  setObjectName(QStringLiteral("FrmNotaFiscalEditavel"));
  setCaption(QStringLiteral("Nota Fiscal"));
  setDefaultCloseAction(plat::CloseAction::Free);
  // Creation resets the modes; the opener sets them afterwards.
  ModoNotaDoMenu = 0;
  // ativa reads the modes once, on the first show or activation, so the opener has to set them
  // between construction and that moment.
  ModoNotaEditavel = 1;
  ModoManutencaoNota = 0;
  PermiteInserirItem = 1;
  NotaImpressa = 0;
  NumeroNotaConfirmado = 0;
  NotaDevolucaoCompra = false;

  Tb_ConfigNFE.SetCommandText(QStringLiteral("SELECT * FROM CONFIGNFE"));
  Tb_ConfigNFE.Open();
  // Only prepared here; CarregaConsulta fills in the two dates and opens it. The condition keeps
  // invoices with a total above zero, plus those with SITUACAO 'S' that carry a name, which leaves
  // out blank invoices without a value.
  ConsultaPeriodo.SetCommandText(QString::fromStdString(
      "SELECT * FROM NOTASAIDA WHERE DTEMISSAO BETWEEN :PINICIO AND :PFIM AND (VALORTOTALNOTA > 0 OR "
      "(SITUACAO = 'S' AND NOME <> '')) ORDER BY DTEMISSAO, " + NumeroDaNotaSql() + ", NUMNOTA"));
  Tb_CFOP.SetCommandText(QStringLiteral("SELECT CDCFOP, CFOP, DESCRICAO FROM CFOP ORDER BY CFOP"));
  Tb_CFOP.Open();
  Tb_TipoNFSaida.SetCommandText(QStringLiteral("SELECT CDTIPONFSAIDA, DESCRICAO FROM TIPONFSAIDA ORDER BY CDTIPONFSAIDA"));
  Tb_TipoNFSaida.Open();
  // The product grid's "CFOP": the code of each line's CFOP.
  Tb_ItensNota.AddLookupField(QStringLiteral("CFOP_ITEM"), QStringLiteral("CDCFOP"), &Tb_CFOP, QStringLiteral("CDCFOP"),
                              QStringLiteral("CFOP"), plat::SqlType::VarChar, 6);
  // The list's "CFOP *": the code of the invoice's header CFOP.
  ConsultaPeriodo.AddLookupField(QStringLiteral("CFOP_NOTA"), QStringLiteral("CDCFOP"), &Tb_CFOP,
                                 QStringLiteral("CDCFOP"), QStringLiteral("CFOP"), plat::SqlType::VarChar, 6);

  // Both print objects belong to this window and are deleted in its destructor. The first is the
  // one handed to the NF-e component.
  NfxNFeDANFERave = new nfe::TNfxNFeDANFERave();
  NfxNFeDANFERaveCB = new nfe::TNfxNFeDANFERaveCB();
  NfxNFeDANFERave->RavFile =
      (QCoreApplication::applicationDirPath() + QStringLiteral("/Report/NotaFiscalEletronica.rav")).toStdString();
  NfxNFeDANFERave->MargemSuperior = 0.8;
  NfxNFeDANFERave->MargemInferior = 0.8;
  NfxNFeDANFERave->MargemEsquerda = 0.6;
  NfxNFeDANFERave->MargemDireita = 0.51;
  NfxNFeDANFERave->ImprimirDescPorc = true;
  NfxNFeDANFERave->ImprimirTotalLiquido = false;
  nfxNFe_->SetDANFE(NfxNFeDANFERave);

  // Gives nota_ a way to lock and free the boxes without knowing the window. The callbacks hold
  // this, which is sound because the window owns nota_.
  nota_->BloqueiaEdicao = [this] { BloqueiaEdicao(); };
  nota_->LiberaEdicao = [this] { LiberaEdicao(); };
  // Everything below looks up boxes or uses the grids, so the screen has to be built first.
  montaTela();
  for (const char* nome : {"EDIT_UF", "EDIT_TIPOCLIENTE"})
    if (auto* e = findChild<plat::DBEdit*>(QString::fromLatin1(nome)))
      connect(e, &QLineEdit::editingFinished, this, [this, e] {
        // Only a changed state or person type fills the lines again.
        const QString atual = e->text().trimmed();
        // editingFinished also comes when the box is left without a change. The last value dealt
        // with is kept on the box itself, so passing through it does not fill the lines again.
        if (e->property("ValorAnterior").toString() == atual) return;
        e->setProperty("ValorAnterior", atual);
        MudouDestinatario();
      });
  // Leaving the discounts, the insurance or the other expenses computes the totals again; leaving
  // the freight too, when there is one.
  for (const char* nome : {"EDIT_DESCONTO", "EDIT_DESCONTOSERV", "EDIT_VALORSEGURO", "EDIT_OUTRASDESPESAS",
                           "EDIT_VALORFRETE"})
    if (auto* e = findChild<plat::DBEdit*>(QString::fromLatin1(nome)))
      connect(e, &QLineEdit::editingFinished, this, [this, e] {
        // A locked invoice must keep the totals it was transmitted with, and without an open row
        // there is nothing to compute.
        if (bloqueada_ || !Tb_NotaSaida.Active() || Tb_NotaSaida.IsEmpty()) return;
        if (e->objectName() == QLatin1String("EDIT_VALORFRETE") &&
            Tb_NotaSaida.FieldByName(QStringLiteral("VALORFRETE")).AsDecimal().isZero())
          return;
        nota_->CalculaTotais();
      });
  // Letters typed in the additional data become capitals.
  EDIT_DadosAdd->installEventFilter(this);
  // The lines are typed in the grids: capitals, and '.' as the decimal comma in the numbers.
  for (plat::DataGrid* g : {Grid_Itens, Grid_Servicos}) {
    g->setCellCharCase(plat::CharCase::Upper);
    // The filter sees the typed text before the cell does and may change it. Typing 12.5 in QUANT
    // thus gives 12,5, while a dot in a description stays a dot. Returning true lets the key go
    // on.
    g->setCellKeyFilter([](const QString& campo, QString& texto) {
      static const QStringList numeros = {QStringLiteral("QUANT"), QStringLiteral("VALORUNIT"),
                                          QStringLiteral("VALORTOTAL"), QStringLiteral("IPI"), QStringLiteral("ICMS")};
      if (numeros.contains(campo) && texto == QLatin1String(".")) texto = QStringLiteral(",");
      return true;
    });
  }
  for (const char* c : {"NUMORIGINAL", "UNIDADE", "VALIPI"}) Grid_Itens->setCellReadOnly(QString::fromLatin1(c));
  // A double click on a line's CFOP offers the CFOPs; the one chosen is the line's.
  connect(Grid_Itens, &plat::DataGrid::rowDoubleClicked, this, [this] {
    if (Grid_Itens->columnFields().value(Grid_Itens->currentIndex().column()) == QLatin1String("CFOP_ITEM"))
      EscolheCfopDaLinha();
  });
  Grid_Servicos->setCellReadOnly(QStringLiteral("VALORTOTAL"));
  // Leaving a grid for another box of this window posts the line being edited, and checks it.
  focoGrades_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* antes, QWidget* agora) {
    // Focus going to another window, such as a chooser opened over the line, does not count as
    // leaving, so the line stays in edit for the choice to fill.
    if (!antes || !agora || agora->window() != window()) return;
    for (plat::DataGrid* g : {Grid_Itens, Grid_Servicos}) {
      // The cell editor is a child of the grid, so moving between the grid and its editor is not
      // leaving it.
      const bool saiu = (antes == g || g->isAncestorOf(antes)) && agora != g && !g->isAncestorOf(agora);
      if (!saiu || !g->dataSet() || !EstaEditando(*g->dataSet())) continue;
      if (g == Grid_Itens)
        PostaItemProduto();
      else
        PostaItemServico();
    }
  });
  PublicaDataSet(this, QStringLiteral("Tb_NotaSaida"), &Tb_NotaSaida);
  PublicaDataSet(this, QStringLiteral("Tb_ItensNota"), &Tb_ItensNota);
  PublicaDataSet(this, QStringLiteral("Tb_ItensNotaServ"), &Tb_ItensNotaServ);
  PublicaDataSet(this, QStringLiteral("Tb_PedidoMostra"), &Tb_PedidoMostra);
  PublicaDataSet(this, QStringLiteral("Tb_OSMostra"), &Tb_OSMostra);
  AplicaSkin(this);
}

TFrmNotaFiscalEditavel::~TFrmNotaFiscalEditavel() {
  // The children go after this body: their focus moves must not reach the window any more.
  disconnect(focoGrades_);
  // The component holds a plain pointer to the print object, so it has to let go before the object
  // is deleted.
  nfxNFe_->SetDANFE(nullptr);
  delete NfxNFeDANFERave;
  delete NfxNFeDANFERaveCB;
}

// Builds the whole screen once, for both ways of use: the list page, the invoice page with its
// inner pages, and two button panels. ativa later removes or hides what the current mode and
// settings do not need. The data sources come first because the boxes and grids are bound to them
// as they are created.
void TFrmNotaFiscalEditavel::montaTela() {
  Dts_NotaSaida = new plat::DataSource(&Tb_NotaSaida, this);
  Dts_ItensNota = new plat::DataSource(&Tb_ItensNota, this);
  Dts_ItensNotaServ = new plat::DataSource(&Tb_ItensNotaServ, this);
  Dts_Consulta = new plat::DataSource(&ConsultaPeriodo, this);
  Dts_CFOP = new plat::DataSource(&Tb_CFOP, this);
  Dts_TipoNFSaida = new plat::DataSource(&Tb_TipoNFSaida, this);
  auto* v = new QVBoxLayout(this);
  PageControl1 = new plat::PageControl(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  v->addWidget(PageControl1);

  // ---- "Consulta " (maintenance)
  TabSheet_Consulta = new QWidget;
  TabSheet_Consulta->setObjectName(QStringLiteral("TabSheet_Consulta"));
  {
    auto* c = new QVBoxLayout(TabSheet_Consulta);
    auto* datas = new QHBoxLayout;
    Edt_DataInicial = new QLineEdit(TabSheet_Consulta);
    Edt_DataInicial->setObjectName(QStringLiteral("Edt_DataInicial"));
    Edt_DataFinal = new QLineEdit(TabSheet_Consulta);
    Edt_DataFinal->setObjectName(QStringLiteral("Edt_DataFinal"));
    datas->addWidget(new QLabel(QStringLiteral("Data Inicial"), TabSheet_Consulta));
    datas->addWidget(Edt_DataInicial);
    datas->addWidget(new QLabel(QStringLiteral("Data Final"), TabSheet_Consulta));
    datas->addWidget(Edt_DataFinal);
    datas->addStretch();
    c->addLayout(datas);
    Grid_Consulta = new plat::DataGrid(TabSheet_Consulta);
    Grid_Consulta->setObjectName(QStringLiteral("Grid_Consulta"));
    Grid_Consulta->setDataSource(Dts_Consulta);
    // The list is read only: a note is changed in "Cadastro ", which saves only its own row.
    Grid_Consulta->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid_Consulta->setColumns({{QStringLiteral("DTEMISSAO"), 10, QStringLiteral("DATA *")},
                               {QStringLiteral("NUMNOTA"), 9, QStringLiteral("Nº NOTA *")},
                               {QStringLiteral("CDCLIENTE"), 8, QStringLiteral("COD. CLIENTE *")},
                               {QStringLiteral("NOME"), 30, QStringLiteral("CLIENTE *")},
                               {QStringLiteral("CFOP_NOTA"), 6, QStringLiteral("CFOP *")},
                               {QStringLiteral("DESCONTO"), 10, QStringLiteral("DESC PROD *")},
                               {QStringLiteral("DESCONTOSERV"), 10, QStringLiteral("DESC SERV *")},
                               {QStringLiteral("VALORTOTALPRODUTOS"), 12, QStringLiteral("VALOR PRODUTOS *")},
                               {QStringLiteral("VALORTOTALNOTA"), 12, QStringLiteral("VALOR TOTAL *")},
                               {QStringLiteral("VALORTOTALSERVICOS"), 12, QStringLiteral("VALOR SERVICOS *")},
                               {QStringLiteral("SITUACAO"), 6, QStringLiteral("CANCELADO *"), true},
                               {QStringLiteral("NFE"), 5, QStringLiteral("NF-E *")},
                               {QStringLiteral("CHAVEACESSONFE"), 30, QStringLiteral("CHAVE NF-E *")},
                               {QStringLiteral("DTENVIOSEFAZ"), 14, QStringLiteral("DATA ENVIO NF-E *")},
                               {QStringLiteral("PROTOCOLOENVIONFE"), 16, QStringLiteral("Nª PROTOC. ENVIO NFE *")},
                               {QStringLiteral("PROTOCOLOCANCELAMENTO"), 16,
                                QStringLiteral("Nª  PROT CANCELAMENTO NFE *")}});
    c->addWidget(Grid_Consulta);
    Lb_Filtro = new QLabel(TabSheet_Consulta);
    Lb_Filtro->setObjectName(QStringLiteral("Lb_Filtro"));
    c->addWidget(Lb_Filtro);
    connect(Grid_Consulta, &plat::DataGrid::titleClicked, this, &TFrmNotaFiscalEditavel::Grid_ConsultaTitleClick);
    Lb_Totais = new QLabel(TabSheet_Consulta);
    Lb_Totais->setObjectName(QStringLiteral("Lb_Totais"));
    c->addWidget(Lb_Totais);
    // Enter in either date box loads the period; CarregaConsulta checks both dates itself.
    connect(Edt_DataInicial, &QLineEdit::returnPressed, this, &TFrmNotaFiscalEditavel::CarregaConsulta);
    connect(Edt_DataFinal, &QLineEdit::returnPressed, this, &TFrmNotaFiscalEditavel::CarregaConsulta);
    connect(Grid_Consulta, &plat::DataGrid::rowDoubleClicked, this, &TFrmNotaFiscalEditavel::MostraNotaDaConsulta);
  }
  PageControl1->addTab(TabSheet_Consulta, QStringLiteral("Consulta "));

  // ---- "Cadastro "
  TabSheet_Cadastro = new QWidget;
  TabSheet_Cadastro->setObjectName(QStringLiteral("TabSheet_Cadastro"));
  auto* cad = new QVBoxLayout(TabSheet_Cadastro);
  {
    auto* g = new QGridLayout;
    Campo(TabSheet_Cadastro, g, 0, 0, QStringLiteral("NATUREZA DE OPERAÇÃO"), "NATUREZA", Dts_NotaSaida);
    EDIT_NumNota = Campo(TabSheet_Cadastro, g, 0, 2, QStringLiteral("NOTA FISCAL Nº"), "NUMNOTA", Dts_NotaSaida);
    Campo(TabSheet_Cadastro, g, 0, 4, QStringLiteral("SAÍDA/ENTRADA"), "SAIDAENTRADA", Dts_NotaSaida);
    g->addWidget(new QLabel(QStringLiteral("Escolha o CFOP"), TabSheet_Cadastro), 1, 0);
    Cb_CFOP = new plat::DBLookupCombo(TabSheet_Cadastro);
    Cb_CFOP->setObjectName(QStringLiteral("Cb_CFOP"));
    Cb_CFOP->setDataSource(Dts_NotaSaida);
    Cb_CFOP->setDataField(QStringLiteral("CDCFOP"));
    Cb_CFOP->setLookup(Dts_CFOP, QStringLiteral("CDCFOP"), QStringLiteral("CFOP"));
    g->addWidget(Cb_CFOP, 1, 1);
    // The box has written the chosen key by now; the lines are asked about.
    connect(Cb_CFOP, &QComboBox::activated, this,
            [this] { EscolheCfopCabecalho(int(Cb_CFOP->keyValue().asInt(0))); });
    Campo(TabSheet_Cadastro, g, 1, 2, QStringLiteral("INSC. EST. SUBST. TRIBUTÁRIA"), "IE_SUBTRIB", Dts_NotaSaida);
    // The type, its label and the "fixed" box share one panel, so ativa can hide them and the lock
    // can disable them in a single step.
    Pn_TipoCalculo = new QWidget(TabSheet_Cadastro);
    Pn_TipoCalculo->setObjectName(QStringLiteral("Pn_TipoCalculo"));
    {
      auto* t = new QHBoxLayout(Pn_TipoCalculo);
      t->setContentsMargins(0, 0, 0, 0);
      t->addWidget(new QLabel(QStringLiteral("TIPO DE CÁLCULO NF"), Pn_TipoCalculo));
      Cb_TipoCalculo = new plat::DBLookupCombo(Pn_TipoCalculo);
      Cb_TipoCalculo->setObjectName(QStringLiteral("Cb_TipoCalculo"));
      Cb_TipoCalculo->setToolTip(QStringLiteral("Escolha o Tipo de Cálculo "));
      Cb_TipoCalculo->setDataSource(Dts_NotaSaida);
      Cb_TipoCalculo->setDataField(QStringLiteral("CDTIPONFSAIDA"));
      Cb_TipoCalculo->setLookup(Dts_TipoNFSaida, QStringLiteral("CDTIPONFSAIDA"), QStringLiteral("DESCRICAO"));
      // The type may be changed but not emptied.
      Cb_TipoCalculo->setAllowClear(false);
      t->addWidget(Cb_TipoCalculo);
      auto* fixar = new plat::DBCheckBox(QStringLiteral("FIXAR TIPO CALCÚLO"), Pn_TipoCalculo);
      fixar->setObjectName(QStringLiteral("Ck_FixarTipoCalculo"));
      fixar->setDataSource(Dts_NotaSaida);
      fixar->setDataField(QStringLiteral("FIXARTIPOCALCULO"));
      fixar->setValues(QStringLiteral("S"), QStringLiteral("N"));
      t->addWidget(fixar);
      connect(Cb_TipoCalculo, &QComboBox::activated, this, [this] { EscolheTipoCalculo(); });
    }
    g->addWidget(Pn_TipoCalculo, 2, 2, 1, 4);
    EDIT_ChaveNFe = Campo(TabSheet_Cadastro, g, 2, 0, QStringLiteral("CHAVE ACESSO NF-E"), "CHAVEACESSONFE", Dts_NotaSaida);
    EDIT_ChaveNFe->setReadOnly(true);
    Lb_SituacaoNFe = new QLabel(TabSheet_Cadastro);
    Lb_SituacaoNFe->setObjectName(QStringLiteral("Lb_SituacaoNFe"));
    g->addWidget(Lb_SituacaoNFe, 3, 0, 1, 6);
    cad->addLayout(g);
  }
  PageControl2 = new plat::PageControl(TabSheet_Cadastro);
  PageControl2->setObjectName(QStringLiteral("PageControl2"));
  cad->addWidget(PageControl2);

  TabSheet_Destinatario = new QWidget;
  TabSheet_Destinatario->setObjectName(QStringLiteral("TabSheet_Destinatario"));
  {
    CamposEmGrade(TabSheet_Destinatario, new QGridLayout(TabSheet_Destinatario),
                  {{"NOME / RAZÃO SOCIAL", "NOME"}, {"CNPJ / CPF", "CNPJ"}, {"INSC. ESTADUAL", "IE"},
                   {"ENDEREÇO", "ENDERECO"}, {"NÚMERO", "ENDER_NUMERO"}, {"BAIRRO", "BAIRRO"}, {"CEP", "CEP"},
                   {"MUNICÍPIO", "MUNICIPIO"}, {"UF", "UF"}, {"FONE", "FONE"}, {"TIPO", "TIPOCLIENTE"},
                   {"FORMA PAGAMENTO", "FORMAPAG"}, {"DATA EMISSÃO", "DTEMISSAO"}, {"DATA SAÍDA", "DTSAIDAENTRADA"},
                   {"FATURA", "FATURA"}},
                  Dts_NotaSaida);
  }
  PageControl2->addTab(TabSheet_Destinatario, QStringLiteral("Destinatário "));

  TabSheet_Itens = new QWidget;
  TabSheet_Itens->setObjectName(QStringLiteral("TabSheet_Itens"));
  {
    auto* l = new QVBoxLayout(TabSheet_Itens);
    Grid_Itens = new plat::DataGrid(TabSheet_Itens);
    Grid_Itens->setObjectName(QStringLiteral("Grid_Itens"));
    Grid_Itens->setDataSource(Dts_ItensNota);
    // The order matters to other methods: Enter in the grid and confereItemPostado count on the
    // description at index 1, the quantity at 5, the unit price at 6 and the total at 7. Inserting
    // a column before these means changing the numbers there.
    Grid_Itens->setColumns({{QStringLiteral("NUMORIGINAL"), 10, QStringLiteral("CÓDIGO")},
                            {QStringLiteral("DESCRICAO"), 30, QStringLiteral("DESCRIÇÃO")},
                            {QStringLiteral("CFOP_ITEM"), 6, QStringLiteral("CFOP")},
                            {QStringLiteral("SITTRIBUTARIA"), 5, QStringLiteral("S.T.")},
                            {QStringLiteral("UNIDADE"), 5, QStringLiteral("UNID")},
                            {QStringLiteral("QUANT"), 8, QStringLiteral("QUANT")},
                            {QStringLiteral("VALORUNIT"), 10, QStringLiteral("VAL UNIT.")},
                            {QStringLiteral("VALORTOTAL"), 10, QStringLiteral("VAL TOTAL")},
                            {QStringLiteral("IPI"), 6, QStringLiteral("IPI %")},
                            {QStringLiteral("ICMS"), 6, QStringLiteral("ICMS%")},
                            {QStringLiteral("VALIPI"), 8, QStringLiteral("VAL. IPI")},
                            {QStringLiteral("NCM"), 10, QStringLiteral("NCM")}});
    l->addWidget(Grid_Itens);
    auto* g = new QGridLayout;
    Campo(TabSheet_Itens, g, 0, 0, QStringLiteral("DESCONTO"), "DESCONTO", Dts_NotaSaida);
    // Setting a box read-only here is not enough to keep it so: LiberaEdicao sets the state of all
    // the boxes again by name, and its list must include this one.
    Campo(TabSheet_Itens, g, 0, 2, QStringLiteral("BASE ICMS"), "BASECALCICMS", Dts_NotaSaida)->setReadOnly(true);
    Campo(TabSheet_Itens, g, 0, 4, QStringLiteral("VALOR ICMS"), "VALORICMS", Dts_NotaSaida)->setReadOnly(true);
    Campo(TabSheet_Itens, g, 1, 0, QStringLiteral("BASE ICMS SUBST."), "BASECALCICMSSUBST", Dts_NotaSaida);
    Campo(TabSheet_Itens, g, 1, 2, QStringLiteral("VALOR ICMS SUBST."), "VALORICMSSUBST", Dts_NotaSaida);
    Campo(TabSheet_Itens, g, 1, 4, QStringLiteral("VALOR TOTAL PRODUTOS"), "VALORTOTALPRODUTOS", Dts_NotaSaida)
        ->setReadOnly(true);
    Campo(TabSheet_Itens, g, 2, 0, QStringLiteral("FRETE"), "VALORFRETE", Dts_NotaSaida);
    Campo(TabSheet_Itens, g, 2, 2, QStringLiteral("SEGURO"), "VALORSEGURO", Dts_NotaSaida);
    Campo(TabSheet_Itens, g, 2, 4, QStringLiteral("OUTRAS DESPESAS"), "OUTRASDESPESAS", Dts_NotaSaida);
    Campo(TabSheet_Itens, g, 3, 0, QStringLiteral("VALOR TOTAL NOTA"), "VALORTOTALNOTA", Dts_NotaSaida);
    l->addLayout(g);
    Pn_TotaisCfop = new QWidget(TabSheet_Itens);
    Pn_TotaisCfop->setObjectName(QStringLiteral("Pn_TotaisCfop"));
    auto* t = new QVBoxLayout(Pn_TotaisCfop);
    t->setContentsMargins(0, 0, 0, 0);
    t->setSpacing(0);
    Lb_TotaisCfop = new QPushButton(QStringLiteral("   TOTAIS POR CFOP   »»"), Pn_TotaisCfop);
    Lb_TotaisCfop->setObjectName(QStringLiteral("Lb_TotaisCfop"));
    Lb_TotaisCfop->setFlat(true);
    Lb_TotaisCfop->setFixedHeight(18);
    Grid_TotaisCfop = new QTableWidget(0, 3, Pn_TotaisCfop);
    Grid_TotaisCfop->setObjectName(QStringLiteral("Grid_TotaisCfop"));
    Grid_TotaisCfop->setHorizontalHeaderLabels({QStringLiteral("CFOP"), QStringLiteral("DESCRIÇÃO"), QStringLiteral("TOTAL")});
    Grid_TotaisCfop->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid_TotaisCfop->hide();
    t->addWidget(Lb_TotaisCfop);
    t->addWidget(Grid_TotaisCfop);
    // Starts closed, just high enough for the button; AlternaTotaisPorCFOP switches between this
    // height and the open one.
    Pn_TotaisCfop->setFixedHeight(18);
    l->addWidget(Pn_TotaisCfop);
    connect(Lb_TotaisCfop, &QPushButton::clicked, this, &TFrmNotaFiscalEditavel::AlternaTotaisPorCFOP);
  }
  PageControl2->addTab(TabSheet_Itens, QStringLiteral("Itens "));

  TabSheet_Servicos = new QWidget;
  TabSheet_Servicos->setObjectName(QStringLiteral("TabSheet_Servicos"));
  {
    auto* l = new QVBoxLayout(TabSheet_Servicos);
    Grid_Servicos = new plat::DataGrid(TabSheet_Servicos);
    Grid_Servicos->setObjectName(QStringLiteral("Grid_Servicos"));
    Grid_Servicos->setDataSource(Dts_ItensNotaServ);
    // The unit price sits at index 2 here, the number PostaItemServico passes on, with the
    // quantity before it and the total after it.
    Grid_Servicos->setColumns({{QStringLiteral("DESCRICAO"), 30, QStringLiteral("SERVIÇO")},
                               {QStringLiteral("QUANT"), 8, QStringLiteral("QUANT")},
                               {QStringLiteral("VALORUNIT"), 10, QStringLiteral("VAL UNIT")},
                               {QStringLiteral("VALORTOTAL"), 10, QStringLiteral("VAL TOTAL")}});
    l->addWidget(Grid_Servicos);
    auto* g = new QGridLayout;
    Campo(TabSheet_Servicos, g, 0, 0, QStringLiteral("DESCONTO"), "DESCONTOSERV", Dts_NotaSaida);
    Campo(TabSheet_Servicos, g, 0, 2, QStringLiteral("VALOR ISS"), "VALORISS", Dts_NotaSaida)->setReadOnly(true);
    Campo(TabSheet_Servicos, g, 0, 4, QStringLiteral("TOTAL SERVIÇOS"), "VALORTOTALSERVICOS", Dts_NotaSaida)
        ->setReadOnly(true);
    l->addLayout(g);
  }
  PageControl2->addTab(TabSheet_Servicos, QStringLiteral("Serviços "));

  TabSheet_Transportadora = new QWidget;
  TabSheet_Transportadora->setObjectName(QStringLiteral("TabSheet_Transportadora"));
  {
    auto* l = new QVBoxLayout(TabSheet_Transportadora);
    auto* g = new QGridLayout;
    CamposEmGrade(TabSheet_Transportadora, g,
                  {{"NOME", "NOMETRANSP"}, {"CNPJ", "CNPJTRANSP"}, {"INSC. ESTADUAL", "IETRANSP"},
                   {"ENDEREÇO", "ENDERECOTRANSP"}, {"MUNICÍPIO", "MUNICIPIOTRANSP"}, {"UF", "UFTRANSP2"},
                   {"FRETE POR CONTA", "FRETEPORCONTATRANSP"}, {"PLACA", "PLACATRANSP"}, {"UF PLACA", "UFTRANSP1"},
                   {"QUANTIDADE", "QUANTTRANSP"}, {"ESPÉCIE", "ESPECIETRANSP"}, {"MARCA", "MARCATRANSP"},
                   {"NÚMERO", "NUMEROTRANSP"}, {"PESO BRUTO", "PESOBRUTOTRANSP"}, {"PESO LÍQUIDO", "PESOLIQUIDOTRANSP"}},
                  Dts_NotaSaida);
    l->addLayout(g);
    l->addWidget(new QLabel(QStringLiteral("DADOS ADICIONAIS"), TabSheet_Transportadora));
    EDIT_DadosAdd = new plat::DBMemo(TabSheet_Transportadora);
    EDIT_DadosAdd->setObjectName(QStringLiteral("EDIT_DadosAdd"));
    EDIT_DadosAdd->setDataSource(Dts_NotaSaida);
    EDIT_DadosAdd->setDataField(QStringLiteral("DADOSADICIONAIS"));
    l->addWidget(EDIT_DadosAdd);
  }
  PageControl2->addTab(TabSheet_Transportadora, QStringLiteral("Transportadora "));
  PageControl1->addTab(TabSheet_Cadastro, QStringLiteral("Cadastro "));

  // ---- Button panels
  Pn_Impressao = new QWidget(this);
  Pn_Impressao->setObjectName(QStringLiteral("Pn_Impressao"));
  {
    auto* b = new QHBoxLayout(Pn_Impressao);
    Bt_NFe = new QPushButton(QStringLiteral("&NF-E"), Pn_Impressao);
    Bt_Imprimir = new QPushButton(QStringLiteral("&Imprimir"), Pn_Impressao);
    Bt_Limpar = new QPushButton(QStringLiteral("&Limpar Campos"), Pn_Impressao);
    Bt_Sair = new QPushButton(QStringLiteral("&Sair"), Pn_Impressao);
    Bt_NFe->setObjectName(QStringLiteral("Bt_NFe"));
    Bt_Imprimir->setObjectName(QStringLiteral("Bt_Imprimir"));
    Bt_Limpar->setObjectName(QStringLiteral("Bt_Limpar"));
    Bt_Sair->setObjectName(QStringLiteral("Bt_Sair"));
    Bt_NotaAnterior = new QPushButton(QStringLiteral("&Nota Anterior"), Pn_Impressao);
    Bt_ProximaNota = new QPushButton(QStringLiteral("&Próxima Nota"), Pn_Impressao);
    Bt_NotaAnterior->setObjectName(QStringLiteral("Bt_NotaAnterior"));
    Bt_ProximaNota->setObjectName(QStringLiteral("Bt_ProximaNota"));
    // Shown only by the bill assembly.
    Bt_NotaAnterior->hide();
    Bt_ProximaNota->hide();
    for (QPushButton* p : {Bt_NFe, Bt_Imprimir, Bt_Limpar, Bt_Sair, Bt_NotaAnterior, Bt_ProximaNota}) b->addWidget(p);
    b->addStretch();
  }
  v->addWidget(Pn_Impressao);
  // Takes the place of the other panel in maintenance mode; ativa swaps the two.
  Pn_Manutencao = new QWidget(this);
  Pn_Manutencao->setObjectName(QStringLiteral("Pn_Manutencao"));
  {
    auto* b = new QHBoxLayout(Pn_Manutencao);
    auto* sair = new QPushButton(QStringLiteral("&Sair"), Pn_Manutencao);
    Bt_SalvarNota = new QPushButton(QStringLiteral("Salvar Nota Fiscal"), Pn_Manutencao);
    Bt_ApagarNota = new QPushButton(QStringLiteral("&Apagar Nota Fiscal"), Pn_Manutencao);
    Bt_OpcoesNFe = new QPushButton(QStringLiteral("&Opções NF-Eletrônica"), Pn_Manutencao);
    Bt_OpcoesNFNormal = new QPushButton(QStringLiteral("Opções NF Normal"), Pn_Manutencao);
    Bt_SalvarNota->setObjectName(QStringLiteral("Bt_SalvarNota"));
    Bt_ApagarNota->setObjectName(QStringLiteral("Bt_ApagarNota"));
    Bt_OpcoesNFe->setObjectName(QStringLiteral("Bt_OpcoesNFe"));
    Bt_OpcoesNFNormal->setObjectName(QStringLiteral("Bt_OpcoesNFNormal"));
    for (QPushButton* p : {sair, Bt_SalvarNota, Bt_ApagarNota, Bt_OpcoesNFe, Bt_OpcoesNFNormal}) b->addWidget(p);
    b->addStretch();
    connect(sair, &QPushButton::clicked, this, &QWidget::close);
  }
  v->addWidget(Pn_Manutencao);
  Pn_Manutencao->hide();
  StatusFuncoes = new plat::StatusBar(this);
  StatusFuncoes->setObjectName(QStringLiteral("StatusFuncoes"));
  v->addWidget(StatusFuncoes);

  connect(Bt_NFe, &QPushButton::clicked, this, &TFrmNotaFiscalEditavel::Bt_NFeClick);
  connect(Bt_NotaAnterior, &QPushButton::clicked, this, &TFrmNotaFiscalEditavel::Bt_NotaAnteriorClick);
  connect(Bt_ProximaNota, &QPushButton::clicked, this, &TFrmNotaFiscalEditavel::Bt_ProximaNotaClick);
  // Gives each grid its own delete action in the context menu, paired with the method that handles
  // that kind of line.
  for (auto [grade, texto, acao] :
       {std::tuple{Grid_Itens, QStringLiteral("Apagar este Item"), &TFrmNotaFiscalEditavel::ApagarItemClick},
        std::tuple{Grid_Servicos, QStringLiteral("Apagar este Item (Serviço)"),
                   &TFrmNotaFiscalEditavel::ApagarItemServicoClick}}) {
    auto* apagar = new QAction(texto, grade);
    connect(apagar, &QAction::triggered, this, acao);
    grade->addAction(apagar);
    grade->setContextMenuPolicy(Qt::ActionsContextMenu);
  }
  connect(Bt_OpcoesNFe, &QPushButton::clicked, this, &TFrmNotaFiscalEditavel::Bt_NFeClick);
  connect(Bt_Imprimir, &QPushButton::clicked, this, &TFrmNotaFiscalEditavel::Bt_ImprimirClick);
  connect(Bt_Limpar, &QPushButton::clicked, this, &TFrmNotaFiscalEditavel::Bt_LimparClick);
  connect(Bt_Sair, &QPushButton::clicked, this, &QWidget::close);
  connect(Bt_SalvarNota, &QPushButton::clicked, this, &TFrmNotaFiscalEditavel::Bt_SalvarNotaClick);
  connect(Bt_ApagarNota, &QPushButton::clicked, this, &TFrmNotaFiscalEditavel::Bt_ApagarNotaClick);
  connect(Bt_OpcoesNFNormal, &QPushButton::clicked, this, [this] {
    // The paper actions work on the invoice window that opens them.
    DefineFormulario(QStringLiteral("TFrmNotaFiscalEditavel"), this);
    if (QWidget* w = CriaFormulario(QStringLiteral("TFrmNotaFiscalEditavel_NFNormal")))
      plat::ShowModal(w);
    else
      AvisaFormularioIndisponivel(QStringLiteral("TFrmNotaFiscalEditavel_NFNormal"));
  });
}

// A key whose text changes in capitals is swallowed and sent again as capitals. Typing ç sends a
// second event with Ç; when that one comes back here its text already equals its capitals, so it
// passes to the base class and the resending stops. Keys without letters go straight through.
bool TFrmNotaFiscalEditavel::eventFilter(QObject* Objeto, QEvent* Evento) {
  if (Objeto == EDIT_DadosAdd && Evento->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(Evento);
    const QString maiusculas = k->text().toUpper();
    if (maiusculas != k->text()) {
      QKeyEvent outra(QEvent::KeyPress, k->key(), k->modifiers(), maiusculas, k->isAutoRepeat(), ushort(k->count()));
      QCoreApplication::sendEvent(Objeto, &outra);
      return true;
    }
  }
  return plat::Form::eventFilter(Objeto, Evento);
}

// Replaces the NF-e component, and the window takes ownership of the new one. A null component is
// ignored. The old one gives up the print object before it is destroyed, and the new one receives
// the same object.
void TFrmNotaFiscalEditavel::DefineComponente(std::unique_ptr<nfe::TNfxNFe> Componente) {
  if (!Componente) return;
  nfxNFe_->SetDANFE(nullptr);
  nfxNFe_ = std::move(Componente);
  nfxNFe_->SetDANFE(NfxNFeDANFERave);
}

// ---- Opening

bool TFrmNotaFiscalEditavel::CriaNota(int Numero, int CdFatura, const QString& TipoBaixaEstoque) {
  // Only the menu entries set the coupons mode; other openers start outside it.
  if (!ModoNotaDoMenu) ModoNotaCupons = 0;
  const bool ok = nota_->CriaNota(Numero, CdFatura, TipoBaixaEstoque);
  // A new invoice has not been sent, so the boxes are freed directly instead of asking for its
  // stored status, as AbreNota does.
  LiberaEdicao();
  return ok;
}

// The lock is decided after the invoice is loaded, since it looks up the status by the loaded key.
// The totals by CFOP then follow the new lines.
void TFrmNotaFiscalEditavel::AbreNota(int CdNotaSaida) {
  nota_->AbreNota(CdNotaSaida);
  AtualizaBloqueio();
  AtualizaTotaisPorCFOP();
}

// Showing and activating can both come first, so both lead to ativa, and ativada_ makes it run a
// single time.
void TFrmNotaFiscalEditavel::showEvent(QShowEvent* event) {
  plat::Form::showEvent(event);
  if (!ativada_) ativa();
}

void TFrmNotaFiscalEditavel::formActivate() {
  if (!ativada_) ativa();
}

void TFrmNotaFiscalEditavel::ativa() {
  // Set before anything else, because the focus changes and messages below may activate the window
  // again and would otherwise run this a second time.
  ativada_ = true;
  // Settings that could not be opened count as "not used", so the NF-e buttons and the key box
  // stay hidden.
  const bool usaNFe = Tb_config.Active() &&
                      Tb_config.FieldByName(QStringLiteral("USANFE")).AsString() == QLatin1String("S");
  Bt_NFe->setVisible(usaNFe);
  Bt_OpcoesNFe->setVisible(usaNFe);
  EDIT_ChaveNFe->setVisible(usaNFe);
  // Outside free editing the boxes cannot be cleared and the insertion of lines is switched off.
  if (!ModoNotaEditavel) {
    Bt_Limpar->hide();
    PermiteInserirItem = 0;
  }
  const bool servicos = Tb_config.Active() &&
                        Tb_config.FieldByName(QStringLiteral("IMPRIME_SERVICO_NF")).AsString() == QLatin1String("S");
  // The page is removed, not just hidden, so indexOf gives a negative number for it from now on.
  // The key handling uses this to skip the services.
  if (!servicos) PageControl2->removeTab(PageControl2->indexOf(TabSheet_Servicos));
  Pn_TipoCalculo->setVisible(Tb_config.Active() && Tb_config.FieldByName(QStringLiteral("USA_SUBSTTRIB_NOTASAIDA"))
                                                           .AsString() == QLatin1String("S"));
  if (ModoManutencaoNota) {
    Pn_Impressao->hide();
    Pn_Manutencao->show();
    // The period is proposed only when the box is empty: on 15/03/2024 it runs from 05/03/2024 to
    // 15/03/2024. Loading the list also opens its first invoice.
    if (Edt_DataInicial->text().trimmed().isEmpty()) {
      Edt_DataInicial->setText(QDate::currentDate().addDays(-10).toString(QStringLiteral("dd/MM/yyyy")));
      Edt_DataFinal->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
      CarregaConsulta();
    }
    PageControl1->setCurrentWidget(TabSheet_Consulta);
  } else {
    // Outside maintenance there is no list to choose from, so its page goes and typing starts at
    // the invoice number.
    PageControl1->removeTab(PageControl1->indexOf(TabSheet_Consulta));
    PageControl1->setCurrentWidget(TabSheet_Cadastro);
    EDIT_NumNota->setFocus();
  }
  PageControl2->setCurrentWidget(TabSheet_Destinatario);
  // The status bar lists the keys this mode answers.
  QStringList teclas = {QStringLiteral("<F4> Destinatário"), QStringLiteral("<F5> Itens"),
                        QStringLiteral("<F6> Transportadora")};
  // The same condition as in formKeyDown, so the bar offers F8 and F9 just where they do
  // something.
  if (!ModoNotaEditavel && ModoNotaDoMenu)
    teclas << QStringLiteral("<F8> Escolher Pedidos") << QStringLiteral("<F9> Mostrar Pedidos");
  teclas << QStringLiteral("<F10> Imprimir");
  if (ModoNotaEditavel) teclas << QStringLiteral("<F11> Limpar Campos");
  teclas << QStringLiteral("<Ctrl + Espaço> Pesquisar") << QStringLiteral("<Ctrl + Enter> Desconto")
         << QStringLiteral("<Esc> Sair");
  StatusFuncoes->setPanels(teclas);
  AtualizaBloqueio();
}

// ---- Lock of a transmitted or cancelled note

void TFrmNotaFiscalEditavel::AtualizaBloqueio() {
  // With no invoice open there is no status to respect, and the boxes are freed.
  if (!Tb_NotaSaida.Active() || Tb_NotaSaida.IsEmpty()) {
    LiberaEdicao();
    return;
  }
  const int cd = int(Tb_NotaSaida.FieldByName(QStringLiteral("CDNOTASAIDA")).AsInteger());
  // Read from the table and not from the open dataset, whose copy can be older than what the
  // transmission stored. A row that is not found gives empty texts and so no lock from them.
  const std::optional<plat::Record> r =
      Conexao().queryOne("SELECT SITUACAONFE, SITUACAO FROM NOTASAIDA WHERE CDNOTASAIDA = :C", {{"C", cd}});
  const QString nfe = r ? (*r)[0].asString().trimmed() : QString();
  const QString situacao = r ? (*r)[1].asString().trimmed() : QString();
  static const QHash<QString, QString> textos = {
      {QStringLiteral("G"), QStringLiteral("NF-E GERADA, NÃO ENVIADA")},
      {QStringLiteral("E"), QStringLiteral("NF-E SEM RESULTADO: CONCLUA EM \"ENVIAR NOTA FISCAL\"")},
      {QStringLiteral("A"), QStringLiteral("NF-E AUTORIZADA")},
      {QStringLiteral("D"), QStringLiteral("NF-E DENEGADA")},
      {QStringLiteral("R"), QStringLiteral("NF-E REJEITADA")},
      {QStringLiteral("C"), QStringLiteral("NF-E CANCELADA")}};
  // A status without a text in the table, such as an empty one, clears the label left by the
  // invoice shown before.
  Lb_SituacaoNFe->setText(textos.value(nfe));
  // SITUACAO 'S' is also a note not confirmed yet: only the maintenance list locks on it.
  if (Transmitida(nfe) || (ModoManutencaoNota && situacao == QLatin1String("S")))
    BloqueiaEdicao();
  else
    LiberaEdicao();
}

void TFrmNotaFiscalEditavel::BloqueiaEdicao() {
  // The flag stands beside the widget states because keys, choosers and focus changes reach the
  // methods without going through a disabled button.
  bloqueada_ = true;
  for (QWidget* pagina : {TabSheet_Cadastro}) {
    // The search goes down through the inner pages too, so boxes added to them later are covered
    // without a list to maintain.
    for (plat::DBEdit* e : pagina->findChildren<plat::DBEdit*>()) e->setReadOnly(true);
    for (plat::DBMemo* m : pagina->findChildren<plat::DBMemo*>()) m->setReadOnly(true);
  }
  for (plat::DataGrid* g : {Grid_Itens, Grid_Servicos}) {
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setCellEditing(false);
  }
  for (QWidget* w : {static_cast<QWidget*>(Cb_CFOP), static_cast<QWidget*>(Pn_TipoCalculo)}) w->setEnabled(false);
  Bt_Limpar->setEnabled(false);
  Bt_SalvarNota->setEnabled(false);
  Bt_ApagarNota->setEnabled(false);
}

void TFrmNotaFiscalEditavel::LiberaEdicao() {
  // Frees the boxes after a lock or on a new invoice. It works out each box's state afresh instead
  // of restoring an earlier one, so it can be called at any time, also twice in a row.
  bloqueada_ = false;
  static const QStringList somenteLeitura = {QStringLiteral("EDIT_CHAVEACESSONFE"), QStringLiteral("EDIT_BASECALCICMS"),
                                             QStringLiteral("EDIT_VALORICMS"), QStringLiteral("EDIT_VALORTOTALPRODUTOS"),
                                             QStringLiteral("EDIT_VALORISS"), QStringLiteral("EDIT_VALORTOTALSERVICOS")};
  // The ST base, the ST value and the invoice total are typed over only in free editing.
  static const QStringList soNaEdicaoLivre = {QStringLiteral("EDIT_BASECALCICMSSUBST"),
                                              QStringLiteral("EDIT_VALORICMSSUBST"), QStringLiteral("EDIT_VALORTOTALNOTA")};
  // EDIT_VALORICMS stays read-only in both modes, because it is computed. EDIT_VALORTOTALNOTA can
  // be typed with ModoNotaEditavel at 1 and is read-only at 0.
  for (plat::DBEdit* e : TabSheet_Cadastro->findChildren<plat::DBEdit*>())
    e->setReadOnly(somenteLeitura.contains(e->objectName()) ||
                   (!ModoNotaEditavel && soNaEdicaoLivre.contains(e->objectName())));
  for (plat::DBMemo* m : TabSheet_Cadastro->findChildren<plat::DBMemo*>()) m->setReadOnly(false);
  for (plat::DataGrid* g : {Grid_Itens, Grid_Servicos}) {
    g->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                       QAbstractItemView::AnyKeyPressed);
    g->setCellEditing(true);
  }
  for (QWidget* w : {static_cast<QWidget*>(Cb_CFOP), static_cast<QWidget*>(Pn_TipoCalculo)}) w->setEnabled(true);
  Bt_Limpar->setEnabled(true);
  Bt_SalvarNota->setEnabled(true);
  Bt_ApagarNota->setEnabled(true);
}

// ---- Saving, deleting, clearing

void TFrmNotaFiscalEditavel::Bt_SalvarNotaClick() {
  if (bloqueada_) {
    plat::ShowWarning(AvisoNFeTransmitida);
    return;
  }
  // The header sums are brought in line with the lines before anything is written. A refused save
  // leaves the window as it is, and after a good one the lock is decided again from the stored
  // status.
  nota_->CalculaTotais();
  if (!nota_->SalvaNota()) return;
  AtualizaBloqueio();
}

// nota_ decides whether the invoice may go. In maintenance the list is then loaded again, which
// also opens the first invoice of the period in place of the deleted one.
void TFrmNotaFiscalEditavel::Bt_ApagarNotaClick() {
  if (!Tb_NotaSaida.Active() || Tb_NotaSaida.IsEmpty()) return;
  if (!nota_->ApagaNota()) return;
  if (ModoManutencaoNota) CarregaConsulta();
}

// The lock is looked up again whether or not the cancelling succeeded, as the stored status is
// what counts.
bool TFrmNotaFiscalEditavel::CancelaNota() {
  const bool ok = nota_->CancelaNota();
  AtualizaBloqueio();
  return ok;
}

void TFrmNotaFiscalEditavel::Bt_LimparClick() {
  // Works only in free editing on an unlocked, open invoice, and F11 comes through here as well as
  // the button.
  if (!ModoNotaEditavel || bloqueada_ || !Tb_NotaSaida.Active() || Tb_NotaSaida.IsEmpty()) return;
  // Every typed box of the invoice emptied; its key, number and dates stay; its lines go.
  if (!EstaEditando(Tb_NotaSaida)) Tb_NotaSaida.Edit();
  for (plat::DBEdit* e : TabSheet_Cadastro->findChildren<plat::DBEdit*>()) {
    const QString campo = e->dataField();
    // Read-only boxes are passed over, as their values are computed. The names starting with DT
    // are the dates, here DTEMISSAO and DTSAIDAENTRADA.
    if (campo.isEmpty() || e->isReadOnly() || campo == QLatin1String("NUMNOTA") || campo.startsWith(QLatin1String("DT")))
      continue;
    Tb_NotaSaida.FieldByName(campo).Clear();
  }
  // The additional data sits in a memo, which the loop over the edit boxes does not reach.
  Tb_NotaSaida.FieldByName(QStringLiteral("DADOSADICIONAIS")).Clear();
  for (plat::ClientDataSet* d : {&Tb_ItensNota, &Tb_ItensNotaServ}) {
    if (!d->Active()) continue;
    // An edit still open is dropped first, as the line is going away anyway. The loop then deletes
    // the first line until none is left, and tests before each step, so an empty list is fine.
    if (EstaEditando(*d)) d->Cancel();
    while (!d->IsEmpty()) {
      d->First();
      d->Delete();
    }
  }
  nota_->CalculaTotais();
}

void TFrmNotaFiscalEditavel::Bt_ImprimirClick() {
  // The paper printout belongs to the print unit, reached by its registered name.
  const QString classe = QStringLiteral("TFrmNotaFiscalEditavelImpressao");
  // Checked before this window is registered for the print unit, so a missing unit gives just the
  // notice.
  if (!FormularioDisponivel(classe)) {
    AvisaFormularioIndisponivel(classe);
    return;
  }
  DefineFormulario(QStringLiteral("TFrmNotaFiscalEditavel"), this);
  QWidget* w = CriaFormulario(classe);
  // The unit is asked to print through its ImprimeNota method by name; if that call is not
  // possible, its window is shown instead.
  if (!ChamaMetodo(w, "ImprimeNota")) plat::ShowModal(w);
}

// ---- NF-e

bool TFrmNotaFiscalEditavel::PreparaNFe() {
  // Gets the invoice ready for transmission or printing of its NF-e, and returns true only when
  // that went through to the end. A missing invoice, a question left unanswered, a refusal or an
  // error all give false, and the caller must then stop.
  if (!Tb_NotaSaida.Active() || Tb_NotaSaida.IsEmpty()) return false;
  nota_->TextoMunicipio.reset();
  try {
    // The settings go into the component first, since the PDF folder in the next step is read back
    // from them.
    ConfiguraNFe(Conexao(), *nfxNFe_, PastaNFe);
    NfxNFeDANFERave->SetPathPDF(nfxNFe_->Configuracoes().Geral().PathSalvar());
    TRotaNFe rota(*nota_, *nfxNFe_, Conexao());
    // Created on the first use and kept by the window for later calls. The local rota merely
    // borrows the pointer.
    if (!leiturasNFe_) leiturasNFe_ = std::make_unique<TLeiturasNFe>(Conexao());
    rota.Leituras = leiturasNFe_.get();
    QString referenciada;
    const QString natureza = Tb_NotaSaida.FieldByName(QStringLiteral("NATUREZA")).AsString().toUpper();
    const QString s =
        Conexao()
            .scalar("SELECT SITUACAONFE FROM NOTASAIDA WHERE CDNOTASAIDA = :C",
                    {{"C", Tb_NotaSaida.FieldByName(QStringLiteral("CDNOTASAIDA")).AsValue()}})
            .asString()
            .trimmed();
    // Goes round again after a refusal caused by the referenced key, and the question then offers
    // the key typed before, so it can be corrected. Cancelling the question or leaving it empty
    // ends the preparation. The question is for returns not yet transmitted; status E, A, D or C
    // skips it.
    for (;;) {
      if (natureza.contains(QStringLiteral("DEVOLUÇÃO")) && !Transmitida(s)) {
        const std::optional<QString> chave = plat::InputText(
            QStringLiteral("NF-e Devolvida"), QStringLiteral("Digite a Chave de Acesso da NF-e a Devolver"), referenciada);
        if (!chave || chave->trimmed().isEmpty()) return false;
        referenciada = chave->trimmed();
      }
      // This inner try is what allows another attempt: a refusal caught here can return to the
      // question, while one raised by the settings above goes to the outer handler and ends the
      // method.
      try {
        if (!rota.PreparaNFe(referenciada)) return false;
        break;
      } catch (const ENFeRecusada& e) {
        plat::ShowWarning(e.Mensagem);
        if (!e.ChaveReferenciada) return false;  // a wrong referenced key is asked again
      }
    }
  } catch (const ENFeRecusada& e) {
    plat::ShowWarning(e.Mensagem);
    return false;
  } catch (const std::exception& e) {
    plat::ShowError(QString::fromUtf8(e.what()));
    return false;
  }
  // Only a cancelled NF-e prints marked cancelled (SITUACAO 'S' is also an unconfirmed invoice).
  NfxNFeDANFERave->NFeCancelada = Conexao()
                                      .scalar("SELECT SITUACAONFE FROM NOTASAIDA WHERE CDNOTASAIDA = :C",
                                              {{"C", Tb_NotaSaida.FieldByName(QStringLiteral("CDNOTASAIDA")).AsValue()}})
                                      .asString()
                                      .trimmed() == QLatin1String("C");
  // The preparation can have changed the stored status, so text and lock are taken from it again.
  AtualizaBloqueio();
  return true;
}

void TFrmNotaFiscalEditavel::Bt_NFeClick() {
  if (!PreparaNFe()) return;
  auto* w = new TFrmNotaFiscalEditavel_EnviaNFE(*this);
  plat::ShowModal(w);
  // Once the dialog closes, the invoice may have been sent or cancelled, and the lock must follow.
  AtualizaBloqueio();
}

// ---- Lines

bool TFrmNotaFiscalEditavel::destinatarioEscolhido() {
  // Product lines are filled according to the addressee's state and person type, as
  // MudouDestinatario shows by refilling them. Without both, the user gets the notice and is taken
  // to the type box.
  if (!Tb_NotaSaida.FieldByName(QStringLiteral("UF")).AsString().trimmed().isEmpty() &&
      !Tb_NotaSaida.FieldByName(QStringLiteral("TIPOCLIENTE")).AsString().trimmed().isEmpty())
    return true;
  plat::ShowWarning(kAvisoDestinatario);
  PageControl2->setCurrentWidget(TabSheet_Destinatario);
  if (auto* e = TabSheet_Destinatario->findChild<plat::DBEdit*>(QStringLiteral("EDIT_TIPOCLIENTE"))) e->setFocus();
  return false;
}

// Fills the current product line, or a first new one, from the product chosen in another window.
// The choice comes back through CdProdutoEscolhido.
void TFrmNotaFiscalEditavel::EscolheProduto() {
  if (bloqueada_ || !ModoNotaEditavel) return;
  if (!destinatarioEscolhido()) return;
  const QString classe = QStringLiteral("TFrmEscolheProduto");
  // A chooser already open under this name is used again; otherwise one is created.
  QWidget* w = Formulario(classe);
  if (!w) w = CriaFormulario(classe);
  if (!w) {
    AvisaFormularioIndisponivel(classe);
    return;
  }
  // Emptied before the window opens, so closing it without a choice leaves 0 and an earlier choice
  // is not taken for a new one.
  CdProdutoEscolhido = 0;
  plat::ShowModal(w);
  if (CdProdutoEscolhido == 0) return;
  const bool tabela =
      Conexao()
          .scalar("SELECT FIRST 1 VER FROM CONFIGUSA WHERE NOMECAMPO = 'NF_usa_tabela_preco'")
          .asString()
          .trimmed() == QLatin1String("S");
  // An empty list first gets a line, and nota_ may refuse it. A line at rest is put into edit, and
  // a line already in edit is filled as it stands, keeping what was typed in its other cells until
  // the product overwrites them.
  if (Tb_ItensNota.IsEmpty() || !EstaEditando(Tb_ItensNota)) {
    if (Tb_ItensNota.IsEmpty() && !nota_->NovoItemProduto()) return;
    if (!EstaEditando(Tb_ItensNota)) Tb_ItensNota.Edit();
  }
  // The chooser's price counts only with the price table setting on; otherwise an empty value is
  // handed over in its place.
  nota_->PreencheItemProduto(CdProdutoEscolhido, tabela ? PrecoVendaProdutoEscolhido : Decimal());
  Grid_Itens->setFocus();
}

// Follows the same steps as the product choice, with description and price also coming from the
// chooser. The addressee is not asked for here.
void TFrmNotaFiscalEditavel::EscolheServico() {
  if (bloqueada_ || !ModoNotaEditavel) return;
  const QString classe = QStringLiteral("TFrmEscolheServico");
  QWidget* w = Formulario(classe);
  if (!w) w = CriaFormulario(classe);
  if (!w) {
    AvisaFormularioIndisponivel(classe);
    return;
  }
  CdServicoEscolhido = 0;
  plat::ShowModal(w);
  if (CdServicoEscolhido == 0) return;
  if (Tb_ItensNotaServ.IsEmpty() && !nota_->NovoItemServico()) return;
  if (!EstaEditando(Tb_ItensNotaServ)) Tb_ItensNotaServ.Edit();
  nota_->PreencheItemServico(CdServicoEscolhido, DescServicoEscolhido, ValorServicoEscolhido);
}

// Finishes the current product line and moves to the next. A false return means the line could not
// be valued or added, and the grid's Enter key then leaves the cursor where it is.
bool TFrmNotaFiscalEditavel::NovaLinhaProduto() {
  if (bloqueada_) return false;
  if (EstaEditando(Tb_ItensNota) && !nota_->CalculaItemProduto()) return false;
  // Outside free editing the lines are given, so the cursor just moves on and no line is added.
  if (!ModoNotaEditavel) {
    Tb_ItensNota.Next();
    return true;
  }
  // The totals of the lines typed so far, then the next line, left empty for the typing.
  nota_->CalculaTotais();
  PermiteInserirItem = 1;
  return nota_->NovoItemProduto();
}

// ---- Addressee and carrier

int TFrmNotaFiscalEditavel::escolheDaLista(const QString& Titulo, const std::string& Sql, const QString& Texto) {
  // The callers take 0 as "nothing chosen", so the Aplica methods do nothing with it.
  return EscolheDaListaPorNome(this, *conexao_, Titulo, Sql, Texto);
}

// The name already typed in the invoice starts the search, which saves typing it again in the
// list.
void TFrmNotaFiscalEditavel::EscolheCliente() {
  if (bloqueada_) return;
  const int cd = escolheDaLista(QStringLiteral("Clientes"),
                                "SELECT CDCLIENTE, NOME FROM CLIENTE WHERE NOME LIKE :NOME ORDER BY NOME",
                                Tb_NotaSaida.FieldByName(QStringLiteral("NOME")).AsString());
  AplicaCliente(cd);
}

void TFrmNotaFiscalEditavel::EscolheTransportadora() {
  if (bloqueada_) return;
  const int cd = escolheDaLista(QStringLiteral("Transportadoras"),
                                "SELECT CDTRANSPORTADORA, NOME FROM TRANSPORTADORA WHERE NOME LIKE :NOME ORDER BY NOME",
                                Tb_NotaSaida.FieldByName(QStringLiteral("NOMETRANSP")).AsString());
  AplicaTransportadora(cd);
}

// Copies the customer into the invoice header and then refills the lines for the new addressee.
// Code 0, a locked invoice or an unknown customer changes nothing.
void TFrmNotaFiscalEditavel::AplicaCliente(int CdCliente) {
  if (CdCliente == 0 || bloqueada_) return;
  // The record is read by position, so the order of the columns must stay: 3 to 10 hold the
  // customer's own document and address, 12 to 19 the same eight values of the invoice address.
  // The outer join keeps customers without an ENDERECO row, and the phone is the one with the
  // lowest CDFONE.
  const std::optional<plat::Record> c = Conexao().queryOne(
      "SELECT C.NOME, C.TIPO, C.TEMENDNF, C.CPF_CNPJ, C.ENDERECO, C.ENDER_NUMERO, C.BAIRRO, C.CEP, C.CDMUNIC, C.CIDADE, "
      "C.ESTADO, C.IE, E.CNPJNF, E.ENDERECONF, E.ENDER_NUMERONF, E.BAIRRONF, E.CEPNF, E.CDMUNICNF, E.CIDADENF, "
      "E.ESTADONF, E.IESNF, (SELECT FIRST 1 F.FONE FROM FONE F WHERE F.CDCLIENTE = C.CDCLIENTE ORDER BY F.CDFONE) "
      "FROM CLIENTE C LEFT JOIN ENDERECO E ON E.CDCLIENTE = C.CDCLIENTE WHERE C.CDCLIENTE = :C",
      {{"C", CdCliente}});
  if (!c) return;
  if (!EstaEditando(Tb_NotaSaida)) Tb_NotaSaida.Edit();
  auto campo = [this](const char* n) -> plat::Field& { return Tb_NotaSaida.FieldByName(QString::fromLatin1(n)); };
  const plat::Record& r = *c;
  const bool empresa = r[1].asString().trimmed() == QLatin1String("J");
  campo("NOME").SetValue(r[0]);
  campo("CDCLIENTE").SetAsInteger(CdCliente);
  campo("TIPOCLIENTE").SetValue(r[1]);
  campo("FONE").SetValue(r[21]);
  const bool enderecoNF = r[2].asString().trimmed() == QLatin1String("S");
  // The city, for example, is base + 6: column 9 from the customer, column 18 from the invoice
  // address.
  const int base = enderecoNF ? 12 : 3;  // the invoice address, or the client's own
  campo("CNPJ").SetValue(r[base]);
  campo("ENDERECO").SetValue(r[base + 1]);
  campo("ENDER_NUMERO").SetValue(r[base + 2]);
  campo("BAIRRO").SetValue(r[base + 3]);
  campo("CEP").SetValue(r[base + 4]);
  campo("CDMUNIC").SetValue(r[base + 5]);
  campo("MUNICIPIO").SetValue(r[base + 6]);
  campo("UF").SetValue(r[base + 7]);
  // The state registration is taken only for customers of type J. It stands outside the two blocks
  // of eight, at 11 and 20, hence its own choice of index.
  if (empresa) campo("IE").SetValue(r[enderecoNF ? 20 : 11]);
  aplicaCfopDeCupons();
  // Writing the fields from code does not raise editingFinished in the state and type boxes, so
  // the lines have to be refilled by an explicit call.
  MudouDestinatario();
}

void TFrmNotaFiscalEditavel::aplicaCfopDeCupons() {
  // In coupons mode the header CFOP depends on the states: a company in SP with a customer in SP
  // gets 5929, with a customer in RJ it gets 6929. A code missing from the CFOP table leaves the
  // header as it was.
  if (!ModoNotaCupons) return;
  const QString ufEmpresa = Conexao().scalar("SELECT FIRST 1 UF FROM EMPRESA").asString().trimmed();
  const QString uf = Tb_NotaSaida.FieldByName(QStringLiteral("UF")).AsString().trimmed();
  const QString cfop = uf == ufEmpresa ? QStringLiteral("5929") : QStringLiteral("6929");
  if (const std::optional<plat::Record> k =
          Conexao().queryOne("SELECT FIRST 1 CDCFOP FROM CFOP WHERE CFOP = :F", {{"F", cfop}})) {
    if (!EstaEditando(Tb_NotaSaida)) Tb_NotaSaida.Edit();
    Tb_NotaSaida.FieldByName(QStringLiteral("CDCFOP")).SetValue((*k)[0]);
  }
}

// Fills every line that has a code again, because what a line holds depends on the addressee.
// Typed lines without a code are left alone. It runs when the state or type box changes and when a
// customer is applied.
void TFrmNotaFiscalEditavel::MudouDestinatario() {
  if (bloqueada_ || !Tb_NotaSaida.Active() || Tb_NotaSaida.IsEmpty()) return;
  if (Tb_ItensNota.Active()) {
    // A line still in edit is posted first, so the walk starts from a settled list.
    if (EstaEditando(Tb_ItensNota)) Tb_ItensNota.Post();
    for (Tb_ItensNota.First(); !Tb_ItensNota.Eof(); Tb_ItensNota.Next()) {
      const plat::Field& produto = Tb_ItensNota.FieldByName(QStringLiteral("CDPRODUTO"));
      if (produto.IsNull()) continue;
      // The line's present unit price is handed back in, so a price typed by the user is what the
      // refill works with; the services further down pass an empty one.
      nota_->PreencheItemProduto(int(produto.AsInteger()),
                                 Tb_ItensNota.FieldByName(QStringLiteral("VALORUNIT")).AsDecimal());
      nota_->CalculaItemProduto();
    }
  }
  if (Tb_ItensNotaServ.Active()) {
    if (EstaEditando(Tb_ItensNotaServ)) Tb_ItensNotaServ.Post();
    for (Tb_ItensNotaServ.First(); !Tb_ItensNotaServ.Eof(); Tb_ItensNotaServ.Next()) {
      // A service line keeps its service's code in CDPRODUTO.
      const plat::Field& servico = Tb_ItensNotaServ.FieldByName(QStringLiteral("CDPRODUTO"));
      if (servico.IsNull()) continue;
      // The description and the price come back from the service.
      nota_->PreencheItemServico(int(servico.AsInteger()), QString(), Decimal());
      nota_->CalculaItemServico();
    }
  }
  // Totals come after both lists are refilled, so they add up the new values.
  nota_->CalculaTotais();
  aplicaCfopDeCupons();
}

// Copies the carrier into the invoice, with the same early returns as AplicaCliente. The lines do
// not depend on the carrier and are not touched.
void TFrmNotaFiscalEditavel::AplicaTransportadora(int CdTransportadora) {
  if (CdTransportadora == 0 || bloqueada_) return;
  const std::optional<plat::Record> t = Conexao().queryOne(
      "SELECT NOME, CPF_CNPJ, ENDERECO, CIDADE, UF, IE_RG, PLACA FROM TRANSPORTADORA WHERE CDTRANSPORTADORA = :C",
      {{"C", CdTransportadora}});
  if (!t) return;
  if (!EstaEditando(Tb_NotaSaida)) Tb_NotaSaida.Edit();
  auto campo = [this](const char* n) -> plat::Field& { return Tb_NotaSaida.FieldByName(QString::fromLatin1(n)); };
  campo("NOMETRANSP").SetValue((*t)[0]);
  campo("CDTRANSPORTADORA").SetAsInteger(CdTransportadora);
  campo("CNPJTRANSP").SetValue((*t)[1]);
  campo("ENDERECOTRANSP").SetValue((*t)[2]);
  campo("MUNICIPIOTRANSP").SetValue((*t)[3]);
  // UFTRANSP2 is the state in the carrier's address, shown as "UF". The plate's state is
  // UFTRANSP1, and it stays as typed.
  campo("UFTRANSP2").SetValue((*t)[4]);
  campo("IETRANSP").SetValue((*t)[5]);
  campo("PLACATRANSP").SetValue((*t)[6]);
  // Only a chosen carrier brings the settings' brand, kind and additional data over what was typed.
  if (!Tb_config.Active()) Tb_config.Open();
  campo("MARCATRANSP").SetValue(Tb_config.FieldByName(QStringLiteral("NFSAIDA_MARCA")).AsValue());
  campo("ESPECIETRANSP").SetValue(Tb_config.FieldByName(QStringLiteral("NFSAIDA_ESPECIE")).AsValue());
  campo("DADOSADICIONAIS").SetValue(Tb_config.FieldByName(QStringLiteral("NFSAIDA_DADOSADD")).AsValue());
}

// ---- Maintenance list

void TFrmNotaFiscalEditavel::CarregaConsulta() {
  const QDate inicio = QDate::fromString(Edt_DataInicial->text().trimmed(), QStringLiteral("dd/MM/yyyy"));
  const QDate fim = QDate::fromString(Edt_DataFinal->text().trimmed(), QStringLiteral("dd/MM/yyyy"));
  // With an incomplete or impossible date the list already on screen stays as it is.
  if (!inicio.isValid() || !fim.isValid()) {
    plat::ShowInformation(kAvisoDatas);
    return;
  }
  // The query has to be closed to take the new dates and bring other rows.
  ConsultaPeriodo.Close();
  ConsultaPeriodo.ParamByName(QStringLiteral("PINICIO")) = inicio;
  ConsultaPeriodo.ParamByName(QStringLiteral("PFIM")) = fim;
  ConsultaPeriodo.Open();
  // A new period starts without a column search, so the remembered column and the filter text go
  // too.
  ColunaBuscaAtiva.clear();
  Lb_Filtro->clear();
  // The sums walk the list and leave it on the first row, which is the invoice opened next. An
  // empty period opens none and leaves the invoice loaded before.
  totalizaPeriodo();
  if (!ConsultaPeriodo.IsEmpty()) AbreNota(int(ConsultaPeriodo.FieldByName(QStringLiteral("CDNOTASAIDA")).AsInteger()));
}

namespace {
// The sums of the list's rows shown.
struct TSomasConsulta {
  Decimal total, produtos, servicos, descProd, descServ, frete;
};
// Moves the list's own cursor and finishes on the first row, not on the row where it started;
// callers that need the user's row must keep it themselves.
TSomasConsulta SomaConsulta(plat::ClientDataSet& Lista) {
  TSomasConsulta s;
  auto valor = [&](const char* campo) { return Lista.FieldByName(QString::fromLatin1(campo)).AsDecimal(); };
  for (Lista.First(); !Lista.Eof(); Lista.Next()) {
    s.total += valor("VALORTOTALNOTA");
    s.produtos += valor("VALORTOTALPRODUTOS");
    s.servicos += valor("VALORTOTALSERVICOS");
    s.descProd += valor("DESCONTO");
    s.descServ += valor("DESCONTOSERV");
    s.frete += valor("VALORFRETE");
  }
  Lista.First();
  return s;
}
}  // namespace

void TFrmNotaFiscalEditavel::totalizaPeriodo() {
  const TSomasConsulta s = SomaConsulta(ConsultaPeriodo);
  // The PDF report prints this label as its closing line, so the report carries the totals
  // computed last.
  Lb_Totais->setText(QStringLiteral("TOTAL ----> Desc Prod : ") + Dinheiro(s.descProd) + QStringLiteral("   Desc Serv : ") +
                     Dinheiro(s.descServ) + QStringLiteral("   Produtos  : ") + Dinheiro(s.produtos) +
                     QStringLiteral("   Serviços  : ") + Dinheiro(s.servicos) + QStringLiteral("   Frete     : ") +
                     Dinheiro(s.frete) + QStringLiteral("   Total Geral  : ") + Dinheiro(s.total));
}

void TFrmNotaFiscalEditavel::Grid_ConsultaTitleClick(const QString& Campo) {
  if (!ConsultaPeriodo.Active()) return;
  QString base;
  // CFOP_NOTA is a lookup and not a column of the invoice table, so the search goes to the CFOP
  // table by code and comes back to the list through CDCFOP. Other columns are searched directly.
  if (Campo == QLatin1String("CFOP_NOTA"))
    BuscaNaGradeLookup(ConsultaPeriodo, Tb_CFOP, Campo,
                       TCampoLookup{QStringLiteral("CFOP"), QStringLiteral("CDCFOP"), QStringLiteral("CDCFOP")},
                       ColunaBuscaAtiva, base, base, Lb_Filtro, Grid_Consulta);
  else
    BuscaNaGrade(ConsultaPeriodo, Campo, ColunaBuscaAtiva, base, base, Lb_Filtro, Grid_Consulta);
  // The search may have set or removed a filter, and the totals must speak of the rows now shown.
  // With no filter text the totals are those of the whole period.
  if (ConsultaPeriodo.Filtered() && !ConsultaPeriodo.Filter().isEmpty())
    totalizaFiltradas();
  else
    totalizaPeriodo();
}

void TFrmNotaFiscalEditavel::totalizaFiltradas() {
  const TSomasConsulta s = SomaConsulta(ConsultaPeriodo);
  // The totals of a filtered list leave out the freight, which the period's text includes.
  Lb_Totais->setText(QStringLiteral("TOTAL ----> Desc Prod   :") + Dinheiro(s.descProd) + QStringLiteral("Desc Serv   : ") +
                     Dinheiro(s.descServ) + QStringLiteral("Produtos    : ") + Dinheiro(s.produtos) +
                     QStringLiteral("Serviços    : ") + Dinheiro(s.servicos) + QStringLiteral("Total Geral : ") +
                     Dinheiro(s.total));
}

// A double click loads the invoice first and then turns to its page, so the page appears already
// filled and locked if need be.
void TFrmNotaFiscalEditavel::MostraNotaDaConsulta() {
  if (!ConsultaPeriodo.Active() || ConsultaPeriodo.IsEmpty()) return;
  AbreNota(int(ConsultaPeriodo.FieldByName(QStringLiteral("CDNOTASAIDA")).AsInteger()));
  PageControl1->setCurrentWidget(TabSheet_Cadastro);
  PageControl2->setCurrentWidget(TabSheet_Destinatario);
}

// Writes the list as a text table, one row of the list to a line, with the dates, filter and
// totals as they stand on the screen. Returns false when the list is closed or the file was not
// produced.
bool TFrmNotaFiscalEditavel::ImprimeConsultaPDF(const QString& Arquivo) {
  if (!ConsultaPeriodo.Active()) return false;
  // The list is wider than a portrait page: the report lies across the sheet.
  plat::LayoutDocument doc(plat::PageSetup::a4(plat::Orientation::Landscape));
  doc.setTitle(QStringLiteral("Impressão"));
  const QString fantasia = Conexao().scalar("SELECT FIRST 1 NOMEFANTASIA FROM EMPRESA").asString().trimmed();
  const QRectF area = doc.contentMm();
  const double linha = 5;
  // The columns line up through padding with blanks, which needs a font of fixed width.
  const plat::LayoutFont fonte{QStringLiteral("Courier New"), 8};
  // Starts a page, prints its heading and sets y through the reference to where the first row
  // goes. Five heading lines of 5 mm put that row 25 mm below the top.
  auto novaPagina = [&](double& y) {
    plat::LayoutCanvas c = doc.newPage();
    y = area.top();
    c.text(QPointF(area.left(), y), QStringLiteral("Norvane - ") + fantasia + QStringLiteral("   ") +
                                        QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm")), fonte);
    y += linha;
    c.text(QPointF(area.left(), y), QStringLiteral("RELATÓRIO DE NOTAS FISCAIS DE SAÍDA"), fonte);
    y += linha;
    c.text(QPointF(area.left(), y), QStringLiteral("Datas:  ") + Edt_DataInicial->text() + QStringLiteral("  a  ") +
                                        Edt_DataFinal->text(), fonte);
    y += linha;
    c.text(QPointF(area.left(), y), QStringLiteral("Filtro:  ") + Lb_Filtro->text(), fonte);
    y += linha;
    c.text(QPointF(area.left(), y), QStringLiteral("DATA        Nº NOTA   CLIENTE                         DESCONTO      "
                                                   "VALOR CANC. CFOP    VAL. SERV  VAL. PROD  BASE ICMS VALOR ICMS "
                                                   "OUTRAS DESP."), fonte);
    y += linha;
    return c;
  };
  double y = 0;
  plat::LayoutCanvas c = novaPagina(y);
  for (ConsultaPeriodo.First(); !ConsultaPeriodo.Eof(); ConsultaPeriodo.Next()) {
    // Leaves two lines free at the foot. With a bottom at 200 mm the last row starts at 185; the
    // totals, one blank line below it, then go at 195 and still fit.
    if (y + linha > area.bottom() - 2 * linha) c = novaPagina(y);
    auto f = [&](const char* n) -> plat::Field& { return ConsultaPeriodo.FieldByName(QString::fromLatin1(n)); };
    // Padding widens a short value but does not cut a long one, so an amount longer than its width
    // pushes the rest of the line to the right.
    auto valor = [&](const char* n, int largura) { return Dinheiro(f(n).AsDecimal()).rightJustified(largura); };
    c.text(QPointF(area.left(), y),
           f("DTEMISSAO").AsDateTime().date().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("  ") +
               f("NUMNOTA").AsString().leftJustified(9) + QStringLiteral("  ") +
               f("NOME").AsString().left(30).leftJustified(30) + QStringLiteral(" ") + valor("DESCONTO", 10) +
               QStringLiteral(" ") + valor("VALORTOTALNOTA", 10) + QStringLiteral("  ") +
               f("SITUACAO").AsString().leftJustified(4) + f("CFOP_NOTA").AsString().leftJustified(6) +
               valor("VALORTOTALSERVICOS", 11) + valor("VALORTOTALPRODUTOS", 11) + valor("BASECALCICMS", 11) +
               valor("VALORICMS", 11) + valor("OUTRASDESPESAS", 13),
           fonte);
    y += linha;
  }
  // The walk ended past the last row, and the grid on screen shares this cursor.
  ConsultaPeriodo.First();
  c.text(QPointF(area.left(), y + linha), Lb_Totais->text(), fonte);
  try {
    plat::LayoutOutput::writePdf(doc, Arquivo);
  } catch (const std::exception& e) {
    plat::ShowError(QString::fromUtf8(e.what()));
    return false;
  }
  // The file's presence is the final word, on top of the errors already caught.
  return QFile::exists(Arquivo);
}

// ---- Keys and closing

void TFrmNotaFiscalEditavel::formKeyDown(plat::FormKey& Key) {
  auto mostra = [&](QWidget* pagina) {
    // A page taken out by ativa is not turned to, yet the key still counts as handled and goes no
    // further.
    if (PageControl2->indexOf(pagina) >= 0) PageControl2->setCurrentWidget(pagina);
    Key.handled = true;
  };
  switch (Key.key) {
    case Qt::Key_F4: return mostra(TabSheet_Destinatario);
    case Qt::Key_F5: return mostra(TabSheet_Itens);
    case Qt::Key_F6: return mostra(TabSheet_Transportadora);
    case Qt::Key_F10:
      Key.handled = true;
      return Bt_ImprimirClick();
    case Qt::Key_F11:
      Key.handled = true;
      // The key is taken in every mode, but it clears only in free editing.
      if (ModoNotaEditavel) Bt_LimparClick();
      return;
    case Qt::Key_F8:
    case Qt::Key_F9: {
      Key.handled = true;
      // Choosing and showing orders belongs to invoices opened from the menu outside free editing;
      // in other modes the keys do nothing.
      if (ModoNotaEditavel || !ModoNotaDoMenu) return;
      PageControl2->setCurrentWidget(TabSheet_Itens);
      if (Key.key == Qt::Key_F8) return EscolherPedidosClick();
      const QString classe = QStringLiteral("TFrmNotaFiscalEditavelMostraPedidos");
      // The window of orders is opened only if the invoice has an order or a service order to
      // show.
      if (Tb_PedidoMostra.IsEmpty() && Tb_OSMostra.IsEmpty()) {
        plat::ShowInformation(QStringLiteral("Não existem Pedidos ou O.S. nesta Nota Fiscal!"));
        return;
      }
      DefineFormulario(QStringLiteral("TFrmNotaFiscalEditavel"), this);
      if (QWidget* w = CriaFormulario(classe))
        plat::ShowModal(w);
      else
        AvisaFormularioIndisponivel(classe);
      return;
    }
    case Qt::Key_Space:
      if (Key.ctrl()) {
        Key.handled = true;
        QWidget* foco = QApplication::focusWidget();
        // The same key opens a different chooser depending on where the focus is: product,
        // service, customer or carrier. Any other place leaves it without effect.
        if (Grid_Itens->hasFocus()) return EscolheProduto();
        if (Grid_Servicos->hasFocus()) return EscolheServico();
        if (foco && foco->objectName() == QLatin1String("EDIT_NOME")) return EscolheCliente();
        if (foco && foco->objectName() == QLatin1String("EDIT_NOMETRANSP")) return EscolheTransportadora();
      }
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Ctrl+Enter: on the products' tab to the product discount, on the services' to theirs.
      if (Key.ctrl()) {
        // On the addressee and carrier pages there is no discount, so the pointer is null and
        // nothing moves.
        const char* desconto = PageControl2->currentWidget() == TabSheet_Itens      ? "EDIT_DESCONTO"
                               : PageControl2->currentWidget() == TabSheet_Servicos ? "EDIT_DESCONTOSERV"
                                                                                   : nullptr;
        if (desconto) {
          Key.handled = true;
          if (auto* e = findChild<plat::DBEdit*>(QString::fromLatin1(desconto))) e->setFocus();
        }
        return;
      }
      // Enter in "FATURA" goes to the product grid; in the invoice total to the service grid when
      // services are printed, otherwise to the carrier's name; in the services' total to the carrier.
      if (QWidget* foco = QApplication::focusWidget()) {
        const QString nome = foco->objectName();
        auto nomeTransportadora = [this] {
          PageControl2->setCurrentWidget(TabSheet_Transportadora);
          if (auto* e = findChild<plat::DBEdit*>(QStringLiteral("EDIT_NOMETRANSP"))) e->setFocus();
        };
        if (nome == QLatin1String("EDIT_FATURA")) {
          Key.handled = true;
          PageControl2->setCurrentWidget(TabSheet_Itens);
          Grid_Itens->setFocus();
          return;
        }
        if (nome == QLatin1String("EDIT_VALORTOTALNOTA") || nome == QLatin1String("EDIT_VALORTOTALSERVICOS")) {
          Key.handled = true;
          // The index test is how a services page removed by ativa is recognised; without it the
          // focus would go to a grid that is not on screen.
          if (nome == QLatin1String("EDIT_VALORTOTALNOTA") && PageControl2->indexOf(TabSheet_Servicos) >= 0) {
            PageControl2->setCurrentWidget(TabSheet_Servicos);
            Grid_Servicos->setFocus();
          } else {
            nomeTransportadora();
          }
          return;
        }
      }
      if (Grid_Itens->hasFocus()) {
        Key.handled = true;
        // The next column up to the unit price; there the line is valued and the next one comes.
        if (Grid_Itens->currentIndex().column() >= 6) {
          // From column 5 Enter goes to 6; from 6 or beyond the line is closed and the cursor goes
          // to column 0 of the next. If the line cannot be closed, the cursor stays there to have
          // it corrected.
          if (NovaLinhaProduto()) vaiParaColuna(Grid_Itens, 0);
        } else
          vaiParaColuna(Grid_Itens, Grid_Itens->currentIndex().column() + 1);
      }
      return;
    case Qt::Key_Escape:
      Key.handled = true;
      // In the product grid beyond its first column: the line's edit undone, one column back.
      if (Grid_Itens->hasFocus() && Grid_Itens->currentIndex().column() > 0) {
        if (EstaEditando(Tb_ItensNota)) Tb_ItensNota.Cancel();
        vaiParaColuna(Grid_Itens, Grid_Itens->currentIndex().column() - 1);
        return;
      }
      // Outside the grid, and in its first column, Esc means leaving the window, and that is asked
      // first.
      if (plat::AskYesNo(QStringLiteral("Deseja realmente Sair?"))) close();
      return;
    default:
      return;
  }
}

void TFrmNotaFiscalEditavel::formClose(plat::CloseAction& Action) {
  // An unconfirmed invoice of the menu is discarded; one that left for the authority never is
  // (the discard refuses it and says so).
  if (ModoNotaDoMenu && !ModoManutencaoNota && !NotaImpressa && Tb_NotaSaida.Active() && !Tb_NotaSaida.IsEmpty()) {
    // The status is taken from the table, because the transmission dialog may have changed it
    // since the invoice was loaded.
    const QString s = Conexao()
                          .scalar("SELECT SITUACAONFE FROM NOTASAIDA WHERE CDNOTASAIDA = :C",
                                  {{"C", Tb_NotaSaida.FieldByName(QStringLiteral("CDNOTASAIDA")).AsValue()}})
                          .asString()
                          .trimmed();
    // A refused note keeps its number too: the discard refuses it silently here.
    if (!Transmitida(s) && s != QLatin1String("R")) nota_->DescartaNota();
  }
  // Whatever stays of it, the invoice no longer keeps this connection alive.
  nota_->LiberaNotaAberta();
  if (FrmPrincipal) {
    // The slots count from 1. Only the Usado mark is cleared and the pointer stays in the table,
    // so Usado has to be tested before a window from it is used, as mostraOutraNota does.
    for (int i = 1; i <= TNotasAbertas::MaxNotas; ++i)
      if (NotasAbertas.Formulario[i] == this) NotasAbertas.Usado[i] = false;
    if (isMdiChild()) FrmPrincipal->RemoveItemJanela(caption());
  }
  // The automatic billing flag does not outlive the window.
  FaturaAutomatica = false;
  EsvaziaVariavelDoFormulario(this);
  plat::Form::formClose(Action);
}

// ---- Header CFOP, line checks and deletions, orders, other invoices of the bill

void TFrmNotaFiscalEditavel::EscolheCfopCabecalho(int CdCfop) {
  if (bloqueada_ || !Tb_NotaSaida.Active() || Tb_NotaSaida.IsEmpty() || CdCfop == 0) return;
  if (!EstaEditando(Tb_NotaSaida)) Tb_NotaSaida.Edit();
  Tb_NotaSaida.FieldByName(QStringLiteral("CDCFOP")).SetAsInteger(CdCfop);
  // The header keeps the chosen CFOP whatever is answered below; the question concerns the lines
  // alone, and without lines it is not asked.
  if (!Tb_ItensNota.Active() || Tb_ItensNota.IsEmpty()) return;
  if (!plat::AskYesNo(QStringLiteral(" Todos os CFOP dos itens serão mudados para o cfop escolhido'' Deseja realmente "
                                     "modificar os CFOP dos itens? "),
                      plat::DialogKind::Warning))
    return;
  // The line in edit is settled before the walk. Each line is then posted on its own, and the list
  // returns to its first line.
  if (EstaEditando(Tb_ItensNota)) Tb_ItensNota.Post();
  for (Tb_ItensNota.First(); !Tb_ItensNota.Eof(); Tb_ItensNota.Next()) {
    Tb_ItensNota.Edit();
    Tb_ItensNota.FieldByName(QStringLiteral("CDCFOP")).SetAsInteger(CdCfop);
    Tb_ItensNota.Post();
  }
  Tb_ItensNota.First();
}

// Offers the whole CFOP list, with no starting text. Closing it without a choice gives 0, which
// AplicaCfopDaLinha ignores.
void TFrmNotaFiscalEditavel::EscolheCfopDaLinha() {
  if (bloqueada_ || !Tb_ItensNota.Active() || Tb_ItensNota.IsEmpty()) return;
  const int cd = escolheDaLista(QStringLiteral("CFOP"),
                                "SELECT CDCFOP, CFOP, DESCRICAO FROM CFOP WHERE CFOP LIKE :NOME ORDER BY CFOP", QString());
  AplicaCfopDaLinha(cd);
}

void TFrmNotaFiscalEditavel::AplicaCfopDaLinha(int CdCfop) {
  if (CdCfop == 0 || bloqueada_ || !Tb_ItensNota.Active() || Tb_ItensNota.IsEmpty()) return;
  // The line is left in edit after the change, so it can be typed on; leaving the grid posts and
  // checks it.
  if (!EstaEditando(Tb_ItensNota)) Tb_ItensNota.Edit();
  Tb_ItensNota.FieldByName(QStringLiteral("CDCFOP")).SetAsInteger(CdCfop);
}

void TFrmNotaFiscalEditavel::EscolheTipoCalculo() {
  if (bloqueada_ || !Tb_NotaSaida.Active() || Tb_NotaSaida.IsEmpty()) return;
  if (!EstaEditando(Tb_NotaSaida)) Tb_NotaSaida.Edit();
  // Choosing a type by hand also fixes it, and this is set before the totals so that they are
  // computed with the choice already marked as fixed.
  Tb_NotaSaida.FieldByName(QStringLiteral("FIXARTIPOCALCULO")).SetAsString(QStringLiteral("S"));
  nota_->CalculaTotais();
}

// The last argument is the unit price's index in each grid, from which confereItemPostado works
// out the other columns.
void TFrmNotaFiscalEditavel::PostaItemProduto() { confereItemPostado(Tb_ItensNota, Grid_Itens, 6); }
void TFrmNotaFiscalEditavel::PostaItemServico() { confereItemPostado(Tb_ItensNotaServ, Grid_Servicos, 2); }

// Posts the line and then checks the four values it must have. A line with none of them is taken
// as never filled and deleted; a line with some missing stays, and the user is sent to the first
// gap.
void TFrmNotaFiscalEditavel::confereItemPostado(plat::ClientDataSet& Linhas, plat::DataGrid* Grade,
                                                int ColunaValorUnit) {
  if (!Linhas.Active() || Linhas.IsEmpty()) return;
  if (EstaEditando(Linhas)) Linhas.Post();
  struct Conferencia {
    const char* campo;
    const char* aviso;
  };
  static const Conferencia conferencias[] = {
      {"DESCRICAO", "Descrição do Item não pode ser Vazia!"},
      {"QUANT", "A Quantidade do Item não pode ser Vazia!"},
      {"VALORUNIT", "O Valor Unitário do Item não pode ser Vazio!"},
      {"VALORTOTAL", "O Valor Total do Item não pode ser Vazio!"}};
  // Null and blank text count as empty, but a zero does not: a quantity of 0 passes this check.
  auto vazio = [&](const char* campo) {
    const plat::Field& f = Linhas.FieldByName(QString::fromLatin1(campo));
    return f.IsNull() || f.AsString().trimmed().isEmpty();
  };
  bool todosVazios = true;
  for (const Conferencia& c : conferencias) todosVazios = todosVazios && vazio(c.campo);
  if (todosVazios) {
    Linhas.Delete();
    // The line has gone, so the sums are taken again without it.
    nota_->CalculaTotais();
    return;
  }
  // The grid's columns: description, quantity, unit price and total sit before, at and after the
  // unit price's column.
  const int colunas[] = {ColunaValorUnit == 6 ? 1 : 0, ColunaValorUnit - 1, ColunaValorUnit, ColunaValorUnit + 1};
  // The columns follow the order of the checks. For products, 6 gives 1, 5, 6 and 7; for services,
  // 2 gives 0, 1, 2 and 3. Just the first gap is reported, so the user gets one message at a time.
  for (int i = 0; i < 4; ++i) {
    if (!vazio(conferencias[i].campo)) continue;
    plat::ShowWarning(QString::fromUtf8(conferencias[i].aviso));
    vaiParaColuna(Grade, colunas[i]);
    return;
  }
}

// Asks and deletes the current line; true tells the caller that a line went and the totals must be
// computed again.
bool TFrmNotaFiscalEditavel::apagaLinha(plat::ClientDataSet& Linhas, const QString& Pergunta) {
  if (bloqueada_ || !Linhas.Active() || Linhas.IsEmpty()) return false;
  if (!plat::AskYesNo(Pergunta)) return false;
  if (EstaEditando(Linhas)) Linhas.Cancel();
  // Dropping the edit of a line just inserted can leave the list empty, and then there is nothing
  // to delete.
  if (Linhas.IsEmpty()) return false;
  Linhas.Delete();
  return true;
}

void TFrmNotaFiscalEditavel::ApagarItemClick() {
  if (!apagaLinha(Tb_ItensNota, QStringLiteral("Deseja realmente deletar este Item?"))) return;
  nota_->CalculaTotais();
  AtualizaTotaisPorCFOP();
}

void TFrmNotaFiscalEditavel::ApagarItemServicoClick() {
  if (!apagaLinha(Tb_ItensNotaServ, QStringLiteral("Deseja realmente deletar este Item da Nota?"))) return;
  // With the last service gone its discount is set to zero before the totals, or it would go on
  // being taken off with no service behind it.
  if (Tb_ItensNotaServ.IsEmpty()) {
    if (!EstaEditando(Tb_NotaSaida)) Tb_NotaSaida.Edit();
    Tb_NotaSaida.FieldByName(QStringLiteral("DESCONTOSERV")).SetAsDecimal(Decimal());
  }
  nota_->CalculaTotais();
  AtualizaTotaisPorCFOP();
}

void TFrmNotaFiscalEditavel::EscolherPedidosClick() {
  if (ModoNotaEditavel || !ModoNotaDoMenu || !Tb_NotaSaida.Active() || Tb_NotaSaida.IsEmpty()) return;
  // The orders bring lines, and these need the addressee's state and type first.
  if (!destinatarioEscolhido()) return;
  const plat::Field& cliente = Tb_NotaSaida.FieldByName(QStringLiteral("CDCLIENTE"));
  // Coupons may be gathered without a customer. Yes asks for all customers with -1; no leads to
  // the choice of a customer and ends here, so the key has to be pressed again afterwards.
  if (ModoNotaCupons && (cliente.IsNull() || cliente.AsInteger() == 0)) {
    if (plat::AskYesNo(QStringLiteral("Deseja Escolher Cupons de Todos os Cliente?"))) {
      CdClienteEscolhaNotas = -1;
    } else {
      plat::ShowInformation(QStringLiteral("Serão exibido os cupons do cliente [") + cliente.AsString() +
                            QStringLiteral("]"));
      PageControl2->setCurrentWidget(TabSheet_Destinatario);
      EscolheCliente();
      return;
    }
  } else {
    CdClienteEscolhaNotas = int(cliente.AsInteger());
  }
  const QString classe = QStringLiteral("TFrmNotaFiscalEditavelEscolhePedidos");
  // Registered before the other window is created, so that it works on this invoice and not on
  // another one that is open.
  DefineFormulario(QStringLiteral("TFrmNotaFiscalEditavel"), this);
  if (QWidget* w = CriaFormulario(classe))
    plat::ShowModal(w);
  else
    AvisaFormularioIndisponivel(classe);
}

void TFrmNotaFiscalEditavel::Bt_NotaAnteriorClick() { mostraOutraNota(-1); }
void TFrmNotaFiscalEditavel::Bt_ProximaNotaClick() { mostraOutraNota(1); }

// Looks for the nearest open invoice in the given direction. With slots 1 to 3 and the second
// closed, stepping by 1 from slot 1 shows slot 3. A window that is not in the table keeps atual at
// 0, so the search does not start and the notice is shown.
void TFrmNotaFiscalEditavel::mostraOutraNota(int Passo) {
  int atual = 0;
  for (int i = 1; i <= TNotasAbertas::MaxNotas; ++i)
    if (NotasAbertas.Formulario[i] == this) atual = i;
  // Closed windows are skipped.
  for (int i = atual + Passo; atual != 0 && i >= 1 && i <= TNotasAbertas::MaxNotas; i += Passo) {
    QWidget* w = NotasAbertas.Formulario[i];
    if (!w || !NotasAbertas.Usado[i]) continue;
    // The table's current slot moves along with the window brought to the front.
    NotasAbertas.Atual = i;
    w->show();
    w->raise();
    w->activateWindow();
    return;
  }
  plat::ShowInformation(Passo > 0 ? QStringLiteral("Não existe Próxima Nota!") : QStringLiteral("Não existe Nota Anterior!"));
}

void TFrmNotaFiscalEditavel::AlternaTotaisPorCFOP() {
  // Asks for visibility within the panel, not on the screen, so the answer holds even while
  // another page covers it.
  const bool abre = !Grid_TotaisCfop->isVisibleTo(Pn_TotaisCfop);
  Pn_TotaisCfop->setFixedHeight(abre ? 165 : 18);
  Grid_TotaisCfop->setVisible(abre);
  Lb_TotaisCfop->setText(abre ? QStringLiteral("   TOTAIS POR CFOP   ««") : QStringLiteral("   TOTAIS POR CFOP   »»"));
  // The grid is filled on opening, so it shows the lines as they are now.
  if (abre) AtualizaTotaisPorCFOP();
}

// Rebuilds the table from the sums nota_ gives. Setting the row count first drops leftover rows,
// and the table owns the items it is given, so replaced ones are freed by it.
void TFrmNotaFiscalEditavel::AtualizaTotaisPorCFOP() {
  const std::vector<TTotalCFOP> totais = nota_->TotaisPorCFOP();
  Grid_TotaisCfop->setRowCount(int(totais.size()));
  for (int i = 0; i < int(totais.size()); ++i) {
    Grid_TotaisCfop->setItem(i, 0, new QTableWidgetItem(totais[std::size_t(i)].CFOP));
    Grid_TotaisCfop->setItem(i, 1, new QTableWidgetItem(totais[std::size_t(i)].Descricao));
    Grid_TotaisCfop->setItem(i, 2, new QTableWidgetItem(Dinheiro(totais[std::size_t(i)].Valor)));
  }
}
