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

TEST(WaitBox, BorderlessBoxWithItsTextCentredOnTheScreen) {
  WaitBox w;
  EXPECT_EQ(w.text(), "Aguarde ...");
  EXPECT_EQ(w.windowTitle(), "Aguarde ...");
  EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(w.isWindow());
  w.setText("Inicializado ...");
  w.showNow();
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.size(), QSize(244, 41));
  EXPECT_EQ(w.label()->size(), QSize(240, 30));
  EXPECT_EQ(w.label()->font().pixelSize(), 27);
  EXPECT_EQ(w.label()->objectName(), "Lb_texto");
  bool closed = false;
  QObject::connect(&w, &WaitBox::closed, [&] { closed = true; });
  w.close();
  EXPECT_TRUE(closed);
  EXPECT_FALSE(w.isVisible());
}
