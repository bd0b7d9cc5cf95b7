#include "norvane/receivables/U_RotinasFinanceiras.h"

#include <algorithm>

#include "norvane/core/U_Principal.h"
#include "platform/db/Connection.h"

std::vector<QDate> DatasParcelasCartao(const QDate& Base, int Parcelas) {
  std::vector<QDate> datas;
  if (!Base.isValid() || Parcelas < 1) return datas;
  const int dia = Base.day();
  int mes = Base.month();
  int ano = Base.year();
  datas.reserve(std::size_t(Parcelas));
  for (int k = 1; k <= Parcelas; ++k) {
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

int NumContaFixa(const QString& Tipo) { return NumContaFixa(FrmPrincipal->DB_Norvane, Tipo); }

int NumContaFixa(plat::Connection& Conexao, const QString& Tipo) {
  const auto linha = Conexao.queryOne("SELECT NUMCONTA FROM CONTA WHERE TIPO=:PTIPO", {{"PTIPO", Tipo}});
  if (!linha) return 0;
  return int((*linha)[0].asInt());
}
