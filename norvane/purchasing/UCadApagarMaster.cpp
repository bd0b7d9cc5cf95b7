/*
 * Lists instalments of master payables for a period, filtered by payment and authorisation, and
 * runs the right-click actions on them. LocalizarClick does the querying; Repete wraps it and goes
 * back to the instalment that was current. Handlers that work on one instalment check the menu
 * state again and re-read the row through ParcelaAtual, so dialogs and routines get stored values
 * instead of the list's older ones, and then reload. Clicking a column title searches within the
 * loaded list and recalculates the totals.
 */
#include "norvane/purchasing/UCadApagarMaster.h"

#include <QAction>
#include <QColor>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/UBuscaNaGrade.h"
#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_Biblioteca.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_LoginSuperSenha.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/purchasing/UAlteraDuplicatasAPagar.h"
#include "norvane/purchasing/UImpContasaPagar.h"
#include "norvane/purchasing/UPainelContasAPagar.h"
#include "norvane/purchasing/UInserirAPagarAvulsoMaster.h"
#include "norvane/purchasing/UPagaContasAPagarMaster.h"
#include "platform/db/Connection.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"

REGISTRA_FORMULARIO(TFrmCadApagarMaster);

namespace {

QString Campo(const char* Nome) { return QString::fromLatin1(Nome); }

}  // namespace

// The dataset starts without a connection and gets it in the body, once conexao_ has been settled:
// the one passed in, or else the main form's DB_Norvane.
TFrmCadApagarMaster::TFrmCadApagarMaster(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent),
      TB_APAGAR(nullptr, QStringLiteral("TB_APAGAR")),
      conexao_(Conexao ? Conexao : (FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr)) {
  setObjectName(QStringLiteral("FrmCadApagarMaster"));
  setCaption(QStringLiteral("Manutenção de Contas a Pagar"));
  setDefaultCloseAction(plat::CloseAction::Free);
  TB_APAGAR.SetConnection(conexao_);
  Dts_Apagar = new plat::DataSource(&TB_APAGAR, this);

  auto* raiz = new QVBoxLayout(this);
  auto* filtro = new QHBoxLayout;
  const auto rotulo = [&](const char* t) { filtro->addWidget(new QLabel(QString::fromUtf8(t), this)); };
  // The positions in this combo and in Cmb_Autorizacao go to BuscaAPagarMaster as plain indexes,
  // so reordering or inserting an item changes what is searched.
  FiltroPeriodoAPagar(this, filtro, {QStringLiteral("SIM"), QStringLiteral("NÃO"), QStringLiteral("TODOS")}, Cmb_Pago, Dt_Inicial, Dt_Final);
  rotulo("AUTORIZAÇÃO");
  Cmb_Autorizacao = new QComboBox(this);
  Cmb_Autorizacao->addItems({QStringLiteral("PENDENTE"), QStringLiteral("AUTORIZADO"), QStringLiteral("DESAUTORIZADO"),
                             QStringLiteral("TODOS")});
  filtro->addWidget(Cmb_Autorizacao);
  Bt_Localizar = new QPushButton(QStringLiteral("Localizar"), this);
  Bt_Imprimir = new QPushButton(QStringLiteral("Imprimir"), this);
  Bt_Sair = new QPushButton(QStringLiteral("&Sair"), this);
  for (QPushButton* b : {Bt_Localizar, Bt_Imprimir, Bt_Sair}) filtro->addWidget(b);
  raiz->addLayout(filtro);
  Lb_BuscaAtiva = new QLabel(this);
  raiz->addWidget(Lb_BuscaAtiva);

  Grid = new plat::DBGrid(this);
  Grid->setObjectName(QStringLiteral("Grid"));
  Grid->setDataSource(Dts_Apagar);
  Grid->setColumns({{Campo("CDAPAGARMASTER"), 8, QStringLiteral("CÓDIGO *")},
                    {Campo("DTVENCIMENTO"), 12, QStringLiteral("VENCIMENTO *")},
                    {Campo("NOMEFORNEC"), 30, QStringLiteral("FORNECEDOR")},
                    {Campo("VALOR"), 12, QStringLiteral("TOTAL *")},
                    {Campo("NUMDOCUMENTO"), 10, QStringLiteral("Nº DOC *")},
                    {Campo("DESCRICAO"), 30, QStringLiteral("HISTÓRICO *")},
                    {Campo("NOMERECURSO"), 20, QStringLiteral("RECURSO")},
                    {Campo("NOMEAUTORIZOU"), 15, QStringLiteral("AUTORIZADO POR")},
                    {Campo("NOMECADASTROU"), 15, QStringLiteral("CADASTRADO POR")},
                    {Campo("DTPGTO"), 12, QStringLiteral("DTPGTO *")},
                    {Campo("NOMEQUITOU"), 15, QStringLiteral("QUITADO POR")}});
  Grid->setToolTip(QStringLiteral("Para mais opções clique com o botão direito do mouse."));
  raiz->addWidget(Grid, 1);

  auto* rodape = new QHBoxLayout;
  RodapeTotaisAPagar(this, rodape, Lb_TotalVencido, Lb_TotalAVencer, Lb_TotalQuitado);
  raiz->addLayout(rodape);

  PopupMenu1 = new QMenu(this);
  // Builds a menu item and ties it to a member function. acao is captured by value because the
  // parameter is gone by the time the item is clicked. The handler must be a void method without
  // arguments.
  const auto item = [&](const char* texto, void (TFrmCadApagarMaster::*acao)()) {
    QAction* a = PopupMenu1->addAction(QString::fromUtf8(texto));
    connect(a, &QAction::triggered, this, [this, acao] { (this->*acao)(); });
    return a;
  };
  AlterarEstaDuplicata1 = item("Alterar Esta Duplicata", &TFrmCadApagarMaster::AlterarEstaDuplicata1Click);
  QuitarEstaDuplicata1 = item("Quitar Esta Duplicata", &TFrmCadApagarMaster::QuitarEstaDuplicata1Click);
  EstornarEstePagamento1 = item("Estornar Quitação da Duplicata", &TFrmCadApagarMaster::EstornarEstePagamento1Click);
  InserirContasaPagar1 = item("Inserir Contas a Pagar", &TFrmCadApagarMaster::InserirContasaPagar1Click);
  AlterarContasaPagar1 = item("Alterar Contas a Pagar", &TFrmCadApagarMaster::AlterarContasaPagar1Click);
  AutorizarPagamneto = item("Autorizar Pagamento", &TFrmCadApagarMaster::AutorizarPagamnetoClick);
  DesaltorizarPagamento = item("Desautorizar Pagamento", &TFrmCadApagarMaster::DesaltorizarPagamentoClick);
  AutorizacaoPendente = item("Autorização Pendente", &TFrmCadApagarMaster::AutorizacaoPendenteClick);
  CadastrarFornecedor1 = item("Cadastrar Fornecedor", &TFrmCadApagarMaster::CadastrarFornecedor1Click);
  Grid->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(Grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    PopupMenu1Popup();
    PopupMenu1->popup(Grid->mapToGlobal(p));
  });
  // The three strings are local, so no search text is carried over from one title click to the
  // next. The totals are recalculated because the search may have changed the rows listed.
  connect(Grid, &plat::DataGrid::titleClicked, this, [this](const QString& campo) {
    if (!TB_APAGAR.Active() || !ColunaPesquisavel(campo, TB_APAGAR, Grid)) return;
    QString coluna, base, texto;
    BuscaNaGrade(TB_APAGAR, campo, coluna, base, texto, Lb_BuscaAtiva, Grid);
    CalculaTotais();
  });
  connect(Bt_Localizar, &QPushButton::clicked, this, [this] { LocalizarClick(); });
  connect(Bt_Imprimir, &QPushButton::clicked, this, [this] { imprimirClick(); });
  connect(Bt_Sair, &QPushButton::clicked, this, [this] { close(); });

  // The period comes first because the search reads it. The grid, the total labels and
  // Lb_BuscaAtiva must exist by now, as LocalizarClick uses them.
  PeriodoDoMesCorrente(Dt_Inicial, Dt_Final);
  LocalizarClick();
  AplicaSkin(this);
  resize(1100, 560);
}

// Closes the dataset while the data source and grid attached to it still exist; as child objects
// they are deleted only after this body has run.
TFrmCadApagarMaster::~TFrmCadApagarMaster() {
  TB_APAGAR.Close();
  EsvaziaVariavelDoFormulario(this);
}

bool TFrmCadApagarMaster::LocalizarClick() {
  // Blank dates become invalid QDate values, and the check of the period is left to
  // BuscaAPagarMaster, which answers with a message. On a refusal the current list stays open,
  // since nothing has been closed yet.
  const QDate ini = Dt_Inicial->isBlank() ? QDate() : Dt_Inicial->date();
  const QDate fim = Dt_Final->isBlank() ? QDate() : Dt_Final->date();
  const TBuscaAPagar b = BuscaAPagarMaster(ini, fim, Cmb_Pago->currentIndex(), Cmb_Autorizacao->currentIndex());
  if (!b.Mensagem.isEmpty()) {
    plat::ShowInformation(b.Mensagem);
    Dt_Inicial->setFocus();
    return false;
  }
  TB_APAGAR.Close();
  TB_APAGAR.SetCommandText(SqlBuscaAPagarMaster(b));
  for (const plat::Param& p : b.Parametros) TB_APAGAR.ParamByName(QString::fromStdString(p.name)) = p.value;
  TB_APAGAR.Open();
  // A new query replaces the rows that a title search worked on, so the label describing that
  // search no longer applies.
  Lb_BuscaAtiva->clear();
  CalculaTotais();
  // Comes after the totals, so the list starts on its first row wherever that calculation left the
  // cursor.
  TB_APAGAR.First();
  return true;
}

// The key must be read before LocalizarClick closes the dataset; 0 stands for no current row.
// Example: with instalment 57 current, the list reloads at its first row and then moves to 57. The
// result of Locate isn't checked, so an instalment that has dropped out of the search is no error.
void TFrmCadApagarMaster::Repete() {
  const int atual = TB_APAGAR.Active() && !TB_APAGAR.IsEmpty() ? TB_APAGAR.FieldByName(Campo("CDAPAGAR")).AsInteger() : 0;
  if (!LocalizarClick()) return;
  if (atual) TB_APAGAR.Locate(Campo("CDAPAGAR"), atual);
}

void TFrmCadApagarMaster::CalculaTotais() {
  const TTotaisAPagar t = TotaisDaLista(TB_APAGAR, plat::Clock::Date());
  MostraTotaisAPagar(t, Lb_TotalVencido, Lb_TotalAVencer, Lb_TotalQuitado);
}

// Also called at the start of handlers that need a row, so their isEnabled test reflects the
// current row and not the one the menu was last opened on. Altering stays enabled on a paid row;
// its handler refuses that with a message.
void TFrmCadApagarMaster::PopupMenu1Popup() {
  const bool linha = TB_APAGAR.Active() && !TB_APAGAR.IsEmpty();
  const QString pago = linha ? TB_APAGAR.FieldByName(Campo("PAGO")).AsString() : QString();
  AlterarEstaDuplicata1->setEnabled(linha);
  // Only an open instalment can be paid; an empty list still lets the period's first payable in.
  QuitarEstaDuplicata1->setEnabled(linha && pago == QStringLiteral("N"));
  EstornarEstePagamento1->setEnabled(linha && pago == QStringLiteral("S"));
  InserirContasaPagar1->setEnabled(true);
  AlterarContasaPagar1->setEnabled(linha);
  for (QAction* a : {AutorizarPagamneto, DesaltorizarPagamento, AutorizacaoPendente})
    a->setEnabled(linha && pago == QStringLiteral("N"));
}

// Needs a current row. When the instalment is gone it warns and reloads the list itself, so
// callers just return on an empty result and must not go on using the row's fields, which may now
// belong to another instalment.
std::optional<TParcelaMasterLida> TFrmCadApagarMaster::ParcelaAtual() {
  auto p = LeParcelaMaster(*conexao_, TB_APAGAR.FieldByName(Campo("CDAPAGAR")).AsInteger());
  if (!p) {
    plat::ShowWarning(MensagemAPagarAlterado(TB_APAGAR.FieldByName(Campo("NUMDOCUMENTO")).AsString()));
    Repete();
  }
  return p;
}

void TFrmCadApagarMaster::AlterarEstaDuplicata1Click() {
  PopupMenu1Popup();
  if (!AlterarEstaDuplicata1->isEnabled()) return;
  const auto p = ParcelaAtual();
  if (!p) return;
  // Tested on the row just read rather than in the menu, which also catches an instalment paid
  // after the list was loaded.
  if (p->Pago) {
    plat::ShowWarning(MensagemParcelaAPagarPaga(p->NumDocumento, QStringLiteral("alterada")));
    return;
  }
  {
    TFrmAlteraDuplicatasAPagar dialogo(*conexao_, *p, TB_APAGAR.FieldByName(Campo("NOMEFORNEC")).AsString(),
                                       TB_APAGAR.FieldByName(Campo("DESCRICAO")).AsString(), this);
    dialogo.showModal();
  }
  Repete();
}

void TFrmCadApagarMaster::QuitarEstaDuplicata1Click() {
  PopupMenu1Popup();
  if (!QuitarEstaDuplicata1->isEnabled()) return;
  const auto p = ParcelaAtual();
  if (!p) return;
  {
    // The amounts and state come from the instalment just read, while supplier and description are
    // taken from the list row, so both are read before Repete reopens the dataset.
    TFrmPagaContasAPagarMaster dialogo(*conexao_, *p, TB_APAGAR.FieldByName(Campo("NOMEFORNEC")).AsString(),
                                       TB_APAGAR.FieldByName(Campo("DESCRICAO")).AsString(), this);
    dialogo.showModal();
  }
  Repete();
}

void TFrmCadApagarMaster::EstornarEstePagamento1Click() {
  PopupMenu1Popup();
  if (!EstornarEstePagamento1->isEnabled()) return;
  if (!plat::AskYesNo(QStringLiteral("Deseja Estornar este Pagamento?"), plat::DialogKind::Information)) return;
  // Read after the question, so a change made while it was waiting for an answer is noticed too.
  auto p = ParcelaAtual();
  if (!p) return;
  // The reversal mirrors the payment the list showed; a change since then is refused.
  TRetornoAPagar r;
  // Example: the list shows payment on 5 March and the stored row now says 6 March; the result is
  // Alterado and EstornaAPagarMaster isn't called. A row no longer paid ends the same way.
  if (!p->Pago || p->ValorPago != TB_APAGAR.FieldByName(Campo("VALORPAGO")).AsDecimal() ||
      p->DtPgto != TB_APAGAR.FieldByName(Campo("DTPGTO")).AsDate())
    r = {TResultadoAPagar::Alterado, MensagemAPagarAlterado(p->NumDocumento)};
  else
    r = EstornaAPagarMaster(*conexao_, *p);
  if (!r.ok()) plat::ShowWarning(r.Mensagem);
  Repete();
}

void TFrmCadApagarMaster::InserirContasaPagar1Click() {
  {
    TFrmInserirAPagarAvulsoMaster janela(*conexao_, true, this);
    // Called before showModal, which doesn't return until the window closes, so the window appears
    // already set to a new entry.
    janela.InserirClick();
    janela.showModal();
  }
  Repete();
}

void TFrmCadApagarMaster::AlterarContasaPagar1Click() {
  PopupMenu1Popup();
  if (!AlterarContasaPagar1->isEnabled()) return;
  // Unlike the instalment actions, this one works on the whole payable, so it takes the master's
  // key and doesn't go through ParcelaAtual.
  const int master = TB_APAGAR.FieldByName(Campo("CDAPAGARMASTER")).AsInteger();
  {
    TFrmInserirAPagarAvulsoMaster janela(*conexao_, false, this);
    // A payable that can't be opened is reported and its window is never shown; the reload below
    // follows in both cases.
    if (!janela.AbreAPagarMaster(master)) {
      plat::ShowWarning(MensagemAPagarAlterado(TB_APAGAR.FieldByName(Campo("NUMDOCUMENTO")).AsString()));
    } else {
      janela.AlterarClick();
      janela.showModal();
    }
  }
  Repete();
}

// Shared by the three authorisation items. Testing one of them is enough because PopupMenu1Popup
// gives all three the same condition, an open current row. If their conditions ever differ, the
// test must depend on Tipo.
void TFrmCadApagarMaster::Autoriza(TTipoAutorizacao Tipo) {
  PopupMenu1Popup();
  if (!AutorizarPagamneto->isEnabled()) return;
  const auto p = ParcelaAtual();
  if (!p) return;
  const TAutorizacaoAPagar a = AutorizacaoAPagar(Tipo, p->CdAPagarMaster);
  // A gate that does not release changes nothing and says nothing more.
  if (!PedeSuperSenha(a.Acao, a.Historico, QString(), 0, false, conexao_)) return;
  // Receives the instalment as read before the password prompt, along with the logged-in user's
  // code. A failure is shown and the list reloaded all the same.
  const TRetornoAPagar r = AutorizaParcelaMaster(*conexao_, *p, Tipo, CdUsuarioLogado);
  if (!r.ok()) plat::ShowWarning(r.Mensagem);
  Repete();
}

void TFrmCadApagarMaster::AutorizarPagamnetoClick() { Autoriza(TTipoAutorizacao::Autorizar); }
void TFrmCadApagarMaster::DesaltorizarPagamentoClick() { Autoriza(TTipoAutorizacao::Desautorizar); }
void TFrmCadApagarMaster::AutorizacaoPendenteClick() { Autoriza(TTipoAutorizacao::Pendente); }

void TFrmCadApagarMaster::CadastrarFornecedor1Click() { InsereRegistroPorDialogo(QStringLiteral("TFrmCadFornecedor")); }

bool TFrmCadApagarMaster::imprimirClick() {
  if (!TB_APAGAR.Active() || TB_APAGAR.IsEmpty()) {
    plat::ShowError(QStringLiteral("Impossivel imprimir!, faça outra seleção"));
    return false;
  }
  TDadosImpContasaPagar d =
      DadosImpressaoDaLista(Dt_Inicial, Dt_Final, Lb_TotalVencido, Lb_TotalAVencer, Lb_TotalQuitado);
  // This list names its supplier field NOMEFORNEC, while the simple payables list uses
  // NOMEFORNECEDOR, so the report has to be told which one to read.
  d.CampoFornecedor = Campo("NOMEFORNEC");
  return ImprimeContasaPagar(*conexao_, TB_APAGAR, d, this);
}

void TFrmCadApagarMaster::formKeyDown(plat::FormKey& Key) {
  if (Key.isEscape()) {
    Key.handled = true;
    close();
  }
}
