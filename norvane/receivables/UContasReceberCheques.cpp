/*
 * Supplies the cheque version of the shared receivables list: captions, queries, columns and
 * options go to the base class in one configuration object, and the base class owns the window,
 * the query Q_Lista and the total label. Printing is the only step added here, and it hands the
 * current list, period text and total to the cheque report.
 */
#include "norvane/receivables/UContasReceberCheques.h"

#include <QLabel>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/receivables/UImpContasReceberCheques.h"
#include "platform/db/Connection.h"
#include "platform/sys/Clock.h"

namespace {

REGISTRA_FORMULARIO(TFrmContasReceberCheques);

TConfiguracaoContasReceber ConfiguracaoCheques() {
  TConfiguracaoContasReceber c;
  c.Caption = QStringLiteral("Contas a Receber (Cheques)");
  c.TituloGrade = QStringLiteral("CHEQUES");
  c.RotuloTotal = QStringLiteral("TOTAL CHEQUES:   R$");
  // Every uncleared cheque is listed, also one without a bank or a situation (names empty), so the
  // list holds what its total counts.
  c.SqlLista = QStringLiteral(
      "SELECT B.DESCRICAO AS BANCO, S.DESCRICAO AS SITUACAO, C.CDCLIENTE, C.DATAVENCIMENTO, C.NUMERO, C.CONTA,"
      " C.AGENCIA, C.VALOR, C.EMITENTE, C.PORTADOR FROM CHEQUE C LEFT JOIN BANCO B ON C.CDBANCO = B.CDBANCO"
      " LEFT JOIN SITUACAOCHEQUE S ON C.CDSITUACAO = S.CDSITUACAO WHERE C.COMPENSADO = 'N':PERIODO"
      " ORDER BY C.DATAVENCIMENTO");
  // Both ends are included: with 01/03 to 31/03, a cheque due on 31/03 is in the period. The
  // condition carries no AND of its own.
  c.CondicaoPeriodo = QStringLiteral("(C.DATAVENCIMENTO >= :pDTINICIO) AND (C.DATAVENCIMENTO <= :pDTFINAL)");
  c.SqlTotal = QStringLiteral("SELECT SUM(VALOR) AS TOTAL  FROM CHEQUE WHERE  COMPENSADO = 'N':PERIODO");
  // The same period as CondicaoPeriodo but without the C prefix, because the total reads CHEQUE
  // with no alias. Change both together, or the total covers other cheques than the list.
  c.CondicaoPeriodoTotal = QStringLiteral("(DATAVENCIMENTO >= :pDTINICIO) AND (DATAVENCIMENTO <= :pDTFINAL)");
  c.Colunas = {{QStringLiteral("DATAVENCIMENTO"), 10, QStringLiteral("VENCIMENTO *")},
               {QStringLiteral("NUMERO"), 8, QStringLiteral("NUMERO  *")},
               {QStringLiteral("AGENCIA"), 8, QStringLiteral("AGÊNCIA *")},
               {QStringLiteral("CONTA"), 8, QStringLiteral("CONTA *")},
               {QStringLiteral("VALOR"), 12, QStringLiteral("VALOR *")},
               {QStringLiteral("BANCO"), 20, QStringLiteral("BANCO  *")},
               {QStringLiteral("SITUACAO"), 15, QStringLiteral("SITUAÇÃO  *")},
               {QStringLiteral("CDCLIENTE"), 8, QStringLiteral("COD CLINTE *")},
               {QStringLiteral("EMITENTE"), 25, QStringLiteral("EMITENTE *")},
               {QStringLiteral("PORTADOR"), 25, QStringLiteral("PORTADOR *")}};
  c.Exporta = true;
  c.Localiza = true;
  c.AlturaPesquisa = 76;
  return c;
}

}  // namespace

TFrmContasReceberCheques::TFrmContasReceberCheques(plat::Connection* Conexao, QWidget* parent)
    : TFrmContasReceberLista(ConfiguracaoCheques(), Conexao, parent) {
  setObjectName(QStringLiteral("FrmContasReceberCheques"));
}

void TFrmContasReceberCheques::Imprime(const QString& Periodo) {
  // The total is the text of the label, so the paper shows the same figure as the window instead
  // of a new sum.
  TFrmImpContasReceberCheques(Q_Lista, Periodo, Lb_Total->text(),
       Conexao().scalar("SELECT FIRST 1 NOMEFANTASIA FROM EMPRESA").asString(), plat::Clock::Now())
      .Preview();
}
