/*
 * Builds the widgets of the sales windows and holds the rules the return screens apply to their
 * lines. MontaTelaDevolucao creates the return screen and gives back its pointers, and
 * LigaTelaDevolucao then ties its buttons and menu to the window's callbacks, so it has to run
 * second. The line functions keep no state of their own: they work on the current row of the
 * dataset they receive, where QUANTIDADE may go up to QUANTANTERIOR and VALORCDESC follows from
 * the quantity and VALORUNITCDESC.
 */
#include "norvane/sales/U_TelasVenda.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/sales/U_Devolucao.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/StatusBar.h"

void MaiusculasAoDigitar(QLineEdit* Edit) {
  // textEdited fires for the user's edits but not for setText, so the setText below does not call
  // this handler again.
  QObject::connect(Edit, &QLineEdit::textEdited, Edit, [Edit](const QString& t) {
    if (t == t.toUpper()) return;
    // setText moves the cursor to the end, so typing in the middle of a word would jump there
    // unless the position is put back.
    const int p = Edit->cursorPosition();
    Edit->setText(t.toUpper());
    Edit->setCursorPosition(p);
  });
}

QLineEdit* NovaCaixaTexto(QWidget* Pai, const char* Nome, int Maximo) {
  auto* e = new QLineEdit(Pai);
  e->setObjectName(QString::fromLatin1(Nome));
  // With Maximo at 0 the box keeps the default limit of QLineEdit.
  if (Maximo > 0) e->setMaxLength(Maximo);
  return e;
}

QPushButton* NovoBotao(QWidget* Pai, const char* Nome, const QString& Texto) {
  auto* b = new QPushButton(Texto, Pai);
  b->setObjectName(QString::fromLatin1(Nome));
  return b;
}

QLineEdit* LinhaComCaixaMaiuscula(QBoxLayout* Layout, QWidget* Pai, const QString& Rotulo, const char* Nome,
                                  int Maximo) {
  auto* linha = new QHBoxLayout;
  linha->addWidget(new QLabel(Rotulo, Pai));
  QLineEdit* e = NovaCaixaTexto(Pai, Nome, Maximo);
  MaiusculasAoDigitar(e);
  linha->addWidget(e, 1);
  Layout->addLayout(linha);
  return e;
}

std::pair<QPushButton*, QPushButton*> LinhaOkCancelar(QBoxLayout* Layout, QWidget* Pai) {
  auto* botoes = new QHBoxLayout;
  QPushButton* ok = NovoBotao(Pai, "Bt_Ok", QStringLiteral("OK"));
  QPushButton* cancelar = NovoBotao(Pai, "Bt_Cancelar", QStringLiteral("Cancelar"));
  botoes->addStretch(1);
  botoes->addWidget(ok);
  botoes->addWidget(cancelar);
  Layout->addLayout(botoes);
  return {ok, cancelar};
}

// The widgets belong to Dono or to Panel_Dados inside it, so Qt deletes them with the window and
// the pointers returned must not be used after that. Dono must not have a layout yet. Itens is
// passed on by address and has to live as long as the screen shows it.
TTelaDevolucao MontaTelaDevolucao(QWidget* Dono, plat::ClientDataSet& Itens, const TTextosTelaDevolucao& Textos) {
  TTelaDevolucao t{};
  auto* raiz = new QVBoxLayout(Dono);
  t.lb_tit = new QLabel(Textos.Titulo, Dono);
  t.lb_tit->setObjectName(QStringLiteral("lb_tit"));
  t.lb_tit->setAlignment(Qt::AlignCenter);
  raiz->addWidget(t.lb_tit);
  t.Panel_Dados = new QWidget(Dono);
  t.Panel_Dados->setObjectName(QStringLiteral("Panel_Dados"));
  auto* dados = new QVBoxLayout(t.Panel_Dados);
  auto* linha = new QHBoxLayout;
  t.BT_INSERIR = NovoBotao(t.Panel_Dados, "BT_INSERIR", Textos.BotaoEscolher);
  linha->addWidget(t.BT_INSERIR);
  linha->addWidget(new QLabel(QStringLiteral("CLIENTE"), t.Panel_Dados));
  t.EDIT_CLIENTE = NovaCaixaTexto(t.Panel_Dados, "EDIT_CLIENTE", 60);
  t.EDIT_CLIENTE->setReadOnly(true);
  linha->addWidget(t.EDIT_CLIENTE, 1);
  linha->addWidget(new QLabel(QStringLiteral("VENDEDOR"), t.Panel_Dados));
  t.EDIT_VENDEDOR = NovaCaixaTexto(t.Panel_Dados, "EDIT_VENDEDOR", 60);
  t.EDIT_VENDEDOR->setReadOnly(true);
  linha->addWidget(t.EDIT_VENDEDOR, 1);
  dados->addLayout(linha);
  t.Grid_RelacaoProd = new plat::DBGrid(t.Panel_Dados);
  t.Grid_RelacaoProd->setObjectName(QStringLiteral("Grid_RelacaoProd"));
  t.Dts_Itens = new plat::DataSource(&Itens, Dono);
  t.Grid_RelacaoProd->setDataSource(t.Dts_Itens);
  // QUANTANTERIOR, the limit the quantity checks use, is not a column here, so the user sees it
  // only when a refused quantity is set back to it.
  t.Grid_RelacaoProd->setColumns({{QStringLiteral("NUMORIGINAL"), 12, QStringLiteral("Nº ORIG.")},
                                  {QStringLiteral("DESCRICAO"), 35, QStringLiteral("DESCRIÇÃO")},
                                  {QStringLiteral("VALORUNITCDESC"), 12, QStringLiteral("VL. UNIT.")},
                                  {QStringLiteral("QUANTIDADE"), 12, Textos.TituloQuantidade},
                                  {QStringLiteral("VALORCDESC"), 12, QStringLiteral("VL. C/ DESC.")},
                                  {QStringLiteral("MOTIVO"), 40, QStringLiteral("MOTIVO")}});
  t.Grid_RelacaoProd->setCellEditing(true);
  t.Grid_RelacaoProd->setCellCharCase(plat::CharCase::Upper);
  for (const char* c : {"NUMORIGINAL", "DESCRICAO", "VALORUNITCDESC", "VALORCDESC"})
    t.Grid_RelacaoProd->setCellReadOnly(QString::fromLatin1(c));
  dados->addWidget(t.Grid_RelacaoProd, 1);
  t.PopupMenu1 = new QMenu(Dono);
  t.TirarItem = t.PopupMenu1->addAction(QStringLiteral("Tirar Este Item da Devolução"));
  t.TirarItem->setObjectName(QString::fromLatin1(Textos.NomeAcaoTirar));
  // With this policy the grid emits customContextMenuRequested, the signal LigaTelaDevolucao uses
  // to open the menu. With the default policy the menu would not appear.
  t.Grid_RelacaoProd->setContextMenuPolicy(Qt::CustomContextMenu);
  auto* total = new QHBoxLayout;
  total->addStretch(1);
  total->addWidget(new QLabel(Textos.RotuloTotal, t.Panel_Dados));
  // The total starts as the text for zero. No function here recalculates it when lines change;
  // that is left to the window.
  t.LB_TOTAL = new QLabel(TextoTotalDevolucao(plat::Decimal()), t.Panel_Dados);
  t.LB_TOTAL->setObjectName(QStringLiteral("LB_TOTAL"));
  total->addWidget(t.LB_TOTAL);
  dados->addLayout(total);
  raiz->addWidget(t.Panel_Dados, 1);
  auto* botoes = new QHBoxLayout;
  t.Inserir = NovoBotao(Dono, "Inserir", QStringLiteral("Inserir"));
  t.Gravar = NovoBotao(Dono, "Gravar", QStringLiteral("Gravar"));
  t.Cancelar = NovoBotao(Dono, "Cancelar", QStringLiteral("Cancelar"));
  t.Sair = NovoBotao(Dono, "Sair", QStringLiteral("Sair"));
  for (QPushButton* b : {t.Inserir, t.Gravar, t.Cancelar, t.Sair}) botoes->addWidget(b);
  raiz->addLayout(botoes);
  t.StatusBar1 = new plat::StatusBar(Dono);
  t.StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  raiz->addWidget(t.StatusBar1);
  return t;
}

namespace {

plat::Field& CampoDaLinha(plat::ClientDataSet& Itens, const char* Nome) {
  return Itens.FieldByName(QString::fromLatin1(Nome));
}

}  // namespace

void ValorDaLinhaSegueQuantidade(plat::ClientDataSet& l) {
  const plat::Decimal v =
      ValorDevolvido(CampoDaLinha(l, "QUANTIDADE").AsDecimal(), CampoDaLinha(l, "VALORUNITCDESC").AsDecimal());
  // An empty value is tested apart, so that it is filled even when the calculated value is zero.
  // Skipping equal values avoids an edit and a post that change nothing.
  if (CampoDaLinha(l, "VALORCDESC").IsNull() || CampoDaLinha(l, "VALORCDESC").AsDecimal() != v) {
    l.Edit();
    CampoDaLinha(l, "VALORCDESC").SetAsDecimal(v);
    l.Post();
  }
}

// With 5 picked, 3 and 5 pass, while 0, 6 or an empty quantity bring the warning and go back to 5.
// VALORCDESC is not touched here, so after a refusal ValorDaLinhaSegueQuantidade has to bring it
// into line.
bool ConfereQuantidadeDaLinha(plat::ClientDataSet& l) {
  const plat::Decimal q = CampoDaLinha(l, "QUANTIDADE").AsDecimal();
  if (!CampoDaLinha(l, "QUANTIDADE").IsNull() && q.sign() > 0 && q <= CampoDaLinha(l, "QUANTANTERIOR").AsDecimal())
    return true;
  plat::ShowWarning(MensagemQuantidadeInvalida);
  l.Edit();
  CampoDaLinha(l, "QUANTIDADE").SetAsDecimal(CampoDaLinha(l, "QUANTANTERIOR").AsDecimal());
  l.Post();
  return false;
}

// Shows no message and corrects nothing, unlike ConfereQuantidadeDaLinha. It moves the current row
// as it goes, and a dataset without lines gives true, so a caller that needs at least one line
// must check that itself.
bool QuantidadesDasLinhasValidas(plat::ClientDataSet& l) {
  for (l.First(); !l.Eof(); l.Next()) {
    const plat::Decimal q = CampoDaLinha(l, "QUANTIDADE").AsDecimal();
    if (q.sign() <= 0 || q > CampoDaLinha(l, "QUANTANTERIOR").AsDecimal()) return false;
  }
  return true;
}

void OfereceRestanteDaLinha(plat::ClientDataSet& l, int Linha, const plat::Decimal& Restante, bool RemoveSemResto) {
  l.SetRecNo(Linha + 1);
  if (RemoveSemResto && Restante.sign() <= 0) {
    l.Delete();
    return;
  }
  // Quantity, limit and value change in one edit so that they agree: with 5 picked and 3 returned
  // elsewhere, Restante is 2 and both QUANTIDADE and QUANTANTERIOR become 2. A remainder of 0 kept
  // without RemoveSemResto is later refused by QuantidadesDasLinhasValidas.
  l.Edit();
  CampoDaLinha(l, "QUANTIDADE").SetAsDecimal(Restante);
  CampoDaLinha(l, "QUANTANTERIOR").SetAsDecimal(Restante);
  CampoDaLinha(l, "VALORCDESC").SetAsDecimal(ValorDevolvido(Restante, CampoDaLinha(l, "VALORUNITCDESC").AsDecimal()));
  l.Post();
}

bool AtalhosDaDevolucao(plat::FormKey& Key, QPushButton* Inserir, QPushButton* Gravar, QPushButton* Cancelar) {
  QPushButton* botao = Key.key == Qt::Key_F4   ? Inserir
                       : Key.key == Qt::Key_F7 ? Gravar
                       : Key.key == Qt::Key_F8 ? Cancelar
                                               : nullptr;
  if (!botao) return false;
  // The key counts as handled even when its button is disabled, so nothing else acts on it.
  Key.handled = true;
  if (botao->isEnabled()) botao->click();
  return true;
}

// The total and the buttons are not refreshed here; a true result tells the caller that a line
// went and they may need it.
bool TiraLinhaDaDevolucao(plat::ClientDataSet& Itens) {
  if (Itens.IsEmpty()) {
    plat::ShowError(QStringLiteral("Banco de dados vazio!"));
    return false;
  }
  if (!plat::AskYesNo(QStringLiteral("Deseja apagar o item selecionado?"))) return false;
  Itens.Delete();
  return true;
}

bool ConfirmaAbandonoDaDevolucao() {
  return plat::AskYesNo(
      QStringLiteral("Os dados estão sendo alterados no momento !\rDeseja realmente CANCELAR AS ALTERAÇÕES feitas ?"));
}

// Call it once per screen, since a second call would make each click run its handler twice. The
// callbacks are copied, so the caller's structure may go, but each one must be set: calling an
// empty std::function throws. Dono is the context of the connections, which end when it is
// destroyed.
void LigaTelaDevolucao(QWidget* Dono, const TTelaDevolucao& t, const TAcoesTelaDevolucao& a) {
  QObject::connect(t.TirarItem, &QAction::triggered, Dono, [f = a.Tirar] { f(); });
  QObject::connect(t.Grid_RelacaoProd, &QWidget::customContextMenuRequested, Dono,
                   [t, pode = a.PodeTirar](const QPoint& p) {
                     // Asked each time the menu opens, so the action follows the state of the
                     // window at that moment.
                     t.TirarItem->setEnabled(pode());
                     // A scroll area reports this point in the coordinates of its viewport, so
                     // mapping from the grid itself would shift the menu by the header and frame.
                     t.PopupMenu1->popup(t.Grid_RelacaoProd->viewport()->mapToGlobal(p));
                   });
  QObject::connect(t.Inserir, &QPushButton::clicked, Dono, [f = a.Inserir] { f(); });
  QObject::connect(t.BT_INSERIR, &QPushButton::clicked, Dono, [f = a.Escolher] { f(); });
  QObject::connect(t.Gravar, &QPushButton::clicked, Dono, [f = a.Gravar] { f(); });
  QObject::connect(t.Cancelar, &QPushButton::clicked, Dono, [f = a.Cancelar] { f(); });
  QObject::connect(t.Sair, &QPushButton::clicked, Dono, [f = a.Sair] { f(); });
}

void EscapeNaGradeDaDevolucao(plat::ClientDataSet& Itens, plat::DBGrid* Grade, QWidget* BotaoEscolher) {
  if (Itens.State() != plat::DataSetState::Browse) Itens.Cancel();
  const QModelIndex i = Grade->currentIndex();
  // The column is -1 when no cell is current, so that case goes to the button as well. From column
  // 3 the cursor goes to column 2.
  if (i.column() <= 0)
    BotaoEscolher->setFocus();
  else
    Grade->setCurrentIndex(i.siblingAtColumn(i.column() - 1));
}
