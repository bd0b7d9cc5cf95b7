/*
 * Takes typed product lines for an order window and keeps them in that window's Tb_ItensPVNaoCad,
 * which the grid here shows directly. GravarClick checks the boxes, recomputes the total, takes a
 * key from the database and posts one row; ApagarEsteItemClick deletes the current row. The dialog
 * has no list of its own, so both act at once on the order's dataset, and the order window must
 * outlive the dialog.
 */
#include "norvane/sales/UItemEstoqueMedio.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/U_Biblioteca.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/sales/UPedidoVenda.h"
#include "norvane/sales/U_TelasVenda.h"
#include "platform/db/Connection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"

// Pedido must not be null: the grid is bound to its dataset here, and the later methods use the
// same pointer without a test.
TFrmItemEstoqueMedio::TFrmItemEstoqueMedio(TFrmPedidoVenda* Pedido, QWidget* parent)
    : plat::Form(parent), pedido_(Pedido) {
  setObjectName(QStringLiteral("FrmItemEstoqueMedio"));
  setCaption(QStringLiteral("Informe o Produto não Cadastrado"));
  setKeyPreview(true);
  setDefaultCloseAction(plat::CloseAction::Free);
  resize(640, 360);
  auto* raiz = new QVBoxLayout(this);
  auto* campos = new QGridLayout;
  EDIT_CODIGO = NovaCaixaTexto(this, "EDIT_CODIGO", 60);
  EDIT_DESCRICAO = NovaCaixaTexto(this, "EDIT_DESCRICAO", 60);
  EDIT_QUANTIDADE = NovaCaixaTexto(this, "EDIT_QUANTIDADE", 15);
  EDIT_VALORUNITARIO = NovaCaixaTexto(this, "EDIT_VALORUNITARIO", 15);
  EDIT_TOTAL = NovaCaixaTexto(this, "EDIT_TOTAL");
  EDIT_TOTAL->setReadOnly(true);
  EDIT_TOTAL->setFocusPolicy(Qt::NoFocus);
  // rotulos and edits are read with the same index, so they need equal length and order: index 2
  // puts QUANTIDADE in row 0 and its box in row 1 of column 2.
  const QStringList rotulos = {QStringLiteral("CÓDIGO"), QStringLiteral("DESCRIÇÃO"), QStringLiteral("QUANTIDADE"),
                               QStringLiteral("VL. UNITÁRIO"), QStringLiteral("TOTAL")};
  const QList<QLineEdit*> edits = {EDIT_CODIGO, EDIT_DESCRICAO, EDIT_QUANTIDADE, EDIT_VALORUNITARIO, EDIT_TOTAL};
  for (int i = 0; i < edits.size(); ++i) {
    campos->addWidget(new QLabel(rotulos[i], this), 0, i);
    campos->addWidget(edits[i], 1, i);
  }
  raiz->addLayout(campos);
  MaiusculasAoDigitar(EDIT_DESCRICAO);
  connect(EDIT_QUANTIDADE, &QLineEdit::editingFinished, this, [this] { CalculaTotal(); });
  connect(EDIT_VALORUNITARIO, &QLineEdit::editingFinished, this, [this] { CalculaTotal(); });
  Grid_Itens = new plat::DBGrid(this);
  Grid_Itens->setObjectName(QStringLiteral("Grid_Itens"));
  Grid_Itens->setDataSource(new plat::DataSource(&pedido_->Tb_ItensPVNaoCad, this));
  Grid_Itens->setColumns({{QStringLiteral("NUMORIGINAL"), 18, QStringLiteral("CÓDIGO")},
                          {QStringLiteral("DESCRICAO"), 40, QStringLiteral("DESCRIÇÃO")},
                          {QStringLiteral("QUANTIDADE"), 8, QStringLiteral("QUANT.")},
                          {QStringLiteral("VALORUNITARIO"), 10, QStringLiteral("VL. UNIT.")},
                          {QStringLiteral("VALORTOTAL"), 10, QStringLiteral("TOTAL")}});
  Grid_Itens->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // With this policy Qt builds the context menu from the actions added to the grid; without it
  // apagar would not appear on a right click.
  Grid_Itens->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* apagar = new QAction(QStringLiteral("Apagar este item"), Grid_Itens);
  connect(apagar, &QAction::triggered, this, [this] { ApagarEsteItemClick(); });
  Grid_Itens->addAction(apagar);
  raiz->addWidget(Grid_Itens, 1);
  auto* botoes = new QHBoxLayout;
  Bt_Gravar = NovoBotao(this, "Bt_Gravar", QStringLiteral("&Gravar"));
  Bt_Fechar = NovoBotao(this, "Bt_Fechar", QStringLiteral("&Fechar"));
  botoes->addStretch(1);
  botoes->addWidget(Bt_Gravar);
  botoes->addWidget(Bt_Fechar);
  raiz->addLayout(botoes);
  connect(Bt_Gravar, &QPushButton::clicked, this, [this] { GravarClick(); });
  connect(Bt_Fechar, &QPushButton::clicked, this, [this] { close(); });
  AplicaSkin(this);
}

// The grid is deleted first, while its data source, a child of the form destroyed only after this
// body, still exists.
TFrmItemEstoqueMedio::~TFrmItemEstoqueMedio() { delete Grid_Itens; }

// Gives a total only when quantity and price are both above zero, otherwise zero. Halves of a cent
// round away from zero: 3 at 1.335 is 4.005 and becomes 4.01.
void TFrmItemEstoqueMedio::CalculaTotal() {
  const plat::Decimal q = TextoParaValor(EDIT_QUANTIDADE->text());
  const plat::Decimal p = TextoParaValor(EDIT_VALORUNITARIO->text());
  const plat::Decimal t =
      q.sign() > 0 && p.sign() > 0 ? (q * p).rounded(2, plat::Rounding::HalfAwayFromZero) : plat::Decimal();
  EDIT_TOTAL->setText(FormataValor(t, 2));
}

void TFrmItemEstoqueMedio::GravarClick() {
  const QString descricao = EDIT_DESCRICAO->text().trimmed();
  const QString quantidade = EDIT_QUANTIDADE->text().trimmed();
  const QString preco = EDIT_VALORUNITARIO->text().trimmed();
  if (descricao.isEmpty() && quantidade.isEmpty() && preco.isEmpty()) {
    Bt_Fechar->setFocus();
    return;
  }
  QString recusa;
  // The first rule broken supplies the message. Blank is tested before the value so that each case
  // gets its own text: a quantity of 0 is not blank and falls to the third rule. A price is
  // refused only when blank.
  if (descricao.isEmpty())
    recusa = QStringLiteral("A descrição não pode ficar em branco!");
  else if (quantidade.isEmpty())
    recusa = QStringLiteral("A quantidade não pode ficar em branco!");
  else if (TextoParaValor(quantidade).sign() <= 0)
    recusa = QStringLiteral("A quantidade não pode ser menor ou igual a zero!");
  else if (preco.isEmpty())
    recusa = QStringLiteral("O valor unitário não pode ficar em branco!");
  if (!recusa.isEmpty()) {
    plat::ShowWarning(recusa);
    EDIT_QUANTIDADE->setFocus();
    return;
  }
  // VALORTOTAL is read back from EDIT_TOTAL below, so the box is brought up to date first instead
  // of relying on editingFinished.
  CalculaTotal();
  plat::ClientDataSet& t = pedido_->Tb_ItensPVNaoCad;
  // The key is taken only after the checks, so a refused line uses up no number.
  const plat::Value chave = pedido_->Conexao().execute("EXECUTE PROCEDURE SP_GEN_ITENSPVNAOCAD_ID").outputs["ID"];
  t.Append();
  t.FieldByName(QStringLiteral("CDITEMPVNAOCAD")).SetValue(chave);
  t.FieldByName(QStringLiteral("CDPEDIDOVENDA"))
      .SetValue(pedido_->Tb_PedidoVenda.FieldByName(QStringLiteral("CDPEDIDOVENDA")).AsValue());
  t.FieldByName(QStringLiteral("DESCRICAO")).SetAsString(Esquerda(descricao, 50));
  t.FieldByName(QStringLiteral("NUMORIGINAL")).SetAsString(Esquerda(EDIT_CODIGO->text().trimmed(), 18));
  t.FieldByName(QStringLiteral("QUANTIDADE")).SetAsDecimal(TextoParaValor(quantidade));
  t.FieldByName(QStringLiteral("VALORUNITARIO")).SetAsDecimal(TextoParaValor(preco));
  t.FieldByName(QStringLiteral("VALORTOTAL")).SetAsDecimal(TextoParaValor(EDIT_TOTAL->text()));
  t.Post();
  for (QLineEdit* e : {EDIT_CODIGO, EDIT_DESCRICAO, EDIT_QUANTIDADE, EDIT_VALORUNITARIO, EDIT_TOTAL}) e->clear();
  EDIT_CODIGO->setFocus();
}

void TFrmItemEstoqueMedio::ApagarEsteItemClick() {
  plat::ClientDataSet& t = pedido_->Tb_ItensPVNaoCad;
  if (!t.Active() || t.IsEmpty()) return;
  if (!plat::AskYesNo(QStringLiteral("Deseja realmente deletar este produto?"))) return;
  t.Delete();
}

// Esc closes the dialog only from the code box; with the focus elsewhere it goes to selectNext
// instead.
void TFrmItemEstoqueMedio::formKeyPress(plat::FormKey& Key) {
  if (!Key.isEscape()) return;
  Key.handled = true;
  if (QApplication::focusWidget() == EDIT_CODIGO)
    close();
  else
    selectNext(nullptr, false);
}
