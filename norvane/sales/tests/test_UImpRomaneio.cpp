// The two printouts of a delivery manifest, read from a real database and checked on the PDF they
// give: under each bill its payments by kind (a receipt that paid two duplicates once, a cash and
// cheque receipt as one cash line and a line per cheque, the duplicates of a bill sold on account
// once each as boletos), the totals by payment form, the summary and the credit line; the products
// with their weights; an empty manifest; and the window sending both layouts to the preview.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QRegularExpression>

#include "norvane/sales/UCadRomaneio.h"
#include "norvane/sales/UImpRomaneio.h"
#include "norvane/sales/UImpRomaneioitens.h"
#include "norvane/sales/U_ImpressaoPedido.h"
#include "JanelaComPrincipal.h"
#include "PedidoDeTeste.h"

namespace {

using teste_vendas::TextoDoPdf;

// The lines of the text with their runs of blanks folded to one.
QStringList Linhas(const QString& Texto) {
  QStringList r;
  for (const QString& l : Texto.split(QLatin1Char('\n'))) {
    // simplified() trims both ends and folds tabs and runs of blanks, so the expected lines need
    // not know how wide the gaps between two columns come out. A line of blanks alone becomes
    // empty and is dropped below.
    const QString s = l.simplified();
    if (!s.isEmpty()) r << s;
  }
  return r;
}

// Each expected line (a regular expression) found in order, one after the other.
void EsperaEmOrdem(const QStringList& Linhas, const QStringList& Esperadas) {
  // One index serves the whole list and only moves forward: lines of the text that match nothing
  // are skipped, but an expected line that stands above the previous match is reported missing.
  int i = 0;
  for (const QString& e : Esperadas) {
    // The expected text is a pattern, not plain text: a literal parenthesis must be escaped, as in
    // \\(Kg\\), and a bare dot matches any character. The anchors ask for a match from end to end.
    const QRegularExpression re(QStringLiteral("^") + e + QStringLiteral("$"));
    while (i < Linhas.size() && !re.match(Linhas[i]).hasMatch()) ++i;
    // The ASSERT leaves only this helper; the calling test goes on with its next statement.
    ASSERT_LT(i, Linhas.size()) << "missing: " << e.toStdString() << "\n" << Linhas.join(QLatin1Char('\n')).toStdString();
    // Stepping past the match keeps one line of the text from serving two expected lines.
    ++i;
  }
}

struct UImpRomaneioTeste : teste_entregas::JanelaComPrincipal {
  void SetUp() override {
    // The base goes first, because the inserts below run on the connection it prepares.
    JanelaComPrincipal::SetUp();
    auto& c = db.connection();
    c.execute("INSERT INTO VEICULOROMANEIO (CDVEICULO, PLACA, MODELO) VALUES (1, 'ABC-1234', 'BAU')");
    // The totals are stored in the header and agree with the rows inserted further down: 180 = 100
    // + 80 for the bills, 12.5 = 6 + 6.5 gross and 10 = 4 + 6 net for the products. If a row
    // changes, its total here has to follow.
    c.execute(
        "INSERT INTO ROMANEIO (CDROMANEIO, DTMONTAGEM, DTCARREGAMENTO, CDVEICULO, MOTORISTA, AJUDANTE, CONFERENTE, OBS, "
        "VALOR, QUANTFATURAS, QUANTITENS, PESOBRUTOTOTAL, PESOLIQTOTAL) VALUES (7, '2026-12-10', '2026-12-11', 1, 'JOSE', "
        "'PEDRO', 'ANA', 'CUIDADO COM O VIDRO', 180, 2, 2, 12.5, 10)");
    c.execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, CIDADE, BAIRRO) VALUES (1, 'MARIA', 'CURITIBA', 'CENTRO')");
    c.execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, CIDADE, BAIRRO) VALUES (2, 'JOAO', 'LONDRINA', 'VILA NOVA')");
    // Receipt 21 uses this mixed form, but no expected line shows the joined description: its
    // money is expected as DINHEIRO and CHEQUE lines.
    c.execute("INSERT INTO FORMAPAG (CDFORMAPAG, DESCRICAO, TIPO) VALUES (11, 'DINHEIRO/CHEQUE', 'DX')");
    c.execute("INSERT INTO FORMAPAG (CDFORMAPAG, DESCRICAO, TIPO) VALUES (12, 'CARTAO', 'C')");
    c.execute("INSERT INTO FORMAPAG (CDFORMAPAG, DESCRICAO, TIPO) VALUES (13, 'A PRAZO', 'N')");
    for (auto [f, n, v, cli, forma] : {std::tuple{1, 1001, "100", 1, "DINHEIRO"}, std::tuple{2, 1002, "80", 2, "A PRAZO"}})
      c.execute(
          "INSERT INTO FATURA (CDFATURA, NUMERO, DTMONTAGEM, VALOR, CDCLIENTE, CDROMANEIO, FORMAPAG_PEDIDO) "
          "VALUES (:F, :N, '2026-12-09', :V, :C, 7, :P)",
          {{"F", f}, {"N", n}, {"V", plat::Decimal::fromString(v)}, {"C", cli}, {"P", QString::fromLatin1(forma)}});
    // Bill 1001: two duplicates paid by one cash-and-cheque receipt, the second also by card.
    for (auto [d, f, num, v] : {std::tuple{1, 1, "1001/1", "50"}, std::tuple{2, 1, "1001/2", "50"},
                                std::tuple{3, 2, "1002/1", "40"}, std::tuple{4, 2, "1002/2", "40"}})
      c.execute(
          "INSERT INTO DUPLICATADAFATURA (CDDUPLICATADAFATURA, CDFATURA, NUMDUPLICATA, VALOR, FALTA, DTVENCIMENTO) "
          "VALUES (:D, :F, :N, :V, :V, :DT)",
          {{"D", d}, {"F", f}, {"N", QString::fromLatin1(num)}, {"V", plat::Decimal::fromString(v)},
           {"DT", QDate(2026, 12, 20).addMonths(d % 2 ? 0 : 1)}});
    // Cash and cheques make 30 + 70 = 100, the two duplicates of 50 of bill 1001. The 70 equals
    // the two cheques stored below, 20 + 50.
    c.execute(
        "INSERT INTO RECEBIMENTO (CDRECEBIMENTO, CDFORMAPAG, DATA, VALOREMDINHEIRO, VALOREMCHEQUE) "
        "VALUES (21, 11, '2026-12-12', 30, 70)");
    c.execute("INSERT INTO RECEBIMENTO (CDRECEBIMENTO, CDFORMAPAG, DATA, VALOREMCARTAO) VALUES (22, 12, '2026-12-13', 15)");
    // Numbers the three links: receipt 21 to duplicates 1 and 2, receipt 22 to duplicate 2.
    // Receipt 21 is reached from both duplicates, so payments read duplicate by duplicate would
    // show its cash and cheques twice.
    int item = 0;
    for (auto [r, d] : {std::pair{21, 1}, std::pair{21, 2}, std::pair{22, 2}})
      c.execute("INSERT INTO ITENSRECEBIMENTO (CDITEMRECEBIMENTO, CDRECEBIMENTO, CDDUPLICATADAFATURA, VALOR) "
                "VALUES (:I, :R, :D, 10)",
                {{"I", ++item}, {"R", r}, {"D", d}});
    // A cheque's line is expected with its own due date, 10/01/2027, and not with the receipt's
    // date, 12/12/2026.
    c.execute("INSERT INTO CHEQUE (CDCHEQUE, CDRECEBIMENTO, VALOR, DATAVENCIMENTO) VALUES (31, 21, 20, '2027-01-10')");
    c.execute("INSERT INTO CHEQUE (CDCHEQUE, CDRECEBIMENTO, VALOR, DATAVENCIMENTO) VALUES (32, 21, 50, '2027-02-10')");
    // Bill 1002: two orders sold on account.
    for (int p : {41, 42}) {
      // The loop value numbers both the order and its note. Both orders belong to bill 2, which
      // has two duplicates, so joining orders to duplicates would give 2 x 2 = 4 rows where two
      // boletos are expected.
      c.execute("INSERT INTO PEDIDOVENDA (CDPEDIDOVENDA, DATA, CDFORMAPAGDITO) VALUES (:P, '2026-12-01', 13)", {{"P", p}});
      c.execute("INSERT INTO NOTA (CDNOTA, CDPEDIDOVENDA, CDFATURA, VALOR, FALTA) VALUES (:P, :P, 2, 40, 40)", {{"P", p}});
    }
    c.execute(
        "INSERT INTO ITENSROMANEIO (CDITENSROMANEIO, CDROMANEIO, CDPRODUTO, NUMORIGINAL, DESCRICAO, QUANT, VALORTOTAL, "
        "PESOBRUTO, PESOLIQ) VALUES (1, 7, NULL, 'N-10', 'PARAFUSO SEXTAVADO', 4, 8.6, 6, 4)");
    c.execute(
        "INSERT INTO ITENSROMANEIO (CDITENSROMANEIO, CDROMANEIO, CDPRODUTO, NUMORIGINAL, DESCRICAO, QUANT, VALORTOTAL, "
        "PESOBRUTO, PESOLIQ) VALUES (1, 7, NULL, 'N-11', 'PORCA', 13, 39, 6.5, 6)");
  }
  TCabecalhoRomaneio Cabecalho(const char* Titulo) {
    // A fixed date and time let the tests expect the exact lines with Data 17/12/2026 and Hora
    // 09:30:05.
    return {QString::fromUtf8(Titulo), QDateTime(QDate(2026, 12, 17), QTime(9, 30, 5))};
  }
};

TEST_F(UImpRomaneioTeste, PagamentosPorFaturaETotaisPorForma) {
  const TRomaneioImpressao r = LeRomaneioImpressao(db.connection(), 7);
  // Has to stop the test on failure, since the next checks index both bills.
  ASSERT_EQ(r.Faturas.size(), 2u);
  EXPECT_EQ(r.Faturas[0].Pagamentos.size(), 4u);  // one cash, one card, two cheques
  EXPECT_EQ(r.Faturas[1].Pagamentos.size(), 2u);  // each duplicate once, for two orders
  TFrmImpRomaneio f;
  f.Cabecalho = Cabecalho("ROMANEIOS - LOJA TESTE LTDA");
  const QStringList l = Linhas(TextoDoPdf(f.Monta(r)));
  // The boletos carry the due dates of the duplicates: number 3 is odd and falls due on
  // 20/12/2026, number 4 is even and comes a month later. In the totals A PRAZO stands before
  // DINHEIRO, although the DINHEIRO bill is printed first.
  EsperaEmOrdem(l, {QStringLiteral("ROMANEIOS - LOJA TESTE LTDA Data 17/12/2026"), QStringLiteral("Hora 09:30:05"),
                    QStringLiteral("DATA EMISSÃO: 10/12/2026 Nº ROMANEIO: 7"),
                    QStringLiteral("DATA DO CARREGAMENTO: 11/12/2026"), QStringLiteral("VEÍCULO: BAU PLACA: ABC-1234"),
                    QStringLiteral("CLIENTE CIDADE BAIRRO FATURA VALOR PGTO OBS"),
                    QStringLiteral("MARIA CURITIBA CENTRO 1001 100,00 DINHEIRO"),
                    QStringLiteral("DINHEIRO 12/12/2026 30,00"), QStringLiteral("CARTAO 13/12/2026 15,00"),
                    QStringLiteral("CHEQUE 10/01/2027 20,00"), QStringLiteral("CHEQUE 10/02/2027 50,00"),
                    QStringLiteral("JOAO LONDRINA VILA NOVA 1002 80,00 A PRAZO"),
                    QStringLiteral("BOLETO 1002/1 20/12/2026 40,00"), QStringLiteral("BOLETO 1002/2 20/01/2027 40,00"),
                    QStringLiteral("FORMAS DE PAGAMENTO:"), QStringLiteral("FORMA PAGAMENTO TOTAL"),
                    QStringLiteral("A PRAZO 80,00"), QStringLiteral("DINHEIRO 100,00"),
                    QStringLiteral("QUANT FATURAS: 2 MOTORISTA: JOSE"), QStringLiteral("VALOR TOTAL: 180,00 AJUDANTE: PEDRO"),
                    QStringLiteral("CONFERENTE: ANA"), QStringLiteral("OBS: CUIDADO COM O VIDRO"),
                    QStringLiteral("Sistema Norvane ERP - www.norvane.com.br")});
  // EsperaEmOrdem skips lines it was not given, so a second copy of the receipt would pass there;
  // counting the matches catches it.
  EXPECT_EQ(l.filter(QStringLiteral("DINHEIRO 12/12/2026")).size(), 1);  // the receipt of two duplicates, once
}

TEST_F(UImpRomaneioTeste, ProdutosEPesos) {
  TFrmImpRomaneioitens f;
  f.Cabecalho = Cabecalho("ITENS ROMANEIOS - LOJA TESTE LTDA");
  const QStringList l = Linhas(TextoDoPdf(f.Monta(LeRomaneioImpressao(db.connection(), 7))));
  // Net weight is printed before gross: N-10 was stored with 6 gross and 4 net and reads 4,00
  // 6,00. Quantities come without decimals, values and weights with two.
  EsperaEmOrdem(l, {QStringLiteral("ITENS ROMANEIOS - LOJA TESTE LTDA Data 17/12/2026"),
                    QStringLiteral("DATA EMISSÃO: 10/12/2026 Nº ROMANEIO: 7"),
                    QStringLiteral("Nº ORIGINAL PRODUTO QUANT VALOR TOTAL PESO LIQUID. \\(Kg\\) PESO BRUTO \\(Kg\\)"),
                    QStringLiteral("N-10 PARAFUSO SEXTAVADO 4 8,60 4,00 6,00"), QStringLiteral("N-11 PORCA 13 39,00 6,00 6,50"),
                    QStringLiteral("QUANT ITENS: 2"),
                    QStringLiteral("PESO LIQUIDO TOTAL \\(Kg\\): 10,00 PESO BRUTO TOTAL \\(Kg\\): 12,50"),
                    QStringLiteral("Sistema Norvane ERP - www.norvane.com.br")});
}

TEST_F(UImpRomaneioTeste, RomaneioSemFaturas) {
  // The totals and the driver are not given: the summary is expected with nothing after QUANT
  // FATURAS and MOTORISTA, while the value reads 0,00.
  db->execute("INSERT INTO ROMANEIO (CDROMANEIO, DTMONTAGEM, CDVEICULO) VALUES (8, '2026-12-10', 1)");
  TFrmImpRomaneio f;
  f.Cabecalho = Cabecalho("ROMANEIOS - LOJA");
  const QStringList l = Linhas(TextoDoPdf(f.Monta(LeRomaneioImpressao(db.connection(), 8))));
  EsperaEmOrdem(l, {QStringLiteral("DATA EMISSÃO: 10/12/2026 Nº ROMANEIO: 8"),
                    QStringLiteral("CLIENTE CIDADE BAIRRO FATURA VALOR PGTO OBS"), QStringLiteral("FORMAS DE PAGAMENTO:"),
                    QStringLiteral("FORMA PAGAMENTO TOTAL"), QStringLiteral("QUANT FATURAS: MOTORISTA:"),
                    QStringLiteral("VALOR TOTAL: 0,00 AJUDANTE:")});
  // The ordered check cannot prove that a line is absent, so the missing payments are checked
  // apart.
  EXPECT_TRUE(l.filter(QStringLiteral("DINHEIRO")).isEmpty());
}

TEST_F(UImpRomaneioTeste, AJanelaMostraAsDuasImpressoes) {
  // Both titles are expected to carry this company name, so it is set before the window is opened.
  db->execute("UPDATE EMPRESA SET RAZAOSOCIAL = 'LOJA TESTE LTDA'");
  db->execute("UPDATE ROMANEIO SET DTMONTAGEM = CURRENT_DATE");
  std::vector<std::pair<QString, QString>> mostrados;  // caption, first lines
  // Stands in for the preview. It writes to a local vector by reference, so it must be withdrawn
  // before the test ends.
  DefineDestinoLayout([&](const plat::LayoutDocument& d, TSaidaImpressao s, const QString& Legenda) {
    EXPECT_EQ(s, TSaidaImpressao::Previa);
    // value(0) gives an empty string for a printout without text, where an index of 0 would be out
    // of range.
    mostrados.emplace_back(Legenda, Linhas(TextoDoPdf(d)).value(0));
  });
  {
    // The inner block destroys the window before the printout target is withdrawn.
    TFrmCadRomaneio f(&db.connection());
    f.ImprimirClick();
  }
  // An empty target takes the lambda out while the vector it refers to still exists.
  DefineDestinoLayout({});
  ASSERT_EQ(mostrados.size(), 2u);
  // One click gives the manifest first and the products second. Only the start of the line is
  // compared, because the print date follows the title on it.
  EXPECT_TRUE(mostrados[0].second.startsWith(QStringLiteral("ROMANEIOS - LOJA TESTE LTDA"))) << mostrados[0].second.toStdString();
  EXPECT_TRUE(mostrados[1].second.startsWith(QStringLiteral("ITENS ROMANEIOS - LOJA TESTE LTDA")));
}

}  // namespace
