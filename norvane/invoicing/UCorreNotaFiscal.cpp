/*
 * Collects the data of a correction letter and hands it to TFrmImpCorreNotaFiscal for preview. The
 * caller fills the read-only header through PreencheNota, which also keeps the address line, town
 * line and issue date in private fields; the user fills the eight code and text rows.
 * bt_salvarClick then copies all of it, with the company's town and state and today's date, into a
 * fresh letter object. Nothing is written to the database here.
 */
#include "norvane/invoicing/UCorreNotaFiscal.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/invoicing/UImpCorreNotaFiscal.h"
#include "platform/db/Connection.h"
#include "platform/sys/Clock.h"
#include "norvane/core/U_Principal.h"

REGISTRA_FORMULARIO(TFrmCorreNotaFiscal);

TFrmCorreNotaFiscal::TFrmCorreNotaFiscal(QWidget* parent) : plat::Form(parent) {
  setObjectName(QStringLiteral("FrmCorreNotaFiscal"));
  setCaption(QStringLiteral("Carta Correção Nota Fiscal"));
  setDefaultCloseAction(plat::CloseAction::Free);
  setKeyPreview(true);
  setEnterMovesFocus(true);
  auto* raiz = new QVBoxLayout(this);
  auto* cab = new QGridLayout;
  auto campo = [this, cab](const QString& Rotulo, const char* Nome, int Coluna) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(Nome));
    e->setReadOnly(true);
    cab->addWidget(new QLabel(Rotulo, this), 0, Coluna);
    cab->addWidget(e, 1, Coluna);
    return e;
  };
  Edit_Cliente = campo(QStringLiteral("CLIENTE"), "Edit_Cliente", 0);
  Edit_NumNota = campo(QStringLiteral("Nº NOTA"), "Edit_NumNota", 1);
  Edit_Serie = campo(QStringLiteral("SÉRIE"), "Edit_Serie", 2);
  EDIT_DATA = campo(QStringLiteral("DATA"), "EDIT_DATA", 3);
  raiz->addLayout(cab);
  // The items the letter can point to, as the letter prints them.
  auto* lista = new QGroupBox(QStringLiteral("COD / ESPECIFICAÇÕES"), this);
  auto* gl = new QGridLayout(lista);
  const QStringList& itens = ItensCartaCorrecao();
  // Twelve items to a column, numbered from 01: index 12 is shown as 13 at row 0 of the second
  // column.
  for (int i = 0; i < itens.size(); ++i)
    gl->addWidget(new QLabel(QStringLiteral("%1  %2").arg(i + 1, 2, 10, QLatin1Char('0')).arg(itens[i]), lista), i % 12,
                  i / 12);
  raiz->addWidget(lista);
  auto* linhas = new QGroupBox(QStringLiteral("ITEM / RETIFICAÇÕES A SEREM FEITAS"), this);
  auto* ll = new QGridLayout(linhas);
  for (int i = 0; i < 8; ++i) {
    Codigos[std::size_t(i)] = new QLineEdit(linhas);
    Codigos[std::size_t(i)]->setObjectName(QStringLiteral("Edit%1").arg(3 + 2 * i));
    // Two characters are enough for the two-digit codes shown in the list above.
    Codigos[std::size_t(i)]->setMaxLength(2);
    Codigos[std::size_t(i)]->setMaximumWidth(40);
    Textos[std::size_t(i)] = new QLineEdit(linhas);
    Textos[std::size_t(i)]->setObjectName(QStringLiteral("Edit%1").arg(4 + 2 * i));
    for (QLineEdit* e : {Codigos[std::size_t(i)], Textos[std::size_t(i)]})
      connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
        // setText moves the cursor to the end, so the position is kept and put back to allow
        // typing in the middle of a text. It does not emit textEdited, so this handler is not
        // called again by its own change.
        const int p = e->cursorPosition();
        e->setText(t.toUpper());
        e->setCursorPosition(p);
      });
    ll->addWidget(Codigos[std::size_t(i)], i, 0);
    ll->addWidget(Textos[std::size_t(i)], i, 1);
  }
  raiz->addWidget(linhas);
  auto* botoes = new QHBoxLayout;
  bt_salvar = new QPushButton(QStringLiteral("Imprimir"), this);
  bt_salvar->setObjectName(QStringLiteral("bt_salvar"));
  bt_cancel = new QPushButton(QStringLiteral("Sair"), this);
  bt_cancel->setObjectName(QStringLiteral("bt_cancel"));
  botoes->addStretch();
  botoes->addWidget(bt_salvar);
  botoes->addWidget(bt_cancel);
  raiz->addLayout(botoes);
  connect(bt_salvar, &QPushButton::clicked, this, &TFrmCorreNotaFiscal::bt_salvarClick);
  connect(bt_cancel, &QPushButton::clicked, this, &TFrmCorreNotaFiscal::bt_cancelClick);
  AplicaSkin(this);
}

TFrmCorreNotaFiscal::~TFrmCorreNotaFiscal() {
  // The registered window is cleared only when it is this one, so destroying another instance
  // leaves the registration of the open one alone.
  if (Formulario(QStringLiteral("TFrmCorreNotaFiscal")) == this)
    DefineFormulario(QStringLiteral("TFrmCorreNotaFiscal"), nullptr);
}

void TFrmCorreNotaFiscal::PreencheNota(const QString& Cliente, const QString& NumNota, const QString& Serie,
                                       const QDate& Emissao, const QString& LinhaEndereco, const QString& LinhaCidade) {
  Edit_Cliente->setText(Cliente);
  Edit_NumNota->setText(NumNota);
  Edit_Serie->setText(Serie);
  // The date itself is kept for the letter, since EDIT_DATA holds only its text, which is empty
  // for an invalid date.
  emissao_ = Emissao;
  EDIT_DATA->setText(Emissao.isValid() ? Emissao.toString(QStringLiteral("dd/MM/yyyy")) : QString());
  endereco_ = LinhaEndereco;
  cidade_ = LinhaCidade;
}

void TFrmCorreNotaFiscal::bt_salvarClick() {
  TFrmImpCorreNotaFiscal carta;
  // The main window's company table is used when it is open and has a row; otherwise the
  // connection is asked, and with neither the letter's town and state keep their defaults.
  if (FrmPrincipal && FrmPrincipal->tb_empresa.Active() && !FrmPrincipal->tb_empresa.IsEmpty()) {
    carta.CidadeEmpresa = FrmPrincipal->tb_empresa.FieldByName(QStringLiteral("CIDADE")).AsString();
    carta.UFEmpresa = FrmPrincipal->tb_empresa.FieldByName(QStringLiteral("UF")).AsString();
  } else if (plat::Connection* c = FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr) {
    if (c->isOpen())
      if (const std::optional<plat::Record> e = c->queryOne("SELECT CIDADE, UF FROM EMPRESA")) {
        carta.CidadeEmpresa = (*e)[0].asString();
        carta.UFEmpresa = (*e)[1].asString();
      }
  }
  carta.DataImpressao = plat::Clock::Date();
  carta.Cliente = Edit_Cliente->text();
  carta.LinhaEndereco = endereco_;
  carta.LinhaCidade = cidade_;
  carta.NumNota = Edit_NumNota->text();
  carta.Serie = Edit_Serie->text();
  carta.Emissao = emissao_;
  // All eight rows are passed in order, blank ones included.
  for (std::size_t i = 0; i < 8; ++i) carta.Correcoes.emplace_back(Codigos[i]->text(), Textos[i]->text());
  // The letter is a local object and needs its fields set before this call.
  carta.Visualiza(this);
}

void TFrmCorreNotaFiscal::bt_cancelClick() { close(); }

void TFrmCorreNotaFiscal::formKeyDown(plat::FormKey& Key) {
  if (Key.isEscape()) {
    Key.handled = true;
    close();
  }
}

void TFrmCorreNotaFiscal::formActivate() { Codigos[0]->setFocus(); }
