// The customer and supplier listings over a real database: the first three telephones in the order
// they were entered, the salesman filter and its clearing, the printouts through PDF and the
// exports read back; and every window of the stock count, price tables and listings opened from
// the main menu.
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "InventarioDeTeste.h"
#include "norvane/core/UExportaExcel.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/tests/CadastroDeTeste.h"
#include "norvane/customers_products/UAlteraTabelaPreco.h"
#include "norvane/customers_products/UInventario.h"
#include "norvane/customers_products/URelListagemClientes.h"
#include "norvane/customers_products/URelListagemFornecedor.h"
#include "norvane/customers_products/URelTabelaPreco.h"
#include "norvane/customers_products/U_Listagens.h"
#include "platform/data/Field.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/print/LayoutOutput.h"
#include "platform/sys/Clock.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::test::ScriptedDialogs;

namespace {

// gtest builds a new fixture for each test, so no test sees another's rows or printouts. Printing
// is diverted into impressos, where a test can count the documents and read their text.
struct RelListagens : ::testing::Test {
  plat::test::TestDatabase db;
  std::vector<plat::LayoutDocument> impressos;
  void SetUp() override {
    // The clock is frozen because the printout and the export title carry the date and time, and
    // the tests compare them exactly, as in "Data 20/03/2026" and "Hora 09:30:00".
    plat::Clock::set(QDate(2026, 3, 20), QTime(9, 30));
    db->execute("UPDATE EMPRESA SET RAZAOSOCIAL = 'AUTO PECAS NORTE LTDA'");
    db->execute("INSERT INTO FUNCIONARIO (CDFUNC, NOME) VALUES (7, 'BRUNO')");
    db->execute("INSERT INTO FUNCIONARIO (CDFUNC, NOME) VALUES (8, 'ANA')");
    // CARLA has no customers on purpose: she is the salesman whose filter leaves the list empty.
    db->execute("INSERT INTO FUNCIONARIO (CDFUNC, NOME) VALUES (9, 'CARLA')");
    // ZELIA has the lowest key but sorts last by name, so a list ordered by key could not pass for
    // one ordered by name.
    db->execute(
        "INSERT INTO CLIENTE (CDCLIENTE, NOME, CDFUNC, PRAZOPGTO, PRAZOPEDIDO, LIMITECREDITO, SITUACAO, CIDADE, CPF_CNPJ) "
        "VALUES (1, 'ZELIA MOTA', 7, 30, 10, 1500.5, 'ATIVO', 'SALVADOR', '529.982.247-25')");
    db->execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, CDFUNC, SITUACAO) VALUES (2, 'ADAO LIMA', 8, 'SUSPENSO')");
    db->execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, CDFUNC, SITUACAO) VALUES (3, 'MARIA REIS', 7, 'ATIVO')");
    // Five phones of Zelia, entered in the order of their keys.
    for (int chave : {11, 12, 13, 14, 15})
      db->execute("INSERT INTO FONE (CDFONE, CDCLIENTE, FONE) VALUES (:K, 1, :F)",
                  {{"K", chave}, {"F", QStringLiteral("7133330%1").arg(chave)}});
    // Customer 3 has a single telephone. It shows up as fone1 when the list is filtered by BRUNO,
    // which checks that the telephones still belong to their rows after a filter.
    db->execute("INSERT INTO FONE (CDFONE, CDCLIENTE, FONE) VALUES (20, 3, '7199990000')");
    db->execute("INSERT INTO REPRESENTANTE (CDREPRESENTANTE, NOME) VALUES (1, 'RITA REPRESENTA')");
    db->execute("INSERT INTO FORNECEDOR (CDFORNECEDOR, NOME, CPF_CNPJ, ENDERECO, FONE, CDREPRESENTANTE) "
                "VALUES (1, 'PECAS BAHIA', '11.222.333/0001-81', 'AV SETE', '7130001000', 1)");
    // This supplier has no representative: the listing must keep the row and show an empty name,
    // not drop it.
    db->execute("INSERT INTO FORNECEDOR (CDFORNECEDOR, NOME, CPF_CNPJ) VALUES (2, 'ACO FORTE', '22.333.444/0001-05')");
    // The lambda captures the fixture, so it must not stay registered after the fixture is gone;
    // TearDown replaces it with an empty destination.
    DefineDestinoImpressao([this](const QString&, const plat::LayoutDocument& d, bool) { impressos.push_back(d); });
  }
  void TearDown() override {
    DefineDestinoImpressao({});
    plat::Clock::reset();
  }
  // Returns the codes in the order of the list, so comparing the result checks the sorting as well
  // as the content. It leaves the cursor past the last row: call First or Locate before reading
  // fields again.
  static std::vector<int> Codigos(plat::ClientDataSet& t, const char* campo) {
    std::vector<int> v;
    for (t.First(); !t.Eof(); t.Next()) v.push_back(t.FieldByName(campo).AsInteger());
    return v;
  }
};

TEST_F(RelListagens, ClientesComOsTresPrimeirosTelefonesEOVendedor) {
  TFrmRelListagemClientes f(&db.connection());
  EXPECT_EQ(f.caption(), "Listagem de Clientes");
  EXPECT_EQ(Codigos(f.Tb_Cliente, "CDCLIENTE"), (std::vector<int>{2, 3, 1}));  // by name
  // The cursor stands at the end after Codigos, so the row is located by key before its telephones
  // are read. Of the keys 11 to 15, the first three give 713333011, 713333012 and 713333013.
  f.Tb_Cliente.Locate("CDCLIENTE", std::vector<plat::Value>{1});
  EXPECT_EQ(f.Tb_Cliente.FieldByName("fone1").AsString(), "713333011");
  EXPECT_EQ(f.Tb_Cliente.FieldByName("fone2").AsString(), "713333012");
  EXPECT_EQ(f.Tb_Cliente.FieldByName("fone3").AsString(), "713333013");
  f.Tb_Cliente.Locate("CDCLIENTE", std::vector<plat::Value>{2});
  // A customer without telephones still has the three fields, each reading as an empty string.
  for (const char* c : {"fone1", "fone2", "fone3"}) EXPECT_EQ(f.Tb_Cliente.FieldByName(c).AsString(), "") << c;

  // The salesman: his customers; one with none gives an empty list and no printout.
  f.LKP_VENDEDOR->setCurrentIndex(f.LKP_VENDEDOR->findText("BRUNO"));
  // Setting the index from code does not emit Qt's activated signal, so the test calls the handler
  // itself with the chosen index.
  f.VendedorEscolhido(f.LKP_VENDEDOR->currentIndex());
  // BRUNO is employee 7, who has customers 1 and 3; by name MARIA REIS comes before ZELIA MOTA,
  // hence 3 and then 1.
  EXPECT_EQ(Codigos(f.Tb_Cliente, "CDCLIENTE"), (std::vector<int>{3, 1}));
  f.Tb_Cliente.First();
  EXPECT_EQ(f.Tb_Cliente.FieldByName("fone1").AsString(), "7199990000");
  f.LKP_VENDEDOR->setCurrentIndex(f.LKP_VENDEDOR->findText("CARLA"));
  f.VendedorEscolhido(f.LKP_VENDEDOR->currentIndex());
  EXPECT_EQ(f.Tb_Cliente.RecordCount(), 0);
  {
    // The script lives only in this block, so its two expected messages cover the refused printout
    // and the refused export, and not the successful printout further down.
    ScriptedDialogs caixas;
    caixas.expectInformation().expectInformation();
    f.ImprimirClick();
    EXPECT_EQ(caixas.last().text, "Não é possivel Imprimir Verifique os dados Selecionados !!");
    f.ExportarClick();
    EXPECT_EQ(caixas.last().text, "Não Existe Itens para Exportar!");
  }
  // The refusal must come before anything reaches the print destination, not just show a message.
  EXPECT_TRUE(impressos.empty());
  // Clearing the box and leaving it lists all again.
  f.LKP_VENDEDOR->setEditText(QString());
  // Emptying the text chooses no item, so the filter is dropped by the handler for leaving the
  // box, and all three customers come back.
  f.VendedorSaida();
  EXPECT_EQ(f.Tb_Cliente.RecordCount(), 3);

  f.ImprimirClick();
  // This is an ASSERT because the next line reads impressos[0], which would be out of range if
  // nothing had been printed.
  ASSERT_EQ(impressos.size(), 1u);
  const QString t = TextoDoPdf(impressos[0]);
  for (const char* s : {"AUTO PECAS NORTE LTDA", "LISTAGEM DE CLIENTES", "Data 20/03/2026", "Hora 09:30:00",
                        "NOME DO CLIENTE", "CODIGO", "PRAZO PGT", "PRAZO PED", "LIMITE CRED", "SITUAÇÃO", "CIDADE",
                        "CPF/CNPJ", "ZELIA MOTA", "1.500,50", "529.982.247-25"})
    EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
  // Tb_Exportacao is filled here, so this call has to come before the field count and before the
  // sheet is written.
  f.MontaExportacao();
  // The same 16 is passed to GravaPlanilhaTitulo below; if the export gains or loses a column,
  // both numbers change.
  EXPECT_EQ(f.Tb_Exportacao.FieldCount(), 16);
  EXPECT_EQ(TFrmRelListagemClientes::TituloExportacao(), "LISTAGEM DE CLIENTES  - 20/03/2026");
  // The temporary folder is deleted with this object, so the sheet has to be read back while it is
  // still in scope.
  QTemporaryDir pasta;
  GravaPlanilhaTitulo(f.Tb_Exportacao, 16, TFrmRelListagemClientes::TituloExportacao(), pasta.filePath("c.xlsx"));
  const QString textos = TextosDaPlanilha(pasta.filePath("c.xlsx"));
  for (const char* s : {"LISTAGEM DE CLIENTES  - 20/03/2026", "NOME DO CLIENTE", "FONE 3", "713333013", "ADAO LIMA"})
    EXPECT_TRUE(textos.contains(QString::fromUtf8(s))) << s;
  // ZELIA's fourth telephone, key 14, must not reach the sheet: the limit of three holds for the
  // export too.
  EXPECT_FALSE(textos.contains(QStringLiteral("713333014")));
}

TEST_F(RelListagens, FornecedoresComSeuRepresentante) {
  TFrmRelListagemFornecedor f(&db.connection());
  // By name ACO FORTE (2) comes before PECAS BAHIA (1), again the reverse of the key order.
  EXPECT_EQ(Codigos(f.Tb_Fornecedor, "CDFORNECEDOR"), (std::vector<int>{2, 1}));
  f.Tb_Fornecedor.First();
  EXPECT_EQ(f.Tb_Fornecedor.FieldByName("NOME_REPRESENTANTE").AsString(), "");
  f.Tb_Fornecedor.Next();
  EXPECT_EQ(f.Tb_Fornecedor.FieldByName("NOME_REPRESENTANTE").AsString(), "RITA REPRESENTA");
  f.ImprimirClick();
  ASSERT_EQ(impressos.size(), 1u);
  const QString t = TextoDoPdf(impressos[0]);
  for (const char* s : {"LISTAGEM DE FORNECEDORES", "CODIGO", "CPF/C.N.P.J", "ENDEREÇO", "FONE", "REPRESENTANTE",
                        "PECAS BAHIA", "RITA REPRESENTA", "ACO FORTE"})
    EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;
  f.MontaExportacao();
  QTemporaryDir pasta;
  // The supplier sheet is written with 13 columns, against 16 for the customers.
  GravaPlanilhaTitulo(f.Tb_Exportacao, 13, TFrmRelListagemFornecedor::TituloExportacao(), pasta.filePath("f.xlsx"));
  const QString textos = TextosDaPlanilha(pasta.filePath("f.xlsx"));
  for (const char* s : {"LISTAGEM DE FORNECEDORES  - 20/03/2026", "NOME_REPRESENTANTE", "RITA REPRESENTA", "AV SETE"})
    EXPECT_TRUE(textos.contains(QString::fromUtf8(s))) << s;
}

// The windows opened from the main menu, over the main window's connection.
struct RelListagensMenu : TTesteDeCadastro<TFrmRelListagemFornecedor> {
  // The catalogue goes in before the main window is started, so the data is already there when a
  // menu item opens a window.
  void SetUp() override {
    InsereInventarioDeTeste(*db);
    IniciaPrincipal();
  }
};

TEST_F(RelListagensMenu, OMenuAbreCadaJanela) {
  // The main window gets its own connection to the test database, made from the same options. It
  // must be set before the first menu call, since the windows read through it.
  principal->DB_Norvane = plat::Connection::attach(db.options());
  const struct {
    const char* item;
    const char* classe;
  } entradas[] = {{"Inventario", "TFrmInventario"},
                  {"Movimentacao_Estoque_Tabela_Preco", "TFrmAlteraTabelaPreco"},
                  {"Tabela_de_Precos", "TFrmRelTabelaPreco"},
                  {"Listagem_de_Clientes", "TFrmRelListagemClientes"},
                  {"Listagem_de_Fornecedor", "TFrmRelListagemFornecedor"}};
  for (const auto& e : entradas) AbreEFechaPeloMenu(*principal, e.item, e.classe);
  // The supplier listing opened again is a fresh window.
  principal->ExecutaMenu("Listagem_de_Fornecedor");
  // A QPointer turns null when its widget is destroyed, which is how the test tells a destroyed
  // window from one that was only closed or hidden.
  QPointer<QWidget> primeira = Formulario("TFrmRelListagemFornecedor");
  primeira->close();
  // Libera runs between closing and reopening, so that the check on primeira below is made after
  // the closed window has had its chance to be destroyed.
  Libera();
  principal->ExecutaMenu("Listagem_de_Fornecedor");
  QPointer<QWidget> segunda = Formulario("TFrmRelListagemFornecedor");
  EXPECT_TRUE(primeira.isNull());
  // An ASSERT, since the pointer is used on the next line.
  ASSERT_TRUE(segunda);
  segunda->close();
  Libera();
  principal->DB_Norvane.close();
}

}  // namespace
