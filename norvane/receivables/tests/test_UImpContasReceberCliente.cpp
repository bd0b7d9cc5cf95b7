// The receivables-by-customer printouts filled from real rows and read back from their PDFs: the
// list of customers with their amounts and totals, and the detailed layout of one customer with
// its notes, duplicates and charges, cheques and card instalments (sections without rows keep
// their captions, charge totals of zero print "0,00").
#include <gtest/gtest.h>

#include "norvane/receivables/UImpContasReceberCliente.h"
#include "norvane/receivables/UImpContasReceberCliente_Detalhe.h"
#include "norvane/receivables/tests/ImpressaoDeTeste.h"
#include "platform/data/Decimal.h"
#include "platform/db/testing/TestDatabase.h"

using plat::Decimal;

namespace {

// The instant handed to every printout here, so the expected header "Data 20/05/2024 ... Hora
// 14:05:00" does not depend on the clock.
const QDateTime Momento(QDate(2024, 5, 20), QTime(14, 5, 0));

// Both printouts are fed from rows in a real database: SetUp stores two customers and their debts,
// lista() turns them into the list's data, and contem() compares the lines read back from the PDF.
// Tests that need cheques or cards insert them on top, since the shared rows have none.
struct ImpContasReceberCliente : ::testing::Test {
  plat::test::TestDatabase db;

  void SetUp() override {
    // Codes and names sort in opposite ways: lista() orders by NOME, so customer 8 (JOAO) comes
    // before customer 7 (MARIA).
    db->execute("INSERT INTO CLIENTE (CDCLIENTE, NOME) VALUES (7, 'MARIA DA SILVA')");
    db->execute("INSERT INTO CLIENTE (CDCLIENTE, NOME) VALUES (8, 'JOAO PEREIRA')");
    // Owes 120,50 of 300,00: the amount counted as debt is FALTA, not VALOR.
    db->execute("INSERT INTO NOTA (CDNOTA, CDCLIENTE, CDPEDIDOVENDA, NUMEROOS, DTNOTA, DTVENCIMENTO, VALOR, FALTA, PAGO)"
                " VALUES (1, 7, 501, 'OS-9', '2024-04-01', '2024-05-01', 300, 120.5, 'N')");
    // PAGO is 'S' while FALTA still holds 80, so the expected 120,50 for customer 7 proves that
    // PAGO decides. Counting by FALTA would give 200,50.
    db->execute("INSERT INTO NOTA (CDNOTA, CDCLIENTE, CDPEDIDOVENDA, DTNOTA, DTVENCIMENTO, VALOR, FALTA, PAGO)"
                " VALUES (2, 7, 502, '2024-04-02', '2024-05-02', 80, 80, 'S')");  // paid
    // The whole debt of customer 8, who has no duplicates, cheques or cards; the test of empty
    // sections depends on that.
    db->execute("INSERT INTO NOTA (CDNOTA, CDCLIENTE, CDPEDIDOVENDA, DTNOTA, DTVENCIMENTO, VALOR, FALTA, PAGO)"
                " VALUES (3, 8, 600, '2024-04-02', '2024-05-02', 1000, 1000, 'N')");
    db->execute("INSERT INTO FATURA (CDFATURA, CDCLIENTE) VALUES (1, 7)");
    // The duplicate reaches customer 7 through its bill. Its interest of 3,25 is a charge shown
    // apart: the customer's duplicates stay at 200,00.
    db->execute("INSERT INTO DUPLICATADAFATURA (CDDUPLICATADAFATURA, CDFATURA, NUMDUPLICATA, VALOR, DTVENCIMENTO, FALTA,"
                " PAGO, JUROS, DESPCARTORIO, OUTRASDESPAS) VALUES (1, 1, '1/2', 200, '2024-05-10', 200, 'N', 3.25, 0, 0)");
  }
  // The customer list as the receivables screen computes it, from the rows.
  TDadosContasReceber lista() {
    TDadosContasReceber d;
    d.TituloPagina = "Norvane - LOJA MODELO";
    // The order of this query is the order of the printed rows.
    for (const plat::Record& r : db->query("SELECT CDCLIENTE FROM CLIENTE ORDER BY NOME")) {
      const TDetalheContasReceber det = DetalheContasReceber(*db, int(r[0].asInt()));
      d.Clientes.push_back(det.Cliente);
      d.TOTAL_PEDIDO += det.Cliente.Pedido;
      d.TOTAL_DUPLICATA += det.Cliente.Duplicatas;
      d.TOTAL_CHEQUE += det.Cliente.Cheque;
      d.TOTAL_CARTAO += det.Cliente.Cartao;
    }
    // With the rows of SetUp: 1120.5 + 200 + 0 + 0 = 1320.5, which toBr(2) turns into "1.320,50".
    d.TotalDebito = QString::fromStdString((d.TOTAL_PEDIDO + d.TOTAL_DUPLICATA + d.TOTAL_CHEQUE + d.TOTAL_CARTAO).toBr(2));
    return d;
  }
  // An expected text must equal one complete line, as QStringList::contains does not match parts
  // of an element. The order of the lines is not checked. On a failure the trace names the missing
  // text and the message shows the lines that were read.
  static void contem(const QStringList& linhas, const std::initializer_list<const char*>& esperados) {
    for (const char* e : esperados) {
      SCOPED_TRACE(e);
      EXPECT_TRUE(linhas.contains(QString::fromUtf8(e))) << linhas.join('\n').toStdString();
    }
  }
};

}  // namespace

TEST_F(ImpContasReceberCliente, ListaDeClientesComTotais) {
  const QStringList l = impressao_teste::LinhasDoPdf(TFrmImpContasReceberCliente(lista(), Momento).Documento());
  contem(l, {"Data 20/05/2024 Norvane - LOJA MODELO Hora 14:05:00", "RELATÓRIO DE CONTAS A RECEBER",
             "CÓDIGO CLIENTE PEDIDOS DUPLICATAS CHEQUES CARTÕES TOTAL",
             "8 JOAO PEREIRA 1.000,00 0,00 0,00 0,00 1.000,00", "7 MARIA DA SILVA 120,50 200,00 0,00 0,00 320,50",
             "PEDIDOS DUPLICATAS CHEQUES CARTÕES TOTAL DÉBITO", "1.120,50 200,00 0,00 0,00 1.320,50"});
}

TEST_F(ImpContasReceberCliente, DetalheDeUmCliente) {
  db->execute("INSERT INTO BANCO (CDBANCO, DESCRICAO) VALUES (1, 'BANCO DO BRASIL')");
  // Situation 1 is expected in print as "A COMPENSAR", and the bank by its description, hence the
  // BANCO row above.
  db->execute("INSERT INTO CHEQUE (CDCHEQUE, CDCLIENTE, CDBANCO, AGENCIA, CONTA, NUMERO, VALOR, DATAVENCIMENTO, CDSITUACAO)"
              " VALUES (1, 7, 1, '0001', '12345', '000777', 150, '2024-06-01', 1)");
  // Its 999 would be easy to spot in the sums: cheques must stay at 150,00.
  db->execute("INSERT INTO CHEQUE (CDCHEQUE, CDCLIENTE, VALOR, COMPENSADO) VALUES (2, 7, 999, 'S')");  // cleared
  // The payment's total of 100 is not the debt; what counts is the open instalment of 50 below.
  db->execute("INSERT INTO PAGAMENTOSACARTAO (CDPAGAMENTOACARTAO, CDCLIENTE, VALORTOTAL) VALUES (1, 7, 100)");
  db->execute("INSERT INTO PARCELASCARTAO (CDPARCELASCARTAO, CDPAGAMENTOACARTAO, PARCELANUM, VALOR, DTVENCIMENTO, LANCADO)"
              " VALUES (1, 1, 2, 50, '2024-06-20', 'N')");
  TDetalheContasReceber d = DetalheContasReceber(*db, 7);
  // 120.5 in notes + 200 in duplicates + 150 in cheques + 50 in cards = 520.5, without the
  // interest of 3.25.
  EXPECT_EQ(d.Cliente.Debito, Decimal::fromString("520.5"));
  EXPECT_EQ(d.TotalJuros, "3,25");
  EXPECT_EQ(d.TotalCartorio, "0,00");
  // The title is filled in by the caller, after the rows are read.
  d.TituloPagina = "Norvane - LOJA MODELO";
  const QStringList l = impressao_teste::LinhasDoPdf(TFrmImpContasReceberCliente_Detalhe(d, Momento).Documento());
  contem(l, {"RELATÓRIO DE CONTAS A RECEBER - DETALHADO", "CLIENTE PEDIDOS DUPLICATAS CHEQUES CARTÕES TOTAL DÉBITO",
             "7 - MARIA DA SILVA 120,50 200,00 150,00 50,00 520,50", "PEDIDOS OS EM DÉBITO",
             "Nº PEDIDO Nº OS DATA VALOR FALTA VENCIMENTO", "501 OS-9 01/04/2024 300,00 120,50 01/05/2024",
             "DUPLICATAS EM DÉBITO", "VENCIMENTO NUMERO VALOR FALTA JUROS DESP CART. OUTRAS DESP.",
             "10/05/2024 1/2 200,00 200,00 3,25 0,00 0,00", "TOTAIS ENCARGOS 3,25 0,00 0,00", "CHEQUES A VENCER",
             "VENCIMENTO NUMERO AGÊNCIA CONTA VALOR BANCO SITUAÇÃO",
             "01/06/2024 000777 0001 12345 150,00 BANCO DO BRASIL A COMPENSAR", "CARTÕES A VENCER",
             "VENCIMENTO PARCELA VALOR", "20/06/2024 2 50,00"});
}

TEST_F(ImpContasReceberCliente, SecoesSemLinhasMantemOsTitulos) {
  // Customer 8 owes one note and nothing else, so duplicates, cheques and cards are empty.
  TDetalheContasReceber d = DetalheContasReceber(*db, 8);
  // Without duplicates to add up, the totals are still the text "0,00" and not an empty string.
  EXPECT_EQ(d.TotalJuros, "0,00");
  EXPECT_EQ(d.TotalOutras, "0,00");
  const QStringList l = impressao_teste::LinhasDoPdf(TFrmImpContasReceberCliente_Detalhe(d, Momento).Documento());
  contem(l, {"CHEQUES A VENCER", "VENCIMENTO NUMERO AGÊNCIA CONTA VALOR BANCO SITUAÇÃO", "CARTÕES A VENCER",
             "VENCIMENTO PARCELA VALOR", "TOTAIS ENCARGOS 0,00 0,00 0,00"});
  // Nothing under the card captions: they are the last line.
  EXPECT_EQ(l.last(), "VENCIMENTO PARCELA VALOR");
}
