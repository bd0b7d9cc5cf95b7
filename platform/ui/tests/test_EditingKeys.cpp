// The editing keys inside a text box or a grid against a menu command that carries the same key:
// the control does with the key what every Qt control does, the command runs from elsewhere in
// the window. Every key goes as the keyboard sends it (the shortcut step first, then the press).
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <map>

#include "platform/ui/Form.h"

using namespace plat;

namespace {

// A window with a text box, a grid and a button, and menu commands on Ctrl+A, Ctrl+C, Ctrl+V,
// Ctrl+X, Ctrl+Z, Home, End and Shift+Left, each counting its runs.
struct Janela {
  Form form;
  QLineEdit* box = new QLineEdit(&form);
  QTableWidget* grid = new QTableWidget(3, 3, &form);
  QPushButton* button = new QPushButton(QStringLiteral("OK"), &form);
  std::map<QString, int> runs;

  Janela() {
    auto* l = new QVBoxLayout(&form);
    l->addWidget(box);
    l->addWidget(grid);
    l->addWidget(button);
    button->setFocusPolicy(Qt::StrongFocus);
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) grid->setItem(r, c, new QTableWidgetItem(QStringLiteral("%1%2").arg(r).arg(c)));
    for (const char* k : {"Ctrl+A", "Ctrl+C", "Ctrl+V", "Ctrl+X", "Ctrl+Z", "Home", "End", "Shift+Left"}) {
      auto* a = new QAction(QString::fromLatin1(k), &form);
      a->setShortcut(QKeySequence(QString::fromLatin1(k)));
      a->setShortcutContext(Qt::WindowShortcut);
      form.addAction(a);
      QObject::connect(a, &QAction::triggered, [this, k] { ++runs[QString::fromLatin1(k)]; });
    }
    form.resize(400, 300);
    form.show();
    form.activateWindow();
  }
  int total() const {
    int n = 0;
    for (const auto& [k, v] : runs) n += v;
    return n;
  }
};

void press(QWidget* w, const char* key) {
  const QKeyCombination c = QKeySequence(QString::fromLatin1(key))[0];
  QTest::keyClick(w, c.key(), c.keyboardModifiers());
}

}  // namespace

TEST(EditingKeys, InsideATextBoxTheBoxEditsAndNoMenuCommandRuns) {
  Janela j;
  ASSERT_TRUE(QTest::qWaitForWindowActive(&j.form));
  j.box->setFocus();
  QTest::keyClicks(j.box, QStringLiteral("arroz tipo"));
  press(j.box, "Home");
  EXPECT_EQ(j.box->cursorPosition(), 0);
  press(j.box, "End");
  EXPECT_EQ(j.box->cursorPosition(), 10);
  press(j.box, "Shift+Left");
  press(j.box, "Shift+Left");
  press(j.box, "Shift+Left");
  press(j.box, "Shift+Left");
  EXPECT_EQ(j.box->selectedText(), QStringLiteral("tipo"));
  press(j.box, "Ctrl+X");
  EXPECT_EQ(j.box->text(), QStringLiteral("arroz "));
  press(j.box, "Ctrl+Z");
  EXPECT_EQ(j.box->text(), QStringLiteral("arroz tipo"));
  press(j.box, "Ctrl+A");
  EXPECT_EQ(j.box->selectedText(), QStringLiteral("arroz tipo"));
  press(j.box, "Ctrl+C");
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("arroz tipo"));
  press(j.box, "End");
  press(j.box, "Ctrl+V");
  EXPECT_EQ(j.box->text(), QStringLiteral("arroz tipoarroz tipo"));
  EXPECT_EQ(j.total(), 0);
  EXPECT_EQ(QApplication::focusWidget(), j.box);
}

TEST(EditingKeys, InsideAGridTheGridMovesSelectsAndCopiesAndNoMenuCommandRuns) {
  Janela j;
  ASSERT_TRUE(QTest::qWaitForWindowActive(&j.form));
  j.grid->setFocus();
  j.grid->setCurrentCell(1, 1);
  press(j.grid, "Home");
  EXPECT_EQ(j.grid->currentColumn(), 0);
  press(j.grid, "End");
  EXPECT_EQ(j.grid->currentColumn(), 2);
  press(j.grid, "Ctrl+C");
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("12"));
  press(j.grid, "Ctrl+A");
  EXPECT_EQ(j.grid->selectedItems().size(), 9);
  for (const char* k : {"Ctrl+V", "Ctrl+X", "Ctrl+Z", "Shift+Left"}) press(j.grid, k);
  EXPECT_EQ(j.total(), 0);
  EXPECT_EQ(QApplication::focusWidget(), j.grid);
}

TEST(EditingKeys, ElsewhereInTheWindowTheMenuCommandsRun) {
  Janela j;
  ASSERT_TRUE(QTest::qWaitForWindowActive(&j.form));
  j.button->setFocus();
  for (const char* k : {"Ctrl+A", "Ctrl+C", "Ctrl+V", "Ctrl+X", "Ctrl+Z", "Home", "End", "Shift+Left"}) {
    press(j.button, k);
    EXPECT_EQ(j.runs[QString::fromLatin1(k)], 1) << k;
  }
}
