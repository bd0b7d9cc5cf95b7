/*
 * Shows the invoices in one data set and the lines of the current one in another, and turns the
 * ticked lines into a single apply call. Moving through the invoices, or opening the products tab,
 * runs AbreItens, which reads the lines again; lendo_ holds that back while the code itself moves
 * the cursor. Edits are posted to the client data sets and set alterado_, which formCloseQuery
 * checks before letting the window go. BitBtn1Click copies the ticked rows out, hands them to
 * AtualizaEstoquePrecos and then reloads, so a reload must come after the apply and never before
 * it. Printing runs a query of its own and leaves the edited lines alone.
 */
#include "norvane/purchasing/UFrmListaComparativa.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/UBuscaNaGrade.h"
#include "norvane/core/UCadastroBase.h"
#include "norvane/core/UExportaExcel.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_Principal.h"
#include "norvane/purchasing/UImpListaComparativa.h"
#include "norvane/purchasing/UListaComparativa.h"
#include "norvane/purchasing/UListaComprarativa_AlteraProd.h"
#include "norvane/purchasing/U_CadastrosCompras.h"
#include "norvane/purchasing/U_ImpressaoCompras.h"
#include "platform/data/DataSetError.h"
#include "platform/db/Connection.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Modal.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/StatusBar.h"

REGISTRA_FORMULARIO(TFrmListaComparativa);

namespace {

// Flag columns and settings are trimmed before they are compared with this, so a value padded with
// blanks still counts as yes.
const QString kSim = QStringLiteral("S");

// The title is decoded as UTF-8 because headings such as "PÇ CUSTO MP" carry accents, while field
// names are plain Latin-1. The last argument is set for the tick columns MONTA and CORRIGIDO.
plat::GridColumn Col(const char* campo, int largura, const char* titulo, bool caixa = false) {
  return {QString::fromLatin1(campo), largura, QString::fromUtf8(titulo), caixa};
}

// The order of these columns is part of the keyboard handling: EnterNaGrade jumps to positions 9
// and 11 by number. In the main grid position 9 is PCUSTO_REAL and 11 is PRECOVENDA_NOVO, so
// inserting or moving a column here changes where Enter lands.
std::vector<plat::GridColumn> ColunasDaGrade(TFrmListaComparativa::TGradeCliente g) {
  using G = TFrmListaComparativa::TGradeCliente;
  if (g == G::Tolverina)
    return {Col("NUMORIGINAL", 12, "Nº ORIGINAL"), Col("DESCRICAO", 30, "PRODUTO"),     Col("GRUPO1", 12, "GRUPO"),
            Col("LOCALIZACAO", 8, "LOCAL"),        Col("PRECOVENDA_ATUAL", 9, "PÇ VENDA ANT"), Col("QUANT", 7, "QUANT"),
            Col("PRECOVENDA_NOVO", 9, "PREÇO VENDA"), Col("CORRIGIDO", 4, "CORRIGIDO", true)};
  std::vector<plat::GridColumn> c = {
      Col("NUMORIGINAL", 12, "Nº ORIGINAL"),     Col("CDPRODUTO", 7, "CÓDIGO"),
      Col("DESCRICAO", 28, "PRODUTO"),           Col("GRUPO1", 12, "GRUPO"),
      Col("LOCALIZACAO", 8, "LOCAL"),            Col("PRECOCUSTO_MP_CRIPT", 9, "PÇ CUSTO MP"),
      Col("PRECOVENDA_ATUAL", 9, "PÇ VENDA ANT"), Col("PRECOVENDA", 9, "PÇ VENDA PROP"),
      Col("PRECOVENDA_MP", 9, "PÇ VENDA MP"),    Col("PCUSTO_REAL", 9, "PÇ CUSTO REAL"),
      Col("QUANT", 7, "QUANT"),                  Col("PRECOVENDA_NOVO", 9, "PREÇO VENDA"),
      Col("DIRETO", 4, "DIRETO"),                Col("CORRIGIDO", 4, "CORRIGIDO", true)};
  if (g == G::Bravelo) {
    // Three of the 14 columns go and QUANT comes back at the front, which leaves 12.
    // PRECOVENDA_NOVO moves from position 11 to 9 and CORRIGIDO from 13 to 11, so in this grid
    // Enter stops at the new price and then at the tick.
    std::erase_if(c, [](const plat::GridColumn& k) {
      return k.field == QLatin1String("CDPRODUTO") || k.field == QLatin1String("PCUSTO_REAL") ||
             k.field == QLatin1String("QUANT");
    });
    c.insert(c.begin(), Col("QUANT", 7, "QUANT"));
  }
  return c;
}

// Without a main window the setting cannot be read and counts as off, which gives the main grid
// and hides the stock-only check box.
bool Ligada(const char* Chave) {
  return FrmPrincipal && FrmPrincipal->LeConfigUsa(QString::fromLatin1(Chave)).trimmed() == kSim;
}

QString Texto(const plat::ClientDataSet& d, const char* c) { return d.FieldByName(QString::fromLatin1(c)).AsString(); }
plat::Decimal Numero(const plat::ClientDataSet& d, const char* c) {
  return d.FieldByName(QString::fromLatin1(c)).AsDecimal();
}

const QColor CorImobilizado(0, 128, 128);   // teal
const QColor CorUsoEConsumo(192, 220, 192);  // money green

// No value means the row keeps the grid's own colour. The font rule in the constructor calls this
// too, so both follow one decision.
std::optional<QColor> CorDaLinha(const plat::GridCell& c) {
  if (c.value(QStringLiteral("IMOBILIZADO")).asString().trimmed() == kSim) return CorImobilizado;
  if (c.value(QStringLiteral("USOECONSUMO")).asString().trimmed() == kSim) return CorUsoEConsumo;
  return std::nullopt;
}

// The line under the cursor as the apply reads it.
TLinhaListaComparativa LinhaAtual(const plat::ClientDataSet& i) {
  // The values are copied out of the row, so the list built in BitBtn1Click no longer depends on
  // the cursor, which moves on to the next line right after.
  TLinhaListaComparativa l;
  l.CdItensNotaCompra = i.FieldByName(QStringLiteral("CDITENSNOTACOMPRA")).AsInteger();
  l.CdProduto = i.FieldByName(QStringLiteral("CDPRODUTO")).AsInteger();
  l.NumOriginal = Texto(i, "NUMORIGINAL");
  l.Descricao = Texto(i, "DESCRICAO");
  l.Localizacao = Texto(i, "LOCALIZACAO");
  l.Unidade = Texto(i, "UNIDADE");
  l.Quant = Numero(i, "QUANT");
  // PRECOVENDA_NOVO is the price the user may have corrected in the grid; PRECOVENDA is the
  // proposed one, shown read-only. They travel separately and must not be swapped.
  l.PrecoVendaNovo = Numero(i, "PRECOVENDA_NOVO");
  l.PrecoVenda = Numero(i, "PRECOVENDA");
  l.PrecoMinimoMp = Numero(i, "PRECOMINIMO_MP");
  // The main grid shows PRECOCUSTO_MP_CRIPT, but the apply gets the numeric PRECOCUSTO_MP.
  l.PrecoCustoMp = Numero(i, "PRECOCUSTO_MP");
  l.PCustoReal = Numero(i, "PCUSTO_REAL");
  l.ValCompraCDesc = Numero(i, "VALCOMPRACDESC");
  l.ValIcmsCompra = Numero(i, "VALICMSCOMPRA");
  l.ValIpiCompra = Numero(i, "VALIPICOMPRA");
  l.ValFreteCompra = Numero(i, "VALFRETECOMPRA");
  l.ValOutroCompra = Numero(i, "VALOUTROCOMPRA");
  l.ValImpostoVenda = Numero(i, "VALIMPOSTOVENDA");
  l.DtEntrada = i.FieldByName(QStringLiteral("DTENTRADA")).AsDate();
  l.HabilitaGrade = Texto(i, "HABILITAGRADE").trimmed() == kSim;
  l.HabilitaAgrupamento = Texto(i, "HABILITAAGRUPAMENTO").trimmed() == kSim;
  l.UsoEConsumo = Texto(i, "USOECONSUMO").trimmed() == kSim;
  return l;
}

}  // namespace

// Both data sets are declared before conexao_ and so are built before it has a value. They start
// with a null connection and receive the real one in the body. With no connection passed, the main
// window's is used if there is one.
TFrmListaComparativa::TFrmListaComparativa(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent),
      Tb_NotasCompra(nullptr, QStringLiteral("Tb_NotasCompra")),
      Tb_itens(nullptr, QStringLiteral("Tb_itens")),
      conexao_(Conexao ? Conexao : (FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr)) {
  setObjectName(QStringLiteral("FrmListaComparativa"));
  setCaption(QStringLiteral("Lista Comparativa de Preços "));
  setDefaultCloseAction(plat::CloseAction::Free);
  setKeyPreview(true);
  resize(1200, 650);
  Tb_NotasCompra.SetConnection(conexao_);
  Tb_NotasCompra.SetCommandText(QString::fromLatin1(Q_NOTAS_LISTA_COMPARATIVA));
  Tb_NotasCompra.SetUpdateTable(QStringLiteral("NOTACOMPRA"));
  Tb_itens.SetConnection(conexao_);
  Tb_itens.SetCommandText(ConsultaItensListaComparativa());
  Tb_itens.SetUpdateTable(QStringLiteral("ITENSNOTACOMPRA"));
  // No invoice and no line is added here; the edits feed the apply only.
  for (plat::ClientDataSet* d : {&Tb_NotasCompra, &Tb_itens}) {
    d->BeforeInsert = [](plat::ClientDataSet&) { throw plat::Abort(); };
    // A posted MONTA tick on an invoice sets the flag just as a corrected line does, since both
    // data sets share this handler.
    d->AfterPost = [this](plat::ClientDataSet&) { alterado_ = true; };
  }
  // Opening and locating in AbreNotas, and the loop in LinhasMarcadasParaImpressao, move this
  // cursor too. The guard keeps each of those steps from reading the lines again.
  Tb_NotasCompra.AfterScroll = [this](plat::ClientDataSet&) {
    if (!lendo_) AbreItens();
  };
  auto* fonteNotas = new plat::DataSource(&Tb_NotasCompra, this);
  auto* fonteItens = new plat::DataSource(&Tb_itens, this);

  auto* raiz = new QVBoxLayout(this);
  auto* barra = new QHBoxLayout;
  Bt_Exportar = Botao(this, barra, "Bt_Exportar", QStringLiteral("&Exportar Nota"));
  Bt_ImprimirMarcados = Botao(this, barra, "Bt_ImprimirMarcados", QStringLiteral("&Imprimir Marcados"));
  BitBtn1 = Botao(this, barra, "BitBtn1", QStringLiteral("Atualizar Produtos"));
  cb_NaoAtualizaPrecos = new QCheckBox(QStringLiteral("NÃO ATUALIZAR PREÇOS DOS PRODUTOS"), this);
  cb_NaoAtualizaPrecos->setObjectName(QStringLiteral("cb_NaoAtualizaPrecos"));
  barra->addWidget(cb_NaoAtualizaPrecos);
  barra->addStretch(1);
  Bt_Sair = Botao(this, barra, "Bt_Sair", QStringLiteral("&Sair"));
  raiz->addLayout(barra);

  PageControl = new plat::PageControl(this);
  PageControl->setObjectName(QStringLiteral("PageControl"));
  raiz->addWidget(PageControl, 1);
  TabSheet_Notas = new QWidget;
  TabSheet_Notas->setObjectName(QStringLiteral("TabSheet_Notas"));
  auto* notas = new QVBoxLayout(TabSheet_Notas);
  Grid_Notas = new plat::DBGrid(TabSheet_Notas);
  Grid_Notas->setObjectName(QStringLiteral("Grid_Notas"));
  Grid_Notas->setDataSource(fonteNotas);
  Grid_Notas->setColumns({Col("MONTA", 3, "", true), Col("DTEMISSAO", 10, "DATA NOTA"), Col("NUMNOTA", 10, "Nº NOTA"),
                          Col("FORNECEDOR", 40, "FORNECEDOR"), Col("CFOP", 6, "CFOP")});
  notas->addWidget(Grid_Notas, 1);
  PageControl->addTab(TabSheet_Notas, QStringLiteral("Notas "));

  TabSheet_Produtos = new QWidget;
  TabSheet_Produtos->setObjectName(QStringLiteral("TabSheet_Produtos"));
  auto* produtos = new QVBoxLayout(TabSheet_Produtos);
  Lb_Titulo = new QLabel(TabSheet_Produtos);
  Lb_Titulo->setObjectName(QStringLiteral("Lb_Titulo"));
  produtos->addWidget(Lb_Titulo);
  Grid_Itens = new plat::StandardDBGrid(TabSheet_Produtos);
  Grid_Itens->setObjectName(QStringLiteral("Grid_Itens"));
  Grid_Itens->setDataSource(fonteItens);
  // If both switches are on, the Tolverina columns win.
  if (Ligada("Lista_Comparativa_Grid_tolverina")) grade_ = TGradeCliente::Tolverina;
  else if (Ligada("Lista_Comparativa_Grid_Bravelo")) grade_ = TGradeCliente::Bravelo;
  Grid_Itens->setColumns(ColunasDaGrade(grade_));
  Grid_Itens->setCellEditing(true);
  Grid_Itens->setCellCharCase(plat::CharCase::Upper);
  // Typed text is accepted in four columns: number, description, location and new price. Looping
  // over the columns of the chosen grid keeps the rule the same for the three layouts.
  for (const plat::GridColumn& c : ColunasDaGrade(grade_))
    if (c.field != QLatin1String("NUMORIGINAL") && c.field != QLatin1String("DESCRICAO") &&
        c.field != QLatin1String("LOCALIZACAO") && c.field != QLatin1String("PRECOVENDA_NOVO"))
      Grid_Itens->setCellReadOnly(c.field);
  // Keys in the other columns pass unchecked; only the new price is held to TeclaNumericaCompra.
  Grid_Itens->setCellKeyFilter([](const QString& campo, QString& texto) {
    return campo != QLatin1String("PRECOVENDA_NOVO") || TeclaNumericaCompra(texto);
  });
  // A line for use and consumption painted money green, a fixed asset teal (teal wins).
  Grid_Itens->setCellBackgroundColor([](const plat::GridCell& c) { return CorDaLinha(c); });
  Grid_Itens->setCellFontColor([](const plat::GridCell& c) -> std::optional<QColor> {
    // An empty optional never equals a colour, so a row without a special colour falls through to
    // the default font.
    if (CorDaLinha(c) == CorImobilizado) return QColor(Qt::white);
    return std::nullopt;
  });
  Alterar_este_produto = new QAction(QStringLiteral("Alterar este produto"), Grid_Itens);
  Alterar_este_produto->setObjectName(QStringLiteral("Alterar_este_produto"));
  Grid_Itens->setContextMenuPolicy(Qt::ActionsContextMenu);
  Grid_Itens->addAction(Alterar_este_produto);
  produtos->addWidget(Grid_Itens, 1);
  PageControl->addTab(TabSheet_Produtos, QStringLiteral("Produtos da Nota "));

  StatusBar1 = new plat::StatusBar(this);
  StatusBar1->setPanels({QStringLiteral("Utilize as seguintes Teclas de Atalho p/ as operações"),
                         QStringLiteral("<Ctrl + B> Efetuar Busca")});
  raiz->addWidget(StatusBar1);

  // The stock-only check box: shown by its switch, starting from the settings, for this window only.
  cb_NaoAtualizaPrecos->setVisible(Ligada("Lista_Comp_Escolhe_Atualiza_Prod"));
  // The state is loaded even when the box is hidden, and BitBtn1Click reads it either way, so the
  // setting still decides whether prices are updated. The connection is tested first because a
  // null one cannot be queried; the box then starts unticked.
  cb_NaoAtualizaPrecos->setChecked(
      conexao_ &&
      conexao_->scalar("SELECT FIRST 1 NAO_ATUALIZA_PRECO_ENTPRODUTO FROM CONFIGURACAO").asString().trimmed() == kSim);

  connect(Bt_Exportar, &QPushButton::clicked, this, [this] { ExportarClick(); });
  connect(Bt_ImprimirMarcados, &QPushButton::clicked, this, [this] { ImprimirMarcadosClick(); });
  connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connect(Bt_Sair, &QPushButton::clicked, this, [this] { close(); });
  connect(Alterar_este_produto, &QAction::triggered, this, [this] { Alterar_este_produtoClick(); });
  // The search column and the base filter and text live in the form, so they persist from one
  // search to the next. Ctrl+B changes the same colunaBusca_.
  connect(Grid_Itens, &plat::DataGrid::titleClicked, this, [this](const QString& campo) {
    BuscaNaGrade(Tb_itens, campo, colunaBusca_, filtroBase_, textoBase_, nullptr, Grid_Itens);
  });
  // Coming back to the products tab reads the lines afresh, and AbreItens drops corrections that
  // were not applied.
  connect(PageControl, &QTabWidget::currentChanged, this, [this] {
    if (PageControl->activePage() == TabSheet_Produtos && !lendo_) AbreItens();
  });
  // The first load comes after the widgets are built because AbreItens writes to Lb_Titulo and
  // Alterar_este_produto.
  AbreNotas();
  PageControl->setActivePage(TabSheet_Notas);
  AplicaSkin(this);
}

TFrmListaComparativa::~TFrmListaComparativa() { EsvaziaVariavelDoFormulario(this); }

// Reads the invoices again and tries to return to the one that was current, by its key. After an
// apply that took the invoice off the list, Locate finds nothing and the cursor stays where the
// opening left it. The lines are then read once, at the end, for whichever invoice is current.
void TFrmListaComparativa::AbreNotas() {
  lendo_ = true;
  const plat::Value atual = Tb_NotasCompra.Active() && !Tb_NotasCompra.IsEmpty()
                                ? Tb_NotasCompra.FieldByName(QStringLiteral("CDNOTACOMPRA")).AsValue()
                                : plat::Value();
  if (Tb_NotasCompra.Active()) {
    // A row still being edited is cancelled first, then the posted changes are dropped, and only
    // then is the data set closed, so nothing pending is carried into the next opening.
    if (Tb_NotasCompra.State() != plat::DataSetState::Browse) Tb_NotasCompra.Cancel();
    Tb_NotasCompra.CancelUpdates();
    Tb_NotasCompra.Close();
  }
  Tb_NotasCompra.Open();
  if (!atual.isNull()) Tb_NotasCompra.Locate(QStringLiteral("CDNOTACOMPRA"), atual);
  lendo_ = false;
  AbreItens();
}

// Discards pending edits of the lines, so callers that need them must have copied them out before.
// It leaves lendo_ false whatever it was on entry: a caller must not count on its own guard after
// this call. alterado_ is not touched here; BitBtn1Click clears it itself.
void TFrmListaComparativa::AbreItens() {
  lendo_ = true;
  if (Tb_itens.Active()) {
    if (Tb_itens.State() != plat::DataSetState::Browse) Tb_itens.Cancel();
    Tb_itens.CancelUpdates();
    Tb_itens.Close();
  }
  const bool temNota = Tb_NotasCompra.Active() && !Tb_NotasCompra.IsEmpty();
  // With no invoice the query still runs, with key 0, because the labels and the IsEmpty test
  // below need an open data set.
  Tb_itens.ParamByName(QStringLiteral("PCDNOTA")) =
      temNota ? Tb_NotasCompra.FieldByName(QStringLiteral("CDNOTACOMPRA")).AsValue() : plat::Value(0);
  Tb_itens.Open();
  // The sheet's headings are the grid's titles.
  for (const plat::GridColumn& c : ColunasDaGrade(TGradeCliente::Principal))
    Tb_itens.FieldByName(c.field).SetDisplayLabel(c.title);
  Tb_itens.FieldByName(QStringLiteral("GRUPO1")).SetDisplayLabel(QStringLiteral("GRUPO"));
  // PRECOCUSTO_MP and DTENTRADA are not among the grid's columns, so the loop above does not reach
  // them and they are labelled by hand.
  Tb_itens.FieldByName(QStringLiteral("PRECOCUSTO_MP")).SetDisplayLabel(QStringLiteral("PÇ CUSTO MP"));
  Tb_itens.FieldByName(QStringLiteral("DTENTRADA")).SetDisplayLabel(QStringLiteral("DT ENTRADA"));
  Lb_Titulo->setText(temNota ? TituloNotaListaComparativa(Texto(Tb_NotasCompra, "NUMNOTA"),
                                                          Tb_NotasCompra.FieldByName(QStringLiteral("DTEMISSAO")).AsDate(),
                                                          Texto(Tb_NotasCompra, "FORNECEDOR"))
                             : QString());
  // AbreItens is the one place that sets this state, which is why Alterar_este_produtoClick tests
  // for an empty list again by itself.
  Alterar_este_produto->setEnabled(!Tb_itens.IsEmpty());
  lendo_ = false;
}

// Runs in a fixed order: confirm, post, copy the ticked lines, ask about conjugated products,
// apply, report, reload. The reload drops what the client data set holds, so it must stay behind
// the apply, and the failure path returns before reaching it.
void TFrmListaComparativa::BitBtn1Click() {
  if (!plat::AskYesNo(QStringLiteral("Os Produtos marcados como [Corrigido] serão tirados desta Lista Comparativa.\r"
                                     "Continuar?"))) {
    // The ticks and corrections not applied are dropped.
    AbreItens();
    alterado_ = false;
    return;
  }
  if (Tb_NotasCompra.IsEmpty()) return;
  // A tick or price still in edit is posted first; otherwise the row would be copied without its
  // last change.
  if (Tb_itens.State() != plat::DataSetState::Browse) Tb_itens.Post();
  std::vector<TLinhaListaComparativa> marcadas;
  for (Tb_itens.First(); !Tb_itens.Eof(); Tb_itens.Next())
    if (Texto(Tb_itens, "CORRIGIDO").trimmed() == kSim) marcadas.push_back(LinhaAtual(Tb_itens));
  TOpcoesListaComparativa opcoes;
  // Stock-only mode also skips the questions of PerguntaConjugados further down.
  opcoes.SomenteEstoque = cb_NaoAtualizaPrecos->isChecked();
  opcoes.ClienteTolverina = ClienteEspecifico == QLatin1String("TOLVERINA");
  // The key is read at each apply and not kept in the form, so a changed setting takes effect
  // without reopening the window.
  opcoes.ChavePrecoCusto = conexao_->scalar("SELECT FIRST 1 CRIPTOGRAFIA_PRECOCUSTO FROM CONFIGURACAO").asString();
  TNotaListaComparativa nota;
  nota.CdNotaCompra = Tb_NotasCompra.FieldByName(QStringLiteral("CDNOTACOMPRA")).AsInteger();
  nota.NumNota = Texto(Tb_NotasCompra, "NUMNOTA");
  nota.Cfop = Texto(Tb_NotasCompra, "CFOP");
  nota.CdFornecedor = Tb_NotasCompra.FieldByName(QStringLiteral("CDFORNECEDOR")).AsInteger();
  nota.Fornecedor = Texto(Tb_NotasCompra, "FORNECEDOR");
  nota.AgruparProduto = Texto(Tb_NotasCompra, "AGRUPAR_PRODUTO").trimmed() == kSim;
  TResultadoListaComparativa r;
  // With nothing ticked there are no questions and no transaction; r keeps its default values and
  // the code goes on to the reload.
  if (!marcadas.empty()) {
    // Every question first; then all lines in one transaction.
    if (!opcoes.SomenteEstoque) PerguntaConjugados(*conexao_, marcadas);
    try {
      r = AtualizaEstoquePrecos(*conexao_, nota, marcadas, opcoes);
    } catch (const std::exception& e) {
      // Nothing was stored: the ticks and corrections stay for a retry.
      plat::ShowError(QStringLiteral("Os produtos não foram atualizados; nada foi gravado. Confira e tente novamente.\r\r") +
                      QString::fromUtf8(e.what()));
      // Leaving here skips the reload, which would throw the ticks away, and leaves alterado_ as
      // it was, so closing the window still asks.
      return;
    }
  }
  // Lines the apply skipped are reported before the reload, whichever of the two reloads follows.
  if (!r.Puladas.isEmpty()) plat::ShowWarning(MensagemLinhasPuladas(r.Puladas));
  // An invoice that is fully corrected leaves the list, so the invoices are read again, and
  // AbreNotas brings the lines with them. Otherwise the invoice stays and its lines alone are
  // refreshed.
  if (r.NotaCorrigida) {
    plat::ShowInformation(QStringLiteral("Todos os Itens desta Nota foram corrigidos!\rA Nota será Retirada da Lista "
                                         "Comparativa."));
    AbreNotas();
  } else {
    AbreItens();
  }
  alterado_ = false;
}

void TFrmListaComparativa::ExportarClick() {
  // Posting first puts a value still being typed into the exported sheet.
  if (Tb_itens.State() != plat::DataSetState::Browse) Tb_itens.Post();
  if (Tb_itens.IsEmpty()) {
    plat::ShowInformation(QStringLiteral("Não Existe Itens para Exportar!"));
    return;
  }
  ExportaExcelTitulo(Tb_itens, 14,
                     TituloExportacaoListaComparativa(plat::Clock::Date(),
                                                      Tb_NotasCompra.IsEmpty() ? QString() : Texto(Tb_NotasCompra, "NUMNOTA")));
}

// Queries the lines again in a data set of its own, so the print shows what is stored: corrections
// made in the grid but not applied do not appear. The visible lines and their ticks are left as
// they are.
plat::TableRows TFrmListaComparativa::LinhasMarcadasParaImpressao() {
  // A MONTA tick still in edit would be missed by the loop below if it were not posted.
  if (Tb_NotasCompra.State() != plat::DataSetState::Browse) Tb_NotasCompra.Post();
  // The invoices ticked, or the current one when none is.
  std::vector<plat::Value> notas;
  // The loop scrolls through every invoice. Without lendo_, each step would fire AfterScroll and
  // AbreItens, which would drop the corrections on the lines. The return to the bookmark scrolls
  // as well, so it has to happen before the guard is lifted.
  const auto marca = Tb_NotasCompra.GetBookmark();
  lendo_ = true;
  for (Tb_NotasCompra.First(); !Tb_NotasCompra.Eof(); Tb_NotasCompra.Next())
    if (Texto(Tb_NotasCompra, "MONTA").trimmed() == kSim)
      notas.push_back(Tb_NotasCompra.FieldByName(QStringLiteral("CDNOTACOMPRA")).AsValue());
  Tb_NotasCompra.GotoBookmark(marca);
  lendo_ = false;
  if (notas.empty() && !Tb_NotasCompra.IsEmpty())
    notas.push_back(Tb_NotasCompra.FieldByName(QStringLiteral("CDNOTACOMPRA")).AsValue());
  // The query takes one parameter per invoice and needs at least one. Three ticked invoices give
  // PCDNOTA1 to PCDNOTA3; an empty invoice list gives n = 1 with PCDNOTA1 = 0.
  const std::size_t n = std::max<std::size_t>(notas.size(), 1);
  plat::ClientDataSet linhas(conexao_);
  linhas.SetCommandText(ConsultaItensDasNotas(int(n)));
  for (std::size_t i = 0; i < n; ++i)
    linhas.ParamByName(QStringLiteral("PCDNOTA%1").arg(i + 1)) = i < notas.size() ? notas[i] : plat::Value(0);
  linhas.Open();
  return TFrmImpListaComparativa::Linhas(linhas);
}

void TFrmListaComparativa::ImprimirMarcadosClick() {
  const plat::TableRows rows = LinhasMarcadasParaImpressao();
  if (rows.rowCount() == 0) {
    plat::ShowInformation(QStringLiteral("Não existem dados para impressão !!!"));
    return;
  }
  VisualizaImpressao(TFrmImpListaComparativa::Monta(EmpresaDaImpressao(*conexao_).NomeFantasia, plat::Clock::Now(), rows),
                     QStringLiteral("Lista Comparativa de Preços"), this);
}

void TFrmListaComparativa::Alterar_este_produtoClick() {
  if (Tb_itens.IsEmpty()) return;
  // The dialog receives PRECOVENDA_NOVO from the row, so a price still being typed must be posted
  // before it is read.
  if (Tb_itens.State() != plat::DataSetState::Browse) Tb_itens.Post();
  auto* dialogo = new TFrmListaComprarativa_AlteraProd(conexao_, Tb_itens.FieldByName(QStringLiteral("CDPRODUTO")).AsInteger(),
                                                       Numero(Tb_itens, "PRECOVENDA_NOVO"), this);
  // Gravado and PrecoGravado are read after the dialog has closed, so it must not delete itself on
  // closing; the delete at the end of this method frees it.
  dialogo->setAttribute(Qt::WA_DeleteOnClose, false);
  plat::ShowModal(dialogo);
  // The corrected price shows on the line too.
  if (dialogo->Gravado()) {
    // The apply sends PRECOVENDA_NOVO from this row, so without the write-back it would use the
    // price from before the dialog. The Post also sets alterado_.
    Tb_itens.Edit();
    Tb_itens.FieldByName(QStringLiteral("PRECOVENDA_NOVO")).SetAsDecimal(dialogo->PrecoGravado());
    Tb_itens.Post();
  }
  delete dialogo;
}

// Positions count from 0. In the main grid, Enter on column 2 goes to 9, on 9 or 10 to 11 (the new
// price), and on 11 or later to the next line. The Tolverina grid has 8 columns, so its last
// position is 7; target 9 lies past it and Enter goes straight to the next line.
void TFrmListaComparativa::EnterNaGrade() {
  // Enter: from the columns before the tenth to the tenth, from the tenth or eleventh to the
  // twelfth (the new price of the main grid), and from there to the next line.
  const QModelIndex atual = Grid_Itens->currentIndex();
  // With no current cell the column counts as 0.
  const int coluna = atual.isValid() ? atual.column() : 0;
  const int ultima = Grid_Itens->model()->columnCount() - 1;
  int destino = coluna < 9 ? 9 : (coluna < 11 ? 11 : -1);
  if (destino > ultima) destino = -1;
  if (destino >= 0) {
    Grid_Itens->setCurrentIndex(Grid_Itens->model()->index(atual.row(), destino));
    return;
  }
  // The line is posted before the cursor leaves it, and the next one starts at its first column.
  if (Tb_itens.State() != plat::DataSetState::Browse) Tb_itens.Post();
  Tb_itens.Next();
  Grid_Itens->setCurrentIndex(Grid_Itens->model()->index(Tb_itens.DisplayCurrentRow(), 0));
}

// Branch order matters: Enter on the invoice grid is tested before Enter on the line grid. Keys
// that match no branch stay unhandled and keep their usual effect.
void TFrmListaComparativa::formKeyDown(plat::FormKey& Key) {
  if (Key.isEscape()) {
    Key.handled = true;
    close();
  } else if (Key.ctrl() && Key.key == Qt::Key_B && PageControl->activePage() == TabSheet_Produtos) {
    Key.handled = true;
    EscolheColunaBusca(Grid_Itens, colunaBusca_);
  } else if (Key.isEnter() && PageControl->activePage() == TabSheet_Notas && Grid_Notas->hasFocus()) {
    Key.handled = true;
    // The page change fires currentChanged, which reads the lines for the chosen invoice.
    PageControl->setActivePage(TabSheet_Produtos);
  } else if (Key.isEnter() && Grid_Itens->hasFocusInGrid()) {
    Key.handled = true;
    // The cell editor is closed before EnterNaGrade moves on, so that the typed text reaches the
    // row that EnterNaGrade posts.
    if (Grid_Itens->isEditingCell()) Grid_Itens->closeCellEditor();
    EnterNaGrade();
  }
}

// A row still in edit has not fired AfterPost, so it is counted as a change here. With no change
// CanClose keeps the value it came with and no question is asked.
void TFrmListaComparativa::formCloseQuery(bool& CanClose) {
  for (plat::ClientDataSet* d : {&Tb_NotasCompra, &Tb_itens})
    if (d->Active() && d->State() != plat::DataSetState::Browse) alterado_ = true;
  if (!alterado_) return;
  CanClose = plat::AskYesNo(QStringLiteral("Os dados estão sendo alterados no momento !\rDeseja realmente cancelar as "
                                           "alterações feitas ?"),
                            plat::DialogKind::Warning);
}

// By now the user has agreed to lose the changes or there were none, so edits in progress and
// posted changes are both dropped.
void TFrmListaComparativa::formClose(plat::CloseAction& Action) {
  for (plat::ClientDataSet* d : {&Tb_NotasCompra, &Tb_itens}) {
    if (!d->Active()) continue;
    if (d->State() != plat::DataSetState::Browse) d->Cancel();
    d->CancelUpdates();
  }
  // The entry in the main window is found by caption, so the caption must still be the one it was
  // listed under.
  if (FrmPrincipal) FrmPrincipal->RemoveItemJanela(caption());
  Action = plat::CloseAction::Free;
}
