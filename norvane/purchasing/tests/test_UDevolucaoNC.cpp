// Returns of goods to a supplier on a database of their own: the stock kind and the discount share
// of a return, the picker's searches, offered lines, 20-line limit, reopening and total mode, the
// quantity check, the save through the return screen (stock by kind, history stamp, returned
// quantities, the lines, the return invoice with its CFOP, items and discount, the invoice window
// opened for the user), a failure on the invoice's second item leaving everything as it was and a
// retry storing all, two workstations returning one line's last unit, the print of the return
// invoice, its NF-e built, signed and read back, and the menu entry.
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <filesystem>

#include "norvane/purchasing/tests/CadastroDeCompras.h"

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/invoicing/UNotaFiscalEditavel.h"
#include "norvane/invoicing/UMontaNFe.h"
#include "norvane/invoicing/UNotaFiscalSaida.h"
#include "norvane/invoicing/URotaNFe.h"
#include "norvane/invoicing/tests/NotaNFeDeTeste.h"
#include "norvane/nfe_model/TNFe.h"
#include "norvane/nfe_model/TNFeR.h"
#include "norvane/nfe_services/tests/support/ComponenteDeTeste.h"
#include "norvane/nfe_services/tests/support/NfxNFeDeTeste.h"
#include "norvane/nfe_services/tests/support/PastasDeTeste.h"
#include "norvane/purchasing/UDevolucaoNC.h"
#include "norvane/purchasing/UEscolheItensDevolucaoNC.h"
#include "norvane/purchasing/U_DevolucaoNC.h"
#include "norvane/sales/UDevolucao.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/testing/ModalScript.h"

using plat::DialogKind;
using plat::DialogResult;
using plat::test::ModalScript;

namespace {

using plat::Decimal;
// Amounts are parsed from text, so an expected value such as 0.33333333 is an exact decimal and
// carries no binary floating-point error into a comparison.
Decimal D(const char* t) { return Decimal::fromString(t); }

// Every test here follows one pattern: purchase rows go in through nota and linha, then either the
// screen f is driven or a TDevolucaoNC is built by devolucaoDe and saved directly, and the tables
// are read back. The answers to message boxes (semCaixas) and modal windows (modais) are queued
// before the call that opens them, in the order in which they will appear.
class DevolucaoNC : public TTesteDeCompras<TFrmDevolucaoNC> {
 protected:
  ModalScript modais;

  // The return mode, the current invoice, the employee and the client profile are globals that
  // outlive a test, so each is put back to a known value here. The tests rely on this start and
  // set just what they want different.
  void SetUp() override {
    TTesteDeCompras::SetUp();
    // The fixed date is the date of the open CAIXADIARIO row added below. A save is refused when
    // no open cash day is found, so moving one of the two dates means moving the other.
    plat::Clock::set(QDate(2026, 12, 14), QTime(9, 5));
    TipoDevolucao = QStringLiteral("parcial");
    NotaDevolucaoAtual = 0;
    NomeClienteEscolhido.clear();
    ClienteEspecifico.clear();
    CdFuncLogado = 1;
    db->execute("INSERT INTO FUNCIONARIO (CDFUNC, NOME) VALUES (1, 'COMPRADOR UM')");
    db->execute("INSERT INTO CAIXADIARIO (DATA, LANCADO) VALUES ('2026-12-14', 'N')");
    // With the company in PR, supplier 1 (PR) is inside the state and supplier 2 (SC) outside it.
    // This decides between CFOP_DEVOLUCAO_DENTRO and CFOP_DEVOLUCAO_FORA.
    db->execute("UPDATE EMPRESA SET UF = 'PR'");
    // The invoice counter starts at 100: the first return invoice takes 100 and leaves 101 in the
    // settings.
    db->execute(
        "UPDATE CONFIGURACAO SET USABLOQ_SUPERSENHA = 'N', CFOP_DEVOLUCAO_DENTRO = '5202', "
        "CFOP_DEVOLUCAO_FORA = '6202', NUMNOTAFISCAL = 100");
    // Keys follow the order of the list: 5202 is 1, 6202 is 2, 1102 is 3, 2102 is 4, 1915 is 5 and
    // 2915 is 6. Tests pass these keys to nota as its cfop argument, so a new code belongs at the
    // end of the list.
    int cd = 1;
    for (const char* c : {"5202", "6202", "1102", "2102", "1915", "2915"})
      db->execute("INSERT INTO CFOP (CDCFOP, CFOP, DESCRICAO) VALUES (:C, :F, 'CFOP')", {{"C", cd++}, {"F", c}});
    db->execute("INSERT INTO SITTRIBUTARIA (CDSITTRIBUTARIA, STRIBUTARIA, DESCRICAO) VALUES (1, '060', 'ST')");
    // The state registration has 16 digits on purpose: the return invoice is expected to hold just
    // the first 14, 12345678901234.
    db->execute(
        "INSERT INTO FORNECEDOR (CDFORNECEDOR, NOME, TIPO, CPF_CNPJ, IE_RG, ENDERECO, BAIRRO, CEP, CIDADE, UF, FONE) "
        "VALUES (1, 'ACME PECAS', 'J', '11.222.333/0001-81', '1234567890123456', 'RUA A', 'CENTRO', '87000000', "
        "'MARINGA', 'PR', '4433221100')");
    db->execute("INSERT INTO FORNECEDOR (CDFORNECEDOR, NOME, TIPO, CIDADE, UF) VALUES (2, 'SUL DISTRIBUIDORA', 'J', "
                "'JOINVILLE', 'SC')");
    // Twenty-five products are enough for the 21 lines of the limit test and the 22 of the total
    // return. The three stock columns all start at 100, so what a return took reads directly as
    // the distance from 100.
    for (int p = 1; p <= 25; ++p)
      db->execute("INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, NUMORIGINAL, UNIDADE, ESTOQUE, ESTOQUEPREVISTO, ESTMEDIO) "
                  "VALUES (:P, :D, :N, 'UN', 100, 100, 100)",
                  {{"P", p}, {"D", QStringLiteral("PRODUTO %1").arg(p)}, {"N", QStringLiteral("N%1").arg(p)}});
  }
  // Entrando is cleared first because closing the screen during an entry asks for confirmation,
  // and no answer is queued at this point. The invoice window left open by a successful save is
  // deleted before the base class takes its own things down.
  void TearDown() override {
    if (f) f->Entrando = false;
    if (auto* nf = FrmNotaFiscalEditavel()) delete nf;
    TTesteDeCompras::TearDown();
    ClienteEspecifico.clear();
  }

  // A purchase invoice applied to stock (CORRIGIDO 'S' unless told), by supplier, CFOP key and grouping.
  void nota(int cd, const char* numero, int fornecedor = 1, int cfop = 3, const char* agrupar = "N",
            const char* desconto = "0", const char* produtos = "1000", const char* corrigido = "S",
            const char* entrada = "2026-12-10") {
    // The products total fills both total columns, so the discount share is worked out against
    // produtos even when the lines of a test add up to something else. UF is 'PR' for every
    // supplier, which means the out-of-state CFOP expected for supplier 2 cannot come from this
    // column.
    db->execute(
        "INSERT INTO NOTACOMPRA (CDNOTACOMPRA, NUMNOTA, CDFORNECEDOR, CDCFOP, UF, DTENTRADANOTA, VALORTOTALNOTA, "
        "VALORTOTALPRODUTOS, DESCONTO, QUANTITENS, AGRUPAR_PRODUTO, CORRIGIDO) VALUES (:C, :N, :F, :CF, 'PR', :E, :P, "
        ":P, :D, 1, :A, :K)",
        {{"C", cd}, {"N", numero}, {"F", fornecedor}, {"CF", cfop}, {"E", QDate::fromString(entrada, Qt::ISODate)},
         {"P", D(produtos)}, {"D", D(desconto)}, {"A", agrupar}, {"K", corrigido}});
  }
  void linha(int cd, int notaCd, int produto, const char* quant, const char* devolvidos, const char* unit) {
    // IPI 5, ICMS 12 and tax situation 1 (code '060') are the same on all lines; the save test
    // looks for these values again on the return invoice. The line total is quantity times unit
    // price, rounded to cents with halves away from zero.
    db->execute(
        "INSERT INTO ITENSNOTACOMPRA (CDITENSNOTACOMPRA, CDNOTACOMPRA, CDPRODUTO, QUANT, DEVOLVIDOS, VALORUNITARIO, "
        "VALORTOTAL, IPI, ICMS, CDSITTRIBUTARIA, CORRIGIDO) VALUES (:C, :N, :P, :Q, :DV, :U, :T, 5, 12, 1, 'S')",
        {{"C", cd}, {"N", notaCd}, {"P", produto}, {"Q", D(quant)}, {"DV", D(devolvidos)}, {"U", D(unit)},
         {"T", (D(quant) * D(unit)).rounded(2, plat::Rounding::HalfAwayFromZero)}});
  }

  // The return screen started as the menu starts it.
  void novaDevolucao() {
    abre();
    f->InserirClick();
  }
  // The picker shown by "Escolher Nota de Compra", driven by Driver.
  void escolhe(std::function<void(TFrmEscolheItensDevolucaoNC*)> Driver) {
    // The driver is queued before the click because the picker is modal: it opens inside the
    // click, and the queued driver has to be there to work it. The tests' drivers capture local
    // variables by reference, which holds because they run before the click returns.
    modais.then<TFrmEscolheItensDevolucaoNC>(std::move(Driver));
    f->BT_INSERIRClick();
  }
  static void buscaNumero(TFrmEscolheItensDevolucaoNC* p, const char* numero) {
    p->edit_numero->setText(QString::fromLatin1(numero));
    p->BuscaNumero();
  }
  static void vaiALinha(TFrmEscolheItensDevolucaoNC* p, int Produto) {
    // EscolheItem acts on the current line, so the cursor has to be on the wanted product first. A
    // gtest ASSERT needs a function returning void, hence no result here.
    ASSERT_TRUE(p->Tb_ItensNotaCompra.Locate(QStringLiteral("CDPRODUTO"), {plat::Value(Produto)}));
  }
  // Lines of an invoice picked for the reason "DEFEITO", one by one.
  void devolveLinhas(const char* numero, std::vector<int> produtos) {
    // Each EscolheItem asks for a reason in a box of its own, so one answer per product is queued
    // before the picker opens.
    for (std::size_t i = 0; i < produtos.size(); ++i) semCaixas.type(QStringLiteral("DEFEITO"));
    escolhe([&](TFrmEscolheItensDevolucaoNC* p) {
      // Zero means that no invoice is tied to the return yet, so one has to be searched for. On a
      // later opening the picker already stands on the tied invoice with its search fields hidden,
      // and the numero argument is not used.
      if (NotaDevolucaoAtual == 0) buscaNumero(p, numero);
      p->EscolheNota();
      for (int pr : produtos) {
        // A picked line leaves the picker's list, so positions shift after every pick; the next
        // product is located by its key and not by its row.
        vaiALinha(p, pr);
        p->EscolheItem();
      }
    });
  }
  // A return started with both lines (products 1 and 2) of a new invoice.
  void duasLinhasNaDevolucao(const char* numero, const char* q1, const char* u1, const char* q2, const char* u2) {
    nota(1, numero);
    linha(11, 1, 1, q1, "0", u1);
    linha(12, 1, 2, q2, "0", u2);
    novaDevolucao();
    devolveLinhas(numero, {1, 2});
  }
  // The field belongs to the current record of the return's lines, so what is read or written
  // depends on where the cursor stands. Tests move it with First or through the grid before asking
  // for a particular line.
  plat::Field& campo(const char* c) { return f->Tb_ItensDevolucaoNC.FieldByName(QString::fromLatin1(c)); }
  void quantidade(const char* q) {
    // Posting takes any number, even 11 of 10 or -1. The refusal comes from ValidaQuantidadeItem
    // or from leaving the line in the grid, which lets a test put a bad value in place and then
    // watch the check.
    f->Tb_ItensDevolucaoNC.Edit();
    campo("QUANTIDADE").SetAsDecimal(D(q));
    f->Tb_ItensDevolucaoNC.Post();
  }
  Decimal valor(const std::string& sql, const plat::Params& p = {}) {
    // A NULL reads as zero, so sums and comparisons need no special case, but an expected 0 does
    // not tell an empty column from a stored zero.
    const plat::Value v = db->scalar(sql, p);
    return v.isNull() ? Decimal() : v.asDecimal();
  }
  std::string texto(const std::string& sql, const plat::Params& p = {}) {
    // Just the two ends are trimmed. Padding inside a concatenated result would stay and show up
    // in the comparison.
    return db->scalar(sql, p).asString().trimmed().toStdString();
  }
  // Everything a return may change, as one text.
  QString retrato() {
    // Stock and returned quantities enter with their values, documents and history rows with their
    // counts, and the invoice counter with its number. Equal texts before and after a failed save
    // therefore also show that no invoice number was used up.
    QStringList t;
    for (const char* sql :
         {"SELECT LIST(CDPRODUTO || ':' || ESTOQUE || ':' || ESTOQUEPREVISTO || ':' || ESTMEDIO, ';') FROM PRODUTO",
          "SELECT LIST(CDITENSNOTACOMPRA || ':' || COALESCE(DEVOLVIDOS, 0), ';') FROM ITENSNOTACOMPRA",
          "SELECT COUNT(*) FROM DEVOLUCAONC", "SELECT COUNT(*) FROM ITENSDEVOLUCAONC", "SELECT COUNT(*) FROM NOTASAIDA",
          "SELECT COUNT(*) FROM ITENSNOTASAIDA", "SELECT COUNT(*) FROM HISTORICOPRODUTO1",
          "SELECT COUNT(*) FROM HISTORICOPRODUTO2", "SELECT NUMNOTAFISCAL FROM CONFIGURACAO"})
      t << db->scalar(sql).asString();
    return t.join(QLatin1Char('|'));
  }
  // A return of one purchase line built by hand (the save routine's caller is the screen).
  TDevolucaoNC devolucaoDe(int notaCd, int item, int produto, const char* q, const char* unit, QChar tipo = 'D') {
    TDevolucaoNC d;
    // Each call draws new keys, so two returns built from the same purchase line are two separate
    // documents. One may also lend its line to the other without a key clash, as the NF-e test
    // does.
    d.CdDevolucaoNC = NovaChaveDevolucaoNC(*db);
    d.Data = QDate(2026, 12, 14);
    d.Hora = QTime(9, 5);
    d.CdFunc = 1;
    d.CdNotaCompra = notaCd;
    // Number, supplier and name are read from the purchase invoice, so nota and linha must have
    // run before this.
    d.NumNota = QString::fromStdString(texto("SELECT NUMNOTA FROM NOTACOMPRA WHERE CDNOTACOMPRA = :C", {{"C", notaCd}}));
    d.CdFornecedor = int(db->scalar("SELECT CDFORNECEDOR FROM NOTACOMPRA WHERE CDNOTACOMPRA = :C", {{"C", notaCd}}).asInt());
    d.NomeFornecedor =
        QString::fromStdString(texto("SELECT NOME FROM FORNECEDOR WHERE CDFORNECEDOR = :C", {{"C", d.CdFornecedor}}));
    d.TipoEstoque = tipo;
    TLinhaDevolucaoNC l;
    l.CdItemDevolucaoNC = NovaChaveItemDevolucaoNC(*db);
    l.CdItemNotaCompra = item;
    l.CdProduto = produto;
    l.Descricao = QStringLiteral("PRODUTO %1").arg(produto);
    l.Quantidade = D(q);
    // The quantity is also given as the returnable one, so the object itself claims that nothing
    // is exceeded. Whether that still holds is for the save to find out from the database.
    l.QuantAnterior = D(q);
    l.ValorUnitCDesc = D(unit);
    l.ValorCDesc = (D(q) * D(unit)).rounded(2, plat::Rounding::HalfAwayFromZero);
    d.Linhas.push_back(l);
    return d;
  }
};

// ---- Values of a return ---------------------------------------------------------------------------

TEST(DevolucaoNCValores, TipoDeEstoqueEDescontoDaNota) {
  // The purchase CFOPs 1915, 1916, 2915 and 2916 give 'R' whatever the grouping. For other codes,
  // grouped products ('S') give 'M' and anything else, an empty text included, gives 'D'. The 5915
  // row shows that the whole code counts and not its last three digits: with 'S' it gives 'M'.
  struct Caso {
    const char* Agrupar;
    const char* Cfop;
    char Tipo;
  } casos[] = {{"N", "1102", 'D'}, {"S", "1102", 'M'}, {"", "", 'D'}, {"S", "2915", 'R'},
               {"N", "1915", 'R'}, {"S", "1916", 'R'}, {"N", "2916", 'R'}, {"S", "5915", 'M'}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Cfop);
    EXPECT_EQ(TipoEstoqueDaNotaCompra(QString::fromLatin1(c.Agrupar), QString::fromLatin1(c.Cfop)), QLatin1Char(c.Tipo));
  }
  // 50 of discount on 1000 of products: a return of 200 carries 10.
  EXPECT_EQ(DescontoDevolucaoNC(D("50"), D("1000"), D("200")), D("10"));
  // The share keeps eight decimals, and the order of the sum matters: 10 x 100 / 3000 is
  // 0.33333333, while 10 / 3000 cut to eight places first and then multiplied by 100 would give
  // 0.333333.
  EXPECT_EQ(DescontoDevolucaoNC(D("10"), D("3000"), D("100")), D("0.33333333"));
  // An invoice with no products total yields no discount instead of a division by zero.
  EXPECT_EQ(DescontoDevolucaoNC(D("50"), D("0"), D("200")), D("0"));
}

// ---- The picker ------------------------------------------------------------------------------------

TEST_F(DevolucaoNC, OfereceSoOQueRestaEValidaAQuantidade) {
  nota(1, "12345678");
  // Ten bought and four already returned leave six, the quantity the picker offers and the ceiling
  // for what may be typed.
  linha(11, 1, 1, "10", "4", "20");
  novaDevolucao();
  EXPECT_EQ(f->caption(), "Devolução");
  EXPECT_EQ(f->EDIT_VENDEDOR->text(), "COMPRADOR UM");
  EXPECT_EQ(f->LB_TOTAL->text(), "R$ 0,00");
  // The beginning of the number is enough for the search: "1234" finds invoice 12345678.
  devolveLinhas("1234", {1});
  ASSERT_EQ(f->Tb_ItensDevolucaoNC.RecordCount(), 1);
  EXPECT_EQ(campo("QUANTIDADE").AsDecimal(), D("6"));
  EXPECT_EQ(campo("QUANTANTERIOR").AsDecimal(), D("6"));
  EXPECT_EQ(campo("MOTIVO").AsString(), "DEFEITO");
  EXPECT_EQ(f->EDIT_CLIENTE->text(), "ACME PECAS");
  // Picking a line ties the return to its invoice through this global, which later openings of the
  // picker go by.
  EXPECT_EQ(NotaDevolucaoAtual, 1);
  EXPECT_EQ(f->Cabecalho.NumNota, "12345678");
  // 7 and 0 are refused and put back to the 6 still returnable; 3 is taken and valued.
  for (const char* q : {"7", "0", "-1"}) {
    SCOPED_TRACE(q);
    // Every refusal puts 6 back, so each round starts again from a valid line. Posting opens no
    // box of its own; the warning belongs to the check that follows.
    quantidade(q);
    semCaixas.expectWarning();
    EXPECT_FALSE(f->ValidaQuantidadeItem(true));
    EXPECT_EQ(semCaixas.last().text, "A quantidade é inválida!");
    EXPECT_EQ(campo("QUANTIDADE").AsDecimal(), D("6"));
  }
  quantidade("3");
  EXPECT_TRUE(f->ValidaQuantidadeItem(true));
  EXPECT_EQ(campo("VALORCDESC").AsDecimal(), D("60"));
  EXPECT_EQ(f->LB_TOTAL->text(), "R$ 60,00");
  // No line starts by typing in the grid.
  EXPECT_THROW(f->Tb_ItensDevolucaoNC.Append(), plat::Abort);
  EXPECT_EQ(f->Tb_ItensDevolucaoNC.RecordCount(), 1);
}

TEST_F(DevolucaoNC, LinhaDeixadaComQuantidadeInvalidaVoltaParaEla) {
  duasLinhasNaDevolucao("1234", "10", "20", "5", "10");
  ASSERT_EQ(f->Tb_ItensDevolucaoNC.RecordCount(), 2);
  plat::DataGrid* g = f->Grid_RelacaoProd;
  // The column is looked up by field name, so the test does not depend on the order of the grid's
  // columns.
  const int q = int(g->columnFields().indexOf(QStringLiteral("QUANTIDADE")));
  // The cursor is put on the quantity cell first because the check under test fires when that
  // cell's line is left.
  g->setCurrentIndex(g->model()->index(0, q));
  quantidade("11");
  // Down to the next line from the quantity: the warning, and back on the first line's quantity.
  semCaixas.expectWarning();
  g->setCurrentIndex(g->model()->index(1, q));
  // The events still waiting are run before the cursor is read, so that a move back to the first
  // line that the grid puts off until after the change has taken place.
  QCoreApplication::processEvents();
  EXPECT_EQ(semCaixas.last().text, "A quantidade é inválida!");
  EXPECT_EQ(g->currentIndex().row(), 0);
  EXPECT_EQ(g->currentIndex().column(), q);
  EXPECT_EQ(f->Tb_ItensDevolucaoNC.RecNo(), 1);
  EXPECT_EQ(campo("CDITEMNOTACOMPRA").AsInteger(), 11);
  EXPECT_EQ(campo("QUANTIDADE").AsDecimal(), D("10"));
  // A good quantity lets the cursor go; the line left is valued.
  quantidade("4");
  g->setCurrentIndex(g->model()->index(1, q));
  QCoreApplication::processEvents();
  EXPECT_EQ(g->currentIndex().row(), 1);
  EXPECT_EQ(campo("CDITEMNOTACOMPRA").AsInteger(), 12);
  // 4 x 20 for the first line and 5 x 10 for the second make 130.
  EXPECT_EQ(f->LB_TOTAL->text(), "R$ 130,00");
}

TEST_F(DevolucaoNC, BuscasSoNotasAplicadasEDatasTrocadas) {
  nota(1, "500", 1, 3, "N", "0", "1000", "S", "2026-12-01");
  nota(2, "5999", 2, 3, "N", "0", "1000", "S", "2026-12-05");
  nota(3, "510", 1, 3, "N", "0", "1000", "N", "2026-12-06");  // not yet applied to stock
  nota(4, "52", 1, 3, "N", "0", "1000", "S", "2026-12-20");
  novaDevolucao();
  escolhe([&](TFrmEscolheItensDevolucaoNC* p) {
    EXPECT_EQ(p->caption(), "Notas de Compra");
    EXPECT_TRUE(p->Tb_NotaCompra.IsEmpty());
    // The rows are joined in dataset order, so every comparison below checks the sorting as well
    // as the selection. The walk leaves the cursor at the end.
    auto numeros = [p] {
      QStringList n;
      for (p->Tb_NotaCompra.First(); !p->Tb_NotaCompra.Eof(); p->Tb_NotaCompra.Next())
        n << p->Tb_NotaCompra.FieldByName(QStringLiteral("NUMNOTA")).AsString().trimmed();
      return n.join(QLatin1Char(',')).toStdString();
    };
    p->edit_BuscaFornecedor->setText(QStringLiteral("ACME"));
    p->BuscaFornecedor();
    EXPECT_EQ(numeros(), "52,500");  // newest key first
    buscaNumero(p, "5");
    // The order is numeric: sorted as text, 52 would come before 500.
    EXPECT_EQ(numeros(), "5999,500,52");  // highest number first
    // A typed text is a value, never SQL.
    buscaNumero(p, "5' OR '1'='1");
    EXPECT_EQ(numeros(), "");
    // The swapped period runs from 1 to 10 December. It holds 500 (the 1st) and 5999 (the 5th); 52
    // of the 20th falls outside, and 510 of the 6th is left out because it was not applied to
    // stock.
    p->edit_DataInicial->setText(QStringLiteral("10/12/2026"));
    p->edit_DataFinal->setText(QStringLiteral("01/12/2026"));
    semCaixas.expectInformation();
    p->BuscaPeriodo();
    EXPECT_EQ(semCaixas.last().text, "O intervalo de datas escolhido está incorreto e será corrigido.");
    EXPECT_EQ(p->edit_DataInicial->text(), "01/12/2026");
    EXPECT_EQ(numeros(), "500,5999");  // oldest key first
    // The supplier list of a double click: the names beginning with the text.
    p->edit_BuscaFornecedor->setText(QStringLiteral("SUL"));
    // The supplier list is a second modal window on top of the picker, so its driver is queued
    // from inside the first one, before EscolheFornecedor opens it.
    modais.then([](QWidget* lista) {
      auto* grade = lista->findChild<plat::DataGrid*>(QStringLiteral("Grid_Lista"));
      ASSERT_TRUE(grade);
      EXPECT_EQ(grade->dataSet()->RecordCount(), 1);
      // The signal is raised directly, which takes the list's current row without a simulated
      // mouse event at screen coordinates.
      emit grade->rowDoubleClicked();
    });
    p->EscolheFornecedor();
    EXPECT_EQ(p->edit_BuscaFornecedor->text(), "SUL DISTRIBUIDORA");
  });
}

TEST_F(DevolucaoNC, NotaTodaDevolvidaNaoOfereceLinhasEMotivoVazioNaoAcrescenta) {
  nota(1, "100");
  linha(11, 1, 1, "5", "5", "10");
  nota(2, "200");
  linha(21, 2, 2, "5", "0", "10");
  novaDevolucao();
  // The two answers serve the two EscolheItem calls in order: an empty text accepted with OK, then
  // the box cancelled. Neither may add a line.
  semCaixas.type(QString()).type(std::nullopt);
  escolhe([&](TFrmEscolheItensDevolucaoNC* p) {
    buscaNumero(p, "100");
    p->EscolheNota();
    // An invoice with nothing left still opens its items page, with an empty list.
    EXPECT_EQ(p->PageControl1->activePage(), p->TabSheet_Itens);
    EXPECT_TRUE(p->Tb_ItensNotaCompra.IsEmpty());
    buscaNumero(p, "200");
    p->EscolheNota();
    p->EscolheItem();  // an empty reason
    p->EscolheItem();  // the box cancelled
    EXPECT_EQ(p->Tb_ItensNotaCompra.RecordCount(), 1);
  });
  EXPECT_TRUE(f->Tb_ItensDevolucaoNC.IsEmpty());
  // Choosing an invoice does not tie the return to it; that waits for a line to be accepted. Until
  // then the user may go on to another invoice, as this test does from 100 to 200.
  EXPECT_EQ(NotaDevolucaoAtual, 0);
}

TEST_F(DevolucaoNC, VinteItensEntramOVigesimoPrimeiroMostraOLimite) {
  nota(1, "300", 1, 6, "S");  // CFOP 2915 with grouped products: existing stock only
  for (int p = 1; p <= 21; ++p) linha(100 + p, 1, p, "2", "0", "3");
  novaDevolucao();
  std::vector<int> vinte;
  for (int p = 1; p <= 20; ++p) vinte.push_back(p);
  // Exactly twenty reasons are queued, followed by the information box. The limit therefore has to
  // be tested before the reason is asked: a 21st reason box would meet the wrong answer.
  for (int i = 0; i < 20; ++i) semCaixas.type(QStringLiteral("DEFEITO"));
  semCaixas.expectInformation();
  escolhe([&](TFrmEscolheItensDevolucaoNC* p) {
    buscaNumero(p, "300");
    p->EscolheNota();
    for (int pr : vinte) {
      vaiALinha(p, pr);
      p->EscolheItem();
    }
    EXPECT_EQ(p->Tb_ItensNotaCompra.RecordCount(), 1);
    p->EscolheItem();
    EXPECT_EQ(semCaixas.last().text,
              "A quantidade máxima de 20 itens por devolução foi atingida.\rCrie uma nova devolução para devolver mais "
              "itens.");
  });
  EXPECT_EQ(f->Tb_ItensDevolucaoNC.RecordCount(), 20);
  // 'R' comes from CFOP 2915, although the invoice groups its products.
  EXPECT_EQ(f->Cabecalho.TipoEstoque, QLatin1Char('R'));
}

TEST_F(DevolucaoNC, SegundaAberturaMostraSoANotaESuasLinhasRestantes) {
  nota(1, "100");
  linha(11, 1, 1, "5", "0", "10");
  linha(12, 1, 2, "5", "0", "10");
  nota(2, "101");
  linha(21, 2, 3, "5", "0", "10");
  novaDevolucao();
  devolveLinhas("100", {1});
  escolhe([&](TFrmEscolheItensDevolucaoNC* p) {
    EXPECT_EQ(p->Tb_NotaCompra.RecordCount(), 1);
    EXPECT_EQ(p->Tb_NotaCompra.FieldByName(QStringLiteral("CDNOTACOMPRA")).AsInteger(), 1);
    EXPECT_EQ(p->PageControl1->activePage(), p->TabSheet_Itens);
    // isVisibleTo asks whether the control would show if the picker itself were shown, so the
    // answer does not depend on the window being on screen.
    EXPECT_FALSE(p->edit_BuscaFornecedor->isVisibleTo(p));
    EXPECT_FALSE(p->edit_numero->isVisibleTo(p));
    EXPECT_FALSE(p->BT_DEVOLVER->isVisibleTo(p));
    // Product 1 has been picked but not saved, so DEVOLVIDOS is still 0 in the database. The
    // picker must therefore also leave out the lines already in the return on the screen.
    ASSERT_EQ(p->Tb_ItensNotaCompra.RecordCount(), 1);
    EXPECT_EQ(p->Tb_ItensNotaCompra.FieldByName(QStringLiteral("CDPRODUTO")).AsInteger(), 2);
  });
  // The last line leaves the picker by itself; the return then has both.
  devolveLinhas("100", {2});
  EXPECT_EQ(f->Tb_ItensDevolucaoNC.RecordCount(), 2);
}

TEST_F(DevolucaoNC, DevolucaoTotalLevaANotaInteiraSemLimite) {
  // The mode is set before the screen is opened, so that the entry starts as a total return.
  TipoDevolucao = QStringLiteral("total");
  nota(1, "700");
  for (int p = 1; p <= 22; ++p) linha(100 + p, 1, p, "1", "0", "5");
  novaDevolucao();
  // One reason covers the whole invoice, so a single answer is queued for 22 lines.
  semCaixas.type(QStringLiteral("NOTA ERRADA"));
  escolhe([&](TFrmEscolheItensDevolucaoNC* p) {
    EXPECT_EQ(p->BT_DEVOLVER->text(), "Devolver Pedido");
    buscaNumero(p, "700");
    p->EscolheNota();
    // The second call must add nothing and ask nothing: the count stays at 22 and the total at 22
    // x 5 = 110.
    p->EscolheNota();  // once per opening
  });
  EXPECT_EQ(f->Tb_ItensDevolucaoNC.RecordCount(), 22);
  EXPECT_EQ(f->Cabecalho.Tipo, QLatin1Char('T'));
  EXPECT_EQ(f->LB_TOTAL->text(), "R$ 110,00");
}

// ---- The save --------------------------------------------------------------------------------------

TEST_F(DevolucaoNC, GravaDevolucaoComEstoqueHistoricoENotaDeDevolucao) {
  nota(1, "12345678", 1, 3, "N", "50", "1000");
  linha(11, 1, 1, "10", "0", "20");
  // Four bought and one returned leave three: 3 x 12.5 = 37.50, which with the 200 of the first
  // line makes 237.50.
  linha(12, 1, 2, "4", "1", "12.5");
  novaDevolucao();
  devolveLinhas("12345678", {1, 2});
  ASSERT_EQ(f->Tb_ItensDevolucaoNC.RecordCount(), 2);
  EXPECT_EQ(f->LB_TOTAL->text(), "R$ 237,50");
  // After the picks the cursor is moved to the first line, so that the quantity typed next goes
  // there.
  f->Tb_ItensDevolucaoNC.First();
  quantidade("10");  // 200 of the first line, 37.50 of the second
  semCaixas.expectInformation();
  // A QPointer turns null when its object is destroyed, so this copy shows after Libera that the
  // screen is gone and not merely hidden.
  QPointer<TFrmDevolucaoNC> tela = f.data();
  ASSERT_TRUE(f->GravarClick());
  EXPECT_EQ(semCaixas.last().text, "Devolução realizada com sucesso!");
  Libera();
  EXPECT_FALSE(tela);
  // The return and its lines.
  EXPECT_EQ(texto("SELECT NUMNOTA || '|' || TIPO || '|' || TIPOESTOQUE || '|' || CDFORNECEDOR || '|' || NOMEFORNECEDOR "
                  "|| '|' || CDFUNC FROM DEVOLUCAONC"),
            "12345678|P|D|1|ACME PECAS|1");
  EXPECT_EQ(valor("SELECT VALORTOTAL FROM DEVOLUCAONC"), D("237.50"));
  EXPECT_EQ(valor("SELECT DESCONTO FROM DEVOLUCAONC"), D("11.875"));  // 50 / 1000 x 237.50
  EXPECT_EQ(texto("SELECT LIST(CDITEMNOTACOMPRA || ':' || QUANTIDADE || ':' || QUANTANTERIOR || ':' || VALORCDESC || ':' "
                  "|| MOTIVO, ';') FROM (SELECT * FROM ITENSDEVOLUCAONC ORDER BY CDITEMDEVOLUCAONC)"),
            "11:10.00000000:10.00000000:200.00:DEFEITO;12:3.00000000:3.00000000:37.50:DEFEITO");
  // The new quantities are added to what had been returned before: 0 + 10 and 1 + 3.
  EXPECT_EQ(texto("SELECT LIST(DEVOLVIDOS, ';') FROM (SELECT DEVOLVIDOS FROM ITENSNOTACOMPRA ORDER BY CDITENSNOTACOMPRA)"),
            "10.00000000;4.00000000");
  // Stock 'D': both pools; the history carries the return, the unit price and the supplier's number.
  EXPECT_EQ(texto("SELECT ESTOQUE || ':' || ESTOQUEPREVISTO || ':' || ESTMEDIO FROM PRODUTO WHERE CDPRODUTO = 1"),
            "90.00000000:90.00000000:100.00000000");
  // The row read here is that of product 2. Quantities leave as negative numbers in both columns,
  // at the unit price of the purchase line.
  EXPECT_EQ(texto("SELECT TIPO || '|' || QUANTIDADE || '|' || QUANTIDADEPREVISTO || '|' || PRECOVENDEU || '|' || "
                  "NUMDOCUMENTO FROM HISTORICOPRODUTO2"),
            "DEVOLUÇÃO NC|-3.00000000|-3.00000000|12.50000000|12345678");
  EXPECT_EQ(texto("SELECT COUNT(*) FROM PRODUTO WHERE TIPO_ULTIMA_MOVIMENTACAO IS NOT NULL"), "0");
  // The return invoice: number from the counter, the supplier, nature, CFOP inside the state.
  EXPECT_EQ(texto("SELECT NUMNOTA || '|' || SAIDAENTRADA || '|' || NATUREZA || '|' || NOME || '|' || CNPJ || '|' || "
                  "IE || '|' || CEP || '|' || MUNICIPIO || '|' || UF || '|' || FONE || '|' || TIPOCLIENTE || '|' || "
                  "COALESCE(FATURA, '') || '|' || BAIXADO_PROD FROM NOTASAIDA"),
            "100|S|DEVOLUÇÃO|ACME PECAS|11.222.333/0001-81|12345678901234|87000000|MARINGA|PR|4433221100|J||N");
  EXPECT_EQ(valor("SELECT NUMNOTAFISCAL FROM CONFIGURACAO"), D("101"));
  EXPECT_EQ(texto("SELECT C.CFOP FROM NOTASAIDA N JOIN CFOP C ON C.CDCFOP = N.CDCFOP"), "5202");
  // The return keeps the exact share 11.875, while the invoice holds it in cents, 11.88.
  EXPECT_EQ(valor("SELECT DESCONTO FROM NOTASAIDA"), D("11.88"));
  EXPECT_EQ(texto("SELECT LIST(CDPRODUTO || ':' || QUANT || ':' || VALORUNIT || ':' || VALORTOTAL || ':' || SITTRIBUTARIA "
                  "|| ':' || IPI || ':' || ICMS, ';') FROM (SELECT * FROM ITENSNOTASAIDA ORDER BY NUMITEM)"),
            "1:10.00000000:20.00000000:200.00:060:5.00:12.00;2:3.00000000:12.50000000:37.50:060:5.00:12.00");
  // The invoice stores its products total with the discount already taken off, 225.62, so adding
  // the 11.88 back gives the 237.50 of the lines.
  EXPECT_EQ(valor("SELECT VALORTOTALPRODUTOS FROM NOTASAIDA") + valor("SELECT DESCONTO FROM NOTASAIDA"), D("237.50"));
  // The invoice window, for the user to finish and print.
  TFrmNotaFiscalEditavel* nf = FrmNotaFiscalEditavel();
  ASSERT_TRUE(nf);
  EXPECT_TRUE(nf->NotaDevolucaoCompra);
  EXPECT_EQ(nf->Tb_NotaSaida.FieldByName(QStringLiteral("CDNOTASAIDA")).AsInteger(),
            db->scalar("SELECT CDNOTASAIDA FROM NOTASAIDA").asInt());
  EXPECT_FALSE(nf->Bt_Limpar->isVisibleTo(nf));
  // With the clear button hidden, the two remaining buttons are moved. These are pixel positions,
  // so a change to the window's layout has to be carried over here.
  EXPECT_EQ(nf->Bt_Imprimir->x(), 177);
  EXPECT_EQ(nf->Bt_Sair->x(), 384);
  // The note is already in edit mode, so the user can complete it without another step.
  EXPECT_EQ(nf->Tb_NotaSaida.State(), plat::DataSetState::Edit);
}

TEST_F(DevolucaoNC, EstoqueSegueOTipoDaDevolucao) {
  // Each case returns 2 of a product that starts at 100 in all three columns. 'R' lowers ESTOQUE
  // and 'M' lowers ESTOQUEPREVISTO, or ESTMEDIO when the client profile is set as in the third
  // case. An unknown kind such as 'X' is still saved but moves no stock.
  struct Caso {
    char Tipo;
    const char* Perfil;
    const char* Ficou;  // ESTOQUE:ESTOQUEPREVISTO:ESTMEDIO
  } casos[] = {{'R', "", "98:100:100"},
               {'M', "", "100:98:100"},
               {'M', "TOLVERINA", "100:100:98"},
               {'X', "", "100:100:100"}};
  int item = 10;
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(1, c.Tipo) + c.Perfil);
    ClienteEspecifico = QString::fromLatin1(c.Perfil);
    // One number serves as invoice, line and product key, so every case works on a product no
    // earlier case has touched.
    ++item;
    nota(item, QByteArray::number(item).constData());
    linha(item, item, item, "5", "0", "10");
    ASSERT_TRUE(GravaDevolucaoNC(*db, devolucaoDe(item, item, item, "2", "10", QLatin1Char(c.Tipo))).Gravada);
    EXPECT_EQ(texto("SELECT CAST(ESTOQUE AS INTEGER) || ':' || CAST(ESTOQUEPREVISTO AS INTEGER) || ':' || "
                    "CAST(ESTMEDIO AS INTEGER) FROM PRODUTO WHERE CDPRODUTO = :P",
                    {{"P", item}}),
              c.Ficou);
  }
}

TEST_F(DevolucaoNC, CfopForaDoEstadoEOCfopQueFaltaNomeiaAConfiguracao) {
  nota(1, "900", 2, 4);  // a supplier in SC
  linha(11, 1, 1, "5", "0", "10");
  ASSERT_TRUE(GravaDevolucaoNC(*db, devolucaoDe(1, 11, 1, "1", "10")).Gravada);
  EXPECT_EQ(texto("SELECT C.CFOP FROM NOTASAIDA N JOIN CFOP C ON C.CDCFOP = N.CDCFOP"), "6202");
  EXPECT_EQ(texto("SELECT NOME || '|' || UF FROM NOTASAIDA"), "SUL DISTRIBUIDORA|SC");
  // A return CFOP that is not registered: the setting named, nothing written.
  db->execute("UPDATE CONFIGURACAO SET CFOP_DEVOLUCAO_FORA = '6999'");
  // The snapshot is taken after the first save and so includes it; the refused second save must
  // leave exactly that state. No CFOP row has the code 6999.
  const QString antes = retrato();
  semCaixas.expectWarning();
  const TResultadoDevolucaoNC r = GravaDevolucaoNC(*db, devolucaoDe(1, 11, 1, "1", "10"));
  EXPECT_TRUE(r.Recusada);
  EXPECT_TRUE(semCaixas.last().text.contains(QStringLiteral("CFOP_DEVOLUCAO_FORA")));
  EXPECT_TRUE(semCaixas.last().text.contains(QStringLiteral("6999")));
  EXPECT_EQ(retrato(), antes);
}

TEST_F(DevolucaoNC, RecusasAntesDeGravar) {
  nota(1, "900");
  linha(11, 1, 1, "5", "0", "10");
  // One snapshot serves the three refusals below, since none of them may leave anything behind.
  const QString antes = retrato();
  TDevolucaoNC vazia = devolucaoDe(1, 11, 1, "1", "10");
  vazia.Linhas.clear();
  semCaixas.expectError();
  EXPECT_TRUE(GravaDevolucaoNC(*db, vazia).Recusada);
  EXPECT_EQ(semCaixas.last().text, "Campos Vazios! [Itens Devolvidos]");
  // LANCADO 'S' marks the day's cash as closed, and with no other row there is no open one. It
  // goes back to 'N' afterwards so that the next case can fail for its own reason alone.
  db->execute("UPDATE CAIXADIARIO SET LANCADO = 'S'");
  semCaixas.expectWarning();
  EXPECT_TRUE(GravaDevolucaoNC(*db, devolucaoDe(1, 11, 1, "1", "10")).Recusada);
  EXPECT_EQ(semCaixas.last().text, "Não existe caixa aberto! Abra o caixa antes de gerar o pedido.");
  db->execute("UPDATE CAIXADIARIO SET LANCADO = 'N'");
  // A reason outside Latin-1: the database refuses it, one warning, nothing stored.
  TDevolucaoNC euro = devolucaoDe(1, 11, 1, "1", "10");
  euro.Linhas[0].Motivo = QStringLiteral("CUSTO 5€");
  semCaixas.expectWarning();
  EXPECT_FALSE(GravaDevolucaoNC(*db, euro).Gravada);
  EXPECT_EQ(retrato(), antes);
}

TEST_F(DevolucaoNC, FalhaNoSegundoItemDaNotaDesfazTudoEARetentativaGrava) {
  nota(1, "555");
  linha(11, 1, 1, "10", "0", "20");
  linha(12, 1, 2, "10", "0", "10");
  // A sequence works as the switch for the failure because its value lies outside transaction
  // control: the rollback under test cannot turn it back.
  db->executeRaw("CREATE SEQUENCE GEN_FALHA_TESTE");
  db->executeRaw("CREATE EXCEPTION E_FALHA_TESTE 'falha no segundo item'");
  // GEN_ID with a step of 0 reads the sequence without advancing it. The first item passes and the
  // second raises the exception while the switch reads 1, so the failure comes when part of the
  // work is already written.
  db->executeRaw(
      "CREATE TRIGGER ITENSNOTASAIDA_FALHA_TESTE FOR ITENSNOTASAIDA ACTIVE BEFORE INSERT POSITION 0 AS BEGIN "
      "IF (NEW.NUMITEM = 2 AND GEN_ID(GEN_FALHA_TESTE, 0) = 1) THEN EXCEPTION E_FALHA_TESTE; END");
  db->executeRaw("ALTER SEQUENCE GEN_FALHA_TESTE RESTART WITH 1");
  novaDevolucao();
  devolveLinhas("555", {1, 2});
  // Taken after the picks, this is the state the failed save has to return to, with the invoice
  // counter included.
  const QString antes = retrato();
  semCaixas.expectWarning();
  EXPECT_FALSE(f->GravarClick());
  EXPECT_EQ(semCaixas.count(), 1 + 2) << "the two reasons, then one warning";
  EXPECT_TRUE(semCaixas.last().text.contains(QStringLiteral("falha no segundo item")));
  EXPECT_EQ(retrato(), antes);
  // The screen stays in entry with both lines, so the user can try again without picking anything
  // a second time.
  EXPECT_TRUE(f->Entrando);
  EXPECT_EQ(f->Tb_ItensDevolucaoNC.RecordCount(), 2);
  EXPECT_FALSE(FrmNotaFiscalEditavel());
  // The cause gone, "Gravar" again stores all of it.
  db->executeRaw("ALTER SEQUENCE GEN_FALHA_TESTE RESTART WITH 0");
  semCaixas.expectInformation();
  ASSERT_TRUE(f->GravarClick());
  // A single return after two attempts shows that the first attempt left no document behind.
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM DEVOLUCAONC").asInt(), 1);
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM ITENSDEVOLUCAONC").asInt(), 2);
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM ITENSNOTASAIDA").asInt(), 2);
  EXPECT_EQ(texto("SELECT LIST(DEVOLVIDOS, ';') FROM ITENSNOTACOMPRA"), "10.00000000;10.00000000");
}

TEST_F(DevolucaoNC, DuasEstacoesDevolvemAUltimaUnidadeSoUmaGrava) {
  nota(1, "777");
  linha(11, 1, 3, "10", "9", "20");
  // The second connection has transactions of its own on the same database, as another workstation
  // would.
  plat::Connection outra = plat::Connection::attach(db.options());
  // Both returns are built before either is saved, so each one was prepared while the last unit
  // was still free.
  const TDevolucaoNC a = devolucaoDe(1, 11, 3, "1", "20");
  const TDevolucaoNC b = devolucaoDe(1, 11, 3, "1", "20");
  ASSERT_TRUE(GravaDevolucaoNC(*db, a).Gravada);
  const QString depoisDaPrimeira = retrato();
  semCaixas.expectWarning();
  const TResultadoDevolucaoNC r = GravaDevolucaoNC(outra, b);
  EXPECT_FALSE(r.Gravada);
  // The result names the offending line by its position in Linhas, counted from 0, and gives what
  // is left of it now: 10 bought less 10 returned is 0. The quantity is thus compared with the
  // database at save time, not with what the screen had read.
  EXPECT_EQ(r.LinhaInvalida, 0);
  EXPECT_EQ(r.Restante, D("0"));
  EXPECT_TRUE(semCaixas.last().text.startsWith(QStringLiteral("A quantidade é inválida!")));
  EXPECT_TRUE(semCaixas.last().text.contains(QStringLiteral("PRODUTO 3")));
  EXPECT_EQ(retrato(), depoisDaPrimeira);
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM DEVOLUCAONC").asInt(), 1);
  EXPECT_EQ(valor("SELECT DEVOLVIDOS FROM ITENSNOTACOMPRA"), D("10"));
  // Two returns never share an invoice number.
  EXPECT_EQ(db->scalar("SELECT COUNT(DISTINCT NUMNOTA) FROM NOTASAIDA").asInt(),
            db->scalar("SELECT COUNT(*) FROM NOTASAIDA").asInt());
}

TEST_F(DevolucaoNC, ImprimirANotaDaDevolucaoNaoMexeNoEstoque) {
  nota(1, "321");
  linha(11, 1, 1, "10", "0", "20");
  novaDevolucao();
  devolveLinhas("321", {1});
  semCaixas.expectInformation();
  ASSERT_TRUE(f->GravarClick());
  // The stock is read after the save, which has already taken the 10 units; printing must not take
  // them again.
  const std::string estoque = texto("SELECT LIST(ESTOQUE || ':' || ESTOQUEPREVISTO, ';') FROM PRODUTO");
  TFrmNotaFiscalEditavel* nf = FrmNotaFiscalEditavel();
  ASSERT_TRUE(nf);
  semCaixas.answer(DialogResult::Yes);
  nf->Nota().ConcluiImpressao();
  // The save leaves BAIXADO_PROD at 'N'. Completing the print turns it to 'S', here without the
  // stock movement the mark would suggest.
  EXPECT_EQ(texto("SELECT BAIXADO_PROD || SITUACAO FROM NOTASAIDA"), "SN");
  EXPECT_EQ(texto("SELECT LIST(ESTOQUE || ':' || ESTOQUEPREVISTO, ';') FROM PRODUTO"), estoque);
}

TEST_F(DevolucaoNC, TirarItemECancelarEFecharPerguntam) {
  duasLinhasNaDevolucao("100", "5", "10", "5", "10");
  semCaixas.expect(DialogKind::Confirmation, DialogResult::Yes);
  f->TirarItemClick();
  EXPECT_EQ(semCaixas.last().text, "Deseja apagar o item selecionado?");
  EXPECT_EQ(f->Tb_ItensDevolucaoNC.RecordCount(), 1);
  EXPECT_EQ(f->LB_TOTAL->text(), "R$ 50,00");
  // Answering No keeps the window and its entry alive, which the calls that follow depend on.
  semCaixas.expect(DialogKind::Confirmation, DialogResult::No);
  f->close();
  EXPECT_EQ(semCaixas.last().text,
            "Os dados estão sendo alterados no momento !\rDeseja realmente CANCELAR AS ALTERAÇÕES feitas ?");
  EXPECT_TRUE(f);
  // Cancelling ends the entry and empties the lines. No answer is queued for it, since this button
  // asks nothing here, unlike closing the window.
  f->CancelarClick();
  EXPECT_FALSE(f->Entrando);
  EXPECT_TRUE(f->Tb_ItensDevolucaoNC.IsEmpty());
  semCaixas.expectError();
  f->TirarItemClick();
  EXPECT_EQ(semCaixas.last().text, "Banco de dados vazio!");
  // With no entry in progress the window closes without a question.
  f->close();
  Libera();
  EXPECT_FALSE(f);
}

TEST_F(DevolucaoNC, MenuAbreADevolucao) {
  conectaPrincipal();
  // The settings row the menu reads the salesman login from.
  principal->Tb_Configuracao.Close();
  principal->Tb_Configuracao.SetConnection(&principal->DB_Norvane);
  principal->Tb_Configuracao.SetCommandText(QStringLiteral("SELECT * FROM CONFIGURACAO"));
  principal->Tb_Configuracao.Open();
  ASSERT_TRUE(FormularioDisponivel(QStringLiteral("TFrmDevolucaoNC")));
  ASSERT_TRUE(FormularioDisponivel(QStringLiteral("TFrmEscolheItensDevolucaoNC")));
  // A user who is no employee is refused, as for sales.
  CdFuncLogado = 0;
  semCaixas.expectError();
  principal->ExecutaMenu(QStringLiteral("Devolucao_de_Notas_de_Compra"));
  EXPECT_EQ(semCaixas.last().text, "Este usuário não está habilitado a acessar vendas!");
  // A form discarded with deleteLater stays alive until its deferred deletion is handled. That is
  // forced here so that the lookup below does not find a form that is merely waiting to be
  // deleted.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(Formulario<TFrmDevolucaoNC>(QStringLiteral("TFrmDevolucaoNC")));
  CdFuncLogado = 1;
  // The mode is set to the other value first, so that "parcial" afterwards proves that the menu
  // entry sets it itself.
  TipoDevolucao = QStringLiteral("total");
  principal->ExecutaMenu(QStringLiteral("Devolucao_de_Notas_de_Compra"));
  auto* tela = Formulario<TFrmDevolucaoNC>(QStringLiteral("TFrmDevolucaoNC"));
  ASSERT_TRUE(tela);
  EXPECT_EQ(TipoDevolucao, "parcial");
  EXPECT_TRUE(tela->Entrando);
  EXPECT_TRUE(tela->isMdiChild());
  EXPECT_EQ(tela->Cabecalho.Tipo, QLatin1Char('P'));
  // Entrando is cleared so that closing does not ask about the entry the menu has started.
  tela->Entrando = false;
  tela->close();
  Libera();
}

}  // namespace

// ---- The NF-e of the return invoice ---------------------------------------------------------------

namespace {

// The shop set up for NF-e in Maringá (PR), its signing certificate and the NF-e component.
class DevolucaoNCNFe : public DevolucaoNC {
 protected:
  std::string pasta = nfe::test::PastaTemporaria("devolucao-nc-nfe");
  // qgetenv gives a null array for an unset variable and an empty one for a variable set to
  // nothing; TearDown uses the difference to restore the environment exactly.
  QByteArray homeAnterior = qgetenv("NORVANE_HOME");
  std::unique_ptr<nfe::test::NfxNFeDeTeste> componente;

  void SetUp() override {
    DevolucaoNC::SetUp();
    qputenv("NORVANE_HOME", QByteArray::fromStdString(pasta + "/programa"));
    QDir().mkpath(QString::fromStdString(pasta + "/programa"));
    db->execute("INSERT INTO MUNICIPIO (CDMUNIC, NOMEMUNICIPIO, CODMUNICIPIO, CODUF) VALUES (1, 'MARINGA', '4115200', '41')");
    db->execute("UPDATE EMPRESA SET CNPJ = '11.222.333/0001-81', RAZAOSOCIAL = 'EMPRESA TESTE LTDA', "
                "INSCRICAOESTADUAL = '111222333444', CRT_NFE = 3, ENDERECO = 'RUA B', NUMERO = '10', BAIRRO = 'CENTRO', "
                "CDMUNIC = 1, CIDADE = 'MARINGA', CEP = '87010000', TELEFONE = '(44) 3333-4444'");
    db->execute("UPDATE CONFIGURACAO SET USANFE = 'S'");
    // In the base data the supplier has the same CNPJ that the company is given above. It gets
    // another one here, so the recipient read from the XML cannot be mistaken for the issuer.
    db->execute("UPDATE FORNECEDOR SET CPF_CNPJ = '22.333.444/0001-81', IE_RG = '9012345678' WHERE CDFORNECEDOR = 1");
    db->execute("UPDATE PRODUTO SET NCM = '84713012'");
    const QString chave = QString::fromStdString(pasta + "/programa/NFECHAVE.KEY");
    nota_teste::PreparaConfigNFe(*db, chave);
    componente = std::make_unique<nfe::test::NfxNFeDeTeste>(pasta + "/nfe");
    std::filesystem::create_directories(pasta + "/nfe");
    // This comes last because it works on the settings rows, the component and the output folder
    // prepared above.
    ConfiguraNFe(*db, *componente, QString::fromStdString(pasta + "/nfe"));
  }
  void TearDown() override {
    // The component goes first, before the folder it was working in is removed.
    componente.reset();
    DevolucaoNC::TearDown();
    if (homeAnterior.isNull())
      qunsetenv("NORVANE_HOME");
    else
      qputenv("NORVANE_HOME", homeAnterior);
    // With an error code, a folder that cannot be removed does not throw out of TearDown.
    std::error_code ec;
    std::filesystem::remove_all(pasta, ec);
  }
};

}  // namespace

TEST_F(DevolucaoNCNFe, NFeDaNotaDeDevolucaoLevaOCfopOFornecedorEOsItens) {
  const std::string chaveCompra = nfe::test::ChaveDeTeste(345);
  nota(1, "345");
  db->execute("UPDATE NOTACOMPRA SET CHAVEACESSONFE = :K", {{"K", chaveCompra}});
  linha(11, 1, 1, "10", "0", "20");
  linha(12, 1, 2, "4", "0", "12.5");
  TDevolucaoNC d = devolucaoDe(1, 11, 1, "2", "20");
  TDevolucaoNC outra = devolucaoDe(1, 12, 2, "3", "12.5");
  // The second return is built just for its line, which has its own key and joins the first; its
  // header is dropped.
  d.Linhas.push_back(outra.Linhas[0]);
  const TResultadoDevolucaoNC r = GravaDevolucaoNC(*db, d);
  ASSERT_TRUE(r.Gravada);

  // Built and signed as the invoice window builds it, the purchase invoice's key as the reference.
  TNotaFiscalSaida nf(&db.connection());
  // The flag is the one the invoice window carries after a save from the return screen, and it is
  // set before the note is opened.
  nf.NotaDevolucaoCompra = true;
  nf.AbreNota(r.CdNotaSaida);
  nf.Tb_NotaSaida.Edit();
  TRotaNFe rota(nf, *componente, db.connection());
  ASSERT_TRUE(rota.PreparaNFe(QString::fromStdString(chaveCompra)));
  // The note is read again from the database, so the checks cover what was stored and not what the
  // objects still hold in memory. The row must exist, as the result is dereferenced at once.
  const plat::Record n = *db->queryOne("SELECT * FROM NOTASAIDA WHERE CDNOTASAIDA = :C", {{"C", r.CdNotaSaida}});
  EXPECT_EQ(n["SITUACAONFE"].asStdString(), "G");
  const std::string xml = n["XMLNFE"].asStdString();
  EXPECT_NE(xml.find("<Signature"), std::string::npos);

  nfe::TNFe lida;
  // The reader fills the TNFe it was given, so lida holds what the stored XML says, independently
  // of the objects that built it.
  nfe::TNFeR leitor(lida);
  leitor.Leitor.Arquivo = xml;
  ASSERT_TRUE(leitor.InterpretarXml());
  EXPECT_EQ(lida.Ide.nNF, 100);
  EXPECT_EQ(lida.Ide.natOp, "DEVOLUCAO");  // the note's texts go without accents
  EXPECT_EQ(lida.Ide.finNFe, nfe::fnDevolucao);
  EXPECT_EQ(lida.Ide.tpNF, nfe::tnSaida);
  ASSERT_EQ(lida.Ide.NFref.Count(), 1);
  EXPECT_EQ(lida.Ide.NFref[0].refNFe, chaveCompra);
  // The supplier as recipient.
  EXPECT_EQ(lida.Dest.CNPJCPF, "22333444000181");
  // In the test environment the authority's rule puts its own text in place of the name.
  EXPECT_EQ(lida.Dest.xNome, "NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL");
  EXPECT_EQ(lida.Dest.IE, "9012345678");
  EXPECT_EQ(lida.Dest.indIEDest, nfe::inContribuinte);
  EXPECT_EQ(lida.Dest.EnderDest.cMun, 4115200);
  EXPECT_EQ(lida.Dest.EnderDest.CEP, 87000000);
  EXPECT_EQ(lida.Dest.EnderDest.UF, "PR");
  // The items at the return's prices, under the return CFOP, with the purchase line's tax situation.
  ASSERT_EQ(lida.Det.Count(), 2);
  // The product code in the NF-e is NUMORIGINAL, "N1", and not the key 1.
  EXPECT_EQ(lida.Det[0].Prod.cProd, "N1");
  EXPECT_EQ(lida.Det[0].Prod.CFOP, "5202");
  EXPECT_EQ(lida.Det[0].Prod.qCom, D("2"));
  EXPECT_EQ(lida.Det[0].Prod.vUnCom, D("20"));
  EXPECT_EQ(lida.Det[0].Prod.vProd, D("40.00"));
  // In the three-digit '060' the first digit is the origin of the goods and the last two are the
  // CST, 60.
  EXPECT_EQ(lida.Det[0].Imposto.ICMS.CST, nfe::cst60);
  EXPECT_EQ(lida.Det[1].Prod.cProd, "N2");
  EXPECT_EQ(lida.Det[1].Prod.CFOP, "5202");
  EXPECT_EQ(lida.Det[1].Prod.qCom, D("3"));
  EXPECT_EQ(lida.Det[1].Prod.vProd, D("37.50"));
  EXPECT_EQ(lida.Total.ICMSTot.vProd, D("77.50"));
  // Building the NF-e moves no stock.
  EXPECT_EQ(texto("SELECT LIST(ESTOQUE, ';') FROM (SELECT ESTOQUE FROM PRODUTO WHERE CDPRODUTO <= 2 ORDER BY CDPRODUTO)"),
            "98.00000000;97.00000000");
}
