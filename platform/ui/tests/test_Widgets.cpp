/*
 * Checks the panel, status bar, wait box, window colour and page tabs by setting state through
 * their calls and reading it back at once, with no event loop run in between. Each test builds its
 * own widget on the stack, so the tests share nothing and their order is free. Child controls and
 * pages made with new go with the parent widget.
 */
#include <QLineEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "platform/ui/Panel.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/WaitBox.h"

using namespace plat;

TEST(Panel, DisablingThePanelDisablesItsControlsAndEnablingGivesThemBack) {
  Panel p;
  auto* l = new QVBoxLayout(&p);
  auto* a = new QLineEdit(&p);
  auto* b = new QLineEdit(&p);
  l->addWidget(a);
  l->addWidget(b);
  b->setEnabled(false);  // a control disabled by itself stays so
  p.setEnabled(false);
  EXPECT_FALSE(a->isEnabled());
  p.setEnabled(true);
  EXPECT_TRUE(a->isEnabled());
  EXPECT_FALSE(b->isEnabled());
  p.setCaption("( Descrição = JOA )");
  EXPECT_EQ(p.caption(), "( Descrição = JOA )");
}

TEST(StatusBar, PanelsLeftToRight) {
  StatusBar s;
  // Fewer widths than texts are accepted: four texts still make four panels, and index 1 pairs
  // with 80.
  s.setPanels({"Utilize as seguintes Teclas de Atalho p/ as operações", "<F4> Inserir", "<F5> Alterar", ""},
              {0, 80});
  ASSERT_EQ(s.panelCount(), 4);
  EXPECT_EQ(s.panelText(1), "<F4> Inserir");
  EXPECT_EQ(s.panel(1)->width(), 80);
  s.setPanelText(3, "Registro 1 de 3");
  EXPECT_EQ(s.panelText(3), "Registro 1 de 3");
  s.setPanels({"só um"});
  EXPECT_EQ(s.panelCount(), 1);
}

TEST(StatusBar, SamePanelsTakeNewTextsAndAnotherWidthMakesThemAgain) {
  StatusBar s;
  s.setPanels({"<F4> Inserir", "<F5> Alterar"}, {80});
  // Kept to compare identity, since matching texts alone would not tell reused labels from new
  // ones.
  QLabel* primeiro = s.panel(0);
  s.setPanels({"<F7> Gravar", "<F8> Cancelar"}, {80});
  EXPECT_EQ(s.panel(0), primeiro);
  EXPECT_EQ(s.panelText(0), "<F7> Gravar");
  EXPECT_EQ(s.panelText(1), "<F8> Cancelar");
  // Same texts as before, so only the width, 80 to 120, differs.
  s.setPanels({"<F7> Gravar", "<F8> Cancelar"}, {120});
  EXPECT_EQ(s.panelCount(), 2);
  EXPECT_EQ(s.panel(0)->width(), 120);
}

TEST(WaitBox, BorderlessBoxWithItsTextCentredOnTheScreen) {
  WaitBox w;
  EXPECT_EQ(w.text(), "Aguarde ...");
  EXPECT_EQ(w.windowTitle(), "Aguarde ...");
  EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(w.isWindow());
  w.setText("Inicializando ...");
  w.showNow();
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.size(), QSize(244, 41));
  EXPECT_EQ(w.label()->size(), QSize(240, 30));
  EXPECT_EQ(w.label()->font().pixelSize(), 27);
  EXPECT_EQ(w.label()->objectName(), "Lb_texto");
  bool closed = false;
  // With no receiver object the lambda runs directly inside the signal, so the flag can be read
  // straight after close().
  QObject::connect(&w, &WaitBox::closed, [&] { closed = true; });
  w.close();
  EXPECT_TRUE(closed);
  EXPECT_FALSE(w.isVisible());
}

#include "platform/ui/Colors.h"
#include "platform/ui/PageControl.h"

TEST(Colors, WindowColourOfAContainer) {
  Panel p;
  // The lowest byte is red: 0xFFEFE0 splits into blue FF, green EF and red E0.
  SetWindowColor(&p, ColorFromBgr(0xFFEFE0));
  EXPECT_EQ(WindowColor(&p), QColor(0xE0, 0xEF, 0xFF));
  // Without this flag Qt does not paint a plain child widget's own background colour.
  EXPECT_TRUE(p.autoFillBackground());
}

TEST(PageControl, HighlightedPage) {
  PageControl pc;
  pc.addTab(new QWidget, "Consulta ");
  pc.addTab(new QWidget, "Cadastro ");
  pc.setPageHighlighted(1, true);
  EXPECT_TRUE(pc.isPageHighlighted(1));
  EXPECT_FALSE(pc.isPageHighlighted(0));
  // The highlight shows as the tab's text colour, taken from the palette.
  EXPECT_EQ(pc.tabBar()->tabTextColor(1), pc.palette().color(QPalette::Highlight));
  pc.setPageHighlighted(1, false);
  EXPECT_FALSE(pc.isPageHighlighted(1));
}
