/*
 * Builds the window of paper actions for the invoice row loaded in the invoice window. It keeps no
 * invoice data of its own: the print, cancel and letter handlers read janela_->Tb_NotaSaida and
 * return quietly when the window is gone, the dataset is closed or it holds no row. Cancelling
 * checks the stored NF-e state before it hands over to the window's CancelaNota. Printing again
 * depends on the global NumeroNotaConfirmado, cleared before the number window opens and tested
 * once it closes.
 */
#include "norvane/invoicing/UNotaFiscalEditavel_NFNormal.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/USplash.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/invoicing/UCorreNotaFiscal.h"
#include "norvane/invoicing/UNotaFiscalEditavel.h"
#include "norvane/invoicing/UNotaFiscalEditavelImpressao.h"
#include "norvane/invoicing/UNotaFiscalEditavelNumero.h"
#include "norvane/invoicing/UNotaFiscalSaida.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Modal.h"

// The factory gives null while no invoice window exists, since the form would have no row to work
// on; whoever creates the form by name must accept that.
static const TRegistroFormulario RegistroNFNormal("TFrmNotaFiscalEditavel_NFNormal", [] {
  return FrmNotaFiscalEditavel() ? new TFrmNotaFiscalEditavel_NFNormal() : nullptr;
});

const QString AvisoNotaJaCancelada = QStringLiteral("Esta Nota ja foi Cacelada!");
const QString AvisoCancelaPelaNFe = QStringLiteral(
    "Esta Nota Fiscal foi enviada à SEFAZ como NF-e e não pode ser cancelada aqui.\r"
    "Cancele-a em \"Opções NF-Eletrônica\", que envia o evento de cancelamento à SEFAZ.");

QString PerguntaCancelaNotaPapel(const QString& Numero) {
  return QStringLiteral("As notas Canceladas não poderão ser recuperadas.\r\rDeseja realmente Cancelar a Nota Fiscal Nº [ ") +
         Numero + QStringLiteral(" ]?");
}

// The window passed in wins; without one the global invoice window is used. janela_ is a QPointer,
// so it turns null if that window is destroyed first, which is why the handlers test it again.
TFrmNotaFiscalEditavel_NFNormal::TFrmNotaFiscalEditavel_NFNormal(TFrmNotaFiscalEditavel* Janela, QWidget* parent)
    : plat::Form(parent), janela_(Janela ? Janela : FrmNotaFiscalEditavel()) {
  setObjectName(QStringLiteral("FrmNotaFiscalEditavel_NFNormal"));
  setCaption(QStringLiteral("Opções Nota Fiscal"));
  setDefaultCloseAction(plat::CloseAction::Free);
  setKeyPreview(true);
  setEnterMovesFocus(true);
  auto* raiz = new QVBoxLayout(this);
  auto* caixa = new QGroupBox(QStringLiteral("NOTA FISCAL"), this);
  auto* g = new QGridLayout(caixa);
  Edit_NumNota = new QLineEdit(caixa);
  Edit_NumNota->setObjectName(QStringLiteral("Edit_NumNota"));
  Edit_Cliente = new QLineEdit(caixa);
  Edit_Cliente->setObjectName(QStringLiteral("Edit_Cliente"));
  // Both edits show a copy of the row, so typing in them would not reach the dataset.
  for (QLineEdit* e : {Edit_NumNota, Edit_Cliente}) e->setReadOnly(true);
  g->addWidget(new QLabel(QStringLiteral(" Nº NF"), caixa), 0, 0);
  g->addWidget(Edit_NumNota, 1, 0);
  g->addWidget(new QLabel(QStringLiteral("CLIENTE"), caixa), 0, 1);
  g->addWidget(Edit_Cliente, 1, 1);
  raiz->addWidget(caixa);
  bt_ReImprimeNF = new QPushButton(QStringLiteral("&ReImprimir NF"), this);
  bt_ReImprimeNF->setObjectName(QStringLiteral("bt_ReImprimeNF"));
  Bt_CANCELAR = new QPushButton(QStringLiteral("&Cancelar Nota Fiscal"), this);
  Bt_CANCELAR->setObjectName(QStringLiteral("Bt_CANCELAR"));
  Bt_CartaCorrecao = new QPushButton(QStringLiteral("&Carta de Correção"), this);
  Bt_CartaCorrecao->setObjectName(QStringLiteral("Bt_CartaCorrecao"));
  bt_sair = new QPushButton(QStringLiteral("&Sair"), this);
  bt_sair->setObjectName(QStringLiteral("bt_sair"));
  for (QPushButton* b : {bt_ReImprimeNF, Bt_CANCELAR, Bt_CartaCorrecao, bt_sair}) raiz->addWidget(b);
  connect(bt_ReImprimeNF, &QPushButton::clicked, this, &TFrmNotaFiscalEditavel_NFNormal::bt_ReImprimeNFClick);
  connect(Bt_CANCELAR, &QPushButton::clicked, this, &TFrmNotaFiscalEditavel_NFNormal::Bt_CANCELARClick);
  connect(Bt_CartaCorrecao, &QPushButton::clicked, this, &TFrmNotaFiscalEditavel_NFNormal::Bt_CartaCorrecaoClick);
  connect(bt_sair, &QPushButton::clicked, this, &TFrmNotaFiscalEditavel_NFNormal::bt_sairClick);
  // Copied once, at opening. Later only the number is refreshed, after a reprint.
  if (janela_ && janela_->Tb_NotaSaida.Active() && !janela_->Tb_NotaSaida.IsEmpty()) {
    Edit_NumNota->setText(janela_->Tb_NotaSaida.FieldByName(QStringLiteral("NUMNOTA")).AsString());
    Edit_Cliente->setText(janela_->Tb_NotaSaida.FieldByName(QStringLiteral("NOME")).AsString());
  }
  AplicaSkin(this);
}

void TFrmNotaFiscalEditavel_NFNormal::bt_ReImprimeNFClick() {
  if (!janela_ || !janela_->Tb_NotaSaida.Active() || janela_->Tb_NotaSaida.IsEmpty()) return;
  plat::ClientDataSet& nota = janela_->Tb_NotaSaida;
  // For this customer the row enters edit mode before the number window receives the same dataset.
  if (ClienteEspecifico == QLatin1String("FALGORIVANTERA") && !EstaEditando(nota)) nota.Edit();
  // Cleared first, so a 1 left over from an earlier check cannot let this print through.
  NumeroNotaConfirmado = 0;
  {
    auto* numero = new TFrmNotaFiscalEditavelNumero(nota, this);
    plat::ShowModal(numero);
    delete numero;
  }
  if (NumeroNotaConfirmado == 1) TFrmNotaFiscalEditavelImpressao::ImprimeNotaDaJanela(*janela_);
  // ConcluiImpressao tests the same flag to advance a separate counter, so it is cleared only
  // after the print call has returned.
  NumeroNotaConfirmado = 0;
  // Tested again because the modal window ran in between; the number shown may have changed there.
  if (janela_ && janela_->Tb_NotaSaida.Active() && !janela_->Tb_NotaSaida.IsEmpty())
    Edit_NumNota->setText(janela_->Tb_NotaSaida.FieldByName(QStringLiteral("NUMNOTA")).AsString());
}

void TFrmNotaFiscalEditavel_NFNormal::Bt_CANCELARClick() {
  if (!janela_ || !janela_->Tb_NotaSaida.Active() || janela_->Tb_NotaSaida.IsEmpty()) return;
  const plat::Value cd = janela_->Tb_NotaSaida.FieldByName(QStringLiteral("CDNOTASAIDA")).AsValue();
  // Read from the database, because the row in memory may be older than the state stored since it
  // was opened.
  const std::optional<plat::Record> r = janela_->Conexao().queryOne(
      "SELECT ENVIADOSEFAZ, PROTOCOLOENVIONFE, SITUACAONFE, SITUACAO, NUMNOTA FROM NOTASAIDA WHERE CDNOTASAIDA = :C",
      {{"C", cd}});
  const QString situacaoNFe = r ? (*r)[2].asString().trimmed() : QString();
  // One sign is enough: an empty protocol with SITUACAONFE 'A' still stops here. State 'R' is not
  // in the list, so it passes unless one of the other two signs is present.
  if (r && ((*r)[0].asString().trimmed() == QLatin1String("S") || !(*r)[1].asString().trimmed().isEmpty() ||
            QStringList{QStringLiteral("E"), QStringLiteral("A"), QStringLiteral("D"), QStringLiteral("C")}.contains(situacaoNFe))) {
    plat::ShowWarning(AvisoCancelaPelaNFe);
    return;
  }
  // MarcaCanceladaNaUnidade stores this 'S'. It is read from the loaded row, not from the query
  // above.
  if (janela_->Tb_NotaSaida.FieldByName(QStringLiteral("SITUACAO")).AsString().trimmed() == QLatin1String("S")) {
    plat::ShowWarning(AvisoNotaJaCancelada);
    return;
  }
  if (!plat::AskYesNo(PerguntaCancelaNotaPapel(janela_->Tb_NotaSaida.FieldByName(QStringLiteral("NUMNOTA")).AsString()),
                      plat::DialogKind::Warning))
    return;
  janela_->CancelaNota();
}

void TFrmNotaFiscalEditavel_NFNormal::Bt_CartaCorrecaoClick() {
  if (!janela_ || !janela_->Tb_NotaSaida.Active() || janela_->Tb_NotaSaida.IsEmpty()) return;
  // A letter window already open is filled again instead of opening a second one. The cast leaves
  // null when the factory gives nothing or another class, and then nothing is shown.
  TFrmCorreNotaFiscal* carta = Formulario<TFrmCorreNotaFiscal>(QStringLiteral("TFrmCorreNotaFiscal"));
  if (!carta) carta = qobject_cast<TFrmCorreNotaFiscal*>(CriaFormulario(QStringLiteral("TFrmCorreNotaFiscal")));
  if (!carta) return;
  const plat::ClientDataSet& n = janela_->Tb_NotaSaida;
  auto t = [&n](const char* c) { return n.FieldByName(QString::fromLatin1(c)).AsString(); };
  // The series comes from the configuration, not from the invoice row.
  const QString serie = janela_->Conexao().scalar("SELECT SERIE_NOTASAIDA FROM CONFIGURACAO").asString();
  // The address parts are joined with fixed separators: "Rua A", "10" and "Centro" become "Rua A,
  // 10 - Centro". An empty part still leaves its separator.
  carta->PreencheNota(Edit_Cliente->text(), Edit_NumNota->text(), serie,
                      n.FieldByName(QStringLiteral("DTEMISSAO")).AsValue().asDate(),
                      t("ENDERECO") + QStringLiteral(", ") + t("ENDER_NUMERO") + QStringLiteral(" - ") + t("BAIRRO"),
                      t("MUNICIPIO") + QStringLiteral(" - ") + t("UF"));
  carta->show();
}

void TFrmNotaFiscalEditavel_NFNormal::bt_sairClick() { close(); }

void TFrmNotaFiscalEditavel_NFNormal::formKeyDown(plat::FormKey& Key) {
  if (Key.isEscape()) {
    Key.handled = true;
    close();
  }
}

// The splash is closed before the base class handles the close action.
void TFrmNotaFiscalEditavel_NFNormal::formClose(plat::CloseAction& Action) {
  FechaSplash();
  plat::Form::formClose(Action);
}
