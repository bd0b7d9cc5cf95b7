// The client dataset on a real embedded database: reading, the apply of cached changes (all or
// nothing), refresh, master-detail and the apply inside a transaction scope; and two workstations
// changing the same rows, on the embedded engine and through a server.
#include <gtest/gtest.h>

#include "platform/data/ClientDataSet.h"
#include "platform/data/tests/DataSetFixtures.h"
#include "platform/db/Transaction.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/db/testing/TestServer.h"

namespace plat {
namespace {

using test::Codes;
using test::TestDatabase;

// GoogleTest builds a fresh fixture for each test, so each one starts from its own database with
// three empty-handed tables and clients 1, 2 and 3. The counts expected below start from those
// three rows. Datasets receive &*db and keep using it after db.reopen(), so that connection object
// has to outlive them; as locals of the test body they are destroyed before the fixture.
class DataSetDb : public ::testing::Test {
 protected:
  void SetUp() override {
    db->executeRaw(
        "CREATE TABLE CLIENTE (CDCLIENTE INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(30) NOT NULL, "
        "CIDADE VARCHAR(40), LIMITE NUMERIC(15,2), DTCADASTRO DATE, ATIVO CHAR(1) DEFAULT 'S' NOT NULL, "
        "CODEXT CHAR(8))");
    // Tables are created parents first, because each REFERENCES clause needs its target to exist:
    // CLIENTE, then PEDIDO, then ITEMPEDIDO.
    db->executeRaw(
        "CREATE TABLE PEDIDO (CDPEDIDO INTEGER NOT NULL PRIMARY KEY, "
        "CDCLIENTE INTEGER NOT NULL REFERENCES CLIENTE, TOTAL NUMERIC(15,2))");
    db->executeRaw(
        "CREATE TABLE ITEMPEDIDO (CDPEDIDO INTEGER NOT NULL REFERENCES PEDIDO, CDITEM INTEGER NOT NULL, "
        "PRODUTO VARCHAR(30), QTD NUMERIC(15,8), PRIMARY KEY (CDPEDIDO, CDITEM))");
    // All three inserts leave ATIVO out, so it takes its default 'S'. Clients 2 and 3 also leave
    // columns NULL, which gives the reads both filled and empty fields.
    db->execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, CIDADE, LIMITE, DTCADASTRO, CODEXT) "
                "VALUES (1, 'JOAO', 'CURITIBA', 1500.00, '2024-02-01', 'AB')");
    db->execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, CIDADE, LIMITE) VALUES (2, 'MARIA', 'LONDRINA', 250.5)");
    db->execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, CIDADE) VALUES (3, 'JOANA', 'CURITIBA')");
  }

  // What a second connection sees: only what was committed.
  std::int64_t committed(const std::string& sql) {
    // A new attachment on each call starts its own transaction, so no older snapshot can hide a
    // commit made just before, and uncommitted work on db stays invisible to it.
    Connection other = Connection::attach(db.options());
    return other.scalar(sql).asInt();
  }

  void openClientes(ClientDataSet& ds) {
    ds.SetCommandText("SELECT * FROM CLIENTE ORDER BY CDCLIENTE");
    ds.Open();
  }

  // Post only moves the row into the dataset's cache; nothing reaches the database until
  // ApplyUpdates. Fields other than these two stay null, and the new row is left current.
  void append(ClientDataSet& ds, int codigo, const QString& nome) {
    ds.Append();
    ds.FieldByName("CDCLIENTE").SetAsInteger(codigo);
    ds.FieldByName("NOME").SetAsString(nome);
    ds.Post();
  }

  TestDatabase db = TestDatabase::empty();  // the tables of these tests only
};

TEST_F(DataSetDb, OpensSqlWithParametersAndTypedFields) {
  ClientDataSet ds(&*db, "Tb_Cliente");
  ds.SetCommandText("SELECT CDCLIENTE, NOME AS NOMECLIENTE, LIMITE, DTCADASTRO, ATIVO, CODEXT, "
                    "LIMITE * 2 AS DOBRO FROM CLIENTE WHERE CIDADE = :PCIDADE ORDER BY CDCLIENTE");
  // The name is written in lower case while the SQL says :PCIDADE, so the lookup must ignore case.
  ds.ParamByName("pcidade") = "CURITIBA";
  ds.Open();
  EXPECT_EQ(Codes(ds), (std::vector<int>{1, 3}));
  ds.First();
  EXPECT_EQ(ds.FieldByName("NOMECLIENTE").AsString(), "JOAO");
  // The alias hides the real column name. The origin is what lets a change be written back to
  // CLIENTE.NOME, so it must survive the renaming.
  EXPECT_EQ(ds.FieldByName("NOMECLIENTE").BaseColumn(), "NOME");
  EXPECT_EQ(ds.FieldByName("NOMECLIENTE").BaseTable(), "CLIENTE");
  EXPECT_EQ(ds.FieldByName("NOMECLIENTE").Size(), 30);
  EXPECT_EQ(ds.FieldByName("LIMITE").DataType(), SqlType::Decimal);
  EXPECT_EQ(ds.FieldByName("LIMITE").AsDecimal(), Decimal::fromString("1500"));
  EXPECT_EQ(ds.FieldByName("DTCADASTRO").AsDate(), QDate(2024, 2, 1));
  EXPECT_EQ(ds.FieldByName("ATIVO").AsString(), "S");
  EXPECT_EQ(ds.FieldByName("CODEXT").AsString(), "AB");  // CHAR padding is not kept
  // DOBRO is computed (LIMITE * 2) and comes from no table, so it reports no origin.
  EXPECT_TRUE(ds.FieldByName("DOBRO").BaseTable().isEmpty());
  EXPECT_THROW(ds.ParamByName("PNADA"), DataSetError);

  // The command text and its parameters outlive Close. Opening again runs the same SQL with the
  // new value, and only client 2 lives in LONDRINA.
  ds.Close();
  ds.ParamByName("PCIDADE") = "LONDRINA";
  ds.Open();
  EXPECT_EQ(Codes(ds), std::vector<int>{2});
}

TEST_F(DataSetDb, SetTableReadsInOrderAndRefusesOddNames) {
  ClientDataSet ds(&*db);
  // Order fields are separated by semicolons. CIDADE decides first: CURITIBA holds JOANA (3) and
  // JOAO (1), with N sorting before O, then comes LONDRINA with client 2.
  ds.SetTable("CLIENTE", "CIDADE;NOME");
  ds.Open();
  EXPECT_EQ(Codes(ds), (std::vector<int>{3, 1, 2}));
  // Table and field names become part of the SQL text and cannot be bound as parameters, so
  // anything that is not a plain name is refused when it is set. That includes a comma where a
  // semicolon is expected.
  EXPECT_THROW(ds.SetTable("CLIENTE; DELETE FROM CLIENTE", ""), DataSetError);
  EXPECT_THROW(ds.SetTable("CLIENTE", "NOME, CIDADE"), DataSetError);
  EXPECT_THROW(ds.SetTable("CLIENTE", "NOME --"), DataSetError);
}

// Three inserted rows of which the second breaks the key: none is stored; after the caller's
// cancel, none of the three remains in the dataset.
TEST_F(DataSetDb, ApplyIsAllOrNothing) {
  ClientDataSet ds(&*db, "Tb_Cliente");
  openClientes(ds);
  // The failing row sits between two good ones, so the test covers both a row that could be stored
  // before the failure and one that comes after it.
  append(ds, 10, "PRIMEIRO");
  append(ds, 1, "REPETE A CHAVE");
  append(ds, 11, "TERCEIRO");

  const ApplyResult r = ds.ApplyUpdates();
  EXPECT_FALSE(r);
  EXPECT_EQ(r.errorCount, 1);
  EXPECT_EQ(r.failedChange, UpdateStatus::Inserted);
  EXPECT_FALSE(r.message.isEmpty());
  // The result carries the codes of the database error, and a DbError rebuilt from them classifies
  // the failure without reading the message text.
  EXPECT_TRUE(DbError("", r.sqlCode, r.gdsCodes).isUniqueViolation());
  EXPECT_EQ(committed("SELECT COUNT(*) FROM CLIENTE"), 3);
  // This reads through the dataset's own connection, which would still see rows 10 and 11 if the
  // failed apply had left its transaction open. The check from outside could not show that.
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM CLIENTE WHERE CDCLIENTE IN (10, 11)").asInt(), 0);

  // the change log is kept for the caller to decide
  EXPECT_EQ(ds.ChangeCount(), 3);
  // Three rows read plus three appended: a failed apply removes none of them from the dataset.
  EXPECT_EQ(ds.RecordCount(), 6);
  ds.CancelUpdates();
  EXPECT_EQ(ds.ChangeCount(), 0);
  EXPECT_EQ(Codes(ds), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(ds.State(), DataSetState::Browse);

  // Reopening drops any state held by the connection, so the count comes from what the database
  // really kept.
  db.reopen();
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM CLIENTE").asInt(), 3);
}

TEST_F(DataSetDb, ApplySendsInsertsEditsAndDeletesInOneCommit) {
  ClientDataSet ds(&*db, "Tb_Cliente");
  openClientes(ds);
  ds.Locate("CDCLIENTE", 2);
  ds.Edit();
  // Text is read with a decimal comma: "300,75" is stored as 300.75.
  ds.FieldByName("LIMITE").SetAsString("300,75");
  ds.FieldByName("DTCADASTRO").SetAsDate(QDate(2024, 5, 6));
  // still being edited: the apply posts it first
  ASSERT_TRUE(ds.ApplyUpdates());
  // This second batch mixes a delete and an insert in one apply. The total returns to three (3 - 1
  // + 1), so the count alone proves little, and clients 3 and 4 are checked one by one further
  // down.
  ds.Locate("CDCLIENTE", 3);
  ds.Delete();
  ds.Append();
  ds.FieldByName("CDCLIENTE").SetAsInteger(4);
  // The accents and the apostrophe make the name a test of the whole text path: a wrong character
  // set or a value pasted unquoted into the SQL would break it.
  ds.FieldByName("NOME").SetAsString(QString::fromUtf8("JOSÉ D'ÁVILA"));
  ds.FieldByName("CODEXT").SetAsString("X1");
  ds.Post();  // ATIVO left empty: the column's default applies
  const ApplyResult r = ds.ApplyUpdates();
  ASSERT_TRUE(r) << r.message.toStdString();
  EXPECT_EQ(ds.ChangeCount(), 0);

  EXPECT_EQ(committed("SELECT COUNT(*) FROM CLIENTE"), 3);
  db.reopen();
  EXPECT_EQ(db->scalar("SELECT LIMITE FROM CLIENTE WHERE CDCLIENTE = 2").asDecimal(), Decimal::fromString("300.75"));
  EXPECT_EQ(db->scalar("SELECT DTCADASTRO FROM CLIENTE WHERE CDCLIENTE = 2").asDate(), QDate(2024, 5, 6));
  EXPECT_EQ(db->scalar("SELECT NOME FROM CLIENTE WHERE CDCLIENTE = 4").asString(), QString::fromUtf8("JOSÉ D'ÁVILA"));
  EXPECT_EQ(db->scalar("SELECT ATIVO FROM CLIENTE WHERE CDCLIENTE = 4").asString(), "S");
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM CLIENTE WHERE CDCLIENTE = 3").asInt(), 0);
}

TEST_F(DataSetDb, ApplyWithoutChangesSendsNothing) {
  ClientDataSet ds(&*db);
  openClientes(ds);
  // The close must come after Open. The rows are already in memory, so the dataset goes on working
  // without a connection.
  db->close();  // anything sent would fail
  EXPECT_TRUE(ds.ApplyUpdates());
}

TEST_F(DataSetDb, AnEditWritesOnlyTheColumnsChanged) {
  ClientDataSet ds(&*db);
  openClientes(ds);
  // The dataset still holds CURITIBA for this row. An update that wrote every column would put
  // that old value back over PONTA GROSSA.
  db->execute("UPDATE CLIENTE SET CIDADE = 'PONTA GROSSA' WHERE CDCLIENTE = 1");  // someone else
  // Open leaves the cursor on the first row, client 1, so no Locate is needed.
  ds.Edit();
  ds.FieldByName("NOME").SetAsString("JOAO PEDRO");
  ASSERT_TRUE(ds.ApplyUpdates());
  EXPECT_EQ(db->scalar("SELECT CIDADE FROM CLIENTE WHERE CDCLIENTE = 1").asString(), "PONTA GROSSA");
  EXPECT_EQ(db->scalar("SELECT NOME FROM CLIENTE WHERE CDCLIENTE = 1").asString(), "JOAO PEDRO");
}

TEST_F(DataSetDb, DeletingAReferencedRowFailsAndTheRowComesBackOnCancel) {
  // Order 100 points at client 1, the row that is current after Open and is deleted below. The
  // reference has no cascade, so the database refuses the delete.
  db->execute("INSERT INTO PEDIDO VALUES (100, 1, 10)");
  ClientDataSet ds(&*db);
  openClientes(ds);
  ds.Delete();
  const ApplyResult r = ds.ApplyUpdates();
  ASSERT_FALSE(r);
  EXPECT_EQ(r.failedChange, UpdateStatus::Deleted);
  EXPECT_TRUE(DbError("", r.sqlCode, r.gdsCodes).isForeignKeyViolation());
  // Cancelling puts the deleted row back in its old place, ahead of 2 and 3, and not at the end.
  ds.CancelUpdates();
  EXPECT_EQ(Codes(ds), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(committed("SELECT COUNT(*) FROM CLIENTE"), 3);
}

TEST_F(DataSetDb, ARowChangedAwayByAnotherUserFailsTheApply) {
  ClientDataSet ds(&*db);
  openClientes(ds);
  append(ds, 20, "NOVO");  // would be stored with the edit: must not be
  ds.Locate("CDCLIENTE", 2);
  ds.Edit();
  ds.FieldByName("NOME").SetAsString("MARIA II");
  ds.Post();
  // An UPDATE that matches no row is not an error in SQL, so the apply has to notice by itself
  // that the row is gone, and then undo the insert of client 20 as well.
  db->execute("DELETE FROM CLIENTE WHERE CDCLIENTE = 2");  // someone else
  const ApplyResult r = ds.ApplyUpdates();
  ASSERT_FALSE(r);
  EXPECT_EQ(r.message, QString::fromUtf8("Registro não encontrado ou alterado por outro usuário"));
  EXPECT_EQ(r.failedChange, UpdateStatus::Modified);
  EXPECT_EQ(committed("SELECT COUNT(*) FROM CLIENTE WHERE CDCLIENTE = 20"), 0);
  // Both changes stay pending, the insert that had nothing wrong with it included, because nothing
  // was stored.
  EXPECT_EQ(ds.ChangeCount(), 2);
}

TEST_F(DataSetDb, ValuesTheServerRefusesFailTheRowWithItsMessage) {
  // Each case pairs a name with the DbError test that must recognise its refusal, held as a
  // pointer to member function.
  struct Case {
    const char* nome;
    bool (DbError::*check)() const;
  };
  // The first name has 47 characters for a VARCHAR(30). In the second, the space after \xAC is
  // needed: a hex escape takes in all hex digits that follow, and the E of EURO is one.
  const Case cases[] = {
      {"UM NOME COMPRIDO DEMAIS PARA A COLUNA DE TRINTA", &DbError::isTruncation},
      {"\xE2\x82\xAC EURO", &DbError::isTransliteration},  // outside Latin-1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nome);
    // Each case needs a new dataset, since the refused row stays in the change log and would be
    // sent again with the next one.
    ClientDataSet ds(&*db);
    openClientes(ds);
    // The dataset accepts both names at Post; the refusal comes only from the database during the
    // apply.
    append(ds, 30, QString::fromUtf8(c.nome));
    const ApplyResult r = ds.ApplyUpdates();
    ASSERT_FALSE(r);
    EXPECT_TRUE((DbError("", r.sqlCode, r.gdsCodes).*c.check)()) << r.message.toStdString();
    EXPECT_EQ(ds.ChangeCount(), 1);
    EXPECT_EQ(committed("SELECT COUNT(*) FROM CLIENTE"), 3);
  }
}

TEST_F(DataSetDb, AConnectionLostIsThrownAndTheChangesAreKept) {
  ClientDataSet ds(&*db);
  openClientes(ds);
  append(ds, 40, "PENDENTE");
  db->close();
  // A row the database refuses comes back as a false result, but a lost connection says nothing
  // about any row and is thrown instead. Callers have to handle both ways.
  EXPECT_THROW(ds.ApplyUpdates(), DbError);
  EXPECT_EQ(ds.ChangeCount(), 1);
  EXPECT_EQ(ds.RecordCount(), 4);
  // once connected again the same changes go through
  db.reopen();
  ASSERT_TRUE(ds.ApplyUpdates());
  EXPECT_EQ(committed("SELECT COUNT(*) FROM CLIENTE WHERE CDCLIENTE = 40"), 1);
}

TEST_F(DataSetDb, KeysByPrimaryKeyOrNamedFields) {
  db->execute("INSERT INTO PEDIDO VALUES (100, 1, 10)");
  db->execute("INSERT INTO ITEMPEDIDO VALUES (100, 1, 'PARAFUSO', 2)");
  db->execute("INSERT INTO ITEMPEDIDO VALUES (100, 2, 'PORCA', 3)");
  ClientDataSet itens(&*db);
  // The rows come from two tables, but both columns of ITEMPEDIDO's primary key are selected, so
  // each row can be traced to one item.
  itens.SetCommandText("SELECT I.CDPEDIDO, I.CDITEM, I.PRODUTO, I.QTD, P.TOTAL FROM ITEMPEDIDO I "
                       "JOIN PEDIDO P ON P.CDPEDIDO = I.CDPEDIDO ORDER BY I.CDITEM");
  itens.Open();
  itens.Last();
  itens.Edit();
  itens.FieldByName("QTD").SetAsString("4,5");
  itens.FieldByName("TOTAL").SetAsInteger(99);  // a column of the joined table: not written
  ASSERT_TRUE(itens.ApplyUpdates());
  EXPECT_EQ(db->scalar("SELECT QTD FROM ITEMPEDIDO WHERE CDITEM = 2").asDecimal(), Decimal::fromString("4.5"));
  // Item 1 shares CDPEDIDO 100 with the edited item. It keeps its 2 only if the update was keyed
  // by both columns.
  EXPECT_EQ(db->scalar("SELECT QTD FROM ITEMPEDIDO WHERE CDITEM = 1").asDecimal(), Decimal(2));
  EXPECT_EQ(db->scalar("SELECT TOTAL FROM PEDIDO").asDecimal(), Decimal(10));

  // a table without a primary key: the caller names the key
  db->executeRaw("CREATE TABLE NOTA_AVULSA (NUMERO INTEGER, SERIE CHAR(3), VALOR NUMERIC(15,2))");
  db->execute("INSERT INTO NOTA_AVULSA VALUES (1, '1', 5)");
  db->execute("INSERT INTO NOTA_AVULSA VALUES (1, '2', 6)");
  ClientDataSet notas(&*db);
  notas.SetCommandText("SELECT * FROM NOTA_AVULSA ORDER BY SERIE");
  notas.Open();
  // The cursor is on SERIE '1', so the row with SERIE '2' must be the one that remains.
  notas.Delete();
  EXPECT_THROW(notas.ApplyUpdates(), DataSetError);  // no key known: refused before anything is sent
  // The key may be named while the delete is already pending, and the same cached change then goes
  // through. Both rows have NUMERO 1, so that field alone would match two rows.
  notas.SetKeyFields("NUMERO;SERIE");
  ASSERT_TRUE(notas.ApplyUpdates());
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM NOTA_AVULSA").asInt(), 1);
  EXPECT_EQ(db->scalar("SELECT SERIE FROM NOTA_AVULSA").asString().trimmed(), "2");
}

TEST_F(DataSetDb, AKeyFilledByTheDatabaseIsReadBack) {
  db->executeRaw("CREATE SEQUENCE GEN_AVISO");
  db->executeRaw("CREATE TABLE AVISO (ID INTEGER NOT NULL PRIMARY KEY, TEXTO VARCHAR(40))");
  // The trigger supplies an ID only when none was sent, so the insert has to leave the key null
  // for the database to fill it.
  db->executeRaw(
      "CREATE TRIGGER AVISO_BI FOR AVISO BEFORE INSERT AS BEGIN "
      "IF (NEW.ID IS NULL) THEN NEW.ID = NEXT VALUE FOR GEN_AVISO; END");
  ClientDataSet ds(&*db);
  ds.SetCommandText("SELECT * FROM AVISO");
  ds.Open();
  ds.Append();
  ds.FieldByName("TEXTO").SetAsString("PRIMEIRO");
  // Post accepts the row although its NOT NULL key is still empty; that rule is left to the
  // database.
  ds.Post();
  ASSERT_TRUE(ds.ApplyUpdates());
  // Without the key read back, the edit that follows would have nothing to find its row by.
  EXPECT_EQ(ds.FieldByName("ID").AsInteger(), 1);
  ds.Edit();
  ds.FieldByName("TEXTO").SetAsString("ALTERADO");
  ASSERT_TRUE(ds.ApplyUpdates());
  EXPECT_EQ(db->scalar("SELECT TEXTO FROM AVISO WHERE ID = 1").asString(), "ALTERADO");
}

TEST_F(DataSetDb, RefreshReadsAgainAndStaysOnTheRow) {
  ClientDataSet ds(&*db);
  openClientes(ds);
  // The key fields tell Refresh how to recognise the current row among the rows it reads again.
  ds.SetKeyFields("CDCLIENTE");
  ds.Locate("CDCLIENTE", 3);
  db->execute("UPDATE CLIENTE SET NOME = 'JOANA MARIA' WHERE CDCLIENTE = 3");
  // Code 0 sorts before the others and moves client 3 from third to fourth place. A refresh that
  // kept only the position would land on client 2.
  db->execute("INSERT INTO CLIENTE (CDCLIENTE, NOME) VALUES (0, 'ANTES DE TODOS')");
  ds.Refresh();
  EXPECT_EQ(ds.FieldByName("CDCLIENTE").AsInteger(), 3);
  EXPECT_EQ(ds.FieldByName("NOME").AsString(), "JOANA MARIA");
  EXPECT_EQ(ds.RecordCount(), 4);

  ds.Edit();
  // The edit is left unposted on purpose: it already counts as a change that Refresh must not
  // throw away.
  ds.FieldByName("NOME").SetAsString("PENDENTE");
  EXPECT_THROW(ds.Refresh(), DataSetError);  // the cached change would be lost
  EXPECT_EQ(ds.FieldByName("NOME").AsString(), "PENDENTE");
  EXPECT_EQ(ds.ChangeCount(), 1);
}

TEST_F(DataSetDb, DetailFollowsTheMastersCurrentRow) {
  db->execute("INSERT INTO PEDIDO VALUES (100, 1, 10)");
  db->execute("INSERT INTO PEDIDO VALUES (101, 2, 20)");
  db->execute("INSERT INTO ITEMPEDIDO VALUES (100, 1, 'PARAFUSO', 2)");
  db->execute("INSERT INTO ITEMPEDIDO VALUES (100, 2, 'PORCA', 3)");
  db->execute("INSERT INTO ITEMPEDIDO VALUES (101, 1, 'ARRUELA', 1)");
  ClientDataSet pedidos(&*db, "Tb_Pedido");
  pedidos.SetCommandText("SELECT * FROM PEDIDO ORDER BY CDPEDIDO");
  ClientDataSet itens(&*db, "Tb_ItensPedido");
  itens.SetCommandText("SELECT * FROM ITEMPEDIDO WHERE CDPEDIDO = :PCDPEDIDO ORDER BY CDITEM");
  // Each link reads parameter=master field. The detail then takes PCDPEDIDO from the current order
  // whenever the master moves.
  itens.SetMasterSource(&pedidos, "PCDPEDIDO=CDPEDIDO");
  pedidos.Open();
  itens.Open();
  EXPECT_EQ(test::Texts(itens, "PRODUTO"), (std::vector<QString>{"PARAFUSO", "PORCA"}));
  int detailScrolls = 0;
  // Attached only after Open, so the counter sees just the scrolls caused by the master's move.
  itens.AfterScroll = [&](ClientDataSet&) { ++detailScrolls; };
  pedidos.Next();
  EXPECT_EQ(test::Texts(itens, "PRODUTO"), std::vector<QString>{"ARRUELA"});
  EXPECT_GT(detailScrolls, 0);

  // a new master row has no detail rows yet
  pedidos.Append();
  // The appended order has no CDPEDIDO yet, so no item can match it. Cancel returns the master to
  // order 101 and its single item.
  EXPECT_TRUE(itens.IsEmpty());
  pedidos.Cancel();
  EXPECT_EQ(itens.RecordCount(), 1);

  // a detail holding cached changes keeps its rows when the master moves
  itens.Append();
  itens.FieldByName("CDPEDIDO").SetAsInteger(101);
  itens.FieldByName("CDITEM").SetAsInteger(2);
  itens.FieldByName("PRODUTO").SetAsString("PINO");
  itens.Post();
  // The master moves to order 100 while PINO is still pending. The detail keeps the two rows of
  // order 101, because reading again would drop the unsaved one.
  pedidos.First();
  EXPECT_EQ(itens.RecordCount(), 2);
  ASSERT_TRUE(itens.ApplyUpdates());
  // The master already stands on order 100, so it has to leave and come back for the detail, now
  // without pending changes, to be read again.
  pedidos.Next();
  pedidos.First();
  EXPECT_EQ(test::Texts(itens, "PRODUTO"), (std::vector<QString>{"PARAFUSO", "PORCA"}));

  // links by name: the parameter takes the master field of its own name
  ClientDataSet porNome(&*db);
  porNome.SetCommandText("SELECT * FROM ITEMPEDIDO WHERE CDPEDIDO = :CDPEDIDO");
  porNome.SetMasterSource(&pedidos);
  porNome.Open();
  EXPECT_EQ(porNome.RecordCount(), 2);
  pedidos.Last();
  EXPECT_EQ(porNome.RecordCount(), 2);  // 101 now has ARRUELA and PINO
}

TEST_F(DataSetDb, ApplyJoinsTheTransactionScope) {
  ClientDataSet ds(&*db);
  openClientes(ds);
  {
    // The scope opens the transaction before either insert, so the direct statement and the
    // dataset's apply belong to one unit.
    TransactionScope scope(*db);
    db->execute("INSERT INTO PEDIDO VALUES (200, 1, 0)");
    append(ds, 50, "DENTRO DA TRANSACAO");
    ASSERT_TRUE(ds.ApplyUpdates());
    EXPECT_TRUE(db->inTransaction());  // the apply did not commit the unit
    EXPECT_EQ(committed("SELECT COUNT(*) FROM CLIENTE WHERE CDCLIENTE = 50"), 0);
    scope.rollback();
  }
  // Both inserts are gone after the rollback, which shows that the apply used the scope's
  // transaction and not one of its own.
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM CLIENTE WHERE CDCLIENTE = 50").asInt(), 0);
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM PEDIDO").asInt(), 0);

  {
    TransactionScope scope(*db);
    db->execute("INSERT INTO PEDIDO VALUES (201, 1, 0)");
    append(ds, 51, "COMMIT");
    ASSERT_TRUE(ds.ApplyUpdates());
    scope.commit();
  }
  EXPECT_EQ(committed("SELECT COUNT(*) FROM CLIENTE WHERE CDCLIENTE = 51"), 1);
  // Only order 201 is counted; order 200 went with the first scope's rollback.
  EXPECT_EQ(committed("SELECT COUNT(*) FROM PEDIDO"), 1);
}

TEST_F(DataSetDb, AFailedApplyUndoesTheWholeScope) {
  ClientDataSet ds(&*db);
  openClientes(ds);
  TransactionScope scope(*db);
  // This statement succeeds by itself. It is undone only because the apply that follows in the
  // same transaction fails on key 2.
  db->execute("INSERT INTO PEDIDO VALUES (300, 1, 0)");
  append(ds, 2, "CHAVE REPETIDA");
  EXPECT_FALSE(ds.ApplyUpdates());
  // The failed apply has already ended the transaction. A caller that ignores the false result is
  // stopped by the exception from commit and cannot take the work as stored.
  EXPECT_FALSE(scope.isActive());
  EXPECT_THROW(scope.commit(), DbError);  // the document is not half stored
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM PEDIDO").asInt(), 0);
}

TEST_F(DataSetDb, AnInsertReadsBackWhatTheDatabaseFilledIn) {
  ClientDataSet ds(&*db);
  openClientes(ds);
  append(ds, 60, "PADRAO");  // ATIVO left to the column's default
  ASSERT_TRUE(ds.ApplyUpdates());
  EXPECT_EQ(ds.FieldByName("ATIVO").AsString(), "S");
  EXPECT_TRUE(ds.FieldByName("CIDADE").IsNull());
  // the row is found by the values stored, so it can be changed and deleted at once
  ds.Edit();
  // ATIVO is the column the database filled, so the old value of this edit is the 'S' read back
  // and not the null that was posted.
  ds.FieldByName("ATIVO").SetAsString("N");
  ASSERT_TRUE(ds.ApplyUpdates());
  ds.Delete();
  const ApplyResult r = ds.ApplyUpdates();
  ASSERT_TRUE(r) << r.message.toStdString();
  EXPECT_EQ(committed("SELECT COUNT(*) FROM CLIENTE WHERE CDCLIENTE = 60"), 0);
}

// ---- Two workstations ------------------------------------------------------------------------

enum class Place { Embedded, Server };

// Two attachments on one database, as two workstations: on the embedded engine (one process holds
// the file, several attachments in it) or through a server of the test's own.
class TwoWorkstations : public ::testing::TestWithParam<Place> {
 protected:
  // Neither branch creates tables: FAMILIA and PRODUTO are expected in the database that each one
  // supplies. Exactly one of server_ and local_ is set once this finishes.
  void SetUp() override {
    ConnectionOptions o;
    if (GetParam() == Place::Server) {
      std::string whyNot;
      server_ = test::TestServer::start(whyNot);
      // The skip leaves SetUp at once and the test body does not run, but GoogleTest still calls
      // TearDown, which then closes connections that were never attached.
      if (!server_) GTEST_SKIP() << whyNot;
      o = server_->options();
    } else {
      local_ = std::make_unique<TestDatabase>();
      o = local_->options();
    }
    a_ = Connection::attach(o);
    b_ = Connection::attach(o);
    a_.execute("INSERT INTO FAMILIA (CDFAMILIA, DESCRICAO) VALUES (1, 'FERRAGENS')");
    a_.execute("INSERT INTO FAMILIA (CDFAMILIA, DESCRICAO) VALUES (2, NULL)");
  }
  void TearDown() override {
    a_.close();
    b_.close();
  }

  // The code stays bound as a parameter, so a later Refresh reads the same family again.
  static void openFamilia(ClientDataSet& ds, int codigo) {
    ds.SetCommandText("SELECT * FROM FAMILIA WHERE CDFAMILIA = :PCODIGO");
    ds.ParamByName("PCODIGO") = codigo;
    ds.Open();
  }
  // What is stored, read by a third attachment.
  Value stored(const std::string& sql) {
    Connection c = Connection::attach(server_ ? server_->options() : local_->options());
    return c.scalar(sql);
  }

  // Members are destroyed in reverse order, so the connections, declared last, go before the
  // server or database they are attached to.
  std::unique_ptr<test::TestServer> server_;
  std::unique_ptr<TestDatabase> local_;
  Connection a_, b_;
};

INSTANTIATE_TEST_SUITE_P(Places, TwoWorkstations, ::testing::Values(Place::Embedded, Place::Server),
                         [](const ::testing::TestParamInfo<Place>& p) {
                           // The returned text becomes part of the test's name, where GoogleTest
                           // accepts only letters, digits and underscores and wants each name to
                           // be unique.
                           return p.param == Place::Server ? std::string("Server") : std::string("Embedded");
                         });

TEST_P(TwoWorkstations, AChangeOverAnotherUsersChangeIsRefusedAndNothingIsLost) {
  struct Case {
    const char* name;
    bool aDeletes;  // A removes the row instead of changing it
    bool bDeletes;
    const char* kept;  // DESCRICAO stored at the end; nullptr: no row
  };
  // A applies first in each case, so its work is what must remain, while B's change rests on the
  // row as it was before.
  const Case cases[] = {
      {"edit over edit", false, false, "FERRAGENS A"},
      {"delete over edit", false, true, "FERRAGENS A"},
      {"edit over delete", true, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case leaves the row changed to FERRAGENS B. This puts the starting text back,
    // matched by primary key, and would insert the row if it were missing.
    a_.execute("UPDATE OR INSERT INTO FAMILIA (CDFAMILIA, DESCRICAO) VALUES (1, 'FERRAGENS')");
    ClientDataSet da(&a_, "Tb_Familia"), dbb(&b_, "Tb_Familia");
    openFamilia(da, 1);
    openFamilia(dbb, 1);  // B shows the row as it was read, as does A
    if (c.aDeletes) {
      da.Delete();
    } else {
      da.Edit();
      da.FieldByName("DESCRICAO").SetAsString("FERRAGENS A");
    }
    ASSERT_TRUE(da.ApplyUpdates());

    if (c.bDeletes) {
      dbb.Delete();
    } else {
      dbb.Edit();
      dbb.FieldByName("DESCRICAO").SetAsString("FERRAGENS B");
      dbb.Post();
    }
    const ApplyResult r = dbb.ApplyUpdates();
    ASSERT_FALSE(r);
    // This flag separates a row changed by someone else from a row the database refused, so a
    // caller need not compare message texts.
    EXPECT_TRUE(r.changedElsewhere);
    EXPECT_EQ(r.message, QString::fromUtf8("Registro não encontrado ou alterado por outro usuário"));
    EXPECT_EQ(r.failedChange, c.bDeletes ? UpdateStatus::Deleted : UpdateStatus::Modified);
    EXPECT_EQ(dbb.ChangeCount(), 1);  // the change log stays for the caller
    const Value kept = stored("SELECT DESCRICAO FROM FAMILIA WHERE CDFAMILIA = 1");
    if (c.kept) EXPECT_EQ(kept.asString(), c.kept);
    else EXPECT_TRUE(kept.isNull());
    // A null above could mean a missing row or an empty DESCRICAO; the count tells the two apart.
    EXPECT_EQ(stored("SELECT COUNT(*) FROM FAMILIA WHERE CDFAMILIA = 1").asInt(), c.kept ? 1 : 0);

    // read again, B sees A's work and can change it
    dbb.CancelUpdates();
    // The cancel has to come first, since Refresh throws while changes are pending.
    dbb.Refresh();
    if (!c.kept) {
      EXPECT_TRUE(dbb.IsEmpty());
      continue;
    }
    EXPECT_EQ(dbb.FieldByName("DESCRICAO").AsString(), c.kept);
    // B's old value is now FERRAGENS A, the text really stored, so the same edit that was refused
    // before goes through.
    dbb.Edit();
    dbb.FieldByName("DESCRICAO").SetAsString("FERRAGENS B");
    ASSERT_TRUE(dbb.ApplyUpdates());
    EXPECT_EQ(stored("SELECT DESCRICAO FROM FAMILIA WHERE CDFAMILIA = 1").asString(), "FERRAGENS B");
  }
}

TEST_P(TwoWorkstations, ChangesToDifferentColumnsOfOneRowAreBothStored) {
  a_.execute("INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, CDFAMILIA, ESTOQUE) VALUES (7, 'MARTELO', 1, 10)");
  ClientDataSet produto(&a_, "Tb_Produto");
  produto.SetCommandText("SELECT * FROM PRODUTO WHERE CDPRODUTO = 7");
  produto.Open();
  // the stock moves at another workstation (a sale) after A read the product
  ClientDataSet venda(&b_, "Tb_Venda");
  // The key is selected along with the stock, because without CDPRODUTO the edited row could not
  // be found again.
  venda.SetCommandText("SELECT CDPRODUTO, ESTOQUE FROM PRODUTO WHERE CDPRODUTO = 7");
  venda.Open();
  venda.Edit();
  venda.FieldByName("ESTOQUE").SetAsString("8");
  ASSERT_TRUE(venda.ApplyUpdates());
  b_.execute("UPDATE PRODUTO SET ESTOQUE = ESTOQUE - 1 WHERE CDPRODUTO = 7");  // and again, by a statement

  produto.Edit();
  produto.FieldByName("DESCRICAO").SetAsString("MARTELO DE BORRACHA");
  produto.FieldByName("CDFAMILIA").SetAsInteger(2);
  // The stock went from 10 to 8 to 7 while A still holds 10. The apply succeeds because a
  // difference in a column A did not change is no conflict, and ESTOQUE is left alone.
  const ApplyResult r = produto.ApplyUpdates();
  ASSERT_TRUE(r) << r.message.toStdString();
  EXPECT_EQ(stored("SELECT DESCRICAO FROM PRODUTO WHERE CDPRODUTO = 7").asString(), "MARTELO DE BORRACHA");
  EXPECT_EQ(stored("SELECT CDFAMILIA FROM PRODUTO WHERE CDPRODUTO = 7").asInt(), 2);
  // the stock A read (10) is never written back
  EXPECT_EQ(stored("SELECT ESTOQUE FROM PRODUTO WHERE CDPRODUTO = 7").asDecimal(), Decimal(7));
}

TEST_P(TwoWorkstations, RowsAreFoundByValuesOfEveryKindAsRead) {
  a_.executeRaw(
      "CREATE TABLE NOTA_AVULSA (ID INTEGER NOT NULL PRIMARY KEY, TEXTO VARCHAR(20), CODIGO CHAR(8), VALOR NUMERIC(15,2), "
      "QTD NUMERIC(15,8), TAXA DOUBLE PRECISION, DATA DATE, HORA TIME, MOMENTO TIMESTAMP, OBS BLOB SUB_TYPE TEXT)");
  // The values are chosen to show any loss in reading: eight decimals, milliseconds, and 0.1,
  // which has no exact binary form. A value that came back slightly different would no longer
  // match the stored one, and the row would seem changed by someone else.
  for (int id = 1; id <= 2; ++id)
    a_.execute("INSERT INTO NOTA_AVULSA VALUES (:ID, 'NOTA', 'AB', 12.34, 0.12345678, 0.1, '2024-02-29', '10:11:12.345', "
               "'2024-02-29 10:11:12.345', 'PRIMEIRA')",
               {{"ID", id}});
  a_.execute("INSERT INTO NOTA_AVULSA (ID) VALUES (3)");  // every other column NULL
  ClientDataSet notas(&a_, "Tb_Nota");
  notas.SetCommandText("SELECT * FROM NOTA_AVULSA ORDER BY ID");
  notas.Open();
  // a text blob changed elsewhere does not stop the row from being found (blobs are not compared)
  b_.execute("UPDATE NOTA_AVULSA SET OBS = 'OUTRA' WHERE ID = 2");

  // each column changed once, from the value read, NULL included
  const char* const columns[] = {"TEXTO", "CODIGO", "VALOR", "QTD", "TAXA", "DATA", "HORA", "MOMENTO", "OBS"};
  // The step of two visits row 1, with every column filled, and row 3, with NULL in all but the
  // key. NULL needs its own handling, as comparing with = never matches it. Row 2 is kept for the
  // delete after its blob changed.
  for (int id = 1; id <= 3; id += 2) {
    // Each column gets an apply of its own, so a kind of value that fails to match is named by the
    // trace and cannot hide behind another.
    for (const char* column : columns) {
      SCOPED_TRACE(std::string(column) + " of " + std::to_string(id));
      ASSERT_TRUE(notas.Locate("ID", id));
      notas.Edit();
      Field& f = notas.FieldByName(column);
      // The value is chosen by the field's type. "9,87" fits both decimal scales, and the last
      // branch covers the text columns and the blob with an "XY" that fits them all.
      if (f.DataType() == SqlType::Date) f.SetAsDate(QDate(2025, 1, 2));
      else if (f.DataType() == SqlType::Time) f.SetValue(QTime(8, 9, 10, 11));
      else if (f.DataType() == SqlType::Timestamp) f.SetValue(QDateTime(QDate(2025, 1, 2), QTime(8, 9, 10, 11)));
      else if (f.DataType() == SqlType::Double) f.SetValue(0.3);
      else if (f.DataType() == SqlType::Decimal) f.SetAsString("9,87");
      else f.SetAsString("XY");
      const ApplyResult r = notas.ApplyUpdates();
      ASSERT_TRUE(r) << r.message.toStdString();
    }
  }
  for (int id = 1; id <= 3; ++id) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(notas.Locate("ID", id));
    // Rows 1 and 3 were updated nine times each through this dataset, so their deletes succeed
    // only if it took over the new values after each apply.
    notas.Delete();
    const ApplyResult r = notas.ApplyUpdates();
    ASSERT_TRUE(r) << r.message.toStdString();
  }
  EXPECT_EQ(stored("SELECT COUNT(*) FROM NOTA_AVULSA").asInt(), 0);
}

}  // namespace
}  // namespace plat
