#pragma once
// What the tests of the loyalty programme share: a database of their own with the main window's
// connection on it (a second attachment, as another window of the program would use), the clock
// at Monday 14/12/2026 09:05, the programme switched on, user 7 logged in, and short ways to store
// customers, rules, prizes and points rows.
#include <gtest/gtest.h>

#include <QDate>
#include <QString>
#include <memory>

#include "norvane/core/U_Principal.h"
#include "platform/db/testing/TestDatabase.h"

namespace fidelidade_teste {

// Today in these tests.
QDate Hoje();

class TTesteDeFidelidade : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  plat::Connection& banco() { return db.connection(); }
  // The main window's connection (the windows under test work on it).
  plat::Connection& principalDb() { return principal->DB_Norvane; }

  // A customer; Ativo empty and an invalid date store NULL.
  void cliente(int Codigo, const QString& Nome, const QString& Ativo = QString(), const QDate& Validade = QDate(),
               const QDate& Nascimento = QDate());
  // A rule of an event.
  void regra(int Codigo, int Evento, int Pontos, const QDate& Validade, int Dias, const QString& Habilitado = "S",
             int Produto = 0, const QString& Quantidade = QString(), const QString& Valor = QString(),
             const QString& Forma = QString());
  void premio(int Codigo, const QString& Descricao, int Pontos, const QDate& Validade, const QString& Habilitado = "S");
  // A points row of the customer granted by event 4; returns its key (given by the database).
  int pontos(int Cliente, int Pontos, const QDate& Vencimento, int Falta = -1, int Lancamento = 0, int Evento = 4,
             const QString& Tipo = QString());
  int falta(int CdPontCliente);
  QString recuperada(int CdPontCliente);
  int contagem(const char* Sql);

  plat::test::TestDatabase db;
  std::unique_ptr<TFrmPrincipal> principal;
};

}  // namespace fidelidade_teste
