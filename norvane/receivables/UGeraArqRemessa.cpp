/*
 * Collects a file name and a layout for a remittance and has the duplicates window generate it.
 * The dialog writes no file itself: GerarRemessaClick passes the dialog to lista_, which can read
 * the choices through its public members. The tag has to be set before that click, as it picks the
 * list. lista_ is only pointed to and must outlive the dialog.
 */
#include "norvane/receivables/UGeraArqRemessa.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/receivables/URelDuplicatasAEnviar.h"
#include "platform/ui/Dialogs.h"

TFrmGeraArqRemessa::TFrmGeraArqRemessa(TFrmRelDuplicatasAEnviar* Lista, QWidget* parent)
    : plat::Form(parent), lista_(Lista) {
  setCaption(QStringLiteral("Gerar Arquivo Remessa"));
  auto* raiz = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  g->addWidget(new QLabel(QStringLiteral("Nome do arquivo remessa"), this), 0, 0, 1, 2);
  Edit_NomeArquivo = new QLineEdit(this);
  Edit_NomeArquivo->setObjectName(QStringLiteral("Edit_NomeArquivo"));
  Bt_Procurar = new QPushButton(QStringLiteral("Procurar"), this);
  g->addWidget(Edit_NomeArquivo, 1, 0);
  g->addWidget(Bt_Procurar, 1, 1);
  g->addWidget(new QLabel(QStringLiteral("Layout do arquivo remessa (será ignorado se o banco oferecer apenas uma opção)"), this),
               2, 0, 1, 2);
  Cmb_Layout = new QComboBox(this);
  Cmb_Layout->addItems({QStringLiteral("CNAB240"), QStringLiteral("CNAB400"), QStringLiteral("Outro")});
  g->addWidget(Cmb_Layout, 3, 0, 1, 2);
  raiz->addLayout(g);
  Bt_GerarRemessa = new QPushButton(QStringLiteral("&Gerar Remessa"), this);
  raiz->addWidget(Bt_GerarRemessa);
  raiz->addWidget(new QLabel(QStringLiteral("Relatório do arquivo retorno"), this));
  Memo_Relatorio = new QPlainTextEdit(this);
  Memo_Relatorio->setReadOnly(true);
  raiz->addWidget(Memo_Relatorio, 1);

  // Set in the constructor as a replaceable function, so ProcurarClick can run without a real
  // dialog.
  EscolheArquivo = [this](const QString& Proposto) {
    // The dialog asks before a file of that name is overwritten.
    return QFileDialog::getSaveFileName(this, QStringLiteral("Gerar arquivo remessa em"), Proposto);
  };
  connect(Bt_Procurar, &QPushButton::clicked, this, [this] { ProcurarClick(); });
  connect(Bt_GerarRemessa, &QPushButton::clicked, this, [this] { GerarRemessaClick(); });
  AplicaSkin(this);
  resize(560, 380);
}

// Maps by position, so the order of the items added to Cmb_Layout must match these cases. Index 0
// and an empty selection both give CNAB240.
gb::TgbLayoutArquivo TFrmGeraArqRemessa::Layout() const {
  switch (Cmb_Layout->currentIndex()) {
    case 1: return gb::laCNAB400;
    case 2: return gb::laOutro;
    default: return gb::laCNAB240;
  }
}

// The reverse of Layout(), with the same positions; a value other than the two tested selects
// "CNAB240".
void TFrmGeraArqRemessa::SetLayout(gb::TgbLayoutArquivo Layout) {
  Cmb_Layout->setCurrentIndex(Layout == gb::laCNAB400 ? 1 : Layout == gb::laOutro ? 2 : 0);
}

void TFrmGeraArqRemessa::ProcurarClick() {
  const QString escolhido = EscolheArquivo(Edit_NomeArquivo->text());
  // A cancelled dialog keeps the name already typed and leaves procurou_ as it was.
  if (escolhido.isEmpty()) return;
  Edit_NomeArquivo->setText(escolhido);
  procurou_ = true;
}

void TFrmGeraArqRemessa::GerarRemessaClick() {
  // Tag 2 takes the sent duplicates; any other value, not just 1, takes the printed ones.
  const int gerados = lista_->GeraArquivoRemessa(tag() == 2 ? lista_->Tb_Enviados : lista_->Tb_Impressos, *this);
  // With no title generated there is no success box, but the dialog closes all the same.
  if (gerados > 0)
    plat::ShowInformation(QStringLiteral(" Remessa Gerada com Sucesso %1 Boletos gerados \r\r Abra o sistema do banco para enviar a remessa gerada!")
                              .arg(gerados));
  close();
}

void TFrmGeraArqRemessa::formKeyDown(plat::FormKey& Key) {
  if (Key.isEscape()) {
    Key.handled = true;
    close();
  }
}
