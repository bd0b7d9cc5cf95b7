/*
 * Keeps the entry of a returned sales order on screen, from taking a key to handing the result to
 * the save. The lines live in the in-memory Tb_ItensDevolucao and the header in plain members;
 * Devolucao() joins both into one structure, which feeds the total label and the save alike.
 * Entrando tells whether an entry is open: InserirClick sets it and resets the header and lines,
 * the picker and the quantity checks work within it, and GravarClick, CancelarClick or the close
 * clear it.
 */
#include "norvane/sales/UDevolucao.h"

#include <QAction>
#include <QApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/sales/UEscolheItensDevolucao.h"
#include "norvane/sales/UImpCreditoDevolucao.h"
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

REGISTRA_FORMULARIO(TFrmDevolucao);

// Shared with other units. It goes back to 0 on a new entry, on cancel and on close, so an order
// chosen earlier does not carry over.
int CdPedidoDevolucao = 0;
QString MotivoDevolucao;

namespace {

using plat::Decimal;

plat::Field& F(const plat::ClientDataSet& ds, const char* nome) { return ds.FieldByName(QString::fromLatin1(nome)); }

}  // namespace

// A null Conexao falls back to the main window's connection, so FrmPrincipal must already exist in
// that case. The columns are defined and the dataset created before MontaTela, which hands it to
// the grid.
TFrmDevolucao::TFrmDevolucao(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent), conexao_(Conexao ? Conexao : &FrmPrincipal->DB_Norvane) {
  setObjectName(QStringLiteral("FrmDevolucao"));
  setDefaultCloseAction(plat::CloseAction::Free);
  Tb_ItensDevolucao.SetName(QStringLiteral("Tb_ItensDevolucao"));
  Tb_ItensDevolucao.AddFieldDef(QStringLiteral("CDITEMDEVOLUCAO"), plat::SqlType::Integer);
  Tb_ItensDevolucao.AddFieldDef(QStringLiteral("CDITEMPEDIDOVENDA"), plat::SqlType::Integer);
  Tb_ItensDevolucao.AddFieldDef(QStringLiteral("CDPRODUTO"), plat::SqlType::Integer);
  Tb_ItensDevolucao.AddFieldDef(QStringLiteral("CDPRODUTOGRADE"), plat::SqlType::Integer);
  Tb_ItensDevolucao.AddFieldDef(QStringLiteral("NUMORIGINAL"), plat::SqlType::VarChar, 18);
  Tb_ItensDevolucao.AddFieldDef(QStringLiteral("DESCRICAO"), plat::SqlType::VarChar, 50);
  Tb_ItensDevolucao.AddFieldDef(QStringLiteral("QUANTIDADE"), plat::SqlType::Decimal, 15, 8);
  Tb_ItensDevolucao.AddFieldDef(QStringLiteral("QUANTANTERIOR"), plat::SqlType::Decimal, 15, 8);
  Tb_ItensDevolucao.AddFieldDef(QStringLiteral("VALORUNITCDESC"), plat::SqlType::Decimal, 15, 8);
  // The unit value keeps eight decimals and the line value two. Three units at 3.33333333 make
  // 9.99999999, which this column cannot hold in full, so the unit value cannot be recovered
  // exactly by dividing the line value.
  Tb_ItensDevolucao.AddFieldDef(QStringLiteral("VALORCDESC"), plat::SqlType::Decimal, 15, 2);
  Tb_ItensDevolucao.AddFieldDef(QStringLiteral("MOTIVO"), plat::SqlType::VarChar, 120);
  Tb_ItensDevolucao.CreateDataSet();
  // Every time the cursor arrives on a line its value follows its quantity.
  Tb_ItensDevolucao.AfterScroll = [](plat::ClientDataSet& ds) {
    // An empty set has no current line to compute, and a line being edited or inserted is left
    // alone until it is posted.
    if (ds.IsEmpty() || ds.State() != plat::DataSetState::Browse) return;
    ValorDaLinhaSegueQuantidade(ds);
  };
  MontaTela();
  AplicaSkin(this);
  PintaComCorDoTema({lb_tit}, QStringLiteral("ESCURO"));
  Entrando = false;
  // Comes last because it reads Entrando and touches widgets that exist only after MontaTela.
  MostraEstado();
}

TFrmDevolucao::~TFrmDevolucao() {
  EsvaziaVariavelDoFormulario(this);
  // The dataset is a member and dies right after this body, while child widgets would live on
  // until the base destructor. The grid and then its data source are therefore deleted here, while
  // the data they show still exists.
  delete Grid_RelacaoProd;
  delete Dts_ItensDevolucao;
}

void TFrmDevolucao::MontaTela() {
  setCaption(QStringLiteral("Devolução"));
  setKeyPreview(true);
  const TTelaDevolucao t =
      MontaTelaDevolucao(this, Tb_ItensDevolucao,
                         {QStringLiteral("DEVOLUÇÃO TOTAL DE PEDIDO"), QStringLiteral("Escolher Pedido"),
                          QStringLiteral("QNT A DEVOLV"), QStringLiteral("TOTAL"), "APAGARESTECHEQUE1"});
  lb_tit = t.lb_tit;
  Panel_Dados = t.Panel_Dados;
  BT_INSERIR = t.BT_INSERIR;
  EDIT_CLIENTE = t.EDIT_CLIENTE;
  EDIT_VENDEDOR = t.EDIT_VENDEDOR;
  Grid_RelacaoProd = t.Grid_RelacaoProd;
  Dts_ItensDevolucao = t.Dts_Itens;
  PopupMenu1 = t.PopupMenu1;
  APAGARESTECHEQUE1 = t.TirarItem;
  LB_TOTAL = t.LB_TOTAL;
  Inserir = t.Inserir;
  Gravar = t.Gravar;
  Cancelar = t.Cancelar;
  Sair = t.Sair;
  StatusBar1 = t.StatusBar1;
  // Leaving the quantity column runs the quantity check.
  connect(Grid_RelacaoProd->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& atual, const QModelIndex& anterior) {
            // The first move has no previous cell. Going from one row to another within the same
            // column does not run the check either; GravarClick covers that by going over all the
            // lines.
            if (!anterior.isValid() || atual.column() == anterior.column()) return;
            if (Grid_RelacaoProd->columnFields().value(anterior.column()) == QLatin1String("QUANTIDADE"))
              ValidaQuantidadeItem(true);
          });
  // The first six callbacks are matched by position and look alike to the compiler, so swapping
  // two would still build and run the wrong action.
  LigaTelaDevolucao(this, t,
                    {[this] { InserirClick(); }, [this] { BT_INSERIRClick(); }, [this] { GravarClick(); },
                     [this] { CancelarClick(); }, [this] { SairClick(); }, [this] { APAGARESTECHEQUE1Click(); },
                     [this] { return Grid_RelacaoProd->hasFocusInGrid() && !Tb_ItensDevolucao.IsEmpty(); }});
}

// Only the exact lower-case text "parcial" makes a partial return; an empty or differently written
// value counts as total.
bool TFrmDevolucao::TotalDevolucao() const { return TipoDevolucao != QLatin1String("parcial"); }

// Call it after changing Entrando while the form stays open, since nothing else refreshes the
// buttons and panels.
void TFrmDevolucao::MostraEstado() {
  Inserir->setEnabled(!Entrando);
  Gravar->setEnabled(Entrando);
  Cancelar->setEnabled(Entrando);
  Panel_Dados->setEnabled(Entrando);
  // In a total return the grid stays disabled even during an entry, so its quantities cannot be
  // edited there.
  Grid_RelacaoProd->setEnabled(Entrando && !TotalDevolucao());
  lb_tit->setText(TotalDevolucao() ? QStringLiteral("DEVOLUÇÃO TOTAL DE PEDIDO") : QStringLiteral("DEVOLUÇÃO PARCIAL DE PEDIDO"));
  if (Entrando)
    StatusBar1->setPanels({QStringLiteral("<F7> Gravar"), QStringLiteral("<F8> Cancelar")});
  else
    StatusBar1->setPanels({QStringLiteral("<F4> Inserir")});
}

void TFrmDevolucao::InserirClick() {
  if (Entrando) return;
  // 1. Entering; no order yet.
  Entrando = true;
  CdPedidoDevolucao = 0;
  // 2. The header takes its key now; the lines start empty.
  CdDevolucao = NovaChaveDevolucao(Conexao());
  // Date and time are those of the start of the entry, not of the save.
  Data = plat::Clock::Date();
  Hora = plat::Clock::Time();
  // The letter is fixed here for the whole entry; Devolucao() copies it and does not look at
  // TipoDevolucao again.
  Tipo = TotalDevolucao() ? QLatin1Char('T') : QLatin1Char('P');
  TipoEstoque = QLatin1Char('D');
  CdCliente = 0;
  NomeCliente.clear();
  CdPedidoVenda = 0;
  Tb_ItensDevolucao.EmptyDataSet();
  EDIT_CLIENTE->clear();
  // The lines are already empty, so this shows zero without consulting the database.
  TotalizaDevolucao();
  // 3. The salesman, the status bar, the focus.
  EDIT_VENDEDOR->setText(
      Conexao().scalar("SELECT NOME FROM FUNCIONARIO WHERE CDFUNC = :PCDFUNC", {{"PCDFUNC", CdFuncLogado}}).asString());
  MostraEstado();
  BT_INSERIR->setFocus();
}

void TFrmDevolucao::BT_INSERIRClick() {
  if (!Entrando) return;
  // Posts a line still being edited, so the picker does not open over a half-typed one.
  if (Tb_ItensDevolucao.State() != plat::DataSetState::Browse) Tb_ItensDevolucao.Post();
  TFrmEscolheItensDevolucao picker(this);
  plat::ShowModal(&picker);
  MostraCliente();
}

void TFrmDevolucao::MostraCliente() { EDIT_CLIENTE->setText(NomeClienteEscolhido); }

// Posts the current line, then refreshes its value and the total; the quantity itself is judged
// only when NaQuantidade is true. An empty set passes. The refresh also follows a refusal, so the
// figures match the quantity the line then holds.
bool TFrmDevolucao::ValidaQuantidadeItem(bool NaQuantidade) {
  plat::ClientDataSet& l = Tb_ItensDevolucao;
  if (l.IsEmpty()) return true;
  if (l.State() != plat::DataSetState::Browse) l.Post();
  bool ok = true;
  if (NaQuantidade && !ConfereQuantidadeDaLinha(l)) {
    ok = false;
    const int coluna = int(Grid_RelacaoProd->columnFields().indexOf(QStringLiteral("QUANTIDADE")));
    // RecNo counts from 1 and model rows from 0, so record 3 is row 2. This jump triggers the
    // currentChanged handler again, but the column being left is not QUANTIDADE, so the check does
    // not call itself.
    Grid_RelacaoProd->setCurrentIndex(Grid_RelacaoProd->model()->index(l.RecNo() - 1, coluna));
    Grid_RelacaoProd->setFocus();
  }
  ValorDaLinhaSegueQuantidade(l);
  TotalizaDevolucao();
  return ok;
}

void TFrmDevolucao::TotalizaDevolucao() {
  plat::ClientDataSet& l = Tb_ItensDevolucao;
  if (l.IsEmpty()) {
    LB_TOTAL->setText(TextoTotalDevolucao(Decimal()));
    return;
  }
  // The total as it will be saved: the last return of an order takes what is left to pay on it.
  TDevolucao d = Devolucao();
  // Adjusts only the local copy; the lines in the grid keep their own values.
  AjustaRestoDevolucao(Conexao(), d);
  LB_TOTAL->setText(TextoTotalDevolucao(d.Total()));
}

// Logically const: the walk moves the dataset's cursor, hence the const_cast, and the bookmark
// puts it back. Moving also fires AfterScroll, which brings a line's value up to date before it is
// read here.
TDevolucao TFrmDevolucao::Devolucao() const {
  TDevolucao d;
  d.CdDevolucao = CdDevolucao;
  d.CdCliente = CdCliente;
  d.NomeCliente = NomeCliente;
  d.Data = Data;
  d.Hora = Hora;
  d.CdFunc = CdFuncLogado;
  d.CdPedidoVenda = CdPedidoVenda;
  d.Tipo = Tipo;
  d.TipoEstoque = TipoEstoque;
  auto& l = const_cast<plat::ClientDataSet&>(Tb_ItensDevolucao);
  const auto marca = l.GetBookmark();
  for (l.First(); !l.Eof(); l.Next()) {
    TLinhaDevolucao x;
    x.CdItemDevolucao = int(F(l, "CDITEMDEVOLUCAO").AsInteger());
    x.CdItemPedidoVenda = int(F(l, "CDITEMPEDIDOVENDA").AsInteger());
    x.CdProduto = int(F(l, "CDPRODUTO").AsInteger());
    x.CdProdutoGrade = int(F(l, "CDPRODUTOGRADE").AsInteger());
    x.NumOriginal = F(l, "NUMORIGINAL").AsString();
    x.Descricao = F(l, "DESCRICAO").AsString();
    x.Quantidade = F(l, "QUANTIDADE").AsDecimal();
    x.QuantAnterior = F(l, "QUANTANTERIOR").AsDecimal();
    x.ValorUnitCDesc = F(l, "VALORUNITCDESC").AsDecimal();
    x.ValorCDesc = F(l, "VALORCDESC").AsDecimal();
    x.Motivo = F(l, "MOTIVO").AsString();
    d.Linhas.push_back(std::move(x));
  }
  // With no lines there is no position to return to.
  if (!l.IsEmpty()) l.GotoBookmark(marca);
  return d;
}

// Returns true only when the return was stored and the form told to close. On any other exit the
// entry stays open with its lines, ready for another try.
bool TFrmDevolucao::GravarClick() {
  if (!Entrando) return false;
  // 1. The quantity check of the current line.
  const bool naQuantidade =
      Grid_RelacaoProd->columnFields().value(Grid_RelacaoProd->currentIndex().column()) == QLatin1String("QUANTIDADE");
  // Called even when the cursor is in another column or in none (column -1 yields an empty name),
  // because it also posts the pending edit that the save must see.
  if (!ValidaQuantidadeItem(naQuantidade)) return false;
  // Every line again: a quantity typed past what was picked never reaches the save.
  if (!QuantidadesDasLinhasValidas(Tb_ItensDevolucao)) return ValidaQuantidadeItem(true);
  TOpcoesGravacaoDevolucao opcoes;
  opcoes.Confirma = [](const TDevolucao& d, const TValoresDevolucao& v) {
    return plat::ShowConfirmation(TextoConfirmaDevolucao(d, v)) == plat::DialogResult::Yes;
  };
  opcoes.ImprimeCredito = [this](const TDevolucao& d) { ImprimeCreditoDevolucao(Conexao(), d); };
  const TResultadoDevolucao r = GravaDevolucao(Conexao(), Devolucao(), opcoes);
  // The index counts from 0, so 0 is a real line and a negative value means no line was refused.
  if (r.LinhaInvalida >= 0) {
    // Another workstation returned part of the line first: it now offers what is left.
    OfereceRestanteDaLinha(Tb_ItensDevolucao, r.LinhaInvalida, r.Restante, false);
    TotalizaDevolucao();
    return false;
  }
  if (!r.Gravada) return false;
  // Cleared before close() so that formCloseQuery finds nothing pending and does not ask about
  // abandoning an entry just stored.
  Entrando = false;
  Tb_ItensDevolucao.EmptyDataSet();
  close();
  return true;
}

// Drops the entry without asking; the question belongs to formCloseQuery. The key already taken is
// not reused, as InserirClick requests a new one each time.
void TFrmDevolucao::CancelarClick() {
  Entrando = false;
  CdPedidoDevolucao = 0;
  Tb_ItensDevolucao.EmptyDataSet();
  EDIT_CLIENTE->clear();
  TotalizaDevolucao();
  MostraEstado();
}

void TFrmDevolucao::SairClick() { close(); }

void TFrmDevolucao::APAGARESTECHEQUE1Click() {
  if (TiraLinhaDaDevolucao(Tb_ItensDevolucao)) TotalizaDevolucao();
}

void TFrmDevolucao::formKeyDown(plat::FormKey& Key) {
  if (AtalhosDaDevolucao(Key, Inserir, Gravar, Cancelar)) return;
  // Escape outside the grid closes the form, subject to formCloseQuery; inside the grid it is
  // handed to the grid's own routine and the form stays open.
  if (Key.isEscape() && !Grid_RelacaoProd->hasFocusInGrid()) {
    Key.handled = true;
    close();
  } else if (Key.isEscape()) {
    Key.handled = true;
    EscapeNaGradeDaDevolucao(Tb_ItensDevolucao, Grid_RelacaoProd, BT_INSERIR);
  }
}

void TFrmDevolucao::formCloseQuery(bool& CanClose) {
  // With no entry open or no lines picked there is nothing to lose, so CanClose keeps the value it
  // came with.
  if (!Entrando || Tb_ItensDevolucao.IsEmpty()) return;
  CanClose = ConfirmaAbandonoDaDevolucao();
  if (CanClose) descartando_ = true;
}

void TFrmDevolucao::formClose(plat::CloseAction& Action) {
  Entrando = false;
  CdPedidoDevolucao = 0;
  // The constructor accepts a connection of its own, so the form can exist without a main window;
  // hence the test. The entry is identified by the caption, which should not change while the form
  // is open.
  if (FrmPrincipal) FrmPrincipal->RemoveItemJanela(caption());
  Action = plat::CloseAction::Free;
}
