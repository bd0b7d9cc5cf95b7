// The outgoing loads window driven offscreen on a real database: the period search with both days
// included, the delete of a load setting its orders' flags, and the menu item opening it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateEdit>
#include <QPointer>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/sales/UCargaDeSaida.h"
#include "norvane/sales/UCargaSaidaGravacao.h"
#include "JanelaComPrincipal.h"
#include "platform/ui/testing/ScriptedDialogs.h"

namespace {

struct UCargaDeSaidaTeste : teste_entregas::JanelaComPrincipal {
  void Carga(int Cd, const QDate& Data, int Pedido) {
    GravaCargaSaida(db.connection(), {Cd, Data, 1, 1, Cd, QString()}, {{0, Pedido, 10, plat::Decimal(1)}});
  }
};

TEST_F(UCargaDeSaidaTeste, PeriodoComOsDoisDiasEApagar) {
  db->execute("INSERT INTO PEDIDOVENDA (CDPEDIDOVENDA, DATA) VALUES (51, CURRENT_DATE)");
  const QDate hoje = QDate::currentDate();
  Carga(1, hoje.addDays(-5), 51);
  Carga(2, hoje.addDays(-3), 51);
  Carga(3, hoje.addDays(-1), 51);
  TFrmCargaDeSaida f(&db.connection());
  EXPECT_EQ(f.Tb_CargaSaida.RecordCount(), 0);
  f.Edit_DataInicial->setDate(hoje.addDays(-5));
  f.Edit_DataFinal->setDate(hoje.addDays(-3));
  f.PesquisarClick();
  EXPECT_EQ(f.Tb_CargaSaida.RecordCount(), 2);
  f.Edit_DataFinal->setDate(hoje);
  f.PesquisarClick();
  for (int i = 0; i < 3; ++i) {
    f.Tb_CargaSaida.First();
    dialogos.expect(plat::DialogKind::Confirmation, plat::DialogResult::Yes);
    f.DeletarClick();
    EXPECT_EQ(db->scalar("SELECT ESTA_EM_CARGA FROM PEDIDOVENDA").asString(),
              i < 2 ? QStringLiteral("S") : QStringLiteral("N"));
  }
  EXPECT_EQ(f.Tb_CargaSaida.RecordCount(), 0);
}

TEST_F(UCargaDeSaidaTeste, OMenuAbreASaidaDeCarga) { MenuAbre("Movimentacao_SaidaDeCarga", "TFrmCargaDeSaida"); }

}  // namespace
