// The apply of cached changes inside a unit of work: a document saved over several tables is all
// stored or not at all, in the database and in what the datasets show.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

#include "platform/data/ClientDataSet.h"
#include "platform/data/tests/DataSetFixtures.h"
#include "platform/db/Transaction.h"
#include "platform/db/testing/TestDatabase.h"

namespace plat {
namespace {

using test::Codes;
using test::TestDatabase;
using test::Texts;

// Orders and their items sit in two client datasets on one connection, and the tests send their
// cached changes inside a TransactionScope that is then committed or undone. ApplyUpdates runs its
// statements at once, but the change log is settled only when the unit ends: a commit clears what
// was sent, an undo leaves it cached for another apply. Orders are applied before items because
// the item table refers to them. Results are checked in the datasets, on the unit's own connection
// and through a second attachment.
class DataSetInUnit : public ::testing::Test {
 protected:
  void SetUp() override {
    db->executeRaw(
        "CREATE TABLE TESTE_PEDIDO (CDPEDIDO INTEGER NOT NULL PRIMARY KEY, CLIENTE VARCHAR(30), "
        "TOTAL NUMERIC(15,2))");
    db->executeRaw(
        "CREATE TABLE TESTE_ITEM (CDPEDIDO INTEGER NOT NULL REFERENCES TESTE_PEDIDO, CDITEM INTEGER NOT NULL, "
        "PRODUTO VARCHAR(30), PRIMARY KEY (CDPEDIDO, CDITEM))");
    // The text is the primary key, so inserting the same text twice is an easy way to make a
    // statement fail inside a unit.
    db->executeRaw("CREATE TABLE TESTE_LOG (TEXTO VARCHAR(30) NOT NULL PRIMARY KEY)");
    db->execute("INSERT INTO TESTE_PEDIDO VALUES (1, 'JOAO', 10)");
    db->execute("INSERT INTO TESTE_PEDIDO VALUES (2, 'MARIA', 20)");
    // Both datasets are opened here, before a test starts a unit, so their rows were read outside
    // it: no items, and orders 1 and 2.
    itens.SetCommandText("SELECT * FROM TESTE_ITEM ORDER BY CDPEDIDO, CDITEM");
    itens.Open();
    pedidos.SetCommandText("SELECT * FROM TESTE_PEDIDO ORDER BY CDPEDIDO");
    pedidos.Open();
  }

  // What a second connection sees: only what was committed.
  std::int64_t committed(const std::string& sql) {
    // A new attachment for each call has no part in the unit open on db, so rows sent but not yet
    // committed are not counted.
    Connection other = Connection::attach(db.options());
    return other.scalar(sql).asInt();
  }

  // Only caches the row; nothing reaches the database until ApplyUpdates. TOTAL is left unset.
  void appendPedido(int codigo, const QString& cliente) {
    pedidos.Append();
    pedidos.FieldByName("CDPEDIDO").SetAsInteger(codigo);
    pedidos.FieldByName("CLIENTE").SetAsString(cliente);
    pedidos.Post();
  }

  // The document: a new order with three items, cached in the datasets.
  void cacheDocument() {
    appendPedido(3, "JOANA");
    for (int i = 1; i <= 3; ++i) {
      itens.Append();
      itens.FieldByName("CDPEDIDO").SetAsInteger(3);
      itens.FieldByName("CDITEM").SetAsInteger(i);
      itens.FieldByName("PRODUTO").SetAsString(QStringLiteral("PRODUTO %1").arg(i));
      itens.Post();
    }
  }

  // Declared before the datasets, which hold a pointer to its connection: members are destroyed in
  // reverse order, so the datasets go first.
  TestDatabase db = TestDatabase::empty();
  ClientDataSet pedidos{&*db, "Tb_Pedido"};
  ClientDataSet itens{&*db, "Tb_Item"};
};

TEST_F(DataSetInUnit, TheChangeLogWaitsForTheCommitOfTheUnit) {
  cacheDocument();
  {
    TransactionScope scope(*db);
    // The order must go before its items: the foreign key would refuse an item whose order is not
    // there yet.
    ASSERT_TRUE(pedidos.ApplyUpdates());
    ASSERT_TRUE(itens.ApplyUpdates());
    // A plain statement on the same connection joins the unit, so it must be stored or undone
    // together with the applied rows.
    db->execute("INSERT INTO TESTE_LOG VALUES ('PEDIDO 3')");
    // sent, not stored: the cached changes are still there
    EXPECT_EQ(itens.ChangeCount(), 3);
    EXPECT_EQ(pedidos.ChangeCount(), 1);
    // The appended order 3 becomes the current row and stays so past the commit, where its status
    // is read again without a reopen.
    pedidos.Last();
    EXPECT_EQ(pedidos.RecordUpdateStatus(), UpdateStatus::Inserted);
    EXPECT_EQ(committed("SELECT COUNT(*) FROM TESTE_ITEM"), 0);
    scope.commit();
  }
  EXPECT_EQ(itens.ChangeCount(), 0);
  EXPECT_EQ(pedidos.ChangeCount(), 0);
  EXPECT_EQ(pedidos.RecordUpdateStatus(), UpdateStatus::Unmodified);
  EXPECT_EQ(committed("SELECT COUNT(*) FROM TESTE_ITEM WHERE CDPEDIDO = 3"), 3);
  EXPECT_EQ(committed("SELECT COUNT(*) FROM TESTE_PEDIDO"), 3);
  EXPECT_EQ(committed("SELECT COUNT(*) FROM TESTE_LOG"), 1);

  // the rows are known as stored: a later edit is an update of them
  itens.First();
  itens.Edit();
  itens.FieldByName("PRODUTO").SetAsString("TROCADO");
  itens.Post();
  // The old value is the text the unit stored, which shows that the commit made the inserted
  // values the new base for later edits.
  EXPECT_EQ(itens.FieldByName("PRODUTO").OldValue().asString(), "PRODUTO 1");
  ASSERT_TRUE(itens.ApplyUpdates());
  EXPECT_EQ(committed("SELECT COUNT(*) FROM TESTE_ITEM WHERE PRODUTO = 'TROCADO'"), 1);
}

TEST_F(DataSetInUnit, AnUndoneUnitLeavesTheCachedChangesAsTheyWere) {
  struct Case {
    const char* name;
    // Runs while the scope is still open, after both applies succeeded, and decides how the unit
    // fails to be stored.
    std::function<void(Connection&, TransactionScope&)> after;  // what follows the applies
  };
  const std::vector<Case> cases = {
      {"an exception", [](Connection&, TransactionScope&) { throw std::runtime_error("falha ao gravar o documento"); }},
      {"a later statement that fails",
       [](Connection& c, TransactionScope& scope) {
         c.execute("INSERT INTO TESTE_LOG VALUES ('REPETIDO')");
         EXPECT_THROW(c.execute("INSERT INTO TESTE_LOG VALUES ('REPETIDO')"), DbError);
         // The failed insert was caught, yet the unit must still refuse to commit; otherwise a
         // swallowed error would store part of the document.
         EXPECT_THROW(scope.commit(), DbError);
       }},
      {"a rollback", [](Connection&, TransactionScope& scope) { scope.rollback(); }},
      {"no commit", [](Connection&, TransactionScope&) {}},
  };
  // Cached once, outside the loop: each case applies the same changes again, so it also depends on
  // the case before having left them intact.
  cacheDocument();
  // an edit and a delete of stored rows too
  pedidos.First();
  pedidos.Edit();
  pedidos.FieldByName("TOTAL").SetAsInteger(11);
  pedidos.Post();
  pedidos.Next();
  // The current row is order 2 here. With the insert of 3 and the edit of 1, the orders' log now
  // holds three changes.
  pedidos.Delete();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    try {
      // The scope lives inside the try block, so its destructor has ended the unit before the
      // checks below run, whether the case threw or returned.
      TransactionScope scope(*db);
      ASSERT_TRUE(pedidos.ApplyUpdates());
      ASSERT_TRUE(itens.ApplyUpdates());
      k.after(*db, scope);
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(db->inTransaction());
    // With the unit over, the same connection must see the starting state again: no items, two
    // orders and the old total of 10.
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM TESTE_ITEM").asInt(), 0);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM TESTE_PEDIDO").asInt(), 2);
    EXPECT_EQ(db->scalar("SELECT TOTAL FROM TESTE_PEDIDO WHERE CDPEDIDO = 1").asDecimal(), Decimal(10));
    // the three inserts are still cached, the edit keeps its old value, the delete is still logged
    EXPECT_EQ(itens.ChangeCount(), 3);
    EXPECT_EQ(Texts(itens, "PRODUTO"), (std::vector<QString>{"PRODUTO 1", "PRODUTO 2", "PRODUTO 3"}));
    EXPECT_EQ(pedidos.ChangeCount(), 3);
    // Order 2 stays hidden because its delete is still pending, though the row is back in the
    // table.
    EXPECT_EQ(Codes(pedidos, "CDPEDIDO"), (std::vector<int>{1, 3}));
    pedidos.First();
    EXPECT_EQ(pedidos.RecordUpdateStatus(), UpdateStatus::Modified);
    EXPECT_EQ(pedidos.FieldByName("TOTAL").AsDecimal(), Decimal(11));
    EXPECT_EQ(pedidos.FieldByName("TOTAL").OldValue().asDecimal(), Decimal(10));
    pedidos.Last();
    EXPECT_EQ(pedidos.RecordUpdateStatus(), UpdateStatus::Inserted);
  }

  // the same changes go through in an apply of their own
  ASSERT_TRUE(pedidos.ApplyUpdates());
  ASSERT_TRUE(itens.ApplyUpdates());
  EXPECT_EQ(itens.ChangeCount(), 0);
  EXPECT_EQ(pedidos.ChangeCount(), 0);
  EXPECT_EQ(committed("SELECT COUNT(*) FROM TESTE_ITEM WHERE CDPEDIDO = 3"), 3);
  EXPECT_EQ(committed("SELECT COUNT(*) FROM TESTE_PEDIDO WHERE CDPEDIDO = 2"), 0);
  EXPECT_EQ(committed("SELECT COUNT(*) FROM TESTE_PEDIDO WHERE CDPEDIDO = 1 AND TOTAL = 11"), 1);
}

TEST_F(DataSetInUnit, AfterAnUndoneUnitTheChangesCanBeCancelled) {
  pedidos.First();
  pedidos.Edit();
  pedidos.FieldByName("CLIENTE").SetAsString("JOAO ALTERADO");
  pedidos.Post();
  appendPedido(3, "JOANA");
  {
    TransactionScope scope(*db);
    // The scope closes with no commit, which undoes the insert and the edit just sent.
    ASSERT_TRUE(pedidos.ApplyUpdates());
  }
  // Cancelling after the undo drops the appended order 3 and gives order 1 its original name back.
  pedidos.CancelUpdates();
  EXPECT_EQ(pedidos.ChangeCount(), 0);
  EXPECT_EQ(Texts(pedidos, "CLIENTE"), (std::vector<QString>{"JOAO", "MARIA"}));
  // With nothing left in the log, an apply still reports success.
  EXPECT_TRUE(pedidos.ApplyUpdates());
  EXPECT_EQ(committed("SELECT COUNT(*) FROM TESTE_PEDIDO WHERE CLIENTE = 'JOAO'"), 1);
}

TEST_F(DataSetInUnit, ADatasetGoneBeforeTheUnitEndsIsNotCalledBack) {
  for (bool commit : {true, false}) {
    SCOPED_TRACE(commit ? "commit" : "rollback");
    const int codigo = commit ? 10 : 11;
    // Declared outside the inner block, so the dataset below is destroyed while the unit is still
    // open and the scope ends it afterwards.
    TransactionScope scope(*db);
    {
      auto ds = std::make_unique<ClientDataSet>(&*db);
      ds->SetCommandText("SELECT * FROM TESTE_PEDIDO");
      ds->Open();
      ds->Append();
      ds->FieldByName("CDPEDIDO").SetAsInteger(codigo);
      ds->Post();
      ASSERT_TRUE(ds->ApplyUpdates());
    }
    // Adds order 20 in the commit round and 21 in the rollback round, clear of the 10 and 11 sent
    // by the destroyed dataset.
    appendPedido(codigo + 10, "OUTRO");  // a dataset still alive hears of the end
    ASSERT_TRUE(pedidos.ApplyUpdates());
    if (commit) scope.commit();
    else scope.rollback();
    // After the rollback order 21 is still cached as an insert, and the apply further down sends
    // it again along with order 30.
    EXPECT_EQ(pedidos.ChangeCount(), commit ? 0 : 1);
    // The destroyed dataset's row follows the unit all the same: 10 is stored, 11 is not.
    EXPECT_EQ(committed("SELECT COUNT(*) FROM TESTE_PEDIDO WHERE CDPEDIDO = " + std::to_string(codigo)),
              commit ? 1 : 0);
  }
  // a dataset closed before the end forgets what it sent
  TransactionScope scope(*db);
  appendPedido(30, "FECHADO");
  ASSERT_TRUE(pedidos.ApplyUpdates());
  pedidos.Close();
  scope.rollback();
  pedidos.Open();
  EXPECT_EQ(pedidos.ChangeCount(), 0);
  // Only the commit round left rows behind: 10 from the destroyed dataset and 20 from this one.
  // Orders 21 and 30 were undone, and closing dropped them from the cache.
  EXPECT_EQ(Codes(pedidos, "CDPEDIDO"), (std::vector<int>{1, 2, 10, 20}));
}

TEST_F(DataSetInUnit, AnotherApplyInTheSameUnitSendsOnlyWhatChangedSince) {
  // The commit round has to remove what it stored, since the rollback round inserts the same keys
  // and expects to start from orders 1 and 2.
  for (bool commit : {true, false}) {
    SCOPED_TRACE(commit ? "commit" : "rollback");
    {
      TransactionScope scope(*db);
      appendPedido(3, "JOANA");
      appendPedido(4, "SOBRA");
      ASSERT_TRUE(pedidos.ApplyUpdates());
      // the header again, once its total is known; a row taken out again; a new one
      pedidos.Locate("CDPEDIDO", 3);
      pedidos.Edit();
      pedidos.FieldByName("TOTAL").SetAsInteger(33);
      pedidos.Post();
      pedidos.Locate("CDPEDIDO", 4);
      pedidos.Delete();
      appendPedido(5, "NOVO");
      // This second apply has to send an update of 3, a delete of 4 and an insert of 5. Sending
      // the insert of 3 again would break the primary key.
      const ApplyResult r = pedidos.ApplyUpdates();
      ASSERT_TRUE(r) << r.message.toStdString();  // the first inserts are not sent twice
      EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM TESTE_PEDIDO").asInt(), 4);  // 1, 2, 3 and 5
      EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM TESTE_PEDIDO WHERE CDPEDIDO = 3 AND TOTAL = 33").asInt(), 1);
      EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM TESTE_PEDIDO WHERE CDPEDIDO = 5").asInt(), 1);
      if (commit) scope.commit();
    }
    if (commit) {
      EXPECT_EQ(pedidos.ChangeCount(), 0);
      EXPECT_EQ(committed("SELECT COUNT(*) FROM TESTE_PEDIDO WHERE CDPEDIDO IN (3, 5)"), 2);
      EXPECT_EQ(committed("SELECT COUNT(*) FROM TESTE_PEDIDO WHERE CDPEDIDO = 4"), 0);
      // Clears the table for the next round. Order 4 is appended and deleted without an apply
      // between, so the two cancel out and only the deletes of 3 and 5 matter.
      pedidos.Locate("CDPEDIDO", 3);
      pedidos.Delete();
      appendPedido(4, "SOBRA");  // taken out again: it was not stored
      pedidos.Locate("CDPEDIDO", 4);
      pedidos.Delete();
      pedidos.Locate("CDPEDIDO", 5);
      pedidos.Delete();
      ASSERT_TRUE(pedidos.ApplyUpdates());
    } else {
      // as before the first apply: three inserts with their latest values
      EXPECT_EQ(pedidos.ChangeCount(), 2);
      // Order 4 was inserted and deleted within the undone unit, so it leaves no change behind;
      // the two still pending are the inserts of 3 and 5.
      EXPECT_EQ(Codes(pedidos, "CDPEDIDO"), (std::vector<int>{1, 2, 3, 5}));
      pedidos.Locate("CDPEDIDO", 3);
      // Order 3 must be an insert again, not an update, because the undo took its row out of the
      // table; its later total of 33 is kept.
      EXPECT_EQ(pedidos.RecordUpdateStatus(), UpdateStatus::Inserted);
      EXPECT_EQ(pedidos.FieldByName("TOTAL").AsDecimal(), Decimal(33));
      EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM TESTE_PEDIDO").asInt(), 2);
    }
  }
}

TEST_F(DataSetInUnit, ChangesAfterTheApplyStayCachedAgainstWhatTheUnitStored) {
  appendPedido(3, "JOANA");
  appendPedido(4, "SOBRA");
  {
    TransactionScope scope(*db);
    ASSERT_TRUE(pedidos.ApplyUpdates());
    // From here on the changes are made after the apply and are never sent in this unit, so the
    // commit does not store them.
    pedidos.Locate("CDPEDIDO", 3);
    pedidos.Edit();
    pedidos.FieldByName("CLIENTE").SetAsString("JOANA PRADO");
    pedidos.Post();
    pedidos.Locate("CDPEDIDO", 4);
    pedidos.Delete();
    scope.commit();
  }
  // stored as sent; the edit and the delete made since are what is left to send
  EXPECT_EQ(committed("SELECT COUNT(*) FROM TESTE_PEDIDO WHERE CDPEDIDO IN (3, 4)"), 2);
  // One edit of 3 and one delete of 4. The delete does not cancel against the insert, since the
  // commit stored that row and it must still be removed.
  EXPECT_EQ(pedidos.ChangeCount(), 2);
  pedidos.Locate("CDPEDIDO", 3);
  // Modified rather than Inserted, so the next apply updates the stored row instead of inserting
  // its key a second time.
  EXPECT_EQ(pedidos.RecordUpdateStatus(), UpdateStatus::Modified);
  EXPECT_EQ(pedidos.FieldByName("CLIENTE").OldValue().asString(), "JOANA");
  ASSERT_TRUE(pedidos.ApplyUpdates());
  EXPECT_EQ(pedidos.ChangeCount(), 0);
  EXPECT_EQ(committed("SELECT COUNT(*) FROM TESTE_PEDIDO WHERE CDPEDIDO = 4"), 0);
  EXPECT_EQ(committed("SELECT COUNT(*) FROM TESTE_PEDIDO WHERE CLIENTE = 'JOANA PRADO'"), 1);
}

TEST_F(DataSetInUnit, AKeyFilledByTheDatabaseIsShownAtOnceAndEmptyAgainWhenUndone) {
  db->executeRaw("CREATE SEQUENCE TESTE_GEN_AVISO");
  db->executeRaw("CREATE TABLE TESTE_AVISO (ID INTEGER NOT NULL PRIMARY KEY, TEXTO VARCHAR(40))");
  // The trigger supplies a key only when none is sent, so the dataset learns the value from the
  // database during the apply.
  db->executeRaw(
      "CREATE TRIGGER TESTE_AVISO_BI FOR TESTE_AVISO BEFORE INSERT AS BEGIN "
      "IF (NEW.ID IS NULL) THEN NEW.ID = NEXT VALUE FOR TESTE_GEN_AVISO; END");
  ClientDataSet ds(&*db);
  ds.SetCommandText("SELECT * FROM TESTE_AVISO");
  ds.Open();
  ds.Append();
  ds.FieldByName("TEXTO").SetAsString("PRIMEIRO");
  ds.Post();
  {
    TransactionScope scope(*db);
    ASSERT_TRUE(ds.ApplyUpdates());
    EXPECT_EQ(ds.FieldByName("ID").AsInteger(), 1);  // the rest of the document may need it
  }
  // The undone key is taken back along with the row, so the next apply sends a null and the
  // trigger draws a new number.
  EXPECT_TRUE(ds.FieldByName("ID").IsNull());
  EXPECT_EQ(ds.RecordUpdateStatus(), UpdateStatus::Inserted);
  ASSERT_TRUE(ds.ApplyUpdates());
  // Sequences stand outside transaction control: the undone unit used up 1, so the retry gets 2.
  EXPECT_EQ(ds.FieldByName("ID").AsInteger(), 2);  // the sequence does not go back
  EXPECT_EQ(committed("SELECT COUNT(*) FROM TESTE_AVISO WHERE ID = 2"), 1);
}

}  // namespace
}  // namespace plat
