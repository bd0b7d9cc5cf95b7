/*
 * Drives the window that builds a return of purchased goods, from the first key press to the saved
 * return and its invoice. Inserir starts a header and an empty in-memory list, the picker opened
 * by BT_INSERIRClick adds lines through AdicionaLinha, and GravarClick checks the quantities,
 * packs header and rows with Devolucao and passes them to GravaDevolucaoNC. Entrando tells whether
 * a return is in progress: it enables the controls, guards the handlers and decides whether
 * closing asks first. A line's value is recomputed from its quantity before it is summed, so the
 * total shown follows what was typed.
 */
#include "norvane/purchasing/UDevolucaoNC.h"

#include <QAction>
#include <QApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/invoicing/UNotaFiscalEditavel.h"
#include "norvane/invoicing/UNotaFiscalSaida.h"
#include "norvane/purchasing/UEscolheItensDevolucaoNC.h"
#include "norvane/sales/U_Devolucao.h"
#include "norvane/sales/U_TelasVenda.h"
#include "platform/data/Decimal.h"
#include "platform/db/Connection.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Modal.h"
#include "platform/ui/StatusBar.h"

REGISTRA_FORMULARIO(TFrmDevolucaoNC);

// Here it is only put back to 0: when a return starts, when it is discarded and when the window
// closes.
int NotaDevolucaoAtual = 0;

namespace {

using plat::Decimal;

plat::Field& F(const plat::ClientDataSet& ds, const char* nome) { return ds.FieldByName(QString::fromLatin1(nome)); }

// The left edges the return gives the invoice window's two buttons once "&Limpar Campos" is hidden.
constexpr int EsquerdaImprimir = 177;
constexpr int EsquerdaSair = 384;

}  // namespace

// Without a connection the main window's database is used, so FrmPrincipal must exist by then. The
// dataset gets its fields and handlers before MontaTela, which binds the grid to it, and
// MostraEstado comes last because it needs the buttons MontaTela assigns.
TFrmDevolucaoNC::TFrmDevolucaoNC(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent), conexao_(Conexao ? Conexao : &FrmPrincipal->DB_Norvane) {
  setObjectName(QStringLiteral("FrmDevolucaoNC"));
  setDefaultCloseAction(plat::CloseAction::Free);
  plat::ClientDataSet& l = Tb_ItensDevolucaoNC;
  l.SetName(QStringLiteral("Tb_ItensDevolucaoNC"));
  l.AddFieldDef(QStringLiteral("CDITEMDEVOLUCAONC"), plat::SqlType::Integer);
  l.AddFieldDef(QStringLiteral("CDITEMNOTACOMPRA"), plat::SqlType::Integer);
  l.AddFieldDef(QStringLiteral("CDPRODUTO"), plat::SqlType::Integer);
  l.AddFieldDef(QStringLiteral("NUMORIGINAL"), plat::SqlType::VarChar, 18);
  l.AddFieldDef(QStringLiteral("DESCRICAO"), plat::SqlType::VarChar, 80);
  // Quantities and the unit value keep 8 decimals while VALORCDESC keeps 2, so the total shown
  // adds up line values already held to the cent.
  l.AddFieldDef(QStringLiteral("QUANTIDADE"), plat::SqlType::Decimal, 15, 8);
  l.AddFieldDef(QStringLiteral("QUANTANTERIOR"), plat::SqlType::Decimal, 15, 8);
  l.AddFieldDef(QStringLiteral("VALORUNITCDESC"), plat::SqlType::Decimal, 15, 8);
  l.AddFieldDef(QStringLiteral("VALORCDESC"), plat::SqlType::Decimal, 15, 2);
  l.AddFieldDef(QStringLiteral("MOTIVO"), plat::SqlType::VarChar, 120);
  l.CreateDataSet();
  // A line is never started by typing in the grid: only the picker adds lines.
  l.BeforeInsert = [this](plat::ClientDataSet&) {
    // Throwing here stops the insert before a row exists. incluindo_ is true only while
    // AdicionaLinha is inside Append.
    if (!incluindo_) throw plat::Abort();
  };
  // Every time the cursor arrives on a line its value follows its quantity.
  l.AfterScroll = [](plat::ClientDataSet& ds) {
    // An empty list has no line to value, and a line still being inserted or edited is left alone
    // until it is posted.
    if (ds.IsEmpty() || ds.State() != plat::DataSetState::Browse) return;
    ValorDaLinhaSegueQuantidade(ds);
  };
  MontaTela();
  AplicaSkin(this);
  PintaComCorDoTema({lb_tit}, QStringLiteral("ESCURO"));
  MostraEstado();
}

// The grid and its data source are deleted here, grid first, while the dataset they show still
// exists: members are destroyed after this body, and child widgets only later, in the base class.
TFrmDevolucaoNC::~TFrmDevolucaoNC() {
  EsvaziaVariavelDoFormulario(this);
  delete Grid_RelacaoProd;
  delete Dts_ItensDevolucaoNC;
}

void TFrmDevolucaoNC::MontaTela() {
  setCaption(QStringLiteral("Devolução"));
  setKeyPreview(true);
  const TTelaDevolucao t =
      MontaTelaDevolucao(this, Tb_ItensDevolucaoNC,
                         {QStringLiteral("DEVOLUÇÃO DE NOTA DE COMPRA"), QStringLiteral("Escolher Nota de Compra"),
                          QStringLiteral("QUANT."), QStringLiteral("TOTAL DOS ITENS:"), "TirarItem"});
  lb_tit = t.lb_tit;
  Panel_Dados = t.Panel_Dados;
  BT_INSERIR = t.BT_INSERIR;
  EDIT_CLIENTE = t.EDIT_CLIENTE;
  EDIT_VENDEDOR = t.EDIT_VENDEDOR;
  Grid_RelacaoProd = t.Grid_RelacaoProd;
  Dts_ItensDevolucaoNC = t.Dts_Itens;
  PopupMenu1 = t.PopupMenu1;
  TirarItem = t.TirarItem;
  LB_TOTAL = t.LB_TOTAL;
  Inserir = t.Inserir;
  Gravar = t.Gravar;
  Cancelar = t.Cancelar;
  Sair = t.Sair;
  StatusBar1 = t.StatusBar1;
  // Leaving the quantity column, or its line, runs the quantity check; a refused line keeps the
  // focus on its quantity.
  connect(Grid_RelacaoProd->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& atual, const QModelIndex& anterior) {
            // The first selection has no previous cell to check. Going down from QUANTIDADE on one
            // row to QUANTIDADE on the next still counts as leaving, because the row differs.
            if (!anterior.isValid() || (atual.column() == anterior.column() && atual.row() == anterior.row())) return;
            if (Grid_RelacaoProd->columnFields().value(anterior.column()) == QLatin1String("QUANTIDADE"))
              ValidaQuantidadeItem(true);
          });
  LigaTelaDevolucao(this, t,
                    {[this] { InserirClick(); }, [this] { BT_INSERIRClick(); }, [this] { GravarClick(); },
                     [this] { CancelarClick(); }, [this] { SairClick(); }, [this] { TirarItemClick(); },
                     [this] { return !Tb_ItensDevolucaoNC.IsEmpty(); }});
}

// Exact, case-sensitive match: any other text counts as a partial return. InserirClick reads it
// when it fills the header, so TipoDevolucao must be set before that call.
bool TFrmDevolucaoNC::TotalDevolucao() const { return TipoDevolucao == QLatin1String("total"); }

void TFrmDevolucaoNC::MostraEstado() {
  Inserir->setEnabled(!Entrando);
  Gravar->setEnabled(Entrando);
  Cancelar->setEnabled(Entrando);
  Panel_Dados->setEnabled(Entrando);
  if (Entrando)
    StatusBar1->setPanels({QStringLiteral("<F7> Gravar"), QStringLiteral("<F8> Cancelar")});
  else
    StatusBar1->setPanels({QStringLiteral("<F4> Inserir")});
}

void TFrmDevolucaoNC::InserirClick() {
  // A second start during a return would take another key and empty the lines already picked.
  if (Entrando) return;
  Entrando = true;
  NotaDevolucaoAtual = 0;
  // The header takes its key, date and time now; the lines start empty.
  Cabecalho = TDevolucaoNC();
  Cabecalho.CdDevolucaoNC = NovaChaveDevolucaoNC(Conexao());
  Cabecalho.Data = plat::Clock::Date();
  Cabecalho.Hora = plat::Clock::Time();
  Cabecalho.CdFunc = CdFuncLogado;
  Cabecalho.Tipo = TotalDevolucao() ? QLatin1Char('T') : QLatin1Char('P');
  Tb_ItensDevolucaoNC.EmptyDataSet();
  EDIT_CLIENTE->clear();
  // Run with the list just emptied, this puts the label back to zero, clearing the previous
  // return's total.
  CalculaTotalDevolucao();
  EDIT_VENDEDOR->setText(
      Conexao().scalar("SELECT NOME FROM FUNCIONARIO WHERE CDFUNC = :PCDFUNC", {{"PCDFUNC", CdFuncLogado}}).asString());
  MostraEstado();
  BT_INSERIR->setFocus();
}

void TFrmDevolucaoNC::BT_INSERIRClick() {
  if (!Entrando) return;
  // A quantity or reason still being typed is posted first, so the picker finds the list in browse
  // state and the edit is kept.
  if (Tb_ItensDevolucaoNC.State() != plat::DataSetState::Browse) Tb_ItensDevolucaoNC.Post();
  TFrmEscolheItensDevolucaoNC picker(this);
  plat::ShowModal(&picker);
  MostraFornecedor();
}

void TFrmDevolucaoNC::MostraFornecedor() { EDIT_CLIENTE->setText(NomeClienteEscolhido); }

// Opens the insert guard just for the Append. The flag is lowered before Preenche runs, and also
// when Append throws; left raised, it would let the grid start lines by itself.
void TFrmDevolucaoNC::AdicionaLinha(const std::function<void(plat::ClientDataSet&)>& Preenche) {
  incluindo_ = true;
  try {
    Tb_ItensDevolucaoNC.Append();
  } catch (...) {
    incluindo_ = false;
    throw;
  }
  incluindo_ = false;
  Preenche(Tb_ItensDevolucaoNC);
  Tb_ItensDevolucaoNC.Post();
}

// NaQuantidade false skips the check but still posts, revalues the line and refreshes the total.
// An empty list counts as valid.
bool TFrmDevolucaoNC::ValidaQuantidadeItem(bool NaQuantidade) {
  plat::ClientDataSet& l = Tb_ItensDevolucaoNC;
  if (l.IsEmpty()) return true;
  if (l.State() != plat::DataSetState::Browse) l.Post();
  bool ok = true;
  if (NaQuantidade && !ConfereQuantidadeDaLinha(l)) {
    // The row is captured now, so later cursor moves do not change the target: RecNo counts from 1
    // and grid rows from 0, so record 3 returns to row 2. The range test covers lines removed in
    // the meantime, and with this window as context the call is dropped if the window is destroyed
    // first.
    ok = false;
    // Back on the refused line's quantity once the move that left it has ended.
    QTimer::singleShot(0, this, [this, linha = l.RecNo() - 1] {
      const int coluna = int(Grid_RelacaoProd->columnFields().indexOf(QStringLiteral("QUANTIDADE")));
      if (linha < 0 || linha >= Grid_RelacaoProd->model()->rowCount()) return;
      Grid_RelacaoProd->setCurrentIndex(Grid_RelacaoProd->model()->index(linha, coluna));
      Grid_RelacaoProd->setFocus();
    });
  }
  // Also done after a refusal, so the line's value and the total match the quantity the check left
  // behind.
  ValorDaLinhaSegueQuantidade(l);
  MostraTotalDevolucao();
  return ok;
}

// Walks the dataset itself, so controls are disabled and the bookmark brings the cursor back to
// the user's line. Use MostraTotalDevolucao where the cursor must not move at all.
void TFrmDevolucaoNC::CalculaTotalDevolucao() {
  plat::ClientDataSet& l = Tb_ItensDevolucaoNC;
  if (!l.IsEmpty()) {
    // Every line's value follows its quantity, as it does when the line becomes current.
    l.DisableControls();
    const auto marca = l.GetBookmark();
    for (l.First(); !l.Eof(); l.Next()) ValorDaLinhaSegueQuantidade(l);
    l.GotoBookmark(marca);
    l.EnableControls();
  }
  MostraTotalDevolucao();
}

void TFrmDevolucaoNC::MostraTotalDevolucao() {
  plat::ClientDataSet& l = Tb_ItensDevolucaoNC;
  if (l.IsEmpty()) {
    LB_TOTAL->setText(TextoTotalDevolucao(Decimal()));
    return;
  }
  // Read as the grid shows the lines, so the cursor stays where it is (a line being left).
  Decimal t;
  const int valor = F(l, "VALORCDESC").Index();
  // The row of an unfinished insert is skipped, as it is not yet a line of the return. Lines of
  // 10.50 and 4.25 show 14.75.
  for (int i = 0; i < l.DisplayRowCount(); ++i)
    if (!l.IsInsertRow(i)) t += l.DisplayValue(i, valor).asDecimal();
  LB_TOTAL->setText(TextoTotalDevolucao(t));
}

// Works on a copy of Cabecalho, whose own Linhas stay empty. Rows are copied in dataset order, so
// Linhas[0] is the first row. Pending edits should be posted before the call, since the walk moves
// the cursor; GravarClick does this through ValidaQuantidadeItem.
TDevolucaoNC TFrmDevolucaoNC::Devolucao() const {
  TDevolucaoNC d = Cabecalho;
  d.Linhas.clear();
  // Reading the rows needs a moving cursor, which a const dataset does not allow; the bookmark
  // puts it back afterwards.
  auto& l = const_cast<plat::ClientDataSet&>(Tb_ItensDevolucaoNC);
  l.DisableControls();
  const auto marca = l.GetBookmark();
  for (l.First(); !l.Eof(); l.Next()) {
    TLinhaDevolucaoNC x;
    x.CdItemDevolucaoNC = int(F(l, "CDITEMDEVOLUCAONC").AsInteger());
    x.CdItemNotaCompra = int(F(l, "CDITEMNOTACOMPRA").AsInteger());
    x.CdProduto = int(F(l, "CDPRODUTO").AsInteger());
    x.NumOriginal = F(l, "NUMORIGINAL").AsString();
    x.Descricao = F(l, "DESCRICAO").AsString();
    x.Quantidade = F(l, "QUANTIDADE").AsDecimal();
    x.QuantAnterior = F(l, "QUANTANTERIOR").AsDecimal();
    x.ValorUnitCDesc = F(l, "VALORUNITCDESC").AsDecimal();
    x.ValorCDesc = F(l, "VALORCDESC").AsDecimal();
    x.Motivo = F(l, "MOTIVO").AsString();
    d.Linhas.push_back(std::move(x));
  }
  if (!l.IsEmpty()) l.GotoBookmark(marca);
  l.EnableControls();
  return d;
}

// True only when the return was saved and the window asked to close. After a refusal Entrando
// stays true and the lines remain, so the user can correct them and press Gravar again.
bool TFrmDevolucaoNC::GravarClick() {
  if (!Entrando) return false;
  // 1. The quantity check of the current line, and of every line: a quantity typed past what was
  // picked never reaches the save.
  const bool naQuantidade =
      Grid_RelacaoProd->columnFields().value(Grid_RelacaoProd->currentIndex().column()) == QLatin1String("QUANTIDADE");
  if (!ValidaQuantidadeItem(naQuantidade)) return false;
  if (!QuantidadesDasLinhasValidas(Tb_ItensDevolucaoNC)) return ValidaQuantidadeItem(true);
  CalculaTotalDevolucao();
  // 2-7. The checks and the one unit.
  const TResultadoDevolucaoNC r = GravaDevolucaoNC(Conexao(), Devolucao());
  // A negative LinhaInvalida means no line was turned down. Otherwise that line is adjusted and
  // the total recomputed, and the user must press Gravar again: the reduced return is not saved on
  // its own.
  if (r.LinhaInvalida >= 0) {
    // Another workstation returned part of the line first: it now offers what is left, or leaves
    // the return when nothing is.
    OfereceRestanteDaLinha(Tb_ItensDevolucaoNC, r.LinhaInvalida, r.Restante, true);
    CalculaTotalDevolucao();
    return false;
  }
  if (!r.Gravada) return false;
  // 8. The invoice for the user; the return is done.
  AbreNotaFiscalDevolucao(r.CdNotaSaida);
  plat::ShowInformation(QStringLiteral("Devolução realizada com sucesso!"));
  // Must come before close(): it clears Entrando and the list, so formCloseQuery lets the window
  // go without asking about abandoning a return that is already saved.
  Descarta();
  close();
  return true;
}

// With no invoice key (0 or less) it opens nothing, and GravarClick still reports success and
// closes. The mode variables and NotaDevolucaoCompra are set before AbreNota, so they are in place
// when the invoice loads.
void TFrmDevolucaoNC::AbreNotaFiscalDevolucao(int CdNotaSaida) {
  if (CdNotaSaida <= 0) return;
  auto* nf = new TFrmNotaFiscalEditavel(&Conexao());
  DefineFormulario(QStringLiteral("TFrmNotaFiscalEditavel"), nf);
  // Opened by another module, freely editable; printing it marks the write-off without moving the
  // stock the return already took out.
  ModoNotaDoMenu = 0;
  ModoNotaEditavel = 1;
  nf->NotaDevolucaoCompra = true;
  nf->AbreNota(CdNotaSaida);
  if (FrmPrincipal) {
    FrmPrincipal->RegistraJanela(nf);
    FrmPrincipal->MostraFilha(nf, true);
  } else {
    nf->showMaximized();
  }
  nf->Bt_Limpar->hide();
  for (auto [b, x] : {std::pair{nf->Bt_Imprimir, EsquerdaImprimir}, std::pair{nf->Bt_Sair, EsquerdaSair}}) {
    // A button still managed by a layout would be moved back at the next layout pass, so it is
    // taken out before its left edge is set; its top stays as it was.
    if (QLayout* lay = b->parentWidget() ? b->parentWidget()->layout() : nullptr) lay->removeWidget(b);
    b->move(x, b->y());
    b->show();
  }
  if (!nf->Tb_NotaSaida.IsEmpty() && !EstaEditando(nf->Tb_NotaSaida)) nf->Tb_NotaSaida.Edit();
}

// Shared by Cancelar, a confirmed close and a finished save. It touches only this window's state,
// not the database. MostraEstado comes last so the buttons reflect the cleared Entrando.
void TFrmDevolucaoNC::Descarta() {
  Entrando = false;
  NotaDevolucaoAtual = 0;
  Tb_ItensDevolucaoNC.EmptyDataSet();
  EDIT_CLIENTE->clear();
  CalculaTotalDevolucao();
  MostraEstado();
}

void TFrmDevolucaoNC::CancelarClick() { Descarta(); }

void TFrmDevolucaoNC::SairClick() { close(); }

void TFrmDevolucaoNC::TirarItemClick() {
  if (TiraLinhaDaDevolucao(Tb_ItensDevolucaoNC)) CalculaTotalDevolucao();
}

// The shared shortcuts go first and end the handling when they take the key. The order of the
// Escape branches matters: the grid has its own handling, the picker button or no focused control
// closes the window, and any other control only passes the focus on.
void TFrmDevolucaoNC::formKeyDown(plat::FormKey& Key) {
  QWidget* foco = QApplication::focusWidget();
  const bool naGrade = Grid_RelacaoProd->hasFocusInGrid();
  if (AtalhosDaDevolucao(Key, Inserir, Gravar, Cancelar)) return;
  if (Key.isEnter() && naGrade) {
    // Enter in the grid goes to the line's value (the quantity is checked on the way out).
    Key.handled = true;
    const QModelIndex i = Grid_RelacaoProd->currentIndex();
    const int coluna = int(Grid_RelacaoProd->columnFields().indexOf(QStringLiteral("VALORCDESC")));
    // With no current cell row() is -1, so the first row is used. Changing cell fires
    // currentChanged, which is what runs the quantity check when leaving QUANTIDADE.
    Grid_RelacaoProd->setCurrentIndex(Grid_RelacaoProd->model()->index(std::max(0, i.row()), coluna));
  } else if (Key.isEscape() && naGrade) {
    Key.handled = true;
    EscapeNaGradeDaDevolucao(Tb_ItensDevolucaoNC, Grid_RelacaoProd, BT_INSERIR);
  } else if (Key.isEscape() && (foco == BT_INSERIR || !foco || foco == this)) {
    Key.handled = true;
    close();
  } else if (Key.isEscape()) {
    Key.handled = true;
    selectNext(foco, false);
  }
}

void TFrmDevolucaoNC::formCloseQuery(bool& CanClose) {
  // A return without lines has nothing to lose, so it closes without a question. CanClose keeps
  // the value it came with.
  if (!Entrando || Tb_ItensDevolucaoNC.IsEmpty()) return;
  CanClose = ConfirmaAbandonoDaDevolucao();
  if (CanClose) Descarta();
}

// Clears the state again because a return started without lines passes formCloseQuery without
// going through Descarta.
void TFrmDevolucaoNC::formClose(plat::CloseAction& Action) {
  Entrando = false;
  NotaDevolucaoAtual = 0;
  if (FrmPrincipal) FrmPrincipal->RemoveItemJanela(caption());
  Action = plat::CloseAction::Free;
}
