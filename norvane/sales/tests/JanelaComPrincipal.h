#pragma once
// The fixture of the delivery windows' tests: a database of its own, scripted message boxes and
// the main window shown; and the check that a menu item opens its window.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <memory>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/ui/testing/ScriptedDialogs.h"

namespace teste_entregas {

struct JanelaComPrincipal : ::testing::Test {
  plat::test::TestDatabase db;
  plat::test::ScriptedDialogs dialogos;
  std::unique_ptr<TFrmPrincipal> principal;
  void SetUp() override {
    principal = std::make_unique<TFrmPrincipal>();
    principal->show();
  }
  void TearDown() override { principal.reset(); }
  std::int64_t conta(const char* sql) { return db->scalar(sql).asInt(); }

  // The menu item opens the window of the class, shown; it is then closed.
  void MenuAbre(const char* Item, const char* Classe) {
    principal->DB_Norvane = plat::Connection::attach(db.options());
    principal->ExecutaMenu(QString::fromLatin1(Item));
    QPointer<QWidget> w = Formulario(QString::fromLatin1(Classe));
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    principal->DB_Norvane.close();
  }
};

}  // namespace teste_entregas
