#include "norvane/purchasing/UPainelContasAPagar.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "norvane/purchasing/UContasPagar.h"
#include "norvane/receivables/U_RotinasFinanceiras.h"
#include "norvane/core/U_Biblioteca.h"
#include "platform/db/Connection.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBDateEdit.h"

std::optional<plat::Decimal> LeValorDigitado(const QLineEdit* Campo) {
  const QString t = Campo->text().trimmed();
  if (t.isEmpty()) return plat::Decimal();
  auto v = plat::Decimal::parseBr(t.toStdString());
  if (!v) return std::nullopt;
  return v->rounded(2, plat::Rounding::HalfAwayFromZero);
}

void PreencheListaRecursos(plat::Connection& Conexao, QComboBox* Lista) {
  for (const auto& r : Conexao.query("SELECT NUMCONTACRED, NOME FROM CONTA_CREDITO WHERE ATIVO = 'S' ORDER BY NUMCONTACRED"))
    Lista->addItem(r[1].asString(), int(r[0].asInt()));
  Lista->setCurrentIndex(-1);
}

std::optional<int> EscolhaDaLista(const QComboBox* Lista) {
  if (Lista->currentIndex() < 0) return std::nullopt;
  return Lista->currentData().toInt();
}

void EscolheNaLista(QComboBox* Lista, std::optional<int> Numero) {
  Lista->setCurrentIndex(Numero ? Lista->findData(*Numero) : -1);
}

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

void PeriodoDoMesCorrente(plat::DBDateEdit* Inicial, plat::DBDateEdit* Final) {
  const QDate hoje = plat::Clock::Date();
  Inicial->setDate(QDate(hoje.year(), hoje.month(), 1));
  Final->setDate(QDate(hoje.year(), hoje.month(), hoje.daysInMonth()));
}

TPainelContasAPagar::TPainelContasAPagar(plat::Connection& Conexao, QWidget* parent) : QWidget(parent) {
  const TModoContasPagar modo = LeModoContasPagar(Conexao);
  tresNiveis_ = modo.TresNiveis;
  usaRecurso_ = modo.UsaRecurso;
  contaAP_ = NumContaFixa(Conexao, QStringLiteral("AP"));
  auto* l = new QHBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  auto* rotuloCentro = new QLabel(QStringLiteral("CENTRO DE CUSTO"), this);
  Lkp_CentroDeCusto = new QComboBox(this);
  Lkp_CentroDeCusto->setObjectName(QStringLiteral("Lkp_CentroDeCusto"));
  for (const auto& r : Conexao.query("SELECT CDCENTRODECUSTO, DESCRICAO FROM CENTRODECUSTO ORDER BY DESCRICAO"))
    Lkp_CentroDeCusto->addItem(r[1].asString(), int(r[0].asInt()));
  auto* rotuloRecurso = new QLabel(QStringLiteral("RECURSO"), this);
  Lkp_Recurso = new QComboBox(this);
  Lkp_Recurso->setObjectName(QStringLiteral("Lkp_Recurso"));
  PreencheListaRecursos(Conexao, Lkp_Recurso);
  l->addWidget(rotuloCentro);
  l->addWidget(Lkp_CentroDeCusto, 1);
  l->addWidget(rotuloRecurso);
  l->addWidget(Lkp_Recurso, 1);
  rotuloCentro->setVisible(tresNiveis_);
  Lkp_CentroDeCusto->setVisible(tresNiveis_);
  rotuloRecurso->setVisible(usaRecurso_);
  Lkp_Recurso->setVisible(usaRecurso_);
  setVisible(tresNiveis_ || usaRecurso_);
  Limpa();
}

void TPainelContasAPagar::Limpa() {
  Lkp_CentroDeCusto->setCurrentIndex(-1);
  Lkp_Recurso->setCurrentIndex(-1);
}

void TPainelContasAPagar::EscreveContas(TNovoAPagar& Novo) const {
  Novo.CdCentroDeCusto.reset();
  Novo.NumContaCred.reset();
  if (tresNiveis_ && Lkp_CentroDeCusto->currentIndex() >= 0) Novo.CdCentroDeCusto = Lkp_CentroDeCusto->currentData().toInt();
  if (usaRecurso_ && Lkp_Recurso->currentIndex() >= 0) Novo.NumContaCred = Lkp_Recurso->currentData().toInt();
  TModoContasPagar modo;
  modo.TresNiveis = tresNiveis_;
  ContaPadraoAPagar(modo, contaAP_, Novo);
}
