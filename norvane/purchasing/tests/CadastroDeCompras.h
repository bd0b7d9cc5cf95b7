#pragma once
// A purchasing register under test: the register fixture of the core tests plus the feature
// switches of CONFIGUSA, the main window's connection on the test's database (the registers that
// other windows open through the form factory use it), and the purchase invoices of the use
// checks, created in the test's own database while the goods receipt has not brought them.
#include <string>

#include "norvane/core/tests/CadastroDeTeste.h"
#include "norvane/core/tests/ImpressaoQt.h"
#include "platform/db/Connection.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/testing/ScriptedDialogs.h"

template <class TFormulario>
class TTesteDeCompras : public TTesteDeCadastro<TFormulario> {
 protected:
  using TTesteDeCadastro<TFormulario>::db;
  using TTesteDeCadastro<TFormulario>::principal;

  // A box that no test expects fails the test instead of waiting for a click.
  plat::test::ScriptedDialogs semCaixas;

  void SetUp() override { this->IniciaPrincipal(); }

  // The user's choice of an item of a lookup, by its text.
  static void escolhe(plat::DBLookupCombo* Lista, const QString& Texto) {
    const int i = Lista->findText(Texto);
    Lista->setCurrentIndex(i);
    emit Lista->activated(i);
  }

  // A feature switch on or off (its row in CONFIGUSA), read by the window at creation.
  void liga(const char* nome, const char* ver = "S") {
    if (db->execute("UPDATE CONFIGUSA SET VER = :V WHERE NOMECAMPO = :N", {{"N", nome}, {"V", ver}}).rowsAffected == 0)
      db->execute("INSERT INTO CONFIGUSA (CDCONFIGUSA, NOMECAMPO, VER) VALUES (1, :N, :V)", {{"N", nome}, {"V", ver}});
  }
  void apaga(const char* nome) { db->execute("DELETE FROM CONFIGUSA WHERE NOMECAMPO = :N", {{"N", nome}}); }
  // The main window on a second connection to the test's database, its switches read again.
  void conectaPrincipal() {
    principal->DB_Norvane = plat::Connection::attach(db.options());
    principal->tb_configusa.Close();
    principal->tb_configusa.SetConnection(&principal->DB_Norvane);
    principal->tb_configusa.Open();
  }
  // The switches read again, then the register opened as a listed child window.
  void abreRegistro() {
    if (!principal->DB_Norvane.isOpen()) conectaPrincipal();
    principal->tb_configusa.Close();
    principal->tb_configusa.Open();
    this->abre(true);
  }
  // The purchase invoices that name suppliers, carriers, operation types and series.
  // The table is in the database once purchasing creates it; the columns these registers look at
  // are added where it lacks them.
  void criaNotaCompra() {
    if (db->scalar("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'NOTACOMPRA'").asInt() == 0) {
      db->executeRaw(
          "CREATE TABLE NOTACOMPRA (CDNOTACOMPRA INTEGER NOT NULL PRIMARY KEY, NUMNOTA INTEGER, CDFORNECEDOR INTEGER, "
          "CDTRANSPORTADORA INTEGER, CDTIPOOP SMALLINT, CDSERIE SMALLINT)");
      return;
    }
    for (const char* coluna : {"CDFORNECEDOR", "CDTRANSPORTADORA", "CDTIPOOP", "CDSERIE"})
      if (db->scalar("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'NOTACOMPRA' "
                     "AND RDB$FIELD_NAME = :C",
                     {{"C", QString::fromLatin1(coluna)}})
              .asInt() == 0)
        db->executeRaw("ALTER TABLE NOTACOMPRA ADD " + std::string(coluna) + " SMALLINT");
  }
  void notaCompra(int numero, const char* coluna, int codigo) {
    db->execute("INSERT INTO NOTACOMPRA (CDNOTACOMPRA, NUMNOTA, " + std::string(coluna) + ") VALUES (:C, :N, :V)",
                {{"C", numero}, {"N", numero}, {"V", codigo}});
  }
  long long conta(const std::string& tabela) { return db->scalar("SELECT COUNT(*) FROM " + tabela).asInt(); }
};
