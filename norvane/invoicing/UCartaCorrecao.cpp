/*
 * Shows the correction letter window for one invoice, sends the letter and prints it once
 * registered. The constructor fills the read-only key, issuer and letter number from the invoice's
 * current row. Sending goes through EnviaCartaCorrecao with the NF-e component and connection of
 * the invoice window, held by reference in nota_, so that window must outlive this one. Only a
 * registered result reaches the log, the printing and the disabling of the button.
 */
#include "norvane/invoicing/UCartaCorrecao.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/USplash.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/invoicing/UEventosNFe.h"
#include "norvane/invoicing/UNotaFiscalEditavel.h"
#include "norvane/nfe_services/NfxNFe.h"
#include "norvane/nfe_services/NfxNFeDANFERaveCB.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"

TFrmCartaCorrecao::TFrmCartaCorrecao(TFrmNotaFiscalEditavel& Nota, QWidget* parent) : plat::Form(parent), nota_(Nota) {
  setObjectName(QStringLiteral("FrmCartaCorrecao"));
  setCaption(QStringLiteral("Carta de Correção NF-e"));
  // Closing destroys the window, so a pointer to it must not be used afterwards.
  setDefaultCloseAction(plat::CloseAction::Free);
  auto* v = new QVBoxLayout(this);
  v->addWidget(new QLabel(QStringLiteral("Carta de Correção"), this));
  auto* g = new QGridLayout;
  Edt_Chave = new QLineEdit(this);
  Edt_Cnpj = new QLineEdit(this);
  Edt_Numero = new QLineEdit(this);
  Edt_Chave->setObjectName(QStringLiteral("Edt_Chave"));
  Edt_Cnpj->setObjectName(QStringLiteral("Edt_Cnpj"));
  Edt_Numero->setObjectName(QStringLiteral("Edt_Numero"));
  QFont negrito = Edt_Chave->font();
  negrito.setBold(true);
  Edt_Chave->setFont(negrito);
  int linha = 0;
  for (auto [rotulo, edit] : {std::pair{"CHAVE NFE", Edt_Chave}, {"CNPJ EMITENTE", Edt_Cnpj}, {"Nº CARTA", Edt_Numero}}) {
    edit->setReadOnly(true);
    g->addWidget(new QLabel(QString::fromUtf8(rotulo), this), linha, 0);
    g->addWidget(edit, linha++, 1);
  }
  v->addLayout(g);
  auto* grupo = new QGroupBox(QStringLiteral("TEXTO DA CARTA DE CORREÇÃO"), this);
  auto* gl = new QVBoxLayout(grupo);
  Mem_Texto = new QPlainTextEdit(grupo);
  Mem_Texto->setObjectName(QStringLiteral("Mem_Texto"));
  gl->addWidget(Mem_Texto);
  v->addWidget(grupo);
  auto* botoes = new QHBoxLayout;
  Bt_Sair = new QPushButton(QStringLiteral("&Sair"), this);
  Bt_Sair->setToolTip(QStringLiteral("Fecha esta Janela "));
  Bt_EnviarCarta = new QPushButton(QStringLiteral("&Enviar Carta"), this);
  Bt_EnviarCarta->setObjectName(QStringLiteral("Bt_EnviarCarta"));
  Bt_EnviarCarta->setToolTip(QStringLiteral("Envia NFE"));
  botoes->addWidget(Bt_Sair);
  botoes->addWidget(Bt_EnviarCarta);
  v->addLayout(botoes);
  auto* respostas = new QGroupBox(QStringLiteral("RESPOSTAS"), this);
  auto* rl = new QVBoxLayout(respostas);
  MemoResp = new QPlainTextEdit(respostas);
  MemoResp->setObjectName(QStringLiteral("MemoResp"));
  MemoResp->setReadOnly(true);
  rl->addWidget(MemoResp);
  v->addWidget(respostas);
  connect(Bt_Sair, &QPushButton::clicked, this, &QWidget::close);
  connect(Bt_EnviarCarta, &QPushButton::clicked, this, &TFrmCartaCorrecao::Bt_EnviarCartaClick);

  // Skips the first three characters of the stored value, the prefix before the digits of the
  // access key.
  const QString chave = Nota.Tb_NotaSaida.FieldByName(QStringLiteral("CHAVEACESSONFE")).AsString().trimmed().mid(3);
  Edt_Chave->setText(chave);
  // In the NF-e key layout, two digits of state and four of year and month come first, so the
  // issuer's 14-digit CNPJ starts at index 6.
  Edt_Cnpj->setText(chave.mid(6, 14));
  Edt_Numero->setText(QString::number(
      SequenciaDaCarta(Nota.Conexao(), int(Nota.Tb_NotaSaida.FieldByName(QStringLiteral("CDNOTASAIDA")).AsInteger()))));
  AplicaSkin(this);
}

void TFrmCartaCorrecao::Bt_EnviarCartaClick() {
  MostraSplash(QStringLiteral("Conectando ..."));
  TRespostaEventoNFe r;
  try {
    r = EnviaCartaCorrecao(nota_.Nota(), nota_.NfxNFe(), nota_.Conexao(),
                           TextoDaCartaCorrecao(Mem_Texto->toPlainText().split(QLatin1Char('\n'))));
  } catch (...) {
    // The splash is closed on the failing path too, before the exception goes on to the caller;
    // otherwise it would stay on screen.
    FechaSplash();
    throw;
  }
  FechaSplash();
  // A refusal is shown as an error and any other unregistered result as a warning. Both return
  // with the text intact and the button enabled, so the user can correct and send again.
  if (r.Resultado == TResultadoEventoNFe::Recusado) {
    plat::ShowError(r.Mensagem);
    return;
  }
  if (r.Resultado != TResultadoEventoNFe::Registrado) {
    plat::ShowWarning(r.Mensagem);
    return;
  }
  MemoResp->clear();
  for (const QString& l : r.Log) MemoResp->appendPlainText(l);
  // From now on this invoice window's DANFE is the code-drawn printer.
  nota_.NfxNFe().SetDANFE(nota_.NfxNFeDANFERaveCB);
  // Without an event in the component there is nothing to print, but the letter still counts as
  // sent.
  if (nota_.NfxNFe().EventoNFe.evento.Count() > 0) {
    // The letter is already registered here, so a printing failure becomes a warning and must not
    // look like a failed send.
    try {
      if (nota_.DANFEEmPDF)
        nota_.NfxNFeDANFERaveCB->ImprimirEventoPDF(nullptr);
      else
        nota_.NfxNFe().ImprimirLoteEventos();
    } catch (const std::exception& e) {
      plat::ShowWarning(QStringLiteral("Carta de correção registrada, mas não impressa: ") + QString::fromUtf8(e.what()));
    }
  }
  // Reached even when printing failed, so this window cannot send the registered letter a second
  // time.
  Bt_EnviarCarta->setEnabled(false);
}

void TFrmCartaCorrecao::formKeyDown(plat::FormKey& Key) {
  if (Key.isEscape()) {
    // Marks the key as handled before closing, so Escape is not processed again elsewhere.
    Key.handled = true;
    close();
  }
}
