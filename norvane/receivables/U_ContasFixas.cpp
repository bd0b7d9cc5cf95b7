/*
 * Ties each automatic posting type to an account of the chart through the TIPO column of CONTA,
 * SUBCONTA and SUBSUBCONTA. A position in the type list gives a code, ContaDoTipo turns the code
 * into an account with its names, and GravaTipoContaFixa moves the code to another account.
 * Nothing is cached here, so each lookup reads the tables again.
 */
#include "norvane/receivables/U_ContasFixas.h"

#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

QStringList ItensTipoContaFixa() {
  return {QStringLiteral("ADIANTAMENTO SALARIAL"), QStringLiteral("ORDENADOS E SALARIOS"), QStringLiteral("DINHEIRO"),
          QStringLiteral("CHEQUE"), QStringLiteral("DEPOSITO"), QStringLiteral("CARTAO"),
          QStringLiteral("PAGAMENTO DE FORNECEDORES"), QStringLiteral("RECEBIMENTO"), QStringLiteral("VENDA DO DIA"),
          QStringLiteral("DESPESAS CARTORIO"), QStringLiteral("JUROS RECEBIDOS"), QStringLiteral("JUROS PAGOS")};
}

// Positions run parallel to ItensTipoContaFixa: 4 is "DEPOSITO" there and "NT" here. Adding or
// reordering a type means changing both lists and the limit of 12 together.
QString CodigoTipoContaFixa(int Posicao) {
  static const char* const codigos[] = {"VA", "FP", "DI", "CH", "NT", "CT", "AP", "RE", "VD", "DC", "JU", "JP"};
  if (Posicao < 0 || Posicao >= 12) return {};
  return QString::fromLatin1(codigos[Posicao]);
}

// The numbers are returned as given even when no name is read; a level of 0 or less skips its
// query.
TContaFixa NomesDasContas(plat::Connection& Conexao, int Conta, int SubConta, int SubSubConta) {
  TContaFixa c{Conta, SubConta, SubSubConta, {}, {}, {}};
  if (Conta > 0) c.Nome = Conexao.scalar("SELECT NOME FROM CONTA WHERE NUMCONTA = :N", {{"N", Conta}}).asString();
  if (SubConta > 0)
    c.NomeSub = Conexao.scalar("SELECT NOME FROM SUBCONTA WHERE SUBNUMCONTA = :N", {{"N", SubConta}}).asString();
  if (SubSubConta > 0)
    c.NomeSubSub =
        Conexao.scalar("SELECT NOME FROM SUBSUBCONTA WHERE SUBSUBNUMCONTA = :N", {{"N", SubSubConta}}).asString();
  return c;
}

// Queries run from the top level down without an early return, so a later hit overwrites an
// earlier one: a code found on both CONTA and SUBCONTA returns the SUBCONTA row with its parent's
// number.
TContaFixa ContaDoTipo(plat::Connection& Conexao, const QString& Codigo) {
  TContaFixa c;
  if (const auto r = Conexao.queryOne("SELECT FIRST 1 NUMCONTA FROM CONTA WHERE TIPO = :T", {{"T", Codigo}}))
    c = NomesDasContas(Conexao, (*r)["NUMCONTA"].asInt(), 0, 0);
  if (const auto r =
          Conexao.queryOne("SELECT FIRST 1 NUMCONTA, SUBNUMCONTA FROM SUBCONTA WHERE TIPO = :T", {{"T", Codigo}}))
    c = NomesDasContas(Conexao, (*r)["NUMCONTA"].asInt(), (*r)["SUBNUMCONTA"].asInt(), 0);
  if (const auto r = Conexao.queryOne(
          "SELECT FIRST 1 NUMCONTA, SUBNUMCONTA, SUBSUBNUMCONTA FROM SUBSUBCONTA WHERE TIPO = :T", {{"T", Codigo}}))
    c = NomesDasContas(Conexao, (*r)["NUMCONTA"].asInt(), (*r)["SUBNUMCONTA"].asInt(), (*r)["SUBSUBNUMCONTA"].asInt());
  return c;
}

void TravaConfiguracao(plat::Connection& Conexao) {
  Conexao.execute(
      "UPDATE CONFIGURACAO SET NUMSEQARQREMESSA_BRADESCO = NUMSEQARQREMESSA_BRADESCO"
      " WHERE CDCONFIGURACAO = (SELECT MIN(CDCONFIGURACAO) FROM CONFIGURACAO)");
}

void GravaTipoContaFixa(plat::Connection& Conexao, const QString& Codigo, const TContaFixa& Alvo) {
  plat::retryOnUpdateConflict(Conexao, 3, [&](plat::Connection& c) {
    // The lock comes before the clearing, so a second assignment waits here instead of
    // interleaving its own clear and set.
    TravaConfiguracao(c);
    c.execute("UPDATE CONTA SET TIPO = NULL WHERE TIPO = :T", {{"T", Codigo}});
    c.execute("UPDATE SUBCONTA SET TIPO = NULL WHERE TIPO = :T", {{"T", Codigo}});
    c.execute("UPDATE SUBSUBCONTA SET TIPO = NULL WHERE TIPO = :T", {{"T", Codigo}});
    // Just one level is written: a target of 5, 12, 0 marks SUBCONTA 12 and leaves CONTA 5 without
    // the code.
    if (Alvo.SubSubConta != 0)
      c.execute("UPDATE SUBSUBCONTA SET TIPO = :T WHERE SUBSUBNUMCONTA = :N", {{"T", Codigo}, {"N", Alvo.SubSubConta}});
    else if (Alvo.SubConta != 0)
      c.execute("UPDATE SUBCONTA SET TIPO = :T WHERE SUBNUMCONTA = :N", {{"T", Codigo}, {"N", Alvo.SubConta}});
    else if (Alvo.Conta != 0)
      c.execute("UPDATE CONTA SET TIPO = :T WHERE NUMCONTA = :N", {{"T", Codigo}, {"N", Alvo.Conta}});
  });
}
