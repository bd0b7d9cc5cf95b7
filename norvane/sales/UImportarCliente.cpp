#include "norvane/sales/UImportarCliente.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <tuple>
#include <limits>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_Biblioteca.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/sales/U_TelasVenda.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Modal.h"

namespace {

// A pattern "text%" matches only values that begin with the text before its first wildcard: that
// beginning (PINICIO) lets the search use the indexes of the three names, and the pattern itself
// decides as it always does.
const char* const kPorNome =
    "SELECT *  FROM CLIENTE WHERE (NOME STARTING WITH :PINICIO AND NOME LIKE :PNOMECLIENTE) OR "
    "(NOMEFANTASIA STARTING WITH :PINICIO AND NOMEFANTASIA LIKE :PNOMECLIENTE) OR "
    "(APELIDO STARTING WITH :PINICIO AND APELIDO LIKE :PNOMECLIENTE) ORDER BY NOME";
const char* const kPorCodigo = "SELECT *  FROM CLIENTE WHERE CDCLIENTE = :PCDCLIENTE";

QPointer<TFrmImportarCliente> aberto;

const char* const kDicaPesquisa =
    "<Enter> pesquisa pelo código ou pelo início do nome, nome fantasia ou apelido. "
    "\"%\" vale qualquer trecho: \"%conceicao\" acha CONCEIÇÃO dentro do nome.";

}  // namespace

REGISTRA_FORMULARIO(TFrmImportarCliente);

namespace {

plat::Connection* ConexaoPadrao(plat::Connection* c) {
  if (c) return c;
  return FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr;
}

}  // namespace

TFrmImportarCliente* FrmImportarCliente() { return aberto.data(); }

TFrmImportarCliente::TFrmImportarCliente(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent), TB_CLIENTE(ConexaoPadrao(Conexao), QStringLiteral("TB_CLIENTE")) {
  setObjectName(QStringLiteral("FrmImportarCliente"));
  setCaption(QStringLiteral("Escolha o Cliente"));
  setWindowFlag(Qt::Tool);
  setKeyPreview(true);
  setDefaultCloseAction(plat::CloseAction::Free);
  resize(520, 400);
  auto* raiz = new QVBoxLayout(this);
  EDIT_CLIENTE_IMPORTAR = LinhaComCaixaMaiuscula(raiz, this, QStringLiteral("NOME/COD"), "EDIT_CLIENTE_IMPORTAR", 60);
  // How the search reads what is typed, under the box where the clerk types it.
  LB_DICA = new QLabel(QString::fromUtf8(kDicaPesquisa), this);
  LB_DICA->setObjectName(QStringLiteral("LB_DICA"));
  LB_DICA->setTextFormat(Qt::PlainText);
  LB_DICA->setWordWrap(true);
  raiz->addWidget(LB_DICA);
  EDIT_CLIENTE_IMPORTAR->setToolTip(LB_DICA->text());
  // A list found for another text would be chosen by OK or Enter in the list: it goes as soon as
  // the text changes, and Enter searches the new text.
  connect(EDIT_CLIENTE_IMPORTAR, &QLineEdit::textEdited, this, [this] { TB_CLIENTE.Close(); });
  Grid_Clientes = new plat::DBGrid(this);
  Grid_Clientes->setObjectName(QStringLiteral("Grid_Clientes"));
  Grid_Clientes->setDataSource(new plat::DataSource(&TB_CLIENTE, this));
  Grid_Clientes->setColumns({{QStringLiteral("CDCLIENTE"), 6, QStringLiteral("CÓDIGO")},
                             {QStringLiteral("NOME"), 49, QStringLiteral("NOME")}});
  Grid_Clientes->setEditTriggers(QAbstractItemView::NoEditTriggers);
  raiz->addWidget(Grid_Clientes, 1);
  std::tie(Bt_Ok, Bt_Cancelar) = LinhaOkCancelar(raiz, this);
  connect(Bt_Ok, &QPushButton::clicked, this, [this] { OkClick(); });
  connect(Bt_Cancelar, &QPushButton::clicked, this, [this] { CancelarClick(); });
  connect(Grid_Clientes, &plat::DataGrid::rowDoubleClicked, this, [this] { Grid_ClientesKeyPress(); });
  // FormCreate.
  CdClienteEscolhido = 0;
  AplicaSkin(this);
  aberto = this;
}

TFrmImportarCliente::~TFrmImportarCliente() {
  if (aberto == this) aberto = nullptr;
  // The grid and its source go before the list they follow.
  plat::DataSource* fonte = Grid_Clientes->dataSource();
  delete Grid_Clientes;
  delete fonte;
}

void TFrmImportarCliente::PesquisaClientePorCodigo(qint64 Codigo) {
  TB_CLIENTE.Close();
  TB_CLIENTE.SetCommandText(QString::fromLatin1(kPorCodigo));
  // A code beyond the integer keys matches no customer.
  const bool cabe = Codigo >= std::numeric_limits<int>::min() && Codigo <= std::numeric_limits<int>::max();
  TB_CLIENTE.ParamByName(QStringLiteral("PCDCLIENTE")) = cabe ? plat::Value(int(Codigo)) : plat::Value();
  TB_CLIENTE.Open();
}

void TFrmImportarCliente::PesquisaCliente(const QString& Texto) {
  if (EhNumerico(Texto)) {
    // Digits are a code; an empty text or one too long for a code lists nothing.
    bool ok = false;
    const qint64 codigo = Texto.toLongLong(&ok);
    PesquisaClientePorCodigo(ok && !Texto.isEmpty() ? codigo : std::numeric_limits<qint64>::max());
    return;
  }
  TB_CLIENTE.Close();
  TB_CLIENTE.SetCommandText(QString::fromLatin1(kPorNome));
  TB_CLIENTE.ParamByName(QStringLiteral("PNOMECLIENTE")) = Texto + QStringLiteral("%");
  qsizetype curinga = Texto.size();
  for (QChar c : {QLatin1Char('%'), QLatin1Char('_')}) {
    const qsizetype p = Texto.indexOf(c);
    if (p >= 0 && p < curinga) curinga = p;
  }
  TB_CLIENTE.ParamByName(QStringLiteral("PINICIO")) = Texto.left(curinga);
  TB_CLIENTE.Open();
}

void TFrmImportarCliente::formActivate() {
  EDIT_CLIENTE_IMPORTAR->setFocus();
  EDIT_CLIENTE_IMPORTAR->selectAll();
  if (ClienteJaInformado || (TB_CLIENTE.Active() && !TB_CLIENTE.IsEmpty())) Grid_Clientes->setFocus();
}

void TFrmImportarCliente::EDIT_CLIENTE_IMPORTARKeyPress() {
  const QString texto = EDIT_CLIENTE_IMPORTAR->text();
  if (texto.isEmpty()) {
    OkClick();
    return;
  }
  PesquisaCliente(texto);
  EDIT_CLIENTE_IMPORTAR->setFocus();
  EDIT_CLIENTE_IMPORTAR->selectAll();
  if (!TB_CLIENTE.IsEmpty()) Grid_Clientes->setFocus();
}

void TFrmImportarCliente::Grid_ClientesKeyPress() {
  if (TB_CLIENTE.Active() && !TB_CLIENTE.IsEmpty())
    EDIT_CLIENTE_IMPORTAR->setText(TB_CLIENTE.FieldByName(QStringLiteral("NOME")).AsString());
  OkClick();
}

void TFrmImportarCliente::OkClick() {
  if (!EDIT_CLIENTE_IMPORTAR->text().isEmpty()) {
    const bool temLinha = TB_CLIENTE.Active() && !TB_CLIENTE.IsEmpty();
    CdClienteEscolhido = temLinha ? TB_CLIENTE.FieldByName(QStringLiteral("CDCLIENTE")).AsInteger() : 0;
    NomeClienteEscolhido = temLinha ? TB_CLIENTE.FieldByName(QStringLiteral("NOME")).AsString() : QString();
    CpfCnpjClienteEscolhido = temLinha ? TB_CLIENTE.FieldByName(QStringLiteral("CPF_CNPJ")).AsString() : QString();
  }
  close();
}

void TFrmImportarCliente::CancelarClick() { close(); }

void TFrmImportarCliente::formKeyDown(plat::FormKey& Key) {
  if (!Key.isEnter()) return;
  QWidget* foco = QApplication::focusWidget();
  if (foco == EDIT_CLIENTE_IMPORTAR) {
    Key.handled = true;
    EDIT_CLIENTE_IMPORTARKeyPress();
  } else if (foco == Grid_Clientes) {
    Key.handled = true;
    Grid_ClientesKeyPress();
  }
}

void TFrmImportarCliente::formKeyPress(plat::FormKey& Key) {
  if (!Key.isEscape()) return;
  Key.handled = true;
  // Esc in the list returns to the search box; in the box it closes the picker as Cancel does.
  if (QApplication::focusWidget() == Grid_Clientes)
    EDIT_CLIENTE_IMPORTAR->setFocus();
  else
    CancelarClick();
}

void TFrmImportarCliente::formClose(plat::CloseAction& Action) {
  TB_CLIENTE.Close();
  if (aberto == this) aberto = nullptr;
  Action = plat::CloseAction::Free;
}

int EscolheClienteImportar(const QString& Texto, bool JaInformado, bool PorCodigoQuandoVazio,
                           plat::Connection* Conexao) {
  // 1. A picker of its own when none is open (its creation empties the code).
  QPointer<TFrmImportarCliente> picker = FrmImportarCliente();
  if (!picker) picker = new TFrmImportarCliente(Conexao);
  // 2. The caller's customer already known.
  ClienteJaInformado = JaInformado;
  // 3. The search.
  if (PorCodigoQuandoVazio && Texto.isEmpty())
    picker->PesquisaClientePorCodigo(0);
  else
    picker->PesquisaCliente(Texto);
  // 4. The typed text in the result and the search box.
  NomeClienteEscolhido = Texto;
  picker->EDIT_CLIENTE_IMPORTAR->setText(Texto);
  // 5. Modally; the picker frees itself.
  plat::ShowModal(picker);
  if (picker) delete picker.data();
  // 6. The result.
  return CdClienteEscolhido;
}
