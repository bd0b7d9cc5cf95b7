/*
 * Builds a small commission database before each test and gives the test short calls to add to it
 * and read it back. SetUp first lets the staff fixture prepare the database and the clock, then
 * inserts functions and groups before the employees that name them, and types before services. A
 * test then writes a base row with base, divides it among employees with parte, runs the code it
 * is about, and compares the outcome through partesDe and totComissao. The row numbers are chosen
 * by the caller, so a test has to keep them distinct.
 */
#pragma once
// What the tests of the commission windows share: the staff fixture on 10/03/2026 with job
// functions of each type, commission groups active and not, mechanics, salesmen and others
// (dismissed, without a group, without a function), two service types and three services, the
// company's name, and helpers that write base rows and shares as the other writers leave them.
#include <QDate>
#include <optional>
#include <string>
#include <vector>

#include "norvane/staff/tests/PessoalDeTeste.h"
#include "platform/db/Connection.h"

// Because the base class depends on T, its members are not found by plain name; hence the using
// for db and the this-> before IniciaEm.
template <class T>
class TTesteDeComissoes : public TTesteDePessoal<T> {
 protected:
  using TTesteDePessoal<T>::db;
  // IniciaEm already calls the SetUp of the fixture below, so that one is not called here again,
  // and it must come first because db is used right after it. A test class that overrides SetUp
  // has to call this one.
  void SetUp() override {
    this->IniciaEm(QDate(2026, 3, 10));
    auto& c = db.connection();
    c.execute("UPDATE EMPRESA SET NOMEFANTASIA = 'OFICINA TESTE'");
    c.execute("INSERT INTO FUNCAO (CDFUNCAO, FUNCAO, SALARIO, TIPO) VALUES (1, 'MECANICO', 1500, 'ME')");
    c.execute("INSERT INTO FUNCAO (CDFUNCAO, FUNCAO, SALARIO, TIPO) VALUES (2, 'VENDEDOR', 1400, 'VE')");
    c.execute("INSERT INTO FUNCAO (CDFUNCAO, FUNCAO, SALARIO, TIPO) VALUES (3, 'GERENTE', 3000, 'OU')");
    c.execute("INSERT INTO COMISSAOFUNCIONARIO (CDCOMISSAO, DESCRICAO, PORCENTAGEM, DATA, ATIVO) VALUES (1, 'GRUPO A', 1.5, '2026-01-01', 'S')");
    c.execute("INSERT INTO COMISSAOFUNCIONARIO (CDCOMISSAO, DESCRICAO, PORCENTAGEM, DATA, ATIVO) VALUES (2, 'GRUPO B', 2, '2026-01-01', 'S')");
    c.execute("INSERT INTO COMISSAOFUNCIONARIO (CDCOMISSAO, DESCRICAO, PORCENTAGEM, DATA, ATIVO) VALUES (3, 'PARADO', 5, '2026-01-01', 'N')");
    // Names no ATIVO, so this group takes whatever the column holds by default, unlike group 3
    // with its explicit 'N'. IVO belongs to it.
    c.execute("INSERT INTO COMISSAOFUNCIONARIO (CDCOMISSAO, DESCRICAO, PORCENTAGEM, DATA) VALUES (4, 'SEM MARCA', 7, '2026-01-01')");
    // An empty funcao or grupo is stored as NULL. The rows cover the combinations a selection must
    // tell apart: CARLOS is a mechanic without a group, HUGO has a group but no function, GIL is
    // in the inactive group, DIEGO and JOAO are dismissed, one with a group and one without.
    struct F {
      int cd;
      const char* nome;
      std::optional<int> funcao, grupo;
      bool demitido;
    } fs[] = {{1, "ANA", 1, 1, false},   {2, "BRUNO", 1, 2, false}, {3, "CARLOS", 1, {}, false},
              {4, "DIEGO", 1, 1, true},  {5, "EVA", 2, {}, false},  {6, "FABIO", 2, {}, false},
              {7, "GIL", 3, 3, false},   {8, "HUGO", {}, 1, false}, {9, "IVO", 2, 4, false},
              {10, "JOAO", 2, {}, true}};
    for (const F& f : fs)
      c.execute("INSERT INTO FUNCIONARIO (CDFUNC, CDFUNCAO, NOME, DTADMISSAO, DTDEMISSAO, CDCOMISSAO, TOTCOMISSAO) "
                "VALUES (:C, :F, :N, '2025-01-10', :D, :G, 0)",
                {{"C", f.cd},
                 {"F", f.funcao ? plat::Value(*f.funcao) : plat::Value()},
                 {"N", f.nome},
                 {"D", f.demitido ? plat::Value(QDate(2026, 2, 1)) : plat::Value()},
                 {"G", f.grupo ? plat::Value(*f.grupo) : plat::Value()}});
    c.execute("INSERT INTO TIPO (CDTIPO, DESCRICAO, PORCENTAGEM, DATA, ATIVO) VALUES (1, 'MECANICA', 10, '2026-01-01', 'S')");
    c.execute("INSERT INTO TIPO (CDTIPO, DESCRICAO, PORCENTAGEM, DATA, ATIVO) VALUES (2, 'VENDAS', 2.5, '2026-01-01', 'S')");
    c.execute("INSERT INTO TIPO (CDTIPO, DESCRICAO, PORCENTAGEM, DATA, ATIVO) VALUES (3, 'ELETRICA', 20, '2026-01-01', 'S')");
    c.execute("INSERT INTO SERVICO (CDSERVICO, CDTIPO, DESCRICAO, VALOR) VALUES (1, 1, 'TROCA DE OLEO', 80)");
    c.execute("INSERT INTO SERVICO (CDSERVICO, CDTIPO, DESCRICAO, VALOR) VALUES (2, 1, 'ALINHAMENTO', 45)");
    c.execute("INSERT INTO SERVICO (CDSERVICO, CDTIPO, DESCRICAO, VALOR) VALUES (3, 3, 'REVISAO ELETRICA', 900)");
  }

  // A base row as a writer leaves it: Tipo 'S' service, 'V' sale, 'R' receipt.
  int base(int cd, char Tipo, std::optional<int> Numero, const QDate& Data, const char* Descricao, const char* Valor,
           const char* Comissao, std::optional<int> CdPedido = {}) {
    // Tipo decides which columns stay NULL. 'S' gets service 1 and type 1; 'V' gets type 2 and a
    // sales order, taken from CdPedido, else from Numero, else 0; 'R' gets no service, order, type
    // or quantity. So base(5, 'V', 70, ...) stores order 70 and type 2 with CDSERVICO NULL.
    db->execute("INSERT INTO SERVICOSEFETUADOS (CDSERVICOEFETUADO, DTSERVICO, DESCRICAO, NUMORDEMSERVICO, CDSERVICO, "
                "CDPEDIDOVENDA, CDTIPO, QUANTIDADE, VALSERVICO, VALCOMISSAO) VALUES (:CD, :D, :DS, :N, :S, :P, :T, :Q, :V, :C)",
                {{"CD", cd},
                 {"D", Data},
                 {"DS", Descricao},
                 {"N", Numero ? plat::Value(*Numero) : plat::Value()},
                 {"S", Tipo == 'S' ? plat::Value(1) : plat::Value()},
                 {"P", Tipo == 'V' ? plat::Value(CdPedido ? *CdPedido : Numero.value_or(0)) : plat::Value()},
                 {"T", Tipo == 'R' ? plat::Value() : plat::Value(Tipo == 'V' ? 2 : 1)},
                 {"Q", Tipo == 'R' ? plat::Value() : plat::Value(1)},
                 {"V", Dec(Valor)},
                 {"C", Dec(Comissao)}});
    // Returns the number it was given, so the call can stand directly as the Base argument of
    // parte.
    return cd;
  }
  // The key is 1000 + cd, so share 1 is stored as 1001 and is easily told from base row 1. The
  // share alone is written: this helper does not touch the employee's TOTCOMISSAO.
  void parte(int cd, int Base, int Func, const char* Valor, const char* Pago = "N") {
    db->execute("INSERT INTO COMISSAOSERVICOEFETUADO (CDCOMISSAOSERVICO, CDSERVICOEFETUADO, CDFUNC, VALOR, PAGO) "
                "VALUES (:CD, :B, :F, :V, :P)",
                {{"CD", 1000 + cd}, {"B", Base}, {"F", Func}, {"V", Dec(Valor)}, {"P", plat::Value(QString::fromLatin1(Pago))}});
  }
  // Gives the shares as one line sorted by employee, such as "1:1.50:N 2:2.00:S", so a test can
  // compare the whole division at once. A base row without shares gives an empty text.
  QString partesDe(int Base) {
    QStringList l;
    for (const plat::Record& r :
         db->query("SELECT CDFUNC, VALOR, PAGO FROM COMISSAOSERVICOEFETUADO WHERE CDSERVICOEFETUADO = :B ORDER BY CDFUNC",
                   {{"B", Base}}))
      l << QStringLiteral("%1:%2:%3").arg(r[0].asInt()).arg(QString::fromStdString(r[1].asDecimal().toFixed(2)), r[2].asString());
    return l.join(QLatin1Char(' '));
  }
  // Reads the total stored in the employee's row, not a sum of his shares, so a test can notice
  // when the two part ways.
  plat::Decimal totComissao(int Func) {
    return db->scalar("SELECT TOTCOMISSAO FROM FUNCIONARIO WHERE CDFUNC = :F", {{"F", Func}}).asDecimal();
  }
};
