/*
 * Builds the record sheet of one employee from a database read and shows it in the preview.
 * MontaFicha fetches the employee, formats the values and passes label and value pairs to the
 * shared record layout. Visualiza adds no check of its own, so an unknown employee leads to a
 * preview of the empty document.
 */
#include "norvane/staff/UImpFichaCadFuncionario.h"

#include "norvane/core/U_FichaCadastral.h"
#include "norvane/purchasing/U_CadastrosCompras.h"
#include "norvane/receivables/U_ImpressaoFinanceiro.h"
#include "platform/db/Connection.h"

plat::LayoutDocument TFrmImpFichaCadFuncionario::MontaFicha(plat::Connection& Conexao, int CdFunc) {
  // The LEFT JOIN keeps employees that have no job function. NOMEFUNCAO is the alias the
  // function's name is read by below.
  const auto f = Conexao.queryOne(
      "SELECT F.*, FC.FUNCAO AS NOMEFUNCAO FROM FUNCIONARIO F LEFT JOIN FUNCAO FC ON FC.CDFUNCAO = F.CDFUNCAO "
      "WHERE F.CDFUNC = :PCDFUNC",
      {{"PCDFUNC", CdFunc}});
  if (!f) return FichaCadastralVazia();
  // Takes the first company row without any ordering.
  const QString empresa = Conexao.scalar("SELECT FIRST 1 NOMEFANTASIA FROM EMPRESA").asString();
  auto valor = [&f](const char* c) { return (*f)[c].asString(); };
  // A null admission date becomes an invalid QDate, which prints as blank under "Data Cadastro.:".
  const QDate admissao = (*f)["DTADMISSAO"].isNull() ? QDate() : (*f)["DTADMISSAO"].asDate();
  return MontaFichaCadastral(
      empresa, QStringLiteral("Ficha do Funcionário"),
      {
          {QStringLiteral("Nome:"), valor("NOME")},
          {QStringLiteral("CPF:"), DocumentoComMascara(valor("CPF"), true)},
          {QStringLiteral("RG:"), valor("RG")},
          {QStringLiteral("Função:"), valor("NOMEFUNCAO")},
          {QStringLiteral("Endereço:"), valor("ENDERECO")},
          {QStringLiteral("Bairro:"), valor("BAIRRO")},
          {QStringLiteral("Cidade:"), valor("CIDADE")},
          {QStringLiteral("CEP:"), CepDaFicha(valor("CEP"))},
          {QStringLiteral("UF:"), valor("UF")},
          {QStringLiteral("Email:"), valor("EMAIL")},
          {QStringLiteral("Fone:"), TelefoneDaFicha(valor("FONE"))},
          {QStringLiteral("Data Cadastro.:"), admissao.isValid() ? admissao.toString(QStringLiteral("dd/MM/yyyy")) : QString()},
      });
}

void TFrmImpFichaCadFuncionario::Visualiza(plat::Connection& Conexao, int CdFunc, QWidget* Pai) {
  MostraRelatorioFinanceiro(QStringLiteral("TFrmImpFichaCadFuncionario"), MontaFicha(Conexao, CdFunc), Pai);
}
