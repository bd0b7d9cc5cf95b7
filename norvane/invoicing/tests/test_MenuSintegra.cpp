// The main menu's Sintegra entries open their windows: the Z reductions and the freight documents
// as windows, the Sintegra file and the inventory modally in their own mode.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_Principal.h"
#include "norvane/invoicing/USintegraCompleto.h"
#include "platform/db/Connection.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/ui/testing/ScriptedDialogs.h"

namespace {

TEST(MenuSintegra, OMenuAbreAsQuatroEntradas) {
  plat::test::TestDatabase db;
  plat::test::ScriptedDialogs dialogos;
  auto principal = std::make_unique<TFrmPrincipal>();
  principal->show();
  principal->DB_Norvane = plat::Connection::attach(db.options());
  for (auto [menu, classe] : {std::pair{"Lancar_Reducao_Z", "TFrmLancaReducaoZ"}, {"Lancar_Frete", "TFrmLancaFrete"}}) {
    SCOPED_TRACE(menu);
    ASSERT_TRUE(FormularioDisponivel(classe));
    principal->ExecutaMenu(menu);
    // QPointer turns null once the window is destroyed, which the check after close() relies on.
    QPointer<QWidget> w = Formulario(classe);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    w->close();
    // No event loop is running here, so a deletion queued by close() would stay pending; sending
    // the DeferredDelete events by hand carries it out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);
  }
  for (auto [menu, inventario] : {std::pair{"Gerar_Sintegra", false}, {"Gerar_Inventario", true}}) {
    SCOPED_TRACE(menu);
    bool abriu = false, botaoCerto = false;
    // The modal entries block inside ExecutaMenu, so the check is queued beforehand and runs from
    // the window's own event loop. Both flags stay false if the window is not found.
    QTimer::singleShot(0, [&, inventario = inventario] {
      if (auto* f = qobject_cast<TFrmSintegraCompleto*>(Formulario(QStringLiteral("TFrmSintegraCompleto")))) {
        abriu = f->isVisible();
        botaoCerto = f->BT_INVENTARIO->isVisibleTo(f) == inventario && f->BT_Gerar->isVisibleTo(f) != inventario;
        // Closing the window ends its modal loop; without this ExecutaMenu would not return.
        f->close();
      }
    });
    principal->ExecutaMenu(menu);
    EXPECT_TRUE(abriu);
    EXPECT_TRUE(botaoCerto);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // The mode is a global that would outlast this test, so it goes back to 0.
  SintegraModoInventario = 0;
  principal->DB_Norvane.close();
}

}  // namespace
