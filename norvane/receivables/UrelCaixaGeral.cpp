/*
 * Adds a cost-centre choice to the account movements report of its base class. The account choice
 * becomes an SQL condition, while the cost centre is applied afterwards as a filter on the fetched
 * list, so Filtro can be run again without a new query. The search hooks set the columns before
 * the search and the filter after it. CentroDeCustoEscolhido is the single source of the choice
 * for columns, filter and printout.
 */
#include "norvane/receivables/UrelCaixaGeral.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/receivables/U_Recebimento.h"
#include "platform/db/Connection.h"
#include "platform/ui/Panel.h"

namespace {
REGISTRA_FORMULARIO(TFrmrelCaixaGeral);
}

TFrmrelCaixaGeral::TFrmrelCaixaGeral(plat::Connection* Conexao, QWidget* parent)
    : TFrmRelMovimentosConta(Conexao, parent) {
  setObjectName(QStringLiteral("FrmrelCaixaGeral"));
  Monta(QStringLiteral("Demonstração de Movimentos por Conta"));
  Grupo_CentroDeCusto = new QWidget(this);
  auto* l = new QHBoxLayout(Grupo_CentroDeCusto);
  l->setContentsMargins(0, 0, 0, 0);
  l->addWidget(new QLabel(QStringLiteral("CENTRO DE CUSTO"), Grupo_CentroDeCusto));
  LKP_CENTRODECUSTO = new QComboBox(Grupo_CentroDeCusto);
  LKP_CENTRODECUSTO->setObjectName(QStringLiteral("LKP_CENTRODECUSTO"));
  // The blank line carries 0, the value that CentroDeCustoEscolhido and its callers take as no
  // cost centre.
  LKP_CENTRODECUSTO->addItem(QString(), 0);
  // The constructor parameter Conexao hides the method of the same name and may be null, hence the
  // explicit this->.
  for (const plat::Record& r :
       this->Conexao().query("SELECT CDCENTRODECUSTO, DESCRICAO FROM CENTRODECUSTO ORDER BY DESCRICAO"))
    LKP_CENTRODECUSTO->addItem(r["DESCRICAO"].asString(), int(r["CDCENTRODECUSTO"].asInt()));
  l->addWidget(LKP_CENTRODECUSTO);
  Filtros->addWidget(Grupo_CentroDeCusto);
  Grupo_CentroDeCusto->setVisible(ConfigUsaLigado(this->Conexao(), QStringLiteral("Escolhe_Contas_ContasAPagar")));
}

int TFrmrelCaixaGeral::CentroDeCustoEscolhido() const {
  // isVisibleTo asks whether the group itself was hidden, so the answer is right even before the
  // window is shown, when isVisible would be false. A hidden group means no cost centre, whatever
  // the combo holds.
  if (!Grupo_CentroDeCusto->isVisibleTo(this)) return 0;
  return LKP_CENTRODECUSTO->currentData().toInt();
}

QString TFrmrelCaixaGeral::CondicaoDaEscolha(TEscolhaContaRelatorio Escolha, plat::Params& Parametros) {
  // Indexed by NivelConta(), which must therefore return 0, 1 or 2; each level of the chart has
  // its own column in MOVIMENTO.
  static const QString porNivel[] = {QStringLiteral("M.NUMCONTA = :PNUMERO"), QStringLiteral("M.SUBNUMCONTA = :PNUMERO"),
                                     QStringLiteral("M.SUBSUBNUMCONTA = :PNUMERO")};
  switch (Escolha) {
    // The parameter is added only together with a condition that names :PNUMERO; here there is
    // neither.
    case TEscolhaContaRelatorio::Todas: return {};
    case TEscolhaContaRelatorio::Arvore:
      Parametros.push_back({"PNUMERO", NumeroConta()});
      return porNivel[NivelConta()];
    case TEscolhaContaRelatorio::Lista:
      Parametros.push_back({"PNUMERO", ContaDaLista()});
      // Accounts picked from the list are matched on the first-level column.
      return porNivel[0];
  }
  return {};
}

QString TFrmrelCaixaGeral::MensagemDatas() const { return QStringLiteral("Preencha Os Campos de Busca !!"); }

void TFrmrelCaixaGeral::AntesDaBusca() { DefineColunas(CentroDeCustoEscolhido() > 0); }

void TFrmrelCaixaGeral::DepoisDaBusca() { Filtro(); }

void TFrmrelCaixaGeral::Filtro() {
  const int centro = CentroDeCustoEscolhido();
  // Centre 7 gives the filter CDCENTRODECUSTO = 7; without a centre the text is emptied and
  // filtering is switched off, so rows hidden by an earlier choice come back.
  FiltroBase = centro > 0 ? QStringLiteral("CDCENTRODECUSTO = %1").arg(centro) : QString();
  TextoBase = centro > 0 ? QStringLiteral("CENTRO DE CUSTO = ") + LKP_CENTRODECUSTO->currentText() : QString();
  Tb_movimento.SetFilter(FiltroBase);
  Tb_movimento.SetFiltered(centro > 0);
}

QString TFrmrelCaixaGeral::NomeDaImpressao() const { return QStringLiteral("TFrmImpcaixaGeralDiario"); }

plat::LayoutDocument TFrmrelCaixaGeral::Documento(const TDadosCaixaGeralDiario& Dados) {
  // The data arrives const, so the centre's name is put into a copy before the layout is built.
  TDadosCaixaGeralDiario d = Dados;
  d.CentroDeCusto = CentroDeCustoEscolhido() > 0 ? LKP_CENTRODECUSTO->currentText() : QString();
  return TFrmImpcaixaGeralDiario::Documento(d);
}
