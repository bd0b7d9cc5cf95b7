/*
 * Works out the due dates and cent values of card instalments, refuses an amount too small for its
 * number of instalments, and inserts the resulting rows. GravaParcelasCartao ties these together:
 * the refusal check runs first, then the dates, then the values, matched to the dates by index.
 * Amounts are cut to whole cents and the remainder goes to the last instalment, so the rows add up
 * to the total. The account look-up at the end stands apart from the instalments.
 */
#include "norvane/receivables/U_RotinasFinanceiras.h"

#include <algorithm>

#include "norvane/core/U_Principal.h"
#include "platform/db/Connection.h"
#include "platform/db/Statement.h"

std::vector<QDate> DatasParcelasCartao(const QDate& Base, int Parcelas) {
  std::vector<QDate> datas;
  if (!Base.isValid() || Parcelas < 1) return datas;
  const int dia = Base.day();
  int mes = Base.month();
  int ano = Base.year();
  datas.reserve(std::size_t(Parcelas));
  for (int k = 1; k <= Parcelas; ++k) {
    // Month and year advance by hand so that dia stays Base's own day: from 30/11/2023 in 3 the
    // dates are 30/12/2023, 30/01/2024 (month 13 wraps to 1 and the year grows) and 29/02/2024.
    ++mes;
    if (mes > 12) {
      ++ano;
      mes = 1;
    }
    const int ultimo = QDate(ano, mes, 1).daysInMonth();
    datas.emplace_back(ano, mes, std::min(dia, ultimo));
  }
  return datas;
}

plat::Decimal ValorParcelaCartao(const plat::Decimal& Total, int Parcelas) {
  if (Parcelas < 1) return plat::Decimal();
  return Total.divide(plat::Decimal(Parcelas), 2, plat::Rounding::Truncate);
}

std::vector<plat::Decimal> DivideEmParcelas(const plat::Decimal& Total, int Parcelas) {
  std::vector<plat::Decimal> partes;
  if (Parcelas < 1) return partes;
  const plat::Decimal cada = ValorParcelaCartao(Total, Parcelas);
  partes.assign(std::size_t(Parcelas), cada);
  // The remainder lands here: 10,00 in 6 gives 1,66 each, and the last is 10,00 - 8,30 = 1,70.
  // With one instalment nothing is subtracted and it takes the whole total.
  partes.back() = Total - cada * plat::Decimal(Parcelas - 1);
  return partes;
}

int MaximoParcelasCartao(const plat::Decimal& Total) {
  if (Total.sign() <= 0) return 0;
  const long long centavos = Total.unscaled(2, plat::Rounding::Truncate);
  // The cap is applied before the narrowing to int, so a huge amount cannot overflow; from R$
  // 10.000,00 upwards the answer stays at 1000000.
  return centavos > 1000000 ? 1000000 : int(centavos);
}

QString RecusaParcelasCartao(const plat::Decimal& Total, int Parcelas) {
  const int maximo = MaximoParcelasCartao(Total);
  // A Parcelas below 1 also passes, since maximo is never negative; DatasParcelasCartao then
  // returns no dates and nothing is inserted.
  if (Total.sign() <= 0 || Parcelas <= maximo) return {};
  return QStringLiteral("Cada parcela do cartão deve ser de no mínimo R$ 0,01: R$ ") +
         QString::fromStdString(Total.toBr(2)) + QStringLiteral(" no cartão cabe em ") +
         (maximo == 1 ? QStringLiteral("1 parcela só") : QStringLiteral("no máximo %1 parcelas").arg(maximo)) +
         QStringLiteral(" (foram informadas %1).").arg(Parcelas);
}

void GravaParcelasCartao(plat::Connection& c, const plat::Value& CdPagamento, const plat::Decimal& Total, int Parcelas,
                         const QDate& Base) {
  if (const QString recusa = RecusaParcelasCartao(Total, Parcelas); !recusa.isEmpty()) throw EParcelasCartao(recusa);
  const std::vector<QDate> datas = DatasParcelasCartao(Base, Parcelas);
  // Sized by the dates, not by Parcelas, so both vectors have the same length even when an invalid
  // Base leaves them empty; the loop below indexes both with i.
  const std::vector<plat::Decimal> valores = DivideEmParcelas(Total, int(datas.size()));
  plat::Statement chave = c.prepare("EXECUTE PROCEDURE SP_GEN_PAGAMENTOSACARTAO_ID");
  plat::Statement insere = c.prepare(
      "INSERT INTO PARCELASCARTAO (CDPARCELASCARTAO, CDPAGAMENTOACARTAO, PARCELANUM, VALOR, LANCADO, DTVENCIMENTO) "
      "VALUES (:PID, :PCDPAGAMENTOACARTAO, :PPARCELANUM, :PVALOR, 'N', :PDTVENCIMENTO)");
  // The key procedure runs once per row, giving each instalment its own key; PARCELANUM counts
  // from 1 while i counts from 0.
  for (std::size_t i = 0; i < datas.size(); ++i)
    insere.set("PID", chave.execute().outputs["ID"])
        .set("PCDPAGAMENTOACARTAO", CdPagamento)
        .set("PPARCELANUM", int(i + 1))
        .set("PVALOR", valores[i])
        .set("PDTVENCIMENTO", datas[i])
        .execute();
}

// Needs the main window to exist, because its connection is dereferenced here.
int NumContaFixa(const QString& Tipo) { return NumContaFixa(FrmPrincipal->DB_Norvane, Tipo); }

int NumContaFixa(plat::Connection& Conexao, const QString& Tipo) {
  const auto linha = Conexao.queryOne("SELECT NUMCONTA FROM CONTA WHERE TIPO=:PTIPO", {{"PTIPO", Tipo}});
  if (!linha) return 0;
  return int((*linha)[0].asInt());
}
