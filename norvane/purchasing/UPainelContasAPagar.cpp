#include "norvane/purchasing/UPainelContasAPagar.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

#include "norvane/purchasing/UContasPagar.h"
#include "norvane/receivables/U_RotinasFinanceiras.h"
#include "platform/db/Connection.h"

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
  for (const auto& r : Conexao.query("SELECT NUMCONTACRED, NOME FROM CONTA_CREDITO WHERE ATIVO = 'S' ORDER BY NUMCONTACRED"))
    Lkp_Recurso->addItem(r[1].asString(), int(r[0].asInt()));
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
