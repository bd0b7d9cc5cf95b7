#include "norvane/customers_products/UAtivarRelacionamento.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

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
  auto* raiz = new QVBoxLayout(this);
  auto* nome = new QLabel(this->Controle() ? this->Controle()->NomeClienteAtual() : QString(), this);
  nome->setObjectName(QStringLiteral("Lb_Cliente"));
  raiz->addWidget(nome);
  Pn_Relacionamento = new QLabel(this);
  Pn_Relacionamento->setObjectName(QStringLiteral("Pn_Relacionamento"));
  raiz->addWidget(Pn_Relacionamento);
  auto* botoes = new QHBoxLayout;
  btn_ativar = new QPushButton(QStringLiteral("Ativar Relacionamento"), this);
  btn_ativar->setObjectName(QStringLiteral("btn_ativar"));
  btn_imprimir = new QPushButton(QStringLiteral("Imprimir Etiqueta"), this);
  btn_imprimir->setObjectName(QStringLiteral("btn_imprimir"));
  btn_imprimir->setEnabled(false);
  bt_resgatar = new QPushButton(QStringLiteral("Resgatar"), this);
  bt_resgatar->setObjectName(QStringLiteral("bt_resgatar"));
  for (QPushButton* b : {btn_ativar, btn_imprimir, bt_resgatar}) botoes->addWidget(b);
  raiz->addLayout(botoes);
  connect(btn_ativar, &QPushButton::clicked, this, &TFrmAtivarRelacionamento::btn_ativarClick);
  connect(btn_imprimir, &QPushButton::clicked, this, &TFrmAtivarRelacionamento::btn_imprimirClick);
  connect(bt_resgatar, &QPushButton::clicked, this, &TFrmAtivarRelacionamento::bt_resgatarClick);
  Conclui(botoes);
  MostraRelacionamento();
}

void TFrmAtivarRelacionamento::MostraRelacionamento() {
  if (!Controle() || Controle()->RelacionamentoAtivoAtual() != QLatin1String("S")) return;
  const QDate validade = Controle()->ValidadeAtual();
  btn_ativar->setText(QStringLiteral("Reativar"));
  Pn_Relacionamento->setText(QStringLiteral("O Relacionamento está ativado com validade até ") +
                             validade.toString(QStringLiteral("dd/MM/yyyy")));
  btn_imprimir->setEnabled(true);
  btn_ativar->setEnabled(PodeEstenderRelacionamento(QStringLiteral("S"), validade));
}

void TFrmAtivarRelacionamento::btn_ativarClick() {
  TFrmControleDePontuacao* c = Controle();
  if (!c || !c->CdClienteAtual()) return;
  const QDate nova = NovaValidadeRelacionamento(c->RelacionamentoAtivoAtual(), c->ValidadeAtual());
  if (!plat::AskYesNo(PerguntaAtivacao(nova), plat::DialogKind::Information)) return;
  const TAtivacao a = AtivaRelacionamento(*c->Conexao(), c->CdClienteAtual());
  c->AtualizaClienteAtual();
  c->TotalizaPontuacaoCliente();
  if (!a.Ativado) return;
  MostraRelacionamento();
  btn_imprimirClick();
}

void TFrmAtivarRelacionamento::btn_imprimirClick() {
  TFrmControleDePontuacao* c = Controle();
  if (!c || !c->CdClienteAtual()) return;
  ImprimeRelatorioFidelidade(QStringLiteral("FrmAtivaRelacionamento.rav"),
                             {{QStringLiteral("CDCLIENTE"), ZerosAEsquerda(13, QString::number(c->CdClienteAtual()))},
                              {QStringLiteral("NOME_CLIENTE"), c->NomeClienteAtual()}},
                             {});
}

void TFrmAtivarRelacionamento::bt_resgatarClick() { AbreDialogoPontuacao(QStringLiteral("TFrmResgatarPremiacao")); }
