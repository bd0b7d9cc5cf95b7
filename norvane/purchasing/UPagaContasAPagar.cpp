/*
 * Pays one instalment, whose copy is taken when the dialog opens. The constructor reads the
 * payment mode and shows the instalment; each change to interest or discount then runs
 * RecalculaValorPago. BT_GERARClick reads the same two fields again, gathers date, amounts and
 * credit account, and leaves the posting to QuitaAPagar. The stored mode flags decide both which
 * controls are visible and which data goes into the payment.
 */
#include "norvane/purchasing/UPagaContasAPagar.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/U_Biblioteca.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/purchasing/UContasPagar.h"
#include "norvane/purchasing/UPainelContasAPagar.h"
#include "platform/db/Connection.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/Dialogs.h"


TFrmPagaContasAPagar::TFrmPagaContasAPagar(plat::Connection& Conexao, const TAPagarLido& Parcela, QWidget* parent)
    : plat::Form(parent), conexao_(Conexao), parcela_(std::make_unique<TAPagarLido>(Parcela)) {
  setCaption(QStringLiteral("Quitação de Contas a Pagar"));
  // The mode is read once and kept, so the payment is made under the same settings that decided
  // what this dialog shows.
  const TModoContasPagar modo = LeModoContasPagar(Conexao);
  tresNiveis_ = modo.TresNiveis;
  usaRecurso_ = modo.UsaRecurso;

  auto* raiz = new QVBoxLayout(this);
  auto* cab = new QFormLayout;
  Lb_NumDocumento = new QLabel(Parcela.NumDocumento, this);
  Lb_Descricao = new QLabel(this);
  Lb_Vencimento = new QLabel(this);
  Lb_Fornecedor = new QLabel(Parcela.NomeFornecedor, this);
  // Description and due date are read by key from APAGAR; if the row is no longer there, both
  // labels stay blank.
  if (const auto r = Conexao.queryOne("SELECT DESCRICAO, DTVENCIMENTO FROM APAGAR WHERE CDAPAGAR = :K",
                                      {{"K", Parcela.CdAPagar}})) {
    Lb_Descricao->setText((*r)[0].asString());
    Lb_Vencimento->setText((*r)[1].asDate().toString(QStringLiteral("dd/MM/yyyy")));
  }
  cab->addRow(QStringLiteral("Nº DOCUM"), Lb_NumDocumento);
  cab->addRow(QStringLiteral("DESCRIÇÃO"), Lb_Descricao);
  cab->addRow(QStringLiteral("DT VENCIMENTO"), Lb_Vencimento);
  cab->addRow(QStringLiteral("FORNECEDOR"), Lb_Fornecedor);
  raiz->addLayout(cab);

  Lkp_Recurso = new QComboBox(this);
  Lkp_Recurso->setObjectName(QStringLiteral("Lkp_Recurso"));
  PreencheListaRecursos(Conexao, Lkp_Recurso);
  // The list must already be filled, because the choice is made by looking the account number up
  // among its items.
  EscolheNaLista(Lkp_Recurso, Parcela.NumContaCred);
  auto* recurso = new QHBoxLayout;
  auto* rotuloRecurso = new QLabel(QStringLiteral("RECURSO"), this);
  recurso->addWidget(rotuloRecurso);
  recurso->addWidget(Lkp_Recurso, 1);
  raiz->addLayout(recurso);
  rotuloRecurso->setVisible(usaRecurso_);
  Lkp_Recurso->setVisible(usaRecurso_);

  auto* valores = new QFormLayout;
  Lb_Valor = new QLabel(FormataValor(Parcela.Valor, 2), this);
  edit_juros = new QLineEdit(this);
  edit_juros->setObjectName(QStringLiteral("edit_juros"));
  edit_desconto = new QLineEdit(this);
  edit_desconto->setObjectName(QStringLiteral("edit_desconto"));
  Lb_ValorPago = new QLabel(this);
  Lb_ValorPago->setObjectName(QStringLiteral("Lb_ValorPago"));
  Dt_Pgto = new plat::DBDateEdit(this);
  Dt_Pgto->setObjectName(QStringLiteral("Dt_Pgto"));
  Dt_Pgto->setDate(plat::Clock::Date());
  valores->addRow(QStringLiteral("VALOR "), Lb_Valor);
  valores->addRow(QStringLiteral("VALOR JUROS"), edit_juros);
  valores->addRow(QStringLiteral("DESCONTO"), edit_desconto);
  valores->addRow(QStringLiteral("VALOR PAGO"), Lb_ValorPago);
  valores->addRow(QStringLiteral("DATA PAGAMENTO"), Dt_Pgto);
  raiz->addLayout(valores);

  auto* botoes = new QHBoxLayout;
  BT_GERAR = new QPushButton(QStringLiteral("&Quitar"), this);
  Bt_Cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
  botoes->addWidget(BT_GERAR);
  botoes->addWidget(Bt_Cancelar);
  raiz->addLayout(botoes);

  connect(edit_juros, &QLineEdit::textChanged, this, [this] { RecalculaValorPago(); });
  connect(edit_desconto, &QLineEdit::textChanged, this, [this] { RecalculaValorPago(); });
  connect(BT_GERAR, &QPushButton::clicked, this, [this] { BT_GERARClick(); });
  connect(Bt_Cancelar, &QPushButton::clicked, this, [this] { close(); });
  // No textChanged has fired yet, so this call gives the label its first value. Both fields are
  // empty and count as zero.
  RecalculaValorPago();
  AplicaSkin(this);
}

// Defined here because the header only forward-declares TAPagarLido, and unique_ptr needs the
// complete type to delete it.
TFrmPagaContasAPagar::~TFrmPagaContasAPagar() = default;

// Unreadable text in either field clears the label rather than leaving an old total on screen. For
// example, a value of 100.00 with interest 5.00 and discount 2.50 gives 102.50.
void TFrmPagaContasAPagar::RecalculaValorPago() {
  const auto juros = LeValorDigitado(edit_juros), desconto = LeValorDigitado(edit_desconto);
  if (!juros || !desconto) {
    Lb_ValorPago->clear();
    return;
  }
  Lb_ValorPago->setText(FormataValor(ValorPagoAPagar(parcela_->Valor, *juros, *desconto), 2));
}

bool TFrmPagaContasAPagar::BT_GERARClick() {
  // A payment already stored by this dialog is not sent a second time.
  if (Pago) return false;
  const auto juros = LeValorDigitado(edit_juros), desconto = LeValorDigitado(edit_desconto);
  if (!juros || !desconto) {
    plat::ShowError(QStringLiteral("Digite valores válidos em VALOR JUROS e DESCONTO!"));
    return false;
  }
  RecalculaValorPago();
  if (Dt_Pgto->isBlank() || !Dt_Pgto->date().isValid() || Lb_ValorPago->text().isEmpty()) {
    plat::ShowError(QStringLiteral("Escolha a [Data do Pagamento],[Valor Pago]"));
    return false;
  }
  TModoContasPagar modo;
  modo.TresNiveis = tresNiveis_;
  modo.UsaRecurso = usaRecurso_;
  TDadosPagamento d;
  d.DtPgto = Dt_Pgto->date();
  d.Juros = *juros;
  d.Desconto = *desconto;
  // Without a chosen account, or when the mode does not use them, NumContaCred keeps its default
  // value.
  if (usaRecurso_ && Lkp_Recurso->currentIndex() >= 0) d.NumContaCred = Lkp_Recurso->currentData().toInt();
  const TRetornoAPagar r = QuitaAPagar(conexao_, modo, *parcela_, d);
  if (!r.ok()) {
    // The kind of message box depends on the wording: an Invalido answer starting with "Informe"
    // is shown as information, anything else as a warning. Rewording those messages can change the
    // box.
    if (r.Resultado == TResultadoAPagar::Invalido && r.Mensagem.startsWith(QStringLiteral("Informe")))
      plat::ShowInformation(r.Mensagem);
    else
      plat::ShowWarning(r.Mensagem);
    // The copy in parcela_ no longer matches the database, and this dialog has no way to read it
    // again, so it closes. Other refusals leave it open for correction.
    if (r.Resultado == TResultadoAPagar::Alterado) close();
    return false;
  }
  // Set before the message is shown, so the button is already disabled while that box is open.
  Pago = true;
  BT_GERAR->setEnabled(false);
  plat::ShowInformation(QStringLiteral("Pagamento Efetuado!") + QChar(13) + QChar(13) +
                        QStringLiteral(" Valor Lançado no Caixa !"));
  close();
  return true;
}

void TFrmPagaContasAPagar::formKeyDown(plat::FormKey& Key) {
  if (Key.isEscape()) {
    Key.handled = true;
    close();
  }
}
