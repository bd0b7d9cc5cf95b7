/*
 * Runs a cash journal that is edited straight in a grid, with a running balance per line and
 * totals for the chosen period. Lista loads the period and the balance before it; ATUALIZA stores
 * pending changes, recomputes the balances from a given line on and loads the list again; totaliza
 * then refreshes the labels. Enter, leaving the grid and deletion feed into these steps. Printing
 * takes its rows from the list and its totals from the labels, so both have to be up to date
 * before a report is made.
 */
#include "norvane/receivables/UCaixaContabilidade.h"

#include <QKeyEvent>

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "norvane/core/UBuscaNaGrade.h"
#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_MotivoRecusa.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/receivables/UImpCxContabil.h"
#include "norvane/receivables/U_CaixaContabilidade.h"
#include "norvane/receivables/U_ImpressaoFinanceiro.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"

REGISTRA_FORMULARIO(TFrmCaixaContabilidade);

namespace {

// The grid's columns, in order.
const QStringList Colunas = {QStringLiteral("DTMOVIMENTO"),   QStringLiteral("NOMECLATURA"), QStringLiteral("ENTRADASDEBITO"),
                             QStringLiteral("SAIDASCREDITO"), QStringLiteral("SALDO"),       QStringLiteral("CD"),
                             QStringLiteral("OBSERVACAO")};

// A recompute refused by the database (the list keeps its changes).
struct GravacaoRecusada {
  QString Motivo;
};

}  // namespace

// Without a connection passed in, the main form's is used if that form exists. With neither, the
// window is built but nothing is loaded. The dataset handlers are set before the date fields
// exist, which works because they read them through the form only when a row is created.
TFrmCaixaContabilidade::TFrmCaixaContabilidade(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent),
      Tb_CxContabil(nullptr, QStringLiteral("Tb_CxContabil")),
      conexao_(Conexao ? Conexao : (FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr)) {
  setCaption(QStringLiteral("Caixa Diário"));
  setDefaultCloseAction(plat::CloseAction::Free);
  Tb_CxContabil.SetConnection(conexao_);
  // Both ends of the period are included. The order by date and then key matches the date and key
  // pair that ATUALIZA uses as the starting point for recomputing.
  Tb_CxContabil.SetCommandText(QStringLiteral(
      "SELECT * FROM CAIXACONTABILIDADE WHERE DTMOVIMENTO BETWEEN :PDTINICIAL AND :PDTFINAL"
      " ORDER BY DTMOVIMENTO, CDCAIXACONTABILIDADE"));
  Tb_CxContabil.SetUpdateTable(QStringLiteral("CAIXACONTABILIDADE"));
  Tb_CxContabil.SetKeyFields(QStringLiteral("CDCAIXACONTABILIDADE"));
  Tb_CxContabil.AddCalculatedField(QStringLiteral("CD"), plat::SqlType::VarChar, 1);
  // The letter follows the sign of the balance: 10,00 shows D, -10,00 shows C, and zero shows
  // nothing.
  Tb_CxContabil.OnCalcFields = [](plat::ClientDataSet& d) {
    const int s = d.FieldByName("SALDO").AsDecimal().sign();
    d.FieldByName("CD").SetAsString(s > 0 ? QStringLiteral("D") : s < 0 ? QStringLiteral("C") : QString());
  };
  // The key is fetched as the line is created, so the line can be found again by it after a
  // reload. The date starts as the first day of the period, not today, and both amounts start at
  // zero, so the line stays incomplete until one is filled in.
  Tb_CxContabil.OnNewRecord = [this](plat::ClientDataSet& d) {
    d.FieldByName("CDCAIXACONTABILIDADE").SetValue(conexao_->execute("EXECUTE PROCEDURE INCREMENTA_CXCONTABIL").outputs["CODIGO"]);
    d.FieldByName("DTMOVIMENTO").SetAsDate(DT_Inicial->date());
    d.FieldByName("ENTRADASDEBITO").SetAsDecimal(plat::Decimal());
    d.FieldByName("SAIDASCREDITO").SetAsDecimal(plat::Decimal());
  };
  Dts_CxContabil = new plat::DataSource(&Tb_CxContabil, this);

  auto* raiz = new QVBoxLayout(this);
  auto* topo = new QHBoxLayout;
  topo->addWidget(new QLabel(QStringLiteral("DATA INICIAL"), this));
  DT_Inicial = new plat::DBDateEdit(this);
  topo->addWidget(DT_Inicial);
  topo->addWidget(new QLabel(QStringLiteral("DATA FINAL"), this));
  DT_Final = new plat::DBDateEdit(this);
  topo->addWidget(DT_Final);
  topo->addWidget(new QLabel(QStringLiteral("N. PROX PAGINA"), this));
  Edit_ProxPagina = new QSpinBox(this);
  Edit_ProxPagina->setRange(0, 32767);
  topo->addWidget(Edit_ProxPagina);
  Bt_Localizar = new QPushButton(QStringLiteral("&Localizar"), this);
  Bt_Imprimir = new QPushButton(QStringLiteral("Imprimir"), this);
  Bt_Sair = new QPushButton(QStringLiteral("&Sair"), this);
  topo->addWidget(Bt_Localizar);
  topo->addWidget(Bt_Imprimir);
  topo->addWidget(Bt_Sair);
  raiz->addLayout(topo);
  auto* anterior = new QHBoxLayout;
  anterior->addWidget(new QLabel(QStringLiteral("SALDO ANTERIOR"), this));
  Lb_SaldoAnterior = new QLabel(this);
  anterior->addWidget(Lb_SaldoAnterior);
  anterior->addStretch(1);
  raiz->addLayout(anterior);
  Grid = new plat::DBGrid(this);
  Grid->setDataSource(Dts_CxContabil);
  Grid->setColumns({{Colunas[0], 11, QStringLiteral("DATA *")},
                    {Colunas[1], 36, QStringLiteral("NOMENCLATURA")},
                    {Colunas[2], 12, QStringLiteral("RECEBIMENTOS *")},
                    {Colunas[3], 12, QStringLiteral("PAGAMENTOS *")},
                    {Colunas[4], 12, QStringLiteral("SALDO")},
                    {Colunas[5], 4, QStringLiteral("C/D")},
                    {Colunas[6], 30, QStringLiteral("OBSERVAÇÃO")}});
  Grid->setCellEditing(true);
  Grid->setCellCharCase(plat::CharCase::Upper);
  // The balance comes from the recompute and the letter from OnCalcFields, so neither is typed.
  Grid->setCellReadOnly(Colunas[4]);
  Grid->setCellReadOnly(Colunas[5]);
  // A '.' typed in an amount is the decimal separator.
  Grid->setCellKeyFilter([](const QString& campo, QString& texto) {
    if ((campo == QLatin1String("ENTRADASDEBITO") || campo == QLatin1String("SAIDASCREDITO")) && texto == QLatin1String("."))
      texto = QStringLiteral(",");
    return true;
  });
  // Lets eventFilter see the grid lose focus, which is how SaiDaGrade gets called.
  Grid->installEventFilter(this);
  raiz->addWidget(Grid, 1);
  auto* rodape = new QHBoxLayout;
  rodape->addWidget(new QLabel(QStringLiteral("TOTAL"), this));
  Lb_TotalRecebimentos = new QLabel(this);
  Lb_TotalPagamentos = new QLabel(this);
  rodape->addWidget(Lb_TotalRecebimentos);
  rodape->addWidget(Lb_TotalPagamentos);
  rodape->addStretch(1);
  rodape->addWidget(new QLabel(QStringLiteral("SALDO ATUAL"), this));
  Lb_SaldoAtual = new QLabel(this);
  rodape->addWidget(Lb_SaldoAtual);
  raiz->addLayout(rodape);

  Popup = new QMenu(this);
  DeletarRegistro = Popup->addAction(QStringLiteral("Deletar Este Registro"));
  Grid->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(Grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    DeletarRegistro->setEnabled(Tb_CxContabil.Active() && !Tb_CxContabil.IsEmpty());
    Popup->popup(Grid->mapToGlobal(p));
  });
  connect(DeletarRegistro, &QAction::triggered, this, [this] { DeletarRegistroClick(); });
  connect(Bt_Localizar, &QPushButton::clicked, this, [this] { LocalizarClick(); });
  connect(Bt_Imprimir, &QPushButton::clicked, this, [this] { ImprimirClick(); });
  connect(Bt_Sair, &QPushButton::clicked, this, [this] { close(); });
  connect(Grid, &plat::DataGrid::titleClicked, this, [this](const QString& campo) {
    if (Tb_CxContabil.Active()) BuscaNaGrade(Tb_CxContabil, campo, colunaBusca_, filtroBase_, textoBase_, nullptr, Grid);
  });

  const QDate hoje = plat::Clock::Date();
  // The first period runs from the first of the month to today: opened on 17 March, it covers 1 to
  // 17 March.
  DT_Inicial->setDate(QDate(hoje.year(), hoje.month(), 1));
  DT_Final->setDate(hoje);
  AplicaSkin(this);
  resize(980, 560);
  if (conexao_) LocalizarClick();
}

TFrmCaixaContabilidade::~TFrmCaixaContabilidade() { EsvaziaVariavelDoFormulario(this); }

// A blank or invalid final date counts as today, so the period always has an end.
QDate TFrmCaixaContabilidade::DataFinal() const {
  return DT_Final->isBlank() || !DT_Final->date().isValid() ? plat::Clock::Date() : DT_Final->date();
}

// Loads the period afresh and drops the filter on the list. The previous balance is read in the
// same step because it depends on the initial date; totaliza needs the two to belong together.
void TFrmCaixaContabilidade::Lista(const QDate& Inicial, const QDate& Final) {
  Tb_CxContabil.Close();
  Tb_CxContabil.SetFiltered(false);
  Tb_CxContabil.ParamByName(QStringLiteral("PDTINICIAL")) = Inicial;
  Tb_CxContabil.ParamByName(QStringLiteral("PDTFINAL")) = Final;
  Tb_CxContabil.Open();
  saldoAnterior_ = SaldoAnteriorCxContabil(*conexao_, Inicial);
}

// False means only that the initial date is missing or invalid; an empty period still returns true
// and gets its totals.
bool TFrmCaixaContabilidade::LocalizarClick() {
  if (DT_Inicial->isBlank() || !DT_Inicial->date().isValid()) {
    plat::ShowInformation(QStringLiteral("Entre com a Data Inicial! "));
    return false;
  }
  Lista(DT_Inicial->date(), DataFinal());
  if (!Tb_CxContabil.IsEmpty()) {
    Tb_CxContabil.First();
    // With the cursor on the first line, the recompute starts there and covers the whole period
    // shown.
    ATUALIZA();
    Tb_CxContabil.First();
  }
  totaliza();
  if (!DT_Final->isBlank() && DT_Final->date().isValid()) {
    // The stored page number is kept beside the editable one, so that ImprimirClick can tell a new
    // run from a reprint.
    paginaArmazenada_ = int(conexao_->scalar("SELECT FIRST 1 NUMPGCAIXACONTABIL FROM CONFIGURACAO").asInt());
    Edit_ProxPagina->setValue(paginaArmazenada_);
  }
  return true;
}

// Without Desde the recompute starts at the current line. After a deletion the caller has to pass
// the place of the removed line, since the cursor no longer stands on it; this also works when the
// list has become empty. False means that there was nothing to start from or that the database
// refused, and in that case the list is not reloaded.
bool TFrmCaixaContabilidade::ATUALIZA(std::optional<std::pair<QDate, int>> Desde) {
  if (!Tb_CxContabil.Active()) return false;
  // An open edit is posted first, so that it is among the pending updates applied below.
  if (EstaEditando(Tb_CxContabil)) Tb_CxContabil.Post();
  if (!Desde) {
    if (Tb_CxContabil.IsEmpty()) return false;
    Desde = std::make_pair(Tb_CxContabil.FieldByName("DTMOVIMENTO").AsDate(),
                           int(Tb_CxContabil.FieldByName("CDCAIXACONTABILIDADE").AsInteger()));
  }
  // Reloading loses the cursor, so the line's key is kept to find it again.
  const QVariant atual = Tb_CxContabil.IsEmpty() ? QVariant() : QVariant(int(Tb_CxContabil.FieldByName("CDCAIXACONTABILIDADE").AsInteger()));
  try {
    // The line and every later balance together; run again on fresh rows when another workstation
    // is writing the journal at the same moment.
    plat::retryOnUpdateConflict(*conexao_, 3, [&](plat::Connection& c) {
      // With nothing pending, the balances are still recomputed.
      if (Tb_CxContabil.UpdatesPending()) {
        const plat::ApplyResult r = Tb_CxContabil.ApplyUpdates();
        // Throwing skips the recompute, so balances are not computed over a line that was refused.
        if (!r) throw GravacaoRecusada{r.message};
      }
      RecalculaSaldosCxContabil(c, Desde->first, Desde->second);
    });
  } catch (const GravacaoRecusada& g) {
    plat::ShowWarning(MensagemFalhaGravacao + QChar(13) + g.Motivo);
    return false;
  } catch (const plat::DbError& e) {
    plat::ShowWarning(TextoFalhaGravacao(e));
    return false;
  }
  // The recomputed balances are in the database, and reloading brings them into the grid.
  Lista(DT_Inicial->date(), DataFinal());
  if (atual.isValid()) Tb_CxContabil.Locate(QStringLiteral("CDCAIXACONTABILIDADE"), std::vector<plat::Value>{plat::Value(atual.toInt())});
  return true;
}

// Adds up the displayed rows by index, so the cursor does not move and an edit is not disturbed.
// The current balance is previous plus receipts minus payments: 100,00 + 50,00 - 30,00 gives
// 120,00.
void TFrmCaixaContabilidade::totaliza() {
  recebimentos_ = pagamentos_ = plat::Decimal();
  if (Tb_CxContabil.Active())
    for (int i = 0; i < Tb_CxContabil.DisplayRowCount(); ++i) {
      // A line still being inserted is not counted.
      if (Tb_CxContabil.IsInsertRow(i)) continue;
      recebimentos_ += Tb_CxContabil.DisplayValue(i, Tb_CxContabil.FieldByName("ENTRADASDEBITO").Index()).asDecimal();
      pagamentos_ += Tb_CxContabil.DisplayValue(i, Tb_CxContabil.FieldByName("SAIDASCREDITO").Index()).asDecimal();
    }
  Lb_SaldoAnterior->setText(Reais(saldoAnterior_));
  Lb_TotalRecebimentos->setText(Reais(recebimentos_));
  Lb_TotalPagamentos->setText(Reais(pagamentos_));
  Lb_SaldoAtual->setText(Reais(saldoAnterior_ + recebimentos_ - pagamentos_));
}

// A line is complete when its name is not blank and at least one amount is above zero; a negative
// amount does not count. The cast is there only to reach the fields, which are read and not
// changed.
bool TFrmCaixaContabilidade::LinhaCompleta() const {
  auto& d = const_cast<plat::ClientDataSet&>(Tb_CxContabil);
  return d.Active() && !d.IsEmpty() && !d.FieldByName("NOMECLATURA").AsString().trimmed().isEmpty() &&
         (d.FieldByName("ENTRADASDEBITO").AsDecimal().sign() > 0 || d.FieldByName("SAIDASCREDITO").AsDecimal().sign() > 0);
}

void TFrmCaixaContabilidade::NovaLinha() {
  if (!Tb_CxContabil.Active()) return;
  Tb_CxContabil.Append();
}

// Moves on through the cells and stores a complete line on the way. Columns count from 0: date,
// name and receipts each go one to the right, payments (3) and balance (4) jump to C/D (5), and
// from there or from the remark Enter goes to the name of another line.
void TFrmCaixaContabilidade::EnterNaGrade() {
  // The cell editor is closed first, so that the typed text is in the row when LinhaCompleta looks
  // at it.
  if (Grid->isEditingCell()) Grid->closeCellEditor();
  const QModelIndex indice = Grid->currentIndex();
  // Read before ATUALIZA, whose reload can move the grid's current cell.
  const int coluna = indice.isValid() ? indice.column() : 0;
  if (LinhaCompleta()) {
    ATUALIZA();
    totaliza();
  }
  const auto vai = [this](int c) {
    // The row is asked for at the moment of the move, because the reload or a new line may have
    // changed it; a negative row becomes 0.
    Grid->setCurrentIndex(Grid->model()->index(std::max(0, Tb_CxContabil.DisplayCurrentRow()), c));
  };
  if (coluna <= 2) {
    vai(coluna + 1);
  } else if (coluna <= 4) {
    vai(5);
  } else {
    // From "C/D" (and "OBSERVAÇÃO"): a new line after the last one, else the next line.
    if (Tb_CxContabil.IsEmpty() || Tb_CxContabil.RecNo() >= Tb_CxContabil.RecordCount())
      NovaLinha();
    else
      Tb_CxContabil.Next();
    // The cursor skips the date, which a new line already has.
    vai(1);
  }
}

// Settles an unfinished line when the focus leaves the grid. Answering no drops the changes;
// answering yes keeps a complete line and removes an incomplete one, which includes a line with
// amounts but a blank name.
void TFrmCaixaContabilidade::SaiDaGrade() {
  if (!EstaEditando(Tb_CxContabil)) return;
  if (!plat::AskYesNo(QStringLiteral(" Salva Ultimas Alterações ?"))) {
    Tb_CxContabil.Cancel();
    return;
  }
  if (LinhaCompleta()) {
    // Kept in the list; stored with the next recompute.
    Tb_CxContabil.Post();
    return;
  }
  // A line with neither receipts nor payments is removed at once.
  const auto lugar = std::make_pair(Tb_CxContabil.FieldByName("DTMOVIMENTO").AsDate(),
                                    int(Tb_CxContabil.FieldByName("CDCAIXACONTABILIDADE").AsInteger()));
  // Read before Cancel, which ends the insert state.
  const bool nova = Tb_CxContabil.State() == plat::DataSetState::Insert;
  Tb_CxContabil.Cancel();
  // A new line is gone with the cancel; one that was already in the list has to be deleted and the
  // balances recomputed from its place.
  if (!nova) {
    Tb_CxContabil.Delete();
    ATUALIZA(lugar);
  }
  totaliza();
}

void TFrmCaixaContabilidade::DeletarRegistroClick() {
  if (!Tb_CxContabil.Active() || Tb_CxContabil.IsEmpty()) {
    plat::ShowError(QStringLiteral("O Banco de Dados está vazio!!! "));
    return;
  }
  if (!plat::AskYesNo(QStringLiteral("Deseja realmente deletar o registro ???"))) {
    if (EstaEditando(Tb_CxContabil)) Tb_CxContabil.Cancel();
    return;
  }
  if (EstaEditando(Tb_CxContabil)) Tb_CxContabil.Cancel();
  // Cancelling a new line can leave the list empty.
  if (Tb_CxContabil.IsEmpty()) return;
  // Taken after the cancel, so the date is not a half-typed one, and before the deletion, which
  // moves the cursor off the line.
  const auto lugar = std::make_pair(Tb_CxContabil.FieldByName("DTMOVIMENTO").AsDate(),
                                    int(Tb_CxContabil.FieldByName("CDCAIXACONTABILIDADE").AsInteger()));
  Tb_CxContabil.Delete();
  ATUALIZA(lugar);
  totaliza();
}

// Makes the report from the loaded lines and prints it at once when Direto is set, else shows it.
// The totals are copied from the labels, so totaliza must have run for this same list.
void TFrmCaixaContabilidade::ImprimeRelatorio(const QString& Pagina, bool Direto) {
  TDadosCxContabil d;
  d.RazaoSocial = conexao_->scalar("SELECT FIRST 1 RAZAOSOCIAL FROM EMPRESA").asString();
  d.DataInicial = DT_Inicial->isBlank() ? QString() : DT_Inicial->date().toString("dd/MM/yyyy");
  d.DataFinal = DT_Final->isBlank() ? QString() : DT_Final->date().toString("dd/MM/yyyy");
  d.Pagina = Pagina;
  const auto b = Tb_CxContabil.GetBookmark();
  // The loop walks the real cursor, so the grid is kept still and the bookmark puts the user back
  // on the same line.
  Tb_CxContabil.DisableControls();
  for (Tb_CxContabil.First(); !Tb_CxContabil.Eof(); Tb_CxContabil.Next()) {
    const auto c = [this](const char* n) -> plat::Field& { return Tb_CxContabil.FieldByName(QString::fromLatin1(n)); };
    d.Linhas.push_back({c("DTMOVIMENTO").AsDate().toString("dd/MM/yyyy"), c("NOMECLATURA").AsString(),
                        Valor2(c("ENTRADASDEBITO").AsDecimal()), Valor2(c("SAIDASCREDITO").AsDecimal()),
                        Valor2(c("SALDO").AsDecimal()), c("OBSERVACAO").AsString()});
  }
  Tb_CxContabil.GotoBookmark(b);
  Tb_CxContabil.EnableControls();
  d.SaldoAnterior = Lb_SaldoAnterior->text();
  d.TotalEntradas = Lb_TotalRecebimentos->text();
  d.TotalSaidas = Lb_TotalPagamentos->text();
  d.SaldoAtual = Lb_SaldoAtual->text();
  const plat::LayoutDocument doc = TFrmImpCxContabil(std::move(d)).Documento();
  if (Direto)
    ImprimeRelatorioFinanceiro(QStringLiteral("TFrmImpCxContabil"), doc);
  else
    MostraRelatorioFinanceiro(QStringLiteral("TFrmImpCxContabil"), doc, this);
}

void TFrmCaixaContabilidade::ImprimirClick() {
  if (!Tb_CxContabil.Active() || Tb_CxContabil.IsEmpty()) {
    plat::ShowInformation(QStringLiteral("Não é possivel Imprimir Verifique os dados Selecionados !!"));
    return;
  }
  const bool porDia =
      conexao_->scalar("SELECT FIRST 1 VER FROM CONFIGUSA WHERE NOMECAMPO = 'Caixa_Contabilidade_Imprime_Dia_Por_PG'")
          .asString()
          .trimmed() == QLatin1String("S");
  if (!porDia) {
    // The report of the period has no page number.
    ImprimeRelatorio(QString(), false);
    return;
  }
  int pagina = Edit_ProxPagina->value();
  // Both ends are saved first because the loop overwrites the date fields.
  const QDate inicial = DT_Inicial->date(), final = DataFinal();
  // One report per day; an invalid initial date ends the loop before it starts.
  for (QDate dia = inicial; dia.isValid() && dia <= final; dia = dia.addDays(1)) {
    // The fields have to follow the day, since ATUALIZA reloads by them and the report prints
    // them.
    DT_Inicial->setDate(dia);
    DT_Final->setDate(dia);
    Lista(dia, dia);
    // A day without lines uses no page: starting at 12, three days with lines print as 12, 13 and
    // 14 and leave 15 as the next.
    if (Tb_CxContabil.IsEmpty()) continue;
    Tb_CxContabil.First();
    ATUALIZA();
    totaliza();
    ImprimeRelatorio(QString::number(pagina), true);
    ++pagina;
  }
  // Reprinting old pages does not turn the numbering back: with 15 stored, three days from page 5
  // end at 8 and the stored number stays.
  if (pagina >= paginaArmazenada_) {
    Edit_ProxPagina->setValue(pagina);
    AvancaPaginaCxContabil(*conexao_, pagina);
  }
}

void TFrmCaixaContabilidade::formKeyDown(plat::FormKey& Key) {
  // While a cell is being edited, Escape is left to the cell and does not close the window.
  if (Key.isEscape() && !Grid->isEditingCell()) {
    Key.handled = true;
    close();
    return;
  }
  if (Key.ctrl() && Key.key == Qt::Key_B) {
    Key.handled = true;
    EscolheColunaBusca(Grid, colunaBusca_);
    return;
  }
  // During editing the focus is on the cell editor, a child of the grid, so descendants count too.
  const bool naGrade = focusWidget() == Grid || Grid->isAncestorOf(focusWidget());
  if (Key.isEnter() && naGrade) {
    Key.handled = true;
    EnterNaGrade();
    return;
  }
  // While a line is being edited the up and down arrows act as the right arrow: the cursor stays
  // on the line.
  if ((Key.key == Qt::Key_Up || Key.key == Qt::Key_Down) && naGrade && EstaEditando(Tb_CxContabil)) {
    Key.handled = true;
    QKeyEvent direita(QEvent::KeyPress, Qt::Key_Right, Key.modifiers);
    QApplication::sendEvent(focusWidget(), &direita);
  }
}

// Asks only when a line is in edit; a refusal keeps the window open and the edit as it was.
void TFrmCaixaContabilidade::formCloseQuery(bool& CanClose) {
  if (!EstaEditando(Tb_CxContabil)) return;
  CanClose = plat::AskYesNo(PerguntaCancelaAlteracoes);
  if (CanClose) Tb_CxContabil.Cancel();
}

bool TFrmCaixaContabilidade::eventFilter(QObject* Objeto, QEvent* Evento) {
  if (Objeto == Grid && Evento->type() == QEvent::FocusOut) {
    const Qt::FocusReason razao = static_cast<QFocusEvent*>(Evento)->reason();
    // Only a click or a tab key counts as leaving. Focus lost to a menu or another window has a
    // different reason and raises no question, and neither does focus passing to the grid's own
    // cell editor.
    if ((razao == Qt::MouseFocusReason || razao == Qt::TabFocusReason || razao == Qt::BacktabFocusReason) &&
        !Grid->isAncestorOf(QApplication::focusWidget()))
      SaiDaGrade();
  }
  return plat::Form::eventFilter(Objeto, Evento);
}
