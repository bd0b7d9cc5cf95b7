// The NF-e import of the goods receipt over real files: an authorised nfeProc and a bare NFe of
// layout 2.00 (dEmi), their header, carrier and lines; "SEM GTIN" and an empty EAN matched by the
// product code only; two sizes of a grid product summed on one line; the products not found, a
// row kept when nothing is picked and resolved when a product is; the refusals (truncated,
// malformed, an event, another company's note, model 65, a key already held); numbers written
// without a point or with more decimals; a second file in one edit; the carrier's words.
#include <QApplication>
#include <QPointer>
#include <gtest/gtest.h>

#include "norvane/customers_products/UEscolheProduto.h"
#include "norvane/purchasing/UImportaNFeEntrada.h"
#include "norvane/purchasing/URegrasEntrada.h"
#include "norvane/purchasing/UProdNEncNFe.h"
#include "norvane/purchasing/tests/EntradaDeTeste.h"
#include "norvane/purchasing/tests/NFeDeTeste.h"
#include "platform/ui/DBCurrencyEdit.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/testing/ModalScript.h"

using plat::DialogKind;
using plat::DialogResult;
using plat::test::ScriptedDialogs;

namespace {

// Each test describes a note in a TNotaXml, writes it to disk as XML and imports it through the
// entry form f, so reading, matching and filling of the fields are tested together.
class ImportaNFe : public TTesteDeEntrada {
 protected:
  // Line one gives 3 x 10 = 30.00 with 5 percent IPI, 1.50, and line two 10 x 2 = 20.00 without
  // tax. The total of 50.00 covers the products alone, so tests that need a matching total set
  // their own vNF. Line two stops at the price and leaves the remaining fields at their defaults.
  TNotaXml notaBasica() {
    TNotaXml n;
    n.vNF = "50.00";
    n.itens = {{"P-1", "7891000100103", "PARAFUSO SEXT 10MM", "5102", "UNIDADE", "3.0000", "10.0000", "00", "12.00", "5.00"},
               {"P-2", "7891000100110", "PORCA M8", "5102", "UN", "10", "2.00"}};
    return n;
  }
  // The file goes into the test database's folder. Tests that import twice pass another name so
  // that the second note has its own file.
  bool importa(const TNotaXml& n, const char* nome = "nfe.xml") {
    return f->ImportaArquivoXML(GravaNFe(db.folder(), nome, TextoNFe(n)));
  }
  QString texto(const char* c) { return nota(c).AsString(); }
};

// The entry form is not put into edit first: the import itself has to start the new invoice. After
// the field checks the invoice is saved and the same note is offered again.
TEST_F(ImportaNFe, NotaAutorizadaPreencheCabecalhoLinhasEGrava) {
  abreEntrada();
  TNotaXml n = notaBasica();
  n.vFrete = "10.00";
  n.vNF = "61.50";  // products 50.00, IPI 1.50, freight 10.00
  // Found by the first word and the first letter of the next, "RAPIDO S", the shortening that the
  // last test in this suite checks.
  n.transportadora = "RAPIDO SUL LTDA";
  ASSERT_TRUE(importa(n));
  EXPECT_TRUE(f->Editando());
  EXPECT_EQ(texto("NUMNOTA"), QStringLiteral("4512"));
  EXPECT_EQ(nota("CDSERIE").AsInteger(), 1);  // the series with an empty SERIE
  EXPECT_EQ(nota("CDFORNECEDOR").AsInteger(), 1);
  EXPECT_EQ(texto("UF"), QStringLiteral("SP"));
  EXPECT_EQ(nota("DTEMISSAO").AsDate(), QDate(2026, 3, 10));
  EXPECT_EQ(nota("DTENTRADANOTA").AsDate(), QDate(2026, 3, 12));
  EXPECT_EQ(nota("VALORTOTALNOTA").AsDecimal(), D("61.50"));
  EXPECT_EQ(nota("VALORFRETE").AsDecimal(), D("10.00"));
  EXPECT_EQ(nota("CDTRANSPORTADORA").AsInteger(), 1);
  EXPECT_EQ(nota("CDCFOP").AsInteger(), 2);  // the supplier's CFOP as written
  EXPECT_EQ(texto("CHAVEACESSONFE"), QString::fromStdString(n.chave));
  // A field is marked when the import could not fill it or its value disagrees with the note. Here
  // every one has a match and the totals agree, so none may be marked.
  for (QWidget* w : std::initializer_list<QWidget*>{f->Edit_NumNota, f->Lkp_Serie, f->Lkp_Fornecedor, f->Edit_UF,
                                                     f->Lkp_Cfop, f->Lkp_Transportadora, f->Edit_ValIpi})
    EXPECT_FALSE(TFrmEntProduto::CampoMarcado(w)) << w->objectName().toStdString();
  plat::ClientDataSet& l = f->Tb_ItensNotaCompra;
  ASSERT_EQ(l.RecordCount(), 2);
  l.First();
  EXPECT_EQ(item("CDPRODUTO").AsInteger(), 10);
  // The line keeps the barcode it was matched by, not the supplier's code P-1, and its description
  // comes from the register instead of the note.
  EXPECT_EQ(item("NUMORIGINAL").AsString(), QStringLiteral("7891000100103"));
  EXPECT_EQ(item("DESCRICAO").AsString(), QStringLiteral("PARAFUSO SEXTAVADO"));
  // The note writes 3.0000 and 10.0000; decimals compare by value, so the extra zeros make no
  // difference.
  EXPECT_EQ(item("QUANT").AsDecimal(), D("3"));
  EXPECT_EQ(item("VALORUNITARIO").AsDecimal(), D("10"));
  EXPECT_EQ(item("VALORTOTAL").AsDecimal(), D("30.00"));
  EXPECT_EQ(item("ICMS").AsDecimal(), D("12"));
  EXPECT_EQ(item("IPI").AsDecimal(), D("5"));
  EXPECT_EQ(item("CDSITTRIBUTARIA").AsInteger(), 1);
  EXPECT_EQ(item("UNIDADE").AsString(), QStringLiteral("UNI"));  // the column holds 3
  EXPECT_EQ(item("CDCFOP").AsInteger(), 2);
  EXPECT_EQ(item("HABILITAGRADE").AsString(), QStringLiteral("N"));
  EXPECT_EQ(nota("VALORTOTALPRODUTOS").AsDecimal(), D("50.00"));
  // Only the first line carries IPI: 5 percent of 30.00.
  EXPECT_EQ(nota("VALORIPI").AsDecimal(), D("1.50"));
  ScriptedDialogs caixas;
  // Saving asks for confirmation, so the answer is queued before the click.
  caixas.expect(DialogKind::Confirmation, DialogResult::Ok);
  f->GravarClick();
  EXPECT_EQ(db->scalar("SELECT CHAVEACESSONFE FROM NOTACOMPRA").asString(), QString::fromStdString(n.chave));
  EXPECT_EQ(conta("ITENSNOTACOMPRA"), 2);
  // The same note again: refused, naming the invoice that holds it.
  f->AdicionarClick();
  caixas.expectError();
  // The file name is new but the access key is the one just saved, so the refusal depends on the
  // key and not on the file.
  EXPECT_FALSE(importa(n, "de-novo.xml"));
  EXPECT_EQ(caixas.last().text, QStringLiteral("Esta NF-e já foi lançada na nota de entrada Nº 4512 e não foi importada."));
  f->CancelarClick();
}

// Three lines cover the cases of the CFOP look-up: the same as the invoice's, another registered
// one, and one that is not registered.
TEST_F(ImportaNFe, CadaLinhaGuardaOCfopDaSuaLinhaDaNota) {
  db->execute("INSERT INTO CFOP (CDCFOP, CFOP, DESCRICAO) VALUES (9, '5405', 'VENDA ST')");
  produto(13, "ARRUELA LISA", "7891000100127", "0.50");
  abreEntrada();
  f->AdicionarClick();
  TNotaXml n = notaBasica();
  // 30.00 + 20.00 + 2.00 for the products, plus the 1.50 of IPI.
  n.vNF = "53.50";  // products 52.00, IPI 1.50
  n.itens[1].CFOP = "5405";
  n.itens.push_back({"P-3", "7891000100127", "ARRUELA LISA", "5999", "UN", "4", "0.50"});
  ASSERT_TRUE(importa(n));
  // The invoice takes the first line's CFOP; each line its own, by the same look-up; a line whose
  // CFOP is not registered takes the invoice's.
  EXPECT_EQ(nota("CDCFOP").AsInteger(), 2);
  plat::ClientDataSet& l = f->Tb_ItensNotaCompra;
  ASSERT_EQ(l.RecordCount(), 3);
  // 5102 is row 2 and 5405 is row 9. The last 2 is not a match for 5999 but the invoice's CFOP
  // used in its place.
  const int esperados[] = {2, 9, 2};
  int i = 0;
  for (l.First(); !l.Eof(); l.Next(), ++i) EXPECT_EQ(item("CDCFOP").AsInteger(), esperados[i]) << i;
  ScriptedDialogs caixas;
  caixas.expect(DialogKind::Confirmation, DialogResult::Ok);
  f->GravarClick();
  // Reads the saved lines back in NUMITEM order, so the positions can be compared with those of
  // the note.
  EXPECT_EQ(db->scalar("SELECT LIST(CDCFOP, ',') FROM (SELECT CDCFOP FROM ITENSNOTACOMPRA ORDER BY NUMITEM)").asString(),
            QStringLiteral("2,9,2"));
}

// Covers the older layout without a protocol and the ways a line can fail to match by barcode,
// then resolves the line not found through the picker.
TEST_F(ImportaNFe, NFeSemProtocoloLayout2SemGtinECodigoDoProduto) {
  // A decoy: this product has an empty number, so a careless search for the note's empty EAN would
  // find it.
  produto(13, "SEM NUMERO", "", "1.00");
  abreEntrada();
  f->AdicionarClick();
  TNotaXml n;
  n.processada = false;
  n.versao = "2.00";
  n.vNF = "150";  // no decimal point
  // The three lines end differently. The first has no barcode but its code equals product 11's
  // number, so it becomes an invoice line; the second matches nothing and goes to the list of
  // products not found; the third has no code or name and is dropped.
  n.itens = {{"7891000100110", "SEM GTIN", "PORCA M8", "5102", "UN", "10", "2.00"},
             {"XYZ-9", "", "ARRUELA LISA", "5102", "UN", "4", "0.50"},
             {"", "", "", "5102", "UN", "1", "1.00"}};  // no product name: not listed either
  ScriptedDialogs caixas;
  caixas.expectInformation();  // "Existem Produtos não encontrados no sistema."
  ASSERT_TRUE(importa(n));
  EXPECT_EQ(caixas.last().text, QStringLiteral("Existem Produtos não encontrados no sistema."));
  EXPECT_EQ(nota("DTEMISSAO").AsDate(), QDate(2026, 3, 10));
  EXPECT_EQ(nota("DTENTRADANOTA").AsDate(), QDate(2026, 3, 12));
  EXPECT_EQ(nota("VALORTOTALNOTA").AsDecimal(), D("150"));
  ASSERT_EQ(f->Tb_ItensNotaCompra.RecordCount(), 1);
  EXPECT_EQ(item("CDPRODUTO").AsInteger(), 11);  // by cProd; the empty EAN matched nothing
  EXPECT_EQ(item("NUMORIGINAL").AsString(), QStringLiteral("7891000100110"));
  ASSERT_EQ(f->Tb_TmpProd.RecordCount(), 1);
  EXPECT_EQ(f->Tb_TmpProd.FieldByName(QStringLiteral("DESCRICAO")).AsString(), QStringLiteral("ARRUELA LISA"));
  EXPECT_EQ(f->Tb_TmpProd.FieldByName(QStringLiteral("CDITENSNOTACOMPRA")).AsInteger(), 1);
  EXPECT_TRUE(TFrmEntProduto::CampoMarcado(f->Edit_ValIpi) == false);
  // The list of products not found: nothing picked keeps the row; a product picked becomes a line
  // with the row's values and the list closes.
  QPointer<TFrmProdNEncNFe> lista = f->findChild<TFrmProdNEncNFe*>();
  // The list window is looked for first under the entry form and then under every top-level
  // window, so the test does not depend on which one owns it.
  if (!lista)
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* x = w->findChild<TFrmProdNEncNFe*>()) lista = x;
  ASSERT_TRUE(lista);
  plat::test::ModalScript modal;
  modal.then<TFrmEscolheProduto>([](TFrmEscolheProduto* p) {
    // Zero means that nothing was picked. The row has to stay and the window has to remain open
    // for another try.
    CdProdutoEscolhido = 0;
    p->close();
  });
  lista->EscolheProduto();
  EXPECT_EQ(f->Tb_TmpProd.RecordCount(), 1);
  EXPECT_TRUE(lista);
  modal.then<TFrmEscolheProduto>([](TFrmEscolheProduto* p) {
    CdProdutoEscolhido = 10;
    DescProdutoEscolhido = QStringLiteral("PARAFUSO SEXTAVADO");
    NumOriginalProdutoEscolhido = QStringLiteral("7891000100103");
    // Product 10 has no sizes, so the grid choice is cleared along with the product being set.
    CdGradeEscolhida = 0;
    p->close();
  });
  lista->EscolheProduto();
  // The list closes itself once its last row is resolved. The pointer is tested only after Libera,
  // when the window must have been destroyed.
  Libera();
  EXPECT_FALSE(lista);
  // With no product left to resolve, the form must be out of import mode again.
  EXPECT_FALSE(f->ModoImportacaoNFe);
  ASSERT_EQ(f->Tb_ItensNotaCompra.RecordCount(), 2);
  f->Tb_ItensNotaCompra.Last();
  EXPECT_EQ(item("CDPRODUTO").AsInteger(), 10);
  // Quantity and price come from the unmatched row of the note, 4 x 0.50 = 2.00, while the product
  // comes from the picker.
  EXPECT_EQ(item("QUANT").AsDecimal(), D("4"));
  EXPECT_EQ(item("VALORUNITARIO").AsDecimal(), D("0.5"));
  EXPECT_EQ(item("VALORTOTAL").AsDecimal(), D("2.00"));
  f->CancelarClick();
}

// Two barcodes belong to sizes of the same product 12. They become one line with the sizes as
// detail rows, 2 + 3 = 5 pieces at 20.00, which makes 100.00.
TEST_F(ImportaNFe, DoisTamanhosDoProdutoDeGradeSomamNumaLinha) {
  abreEntrada();
  f->AdicionarClick();
  TNotaXml n;
  n.vNF = "100.00";
  n.itens = {{"C-P", "7890000000017", "CAMISETA P", "5102", "UN", "2", "20.00"},
             {"C-M", "7890000000024", "CAMISETA M", "5102", "UN", "3", "20.00"}};
  ASSERT_TRUE(importa(n));
  ASSERT_EQ(f->Tb_ItensNotaCompra.RecordCount(), 1);
  EXPECT_EQ(item("CDPRODUTO").AsInteger(), 12);
  EXPECT_EQ(item("HABILITAGRADE").AsString(), QStringLiteral("S"));
  EXPECT_EQ(item("QUANT").AsDecimal(), D("5"));
  EXPECT_EQ(item("VALORTOTAL").AsDecimal(), D("100.00"));
  // The split by size must survive the summing: P keeps its 2 and M its 3.
  plat::ClientDataSet& g = f->Tb_ItensNotaCompraGrade;
  ASSERT_EQ(g.RecordCount(), 2);
  g.First();
  EXPECT_EQ(g.FieldByName(QStringLiteral("TIPO")).AsString(), QStringLiteral("P"));
  EXPECT_EQ(g.FieldByName(QStringLiteral("QUANTIDADE")).AsDecimal(), D("2"));
  g.Next();
  EXPECT_EQ(g.FieldByName(QStringLiteral("QUANTIDADE")).AsDecimal(), D("3"));
  ScriptedDialogs caixas;
  caixas.expect(DialogKind::Confirmation, DialogResult::Ok);
  f->GravarClick();
  EXPECT_EQ(conta("ITENSNOTACOMPRAGRADE"), 2);
}

// Every refusal has to give its own message, leave the form out of edit and store nothing. One
// form serves all the cases, so a refusal that left an edit open would show up at once.
TEST_F(ImportaNFe, ArquivosRecusadosNaoImportamNada) {
  abreEntrada();
  const std::string boa = TextoNFe(notaBasica());
  TNotaXml outra = notaBasica();
  outra.CNPJDestinatario = "12345678000195";
  TNotaXml nfce = notaBasica();
  nfce.mod = "65";
  // Each case pairs a file with a fragment of the expected message. The first is a good note cut
  // in half, the second lacks the closing NFe tag, and the third is well-formed XML of another
  // document type; the last two are complete notes that differ from the good one in a single
  // value.
  const struct {
    const char* nome;
    std::string texto;
    const char* mensagem;
  } casos[] = {
      {"cortado", boa.substr(0, boa.size() / 2), "não é um XML válido"},
      {"malformado", "<nfeProc><NFe><infNFe versao=\"4.00\" Id=\"NFe1\"></NFe></nfeProc>", "não é um XML válido"},
      {"evento",
       "<procEventoNFe versao=\"1.00\"><evento versao=\"1.00\"><infEvento Id=\"ID1101113526\"><chNFe>3526</chNFe>"
       "</infEvento></evento></procEventoNFe>",
       "não é uma NF-e"},
      {"outra-empresa", TextoNFe(outra), "destinada a outra empresa (CNPJ 12.345.678/0001-95)"},
      {"nfce", TextoNFe(nfce), "modelo 55 (modelo 65)"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    ScriptedDialogs caixas;
    caixas.expectError();
    EXPECT_FALSE(f->ImportaArquivoXML(GravaNFe(db.folder(), c.nome, c.texto)));
    // Only a fragment is searched for, and it is read as UTF-8 because the messages carry accents.
    EXPECT_NE(caixas.last().text.indexOf(QString::fromUtf8(c.mensagem)), -1) << caixas.last().text.toStdString();
    EXPECT_FALSE(f->Editando());
  }
  EXPECT_EQ(conta("NOTACOMPRA"), 0);
}

// The first file checks how header values are compared with the lines; the second arrives while
// that invoice is still unsaved and must start another one with nothing left over.
TEST_F(ImportaNFe, BaseDeIcmsComoNumeroESegundoArquivoComecaNotaNova) {
  abreEntrada();
  f->AdicionarClick();
  TNotaXml n;
  n.vNF = "100.00";
  n.vBC = "100.0000";  // more decimals than the invoice keeps: the same value
  // The line gives 12 percent of 100.00 = 12.00. The invoice keeps that figure and the field is
  // marked, because the note claims 12.50.
  n.vICMS = "12.50";   // the lines give 12.00
  n.vST = "0.00";
  n.itens = {{"P-1", "7891000100103", "PARAFUSO", "5102", "UN", "10", "10.00", "00", "12.00"}};
  ASSERT_TRUE(importa(n, "a.xml"));
  EXPECT_EQ(nota("BASEICMS").AsDecimal(), D("100.00"));
  EXPECT_EQ(nota("VALICMS").AsDecimal(), D("12.00"));
  // 100.0000 and 100.00 are the same number. Compared as text they would differ, and the field
  // would be marked for no reason.
  EXPECT_FALSE(TFrmEntProduto::CampoMarcado(f->Edit_BaseIcms));
  EXPECT_TRUE(TFrmEntProduto::CampoMarcado(f->Edit_ValIcms));
  // Kept to show that the second import works on a new invoice and does not overwrite this one.
  const int primeira = nota("CDNOTACOMPRA").AsInteger();
  TNotaXml b;
  b.chave = "35260322333444000190550010000000991000000990";
  b.nNF = "99";
  b.CNPJEmitente = "22333444000190";  // the supplier stored as bare digits
  b.vNF = "4.00";
  b.vFrete = "1.00";
  b.transportadora = "EXPRESSO";
  b.itens = {{"P-2", "7891000100110", "PORCA", "5102", "UN", "2", "2.00"}};
  ASSERT_TRUE(importa(b, "b.xml"));
  EXPECT_NE(nota("CDNOTACOMPRA").AsInteger(), primeira);
  EXPECT_EQ(texto("NUMNOTA"), QStringLiteral("99"));
  EXPECT_EQ(nota("CDFORNECEDOR").AsInteger(), 2);
  EXPECT_EQ(nota("CDTRANSPORTADORA").AsInteger(), 2);  // a one-word name searched whole
  // The line of the first file must not appear under the second invoice.
  ASSERT_EQ(f->Tb_ItensNotaCompra.RecordCount(), 1);
  EXPECT_EQ(item("CDPRODUTO").AsInteger(), 11);
  // The mark set by the first file has to be cleared, or it would point at a value that is no
  // longer there.
  EXPECT_FALSE(TFrmEntProduto::CampoMarcado(f->Edit_ValIcms));
  f->CancelarClick();
}

// Each field here lacks its source: either the note has no value or the register has no match. The
// import still succeeds and leaves the gaps marked for the user to fill in.
TEST_F(ImportaNFe, CamposQueAImportacaoNaoPreencheFicamVermelhos) {
  db->execute("DELETE FROM SERIE");
  abreEntrada();
  f->AdicionarClick();
  TNotaXml n = notaBasica();
  n.CNPJEmitente = "55666777000199";  // no such supplier
  n.cUF = "99";
  // Cleared, not set to zero: an absent IPI or total is what must be marked.
  n.vIPI.clear();
  n.vNF.clear();
  n.vFrete = "5.00";
  n.transportadora = "TRANSPORTES NOVOS";  // searched as "TRANSPORTES N": none
  n.itens[0].CFOP = "6999";
  // The second line's CFOP is registered, but the invoice looks only at the first line's, so this
  // one cannot fill the gap.
  n.itens[1].CFOP = "5102";
  ASSERT_TRUE(importa(n));
  for (QWidget* w : std::initializer_list<QWidget*>{f->Lkp_Serie, f->Lkp_Fornecedor, f->Edit_UF, f->Edit_ValorTotal,
                                                     f->Lkp_Transportadora, f->Edit_ValIpi, f->Lkp_Cfop})
    EXPECT_TRUE(TFrmEntProduto::CampoMarcado(w)) << w->objectName().toStdString();
  EXPECT_TRUE(nota("CDCFOP").IsNull());  // the first line's CFOP is not registered
  f->CancelarClick();
}

// The search text is the first word, the blank and one more letter. A name without a blank is used
// whole, and a name ending in its blank is returned as it is, since no letter follows.
TEST(ImportaNFeLeitura, TrechoDaTransportadora) {
  EXPECT_EQ(TrechoBuscaTransportadora(QStringLiteral("EXPRESSO")), QStringLiteral("EXPRESSO"));
  EXPECT_EQ(TrechoBuscaTransportadora(QStringLiteral("RAPIDO SUL TRANSPORTES")), QStringLiteral("RAPIDO S"));
  EXPECT_EQ(TrechoBuscaTransportadora(QStringLiteral("RAPIDO ")), QStringLiteral("RAPIDO "));
}

}  // namespace
