/*
 * Lets the user pick one of the active credit accounts and returns its number. EscolheCaixa counts
 * the active accounts, clears ContaCreditoEscolhida and shows the dialog until that global is no
 * longer 0. The dialog answers only through the global, which Escolhe writes just before closing.
 * Grid rows and contas_ are filled in the same loop, so a row number is also the index of its
 * account.
 */
#include "norvane/receivables/URecebimentoEscolheCaixa.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Modal.h"

int ContaCreditoEscolhida = 0;

const QString MensagemSemCaixaAtivo =
    QStringLiteral("Não existe caixa ativo para o lançamento! Cadastre ou ative um caixa antes de efetuar o"
                   " recebimento. Nada foi gravado.");

TFrmRecebimentoEscolheCaixa::TFrmRecebimentoEscolheCaixa(plat::Connection& Conexao, QWidget* parent)
    : plat::Form(parent) {
  setObjectName(QStringLiteral("FrmRecebimentoEscolheCaixa"));
  setCaption(QStringLiteral("Escolha o Caixa"));
  setDefaultCloseAction(plat::CloseAction::Free);
  auto* l = new QVBoxLayout(this);
  Grid_Caixas = new QTableWidget(0, 1, this);
  Grid_Caixas->setObjectName(QStringLiteral("Grid_Caixas"));
  Grid_Caixas->setHorizontalHeaderLabels({QStringLiteral("CAIXA")});
  Grid_Caixas->horizontalHeader()->setStretchLastSection(true);
  Grid_Caixas->setSelectionBehavior(QAbstractItemView::SelectRows);
  Grid_Caixas->setSelectionMode(QAbstractItemView::SingleSelection);
  Grid_Caixas->setEditTriggers(QAbstractItemView::NoEditTriggers);
  l->addWidget(Grid_Caixas);
  l->addWidget(Bt_OK = new QPushButton(QStringLiteral("&OK"), this));
  Bt_OK->setObjectName(QStringLiteral("Bt_OK"));
  // Each account is appended to contas_ and to the grid in the same turn; reordering the grid
  // alone would make Escolhe return another row's account.
  for (const auto& r : Conexao.query("SELECT NUMCONTACRED, NOME FROM CONTA_CREDITO WHERE ATIVO = 'S' ORDER BY NOME")) {
    contas_.push_back(int(r[0].asInt()));
    const int i = Grid_Caixas->rowCount();
    Grid_Caixas->insertRow(i);
    Grid_Caixas->setItem(i, 0, new QTableWidgetItem(r[1].asString()));
  }
  if (!contas_.empty()) Grid_Caixas->selectRow(0);
  connect(Bt_OK, &QPushButton::clicked, this, &TFrmRecebimentoEscolheCaixa::Escolhe);
  connect(Grid_Caixas, &QTableWidget::cellDoubleClicked, this, [this] { Escolhe(); });
}

TFrmRecebimentoEscolheCaixa::~TFrmRecebimentoEscolheCaixa() = default;

int TFrmRecebimentoEscolheCaixa::Contas() const { return int(contas_.size()); }

void TFrmRecebimentoEscolheCaixa::Escolhe() {
  const int l = Grid_Caixas->currentRow();
  // With no current row currentRow gives -1; the dialog then stays open and the global keeps its
  // value.
  if (l < 0 || l >= int(contas_.size())) return;
  ContaCreditoEscolhida = contas_[std::size_t(l)];
  close();
}

void TFrmRecebimentoEscolheCaixa::formKeyDown(plat::FormKey& Key) {
  // Enter chooses only while the grid has the focus; elsewhere the key is left unhandled here.
  if (Key.isEnter() && focusWidget() == Grid_Caixas) {
    Key.handled = true;
    Escolhe();
  }
}

int EscolheCaixa(plat::Connection& Conexao) {
  const auto ativos = Conexao.scalar("SELECT COUNT(*) FROM CONTA_CREDITO WHERE ATIVO = 'S'");
  if (ativos.asInt() == 0) {
    plat::ShowWarning(MensagemSemCaixaAtivo);
    return 0;
  }
  // Without this reset an earlier choice would end the loop before it began and be returned for
  // this receipt.
  ContaCreditoEscolhida = 0;
  while (ContaCreditoEscolhida == 0) plat::ShowModal(new TFrmRecebimentoEscolheCaixa(Conexao));
  return ContaCreditoEscolhida;
}
