/*
 * Supplies the fixed or variable cost side of a cash-movement report that otherwise runs on
 * TFrmRelMovimentosConta. The constructor calls Monta and then adds two radio buttons to the
 * inherited Filtros. TipoCusto turns them into one letter, F or V, which CondicaoDaEscolha uses to
 * filter the movements and Documento uses to choose the printout's wording. Both read the buttons
 * at the moment they are called, so no copy of the choice is kept.
 */
#include "norvane/receivables/URelCaixaFixoVariavel.h"

#include <QHBoxLayout>
#include <QRadioButton>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/receivables/UImpCaixaFixoVariavel.h"

namespace {

REGISTRA_FORMULARIO(TFrmRelCaixaFixoVariavel);

// A movement carries the cost type when its account, sub-account or sub-sub-account does.
const QString TresNiveis =
    QStringLiteral("(C.TIPOCUSTO = :PTIPO OR S.TIPOCUSTO = :PTIPO OR SS.TIPOCUSTO = :PTIPO)");

}  // namespace

TFrmRelCaixaFixoVariavel::TFrmRelCaixaFixoVariavel(plat::Connection* Conexao, QWidget* parent)
    : TFrmRelMovimentosConta(Conexao, parent) {
  setObjectName(QStringLiteral("FrmRelCaixaFixoVariavel"));
  Monta(QStringLiteral("Demonstração de Movimentos Custo Fixo/Variavel"));
  RB_FIXO = new QRadioButton(QStringLiteral("CUSTO FIXO"), this);
  RB_VARIAVEL = new QRadioButton(QStringLiteral("CUSTO VARIAVEL"), this);
  RB_FIXO->setChecked(true);
  Filtros->addWidget(RB_FIXO);
  Filtros->addWidget(RB_VARIAVEL);
}

QString TFrmRelCaixaFixoVariavel::TipoCusto() const {
  return RB_VARIAVEL->isChecked() ? QStringLiteral("V") : QStringLiteral("F");
}

// PTIPO goes in first since each condition below names it; PNUMERO is added just where the text
// has it. With RB_VARIAVEL checked and a level 1 node numbered 12, PTIPO is V, PNUMERO is 12 and
// the account filter falls on M.SUBNUMCONTA.
QString TFrmRelCaixaFixoVariavel::CondicaoDaEscolha(TEscolhaContaRelatorio Escolha, plat::Params& Parametros) {
  Parametros.push_back({"PTIPO", TipoCusto()});
  switch (Escolha) {
    case TEscolhaContaRelatorio::Todas: return TresNiveis;
    case TEscolhaContaRelatorio::Lista:
      Parametros.push_back({"PNUMERO", ContaDaLista()});
      return QStringLiteral("M.NUMCONTA = :PNUMERO AND C.TIPOCUSTO = :PTIPO");
    case TEscolhaContaRelatorio::Arvore:
      Parametros.push_back({"PNUMERO", NumeroConta()});
      switch (NivelConta()) {
        // The parentheses inside TresNiveis keep its ORs together after this AND.
        case 0: return QStringLiteral("M.NUMCONTA = :PNUMERO AND ") + TresNiveis;
        // Below the first level only the sub-sub-account's cost type counts.
        case 1: return QStringLiteral("M.SUBNUMCONTA = :PNUMERO AND SS.TIPOCUSTO = :PTIPO");
        default: return QStringLiteral("M.SUBSUBNUMCONTA = :PNUMERO AND SS.TIPOCUSTO = :PTIPO");
      }
  }
  return {};
}

QString TFrmRelCaixaFixoVariavel::MensagemDatas() const {
  return QStringLiteral("Os Campos de Datas São Obrigatorios !!");
}

QString TFrmRelCaixaFixoVariavel::NomeDaImpressao() const { return QStringLiteral("TFrmImpCaixaFixoVariavel"); }

plat::LayoutDocument TFrmRelCaixaFixoVariavel::Documento(const TDadosCaixaGeralDiario& Dados) {
  return TFrmImpCaixaFixoVariavel::Documento(Dados, TipoCusto() == QLatin1String("V") ? QStringLiteral("VARIAVEL")
                                                                                       : QStringLiteral("FIXO"));
}
