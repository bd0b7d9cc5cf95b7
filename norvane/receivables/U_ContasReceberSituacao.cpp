/*
 * Drives a receivables window whose statements, columns, quick-search fields and messages all come
 * from its configuration. A search picks the statement of the chosen situation, opens the list and
 * remembers which situation it holds. Totaliza then fills the three totals, by adding up the rows
 * in memory or, while rows are still unread, by a background sum over the same rows. A title click
 * can filter or reorder the list, so it ends in Totaliza too. Code that prints or reads the totals
 * has to call AguardaTotais first.
 */
#include "norvane/receivables/U_ContasReceberSituacao.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/UBuscaNaGrade.h"
#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/receivables/U_ImpressaoFinanceiro.h"
#include "norvane/receivables/U_TelasDeRelatorio.h"
#include "platform/db/Connection.h"
#include "platform/sys/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Panel.h"

namespace {
// Heights of the search panel with the quick-search row folded away and shown. The constructor
// starts with the first, and Lb_LocalizarClick toggles between the two.
constexpr int AlturaFechada = 95;
constexpr int AlturaAberta = 130;
}  // namespace

namespace {
// The list's statement with the situation's condition.
QString SqlComCondicao(const TConfiguracaoSituacaoReceber& Configuracao, int Situacao) {
  // A copy, because replace() changes the string in place and the configuration must keep its
  // marker for the next search. A situation without a condition gives an empty string, which
  // simply removes the marker.
  QString s = Configuracao.SqlLista;
  return s.replace(QStringLiteral(":CONDICAO"), Configuracao.Condicoes.value(Situacao));
}
}  // namespace

// A situation's own statement wins over SqlLista. value() returns an empty string past the end of
// the list, so SqlsProprios may be shorter than Situacoes or empty. PesquisarClick sets the same
// date parameters whichever statement is returned.
QString SqlDaSituacao(const TConfiguracaoSituacaoReceber& Configuracao, int Situacao) {
  if (!Configuracao.SqlsProprios.value(Situacao).isEmpty()) return Configuracao.SqlsProprios.value(Situacao);
  return SqlComCondicao(Configuracao, Situacao);
}

// The parameter is moved into config_, so the body reads config_ and not Configuracao. A null
// Conexao falls back to the main window's connection. No search runs here: the list stays closed
// until PesquisarClick.
TFrmContasReceberSituacao::TFrmContasReceberSituacao(TConfiguracaoSituacaoReceber Configuracao,
                                                     plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent),
      Q_Lista(nullptr, QStringLiteral("Q_Lista")),
      config_(std::move(Configuracao)),
      conexao_(Conexao ? Conexao : (FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr)) {
  setCaption(config_.Caption);
  setDefaultCloseAction(plat::CloseAction::Free);
  Q_Lista.SetConnection(conexao_);
  Dts_Lista = new plat::DataSource(&Q_Lista, this);

  auto* raiz = new QVBoxLayout(this);
  Painel_Pesquisa = new plat::Panel(this);
  Painel_Pesquisa->setObjectName(QStringLiteral("Painel_Pesquisa"));
  auto* lp = new QVBoxLayout(Painel_Pesquisa);
  auto* topo = new QHBoxLayout;
  topo->addWidget(new QLabel(QStringLiteral("PESQUISA"), Painel_Pesquisa));
  CMB_BUSCA = new QComboBox(Painel_Pesquisa);
  CMB_BUSCA->setObjectName(QStringLiteral("CMB_BUSCA"));
  CMB_BUSCA->addItems(config_.Situacoes);
  topo->addWidget(CMB_BUSCA);
  auto* lbInicial = new QLabel(QStringLiteral("DATA INICIAL"), Painel_Pesquisa);
  auto* lbFinal = new QLabel(QStringLiteral("DATA FINAL"), Painel_Pesquisa);
  DT_INICIAL = new plat::DBDateEdit(Painel_Pesquisa);
  DT_INICIAL->setObjectName(QStringLiteral("DT_INICIAL"));
  DT_FINAL = new plat::DBDateEdit(Painel_Pesquisa);
  DT_FINAL->setObjectName(QStringLiteral("DT_FINAL"));
  topo->addWidget(lbInicial);
  topo->addWidget(DT_INICIAL);
  topo->addWidget(lbFinal);
  topo->addWidget(DT_FINAL);
  Pesquisar = new QPushButton(QStringLiteral("Pesquisar"), Painel_Pesquisa);
  Imprimir = new QPushButton(QStringLiteral("Imprimir"), Painel_Pesquisa);
  Imprimir->setToolTip(QStringLiteral("Imprimir um Movimento"));
  bt_sair = new QPushButton(QStringLiteral("&Sair"), Painel_Pesquisa);
  for (QPushButton* b : {Pesquisar, Imprimir, bt_sair}) topo->addWidget(b);
  topo->addStretch(1);
  lp->addLayout(topo);
  auto* loc = new QHBoxLayout;
  Lb_Localizar = new QLabel(LocalizarFechado, Painel_Pesquisa);
  Lb_Localizar->setObjectName(QStringLiteral("Lb_Localizar"));
  loc->addWidget(Lb_Localizar);
  for (const TBuscaRapidaReceber& b : config_.Buscas) {
    loc->addWidget(new QLabel(b.Rotulo, Painel_Pesquisa));
    auto* e = new QLineEdit(Painel_Pesquisa);
    e->setObjectName(QStringLiteral("EDIT_BUSCA_") + b.Campo);
    loc->addWidget(e);
    // The position in EDIT_BUSCA equals the position in config_.Buscas, and BuscaRapida uses one
    // index for both. It is captured by value because each field needs its own number.
    const int indice = int(EDIT_BUSCA.size());
    EDIT_BUSCA.push_back(e);
    e->installEventFilter(this);
    connect(e, &QLineEdit::returnPressed, this, [this, indice] { BuscaRapida(indice); });
  }
  loc->addStretch(1);
  lp->addLayout(loc);
  Painel_Pesquisa->setFixedHeight(AlturaFechada);
  raiz->addWidget(Painel_Pesquisa);
  Painel_Filtro = new plat::Panel(this);
  Painel_Filtro->setObjectName(QStringLiteral("Painel_Filtro"));
  Painel_Filtro->setCaption(config_.TituloGrade);
  Painel_Filtro->setMinimumHeight(22);
  raiz->addWidget(Painel_Filtro);
  TextoBase = config_.TituloGrade;
  Grid = new plat::DBGrid(this);
  Grid->setObjectName(QStringLiteral("Grid"));
  Grid->setDataSource(Dts_Lista);
  Grid->setColumns(config_.Colunas);
  raiz->addWidget(Grid, 1);
  auto* rodape = new QHBoxLayout;
  rodape->addStretch(1);
  // Adds a caption and a value label starting at zero to the footer, and returns the value label
  // so that Totaliza can write to it.
  const auto total = [&](const QString& rotulo) {
    rodape->addWidget(new QLabel(rotulo, this));
    auto* l = new QLabel(Valor2(plat::Decimal()), this);
    rodape->addWidget(l);
    return l;
  };
  Lb_TotalDuplicatas = total(QStringLiteral("TOTAL DUPLICATAS:   R$"));
  Lb_TotalAVencer = total(QStringLiteral("TOTAL A VENCER:   R$"));
  Lb_TotalVencido = total(QStringLiteral("TOTAL VENCIDO:   R$"));
  raiz->addLayout(rodape);

  // activated fires only on a choice by the user, so the setCurrentIndex inside CMB_BUSCAChange
  // does not call back into it.
  connect(CMB_BUSCA, qOverload<int>(&QComboBox::activated), this, [this](int i) { CMB_BUSCAChange(i); });
  connect(Pesquisar, &QPushButton::clicked, this, [this] { PesquisarClick(); });
  connect(Imprimir, &QPushButton::clicked, this, [this] { ImprimirClick(); });
  connect(bt_sair, &QPushButton::clicked, this, [this] { close(); });
  connect(Grid, &plat::DataGrid::titleClicked, this, [this](const QString& c) { TituloClick(c); });
  // A QLabel has no clicked signal; eventFilter turns the mouse release into the click.
  Lb_Localizar->installEventFilter(this);
  AplicaSkin(this);
  // Called by hand because activated does not fire for the initial item; it also hides the date
  // fields.
  CMB_BUSCAChange(0);
  resize(1000, 560);
}

TFrmContasReceberSituacao::~TFrmContasReceberSituacao() {
  // The background sum goes first: its callback writes to this window's labels, and it was started
  // from the list closed next.
  totais_.cancel();
  Q_Lista.Close();
  EsvaziaVariavelDoFormulario(this);
}

// Coluna is joined into the text because SQL cannot bind a column name as a parameter, so it must
// be a column of EMPRESA.
QString TFrmContasReceberSituacao::Empresa(const char* Coluna) const {
  return conexao_->scalar(std::string("SELECT FIRST 1 ") + Coluna + " FROM EMPRESA").asString();
}

void TFrmContasReceberSituacao::CMB_BUSCAChange(int Indice) {
  CMB_BUSCA->setCurrentIndex(Indice);
  // Index 2 is the situation bounded by dates. Choosing it again empties dates already typed,
  // while the other situations only hide the fields.
  const bool todos = Indice == 2;
  if (todos) {
    DT_INICIAL->setDate(QDate());
    DT_FINAL->setDate(QDate());
  }
  for (QWidget* w : {static_cast<QWidget*>(DT_INICIAL), static_cast<QWidget*>(DT_FINAL)}) w->setVisible(todos);
}

bool TFrmContasReceberSituacao::PesquisarClick() {
  const int situacao = CMB_BUSCA->currentIndex();
  // With nothing selected the index is -1. This check and the one on the dates come before the
  // list is closed, so a refused search leaves the old rows and totals in place.
  if (situacao < 0 || situacao >= config_.Condicoes.size()) return false;
  const bool intervalo = situacao == 2;
  if (intervalo && (DT_INICIAL->isBlank() || DT_FINAL->isBlank() || !DT_INICIAL->date().isValid() ||
                    !DT_FINAL->date().isValid())) {
    plat::ShowInformation(config_.MensagemDatas);
    return false;
  }
  // The filter, order and search state left by title clicks belong to the previous rows. If kept,
  // they would hide rows of the new list, and Totaliza would take it for a filtered one.
  Q_Lista.Close();
  Q_Lista.SetFiltered(false);
  Q_Lista.SetFilter(QString());
  Q_Lista.SetIndexFieldNames(QString());
  ColunaBuscaAtiva.clear();
  FiltroBase.clear();
  TextoBase = config_.TituloGrade;
  Painel_Filtro->setCaption(TextoBase);
  Q_Lista.SetCommandText(SqlDaSituacao(config_, situacao));
  // The parameters belong to the statement just set, so they are filled after SetCommandText and
  // before Open.
  if (intervalo) {
    Q_Lista.ParamByName(QStringLiteral("PDTINICIAL")) = DT_INICIAL->date();
    Q_Lista.ParamByName(QStringLiteral("PDTFINAL")) = DT_FINAL->date();
  }
  // The list reads its first screen and the rest as it scrolls; its totals come from their own
  // statement (Totaliza).
  Q_Lista.Open();
  // Totaliza and SqlDosTotais read this and not the combo box, whose choice can change without a
  // new search.
  situacaoListada_ = situacao;
  Totaliza();
  return true;
}

void TFrmContasReceberSituacao::Totaliza() {
  Total = TotalAVencer = TotalVencido = plat::Decimal();
  // Drops a sum still running for earlier rows, which would otherwise overwrite the new totals
  // when it arrived.
  totais_.cancel();
  totaisEmFalta_ = false;
  const QDate hoje = plat::Clock::Date();
  // A filter lives only in the data set and the sum statement knows nothing of it, so a filtered
  // list is added up from its displayed rows below.
  if (Q_Lista.Active() && !Q_Lista.AllRowsRead() && !Q_Lista.Filtered()) {
    // Rows still to read: the sums of the list's statement, by one statement of their own run in
    // the background; the labels show no value until it is in.
    totaisEmFalta_ = true;
    const auto [sql, p] = SqlDosTotais(hoje);
    totais_.start(*conexao_, sql, p, this, [this](const plat::Record& t) { MostraTotais(t); },
                  plat::Application::reportError, Q_Lista.ReadMoment());
    for (QLabel* l : {Lb_TotalDuplicatas, Lb_TotalAVencer, Lb_TotalVencido}) l->clear();
    return;
  }
  if (Q_Lista.Active()) {
    const int iValor = Q_Lista.FieldByName(QStringLiteral("VALOR")).Index();
    const int iFalta = Q_Lista.FieldByName(QStringLiteral("FALTA")).Index();
    const int iVenc = Q_Lista.FieldByName(QStringLiteral("DTVENCIMENTO")).Index();
    for (int r = 0; r < Q_Lista.DisplayRowCount(); ++r) {
      // A row still being inserted is not yet part of the list's totals.
      if (Q_Lista.IsInsertRow(r)) continue;
      const plat::Decimal falta = Q_Lista.DisplayValue(r, iFalta).asDecimal();
      // For unpaid documents the total is what remains, so it equals overdue plus still to fall
      // due. Otherwise it is the face value: an overdue row with VALOR 100 and FALTA 40 adds 40 to
      // both figures in situation 0, but 100 to Total and 40 to TotalVencido in situation 2.
      Total += situacaoListada_ == 0 ? falta : Q_Lista.DisplayValue(r, iValor).asDecimal();
      const plat::Value& venc = Q_Lista.DisplayValue(r, iVenc);
      // A row due today still falls due; one without a due date is never overdue.
      if (!venc.isNull() && hoje > venc.asDate())
        TotalVencido += falta;
      else
        TotalAVencer += falta;
    }
  }
  Lb_TotalDuplicatas->setText(Valor2(Total));
  Lb_TotalAVencer->setText(Valor2(TotalAVencer));
  Lb_TotalVencido->setText(Valor2(TotalVencido));
}

std::pair<std::string, plat::Params> TFrmContasReceberSituacao::SqlDosTotais(const QDate& Hoje) {
  // A row due today still falls due; one without a due date is never overdue. The sums need the
  // listed rows, not their order: a situation listed in its order by a statement of its own sums
  // the list's statement with its condition, the same rows, which the engine adds up without
  // walking that order.
  const bool proprio = !config_.SqlsProprios.value(situacaoListada_).isEmpty();
  QString sql = proprio ? SqlComCondicao(config_, situacaoListada_) : Q_Lista.CommandText();
  // Cuts from the last ORDER BY on, so the list's own order has to be the last one in the text,
  // written in capitals with single spaces around it. Earlier ones inside subqueries stay.
  const qsizetype ordem = sql.lastIndexOf(QStringLiteral(" ORDER BY "));
  if (ordem > 0) sql.truncate(ordem);
  plat::Params p;
  // Takes the values the list was opened with, not what the date fields hold now. The names come
  // from the open statement, so a situation's own statement must use the same parameters as
  // SqlLista with its condition.
  for (const QString& nome : Q_Lista.ParamNames()) p.push_back({nome.toStdString(), Q_Lista.ParamByName(nome)});
  p.push_back({"PHOJE_TOTAIS", Hoje});
  // The list must supply VALOR, FALTA and DTVENCIMENTO. A null due date makes the comparison
  // unknown and IIF takes its last argument, so the row counts as not yet due, as in Totaliza's
  // loop. arg() runs before the list's statement is appended, so percent signs in that statement
  // are untouched.
  return {(QStringLiteral("SELECT SUM(%1), SUM(IIF(L.DTVENCIMENTO < :PHOJE_TOTAIS, L.FALTA, 0)), "
                          "SUM(IIF(L.DTVENCIMENTO < :PHOJE_TOTAIS, 0, L.FALTA)) FROM (")
               .arg(situacaoListada_ == 0 ? QStringLiteral("L.FALTA") : QStringLiteral("L.VALOR")) +
           sql + QStringLiteral(") L"))
              .toStdString(),
          std::move(p)};
}

void TFrmContasReceberSituacao::MostraTotais(const plat::Record& t) {
  totaisEmFalta_ = false;
  // Read by position, in the column order of SqlDosTotais: total, overdue, still to fall due.
  Total = t[0].asDecimal();
  TotalVencido = t[1].asDecimal();
  TotalAVencer = t[2].asDecimal();
  Lb_TotalDuplicatas->setText(Valor2(Total));
  Lb_TotalAVencer->setText(Valor2(TotalAVencer));
  Lb_TotalVencido->setText(Valor2(TotalVencido));
}

void TFrmContasReceberSituacao::AguardaTotais() {
  // Returns at once when the totals were added up in memory or have already arrived.
  if (totaisEmFalta_) totais_.wait();
}

void TFrmContasReceberSituacao::Lb_LocalizarClick() {
  AlternaPainelLocalizar(Lb_Localizar, Painel_Pesquisa, AlturaFechada, AlturaAberta);
}

bool TFrmContasReceberSituacao::BuscaRapida(int Indice) {
  // A closed list gives false without the warning, which is kept for a number that was searched
  // and not found.
  if (Indice < 0 || Indice >= int(EDIT_BUSCA.size()) || !Q_Lista.Active()) return false;
  if (LocalizaPeloInicio(Q_Lista, config_.Buscas[Indice].Campo, EDIT_BUSCA[Indice]->text())) {
    Grid->setFocus();
    return true;
  }
  plat::ShowWarning(config_.MensagemNaoEncontrado);
  EDIT_BUSCA[Indice]->setFocus();
  return false;
}

void TFrmContasReceberSituacao::TituloClick(const QString& Campo) {
  if (!Q_Lista.Active()) return;
  BuscaNaGrade(Q_Lista, Campo, ColunaBuscaAtiva, FiltroBase, TextoBase, Painel_Filtro, Grid,
               [this](const QString& c) { OrdenaPelaConsulta(c, Q_Lista); });
  // The click may have changed which rows are shown, and the totals must match them.
  Totaliza();
}

bool TFrmContasReceberSituacao::eventFilter(QObject* Objeto, QEvent* Evento) {
  if (Objeto == Lb_Localizar && Evento->type() == QEvent::MouseButtonRelease) Lb_LocalizarClick();
  // Entering a quick-search field empties it, so a new number is not typed after the old one. The
  // events are passed on, so label and fields still react as usual.
  if (Evento->type() == QEvent::FocusIn)
    for (QLineEdit* e : EDIT_BUSCA)
      if (Objeto == e) e->clear();
  return plat::Form::eventFilter(Objeto, Evento);
}

void TFrmContasReceberSituacao::formKeyDown(plat::FormKey& Key) {
  if (Key.isEscape()) {
    Key.handled = true;
    close();
  } else if (config_.EscolheColunaComCtrlB && Key.ctrl() && Key.key == Qt::Key_B && Grid->isVisible()) {
    Key.handled = true;
    EscolheColunaBusca(Grid, ColunaBuscaAtiva);
  }
}
