/*
 * Works out what an employee is owed on dismissal, records that dismissal, gives keys to new
 * fingerprint rows and builds the titles, SQL and total lines of the employee lists.
 * CalculaDemissao only computes; Demite writes the figures handed to it without computing them
 * again, and GravaDemissao first checks the debt and commission behind them against the stored
 * row. The list functions share one number from 0 to 10, which picks the name, columns,
 * conditions, parameters and texts alike, so a list must keep its position everywhere.
 * FiltroCompleto tells whether the filter holds what lists 8 to 10 bind into their statements.
 */
#include "norvane/staff/UFuncionarios.h"

#include "norvane/core/U_Biblioteca.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"

using plat::Decimal;
using plat::Rounding;

// Names the three dates CalculaDemissao compares with the dismissal date. That function answers
// only nullopt, so showing a text is left to its caller.
const QString MensagemDataDemissaoAnterior = QStringLiteral(
    "A data de Demissão não pode ser anterior à data de entrada nem ao início das férias ou do 13º !");

namespace {

// A share computed whole, then rounded to the cent.
Decimal Centavos(const Decimal& Numerador, int Divisor) {
  // The product must arrive undivided: 1000.00 x 70 / 360 gives 194.44, while rounding 1000.00 /
  // 360 to 2.78 first would give 194.60.
  return Numerador.divide(Divisor, 2, Rounding::HalfAwayFromZero);
}

QString Data(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

// The unit ran into a state that writes nothing: everything is rolled back and this is answered.
struct TSemEscrita {
  // Thrown rather than returned, so that GravaDemissao can stop at any step and the exception
  // leaves the transaction scope in Demite before its commit.
  TResultadoDemissao Resultado;
};

// Largest key plus one, or 1 for an empty table (MAX gives NULL). Two workstations can read the
// same maximum; the second insert then fails as a unique violation, which Demite answers by
// running the unit again.
int ProximaChave(plat::Connection& c, const char* Sql) {
  const plat::Value m = c.scalar(Sql);
  return m.isNull() ? 1 : int(m.asInt()) + 1;
}

// Writes the whole dismissal inside the transaction opened by Demite and must not be called
// without one: the refusals are exceptions, and the last of them comes after the cash-book,
// voucher and payment rows are already written.
void GravaDemissao(plat::Connection& c, const TDemissao& d) {
  const auto f = c.queryOne("SELECT DEBITO, TOTCOMISSAO, DTDEMISSAO FROM FUNCIONARIO WHERE CDFUNC = :PCDFUNC",
                            {{"PCDFUNC", d.CdFunc}});
  if (!f) throw TSemEscrita{TResultadoDemissao::NaoEncontrado};
  if (!(*f)["DTDEMISSAO"].isNull()) throw TSemEscrita{TResultadoDemissao::JaDemitido};
  const Decimal debito = (*f)["DEBITO"].asDecimal();
  const Decimal comissao = (*f)["TOTCOMISSAO"].asDecimal();
  // The amounts to post were computed from an earlier reading of the debt and commission. If a
  // voucher or a share has changed either since, nothing is written and the caller has to
  // calculate again.
  if (debito != d.Debito || comissao != d.TotComissao) throw TSemEscrita{TResultadoDemissao::ValoresAlterados};

  const char* const movimento =
      "INSERT INTO MOVIMENTO (NUMCONTA, CDLCTO, DTMOVIMENTO, DESCRICAO, VALOR, TIPO) "
      "VALUES (:PNUMCONTA, 0, :PDATA, :PDESCRICAO, :PVALOR, :PTIPO)";
  // 1. The vouchers' money comes back; 2. what the employee is paid, the debt included.
  c.execute(movimento, {{"PNUMCONTA", 1}, {"PDATA", d.Hoje}, {"PDESCRICAO", DescricaoQuitacaoVales(d.Nome)},
                        {"PVALOR", debito}, {"PTIPO", "C"}});
  // TotalAPagar already has the debt taken off, so it is added back here. With 800.00 to pay and a
  // debt of 200.00, account 1 is credited 200.00 and account 2 debited 1000.00, which together
  // make the 800.00 handed over.
  c.execute(movimento, {{"PNUMCONTA", 2}, {"PDATA", d.Hoje}, {"PDESCRICAO", DescricaoAcertoFuncionario(d.Nome)},
                        {"PVALOR", d.TotalAPagar + debito}, {"PTIPO", "D"}});
  // 3. Every open voucher discounted in full.
  c.execute("UPDATE VALE SET VALDESCONTADO = VALOR, DTDESCONTO = :PHOJE "
            "WHERE CDFUNC = :PCDFUNC AND VALOR > COALESCE(VALDESCONTADO, 0)",
            {{"PHOJE", d.Hoje}, {"PCDFUNC", d.CdFunc}});
  // 4 and 5. The 13th and the vacation paid on the dismissal date.
  c.execute("INSERT INTO DECIMOTERCEIRO (CDDECTER, CDFUNC, VALOR, DTPAGAMENTO) VALUES (:PCD, :PCDFUNC, :PVALOR, :PDATA)",
            {{"PCD", ProximaChave(c, "SELECT MAX(CDDECTER) FROM DECIMOTERCEIRO")},
             {"PCDFUNC", d.CdFunc},
             {"PVALOR", d.Valor13},
             {"PDATA", d.DtDemissao}});
  c.execute("INSERT INTO FERIAS (CDFERIAS, CDFUNC, VALOR, DTPAGAMENTO) VALUES (:PCD, :PCDFUNC, :PVALOR, :PDATA)",
            {{"PCD", ProximaChave(c, "SELECT MAX(CDFERIAS) FROM FERIAS")},
             {"PCDFUNC", d.CdFunc},
             {"PVALOR", d.ValorFerias},
             {"PDATA", d.DtDemissao}});
  // 6. The commission received: every unpaid share paid.
  if (!comissao.isZero()) {
    // A PAGO that is NULL or blank counts as unpaid, just like 'N'. Shares already marked 'S' keep
    // their own payment date.
    c.execute("UPDATE COMISSAOSERVICOEFETUADO SET PAGO = 'S', DTPGTO = :PDATA "
              "WHERE CDFUNC = :PCDFUNC AND TRIM(COALESCE(PAGO, '')) IN ('', 'N')",
              {{"PDATA", d.DtDemissao}, {"PCDFUNC", d.CdFunc}});
    // The date of the last commission payment moves only when there was commission to pay; step 7
    // clears the total in either case.
    c.execute("UPDATE FUNCIONARIO SET TOTCOMISSAO = 0, DTULTIMOPGTOCOMISSAO = :PDATA WHERE CDFUNC = :PCDFUNC",
              {{"PDATA", d.DtDemissao}, {"PCDFUNC", d.CdFunc}});
  }
  // 7. The employee leaves with nothing owed either way.
  const plat::ExecResult r = c.execute(
      "UPDATE FUNCIONARIO SET DTDEMISSAO = :PDATA, DEBITO = 0, COMISSAOAPAGAR = 0, TOTCOMISSAO = 0, "
      "VALORVALETRANS = 0 WHERE CDFUNC = :PCDFUNC AND DTDEMISSAO IS NULL",
      {{"PDATA", d.DtDemissao}, {"PCDFUNC", d.CdFunc}});
  // The row was read as not dismissed at the start of the unit, so no row changed means it was
  // dismissed in between. Throwing here undoes every insert and update made above.
  if (r.rowsAffected == 0) throw TSemEscrita{TResultadoDemissao::JaDemitido};
}

}  // namespace

QDate UmAnoDepois(const QDate& Data) {
  if (!Data.isValid()) return {};
  // Qt keeps the day when it exists and takes the month's last day otherwise (29/02 -> 28/02).
  return Data.addYears(1);
}

// Returns nullopt when the dismissal falls before the admission or before the start of either
// period; the same day is accepted. Nothing is read from the database, so the salary, debt and
// commission are as current as the data passed in.
std::optional<TCalculoDemissao> CalculaDemissao(const TDadosDemissao& d) {
  const QDate fim = d.DtDemissao;
  if (fim < d.DtAdmissao || fim < d.DtInicioFerias || fim < d.DtInicio13) return std::nullopt;
  TCalculoDemissao r;
  const TMesesDias ferias = DiferencaMesesDias(d.DtInicioFerias, fim);
  const TMesesDias decimo = DiferencaMesesDias(d.DtInicio13, fim);
  r.MesesFerias = ferias.Meses;
  r.DiasFerias = ferias.Dias;
  r.Meses13 = decimo.Meses;
  r.Dias13 = decimo.Dias;
  const bool mesmoMes = d.DtAdmissao.year() == fim.year() && d.DtAdmissao.month() == fim.month();
  // Admitted on the 10th and dismissed on the 25th of the same month gives 15 days. With an
  // admission in an earlier month the count starts at the 1st, so the 25th gives 25.
  r.DiasTrabalhados = mesmoMes ? fim.day() - d.DtAdmissao.day() : fim.day();
  // Days of each period in 30-day months; a vacation period under a month counts the days worked
  // in the last month for both shares.
  const int diasFerias = r.MesesFerias == 0 ? r.DiasTrabalhados : 30 * r.MesesFerias + r.DiasFerias;
  const int dias13 = r.MesesFerias == 0 ? r.DiasTrabalhados : 30 * r.Meses13 + r.Dias13;
  r.ValorFerias = Centavos(d.Salario * d.QuantSalFerias * Decimal(diasFerias), 360);
  r.Valor13 = Centavos(d.Salario * Decimal(dias13), 360);
  r.Vales = d.Debito;
  r.Comissao = d.TotComissao;
  // The total is the formula's, rounded once on the exact shares (over one denominator, 360); the
  // salary, the last share shown, takes what rounding each share apart would leave, so the shares
  // still add up to the total.
  const Decimal exatas = d.Salario * d.QuantSalFerias * Decimal(diasFerias) + d.Salario * Decimal(dias13) +
                         d.Salario * Decimal(r.DiasTrabalhados) * Decimal(12);
  // Negative when the debt exceeds everything due. The numerator of the salary share carries a
  // factor of 12 because salary x days / 30 equals salary x days x 12 / 360.
  r.TotalAPagar = d.TotComissao + Centavos(exatas, 360) - d.Debito;
  // With salary 1000.00, one salary of vacation pay, 70 days in both periods and 20 days worked,
  // the exact sum 380000 / 360 rounds to 1055.56. The vacation and the 13th take 194.44 each,
  // which leaves 666.68 here, where the salary rounded alone would be 666.67.
  r.SalarioAReceber = r.TotalAPagar - d.TotComissao - r.ValorFerias - r.Valor13 + d.Debito;
  return r;
}

// The prefix has 20 characters, so with the name cut to 19 the description stays within 39.
QString DescricaoQuitacaoVales(const QString& Nome) { return QStringLiteral("Quitação vales FUNC ") + Esquerda(Nome, 19); }
QString DescricaoAcertoFuncionario(const QString& Nome) {
  return QStringLiteral("Acerto Funcionário ") + Esquerda(Nome, 19);
}

// Runs GravaDemissao as one unit and commits only when it returns normally. A refusal comes back
// as a result, while a database error that is not retried reaches the caller as an exception.
TResultadoDemissao Demite(plat::Connection& Conexao, const TDemissao& Demissao) {
  // Conflicts with another workstation (the employee's row, a share) run the unit again; a key of
  // a payment taken meanwhile is read again once.
  bool chaveRelida = false;
  // The count covers both kinds of retry: update conflicts are repeated up to the fourth attempt,
  // and one on the fifth or later is thrown.
  for (int tentativa = 1;; ++tentativa) {
    try {
      plat::TransactionScope unidade(Conexao);
      GravaDemissao(Conexao, Demissao);
      unidade.commit();
      return TResultadoDemissao::Demitido;
    } catch (const TSemEscrita& s) {
      return s.Resultado;
    } catch (const plat::DbError& e) {
      // The scope is already gone here, so a transaction still active belongs to the caller.
      // Repeating only this part inside it would not give a fresh unit, so the error goes up to
      // whoever owns it.
      if (Conexao.inTransaction()) throw;
      if (e.isUpdateConflict() && tentativa < 5) continue;
      // A single repeat is enough to pick up a key taken by another workstation. A second
      // violation is treated as a real error rather than looped on.
      if (e.isUniqueViolation() && !chaveRelida) {
        chaveRelida = true;
        continue;
      }
      throw;
    }
  }
}

// Numbers only the rows inserted in the dataset and not yet stored; existing ones keep their keys.
// With 7 as the largest stored key, two new rows get 8 and 9, and an empty table starts at 1. The
// dataset is left positioned at its end.
void ChavesDasDigitais(plat::Connection& Conexao, plat::ClientDataSet& Digitais, const plat::Value& CdFunc) {
  int maior = int(Conexao.scalar("SELECT MAX(CDBIOMETRIAFUNC) FROM BIOMETRIAFUNC").asInt(0));
  for (Digitais.First(); !Digitais.Eof(); Digitais.Next()) {
    if (Digitais.RecordUpdateStatus() != plat::UpdateStatus::Inserted) continue;
    Digitais.Edit();
    Digitais.FieldByName(QStringLiteral("CDBIOMETRIAFUNC")).SetAsInteger(++maior);
    Digitais.FieldByName(QStringLiteral("CDFUNC")).SetValue(CdFunc);
    Digitais.Post();
  }
}

// ---- Employee lists --------------------------------------------------------------------------

namespace {

// The position is the list number, so a new name goes at the end, and the order must match the two
// arrays below and the switches further down.
const char* const kNomes[QuantidadeListasFuncionario] = {
    "LISTA FUNCIONÁRIOS",           "LISTA DÉBITO",           "LISTA SALÁRIO",
    "LISTA VALE GÁS",               "LISTA SALÁRIO FAMILIA",  "LISTA FUNCIONARIOS REGISTRADOS",
    "LISTA FUNCIONARIOS TERCEIRIZADOS", "LISTA FÉRIAS VENCIDAS", "LISTA VALES EFETUADOS",
    "LISTA COMISSÕES PAGAS",        "LISTA COMISSÕES À PAGAR"};

// The employees' part of each list: its conditions (the totals use the same ones).
const char* const kDeFuncionarios = " FROM FUNCIONARIO F LEFT JOIN FUNCAO FC ON FC.CDFUNCAO = F.CDFUNCAO ";
// Lists 0 to 7 only; the others have their own FROM and WHERE. List 0 has no condition and so
// includes dismissed employees. The :PHOJE of list 7 is supplied by ParametrosListaFuncionario
// under that same number.
const char* const kCondicoes[8] = {
    "",
    "WHERE F.DTDEMISSAO IS NULL AND F.DEBITO > 0",
    "WHERE F.DTDEMISSAO IS NULL",
    "WHERE F.DTDEMISSAO IS NULL AND F.QUANTVALETRANS IS NOT NULL AND F.QUANTVALETRANS <> 0",
    "WHERE F.DTDEMISSAO IS NULL AND F.QUANTSALFAM > 0",
    "WHERE F.DTDEMISSAO IS NULL AND F.DTREGISTRO IS NOT NULL",
    "WHERE F.DTDEMISSAO IS NULL AND F.DTREGISTRO IS NULL",
    "WHERE F.DTDEMISSAO IS NULL AND F.DTVENCFERIAS <= :PHOJE",
};
// Same index as kCondicoes. The aliases F and FC come from kDeFuncionarios, whose LEFT JOIN keeps
// an employee without a function, with FUNCAO and SALARIO empty.
const char* const kColunas[8] = {
    "F.CDFUNC, F.NOME, FC.FUNCAO, F.CARTEIRAPROFISSIONAL, F.DTADMISSAO, F.DTREGISTRO, F.DEBITO, F.TIPOFUNC, "
    "F.TOTCOMISSAO, F.DTVENCFERIAS",
    "F.CDFUNC, F.NOME, FC.FUNCAO, FC.SALARIO, F.DEBITO",
    "F.CDFUNC, F.NOME, FC.FUNCAO, FC.SALARIO, F.DTADMISSAO",
    "F.CDFUNC, F.NOME, FC.FUNCAO, F.QUANTVALETRANS",
    "F.CDFUNC, F.NOME, FC.FUNCAO, F.QUANTSALFAM, F.DTADMISSAO",
    "F.CDFUNC, F.NOME, FC.FUNCAO, F.DTADMISSAO, F.DTREGISTRO",
    "F.CDFUNC, F.NOME, FC.FUNCAO, F.DTADMISSAO",
    "F.CDFUNC, F.NOME, FC.FUNCAO, FC.SALARIO, F.DTVENCFERIAS, F.DTINICIOFERIAS",
};

// Shared by the rows and the total of list 8, so both cover the same vouchers. BETWEEN includes
// both end dates.
const char* const kValesDoPeriodo =
    " FROM VALE V JOIN FUNCIONARIO F ON F.CDFUNC = V.CDFUNC "
    "WHERE F.DTDEMISSAO IS NULL AND V.DTVALE BETWEEN :PINICIO AND :PFIM";
// The shares of the chosen active employee, paid in the period (9) or unpaid (10).
const char* const kPagas = " AND C.PAGO = 'S' AND C.DTPGTO BETWEEN :PINICIO AND :PFIM";
const char* const kAPagar = " AND C.PAGO = 'N'";
// Used for the totals only. The rows of lists 9 and 10 spell out the same joins in
// SqlListaFuncionario, adding TIPO for the percentage, so a change to the conditions has to be
// made in both places.
const char* const kDasComissoes =
    " FROM COMISSAOSERVICOEFETUADO C JOIN SERVICOSEFETUADOS S ON S.CDSERVICOEFETUADO = C.CDSERVICOEFETUADO "
    "JOIN FUNCIONARIO F ON F.CDFUNC = C.CDFUNC WHERE C.CDFUNC = :PCDFUNC AND F.DTDEMISSAO IS NULL";

// List 3 totals a quantity and is shown without decimals; the others are money with two.
QString Total(int Lista, const plat::Decimal& Valor) {
  return Lista == 3 ? FormataValor(Valor, 0) : FormataValor(Valor, 2);
}

}  // namespace

// The names contain accents and need fromUtf8, unlike the SQL pieces, which are read as Latin-1
// and must therefore stay plain ASCII. A number outside the lists gives an empty text.
QString NomeListaFuncionario(int Lista) {
  return Lista >= 0 && Lista < QuantidadeListasFuncionario ? QString::fromUtf8(kNomes[Lista]) : QString();
}

// List 8 needs both dates, list 10 an employee and list 9 all three; lists 0 to 7 are complete
// with any filter.
bool FiltroCompleto(int Lista, const TFiltroListaFuncionario& Filtro) {
  if ((Lista == 8 || Lista == 9) && (!Filtro.Inicio.isValid() || !Filtro.Fim.isValid())) return false;
  if ((Lista == 9 || Lista == 10) && Filtro.CdFunc <= 0) return false;
  return true;
}

// Returns an empty text for an unknown number. The placeholders must match what
// ParametrosListaFuncionario binds for the same list.
QString SqlListaFuncionario(int Lista) {
  if (Lista >= 0 && Lista < 8)
    return QStringLiteral("SELECT %1%2%3 ORDER BY F.NOME")
        .arg(QString::fromLatin1(kColunas[Lista]), QString::fromLatin1(kDeFuncionarios), QString::fromLatin1(kCondicoes[Lista]));
  // VALORATUAL is what is still open: a voucher of 100.00 with 30.00 discounted shows 70.00, and
  // one never discounted (NULL) shows the full 100.00.
  if (Lista == 8)
    return QStringLiteral("SELECT F.CDFUNC, F.NOME, V.DTVALE, V.VALOR, V.VALDESCONTADO, "
                          "V.VALOR - COALESCE(V.VALDESCONTADO, 0) AS VALORATUAL") +
           QString::fromLatin1(kValesDoPeriodo) + QStringLiteral(" ORDER BY F.NOME, V.DTVALE");
  // Both lists share one statement: list 9 adds the payment date column and the period condition,
  // list 10 only the unpaid condition.
  if (Lista == 9 || Lista == 10)
    return QStringLiteral("SELECT F.CDFUNC, F.NOME, S.NUMORDEMSERVICO, S.DTSERVICO, S.DESCRICAO, T.PORCENTAGEM, "
                          "S.VALSERVICO, C.VALOR%1"
                          " FROM COMISSAOSERVICOEFETUADO C JOIN SERVICOSEFETUADOS S ON S.CDSERVICOEFETUADO = "
                          "C.CDSERVICOEFETUADO JOIN FUNCIONARIO F ON F.CDFUNC = C.CDFUNC LEFT JOIN TIPO T ON "
                          "T.CDTIPO = S.CDTIPO WHERE C.CDFUNC = :PCDFUNC AND F.DTDEMISSAO IS NULL%2 "
                          "ORDER BY S.NUMORDEMSERVICO")
        .arg(Lista == 9 ? QStringLiteral(", C.DTPGTO") : QString(),
             QString::fromLatin1(Lista == 9 ? kPagas : kAPagar));
  return {};
}

// Lists 0, 4, 5 and 6 have no total and give an empty text, as they do in
// LinhaTotalListaFuncionario. SUM over no rows is NULL, which COALESCE turns into 0.
QString SqlTotalListaFuncionario(int Lista) {
  switch (Lista) {
    case 1:
      return QStringLiteral("SELECT COALESCE(SUM(F.DEBITO), 0) AS TOTAL") + QString::fromLatin1(kDeFuncionarios) +
             QString::fromLatin1(kCondicoes[1]);
    case 2:
    case 7:
      return QStringLiteral("SELECT COALESCE(SUM(FC.SALARIO), 0) AS TOTAL") + QString::fromLatin1(kDeFuncionarios) +
             QString::fromLatin1(kCondicoes[Lista]);
    case 3:
      return QStringLiteral("SELECT COALESCE(SUM(F.QUANTVALETRANS), 0) AS TOTAL") + QString::fromLatin1(kDeFuncionarios) +
             QString::fromLatin1(kCondicoes[3]);
    case 8:
      return QStringLiteral("SELECT COALESCE(SUM(V.VALOR - COALESCE(V.VALDESCONTADO, 0)), 0) AS TOTAL") +
             QString::fromLatin1(kValesDoPeriodo);
    // The only totals with two columns: the commissions as TOTAL and the value of the services
    // behind them as TOTALSERVICOS.
    case 9:
    case 10:
      return QStringLiteral("SELECT COALESCE(SUM(C.VALOR), 0) AS TOTAL, COALESCE(SUM(S.VALSERVICO), 0) AS TOTALSERVICOS") +
             QString::fromLatin1(kDasComissoes) + QString::fromLatin1(Lista == 9 ? kPagas : kAPagar);
    default:
      return {};
  }
}

// Serves both the list statement and its total, since both use the same placeholders for a given
// number. Lists 0 to 6 bind nothing.
plat::Params ParametrosListaFuncionario(int Lista, const TFiltroListaFuncionario& Filtro, const QDate& Hoje) {
  plat::Params p;
  if (Lista == 7) p.push_back({"PHOJE", Hoje});
  if (Lista == 8 || Lista == 9) {
    p.push_back({"PINICIO", Filtro.Inicio});
    p.push_back({"PFIM", Filtro.Fim});
  }
  if (Lista == 9 || Lista == 10) p.push_back({"PCDFUNC", Filtro.CdFunc});
  return p;
}

// Lists 8 and 9 print the period; an invalid date appears as an empty text. Lists 9 and 10 take
// the employee's name from the filter as it stands, without a lookup by code.
QString TituloListaFuncionario(int Lista, const TFiltroListaFuncionario& Filtro) {
  switch (Lista) {
    case 0: return QStringLiteral("CONSULTA DE FUNCIONÁRIOS ");
    case 1: return QStringLiteral("CONSULTA DE FUNCIONÁRIOS POR DÉBITO ");
    case 2: return QStringLiteral("CONSULTA DE FUNCIONÁRIOS POR SALÁRIO ");
    case 3: return QStringLiteral("CONSULTA DE FUNCIONÁRIOS POR QUANTIDADE DE VALE GÁS ");
    case 4: return QStringLiteral("CONSULTA DE FUNCIONÁRIOS POR QUANTIDADE DE SÁLARIO FAMILIA ");
    case 5: return QStringLiteral("CONSULTA DE FUNCIONÁRIOS REGISTRADOS ");
    case 6: return QStringLiteral("CONSULTA DE FUNCIONÁRIOS NÃO REGISTRADOS ");
    case 7: return QStringLiteral("CONSULTA DE FUNCIONÁRIOS COM FÉRIAS VENCIDAS ");
    case 8:
      return QStringLiteral("CONSULTA DE VALES EFETUADOS PELOS FUNCIONÁRIOS NO PERIODO ") + Data(Filtro.Inicio) +
             QStringLiteral(" À ") + Data(Filtro.Fim);
    case 9:
      return QStringLiteral("CONSULTA COMISSÕES PAGAS NO PERÍODO: ") + Data(Filtro.Inicio) + QStringLiteral(" À ") +
             Data(Filtro.Fim) + QStringLiteral("       FUNCIONÁRIO: ") + Filtro.NomeFuncionario;
    case 10: return QStringLiteral("CONSULTA COMISSÕES À PAGAR.    FUNCIONÁRIO: ") + Filtro.NomeFuncionario;
    default: return {};
  }
}

// TotalServicos is used by lists 9 and 10 only, where 14 spaces set the two totals apart on the
// one line.
QString LinhaTotalListaFuncionario(int Lista, const plat::Decimal& Valor, const plat::Decimal& TotalServicos) {
  switch (Lista) {
    case 1: return QStringLiteral("TOTAL DÉBITO: R$ ") + Total(1, Valor);
    case 2: return QStringLiteral("TOTAL SALÁRIO: R$ ") + Total(2, Valor);
    case 3: return QStringLiteral("TOTAL VALES GÁS:  ") + Total(3, Valor);
    case 7: return QStringLiteral("TOTAL FÉRIAS: R$ ") + Total(7, Valor);
    case 8: return QStringLiteral(" TOTAL VALES :  R$ ") + Total(8, Valor);
    case 9:
      return QStringLiteral(" TOTAL SERVIÇOS PAGOS: ") + FormataValor(TotalServicos, 2) + QString(14, QLatin1Char(' ')) +
             QStringLiteral(" TOTAL COMISSÕES PAGAS: ") + FormataValor(Valor, 2);
    case 10:
      return QStringLiteral(" TOTAL SERVIÇOS À PAGAR: ") + FormataValor(TotalServicos, 2) + QString(14, QLatin1Char(' ')) +
             QStringLiteral(" TOTAL COMISSÕES À PAGAR: ") + FormataValor(Valor, 2);
    default: return {};
  }
}
