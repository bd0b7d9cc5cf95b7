/*
 * Collects a dependant's name, notes, kind and fingerprint, then passes them to the customer
 * register that is open. Reading must come before saving: Bt_LerDigitalClick stores the template
 * in DigitalCadastro and raises LeituraEfetuada, which BTSalvarClick requires. The template itself
 * travels through the shared variable DigitalLida, which LeDigitalDoCadastro empties before the
 * fingerprint dialog runs and inspects afterwards.
 */
#include "norvane/customers_products/UCadDigital.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/customers_products/UBiometriaStatus.h"
#include "norvane/customers_products/UCadCliente.h"
#include "norvane/customers_products/UInsereLinhasCliente.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Modal.h"

REGISTRA_FORMULARIO(TFrmCadDigital);

TFrmCadDigital::TFrmCadDigital(QWidget* parent) : plat::Form(parent) {
  setObjectName(QStringLiteral("FrmCadDigital"));
  setCaption(QStringLiteral("Cadastro de Impressão Digital"));
  setKeyPreview(true);
  setDefaultCloseAction(plat::CloseAction::Free);
  auto* raiz = new QVBoxLayout(this);
  raiz->addWidget(new QLabel(QStringLiteral("NOME DO CLIENTE *"), this));
  EditNome = new QLineEdit(this);
  EditNome->setObjectName(QStringLiteral("EditNome"));
  EditNome->setMaxLength(80);
  raiz->addWidget(EditNome);
  raiz->addWidget(new QLabel(QStringLiteral("OBSERVAÇÕES"), this));
  MemoOBS = new QPlainTextEdit(this);
  MemoOBS->setObjectName(QStringLiteral("MemoOBS"));
  raiz->addWidget(MemoOBS);
  auto* grupo = new QGroupBox(QStringLiteral("TIPO DE IMPRESSÃO DIGITAL *"), this);
  auto* tipos = new QHBoxLayout(grupo);
  // Pointers to members let one loop create the five buttons and fill their fields. Sharing the
  // parent grupo makes the buttons mutually exclusive, and the caption is also data: BTSalvarClick
  // passes it on as the dependant's kind.
  for (auto [membro, texto] : {std::pair{&TFrmCadDigital::Rb_Conjuge, "Cônjuge"}, std::pair{&TFrmCadDigital::Rb_PaiMae, "Pai/Mãe"},
                               std::pair{&TFrmCadDigital::Rb_Outro, "Outro"}, std::pair{&TFrmCadDigital::Rb_Filho, "Filho(a)"},
                               std::pair{&TFrmCadDigital::Rb_Propria, "Própria"}}) {
    this->*membro = new QRadioButton(QString::fromUtf8(texto), grupo);
    tipos->addWidget(this->*membro);
  }
  raiz->addWidget(grupo);
  const TControlesLeitura c = MontaControlesLeitura(this, raiz);
  ImgAtencao = c.ImgAtencao;
  LbAtencao = c.LbAtencao;
  Bt_LerDigital = c.Bt_LerDigital;
  BTSalvar = c.BTSalvar;
  BT_Cancelar = c.BT_Cancelar;
  connect(Bt_LerDigital, &QPushButton::clicked, this, [this] { Bt_LerDigitalClick(); });
  connect(BTSalvar, &QPushButton::clicked, this, [this] { BTSalvarClick(); });
  AplicaSkin(this);
}

// The widgets belong to Form through Qt parenting; the returned structure merely carries pointers
// for the caller to copy into its own fields.
TControlesLeitura MontaControlesLeitura(QWidget* Form, QBoxLayout* Raiz) {
  TControlesLeitura c;
  auto* aviso = new QHBoxLayout;
  c.ImgAtencao = new QLabel(QStringLiteral("!"), Form);
  c.LbAtencao = new QLabel(QStringLiteral("ATENÇÃO!!! Leitura de Impressão ") + QStringLiteral("\r\n") +
                               QStringLiteral("Digital ainda não foi efetuada!!"),
                           Form);
  c.LbAtencao->setObjectName(QStringLiteral("LbAtencao"));
  aviso->addWidget(c.ImgAtencao);
  aviso->addWidget(c.LbAtencao, 1);
  Raiz->addLayout(aviso);
  auto* botoes = new QHBoxLayout;
  c.Bt_LerDigital = new QPushButton(QStringLiteral("LER DIGITAIS"), Form);
  c.BTSalvar = new QPushButton(QStringLiteral("SALVAR"), Form);
  c.BT_Cancelar = new QPushButton(QStringLiteral("CANCELAR"), Form);
  for (QPushButton* b : {c.Bt_LerDigital, c.BTSalvar, c.BT_Cancelar}) botoes->addWidget(b);
  Raiz->addLayout(botoes);
  QObject::connect(c.BT_Cancelar, &QPushButton::clicked, Form, [Form] { Form->close(); });
  return c;
}

bool LeDigitalDoCadastro(QLabel* Aviso, QLabel* Alerta, QByteArray& Digital) {
  // Emptied first so that a template left from an earlier reading cannot pass for the result of
  // this one.
  DigitalLida.clear();
  // The form may be destroyed while it closes. QPointer then turns null, so the delete below runs
  // just when the object still exists.
  QPointer<TFrmBiometriaStatus> leitura = new TFrmBiometriaStatus;
  leitura->ModoBiometria = 1;
  plat::ShowModal(leitura);
  if (leitura) delete leitura.data();
  if (DigitalLida.isEmpty()) {
    plat::ShowInformation(QStringLiteral("Erro na leitura! Tente Novamente."));
    return false;
  }
  Aviso->setStyleSheet(QStringLiteral("color: blue"));
  Aviso->setText(QStringLiteral("Leitura completa. Clique no botão") + QStringLiteral("\r\n") +
                 QStringLiteral("\"Salvar\" para finalizar."));
  Alerta->hide();
  // Digital is written on success alone, so a failed second reading leaves the caller's earlier
  // template in place.
  Digital = DigitalLida;
  return true;
}

void SaiDoCadastroSemLeitura(QWidget* Form) {
  if (plat::AskYesNo(QStringLiteral("Algum dado não foi lido. Se sair, perderá todos os dados.") + QStringLiteral("\r\n") +
                     QStringLiteral("Deseja realmente sair?")))
    Form->close();
  else
    plat::ShowWarning(QStringLiteral("Verifique se todos os dados estão completos!!"));
}

void TFrmCadDigital::Bt_LerDigitalClick() {
  // The flag is raised but not lowered after a failure: with one good reading and then a failed
  // one, the first template can still be saved.
  if (LeDigitalDoCadastro(LbAtencao, ImgAtencao, DigitalCadastro)) LeituraEfetuada = true;
}

void TFrmCadDigital::BTSalvarClick() {
  QString tipo;
  // At most one button is checked, so an empty tipo means that no kind was chosen.
  for (QRadioButton* r : {Rb_Conjuge, Rb_PaiMae, Rb_Outro, Rb_Filho, Rb_Propria})
    if (r->isChecked()) tipo = r->text();
  TFrmCadCliente* cad = CadastroClienteAberto();
  // A closed customer register counts as missing data too, since there would be nowhere to add the
  // dependant.
  if (!LeituraEfetuada || EditNome->text().trimmed().isEmpty() || tipo.isEmpty() || !cad) {
    SaiDoCadastroSemLeitura(this);
    return;
  }
  // The name is passed as typed; trimming serves just the emptiness test above.
  cad->AdicionaDependente(EditNome->text(), tipo, MemoOBS->toPlainText(), DigitalCadastro);
  plat::ShowInformation(QStringLiteral("Dados Salvos com sucesso!!!"));
  close();
}

// Cancelling, a completed save and a confirmed exit all call close(), so the work of closing is
// kept here once.
void TFrmCadDigital::formClose(plat::CloseAction& Action) {
  EsvaziaVariavelDoFormulario(this);
  Action = plat::CloseAction::Free;
}
