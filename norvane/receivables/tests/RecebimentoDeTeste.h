#pragma once
// Rows the receipts tests share: a customer with two open notes, an open duplicate of a bill, the
// payment forms of every kind, a bank, the open cash day and the switches of the receipts form, on
// the test's own database.
#include <QDate>
#include <QString>
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <initializer_list>

#include "norvane/core/U_Globais.h"
#include "norvane/receivables/UEscolheNotasRec.h"
#include "norvane/receivables/URecebimento.h"
#include "platform/db/Connection.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/print/LayoutOutput.h"
#include "platform/sys/Clock.h"

namespace recebimento_teste {

inline const QDate Hoje(2024, 3, 20);

// Sets a CONFIGUSA switch (the row of the template, or a new one).
inline void Liga(plat::Connection& c, const char* Switch, const char* Ver = "S") {
  c.execute("DELETE FROM CONFIGUSA WHERE NOMECAMPO = :N", {{"N", Switch}});
  c.execute("INSERT INTO CONFIGUSA (CDCONFIGUSA, NOMECAMPO, VER) VALUES (90, :N, :V)", {{"N", Switch}, {"V", Ver}});
}

// Customer 12 "SILVA" (CPF 529.982.247-25) owing notes 1 (order 501, 100,00) and 2 (order 502,
// 50,00); customer 20 "COSTA" with bill 7 and its duplicate 70 ("7/1", 80,00); forms DINHEIRO (1),
// CHEQUE (3), CARTAO (4), DIN/CHEQUE "DX" (5), DIN/CARTAO "DC" (6), DIN/CHQ/CART "DXC" (7) and the
// on-account form (2); bank 341; the cash day Hoje open.
inline void Semeia(plat::Connection& c) {
  c.execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, CPF_CNPJ, VALORAFATURAR, VALORFATURADO) VALUES (12, 'SILVA',"
            " '529.982.247-25', 150, 0)");
  c.execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, VALORAFATURAR, VALORFATURADO) VALUES (20, 'COSTA', 0, 80)");
  const char* formas[][3] = {{"1", "DINHEIRO", "D"},   {"2", "A PRAZO", "N"},     {"3", "CHEQUE", "X"},
                             {"4", "CARTAO", "C"},     {"5", "DIN/CHEQUE", "DX"}, {"6", "DIN/CARTAO", "DC"},
                             {"7", "DIN/CHQ/CART", "DXC"}};
  for (const auto& f : formas)
    c.execute("INSERT INTO FORMAPAG (CDFORMAPAG, DESCRICAO, TIPO) VALUES (:C, :D, :T)",
              {{"C", QString(f[0]).toInt()}, {"D", f[1]}, {"T", f[2]}});
  c.execute("INSERT INTO BANCO (CDBANCO, DESCRICAO) VALUES (341, 'ITAU')");
  for (int n = 1; n <= 2; ++n)
    c.execute("INSERT INTO NOTA (CDNOTA, CDCLIENTE, CDPEDIDOVENDA, DTNOTA, DTVENCIMENTO, VALOR, FALTA, PAGO, MONTA,"
              " ULTPGTO, JUROS, JUROSANT, JUROSTOTALPAGO) VALUES (:N, 12, :P, '2024-03-01', '2024-04-01', :V, :V,"
              " 'N', 'N', 0, 0, 0, 0)",
              {{"N", n}, {"P", 500 + n}, {"V", n == 1 ? 100 : 50}});
  c.execute("INSERT INTO FATURA (CDFATURA, CDCLIENTE, SAI, VALOR, FALTA, DTMONTAGEM) VALUES (7, 20, 'S', 80, 80,"
            " '2024-03-01')");
  c.execute("INSERT INTO DUPLICATADAFATURA (CDDUPLICATADAFATURA, CDFATURA, NUMDUPLICATA, VALOR, DTVENCIMENTO, FALTA,"
            " PAGO, ACAO, ULTPGTO, JUROS, JUROSANT, JUROSTOTALPAGO, DESPCARTORIO, OUTRASDESPAS) VALUES (70, 7, '7/1',"
            " 80, '2024-04-10', 80, 'N', 'N', 0, 0, 0, 0, 0, 0)");
  c.execute("INSERT INTO CAIXADIARIO (DATA, LANCADO, RECEBIMENTO, JUROS, DESCONTO) VALUES (:D, 'N', 0, 0, 0)",
            {{"D", Hoje}});
}

// Credit accounts: 1 "CAIXA LOJA" and 2 "BANCO" active, 3 "ANTIGO" inactive.
inline void SemeiaCaixas(plat::Connection& c) {
  c.execute("INSERT INTO CONTA_CREDITO (NUMCONTACRED, NOME, ATIVO) VALUES (1, 'CAIXA LOJA', 'S')");
  c.execute("INSERT INTO CONTA_CREDITO (NUMCONTACRED, NOME, ATIVO) VALUES (2, 'BANCO', 'S')");
  c.execute("INSERT INTO CONTA_CREDITO (NUMCONTACRED, NOME, ATIVO) VALUES (3, 'ANTIGO', 'N')");
}

// Makes every insert into Tabela fail, as a database refusal in the middle of a payment.
inline void FalhaAoInserir(plat::Connection& c, const char* Tabela) {
  c.executeRaw("CREATE EXCEPTION E_TESTE_FALHA 'falha de teste'");
  c.executeRaw(QStringLiteral("CREATE TRIGGER TR_TESTE_FALHA FOR %1 BEFORE INSERT AS BEGIN EXCEPTION E_TESTE_FALHA; END")
                   .arg(Tabela)
                   .toStdString());
}

// The row counts of the tables a payment writes.
inline QString Contagens(plat::Connection& c) {
  QString s;
  for (const char* t : {"RECEBIMENTO", "ITENSRECEBIMENTO", "DINHEIRO", "CHEQUE", "PAGAMENTOSACARTAO", "PARCELASCARTAO",
                        "MOVIMENTO"})
    s += QStringLiteral("%1=%2 ").arg(t).arg(c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t).toStdString()).asInt());
  return s;
}

// The first tab: the customer of code Codigo chosen, the chooser's notes at the rows Notas and its
// duplicates at the rows Duplicatas ticked, then "&SALVAR".
inline void EscolheItens(TFrmRecebimento& f, const char* Codigo, std::initializer_list<int> Notas,
                         std::initializer_list<int> Duplicatas = {}) {
  f.Edit_Codigo->setText(Codigo);
  f.BuscaPorCodigo();
  f.Grid_Clientes->selectRow(0);
  f.EscolheCliente();
  TFrmEscolheNotasRec* e = FrmEscolheNotasRec;
  ASSERT_NE(e, nullptr);
  for (int l : Notas) {
    e->Grid_Notas->selectRow(l);
    e->Marca('N', true);
  }
  for (int l : Duplicatas) {
    e->Grid_Duplicatas->selectRow(l);
    e->Marca('F', true);
  }
  e->Bt_Salvar->click();
}

// The text of a printout as pdftotext reads it from its PDF (written in Pasta).
inline QString TextoDoPdf(const plat::LayoutDocument& Doc, const QTemporaryDir& Pasta, const QString& Nome) {
  const QString pdf = Pasta.filePath(Nome + QStringLiteral(".pdf"));
  plat::LayoutOutput::writePdf(Doc, pdf);
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  if (!p.waitForStarted(10000)) return QString();
  p.waitForFinished(60000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// A fresh database with the rows above, the clock on Hoje and a non-master user 1 logged in.
class Base : public ::testing::Test {
 protected:
  plat::test::TestDatabase db;
  plat::Connection& c = db.connection();

  void SetUp() override {
    plat::Clock::set(Hoje, QTime(9, 0));
    CdUsuarioLogado = 1;
    UsuarioMaster = "N";
    Semeia(c);
  }
  void TearDown() override { plat::Clock::reset(); }
};

}  // namespace recebimento_teste
