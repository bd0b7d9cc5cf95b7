/*
 * Edits the split of a master instalment's payment over credit accounts, then pays the instalment.
 * InserirClick and AlterarClick load the edit fields and enter editing through Edita; GravarClick
 * and DeletarClick store each change at once; QuitarClick pays. After each success Recarrega reads
 * the instalment and its split rows again, so parcela_, rateios_ and the grid stay in step.
 * Refusals go through Informa, which also reloads when the data was changed elsewhere.
 */
#include "norvane/purchasing/UPagaContasAPagarMaster.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "norvane/core/U_Biblioteca.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/purchasing/UContasPagar.h"
#include "norvane/purchasing/UPainelContasAPagar.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/Dialogs.h"

namespace {

QString Data(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

}  // namespace

TFrmPagaContasAPagarMaster::TFrmPagaContasAPagarMaster(plat::Connection& Conexao, const TParcelaMasterLida& Parcela,
                                                       const QString& Fornecedor, const QString& Descricao,
                                                       QWidget* parent)
    : TFrmDialogoItensAPagar(QStringLiteral("Quitação de Contas a Pagar"), QString(),
                             QStringLiteral("Rateios de pagamentos"),
                             {QStringLiteral("RECURSO"), QStringLiteral("DT PAGAMENTO"), QStringLiteral("VALOR"),
                              QStringLiteral("HISTORICO")},
                             QStringLiteral("Quitar"), parent),
      conexao_(Conexao),
      parcela_(std::make_unique<TParcelaMasterLida>(Parcela)) {
  setObjectName(QStringLiteral("FrmPagaContasAPagarMaster"));
  // The base dialog's extra button, captioned "Quitar" above, serves as the pay button; both names
  // point to the same widget.
  Bt_Quitar = Bt_Extra;
  Lb_Titulo->hide();
  Lb_NumDocumento = new QLabel(this);
  Lb_Descricao = new QLabel(Descricao, this);
  Lb_Vencimento = new QLabel(this);
  Lb_Fornecedor = new QLabel(Fornecedor, this);
  Lb_ValorDpl = new QLabel(this);
  Edit_ValorAPagar = new QLineEdit(this);
  Edit_ValorAPagar->setObjectName(QStringLiteral("Edit_ValorAPagar"));
  Dt_Caixa = new plat::DBDateEdit(this);
  Cabecalho->addRow(QStringLiteral("Nº DOCUM"), Lb_NumDocumento);
  Cabecalho->addRow(QStringLiteral("DESCRIÇÃO"), Lb_Descricao);
  Cabecalho->addRow(QStringLiteral("DT VENCIMENTO"), Lb_Vencimento);
  Cabecalho->addRow(QStringLiteral("FORNECEDOR"), Lb_Fornecedor);
  Cabecalho->addRow(QStringLiteral("VALOR  DPL"), Lb_ValorDpl);
  Cabecalho->addRow(QStringLiteral("VALOR  A PAGAR"), Edit_ValorAPagar);
  Cabecalho->addRow(QStringLiteral("DATA CAIXA"), Dt_Caixa);
  Lkp_Recurso = new QComboBox(Pn_Campos);
  // The accounts must be listed before Recarrega runs below, because MostraRateios takes the
  // account names from this list.
  PreencheListaRecursos(Conexao, Lkp_Recurso);
  Edit_Valor = new QLineEdit(Pn_Campos);
  Dt_Pagamento = new plat::DBDateEdit(Pn_Campos);
  Edit_Historico = new QLineEdit(Pn_Campos);
  Edit_Historico->setMaxLength(60);
  Campos->addRow(QStringLiteral("RECURSO *"), Lkp_Recurso);
  Campos->addRow(QStringLiteral("VALOR  *"), Edit_Valor);
  Campos->addRow(QStringLiteral("DATA PAGAMENTO *"), Dt_Pagamento);
  Campos->addRow(QStringLiteral("HISTORICO"), Edit_Historico);
  connect(Bt_Quitar, &QPushButton::clicked, this, [this] { QuitarClick(); });
  // textEdited fires for typing but not for setText, so writing the upper-case text back does not
  // call this handler again.
  connect(Edit_Historico, &QLineEdit::textEdited, this, [this](const QString& t) {
    if (t != t.toUpper()) Edit_Historico->setText(t.toUpper());
  });

  // An open instalment proposes its value and today's date; a paid one shows its payment.
  Edit_ValorAPagar->setText(FormataValor(Parcela.Pago ? Parcela.ValorPago : Parcela.Valor, 2));
  Dt_Caixa->setDate(Parcela.Pago ? Parcela.DtPgto : plat::Clock::Date());
  Recarrega();
  AplicaSkin(this);
}

// Defined where TParcelaMasterLida and TRateioQuitacao are complete types, since the header only
// declares them.
TFrmPagaContasAPagarMaster::~TFrmPagaContasAPagarMaster() = default;

// The instalment is read before Edita(false) because that call uses its Pago flag to enable or
// lock the buttons. If the instalment is not found, the previous copy is kept. The amount to pay
// and the cash date are left as typed.
void TFrmPagaContasAPagarMaster::Recarrega() {
  if (auto p = LeParcelaMaster(conexao_, parcela_->CdAPagar)) *parcela_ = *p;
  Lb_NumDocumento->setText(parcela_->NumDocumento);
  Lb_Vencimento->setText(Data(parcela_->Vencimento));
  Lb_ValorDpl->setText(FormataValor(parcela_->Valor, 2));
  rateios_ = LeRateiosQuitacao(conexao_, parcela_->CdAPagar);
  MostraRateios();
  Edita(false);
}

// Rows are built in the order of rateios_, which lets the other methods use the grid's current row
// as an index into it. Each row follows the column headings given to the constructor.
void TFrmPagaContasAPagarMaster::MostraRateios() {
  std::vector<QStringList> linhas;
  plat::Decimal total;
  for (const TRateioQuitacao& q : rateios_) {
    // A split row without an account, or with one that is not in the list, shows an empty account
    // name but still counts in the total.
    const int item = q.CdRecurso ? Lkp_Recurso->findData(*q.CdRecurso) : -1;
    linhas.push_back({item >= 0 ? Lkp_Recurso->itemText(item) : QString(), Data(q.DtPgto), FormataValor(q.Valor, 2),
                      q.Historico});
    total += q.Valor;
  }
  MostraItens(linhas, total);
}

// The base method runs first, so the enabling below has the last word. The amount to pay and the
// cash date are locked too while a row is edited.
void TFrmPagaContasAPagarMaster::Edita(bool Editando, int Item) {
  TFrmDialogoItensAPagar::Edita(Editando, Item);
  // A paid instalment is not paid again, nor its split changed.
  const bool aberta = !parcela_->Pago;
  for (QWidget* w : std::initializer_list<QWidget*>{Bt_Inserir, Bt_Alterar, Bt_Deletar, Bt_Quitar, Edit_ValorAPagar, Dt_Caixa})
    w->setEnabled(!Editando && aberta);
}

// An Invalido answer only shows its message, so a row being edited keeps what was typed. An
// Alterado answer reloads, which also ends the editing.
void TFrmPagaContasAPagarMaster::Informa(const TRetornoAPagar& r) {
  if (r.Resultado == TResultadoAPagar::Invalido) {
    plat::ShowInformation(r.Mensagem);
    return;
  }
  plat::ShowWarning(r.Mensagem);
  if (r.Resultado == TResultadoAPagar::Alterado) Recarrega();
}

bool TFrmPagaContasAPagarMaster::InserirClick() {
  const auto valor = LeValorDigitado(Edit_ValorAPagar);
  // An empty amount reads as zero, so the sign test catches it along with negative values, while
  // unreadable text gives no value at all.
  if (Dt_Caixa->isBlank() || !Dt_Caixa->date().isValid() || !valor || valor->sign() <= 0) {
    plat::ShowWarning(QStringLiteral("Digite a data do caixa e o valor pago"));
    return false;
  }
  EscolheNaLista(Lkp_Recurso, parcela_->NumContaCred);
  Edit_Valor->setText(FormataValor(PropostaRateioQuitacao(*valor, rateios_), 2));
  Dt_Pagamento->setDate(Dt_Caixa->date());
  Edit_Historico->clear();
  // An index one past the last row marks a new row. With two rows stored, item 2 is edited, and
  // GravarClick finds no rateios_[2] and starts from an empty one.
  Edita(true, int(rateios_.size()));
  Lkp_Recurso->setFocus();
  return true;
}

bool TFrmPagaContasAPagarMaster::AlterarClick() {
  const int i = LinhaAtual(int(rateios_.size()));
  if (i < 0) {
    plat::ShowError(QStringLiteral("Não existe dados para Alterar!"));
    return false;
  }
  // The reference stays valid because rateios_ is replaced only in Recarrega, which is not called
  // here.
  const TRateioQuitacao& q = rateios_[size_t(i)];
  EscolheNaLista(Lkp_Recurso, q.CdRecurso);
  Edit_Valor->setText(FormataValor(q.Valor, 2));
  Dt_Pagamento->setDate(q.DtPgto);
  Edit_Historico->setText(q.Historico);
  Edita(true, i);
  return true;
}

bool TFrmPagaContasAPagarMaster::GravarClick() {
  const int editando = ItemEditado();
  if (editando < 0) return false;
  // Starting from the stored row keeps the fields that are not on screen, such as
  // CdRateioQuitacao, which identifies the row.
  TRateioQuitacao q = editando < int(rateios_.size()) ? rateios_[size_t(editando)] : TRateioQuitacao();
  const auto valor = LeValorDigitado(Edit_Valor);
  q.CdRecurso = EscolhaDaLista(Lkp_Recurso);
  q.DtPgto = Dt_Pagamento->isBlank() ? QDate() : Dt_Pagamento->date();
  // Nothing is refused here: an unreadable amount goes on as zero and a blank date as a null date,
  // and the answer from GravaRateioQuitacao decides.
  q.Valor = valor ? *valor : plat::Decimal();
  q.Historico = Edit_Historico->text();
  const TRetornoAPagar r = GravaRateioQuitacao(conexao_, *parcela_, q);
  if (!r.ok()) {
    Informa(r);
    return false;
  }
  Recarrega();
  return true;
}

bool TFrmPagaContasAPagarMaster::DeletarClick() {
  const int i = LinhaAtual(int(rateios_.size()));
  if (i < 0) return false;
  if (!plat::AskYesNo(QStringLiteral("Deseja Realmente Apagar Este Registro?"), plat::DialogKind::Warning)) return false;
  const TRetornoAPagar r = ApagaRateioQuitacao(conexao_, *parcela_, rateios_[size_t(i)].CdRateioQuitacao);
  if (!r.ok()) {
    Informa(r);
    return false;
  }
  Recarrega();
  return true;
}

// The amount and cash date come from the header fields, not from the split rows; parcela_ goes
// along as last read. On success the reload brings back the instalment's paid state, which locks
// the controls.
bool TFrmPagaContasAPagarMaster::QuitarClick() {
  if (parcela_->Pago) return false;
  const auto valor = LeValorDigitado(Edit_ValorAPagar);
  if (Dt_Caixa->isBlank() || !Dt_Caixa->date().isValid() || !valor) {
    plat::ShowWarning(QStringLiteral("Digite a data do caixa e o valor pago"));
    return false;
  }
  const TRetornoAPagar r = QuitaAPagarMaster(conexao_, *parcela_, Dt_Caixa->date(), *valor, CdUsuarioLogado);
  if (!r.ok()) {
    Informa(r);
    return false;
  }
  Recarrega();
  plat::ShowInformation(QStringLiteral("Pagamento Efetuado!") + QChar(13) + QChar(13) +
                        QStringLiteral(" Valor Lançado no Caixa !"));
  return true;
}

void TFrmPagaContasAPagarMaster::formKeyDown(plat::FormKey& Key) {
  // Esc drops the split row being edited; it does not close the dialog.
  if (Key.isEscape()) {
    // Marked as handled even when no row is being edited, in which case Esc does nothing here.
    Key.handled = true;
    if (ItemEditado() >= 0) CancelarClick();
  }
}
