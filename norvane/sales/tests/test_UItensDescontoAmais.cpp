// The dialog of the lines above the discount limit: one instance for the program, its rows with
// the discount the customer was due and the discount exceeded, cached only, freed on Esc.
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <gtest/gtest.h>

#include "norvane/sales/UCalculoPedido.h"
#include "norvane/sales/UItensDescontoAmais.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"

using plat::Decimal;

namespace {

TLinhaPedido Linha(int Item, const char* Total, const char* Quantidade, const char* Desconto) {
  TLinhaPedido L;
  L.CDITEMPEDIDOVENDA = Item;
  L.CDPRODUTO = 40 + Item;
  L.DESCRICAO = QStringLiteral("PRODUTO %1").arg(Item);
  L.QUANTIDADE = Decimal::fromString(Quantidade);
  L.VALORTOTAL = Decimal::fromString(Total);
  L.VALORUNITARIO = L.VALORTOTAL.divide(*L.QUANTIDADE, 8, plat::Rounding::HalfAwayFromZero);
  L.DESCONTO = Decimal::fromString(Desconto);
  L.VALORCDESC = L.VALORTOTAL - *L.DESCONTO;
  return L;
}

TEST(UItensDescontoAmaisDialogo, UmaInstanciaComAsLinhasAcimaDoLimite) {
  QPointer<TFrmItensDescontoAmais> F = TFrmItensDescontoAmais::Instancia();
  ASSERT_TRUE(F);
  EXPECT_EQ(TFrmItensDescontoAmais::Instancia(), F.data());
  EXPECT_EQ(TFrmItensDescontoAmais::Existente(), F.data());
  EXPECT_EQ(F->caption(), "Itens com Desconto Não Aceito ou Acima do Permitido");
  EXPECT_TRUE(F->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(F->Grid_Itens->columnFields(),
            (QStringList{"NUMORIGINAL", "DESCRICAO", "VALORUNITARIO", "QUANTIDADE", "VALORTOTAL", "DESCONTO",
                         "VALORCDESC", "DESCONTOLIMITEINFERIOR", "DESCONTOEXCEDIDO"}));
  EXPECT_EQ(F->Grid_Itens->columnTitle("DESCONTOLIMITEINFERIOR"), "DESC. CLIENTE");
  EXPECT_EQ(F->Grid_Itens->columnTitle("DESCONTOEXCEDIDO"), "DESC. EXCEDIDO");

  F->AbreItens();
  // Floor 80 on a line of 100: the customer was due 20 and 5 more were given.
  F->AdicionaItem(9, Linha(1, "100", "1", "25"), "A-1", Decimal(80));
  // Floor 3.333 on 3 units of 12: 3 x 3.333 = 9.999, 10.00 at the cent; due 2, exceeded 4.
  F->AdicionaItem(9, Linha(2, "12", "3", "6"), "A-2", Decimal::fromString("3.333"));
  F->VaiParaOPrimeiro();
  plat::ClientDataSet& T = F->Tb_ItensDesconto();
  EXPECT_EQ(T.RecordCount(), 2);
  EXPECT_EQ(T.RecNo(), 1);
  EXPECT_EQ(T.FieldByName("CDITEMPEDIDOVENDA").AsInteger(), 1);
  EXPECT_EQ(T.FieldByName("CDPEDIDOVENDA").AsInteger(), 9);
  EXPECT_EQ(T.FieldByName("DESCONTOLIMITEINFERIOR").DisplayText(), "20,00");
  EXPECT_EQ(T.FieldByName("DESCONTOEXCEDIDO").DisplayText(), "5,00");
  T.Next();
  EXPECT_EQ(T.FieldByName("DESCONTOLIMITEINFERIOR").AsDecimal(), Decimal(2));
  EXPECT_EQ(T.FieldByName("DESCONTOEXCEDIDO").AsDecimal(), Decimal(4));
  EXPECT_EQ(T.FieldByName("DESCRICAO").AsString(), "PRODUTO 2");
  // Rows that never go to the database.
  EXPECT_EQ(T.GetConnection(), nullptr);
  F->AbreItens();
  EXPECT_EQ(T.RecordCount(), 0);

  F->show();
  QKeyEvent Esc(QEvent::KeyPress, Qt::Key_Escape, {}, QString(QChar(27)));
  Esc.setTimestamp(7000001);
  QApplication::sendEvent(F->Grid_Itens, &Esc);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(F.isNull());
  EXPECT_EQ(TFrmItensDescontoAmais::Existente(), nullptr);
  QPointer<TFrmItensDescontoAmais> Nova = TFrmItensDescontoAmais::Instancia();
  EXPECT_TRUE(Nova);
  delete Nova.data();
  EXPECT_EQ(TFrmItensDescontoAmais::Existente(), nullptr);
}

}  // namespace
