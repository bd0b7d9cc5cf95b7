/*
 * Builds a series of payables for one document in memory and stores them together on request.
 * GerarClick turns the fields into instalments and appends them to linhas_, MostraLista copies
 * that list to the grid, and GravarClick hands it to GravaNovosAPagar. Habilita switches the
 * window between editing and idle: Novo opens a document, while a successful Gravar or a Cancelar
 * ends it.
 */
#include "norvane/purchasing/UGeraAPagarAvulso.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "norvane/core/U_Biblioteca.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/purchasing/UContasPagar.h"
#include "norvane/purchasing/UFavorecidoAPagar.h"
#include "norvane/purchasing/UPainelContasAPagar.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/Dialogs.h"

// Builds the fields, connects the buttons and opens a first blank document.
TFrmGeraAPagarAvulso::TFrmGeraAPagarAvulso(plat::Connection& Conexao, QWidget* parent)
    : plat::Form(parent), conexao_(Conexao) {
  setObjectName(QStringLiteral("FrmGeraAPagarAvulso"));
  setCaption(QStringLiteral("Gera Contas a Pagar"));
  auto* raiz = new QVBoxLayout(this);
  raiz->addWidget(new QLabel(QStringLiteral("Geração de Contas a Pagar"), this));
  auto* barra = new QHBoxLayout;
  Bt_Novo = new QPushButton(QStringLiteral("Novo"), this);
  Bt_Gravar = new QPushButton(QStringLiteral("Gravar"), this);
  Bt_Cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
  Bt_Sair = new QPushButton(QStringLiteral("Sair"), this);
  for (QPushButton* b : {Bt_Novo, Bt_Gravar, Bt_Cancelar, Bt_Sair}) barra->addWidget(b);
  raiz->addLayout(barra);

  auto* campos = new QFormLayout;
  Edit_NumDoc = new QLineEdit(this);
  Edit_NumDoc->setMaxLength(TamanhoNumDocumento);
  Dt_Emissao = new plat::DBDateEdit(this);
  Edit_Descricao = new QLineEdit(this);
  Edit_Descricao->setMaxLength(60);
  campos->addRow(QStringLiteral("Nº DOCUM"), Edit_NumDoc);
  campos->addRow(QStringLiteral("DATA EMISSÃO"), Dt_Emissao);
  campos->addRow(QStringLiteral("DESCRIÇÃO"), Edit_Descricao);
  Favorecido = new TFavorecidoAPagar(Conexao, this);
  // These pointers are shortcuts to widgets that belong to Favorecido; they must not be deleted or
  // given another parent here.
  Rb_Fornecedor = Favorecido->Rb_Fornecedor;
  Rb_Transportadora = Favorecido->Rb_Transportadora;
  Rb_Outro = Favorecido->Rb_Outro;
  Lkp_Fornecedor = Favorecido->Lkp_Fornecedor;
  Lkp_Transportadora = Favorecido->Lkp_Transportadora;
  Edit_Outro = Favorecido->Edit_Outro;
  campos->addRow(Favorecido);
  Painel_Contas = new TPainelContasAPagar(Conexao, this);
  campos->addRow(Painel_Contas);
  Edit_ValorTotal = new QLineEdit(this);
  Edit_Prazo = new QLineEdit(this);
  Edit_Parcelas = new QLineEdit(this);
  campos->addRow(QStringLiteral("VALOR TOTAL"), Edit_ValorTotal);
  campos->addRow(QStringLiteral("PRAZO "), Edit_Prazo);
  campos->addRow(QStringLiteral("QUANT PARCELAS"), Edit_Parcelas);
  raiz->addLayout(campos);
  auto* acoes = new QHBoxLayout;
  Bt_Gerar = new QPushButton(QStringLiteral("&Gerar"), this);
  Bt_Apagar = new QPushButton(QStringLiteral("&Apagar"), this);
  acoes->addWidget(Bt_Gerar);
  acoes->addWidget(Bt_Apagar);
  raiz->addLayout(acoes);
  raiz->addWidget(new QLabel(QStringLiteral("  Contas A Pagar"), this));
  Grid = new QTableWidget(0, 5, this);
  Grid->setHorizontalHeaderLabels({QStringLiteral("PARCELA"), QStringLiteral("Nº DOC"), QStringLiteral("NOME"),
                                   QStringLiteral("DATA VECTO"), QStringLiteral("VALOR")});
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  raiz->addWidget(Grid, 1);

  connect(Bt_Novo, &QPushButton::clicked, this, [this] { NovoClick(); });
  connect(Bt_Gravar, &QPushButton::clicked, this, [this] { GravarClick(); });
  connect(Bt_Cancelar, &QPushButton::clicked, this, [this] { CancelarClick(); });
  connect(Bt_Sair, &QPushButton::clicked, this, [this] { close(); });
  connect(Bt_Gerar, &QPushButton::clicked, this, [this] { GerarClick(); });
  connect(Bt_Apagar, &QPushButton::clicked, this, [this] { ApagarClick(); });
  // The activated signal fires on a choice by the user and not on setCurrentIndex, so selecting a
  // carrier from code does not overwrite the term through this connection.
  connect(Lkp_Transportadora, qOverload<int>(&QComboBox::activated), this, [this](int i) { EscolheTransportadora(i); });
  AplicaSkin(this);
  // NovoClick touches nearly every widget, so it must come after they have all been created.
  NovoClick();
}

TFrmGeraAPagarAvulso::~TFrmGeraAPagarAvulso() = default;

// Novo is enabled exactly when the others are not, so a document in progress must be stored or
// cancelled before the next. Bt_Sair is left out and stays usable in both states.
void TFrmGeraAPagarAvulso::Habilita(bool Editando) {
  for (QWidget* w : std::initializer_list<QWidget*>{Edit_NumDoc, Dt_Emissao, Edit_Descricao, Favorecido, Painel_Contas,
                                                     Edit_ValorTotal, Edit_Prazo, Edit_Parcelas, Bt_Gerar, Bt_Apagar})
    w->setEnabled(Editando);
  Bt_Gravar->setEnabled(Editando);
  Bt_Cancelar->setEnabled(Editando);
  Bt_Novo->setEnabled(!Editando);
}

// The grid does not follow linhas_ by itself: code that changes the list calls this to redraw it.
// The rows are rebuilt from the list, and the table takes ownership of the new items and frees
// those they replace.
void TFrmGeraAPagarAvulso::MostraLista() {
  Grid->setRowCount(int(linhas_.size()));
  for (int i = 0; i < int(linhas_.size()); ++i) {
    const TNovoAPagar& n = linhas_[size_t(i)];
    const QStringList t = {QString::number(n.NumParcela), n.NumDocumento, n.NomeFornecedor,
                           n.Vencimento.toString(QStringLiteral("dd/MM/yyyy")), FormataValor(n.Valor, 2)};
    for (int c = 0; c < t.size(); ++c) Grid->setItem(i, c, new QTableWidgetItem(t[c]));
  }
}

void TFrmGeraAPagarAvulso::NovoClick() {
  linhas_.clear();
  MostraLista();
  for (QLineEdit* e : {Edit_NumDoc, Edit_Descricao, Edit_ValorTotal, Edit_Prazo, Edit_Parcelas}) e->clear();
  Dt_Emissao->setDate(QDate());
  Painel_Contas->Limpa();
  // Choosing the supplier kind also clears the three payee fields, which is why Edit_Outro is
  // missing from the loop above.
  EscolheTipo(0);
  Habilita(true);
  // A disabled field cannot take the focus, so Habilita has to run first.
  Edit_NumDoc->setFocus();
}

void TFrmGeraAPagarAvulso::EscolheTipo(int Tipo) { Favorecido->EscolheTipo(Tipo); }

// The carrier's term replaces whatever was typed in Edit_Prazo. An index of -1 clears the
// selection and leaves the term alone.
void TFrmGeraAPagarAvulso::EscolheTransportadora(int Indice) {
  Lkp_Transportadora->setCurrentIndex(Indice);
  if (Indice >= 0) Edit_Prazo->setText(Favorecido->PrazoDaTransportadora(Indice));
}

// Returns false, with the reason shown and the list unchanged, when the typed values give no valid
// parameters.
bool TFrmGeraAPagarAvulso::GerarClick() {
  QString mensagem;
  const auto p = LeParametrosSerie(Dt_Emissao->date(), Edit_ValorTotal->text(), Edit_Prazo->text(),
                                   Edit_Parcelas->text(), mensagem);
  if (!p) {
    plat::ShowInformation(mensagem);
    return false;
  }
  // Payee, description and accounts are common to the series, so they are filled once and copied
  // into each instalment; number, document, due date and value then differ per line.
  TNovoAPagar modelo;
  Favorecido->Escreve(modelo);
  modelo.Descricao = Edit_Descricao->text();
  Painel_Contas->EscreveContas(modelo);
  for (const TParcelaSerie& s : SerieAPagar(Edit_NumDoc->text(), *p)) {
    TNovoAPagar n = modelo;
    n.NumParcela = s.NumParcela;
    n.NumDocumento = s.NumDocumento;
    n.Vencimento = s.Vencimento;
    n.Valor = s.Valor;
    // Lines are added to those already there: two runs of 3 instalments leave 6 to be stored
    // together. Apagar empties the list for a fresh start.
    linhas_.push_back(n);
  }
  MostraLista();
  return true;
}

void TFrmGeraAPagarAvulso::ApagarClick() {
  linhas_.clear();
  MostraLista();
}

// Returns true only when the list was stored. An empty list returns false without a message.
bool TFrmGeraAPagarAvulso::GravarClick() {
  if (linhas_.empty()) return false;
  try {
    GravaNovosAPagar(conexao_, linhas_);
  } catch (const plat::DbError& e) {
    // On a database error the list and the enabled fields stay as they are, so the user can
    // correct them and press Gravar again.
    plat::ShowWarning(QStringLiteral("Não foi possível gravar as parcelas: nada foi gravado.") + QChar(13) +
                      QString::fromStdString(e.what()));
    return false;
  }
  // Emptying the list keeps the same instalments from being stored twice. The grid is not redrawn,
  // so they remain on view until Novo or Cancelar.
  linhas_.clear();
  Habilita(false);
  return true;
}

void TFrmGeraAPagarAvulso::CancelarClick() {
  linhas_.clear();
  MostraLista();
  // Edit_Outro is cleared by hand because EscolheTipo is not called here. The issue date, the
  // accounts and the payee kind keep their values until Novo resets them.
  for (QLineEdit* e : {Edit_NumDoc, Edit_Descricao, Edit_ValorTotal, Edit_Prazo, Edit_Parcelas, Edit_Outro}) e->clear();
  Habilita(false);
}

// Escape leaves through the same close() as Bt_Sair; other keys are not marked as handled.
void TFrmGeraAPagarAvulso::formKeyDown(plat::FormKey& Key) {
  if (Key.isEscape()) {
    Key.handled = true;
    close();
  }
}
