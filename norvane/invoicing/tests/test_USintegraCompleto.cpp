// The Sintegra window on a real database: a Sintegra run and an inventory run write files that
// are read back line by line (126 bytes and CR LF, records in order, record 90 counting the lines
// of each type and of the file), the product and service rules of record 75, a refused line that
// stops the run with its box, and a start date after the end date refused with nothing written.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_Principal.h"
#include "norvane/customers_products/UInventario.h"
#include "norvane/customers_products/U_Inventario.h"
#include "platform/sys/Clock.h"
#include "norvane/invoicing/USintegraCompleto.h"
#include "norvane/invoicing/USintegraLayout.h"
#include "norvane/invoicing/UnitSintegra.h"
#include "platform/db/Connection.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/ui/testing/ScriptedDialogs.h"

namespace {

// Runs the real window against a temporary database and folder, with message boxes scripted, and
// checks the file it leaves on disk. SetUp points the ArquivoSintegra global into that folder and
// loads a month of data whose rows feed different records. A test then adjusts rows or globals,
// opens a window through Janela, clicks, and cuts the file into lines with Linhas. The output path
// and the inventory switches are globals that outlive a test, so changes are put back, partly in
// TearDown and partly in the test itself. The expected counts depend on the SetUp rows, so a row
// added there can shift them.
class USintegraCompletoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // Saved before the global is redirected, so TearDown can give later tests the path they
    // started with.
    antigo = ArquivoSintegra;
    ArquivoSintegra = dir.filePath("Sintegra.txt");
    auto& c = *db;
    c.execute("UPDATE EMPRESA SET CNPJ = '12.345.678/0001-90', INSCRICAOESTADUAL = '123.456.789.012', "
              "RAZAOSOCIAL = 'MERCEARIA NORVANE', CIDADE = 'SÃO PAULO', UF = 'SP', COD_CONVENIO = 3, "
              "COD_OPERACAO = 3, COD_FINALIDADE = 1, ENDERECO = 'RUA A', NUMERO = '10', CEP = '01234567'");
    c.execute("UPDATE CONFIGURACAO SET MODELO_NOTA = '01', MODELO_NOTASAIDA = '01', SERIE_NOTASAIDA = '1'");
    c.execute("INSERT INTO ICMS (CDICMS, PERCENTUAL, SUBSTITUIDO) VALUES (901, 17, 'N')");
    c.execute("INSERT INTO CFOP (CDCFOP, CFOP, ISENTO) VALUES (9001, '9102', 'N')");
    c.execute("INSERT INTO CFOP (CDCFOP, CFOP, ISENTO) VALUES (9002, '9933', 'N')");
    // Three products with the same stock, price and rate. The inventory run lists all three, while
    // a normal run lists only those a document names; no row of SetUp's documents uses product 11,
    // which leaves it free for the tests that add it.
    for (int p : {10, 11, 12})
      c.execute("INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, UNIDADE, NCM, CDICMS, PRECOVENDA, ESTOQUE, ESTMEDIO) "
                "VALUES (:P, :D, 'UN', '22021000', 901, 2.50, 4, 1)",
                {{"P", p}, {"D", QStringLiteral("PRODUTO %1").arg(p)}});
    c.execute("INSERT INTO SERVICO (CDSERVICO, DESCRICAO) VALUES (10, 'TROCA DE OLEO')");
    // The invoice number has eight digits; record 50 is expected to keep the last six, 345678.
    c.execute("INSERT INTO NOTACOMPRA (CDNOTACOMPRA, NUMNOTA, DTENTRADANOTA, UF, CDCFOP, VALORTOTALPRODUTOS) "
              "VALUES (1, '12345678', '2026-11-05', 'SP', 9001, 100)");
    c.execute("INSERT INTO ITENSNOTACOMPRA (CDITENSNOTACOMPRA, CDNOTACOMPRA, NUMITEM, CDPRODUTO, QUANT, VALORTOTAL, "
              "ICMS, CDCFOP) VALUES (1, 1, 1, 10, 40, 100, 17, 9001)");
    // A sale of the purchased product and a service whose code is that product's.
    c.execute("INSERT INTO NOTASAIDA (CDNOTASAIDA, NUMNOTA, DTEMISSAO, UF, CNPJ, SITUACAO, CDCFOP, VALORTOTALNOTA, "
              "VALORTOTALPRODUTOS, VALORTOTALSERVICOS) VALUES (1, 501, '2026-11-10', 'SP', '11222333000144', 'N', "
              "9001, 80, 50, 30)");
    c.execute("INSERT INTO ITENSNOTASAIDA (CDITENSNOTASAIDA, CDNOTASAIDA, NUMITEM, CDPRODUTO, PROD_OU_SERV, QUANT, "
              "VALORTOTAL, ICMS, CDCFOP) VALUES (1, 1, 1, 10, 'P', 20, 50, 17, 9001)");
    // This item differs from the previous one in CFOP and rate (9002 at 0 against 9001 at 17),
    // which is what splits the sale into two record 50 lines.
    c.execute("INSERT INTO ITENSNOTASAIDA (CDITENSNOTASAIDA, CDNOTASAIDA, NUMITEM, CDPRODUTO, PROD_OU_SERV, QUANT, "
              "VALORTOTAL, ICMS, CDCFOP) VALUES (2, 1, 2, 10, 'S', 1, 30, 0, 9002)");
    // A total-0 invoice: not in 50/54, its product still in 75.
    c.execute("INSERT INTO NOTASAIDA (CDNOTASAIDA, NUMNOTA, DTEMISSAO, UF, SITUACAO, CDCFOP, VALORTOTALNOTA) "
              "VALUES (2, 502, '2026-11-11', 'SP', 'N', 9001, 0)");
    // No other document names product 12, so its record 75 can only come from this zero-total
    // invoice.
    c.execute("INSERT INTO ITENSNOTASAIDA (CDITENSNOTASAIDA, CDNOTASAIDA, NUMITEM, CDPRODUTO, PROD_OU_SERV, QUANT, "
              "VALORTOTAL, ICMS, CDCFOP) VALUES (3, 2, 1, 12, 'P', 1, 0, 17, 9001)");
    // The amounts are text with a point for thousands and a comma for decimals: '1.234,56' has to
    // reach the file as 123456 in a 16-digit field, and the till '0001' as 001.
    c.execute("INSERT INTO PAF_REGISTRO60M (ID, DTMOVIMENTO, NUM_SERIE_ECF, NUM_CAIXA_ECF, COO_INICIAL, COO_FINAL, "
              "CONTADOR_REDUCAO, CONTADOR_REINICIO, VENDA_BRUTA, GRANDE_TOTAL) "
              "VALUES (1, '2026-11-05', 'BE0123', '0001', 10, 20, 5, 1, '1.234,56', '98.765,43')");
    c.execute("INSERT INTO PAF_REGISTRO60A (ID, ID_REG60M, NUM_SERIE_ECF, ALIQUOTA_TRIB, TOTALIZADOR) "
              "VALUES (1, 1, 'BE0123', '01T0500', '100,50')");
    // The empty IE is deliberate input: record 70 must then carry ISENTO in that field.
    c.execute("INSERT INTO SINTEGRAFRETE (CDSINTEGRAFRETE, CNPJ, IE, DATAEMISSAO, UF, MODELO, SERIE, NUMERO, CFOP, "
              "VALORTOTALNF, VALOROUTROS, CIFFOB, SITUACAO) VALUES (1, '11.222.333/0001-44', '', '2026-11-07', 'MG', "
              "'08', 'U', '4512', '2353', 150, 150, '1', 'N')");
    prev = plat::SetDialogService(&dialogos);
  }
  void TearDown() override {
    // The scripted service is a member of the fixture, so the previous one goes back before that
    // member is destroyed.
    plat::SetDialogService(prev);
    ArquivoSintegra = antigo;
    SintegraModoInventario = 0;
  }
  // Cuts the file by position, not by searching for line ends, so a line of the wrong length shows
  // up as a failed check instead of shifting unnoticed. The checks do not stop the test, and a
  // trailing piece shorter than 128 bytes is left out of the result.
  QStringList Linhas() {
    QFile f(ArquivoSintegra);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_EQ(bytes.size() % 128, 0);
    QStringList linhas;
    for (int p = 0; p + 128 <= bytes.size(); p += 128) {
      EXPECT_EQ(bytes.mid(p + 126, 2), QByteArray("\r\n"));
      // Latin-1 maps one byte to one character, so field positions in the string equal byte
      // positions in the file, even with accented text such as SÃO PAULO.
      linhas << QString::fromLatin1(bytes.mid(p, 126));
    }
    return linhas;
  }
  // The period covers November 2026, where the SetUp documents fall. Tests that need another
  // period change the dates before clicking.
  std::unique_ptr<TFrmSintegraCompleto> Janela() {
    auto f = std::make_unique<TFrmSintegraCompleto>(&db.connection());
    f->Edit_DtIinicial->setDate(QDate(2026, 11, 1));
    f->Edit_DtFinal->setDate(QDate(2026, 11, 30));
    return f;
  }
  // Record 90's count for a type.
  static int Conta90(const QString& r90, const QString& tipo) {
    // Groups of ten characters start at position 30: two for the type and eight for the count. The
    // bound gives starts 30, 40 up to 110, so the characters after position 119 are never read as
    // a group.
    for (int p = 30; p + 10 <= 125; p += 10)
      if (r90.mid(p, 2) == tipo) return r90.mid(p + 2, 8).toInt();
    // Tells a type that is absent from one listed with a count of zero.
    return -1;
  }
  plat::test::TestDatabase db;
  plat::test::ScriptedDialogs dialogos;
  plat::DialogService* prev = nullptr;
  QTemporaryDir dir;
  QString antigo;
};

TEST_F(USintegraCompletoTest, ArquivoDoPeriodoEmOrdemComORegistro90QueConta) {
  auto f = Janela();
  f->BT_GerarClick();
  // The streamed text is evaluated only when the assertion fails, so last() is asked for a box
  // only if one appeared.
  ASSERT_EQ(dialogos.count(), 0) << dialogos.last().text.toStdString();
  // The window is never shown here, so isVisible would be false in any case; isHidden reports the
  // label's own state.
  EXPECT_FALSE(f->Lb_geradoSucesso->isHidden());
  const QStringList linhas = Linhas();
  QStringList tipos;
  for (const QString& l : linhas) tipos << RegistroDaLinhaSintegra(l);
  // 50: one per purchase rate, two groups of the sale; 54: one per item; 75: products 10 and 12 only
  // (the service 10 is the product already listed).
  EXPECT_EQ(tipos, QStringList({"10", "11", "50", "50", "50", "54", "54", "54", "60M", "60A", "70", "75", "75", "90"}))
      << tipos.join(' ').toStdString();
  // Indexes follow the type order checked above: 2 is the purchase's record 50, 8 the 60M, 9 the
  // 60A, 10 the freight, 11 and 12 the products.
  EXPECT_EQ(CampoDaLinhaSintegra(linhas[2], "Numero"), "345678");
  EXPECT_EQ(CampoDaLinhaSintegra(linhas[8], "NumeroOrdem"), "001");
  EXPECT_EQ(CampoDaLinhaSintegra(linhas[8], "VendaBruta"), "0000000000123456");
  EXPECT_EQ(CampoDaLinhaSintegra(linhas[9], "Situacao"), "ISS ");
  EXPECT_EQ(CampoDaLinhaSintegra(linhas[10], "IE").trimmed(), "ISENTO");
  EXPECT_EQ(CampoDaLinhaSintegra(linhas[11], "Codigo").trimmed(), "00000000000010");
  EXPECT_EQ(CampoDaLinhaSintegra(linhas[12], "Codigo").trimmed(), "00000000000012");
  const QString r90 = linhas.last();
  EXPECT_EQ(Conta90(r90, "50"), 3);
  EXPECT_EQ(Conta90(r90, "54"), 3);
  // Record 90 groups by the first two characters, so the 60M and the 60A count together.
  EXPECT_EQ(Conta90(r90, "60"), 2);
  EXPECT_EQ(Conta90(r90, "70"), 1);
  EXPECT_EQ(Conta90(r90, "75"), 2);
  // Type 99 counts the whole file, record 90 included: 14 lines here.
  EXPECT_EQ(Conta90(r90, "99"), linhas.size());

  // A second run starts a new file; an inventory run leaves the 50/54 counters.
  f->BT_GerarClick();
  // Appending to the earlier file would give 28 lines instead of 14.
  EXPECT_EQ(Linhas().size(), linhas.size());
  SintegraModoInventario = 1;
  auto inv = Janela();
  dialogos.expectInformation();
  inv->BT_INVENTARIOClick();
  EXPECT_EQ(dialogos.last().text, "Inventário gerado com sucesso!\rO arquivo é " + ArquivoSintegra + ".");
  // Still the values of the normal run: three 50s and three 54s, although the inventory file has
  // neither.
  EXPECT_EQ(Registros50Gerados, 3);
  EXPECT_EQ(Registros54Gerados, 3);
  const QStringList inventario = Linhas();
  QStringList tiposInv;
  for (const QString& l : inventario) tiposInv << RegistroDaLinhaSintegra(l);
  EXPECT_EQ(tiposInv, QStringList({"10", "11", "74", "74", "74", "75", "75", "75", "90"}));
  // Quantity 4 x 2,50.
  EXPECT_EQ(CampoDaLinhaSintegra(inventario[2], "Quantidade"), "0000000004000");
  // Quantity has three implied decimals and value two: 4 becomes 4000, and 4 x 2.50 = 10.00
  // becomes 1000.
  EXPECT_EQ(CampoDaLinhaSintegra(inventario[2], "Valor"), "0000000001000");
  EXPECT_EQ(Conta90(inventario.last(), "99"), inventario.size());
  EXPECT_EQ(SintegraInventarioGerado, 1);
}

TEST_F(USintegraCompletoTest, LinhaRecusadaParaOPassoComSuaCaixaEPeriodoInvertidoNaoGeraNada) {
  db->execute("UPDATE SINTEGRAFRETE SET VALORTOTALNF = -1");
  auto f = Janela();
  dialogos.expectWarning();
  f->BT_GerarClick();
  EXPECT_TRUE(dialogos.last().text.startsWith("Erro ao gerar Registro 70!\r  -> -Registro 70, campo ValorTotal"))
      << dialogos.last().text.toStdString();
  EXPECT_TRUE(f->Lb_geradoSucesso->isHidden());
  // The lines before the refused one remain on disk, so the missing closing record is what marks
  // the file as incomplete.
  EXPECT_NE(RegistroDaLinhaSintegra(Linhas().last()), "90");

  // Without removing the partial file, the existence check below could not show that the second
  // run wrote nothing.
  QFile::remove(ArquivoSintegra);
  f->Edit_DtIinicial->setDate(QDate(2026, 12, 1));
  dialogos.expectWarning();
  f->BT_GerarClick();
  EXPECT_FALSE(QFile::exists(ArquivoSintegra));
  EXPECT_TRUE(f->Lb_geradoSucesso->isHidden());
}

TEST_F(USintegraCompletoTest, Registro60RUmaLinhaPorProdutoEMesDosCupons) {
  auto& c = *db;
  const struct {
    int Pedido;
    const char* Dia;
    const char* Impresso;
    const char* Quantidade;
    const char* Valor;
  } cupons[] = {{1, "2026-11-03", "S", "2", "5.00"}, {2, "2026-11-20", "S", "1.5", "3.75"},
                {3, "2026-12-02", "S", "1", "2.50"},  {4, "2026-11-04", "N", "9", "99.00"}};
  for (const auto& p : cupons) {
    c.execute("INSERT INTO PEDIDOVENDA (CDPEDIDOVENDA, DTNOTA, JAIMPRESSONOTA) VALUES (:P, :D, :I)",
              {{"P", p.Pedido}, {"D", QDate::fromString(p.Dia, Qt::ISODate)}, {"I", QString::fromLatin1(p.Impresso)}});
    c.execute("INSERT INTO ITENSPEDIDOVENDA (CDITEMPEDIDOVENDA, CDPEDIDOVENDA, CDPRODUTO, QUANTIDADE, VALORCDESC) "
              "VALUES (:P, :P, 11, :Q, :V)",
              {{"P", p.Pedido}, {"Q", plat::Decimal::fromString(p.Quantidade)}, {"V", plat::Decimal::fromString(p.Valor)}});
  }
  auto f = Janela();
  // Extends the period so that the coupon of 2 December is included.
  f->Edit_DtFinal->setDate(QDate(2026, 12, 31));
  f->BT_GerarClick();
  ASSERT_EQ(dialogos.count(), 0) << dialogos.last().text.toStdString();
  QStringList r60;
  for (const QString& l : Linhas())
    if (RegistroDaLinhaSintegra(l) == "60R") r60 << l;
  ASSERT_EQ(r60.size(), 2);
  EXPECT_EQ(CampoDaLinhaSintegra(r60[0], "MesAno"), "112026");
  // 2 + 1.5 = 3.5 units, written as 3500; the value is 5.00 + 3.75 = 8.75, written as 875.
  EXPECT_EQ(CampoDaLinhaSintegra(r60[0], "Quantidade"), "0000000003500");
  EXPECT_EQ(CampoDaLinhaSintegra(r60[0], "ValorBruto"), "0000000000000875");
  // The 17 percent of the product's ICMS row, with two implied decimals.
  EXPECT_EQ(CampoDaLinhaSintegra(r60[0], "Situacao"), "1700");
  EXPECT_EQ(CampoDaLinhaSintegra(r60[1], "MesAno"), "122026");
  EXPECT_EQ(CampoDaLinhaSintegra(r60[1], "BaseICMS"), "0000000000000250");
  // The coupons' product enters record 75 as well.
  int r75 = 0;
  for (const QString& l : Linhas())
    if (RegistroDaLinhaSintegra(l) == "75" && CampoDaLinhaSintegra(l, "Codigo").startsWith("00000000000011")) ++r75;
  // Two months give two 60R lines, but the product is described once.
  EXPECT_EQ(r75, 1);
}

TEST_F(USintegraCompletoTest, Registro75DaPrimeiraNotaQueNomeiaOCodigoMesmoQuandoEServico) {
  // Code 11 is first named as a service of an invoice of the 3rd, then as a product of the 12th.
  db->execute("INSERT INTO SERVICO (CDSERVICO, DESCRICAO) VALUES (11, 'LAVAGEM')");
  // The later invoice gets the lower key and is inserted first, so picking by key or insertion
  // order would yield the product, and only picking by date yields the service.
  db->execute("INSERT INTO NOTASAIDA (CDNOTASAIDA, NUMNOTA, DTEMISSAO, UF, SITUACAO, CDCFOP, VALORTOTALNOTA) "
              "VALUES (3, 503, '2026-11-12', 'SP', 'N', 9001, 10)");
  db->execute("INSERT INTO ITENSNOTASAIDA (CDITENSNOTASAIDA, CDNOTASAIDA, NUMITEM, CDPRODUTO, PROD_OU_SERV, QUANT, "
              "VALORTOTAL, ICMS, CDCFOP) VALUES (4, 3, 1, 11, 'P', 1, 10, 17, 9001)");
  db->execute("INSERT INTO NOTASAIDA (CDNOTASAIDA, NUMNOTA, DTEMISSAO, UF, SITUACAO, CDCFOP, VALORTOTALNOTA) "
              "VALUES (4, 504, '2026-11-03', 'SP', 'N', 9002, 10)");
  db->execute("INSERT INTO ITENSNOTASAIDA (CDITENSNOTASAIDA, CDNOTASAIDA, NUMITEM, CDPRODUTO, PROD_OU_SERV, QUANT, "
              "VALORTOTAL, ICMS, CDCFOP) VALUES (5, 4, 1, 11, 'S', 1, 10, 0, 9002)");
  auto f = Janela();
  f->BT_GerarClick();
  ASSERT_EQ(dialogos.count(), 0) << dialogos.last().text.toStdString();
  QStringList r75;
  for (const QString& l : Linhas())
    if (RegistroDaLinhaSintegra(l) == "75") r75 << l;
  ASSERT_EQ(r75.size(), 3);  // 10, 11 and 12 in ascending code
  EXPECT_EQ(CampoDaLinhaSintegra(r75[1], "Codigo"), "00000000000011");
  // The product would have given PRODUTO 11 and the NCM 22021000; the service text and the blank
  // NCM show which source was used.
  EXPECT_EQ(CampoDaLinhaSintegra(r75[1], "Descricao").trimmed(), "LAVAGEM");
  EXPECT_EQ(CampoDaLinhaSintegra(r75[1], "NCM").trimmed(), "");
  EXPECT_EQ(CampoDaLinhaSintegra(r75[2], "Codigo"), "00000000000012");
}

TEST_F(USintegraCompletoTest, InventarioAutomaticoRodaAoAtivarEFecha) {
  SintegraModoInventario = 1;
  SintegraInventarioAutomatico = 1;
  // Cleared because an earlier test in the same process may have left it at 1.
  SintegraInventarioGerado = 0;
  // The test gives up ownership here and keeps only a QPointer, which becomes null if the window
  // is destroyed.
  QPointer<TFrmSintegraCompleto> f = Janela().release();
  dialogos.expectInformation();
  // Safety: a window that never activates is closed instead of hanging the test.
  QTimer::singleShot(5000, [f] {
    if (f) f->close();
  });
  QPointer<QPushButton> botao = f->BT_INVENTARIO;
  bool desabilitado = false;
  // The button is read while the window is closing, because it may no longer exist once showModal
  // returns.
  QObject::connect(f.data(), &plat::Form::closed, [&] { desabilitado = botao && !botao->isEnabled(); });
  f->showModal();
  // TearDown does not reset this switch; left at 1, it would carry over to later tests.
  SintegraInventarioAutomatico = 0;
  EXPECT_EQ(SintegraInventarioGerado, 1);
  EXPECT_TRUE(desabilitado);
  EXPECT_EQ(RegistroDaLinhaSintegra(Linhas().last()), "90");
  QCoreApplication::processEvents();
}

TEST_F(USintegraCompletoTest, Registro11RecusadoParaAExecucaoEArquivoQueNaoSeGravaENomeado) {
  db->execute("UPDATE EMPRESA SET TELEFONE = '(011) 93333-444455'");  // more digits than the record's field
  auto f = Janela();
  dialogos.expectError();
  f->BT_GerarClick();
  EXPECT_TRUE(dialogos.last().text.startsWith("Erro ao gerar Registro 11.\r  -> -Registro 11, campo Telefone"))
      << dialogos.last().text.toStdString();
  EXPECT_TRUE(f->Lb_geradoSucesso->isHidden());
  // Record 10 was already written when record 11 was refused.
  EXPECT_EQ(Linhas().size(), 1);  // record 10 only

  // A valid phone again, so the next failure can only come from the path.
  db->execute("UPDATE EMPRESA SET TELEFONE = '1133334444'");
  QFile bloqueio(dir.filePath("pasta"));
  ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));  // a file where the folder should be
  bloqueio.close();
  // The window was built before this change, yet the message must name the new path, so the run
  // has to read the global at click time.
  ArquivoSintegra = dir.filePath("pasta/Sintegra.txt");
  dialogos.expectError();
  f->BT_GerarClick();
  EXPECT_TRUE(dialogos.last().text.startsWith("Não foi possível gravar o arquivo " + ArquivoSintegra))
      << dialogos.last().text.toStdString();
  EXPECT_TRUE(f->Lb_geradoSucesso->isHidden());
}

TEST_F(USintegraCompletoTest, InventarioAutomaticoDoBalancoMarcaQueGerouOSintegra) {
  // The fixed day, 20 November, differs from the count's, the 15th, so the date stored below can
  // be told apart from the count's date.
  plat::Clock::set(QDate(2026, 11, 20), QTime(10, 0));
  auto principal = std::make_unique<TFrmPrincipal>();
  principal->DB_Norvane = plat::Connection::attach(db.options());
  const int cd = CriaInventario(*db, QDate(2026, 11, 15), TipoInventarioContagemFisica);
  {
    TFrmInventario balanco(&db.connection());
    balanco.SelecionaInventario(cd);
    // Two boxes in this order: the question, answered Yes, then the success notice.
    dialogos.expect(plat::DialogKind::Confirmation, plat::DialogResult::Yes).expectInformation();
    balanco.GerarSintegraClick();
    EXPECT_EQ(dialogos.last().text, "Inventário gerado com sucesso!\rO arquivo é " + ArquivoSintegra + ".");
    // No event loop runs at this point, so deferred deletions are delivered by hand, while the
    // inventory window and its connection still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  EXPECT_EQ(db->scalar("SELECT GEROUSINTEGRA FROM INVENTARIO WHERE CDINVENTARIO = :I", {{"I", cd}}).asString(), "S");
  EXPECT_EQ(db->scalar("SELECT DATAGEROUSINTEGRA FROM INVENTARIO WHERE CDINVENTARIO = :I", {{"I", cd}}).asDate(),
            QDate(2026, 11, 20));
  const QStringList linhas = Linhas();
  EXPECT_EQ(CampoDaLinhaSintegra(linhas.first(), "DataFinal"), "20261130");  // the count's month
  EXPECT_EQ(RegistroDaLinhaSintegra(linhas.last()), "90");
  EXPECT_EQ(SintegraInventarioAutomatico, 0);
  // Closes this extra connection before the fixture's database is torn down; the clock is then
  // released so later tests are not stuck on the fixed day.
  principal->DB_Norvane.close();
  plat::Clock::reset();
}

// Uses no fixture, since it only asks whether the factory knows the window by its exact class
// name.
TEST(USintegraCompletoFabrica, AJanelaEstaNaFabrica) {
  EXPECT_TRUE(FormularioDisponivel(QStringLiteral("TFrmSintegraCompleto")));
}

}  // namespace
