/*
 * Shows how the loyalty relationship of one customer stands and lets the user activate or extend
 * it. The customer is not held here: the values are read from the Controle window each time they
 * are needed. MostraRelacionamento turns them into button states and text, so after a change that
 * window must be refreshed before it is called again, as btn_ativarClick does.
 */
#include "norvane/customers_products/UAtivarRelacionamento.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QPushButton>

#include "norvane/core/U_Biblioteca.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/customers_products/U_Fidelidade.h"
#include "norvane/customers_products/U_RelatoriosFidelidade.h"
#include "platform/ui/Dialogs.h"

REGISTRA_FORMULARIO(TFrmAtivarRelacionamento);

TFrmAtivarRelacionamento::TFrmAtivarRelacionamento(TFrmControleDePontuacao* Controle, QWidget* parent)
    : TDialogoPontuacao(Controle, parent) {
  setObjectName(QStringLiteral("FrmAtivarRelacionamento"));
  setCaption(QStringLiteral("Ativar Relacionamento"));
  auto* nome = new QLabel(this->Controle() ? this->Controle()->NomeClienteAtual() : QString(), this);
  nome->setObjectName(QStringLiteral("Lb_Cliente"));
  Raiz()->addWidget(nome);
  Pn_Relacionamento = new QLabel(this);
  Pn_Relacionamento->setObjectName(QStringLiteral("Pn_Relacionamento"));
  Raiz()->addWidget(Pn_Relacionamento);
  btn_ativar = NovoBotao(QStringLiteral("Ativar Relacionamento"), QStringLiteral("btn_ativar"), [this] { btn_ativarClick(); });
  btn_imprimir = NovoBotao(QStringLiteral("Imprimir Etiqueta"), QStringLiteral("btn_imprimir"), [this] { btn_imprimirClick(); });
  // Printing stays off until MostraRelacionamento finds an active relationship.
  btn_imprimir->setEnabled(false);
  bt_resgatar = NovoBotao(QStringLiteral("Resgatar"), QStringLiteral("bt_resgatar"), [this] { bt_resgatarClick(); });
  Conclui();
  MostraRelacionamento();
}

void TFrmAtivarRelacionamento::MostraRelacionamento() {
  // For a relationship that is not active the method leaves the widgets as they are, which on
  // opening means the state set by the constructor.
  if (!Controle() || Controle()->RelacionamentoAtivoAtual() != QLatin1String("S")) return;
  const QDate validade = Controle()->ValidadeAtual();
  btn_ativar->setText(QStringLiteral("Reativar"));
  Pn_Relacionamento->setText(QStringLiteral("O Relacionamento está ativado com validade até ") +
                             validade.toString(QStringLiteral("dd/MM/yyyy")));
  btn_imprimir->setEnabled(true);
  // Reactivation is offered only while the current validity still allows an extension; otherwise
  // the button is greyed out.
  btn_ativar->setEnabled(PodeEstenderRelacionamento(QStringLiteral("S"), validade));
}

void TFrmAtivarRelacionamento::btn_ativarClick() {
  TFrmControleDePontuacao* c = Controle();
  // A customer code of 0 means that no customer is selected.
  if (!c || !c->CdClienteAtual()) return;
  // This date only feeds the question; AtivaRelacionamento receives the connection and the
  // customer code, not the date.
  const QDate nova = NovaValidadeRelacionamento(c->RelacionamentoAtivoAtual(), c->ValidadeAtual());
  if (!plat::AskYesNo(PerguntaAtivacao(nova), plat::DialogKind::Information)) return;
  const TAtivacao a = AtivaRelacionamento(*c->Conexao(), c->CdClienteAtual());
  // The control window is refreshed before the result is tested, so it is brought up to date even
  // when nothing was activated.
  c->AtualizaClienteAtual();
  c->TotalizaPontuacaoCliente();
  if (!a.Ativado) return;
  MostraRelacionamento();
  btn_imprimirClick();
}

void TFrmAtivarRelacionamento::btn_imprimirClick() {
  TFrmControleDePontuacao* c = Controle();
  if (!c || !c->CdClienteAtual()) return;
  // The code is padded to 13 digits: customer 1234 goes to the report as 0000000001234.
  ImprimeRelatorioFidelidade(QStringLiteral("FrmAtivaRelacionamento.rav"),
                             {{QStringLiteral("CDCLIENTE"), ZerosAEsquerda(13, QString::number(c->CdClienteAtual()))},
                              {QStringLiteral("NOME_CLIENTE"), c->NomeClienteAtual()}},
                             {});
}

void TFrmAtivarRelacionamento::bt_resgatarClick() { AbreDialogoPontuacao(QStringLiteral("TFrmResgatarPremiacao")); }
