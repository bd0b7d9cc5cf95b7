/*
 * Lets the user change an open instalment's document number, due date and credit account in a
 * modal form. The constructor keeps its own copy of the instalment as it was read and fills the
 * fields from it. GravarClick hands that copy and the edited values to AlteraParcelaMaster, whose
 * result decides whether the form stays open. The caller reloads its list after the form closes.
 */
#include "norvane/purchasing/UAlteraDuplicatasAPagar.h"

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
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/Dialogs.h"

// The copy in parcela_ stays as it was read while the fields are edited, because GravarClick
// passes it along as the state the change starts from.
TFrmAlteraDuplicatasAPagar::TFrmAlteraDuplicatasAPagar(plat::Connection& Conexao, const TParcelaMasterLida& Parcela,
                                                       const QString& Fornecedor, const QString& Descricao,
                                                       QWidget* parent)
    : plat::Form(parent), conexao_(Conexao), parcela_(std::make_unique<TParcelaMasterLida>(Parcela)) {
  setObjectName(QStringLiteral("FrmAlteraDuplicatasAPagar"));
  setCaption(QStringLiteral("Alteração de Duplicatas a Pagar"));
  auto* raiz = new QVBoxLayout(this);
  raiz->addWidget(new QLabel(QStringLiteral("ALTERAÇÃO DE DUPLICATAS A PAGAR"), this));
  auto* campos = new QFormLayout;
  Lb_Fornecedor = new QLabel(Fornecedor, this);
  Lb_Descricao = new QLabel(Descricao, this);
  Lb_ValorTotal = new QLabel(FormataValor(Parcela.Valor, 2), this);
  Edit_NumDpl = new QLineEdit(Parcela.NumDocumento, this);
  Edit_NumDpl->setMaxLength(TamanhoNumDocumento);
  Dt_Vencimento = new plat::DBDateEdit(this);
  Dt_Vencimento->setDate(Parcela.Vencimento);
  Lkp_Recurso = new QComboBox(this);
  // The list has to be filled before the instalment's current account can be selected in it.
  PreencheListaRecursos(Conexao, Lkp_Recurso);
  EscolheNaLista(Lkp_Recurso, Parcela.NumContaCred);
  campos->addRow(QStringLiteral("FORNECEDOR"), Lb_Fornecedor);
  campos->addRow(QStringLiteral("DESCRIÇÃO"), Lb_Descricao);
  campos->addRow(QStringLiteral("VALOR TOTAL"), Lb_ValorTotal);
  campos->addRow(QStringLiteral("Nº DPL *"), Edit_NumDpl);
  campos->addRow(QStringLiteral("DATA VENCIMENTO *"), Dt_Vencimento);
  campos->addRow(QStringLiteral("RECURSO *"), Lkp_Recurso);
  raiz->addLayout(campos);
  auto* botoes = new QHBoxLayout;
  Bt_Gravar = new QPushButton(QStringLiteral("Gravar"), this);
  Bt_Cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
  Bt_Sair = new QPushButton(QStringLiteral("Sair"), this);
  for (QPushButton* b : {Bt_Gravar, Bt_Cancelar, Bt_Sair}) botoes->addWidget(b);
  raiz->addLayout(botoes);
  connect(Bt_Gravar, &QPushButton::clicked, this, [this] { GravarClick(); });
  connect(Bt_Cancelar, &QPushButton::clicked, this, [this] { close(); });
  connect(Bt_Sair, &QPushButton::clicked, this, [this] { close(); });
  AplicaSkin(this);
}

// Defined here because the header only forward-declares TParcelaMasterLida, and unique_ptr needs
// the complete type to delete it.
TFrmAlteraDuplicatasAPagar::~TFrmAlteraDuplicatasAPagar() = default;

bool TFrmAlteraDuplicatasAPagar::GravarClick() {
  // A blank field goes on as an invalid QDate, so the storing routine can tell it from a real
  // date.
  const QDate venc = Dt_Vencimento->isBlank() ? QDate() : Dt_Vencimento->date();
  const TRetornoAPagar r =
      AlteraParcelaMaster(conexao_, *parcela_, Edit_NumDpl->text(), venc, EscolhaDaLista(Lkp_Recurso));
  // Input refused as Invalido keeps the form open with the typed values for correction. Another
  // failure is shown as a warning and closes the form, since the copy in parcela_ can't be
  // refreshed here.
  if (r.Resultado == TResultadoAPagar::Invalido) {
    plat::ShowInformation(r.Mensagem);
    return false;
  }
  if (!r.ok()) plat::ShowWarning(r.Mensagem);
  close();
  return r.ok();
}

void TFrmAlteraDuplicatasAPagar::formKeyDown(plat::FormKey& Key) {
  if (Key.isEscape()) {
    Key.handled = true;
    close();
  }
}
