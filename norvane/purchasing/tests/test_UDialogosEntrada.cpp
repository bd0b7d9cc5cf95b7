// The dialogs of the goods receipt over its cached rows: the payables of the invoice and of its
// freight (to the cent, dates, the 60-character description, regenerating, a paid instalment),
// the purchase-order items brought in, the grid entry's quantity check, the freight split, the two
// printouts read back through pdftotext, and the menu opening the receipt.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <gtest/gtest.h>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/purchasing/UCadPedidoCompra_Escolhe.h"
#include "norvane/purchasing/UDivideFreteNota.h"
#include "norvane/purchasing/UEntGradeProduto.h"
#include "norvane/purchasing/UGera_aPagar.h"
#include "norvane/purchasing/UGera_aPagarFrete.h"
#include "norvane/purchasing/UImpEntNota.h"
#include "norvane/purchasing/UImpEntradaProdutos.h"
#include "norvane/purchasing/URegrasEntrada.h"
#include "norvane/purchasing/tests/EntradaDeTeste.h"
#include "platform/print/LayoutOutput.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/testing/ModalScript.h"

using plat::DialogKind;
using plat::DialogResult;
using plat::test::ScriptedDialogs;

namespace {

// Adds one helper to the goods receipt fixture, which supplies the database, the receipt form f
// and the shorthand calls for header and line fields. The two TEST cases below go without it
// because the functions they call need neither a database nor a form.
class DialogosEntrada : public TTesteDeEntrada {
 protected:
  // Writes the document as a PDF in the database's folder and returns its text. The -layout switch
  // keeps labels and figures in their printed columns, and the final "-" sends the text to
  // standard output instead of a file. If pdftotext can't be started the result is an empty
  // string, so the caller's text searches fail.
  QString pdf(const plat::LayoutDocument& d, const char* nome) {
    const QString arquivo = QString::fromStdString((db.folder() / nome).string());
    plat::LayoutOutput::writePdf(d, arquivo);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
  }
};

// The last instalment takes what the division leaves over: 100.00 in 3 gives 33.33 twice and
// 33.34, so the sum stays exact. Due dates advance by days, not by calendar months: 10 March plus
// 30, 60 and 90 days gives 9 April, 9 May and 8 June.
TEST(ParcelasDaEntrada, CentavosDatasEDescricao) {
  const auto p = ParcelasDaEntrada(3, plat::Decimal::fromString("100.00"), QDate(2026, 3, 10), 30, QStringLiteral("4512"),
                                   QStringLiteral("PGTO NF 4512 - 10/03/2026"));
  ASSERT_EQ(p.size(), 3u);
  const char* valores[] = {"33.33", "33.33", "33.34"};
  const QDate vencimentos[] = {QDate(2026, 4, 9), QDate(2026, 5, 9), QDate(2026, 6, 8)};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(p[i].Valor, plat::Decimal::fromString(valores[i]));
    EXPECT_EQ(p[i].Vencimento, vencimentos[i]);
    EXPECT_EQ(p[i].NumDocumento, QStringLiteral("4512/") + QString::number(i + 1));
    EXPECT_EQ(p[i].Descricao, QStringLiteral("PGTO NF 4512 - 10/03/2026 PARC. ") + QString::number(i + 1) + QStringLiteral("/3"));
  }
  // The limit applies to the finished text, suffix included. 55 characters plus the 10 of " PARC.
  // 1/1" make 65, so the cut at 60 leaves only " PARC" and drops the instalment number.
  const QString longa(55, QChar('X'));
  EXPECT_EQ(ParcelasDaEntrada(1, 10, QDate(2026, 1, 1), 0, QStringLiteral("1"), longa)[0].Descricao,
            (longa + QStringLiteral(" PARC. 1/1")).left(60));
  // A count of zero yields an empty list and not a division by zero.
  EXPECT_TRUE(ParcelasDaEntrada(0, 10, QDate(2026, 1, 1), 30, QStringLiteral("1"), QString()).empty());
  EXPECT_EQ(ParcelasDaEntrada(2, plat::Decimal::fromString("0.01"), QDate(2026, 1, 1), 1, QStringLiteral("1"), QString())[1].Valor,
            plat::Decimal::fromString("0.01"));
  // Shows that the share is cut down to the cent, not rounded. 0.05 / 7 is about 0.007; rounding
  // would give six instalments of 0.01 and leave -0.01 for the last. Cut down, the first are zero
  // and the last carries the whole 0.05.
  const auto poucos = ParcelasDaEntrada(7, plat::Decimal::fromString("0.05"), QDate(2026, 1, 1), 1, QStringLiteral("1"), QString());
  EXPECT_EQ(poucos[6].Valor, plat::Decimal::fromString("0.05"));
  EXPECT_EQ(poucos[0].Valor, plat::Decimal());
}

TEST(DivideFrete, ProporcionalAoValorDeCadaNota) {
  // Each share is the freight times the note's value over the sum of the values: 40 x 300 / 400 =
  // 30 and 40 x 100 / 400 = 10.
  const auto partes = DivideFreteEntreNotas({300, 100}, 40);
  EXPECT_EQ(partes, (std::vector<plat::Decimal>{30, 10}));
  // With a sum of zero there is no proportion to work out, so every share is zero even though
  // freight was given.
  EXPECT_EQ(DivideFreteEntreNotas({0, 0}, 40), (std::vector<plat::Decimal>{0, 0}));
}

// Follows one receipt from its header to the saved payables. The goods and freight instalments are
// generated into separate caches and reach the APAGAR table together when the receipt is saved.
TEST_F(DialogosEntrada, ParcelasDaNotaEDoFreteNoCacheDaEntrada) {
  db->execute("INSERT INTO CONTA (NUMCONTA, NOME, DEBCRED) VALUES (3, 'FORNECEDORES', 'D')");
  db->execute("INSERT INTO CONTA (NUMCONTA, NOME, DEBCRED) VALUES (4, 'FRETES', 'D')");
  db->execute("INSERT INTO SUBCONTA (SUBNUMCONTA, NUMCONTA, NOME, DEBCRED) VALUES (1, 3, 'MERCADORIAS', 'D')");
  // The accounts asserted on the instalments come from this configuration row: 3 and 1 for the
  // goods, 4 for the freight.
  db->execute("UPDATE CONFIGURACAO SET NUMCONTA_ENTNOTA = 3, SUBNUMCONTA_ENTNOTA = 1, NUMCONTA_FRETENOTA = 4");
  abreEntrada();
  novaNota("4512", "100.00");
  linha(10, "10", "10.00");
  {
    TFrmGera_aPagar d(*f);
    EXPECT_EQ(d.Lb_Titulo->text(), QStringLiteral("Geração de Contas a Pagar"));
    EXPECT_EQ(d.Edit_Descricao->text(), QStringLiteral("PGTO NF 4512 - 10/03/2026"));
    // No button has been clicked yet: the amount to pay and the term are already in the header
    // once the dialog is constructed.
    EXPECT_EQ(nota("VALAPAGAR").AsDecimal(), D("100.00"));
    EXPECT_EQ(nota("PRAZOFORN").AsInteger(), 30);  // the supplier's term
    ScriptedDialogs caixas;
    caixas.expectInformation();
    EXPECT_FALSE(d.Bt_GerarClick());  // no count yet
    EXPECT_EQ(caixas.last().text, QStringLiteral("Preencha corretamente os campos QUANTIDADE PARCELAS, PRAZO e VALOR TOTAL!"));
    // The count goes straight into the receipt's header field, which the dialog shares, so no edit
    // box has to be filled in.
    cabecalho("QUANTPARCELAS", 3);
    ASSERT_TRUE(d.Bt_GerarClick());
    ASSERT_TRUE(d.Bt_GerarClick());  // again: the set is replaced
  }
  plat::ClientDataSet& p = f->Tb_APagar;
  ASSERT_EQ(p.RecordCount(), 3);
  // The last row is the telling one: it carries the odd cent, the latest due date and the highest
  // number suffix.
  p.Last();
  EXPECT_EQ(p.FieldByName(QStringLiteral("VALOR")).AsDecimal(), D("33.34"));
  EXPECT_EQ(p.FieldByName(QStringLiteral("DTVENCIMENTO")).AsDate(), QDate(2026, 6, 8));
  EXPECT_EQ(p.FieldByName(QStringLiteral("NUMDOCUMENTO")).AsString(), QStringLiteral("4512/3"));
  EXPECT_EQ(p.FieldByName(QStringLiteral("NOMEFORNECEDOR")).AsString(), QStringLiteral("ACME PECAS"));
  EXPECT_EQ(p.FieldByName(QStringLiteral("CDFORNECEDOR")).AsInteger(), 1);
  EXPECT_EQ(p.FieldByName(QStringLiteral("FRETE")).AsString(), QStringLiteral("N"));
  EXPECT_EQ(p.FieldByName(QStringLiteral("PAGO")).AsString(), QStringLiteral("N"));
  EXPECT_EQ(p.FieldByName(QStringLiteral("NUMCONTA")).AsInteger(), 3);
  EXPECT_EQ(p.FieldByName(QStringLiteral("SUBNUMCONTA")).AsInteger(), 1);
  // The freight's to the carrier.
  cabecalho("VALORFRETE", D("0"));
  // The carrier is filled in while the freight value is still zero, so the refusal below is due to
  // the value alone.
  cabecalho("CDTRANSPORTADORA", 1);
  {
    ScriptedDialogs caixas;
    caixas.expectInformation();
    f->Bt_GerarAPagarFreteClick();  // no freight value
    EXPECT_EQ(caixas.last().text, QStringLiteral("Preencha corretamente os campos  [ Nº NOTA, TRANSPORTADORA, DATA EMISSÃO E "
                                                 "VALOR TOTAL ] !"));
  }
  cabecalho("VALORFRETE", D("25.00"));
  // The total grows by the freight, 100.00 + 25.00, before the receipt is saved. The goods
  // instalments were generated earlier and still add up to 100.00, as the last query confirms.
  cabecalho("VALORTOTALNOTA", D("125.00"));
  {
    TFrmGera_aPagarFrete d(*f);
    EXPECT_EQ(d.Edit_Descricao->text(), QStringLiteral("PGTO FRETE NF 4512"));
    // The test sets neither the carrier's term nor the count; both are in the header by the time
    // the dialog is constructed, so generating works at once.
    EXPECT_EQ(nota("PRAZOTRANSP").AsInteger(), 10);
    EXPECT_EQ(nota("QUANTPARCELAS_TRANSP").AsInteger(), 1);
    ASSERT_TRUE(d.Bt_GerarClick());
  }
  plat::ClientDataSet& fr = f->Tb_APagar_Frete;
  ASSERT_EQ(fr.RecordCount(), 1);
  EXPECT_EQ(fr.FieldByName(QStringLiteral("FRETE")).AsString(), QStringLiteral("S"));
  EXPECT_EQ(fr.FieldByName(QStringLiteral("CDTRANSPORTADORA")).AsInteger(), 1);
  EXPECT_EQ(fr.FieldByName(QStringLiteral("VALOR")).AsDecimal(), D("25.00"));
  EXPECT_EQ(fr.FieldByName(QStringLiteral("NUMCONTA")).AsInteger(), 4);
  EXPECT_EQ(fr.FieldByName(QStringLiteral("DESCRICAO")).AsString(), QStringLiteral("PGTO FRETE NF 4512 PARC. 1/1"));
  ScriptedDialogs caixas;
  caixas.expect(DialogKind::Confirmation, DialogResult::Ok);
  f->GravarClick();
  // Three goods instalments and one freight instalment, in the same table and told apart by the
  // FRETE flag.
  EXPECT_EQ(conta("APAGAR"), 4);
  EXPECT_EQ(db->scalar("SELECT SUM(VALOR) FROM APAGAR WHERE FRETE = 'N'").asDecimal(), D("100.00"));
}

// One paid instalment blocks the whole regeneration, even with the other still open. The invoice
// and its instalments are put straight into the tables so that they are loaded as stored rows.
TEST_F(DialogosEntrada, ParcelaPagaImpedeGerarDeNovoENomeiaAParcela) {
  db->execute("INSERT INTO NOTACOMPRA (CDNOTACOMPRA, NUMNOTA, CDFORNECEDOR, CDCFOP, CDSERIE, UF, DTEMISSAO, DTENTRADANOTA, "
              "VALORTOTALNOTA, DEBITOICMS, QUANTPARCELAS, PRAZOFORN, VALAPAGAR, CORRIGIDO) VALUES "
              "(7, '700', 1, 1, 1, 'SP', '2026-03-10', :D, 20, 0, 2, 30, 20, 'N')",
              {{"D", plat::Clock::Date()}});
  db->execute("INSERT INTO APAGAR (CDAPAGAR, CDNOTACOMPRA, NUMPARCELA, NUMDOCUMENTO, VALOR, PAGO, FRETE) VALUES "
              "(1, 7, 1, '700/1', 10, 'S', 'N')");
  db->execute("INSERT INTO APAGAR (CDAPAGAR, CDNOTACOMPRA, NUMPARCELA, NUMDOCUMENTO, VALOR, PAGO, FRETE) VALUES "
              "(2, 7, 2, '700/2', 10, 'N', 'N')");
  abreEntrada();
  // Opening the invoice for change brings its stored instalments into the form's cache, where the
  // dialog finds the paid one.
  f->AlterarClick();
  ASSERT_EQ(f->Tb_APagar.RecordCount(), 2);
  TFrmGera_aPagar d(*f);
  ScriptedDialogs caixas;
  caixas.expectWarning();
  EXPECT_FALSE(d.Bt_GerarClick());
  EXPECT_EQ(caixas.last().text,
            QStringLiteral("A parcela 700/1 já está paga! Estorne o pagamento antes de gerar as parcelas novamente."));
  // The refusal has to come before anything is cleared, so both old instalments are still there.
  EXPECT_EQ(f->Tb_APagar.RecordCount(), 2);
}

TEST_F(DialogosEntrada, OkSemParcelasPerguntaEGradeDoUsuarioNaoInsere) {
  abreEntrada();
  novaNota("9", "100.00");
  TFrmGera_aPagar d(*f);
  // An append from outside the generation, such as one from the user's grid, is cancelled through
  // Abort.
  EXPECT_THROW(f->Tb_APagar.Append(), plat::Abort);  // only the generation adds instalments
  ScriptedDialogs caixas;
  caixas.expect(DialogKind::Confirmation, DialogResult::No);
  d.Bt_OKClick();
  // The message breaks its lines with bare carriage returns, character 13, so the expected text is
  // built the same way.
  const QChar r(13);
  EXPECT_EQ(caixas.last().text, QStringLiteral("Não foi gerado Conta a Pagar!") + r + r + QStringLiteral("Deseja realmente sair ?"));
}

TEST_F(DialogosEntrada, ItensDoPedidoEntramNaNota) {
  db->execute("INSERT INTO PEDIDOCOMPRA (CDPEDIDO, NUMPEDIDO, DTPEDIDO, CDFORNECEDOR, VALOR, EFETIVADO) VALUES "
              "(1, '1', :D, 1, 45, 'S')",
              {{"D", plat::Clock::Date()}});
  // Differs from order 1 in EFETIVADO, which is what keeps it out of the dialog's list.
  db->execute("INSERT INTO PEDIDOCOMPRA (CDPEDIDO, NUMPEDIDO, DTPEDIDO, CDFORNECEDOR, VALOR, EFETIVADO) VALUES "
              "(2, '2', :D, 1, 45, 'N')",
              {{"D", plat::Clock::Date()}});
  // Columns: item key, product, quantity, unit price, ESCOLHE flag, description. Items 1 and 2 can
  // be brought in, item 3 is ticked but has no product (stored as NULL), and item 4 has a product
  // but isn't ticked.
  const char* linhas[][6] = {{"1", "10", "2.5", "10", "S", "PARAFUSO"}, {"2", "11", "4", "2", "S", "PORCA"},
                             {"3", nullptr, "1", "5", "S", "ITEM NOVO"}, {"4", "10", "1", "1", "N", "PARAFUSO"}};
  for (const auto& l : linhas)
    db->execute("INSERT INTO ITENSPEDIDOCOMPRA (CDITENSPEDIDOCOMPRA, CDPEDIDO, CDPRODUTO, QUANT, VALORUNITARIO, ESCOLHE, "
                "DESCRICAO, NUMORIGINAL) VALUES (:I, 1, :P, :Q, :U, :E, :D, 'N1')",
                {{"I", QString::fromLatin1(l[0]).toInt()}, {"P", l[1] ? plat::Value(QString::fromLatin1(l[1]).toInt()) : plat::Value()},
                 {"Q", D(l[2])}, {"U", D(l[3])}, {"E", l[4]}, {"D", l[5]}});
  abreEntrada();
  novaNota("60", "26.00");
  // Uses product 11 on purpose, which the order also contains: the import adds its own line and
  // doesn't merge the two.
  linha(11, "1", "1.00");  // a line already typed
  TFrmCadPedidoCompra_Escolhe d(*f);
  ASSERT_EQ(d.Tb_PedidoCompra.RecordCount(), 1);  // the confirmed orders only
  ASSERT_EQ(d.Tb_ItensPedidoCompra.RecordCount(), 4);
  // A tick of a line without a product is refused; a tick is stored at once.
  d.Tb_ItensPedidoCompra.Locate(QStringLiteral("CDITENSPEDIDOCOMPRA"), 3);
  // Item 3 was inserted as ticked, so it is first unticked by a direct edit; MarcaItem, which
  // works on the current row, then has a real tick to refuse.
  d.Tb_ItensPedidoCompra.Edit();
  d.Tb_ItensPedidoCompra.FieldByName(QStringLiteral("ESCOLHE")).SetAsString(QStringLiteral("N"));
  d.Tb_ItensPedidoCompra.Post();
  {
    ScriptedDialogs caixas;
    caixas.expectWarning();
    EXPECT_FALSE(d.MarcaItem(true));
    const QChar r(13);
    EXPECT_EQ(caixas.last().text, QStringLiteral("O produto [ ITEM NOVO ] não pode ser recuperado!") + r +
                                      QStringLiteral("No momento da crição do Pedido de Compra, ele não estava cadastrado no Sistema."));
  }
  // Ticks item 3 again by a direct edit, going round MarcaItem's check, so that the import meets a
  // ticked item without a product and has to report it.
  d.Tb_ItensPedidoCompra.Edit();
  d.Tb_ItensPedidoCompra.FieldByName(QStringLiteral("ESCOLHE")).SetAsString(QStringLiteral("S"));
  d.Tb_ItensPedidoCompra.Post();
  d.Tb_ItensPedidoCompra.Locate(QStringLiteral("CDITENSPEDIDOCOMPRA"), 4);
  EXPECT_TRUE(d.MarcaItem(false));
  EXPECT_EQ(db->scalar("SELECT ESCOLHE FROM ITENSPEDIDOCOMPRA WHERE CDITENSPEDIDOCOMPRA = 4").asString(), QStringLiteral("N"));
  ScriptedDialogs caixas;
  // Two boxes in order: a confirmation answered No, after which the typed line is still in place,
  // then the notice about products that aren't registered. last() is therefore the notice.
  caixas.expect(DialogKind::Confirmation, DialogResult::No).expectInformation();
  d.ImportarClick();
  const QChar r(13);
  EXPECT_EQ(caixas.last().text, QStringLiteral("Existe 1 Produtos não cadastrados.") + r +
                                    QStringLiteral("Estes produtos NÃO serão transferidos para a entrada de nota!"));
  plat::ClientDataSet& l = f->Tb_ItensNotaCompra;
  ASSERT_EQ(l.RecordCount(), 3);  // the typed one kept, two brought
  // item() reads the current row of the lines, so the cursor must be on the imported line first.
  l.Locate(QStringLiteral("CDPRODUTO"), 10);
  EXPECT_EQ(item("VALORTOTAL").AsDecimal(), D("25.00"));  // 2.5 x 10.00
  // The order item was inserted with none of these three values; the import has to fill them in
  // from elsewhere.
  EXPECT_EQ(item("CDSITTRIBUTARIA").AsInteger(), 1);
  EXPECT_EQ(item("LISTA_COMPARATIVA").AsString(), QStringLiteral("S"));
  EXPECT_EQ(item("QUANT_ANT").AsDecimal(), D("5"));
  EXPECT_EQ(nota("QUANTITENS").AsInteger(), 3);
  // 25.00 + 4 x 2.00 + 1.00 = 34.00.
  EXPECT_EQ(nota("VALORTOTALPRODUTOS").AsDecimal(), D("34.00"));  // not 1: the lines' sum
  ScriptedDialogs salvar;
  // The first save stops at an error and stores nothing; once the header total equals 34.00 the
  // second one asks for confirmation and goes through.
  salvar.expect(DialogKind::Error, DialogResult::Ok);  // 34.00 against the typed 26.00
  f->GravarClick();
  cabecalho("VALORTOTALNOTA", D("34.00"));
  salvar.expect(DialogKind::Confirmation, DialogResult::Ok);
  f->GravarClick();
  EXPECT_EQ(conta("ITENSNOTACOMPRA"), 3);
  // Each line needs a key of its own, whether typed or brought from the order.
  EXPECT_EQ(db->scalar("SELECT COUNT(DISTINCT CDITENSNOTACOMPRA) FROM ITENSNOTACOMPRA").asInt(), 3);
}

TEST_F(DialogosEntrada, GradeSoFechaQuandoSomaAQuantidadeDaLinha) {
  abreEntrada();
  novaNota("3", "100.00");
  f->NovaLinha();
  escolhe(12, true);
  item("QUANT").SetAsDecimal(D("10"));
  item("VALORUNITARIO").SetAsDecimal(D("10"));
  item("CDSITTRIBUTARIA").SetAsInteger(1);
  f->Tb_ItensNotaCompra.Post();
  // Built after the line is posted, with that line current; its grid then has two rows to share
  // out the quantity of 10.
  TFrmEntGradeProduto d(*f);
  plat::ClientDataSet& g = f->Tb_ItensNotaCompraGrade;
  ASSERT_EQ(g.RecordCount(), 2);
  EXPECT_EQ(d.Lb_Produto->text(), QStringLiteral("PRODUTO: CAMISETA"));
  // Writes a quantity into each of the two grid rows, posting one before moving to the next. It
  // starts from the first row each time, so a second call overwrites the first.
  auto reparte = [&g](const char* a, const char* b) {
    g.First();
    g.Edit();
    g.FieldByName(QStringLiteral("QUANTIDADE")).SetAsDecimal(D(a));
    g.Post();
    g.Next();
    g.Edit();
    g.FieldByName(QStringLiteral("QUANTIDADE")).SetAsDecimal(D(b));
    g.Post();
  };
  // 4 + 5 = 9 falls short of the line's 10 and is refused; 4 + 6 matches it and passes without a
  // message.
  reparte("4", "5");
  ScriptedDialogs caixas;
  caixas.expectInformation();
  EXPECT_FALSE(d.QuantidadeConfere());
  EXPECT_EQ(caixas.last().text, QStringLiteral("A Quantidade de itens na Grade deve ser igual a quantidade de itens na Nota!"));
  reparte("4", "6");
  EXPECT_TRUE(d.QuantidadeConfere());
}

TEST_F(DialogosEntrada, DivisaoDoFreteNaJanela) {
  TFrmDivideFreteNota d;
  // Two usable notes, one without a number and one with a zero value.
  for (const auto& [n, v] : {std::pair{"1", "300.00"}, std::pair{"2", "100.00"}, std::pair{"", "50.00"}, std::pair{"3", "0"}}) {
    d.Tb_Notas.Append();
    d.Tb_Notas.FieldByName(QStringLiteral("NUMNOTA")).SetAsString(QString::fromLatin1(n));
    d.Tb_Notas.FieldByName(QStringLiteral("VALORTOTALNOTA")).SetAsDecimal(D(v));
    d.Tb_Notas.Post();
  }
  ASSERT_EQ(d.Tb_Notas.RecordCount(), 2);  // no number or no value: removed
  // The value is typed with a decimal comma, as the user would enter it. Only the 300.00 and
  // 100.00 notes count: 40 x 300 / 400 = 30.00 and 40 x 100 / 400 = 10.00.
  d.Edit_ValorFrete->setText(QStringLiteral("40,00"));
  d.Bt_CalcularClick();
  d.Tb_Notas.First();
  EXPECT_EQ(d.Tb_Notas.FieldByName(QStringLiteral("VALORFRETE")).AsDecimal(), D("30.00"));
  d.Tb_Notas.Next();
  EXPECT_EQ(d.Tb_Notas.FieldByName(QStringLiteral("VALORFRETE")).AsDecimal(), D("10.00"));
}

TEST_F(DialogosEntrada, ImpressoesDaListaEDaNota) {
  abreEntrada();
  novaNota("4512", "101.00");
  cabecalho("BASEICMSSUB", D("80.00"));
  cabecalho("VALORICMSSUB", D("1.00"));
  linha(10, "10", "10.00", 1, "12", "5");
  // 100.00 of goods + 5.00 of IPI + 1.00 of substitution ICMS = 106.00.
  cabecalho("VALORTOTALNOTA", D("106.00"));
  ScriptedDialogs caixas;
  // The answers are queued for both calls below: the information box first, then the confirmation.
  caixas.expect(DialogKind::Information, DialogResult::Ok).expect(DialogKind::Confirmation, DialogResult::Ok);
  f->Edit_ValIcmsSubExit();
  f->GravarClick();
  ASSERT_FALSE(f->Editando());
  // Reloads the list after the save so that the printed list includes the new note.
  f->CarregaLista();
  // This local string hides the fixture's nota() helper for the rest of the test.
  const QString nota = pdf(TFrmImpEntradaProdutos::MontaDaEntrada(*f), "nota.pdf");
  for (const char* t : {"NOTA ENTRADA DE PRODUTOS", "LOJA TESTE", "Nº: 4512", "NOME / RAZÃO SOCIAL: ACME PECAS", "PARAFUSO SEXTAVADO",
                        "BASE DE CÁLC. I.C.M.S. SUBSTITUIÇÃO", "80,00", "VALOR TOTAL DA NOTA", "106,00", "VALOR I.P.I."})
    EXPECT_NE(nota.indexOf(QString::fromUtf8(t)), -1) << t << "\n" << nota.toStdString();
  // The line's IPI value (5 % of 100.00), not its rate, under "VALOR I.P.I.".
  EXPECT_NE(nota.indexOf(QRegularExpression(QStringLiteral("5,00\\s+5,00"))), -1) << nota.toStdString();
  // The list has a single note, so its own value and the total at the foot are both 106,00.
  const QString lista = pdf(TFrmImpEntNota::MontaDaEntrada(*f), "lista.pdf");
  for (const char* t : {"Norvane - LOJA TESTE", "RELATÓRIO DE NOTAS FISCAIS DE COMPRA", "4512", "ACME PECAS", "106,00",
                        "TOTAL NOTAS: R$ 106,00", "1102"})
    EXPECT_NE(lista.indexOf(QString::fromUtf8(t)), -1) << t << "\n" << lista.toStdString();
  db->execute("DELETE FROM NOTACOMPRA");
  // The row was deleted behind the form's back; the reload empties the list it holds, and the
  // print button then has to give a message instead of a report.
  f->CarregaLista();
  caixas.expectInformation();
  f->Bt_ImprimirListaClick();
  EXPECT_EQ(caixas.last().text, QStringLiteral("Não existe dados para impressão"));
}

TEST_F(DialogosEntrada, MenuAbreAEntradaEFormulariosRegistrados) {
  EXPECT_TRUE(FormularioDisponivel(QStringLiteral("TFrmEntProduto")));
  conectaPrincipal();
  QAction* entrada = nullptr;
  // Looks the action up by object name, not by its caption. If there is none the pointer stays
  // null and the assertion stops the test before it is triggered.
  for (QAction* a : principal->findChildren<QAction*>())
    if (a->objectName() == QStringLiteral("Movimentacao_Estoque_Entrada_de_Produtos")) entrada = a;
  ASSERT_TRUE(entrada);
  entrada->trigger();
  // Fetches the open form by its registered name; the cast gives null if nothing is open or it is
  // of another class.
  auto* aberta = qobject_cast<TFrmEntProduto*>(Formulario(QStringLiteral("TFrmEntProduto")));
  ASSERT_TRUE(aberta);
  // The menu entry must open the receipt in its ordinary mode.
  EXPECT_FALSE(aberta->ModoSintegra());
  aberta->close();
  Libera();
}

}  // namespace
