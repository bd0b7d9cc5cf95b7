/*
 * Supplies the card version of the shared receivables list: a configuration object with captions,
 * queries and columns goes to the base class, which owns the window, the query Q_Lista and the
 * total label. The one step of its own is the printout, which reuses the list and the total
 * already on screen.
 */
#include "norvane/receivables/UContasReceberCartao.h"

#include <QLabel>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/receivables/UImpContasReceberCartao.h"
#include "platform/db/Connection.h"
#include "platform/sys/Clock.h"

namespace {

REGISTRA_FORMULARIO(TFrmContasReceberCartao);

TConfiguracaoContasReceber ConfiguracaoCartao() {
  TConfiguracaoContasReceber c;
  c.Caption = QStringLiteral("Contas a Receber (Cartão)");
  c.TituloGrade = QStringLiteral("CARTÕES");
  c.RotuloTotal = QStringLiteral("TOTAL CARTÕES:   R$");
  // The LEFT JOIN keeps instalments whose payment has no customer. :PERIODO marks the place of the
  // period condition, so it must stay in front of ORDER BY.
  c.SqlLista = QStringLiteral(
      "SELECT C.VALOR, C.PARCELANUM, C.DTVENCIMENTO, CL.CDCLIENTE, CL.NOME  FROM PARCELASCARTAO C, PAGAMENTOSACARTAO P"
      "  LEFT JOIN  CLIENTE CL   ON P.CDCLIENTE = CL.CDCLIENTE  WHERE C.CDPAGAMENTOACARTAO = P.CDPAGAMENTOACARTAO"
      "   AND  P.CREDITODEBITO = 'C' AND  C.LANCADO = 'N':PERIODO ORDER BY C.DTVENCIMENTO, C.PARCELANUM ");
  c.CondicaoPeriodo = QStringLiteral("(C.DTVENCIMENTO >= :pDTINICIO) AND (C.DTVENCIMENTO <= :pDTFINAL)");
  // Repeats the joins and the C and N tests of the list; a filter changed in one query must change
  // in the other, or the total stops matching the rows.
  c.SqlTotal = QStringLiteral(
      "SELECT sum(VALOR) as TOTAL_CARTAO FROM PARCELASCARTAO C, PAGAMENTOSACARTAO P  WHERE C.CDPAGAMENTOACARTAO ="
      " P.CDPAGAMENTOACARTAO   AND P.CREDITODEBITO = 'C'  AND C.LANCADO = 'N':PERIODO");
  c.CondicaoPeriodoTotal = QStringLiteral("(C.DTVENCIMENTO >= :pDTINICIO) AND (C.DTVENCIMENTO <= :pDTFINAL)");
  c.Colunas = {{QStringLiteral("DTVENCIMENTO"), 10, QStringLiteral("VENCIMENTO *")},
               {QStringLiteral("PARCELANUM"), 6, QStringLiteral("PARCELA *")},
               {QStringLiteral("VALOR"), 12, QStringLiteral("VALOR *")},
               {QStringLiteral("CDCLIENTE"), 8, QStringLiteral("COD CLIENTE *")},
               {QStringLiteral("NOME"), 35, QStringLiteral("CLIENTE *")}};
  c.Exporta = false;
  c.Localiza = false;
  c.AlturaPesquisa = 59;
  return c;
}

}  // namespace

TFrmContasReceberCartao::TFrmContasReceberCartao(plat::Connection* Conexao, QWidget* parent)
    : TFrmContasReceberLista(ConfiguracaoCartao(), Conexao, parent) {
  setObjectName(QStringLiteral("FrmContasReceberCartao"));
}

void TFrmContasReceberCartao::Imprime(const QString& Periodo) {
  TFrmImpContasReceberCartao(Q_Lista, Periodo, Lb_Total->text(),
       Conexao().scalar("SELECT FIRST 1 NOMEFANTASIA FROM EMPRESA").asString(), plat::Clock::Now())
      .Preview();
}
