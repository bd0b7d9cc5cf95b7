/*
 * Holds the helpers shared by the accounts payable forms and the panel that picks an entry's
 * accounts, cost centre and credit account. The panel keeps the loaded entry's accounts in atual_
 * and a new pick in escolha_. Limpa and Carrega set the first and drop the second,
 * SpeedButton1Click sets the second, and EscreveContas copies the result into the entry to be
 * stored. The mode read in the constructor decides which parts are visible and written.
 */
#include "norvane/purchasing/UPainelContasAPagar.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

#include "norvane/purchasing/UContasPagar.h"
#include "norvane/purchasing/UImpContasaPagar.h"
#include "norvane/receivables/U_RotinasFinanceiras.h"
#include "norvane/core/U_Biblioteca.h"
#include "platform/db/Connection.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBDateEdit.h"

// An empty field means zero, while unreadable text gives no value, so callers can tell the two
// apart. Halves round away from zero: 10.125 becomes 10.13 and -10.125 becomes -10.13.
std::optional<plat::Decimal> LeValorDigitado(const QLineEdit* Campo) {
  const QString t = Campo->text().trimmed();
  if (t.isEmpty()) return plat::Decimal();
  auto v = plat::Decimal::parseBr(t.toStdString());
  if (!v) return std::nullopt;
  return v->rounded(2, plat::Rounding::HalfAwayFromZero);
}

// Each item carries its account number as data, which EscolhaDaLista and EscolheNaLista rely on.
// The index is cleared at the end because Qt selects the first item added to an empty combo box.
void PreencheListaRecursos(plat::Connection& Conexao, QComboBox* Lista) {
  for (const auto& r : Conexao.query("SELECT NUMCONTACRED, NOME FROM CONTA_CREDITO WHERE ATIVO = 'S' ORDER BY NUMCONTACRED"))
    Lista->addItem(r[1].asString(), int(r[0].asInt()));
  Lista->setCurrentIndex(-1);
}

std::optional<int> EscolhaDaLista(const QComboBox* Lista) {
  if (Lista->currentIndex() < 0) return std::nullopt;
  return Lista->currentData().toInt();
}

// No number, or a number missing from the list, leaves nothing selected, since findData then
// returns -1.
void EscolheNaLista(QComboBox* Lista, std::optional<int> Numero) {
  Lista->setCurrentIndex(Numero ? Lista->findData(*Numero) : -1);
}

// Creates the filter controls in Pai and returns them through the reference arguments. The dates
// are not set here.
void FiltroPeriodoAPagar(QWidget* Pai, QBoxLayout* Filtro, const QStringList& OpcoesPago, QComboBox*& Pago,
                         plat::DBDateEdit*& Inicial, plat::DBDateEdit*& Final) {
  const auto rotulo = [&](const char* t) { Filtro->addWidget(new QLabel(QString::fromUtf8(t), Pai)); };
  rotulo("PAGO");
  Pago = new QComboBox(Pai);
  Pago->addItems(OpcoesPago);
  // Preselects the second option, so OpcoesPago needs at least two entries in the order the caller
  // expects.
  Pago->setCurrentIndex(1);
  Filtro->addWidget(Pago);
  rotulo("DATA INICIAL");
  Inicial = new plat::DBDateEdit(Pai);
  Filtro->addWidget(Inicial);
  rotulo("DATA FINAL");
  Final = new plat::DBDateEdit(Pai);
  Filtro->addWidget(Final);
}

// The three labels start empty and are returned through the references; MostraTotaisAPagar fills
// them later.
void RodapeTotaisAPagar(QWidget* Pai, QBoxLayout* Rodape, QLabel*& Vencido, QLabel*& AVencer, QLabel*& Quitado) {
  const auto total = [&](const char* t, QLabel*& l, const char* nome) {
    Rodape->addWidget(new QLabel(QString::fromUtf8(t), Pai));
    l = new QLabel(Pai);
    l->setObjectName(QString::fromLatin1(nome));
    Rodape->addWidget(l);
  };
  total("TOTAL VENCIDO", Vencido, "Lb_TotalVencido");
  total("TOTAL A VENCER", AVencer, "Lb_TotalAVencer");
  total("TOTAL QUITADO", Quitado, "Lb_TotalQuitado");
  Rodape->addStretch(1);
}

void MostraTotaisAPagar(const TTotaisAPagar& t, QLabel* Vencido, QLabel* AVencer, QLabel* Quitado) {
  Vencido->setText(FormataValor(t.Vencido, 2));
  AVencer->setText(FormataValor(t.AVencer, 2));
  Quitado->setText(FormataValor(t.Quitado, 2));
}

// The totals are taken as the text on screen, not computed again, so the printout agrees with the
// list. The labels must therefore be filled first.
TDadosImpContasaPagar DadosImpressaoDaLista(const plat::DBDateEdit* Inicial, const plat::DBDateEdit* Final,
                                            const QLabel* Vencido, const QLabel* AVencer, const QLabel* Quitado) {
  TDadosImpContasaPagar d;
  d.DataInicial = Inicial->date();
  d.DataFinal = Final->date();
  d.TotalVencido = Vencido->text();
  d.TotalAVencer = AVencer->text();
  d.TotalQuitado = Quitado->text();
  return d;
}

// The clock is read once, so both ends fall in the same month. For 10 February 2024 the period
// runs from the 1st to the 29th.
void PeriodoDoMesCorrente(plat::DBDateEdit* Inicial, plat::DBDateEdit* Final) {
  const QDate hoje = plat::Clock::Date();
  Inicial->setDate(QDate(hoje.year(), hoje.month(), 1));
  Final->setDate(QDate(hoje.year(), hoje.month(), hoje.daysInMonth()));
}

TPainelContasAPagar::TPainelContasAPagar(plat::Connection& Conexao, QWidget* parent)
    : QWidget(parent), conexao_(Conexao) {
  const TModoContasPagar modo = LeModoContasPagar(Conexao);
  tresNiveis_ = modo.TresNiveis;
  usaRecurso_ = modo.UsaRecurso;
  contaAP_ = NumContaFixa(Conexao, QStringLiteral("AP"));
  auto* l = new QHBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  auto* rotuloContas = new QLabel(QStringLiteral("CONTA » NÍVEL 2 » NÍVEL 3"), this);
  Lb_Contas = new QLabel(this);
  Lb_Contas->setObjectName(QStringLiteral("Lb_Contas"));
  SpeedButton1 = new QPushButton(QStringLiteral(". . ."), this);
  SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
  connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
  auto* rotuloCentro = new QLabel(QStringLiteral("CENTRO DE CUSTO"), this);
  Lkp_CentroDeCusto = new QComboBox(this);
  Lkp_CentroDeCusto->setObjectName(QStringLiteral("Lkp_CentroDeCusto"));
  for (const auto& r : Conexao.query("SELECT CDCENTRODECUSTO, DESCRICAO FROM CENTRODECUSTO ORDER BY DESCRICAO"))
    Lkp_CentroDeCusto->addItem(r[1].asString(), int(r[0].asInt()));
  auto* rotuloRecurso = new QLabel(QStringLiteral("RECURSO"), this);
  Lkp_Recurso = new QComboBox(this);
  Lkp_Recurso->setObjectName(QStringLiteral("Lkp_Recurso"));
  PreencheListaRecursos(Conexao, Lkp_Recurso);
  l->addWidget(rotuloContas);
  l->addWidget(Lb_Contas, 1);
  l->addWidget(SpeedButton1);
  l->addWidget(rotuloCentro);
  l->addWidget(Lkp_CentroDeCusto, 1);
  l->addWidget(rotuloRecurso);
  l->addWidget(Lkp_Recurso, 1);
  // Controls outside the current mode are hidden but still created, so Limpa and Carrega can use
  // them without testing the mode.
  for (QWidget* w : std::initializer_list<QWidget*>{rotuloContas, Lb_Contas, SpeedButton1}) w->setVisible(tresNiveis_);
  rotuloCentro->setVisible(tresNiveis_);
  Lkp_CentroDeCusto->setVisible(tresNiveis_);
  rotuloRecurso->setVisible(usaRecurso_);
  Lkp_Recurso->setVisible(usaRecurso_);
  // With neither feature in use, the whole panel disappears from its form.
  setVisible(tresNiveis_ || usaRecurso_);
  // Must come after the lists are filled, because it clears the selection Qt makes on the first
  // item added.
  Limpa();
}

void TPainelContasAPagar::Limpa() {
  Lkp_CentroDeCusto->setCurrentIndex(-1);
  Lkp_Recurso->setCurrentIndex(-1);
  atual_ = {};
  escolha_.reset();
  MostraContas(atual_);
}

// Missing account levels become 0, which MostraContas skips. Dropping escolha_ keeps a pick made
// for the previous entry from being written to this one.
void TPainelContasAPagar::Carrega(const TNovoAPagar& Linha) {
  EscolheNaLista(Lkp_CentroDeCusto, Linha.CdCentroDeCusto);
  EscolheNaLista(Lkp_Recurso, Linha.NumContaCred);
  atual_ = {Linha.NumConta.value_or(0), Linha.SubNumConta.value_or(0), Linha.SubSubNumConta.value_or(0)};
  escolha_.reset();
  MostraContas(atual_);
}

// Shows the names of the levels that are set. Account 5 with both lower levels at 0 shows a single
// name and runs a single query.
void TPainelContasAPagar::MostraContas(const TContasLancamento& c) {
  QStringList nomes;
  const auto nome = [&](const char* sql, int numero) {
    if (numero <= 0) return;
    nomes << conexao_.scalar(sql, {{"N", numero}}).asString();
  };
  nome("SELECT NOME FROM CONTA WHERE NUMCONTA = :N", c.Conta);
  nome("SELECT NOME FROM SUBCONTA WHERE SUBNUMCONTA = :N", c.SubConta);
  nome("SELECT NOME FROM SUBSUBCONTA WHERE SUBSUBNUMCONTA = :N", c.SubSubConta);
  Lb_Contas->setText(nomes.join(QStringLiteral(" » ")));
}

bool TPainelContasAPagar::SpeedButton1Click() {
  // Opens from the pick still pending, if there is one, otherwise from the loaded entry's
  // accounts. An empty answer changes neither.
  const TContasLancamento antes = escolha_.value_or(atual_);
  const auto r = EscolheConta(conexao_, QStringLiteral("D"), antes, antes.Conta > 0);
  if (!r) return false;
  escolha_ = *r;
  MostraContas(*r);
  return true;
}

void TPainelContasAPagar::EscreveContas(TNovoAPagar& Novo) const {
  // Both codes are cleared first, so a control that is hidden or has no selection leaves none
  // behind from the caller.
  Novo.CdCentroDeCusto.reset();
  Novo.NumContaCred.reset();
  if (tresNiveis_ && Lkp_CentroDeCusto->currentIndex() >= 0) Novo.CdCentroDeCusto = Lkp_CentroDeCusto->currentData().toInt();
  if (usaRecurso_ && Lkp_Recurso->currentIndex() >= 0) Novo.NumContaCred = Lkp_Recurso->currentData().toInt();
  // Without a new pick, the account numbers already in Novo stay as the caller set them. A pick
  // replaces all three levels: 12, 3 and 0 are written as 12, 3 and no value.
  if (escolha_) {
    const auto nivel = [](int n) { return n > 0 ? std::optional<int>(n) : std::nullopt; };
    Novo.NumConta = nivel(escolha_->Conta);
    Novo.SubNumConta = nivel(escolha_->SubConta);
    Novo.SubSubNumConta = nivel(escolha_->SubSubConta);
  }
  TModoContasPagar modo;
  modo.TresNiveis = tresNiveis_;
  // Runs last so that it works on the entry with the user's pick already in place.
  ContaPadraoAPagar(modo, contaAP_, Novo);
}
