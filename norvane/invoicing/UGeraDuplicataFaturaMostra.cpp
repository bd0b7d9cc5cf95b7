/*
 * Shows the duplicates of one bill in an editable grid and lets the user change, delete or print
 * them. The constructor opens the rows into one dataset that the grid, both menu actions and the
 * close check share. Deleting saves at once, while values edited in cells are saved when the
 * window closes. Closing first compares the sum of the rows with the global ValorFaturaConsultada,
 * so that must hold this bill's value by then.
 */
#include "norvane/invoicing/UGeraDuplicataFaturaMostra.h"

#include <QAction>
#include <QLabel>
#include <QVBoxLayout>

#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/invoicing/UFaturamento.h"
#include "norvane/invoicing/UImpCarne.h"
#include "platform/db/Connection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"

using plat::Decimal;

// Both limits are included: for a bill of 100,00 a sum from 99,95 to 100,05 passes. Three shares
// typed as 33,33 add up to 99,99 and are accepted.
bool ConfereValorDuplicatas(const Decimal& Soma, const Decimal& ValorFatura) {
  const Decimal tolerancia = Decimal::fromString("0.05");
  return Soma - tolerancia <= ValorFatura && ValorFatura <= Soma + tolerancia;
}

TFrmGeraDuplicataFatura_Mostra::TFrmGeraDuplicataFatura_Mostra(plat::Connection* Conexao, int CdFatura, bool Compacta,
                                                               QWidget* parent)
    : plat::Form(parent), conexao_(Conexao), cdFatura_(CdFatura), compacta_(Compacta) {
  setObjectName(QStringLiteral("FrmGeraDuplicataFatura_Mostra"));
  setCaption(Compacta ? QStringLiteral("Geração de Carnês ") : QStringLiteral("Duplicatas da Fatura"));
  setDefaultCloseAction(plat::CloseAction::Free);
  setKeyPreview(true);
  setEnterMovesFocus(true);
  Tb_duplicata.SetConnection(Conexao);
  // The key order also decides which row is last in formCloseQuery, whose due date is handed to
  // the main window.
  Tb_duplicata.SetCommandText(
      QStringLiteral("SELECT * FROM DUPLICATADAFATURA WHERE CDFATURA = :F ORDER BY CDDUPLICATADAFATURA"));
  Tb_duplicata.SetUpdateTable(QStringLiteral("DUPLICATADAFATURA"));
  Tb_duplicata.SetKeyFields(QStringLiteral("CDDUPLICATADAFATURA"));
  Tb_duplicata.SetParam(QStringLiteral("F"), CdFatura);
  Tb_duplicata.Open();

  const int numero = int(Conexao->scalar("SELECT NUMERO FROM FATURA WHERE CDFATURA = :F", {{"F", CdFatura}}).asInt());
  auto* l = new QVBoxLayout(this);
  Lb_Titulo = new QLabel(Compacta ? QStringLiteral("C A R N Ê S - GERADOS ")
                                  : QStringLiteral("Duplicatas da Fatura - ") + QString::number(numero),
                         this);
  Lb_Titulo->setObjectName(QStringLiteral("Lb_Titulo"));
  l->addWidget(Lb_Titulo);
  Grid_Duplicatas = new plat::DataGrid(this);
  Grid_Duplicatas->setDataSource(new plat::DataSource(&Tb_duplicata, this));
  Grid_Duplicatas->setColumns({{QStringLiteral("DTVENCIMENTO"), 10, QStringLiteral("VENCIMENTO")},
                               {QStringLiteral("NUMDUPLICATA"), 10, QStringLiteral("NUM. DUPLICATA")},
                               {QStringLiteral("VALOR"), 11, QStringLiteral("VALOR")}});
  Grid_Duplicatas->setCellEditing(true);
  Grid_Duplicatas->setContextMenuPolicy(Qt::ActionsContextMenu);
  ApagarEstaDuplicata = new QAction(QStringLiteral("Apagar Esta Duplicata"), Grid_Duplicatas);
  ImprimirCarns1 = new QAction(QStringLiteral("Imprimir Carnês      "), Grid_Duplicatas);
  Grid_Duplicatas->addAction(ApagarEstaDuplicata);
  Grid_Duplicatas->addAction(ImprimirCarns1);
  l->addWidget(Grid_Duplicatas);
  connect(ApagarEstaDuplicata, &QAction::triggered, this, &TFrmGeraDuplicataFatura_Mostra::ApagarEstaDuplicataClick);
  connect(ImprimirCarns1, &QAction::triggered, this, &TFrmGeraDuplicataFatura_Mostra::ImprimirCarns1Click);
  // A row added in the grid is removed at once: duplicates are made by the bill, not typed.
  Tb_duplicata.AddListener([this](const plat::DataSetNotification&) {
    // Only the Insert state is cancelled, so edits of existing rows go on normally.
    if (Tb_duplicata.State() == plat::DataSetState::Insert) Tb_duplicata.Cancel();
    ApagarEstaDuplicata->setEnabled(!Tb_duplicata.IsEmpty());
  });
  // The listener is added after Open, so the first state of the action has to be set here.
  ApagarEstaDuplicata->setEnabled(!Tb_duplicata.IsEmpty());
  AplicaSkin(this);
}

void TFrmGeraDuplicataFatura_Mostra::ApagarEstaDuplicataClick() {
  if (Tb_duplicata.IsEmpty()) return;
  const QString pergunta = compacta_ ? QStringLiteral("Deseja Apagar Este Carnê") : QStringLiteral("Deseja Apagar Esta Duplicata ");
  if (!plat::AskYesNo(pergunta, plat::DialogKind::Information)) return;
  Tb_duplicata.Delete();
  // The sum is not checked here. After one of three shares of a 100,00 bill is deleted, the window
  // refuses to close until the remaining values are raised to match.
  GravaAlteracoes(Tb_duplicata);
}

void TFrmGeraDuplicataFatura_Mostra::ImprimirCarns1Click() {
  // A cell still being edited is posted first, so the carnê is filled with the value just typed.
  if (EstaEditando(Tb_duplicata)) Tb_duplicata.Post();
  TFrmImpCarne carne;
  carne.PreencheDaFatura(*conexao_, cdFatura_, Tb_duplicata);
  carne.Mostra();
}

void TFrmGeraDuplicataFatura_Mostra::formCloseQuery(bool& CanClose) {
  // Without this post, the sum below could miss the value still being typed.
  if (EstaEditando(Tb_duplicata)) Tb_duplicata.Post();
  // With no rows left there is nothing to compare or store, and the window may close.
  if (Tb_duplicata.IsEmpty()) return;
  Decimal soma;
  for (Tb_duplicata.First(); !Tb_duplicata.Eof(); Tb_duplicata.Next())
    soma += Tb_duplicata.FieldByName(QStringLiteral("VALOR")).AsDecimal();
  if (!ConfereValorDuplicatas(soma, ValorFaturaConsultada)) {
    plat::ShowInformation(MensagemValorDuplicatas);
    CanClose = false;
    return;
  }
  // The open amount follows the value only where no receipt was taken.
  QDate ultimo;
  for (Tb_duplicata.First(); !Tb_duplicata.Eof(); Tb_duplicata.Next()) {
    const plat::Field& pago = Tb_duplicata.FieldByName(QStringLiteral("PAGO"));
    const plat::Field& falta = Tb_duplicata.FieldByName(QStringLiteral("FALTA"));
    const plat::Field& valor = Tb_duplicata.FieldByName(QStringLiteral("VALOR"));
    // The values as read tell whether a receipt was taken, since VALOR may have been edited since.
    // A row read as 100,00 with 100,00 open and changed to 120,00 gets 120,00 open; one read with
    // 40,00 open keeps its 40,00.
    const bool semRecebimento = pago.AsString() != QLatin1String("S") &&
                                falta.OldValue().asDecimal() == valor.OldValue().asDecimal();
    if (semRecebimento && falta.AsDecimal() != valor.AsDecimal()) {
      Tb_duplicata.Edit();
      Tb_duplicata.FieldByName(QStringLiteral("FALTA")).SetAsDecimal(valor.AsDecimal());
      Tb_duplicata.Post();
    }
    // Ends as the date of the last row in key order, which need not be the latest one.
    ultimo = Tb_duplicata.FieldByName(QStringLiteral("DTVENCIMENTO")).AsDate();
  }
  // When the save fails the window stays open with its rows, and the main window's date is left as
  // it was.
  if (!GravaDataSetsEmUmaTransacao(*conexao_, {&Tb_duplicata})) {
    CanClose = false;
    return;
  }
  if (FrmPrincipal && ultimo.isValid()) FrmPrincipal->VencimentoPromissoria = ultimo;
}

void TFrmGeraDuplicataFatura_Mostra::formKeyDown(plat::FormKey& Key) {
  if (Key.isEscape()) {
    Key.handled = true;
    close();
    return;
  }
  plat::Form::formKeyDown(Key);
}
