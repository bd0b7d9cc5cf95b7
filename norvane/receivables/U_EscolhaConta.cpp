/*
 * Lets the user pick an account, subaccount and sub-subaccount through modal windows stacked one
 * per level. EscolheConta resets the shared variables and shows the first window; space on a row
 * opens the level below, and OK or Remover at one level closes those above it as well. The windows
 * report through the global variables, so only one choice can run at a time.
 * AplicaContasEscolhidas then writes the result into a record.
 */
#include "norvane/receivables/U_EscolhaConta.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/receivables/UEscolheConta.h"
#include "platform/db/Connection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Panel.h"

// Input of a choice: EscolheConta fills this and the three current numbers before it shows a
// window, and AbreLista filters by it.
QString DebCredEscolha;
int ContaAtualEscolha = 0;
int SubContaAtualEscolha = 0;
int SubSubContaAtualEscolha = 0;
// The numbers below count only while this is true. EscolheConta resets this flag but not them, so
// they may still hold an earlier choice.
bool ContaFoiEscolhida = false;
// This and SubContaEscolhida are also read during the choice, as the parents whose accounts
// AbreLista lists one level down.
int ContaEscolhida = 0;
int SubContaEscolhida = 0;
int SubSubContaEscolhida = 0;
QString NomeContaEscolha;
QString NomeSubContaEscolha;

// Cuts the choice at the first missing level, a number below 1 counting as missing: 5, 2, 0 stays
// as it is, 5, 0, 7 becomes 5, 0, 0, and 0, 3, 2 gives an empty result.
TContasLancamento ContasDaEscolha(int Conta, int SubConta, int SubSubConta) {
  if (Conta >= 1 && SubConta >= 1 && SubSubConta >= 1) return {Conta, SubConta, SubSubConta};
  if (Conta >= 1 && SubConta >= 1) return {Conta, SubConta, 0};
  if (Conta < 1) return {};
  return {Conta, 0, 0};
}

// No value means the user gave up. Remover does return a value, so callers must tell the two
// apart.
std::optional<TContasLancamento> EscolheConta(plat::Connection& Conexao, const QString& DebCred,
                                              const TContasLancamento& Atual, bool LocalizaAtual) {
  // Reset first, because a window closed by its title bar does not pass through Bt_SairClick and
  // would leave an earlier true standing.
  ContaFoiEscolhida = false;
  ContaAtualEscolha = Atual.Conta;
  SubContaAtualEscolha = Atual.SubConta;
  SubSubContaAtualEscolha = Atual.SubSubConta;
  DebCredEscolha = DebCred;
  auto* janela = Formulario<TFrmEscolheConta>(QStringLiteral("TFrmEscolheConta"));
  if (!janela) {
    janela = new TFrmEscolheConta(&Conexao);
    DefineFormulario(QStringLiteral("TFrmEscolheConta"), janela);
  }
  if (LocalizaAtual && Atual.Conta > 0)
    janela->Tb_Conta.Locate(QStringLiteral("NUMCONTA"), plat::Value(Atual.Conta));
  plat::ShowModal(janela);
  // The result is read from the globals and not from janela, which frees itself when it closes.
  if (!ContaFoiEscolhida) return std::nullopt;
  return ContasDaEscolha(ContaEscolhida, SubContaEscolhida, SubSubContaEscolhida);
}

void AplicaContasEscolhidas(plat::ClientDataSet& DataSet, const TContasLancamento& Contas, const QString& CampoConta,
                            const QString& CampoSubConta, const QString& CampoSubSubConta) {
  // A record already being inserted or edited keeps its state; only a browsed one is put into
  // edit.
  if (DataSet.State() == plat::DataSetState::Browse) DataSet.Edit();
  auto poe = [&](const QString& campo, int numero) {
    // A missing level is stored as null, not 0. All three fields are written, so choosing 5, 2, 0
    // also clears a sub-subaccount left from before.
    DataSet.FieldByName(campo).SetValue(numero > 0 ? plat::Value(numero) : plat::Value());
  };
  poe(CampoConta, Contas.Conta);
  poe(CampoSubConta, Contas.SubConta);
  poe(CampoSubSubConta, Contas.SubSubConta);
}

// Builds what the levels share but opens no list; that takes a call to AbreLista. Classe is the
// name formClose unregisters, and Campo the column holding this level's number.
TFrmEscolheContaBase::TFrmEscolheContaBase(plat::Connection* Conexao, const QString& Classe, const QString& Campo,
                                           QWidget* parent)
    : plat::Form(parent), Tb_Conta(nullptr, QStringLiteral("Tb_Conta")), conexao_(Conexao), classe_(Classe), campo_(Campo) {
  setDefaultCloseAction(plat::CloseAction::Free);
  setKeyPreview(true);
  setEnterMovesFocus(true);
  Tb_Conta.SetConnection(conexao_);
  Ds_Conta = new plat::DataSource(&Tb_Conta, this);

  auto* raiz = new QVBoxLayout(this);
  Pn_Cabecalho = new plat::Panel(this);
  Pn_Cabecalho->setObjectName(QStringLiteral("Pn_Cabecalho"));
  Lb_Cabecalho = new QLabel(Pn_Cabecalho);
  Lb_Cabecalho->setObjectName(QStringLiteral("Lb_Cabecalho"));
  auto* cabecalho = new QHBoxLayout(Pn_Cabecalho);
  cabecalho->addWidget(Lb_Cabecalho);
  Pn_Cabecalho->hide();
  raiz->addWidget(Pn_Cabecalho);

  auto* topo = new QHBoxLayout;
  Lb_Escolha = new QLabel(this);
  Lb_Escolha->setObjectName(QStringLiteral("Lb_Escolha"));
  Lb_Busca = new QLabel(QStringLiteral("Busca"), this);
  Edit_Busca = new QLineEdit(this);
  Edit_Busca->setObjectName(QStringLiteral("Edit_Busca"));
  Lb_Busca->setBuddy(Edit_Busca);
  topo->addWidget(Lb_Escolha);
  topo->addStretch(1);
  topo->addWidget(Lb_Busca);
  topo->addWidget(Edit_Busca);
  raiz->addLayout(topo);

  Grid_Conta = new plat::DBGrid(this);
  Grid_Conta->setObjectName(QStringLiteral("Grid_Conta"));
  Grid_Conta->setDataSource(Ds_Conta);
  // Without this a double click could open a cell editor, while here it means OK.
  Grid_Conta->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid_Conta->setToolTip(QStringLiteral("Tecle espaço para escolher Subcontas"));
  Grid_Conta->installEventFilter(this);
  raiz->addWidget(Grid_Conta, 1);

  auto* botoes = new QHBoxLayout;
  Bt_OK = new QPushButton(QStringLiteral("&OK"), this);
  Bt_OK->setObjectName(QStringLiteral("Bt_OK"));
  Bt_Remover = new QPushButton(QStringLiteral("&Remover"), this);
  Bt_Remover->setObjectName(QStringLiteral("Bt_Remover"));
  Bt_Sair = new QPushButton(QStringLiteral("&Sair"), this);
  Bt_Sair->setObjectName(QStringLiteral("Bt_Sair"));
  botoes->addStretch(1);
  for (QPushButton* b : {Bt_OK, Bt_Remover, Bt_Sair}) botoes->addWidget(b);
  raiz->addLayout(botoes);

  connect(Bt_OK, &QPushButton::clicked, this, [this] { Bt_OKClick(); });
  connect(Bt_Remover, &QPushButton::clicked, this, [this] { Bt_RemoverClick(); });
  connect(Bt_Sair, &QPushButton::clicked, this, [this] { Bt_SairClick(); });
  connect(Edit_Busca, &QLineEdit::textChanged, this, [this](const QString& t) { Edit_BuscaChange(t); });
  connect(Grid_Conta, &plat::DataGrid::rowDoubleClicked, this, [this] { Bt_OKClick(); });

  // The labels in the grid-title colour of the theme.
  if (const auto cor = CorDoTema(QStringLiteral("TITULOGRID")))
    for (QLabel* l : {Lb_Escolha, Lb_Busca}) {
      // palette() gives a read-only reference, so a copy is changed and set back.
      QPalette p = l->palette();
      p.setColor(QPalette::WindowText, *cor);
      l->setPalette(p);
    }
  resize(420, 360);
}

TFrmEscolheContaBase::~TFrmEscolheContaBase() {
  // Child widgets would otherwise die in the base destructor, after the member Tb_Conta they
  // depend on. The grid goes before the source it shows, and its pointer is cleared because
  // eventFilter compares against it.
  delete Grid_Conta;
  Grid_Conta = nullptr;
  delete Ds_Conta;
}

void TFrmEscolheContaBase::AbreLista(const QString& Sql, const QString& TituloNumero, const QString& Escolha) {
  Lb_Escolha->setText(Escolha);
  Tb_Conta.SetCommandText(Sql);
  Tb_Conta.ParamByName(QStringLiteral("PDEBCRED")) = DebCredEscolha;
  // The parent numbers are set only where the statement names them. The colon keeps the tests
  // apart: ":PSUBNUMCONTA" does not contain ":PNUMCONTA". The debit or credit parameter is set
  // without a test, so the statement must have it.
  if (Sql.contains(QLatin1String(":PNUMCONTA"))) Tb_Conta.ParamByName(QStringLiteral("PNUMCONTA")) = ContaEscolhida;
  if (Sql.contains(QLatin1String(":PSUBNUMCONTA")))
    Tb_Conta.ParamByName(QStringLiteral("PSUBNUMCONTA")) = SubContaEscolhida;
  Tb_Conta.Open();
  Grid_Conta->setColumns({{QStringLiteral("NOME"), 30, QStringLiteral("CONTA")}, {campo_, 10, TituloNumero}});
}

int TFrmEscolheContaBase::NumeroAtual() const {
  // 0 stands for no row, which ContasDaEscolha reads as no account.
  if (!Tb_Conta.Active() || Tb_Conta.IsEmpty()) return 0;
  return Tb_Conta.FieldByName(campo_).AsInteger();
}

void TFrmEscolheContaBase::Bt_OKClick() {
  if (!Tb_Conta.Active() || Tb_Conta.IsEmpty()) return;
  Escolhe();
  ContaFoiEscolhida = true;
  setModalResult(plat::mrOk);
  close();
}

void TFrmEscolheContaBase::Bt_RemoverClick() {
  // Needs no current row, so unlike OK it also works on an empty list.
  Remove();
  ContaFoiEscolhida = true;
  setModalResult(plat::mrOk);
  close();
}

void TFrmEscolheContaBase::Bt_SairClick() {
  // In a lower window this leaves the one above open, since EspacoNaGrade closes only when the
  // flag is true.
  ContaFoiEscolhida = false;
  setModalResult(plat::mrCancel);
  close();
}

void TFrmEscolheContaBase::Edit_BuscaChange(const QString& Texto) {
  if (Texto.isEmpty() || !Tb_Conta.Active()) return;
  // Moves to a name beginning with the text, in either case. An emptied box leaves the cursor
  // where it was.
  Tb_Conta.Locate(QStringLiteral("NOME"), plat::Value(Texto), plat::loCaseInsensitive | plat::loPartialKey);
}

void TFrmEscolheContaBase::EspacoNaGrade() {
  if (!Tb_Conta.Active() || Tb_Conta.IsEmpty()) return;
  // Comes before the window below is created, because that window's list depends on the parent
  // numbers in the globals.
  PreparaDescida();
  TFrmEscolheContaBase* abaixo = CriaNivelAbaixo();
  if (!abaixo) return;
  // With no accounts below, the new window is closed unseen and the user stays at this level.
  if (abaixo->Tb_Conta.IsEmpty()) {
    abaixo->close();
    return;
  }
  abaixo->move(x() + 200, y() + 20);
  plat::ShowModal(abaixo);
  // Passes a choice upwards: one made at the third level closes the second window, then the first.
  if (ContaFoiEscolhida) {
    setModalResult(plat::mrOk);
    close();
  }
}

bool TFrmEscolheContaBase::eventFilter(QObject* Objeto, QEvent* Evento) {
  if (Objeto == Grid_Conta && Evento->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(Evento)->key() == Qt::Key_Space) {
    EspacoNaGrade();
    // Consumes the space so that the grid does not act on it too.
    return true;
  }
  return plat::Form::eventFilter(Objeto, Evento);
}

void TFrmEscolheContaBase::formClose(plat::CloseAction& Action) {
  Tb_Conta.Close();
  // Unregisters only itself, so a newer window under the same name is left alone. The next
  // EscolheConta then builds a new window instead of reusing a freed one.
  if (Formulario(classe_) == this) DefineFormulario(classe_, nullptr);
  Action = plat::CloseAction::Free;
}
