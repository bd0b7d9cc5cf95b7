/*
 * Lets the user change one account payable at a time while moving through the rows of the list
 * form that opened it. The list's data set supplies only the position and the key; the row itself
 * is read again from the database into linha_, which fills the fields and decides what may be
 * edited. The form alternates between browsing and editing: MostraLinha loads a row and closes the
 * fields, AlterarClick opens them, and saving or cancelling comes back through MostraLinha. Saving
 * passes on both the row as it was read and the new values.
 */
#include "norvane/purchasing/UAlteraContasAPagar.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "norvane/core/U_Biblioteca.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/purchasing/UCadApagar.h"
#include "norvane/purchasing/UContasPagar.h"
#include "norvane/purchasing/UFavorecidoAPagar.h"
#include "norvane/purchasing/UPainelContasAPagar.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/Dialogs.h"

// Keeps a reference to the list, not a copy, so the list must outlive this form. Moving here also
// moves the list's own current row.
TFrmAlteraContasAPagar::TFrmAlteraContasAPagar(TFrmCadApagar& Lista, QWidget* parent)
    : plat::Form(parent), lista_(Lista) {
  setObjectName(QStringLiteral("FrmAlteraContasAPagar"));
  setCaption(QStringLiteral("Alteração de Contas a Pagar"));
  plat::Connection& conexao = Lista.Conexao();
  auto* raiz = new QVBoxLayout(this);
  auto* barra = new QHBoxLayout;
  const auto botao = [&](const char* texto) {
    auto* b = new QPushButton(QString::fromUtf8(texto), this);
    barra->addWidget(b);
    return b;
  };
  Bt_Alterar = botao("Alterar");
  Bt_Gravar = botao("Gravar");
  Bt_Cancelar = botao("Cancelar");
  Bt_Primeiro = botao("Primeiro");
  Bt_Anterior = botao("Anterior");
  Bt_Proximo = botao("Próximo");
  Bt_Ultimo = botao("Último");
  Bt_Sair = botao("Sair");
  raiz->addLayout(barra);
  auto* campos = new QFormLayout;
  Edit_NumDoc = new QLineEdit(this);
  Edit_NumDoc->setMaxLength(TamanhoNumDocumento);
  Dt_Vencto = new plat::DBDateEdit(this);
  Edit_Descricao = new QLineEdit(this);
  Edit_Descricao->setMaxLength(60);
  Edit_Valor = new QLineEdit(this);
  Edit_NumParcela = new QLineEdit(this);
  campos->addRow(QStringLiteral("Nº DOCUM"), Edit_NumDoc);
  campos->addRow(QStringLiteral("DATA VENCTO"), Dt_Vencto);
  campos->addRow(QStringLiteral("DESCRIÇÃO"), Edit_Descricao);
  campos->addRow(QStringLiteral("VALOR"), Edit_Valor);
  campos->addRow(QStringLiteral("Nº PARCELA"), Edit_NumParcela);
  Favorecido = new TFavorecidoAPagar(conexao, this);
  campos->addRow(Favorecido);
  Painel_Contas = new TPainelContasAPagar(conexao, this);
  campos->addRow(Painel_Contas);
  raiz->addLayout(campos);
  connect(Bt_Alterar, &QPushButton::clicked, this, [this] { AlterarClick(); });
  connect(Bt_Gravar, &QPushButton::clicked, this, [this] { GravarClick(); });
  connect(Bt_Cancelar, &QPushButton::clicked, this, [this] { CancelarClick(); });
  connect(Bt_Primeiro, &QPushButton::clicked, this, [this] { Navega(-2); });
  connect(Bt_Anterior, &QPushButton::clicked, this, [this] { Navega(-1); });
  connect(Bt_Proximo, &QPushButton::clicked, this, [this] { Navega(1); });
  connect(Bt_Ultimo, &QPushButton::clicked, this, [this] { Navega(2); });
  connect(Bt_Sair, &QPushButton::clicked, this, [this] { close(); });
  // The choice of a kind fills its field from the row.
  const auto tipo = [this](int t) {
    // With no row loaded there is nothing to fill from. The type is chosen first, then its field
    // gets the row's value, so going back to the original type restores what was stored.
    if (!linha_) return;
    Favorecido->EscolheTipo(t);
    if (t == 0) EscolheNaLista(Favorecido->Lkp_Fornecedor, linha_->CdFornecedor);
    if (t == 1) EscolheNaLista(Favorecido->Lkp_Transportadora, linha_->CdTransportadora);
    if (t == 2) Favorecido->Edit_Outro->setText(linha_->NomeFornecedor);
  };
  connect(Favorecido->Rb_Fornecedor, &QRadioButton::clicked, this, [tipo] { tipo(0); });
  connect(Favorecido->Rb_Transportadora, &QRadioButton::clicked, this, [tipo] { tipo(1); });
  connect(Favorecido->Rb_Outro, &QRadioButton::clicked, this, [tipo] { tipo(2); });
  AplicaSkin(this);
  // The order matters: MostraLinha loads linha_ and closes the fields, then AlterarClick opens
  // them at once if the row may be changed. A paid row stays on view only.
  MostraLinha();
  AlterarClick();
}

TFrmAlteraContasAPagar::~TFrmAlteraContasAPagar() = default;

// Switches between the two states. Navigation is off while editing, because moving reloads the
// fields and would drop what was typed.
void TFrmAlteraContasAPagar::Habilita(bool Editando) {
  for (QWidget* w : std::initializer_list<QWidget*>{Edit_NumDoc, Dt_Vencto, Edit_Descricao, Edit_Valor, Edit_NumParcela,
                                                     Favorecido, Painel_Contas})
    w->setEnabled(Editando);
  Bt_Gravar->setEnabled(Editando);
  Bt_Cancelar->setEnabled(Editando);
  // A row that is paid, or that has a CdAPagarMaster, cannot be opened for change; AlterarClick
  // repeats the test for calls that do not come from the button.
  Bt_Alterar->setEnabled(!Editando && linha_ && !linha_->Pago && !linha_->CdAPagarMaster);
  const plat::ClientDataSet& t = lista_.Tb_Apagar;
  const int n = t.RecordCount(), i = t.RecNo();
  // RecNo counts from 1: on row 1 of 5 only the two forward buttons are enabled, on row 5 only the
  // two backward ones.
  Bt_Primeiro->setEnabled(!Editando && i > 1);
  Bt_Anterior->setEnabled(!Editando && i > 1);
  Bt_Proximo->setEnabled(!Editando && i < n);
  Bt_Ultimo->setEnabled(!Editando && i < n);
}

void TFrmAlteraContasAPagar::MostraLinha() {
  // Cleared first, so that an empty list or a row that can no longer be read leaves blank fields
  // and not the previous row's data.
  linha_.reset();
  plat::ClientDataSet& t = lista_.Tb_Apagar;
  if (t.Active() && !t.IsEmpty())
    if (auto l = LeAPagar(lista_.Conexao(), t.FieldByName(QStringLiteral("CDAPAGAR")).AsInteger()))
      linha_ = std::make_unique<TAPagarLido>(*l);
  const TAPagarLido vazio;
  const TAPagarLido& l = linha_ ? *linha_ : vazio;
  Edit_NumDoc->setText(l.NumDocumento);
  Dt_Vencto->setDate(l.Vencimento);
  Edit_Descricao->setText(l.Descricao);
  Edit_Valor->setText(linha_ ? FormataValor(l.Valor, 2) : QString());
  Edit_NumParcela->setText(linha_ ? QString::number(l.NumParcela) : QString());
  Favorecido->Carrega(l.CdFornecedor, l.CdTransportadora, l.NomeFornecedor);
  TNovoAPagar contas;
  contas.NumConta = l.NumConta;
  contas.SubNumConta = l.SubNumConta;
  contas.SubSubNumConta = l.SubSubNumConta;
  contas.CdCentroDeCusto = l.CdCentroDeCusto;
  contas.NumContaCred = l.NumContaCred;
  Painel_Contas->Carrega(contas);
  Habilita(false);
}

bool TFrmAlteraContasAPagar::AlterarClick() {
  if (!linha_ || linha_->Pago || linha_->CdAPagarMaster) return false;
  Habilita(true);
  Edit_NumDoc->setFocus();
  return true;
}

bool TFrmAlteraContasAPagar::GravarClick() {
  const auto valor = LeValorDigitado(Edit_Valor);
  bool parcelaOk = false;
  const int parcela = Edit_NumParcela->text().trimmed().toInt(&parcelaOk);
  // The instalment must be a whole number above zero and the amount greater than zero: "0" or "2a"
  // as the instalment is refused, and nothing is written.
  if (!linha_ || Edit_NumDoc->text().trimmed().isEmpty() || !parcelaOk || parcela <= 0 || Dt_Vencto->isBlank() ||
      !Dt_Vencto->date().isValid() || !valor || valor->sign() <= 0) {
    plat::ShowInformation(QStringLiteral("Preencha corretamente os campos !"));
    return false;
  }
  TNovoAPagar n;
  n.NumDocumento = Edit_NumDoc->text();
  n.Vencimento = Dt_Vencto->date();
  n.Descricao = Edit_Descricao->text();
  n.Valor = *valor;
  n.NumParcela = parcela;
  // The row's accounts go in first and the panel writes after them, so an account the panel leaves
  // alone keeps its stored value. Reversing the order would undo the user's choice.
  n.NumConta = linha_->NumConta;
  n.SubNumConta = linha_->SubNumConta;
  n.SubSubNumConta = linha_->SubSubNumConta;
  Favorecido->Escreve(n);
  Painel_Contas->EscreveContas(n);
  const TRetornoAPagar r = AlteraAPagar(lista_.Conexao(), *linha_, n);
  if (r.Resultado == TResultadoAPagar::Invalido) {
    plat::ShowInformation(r.Mensagem);
    return false;
  }
  if (!r.ok()) {
    plat::ShowWarning(r.Mensagem);
    // Only this result reloads the row, which discards what was typed and shows the current data.
    // After other failures the fields stay as they are for another attempt.
    if (r.Resultado == TResultadoAPagar::Alterado) MostraLinha();
    return false;
  }
  MostraLinha();
  return true;
}

// Reading the row again is what undoes the typing, and it also closes the fields.
void TFrmAlteraContasAPagar::CancelarClick() { MostraLinha(); }

// -2 and 2 go to the first and last row, -1 and 1 move by one; any other value just reloads the
// current row.
void TFrmAlteraContasAPagar::Navega(int Direcao) {
  plat::ClientDataSet& t = lista_.Tb_Apagar;
  if (!t.Active()) return;
  if (Direcao == -2) t.First();
  if (Direcao == -1) t.Prior();
  if (Direcao == 1) t.Next();
  if (Direcao == 2) t.Last();
  MostraLinha();
}

void TFrmAlteraContasAPagar::formKeyDown(plat::FormKey& Key) {
  // Esc closes only while the fields are open; "Sair" always closes.
  if (Key.isEscape() && Edit_NumDoc->isEnabled()) {
    Key.handled = true;
    close();
  }
}
