#pragma once
// The fixture of the bill tests: a database of its own, scripted boxes, the clock on 01/03/2026
// with that day's cash open, and the invoice counter on 512.
#include <gtest/gtest.h>

#include "norvane/core/U_Globais.h"
#include "platform/data/Decimal.h"
#include "platform/db/Connection.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/sys/Clock.h"
#include "platform/ui/testing/ScriptedDialogs.h"

namespace fatura_teste {

inline plat::Decimal D(const char* t) { return plat::Decimal::fromString(t); }

struct TesteDeFatura : ::testing::Test {
  plat::test::TestDatabase db;
  plat::test::ScriptedDialogs dialogos;

  void SetUp() override {
    plat::Clock::set(QDate(2026, 3, 1));
    FaturaEstoqueMedio = 0;
    db->execute("INSERT INTO CAIXADIARIO (DATA, LANCADO) VALUES (:D, 'N')", {{"D", QDate(2026, 3, 1)}});
    db->execute("UPDATE CONFIGURACAO SET NUMNOTAFISCAL = 512, NUM_FATURA_IGUAL_PEDIDO = 'N'");
  }
  void TearDown() override { plat::Clock::reset(); }
};

}  // namespace fatura_teste
