#pragma once
// A register form under test: a database of its own, the main window shown (it gives the
// required-fields warning and the window list), and the register opened as the menu opens it, a
// child window of the main window. Keys go to the control that has the focus, as the user types.
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "TeclasDeTeste.h"
#include "norvane/core/U_Principal.h"
#include "platform/db/testing/TestDatabase.h"

template <class TFormulario>
class TTesteDeCadastro : public ::testing::Test {
 protected:
  plat::test::TestDatabase db;
  std::unique_ptr<TFrmPrincipal> principal;
  QPointer<TFormulario> f;

  // The main window, shown and active (its connection stays closed: the register gets the test's).
  void IniciaPrincipal() {
    principal = std::make_unique<TFrmPrincipal>();
    principal->show();
    principal->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(principal.get()));
  }
  void TearDown() override {
    if (f) delete f.data();
    principal.reset();
  }
  // Opens the register as a child window; Listada: numbered in the "&Janela" list as well.
  void abre(bool Listada = false) {
    f = new TFormulario(&db.connection());
    if (Listada) principal->RegistraJanela(f);
    principal->MostraFilha(f);
    principal->AreaJanelas()->setActiveSubWindow(f->mdiFrame());
    QApplication::processEvents();
  }
  void tecla(int k, Qt::KeyboardModifiers m = {}) {
    QWidget* alvo = QApplication::focusWidget() ? QApplication::focusWidget() : f.data();
    PressionaTecla(alvo, k, m);
  }
  void digita(const char* texto) { QTest::keyClicks(QApplication::focusWidget(), texto); }
  // Runs the deferred deletions (a window that freed itself is gone afterwards).
  static void Libera() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};
