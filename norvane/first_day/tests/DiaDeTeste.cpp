#include "DiaDeTeste.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QDir>
#include <iostream>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QPushButton>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/UPrimeiroUsuario.h"
#include "norvane/core/USplash.h"
#include "norvane/sales/U_ImpressaoPedido.h"
#include "norvane/core/tests/TeclasDeTeste.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_Login.h"
#include "norvane/core/U_PastaPrograma.h"
#include "norvane/nfe_services/tests/support/ServidorSefaz.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/Form.h"

// The shortcut step of a key, as the window system's keys take it.
Q_WIDGETS_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                                   const QString& text, bool autorep, ushort count);

namespace dia {

bool Espera(const std::function<bool()>& condicao, int ms) { return QTest::qWaitFor(condicao, ms); }

// The window of the control active, as the one the user works in.
void Ativa(QWidget* w) {
  QWidget* janela = w->window();
  if (janela->isActiveWindow()) return;
  janela->activateWindow();
  // A window over another form's window (a list the form opens) is made the active one as the
  // window system makes a new window active.
  if (!Espera([janela] { return janela->isActiveWindow(); }, 500)) QApplication::setActiveWindow(janela);
  ASSERT_TRUE(Espera([janela] { return janela->isActiveWindow(); })) << janela->objectName().toStdString() << " is not active";
}

QStringList& ControlesEsmagados() {
  static QStringList s;
  return s;
}

void Clica(QWidget* w) {
  ASSERT_TRUE(w);
  ASSERT_NO_FATAL_FAILURE(Ativa(w));
  ASSERT_TRUE(w->isVisible()) << w->objectName().toStdString() << " is not shown";
  ASSERT_TRUE(w->isEnabled()) << w->objectName().toStdString() << " is disabled";
  // A control squeezed below its size by the window's layout cannot be clicked: it is reached
  // with the keyboard instead, and listed.
  if (w->height() < qMin(w->minimumSizeHint().height(), 8) || w->height() <= 2) {
    QString nome = w->objectName();
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
      if (qobject_cast<plat::Form*>(p)) {
        nome = QString::fromLatin1(p->metaObject()->className()) + '.' + nome;
        break;
      }
    if (!ControlesEsmagados().contains(nome)) ControlesEsmagados() << nome;
    w->setFocus(Qt::TabFocusReason);
    return;
  }
  // A check box or a radio button takes the click on its box.
  const bool caixa = qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w);
  QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, caixa ? QPoint(8, w->height() / 2) : w->rect().center());
}

void Digita(QWidget* w, const QString& texto) {
  ASSERT_NO_FATAL_FAILURE(Clica(w));
  if (w->focusPolicy() != Qt::NoFocus) {
    ASSERT_TRUE(Espera([w] { return w->hasFocus() || w->isAncestorOf(QApplication::focusWidget()); }))
        << w->objectName().toStdString() << " did not take the focus (it went to "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : std::string("nothing"))
        << ") active " << w->isActiveWindow() << " popup " << (QApplication::activePopupWidget() != nullptr)
        << " aw " << (QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className() : "none")
        << " enabled " << w->isEnabled() << " ro " << (qobject_cast<QLineEdit*>(w) ? qobject_cast<QLineEdit*>(w)->isReadOnly() : false);
  }
  QWidget* alvo = QApplication::focusWidget() ? QApplication::focusWidget() : w;
  QTest::keyClick(alvo, Qt::Key_A, Qt::ControlModifier);
  Escreve(alvo, texto);
}

void Escreve(QWidget* w, const QString& texto) {
  for (QChar c : texto) {
    if (c.unicode() < 128) {
      QTest::keyClick(w, c.toLatin1());
      continue;
    }
    // A letter with an accent, as a Brazilian keyboard sends it: its text, no key of its own.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &release);
  }
}

void Tecla(int tecla, Qt::KeyboardModifiers mod, QWidget* w) {
  QWidget* alvo = w ? w : QApplication::focusWidget();
  if (!alvo) alvo = QApplication::activeWindow();
  ASSERT_TRUE(alvo) << "no control has the focus";
  // The shortcuts of the windows see the key first; then the control gets it as the keyboard
  // sends it, with a time of its own.
  QPointer<QWidget> destino = alvo;
  const QString texto = tecla == Qt::Key_Space ? QStringLiteral(" ") : QString();
  static ulong momento = 5000000;
  if (qt_sendShortcutOverrideEvent(alvo, ++momento, tecla, mod, texto, false, 1)) return;
  if (destino) PressionaTecla(destino, tecla, mod);
}

void Escolhe(QComboBox* combo, const QString& texto) {
  auto confere = [&] { return combo->currentText().startsWith(texto, Qt::CaseInsensitive); };
  QAbstractItemView* lista = combo->view();
  auto aberta = [lista] { return lista && lista->isVisible(); };
  // The list walked with the arrows and Enter taking the line.
  auto escolheNaLista = [&] {
    auto linha = [&] { return lista->currentIndex().data().toString(); };
    QTest::keyClick(lista, Qt::Key_Home);
    for (int i = 0; i <= combo->count() && !linha().startsWith(texto, Qt::CaseInsensitive); ++i)
      QTest::keyClick(lista, Qt::Key_Down);
    QTest::keyClick(lista, linha().startsWith(texto, Qt::CaseInsensitive) ? Qt::Key_Return : Qt::Key_Escape);
    Espera([&] { return !aberta(); }, 1000);
  };
  ASSERT_NO_FATAL_FAILURE(Clica(combo));
  if (aberta()) escolheNaLista();
  // Without a list of its own (or a list opened by the arrow key), the arrows on the combo.
  for (int i = 0; i <= combo->count() + 1 && !confere(); ++i) {
    QTest::keyClick(combo, Qt::Key_Down);
    if (aberta()) escolheNaLista();
  }
  if (aberta()) QTest::keyClick(lista, Qt::Key_Escape);
  // The window of the combo active again once the list is gone.
  QWidget* janela = combo->window();
  if (!Espera([janela] { return QApplication::activeWindow() == janela; }, 1000)) {
    janela->activateWindow();
    Espera([janela] { return QApplication::activeWindow() == janela; }, 2000);
  }
  ASSERT_TRUE(confere()) << combo->objectName().toStdString() << " has no line " << texto.toStdString() << " (shows "
                         << combo->currentText().toStdString() << ")";
}

void MenuDaLista(QAbstractItemView* lista, const QModelIndex& linha, QMenu* menu) {
  QWidget* area = lista->viewport();
  const QRect r = lista->visualRect(linha);
  const QPoint ponto = r.isValid() ? r.center() : QPoint(20, 10);
  QTest::mouseClick(area, Qt::RightButton, Qt::NoModifier, ponto);
  if (!Espera([menu] { return menu->isVisible(); }, 500)) {
    // The menu event the window system makes of that click.
    QContextMenuEvent evento(QContextMenuEvent::Mouse, ponto, area->mapToGlobal(ponto));
    QApplication::sendEvent(area, &evento);
  }
  ASSERT_TRUE(Espera([menu] { return menu->isVisible(); })) << "the list's menu did not open";
}

void MostraAba(QWidget* w) {
  // From the outer tabs in: a click on the tab of each page that holds the control.
  std::vector<std::pair<QTabWidget*, QWidget*>> abas;
  for (QWidget* p = w; p && p->parentWidget(); p = p->parentWidget())
    if (auto* pilha = qobject_cast<QStackedWidget*>(p->parentWidget()))
      if (auto* t = qobject_cast<QTabWidget*>(pilha->parentWidget())) abas.insert(abas.begin(), {t, p});
  for (auto [t, pagina] : abas) {
    if (t->currentWidget() == pagina) continue;
    const int i = t->indexOf(pagina);
    ASSERT_GE(i, 0);
    QTabBar* barra = t->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, Qt::NoModifier, barra->tabRect(i).center());
    ASSERT_TRUE(Espera([t, pagina] { return t->currentWidget() == pagina; }, 2000))
        << "the tab " << t->tabText(i).toStdString() << " did not open";
  }
}

void Preenche(QWidget* janela, const std::vector<TCampo>& campos) {
  for (const TCampo& c : campos) {
    auto* w = Filho<QWidget>(janela, c.Nome);
    ASSERT_TRUE(w);
    ASSERT_NO_FATAL_FAILURE(MostraAba(w));
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
      ASSERT_NO_FATAL_FAILURE(Escolhe(combo, c.Texto)) << c.Nome.toStdString();
    } else {
      ASSERT_NO_FATAL_FAILURE(Digita(w, c.Texto)) << c.Nome.toStdString();
    }

  }
}

plat::Decimal Dec(const char* texto) { return plat::Decimal::fromString(texto); }

// ---- The fixture --------------------------------------------------------------------------------

void TDiaDaLoja::SetUp() {
  plat::test::prepareEmbeddedEngine();
  // The authority's peer is a process of its own, started before any database file is open so
  // that it holds none of them.
  sefaz = std::make_unique<nfe::test::ServidorSefaz>();
  pasta_ = QString::fromStdString(plat::test::makeTempFolder("norvane-dia").string()) + '/';
  qputenv("NORVANE_HOME", pasta_.toUtf8());
  plat::Clock::set(QDate(2026, 12, 17), QTime(8, 30));
  dialogos = std::make_unique<plat::test::ScriptedDialogs>();
  modais = std::make_unique<plat::test::ModalScript>();
  // The order printouts are read instead of previewed.
  DefineDestinoLayout([this](const plat::LayoutDocument&, TSaidaImpressao, const QString& Legenda) { Impressos << Legenda; });
  DefineDestinoTexto([this](const plat::TextDocument&, TSaidaImpressao, const QString&) { Impressos << QStringLiteral("texto"); });
}

namespace {
// The boxes of the shut-down after a failed step: each answered Yes (or OK), so that the windows
// left open close.
class TRespondeSim final : public plat::DialogService {
 public:
  plat::DialogResult message(plat::DialogKind, const QString&, const QString&, plat::DialogButtons) override {
    return plat::DialogResult::Yes;
  }
  std::optional<QString> input(const QString&, const QString&, const QString& inicial, bool) override {
    return inicial;
  }
};
}  // namespace

void TDiaDaLoja::TearDown() {
  if (!ControlesEsmagados().isEmpty())
    std::cout << "Controls squeezed below their size (reached with the keyboard): "
              << ControlesEsmagados().join(QStringLiteral(", ")).toStdString() << std::endl;
  if (HasFailure()) {
    dialogos.reset();
    modais.reset();
    TRespondeSim sim;
    plat::DialogService* anterior = plat::SetDialogService(&sim);
    plat::test::ModalScript fecha;  // a modal form of the shut-down fails nothing more
    Encerra();
    plat::SetDialogService(anterior);
  }
  Encerra();
  sefaz.reset();
  DefineDestinoLayout({});
  DefineDestinoTexto({});
  modais.reset();
  dialogos.reset();
  plat::Clock::reset();
  qunsetenv("NORVANE_HOME");
  QDir(pasta_).removeRecursively();
}

void TDiaDaLoja::Inicia(bool Primeira) {
  principal = std::make_unique<TFrmPrincipal>();
  if (Primeira) {
    modais->then<TFrmPrimeiroUsuario>([this](TFrmPrimeiroUsuario* f) {
      Digita(f->E_Login, QStringLiteral("dono"));
      Digita(f->E_Senha, QStringLiteral("abc123"));
      Digita(f->E_Confirma, QStringLiteral("abc123"));
      dialogos->expectInformation();
      Clica(f->B_Criar);
    });
  }
  modais->then<TFrm_Login>([](TFrm_Login* d) {
    Digita(d->E_Usuario, QStringLiteral("dono"));
    Tecla(Qt::Key_Return);
    Digita(d->E_Senha, QStringLiteral("abc123"));
    Tecla(Qt::Key_Return);
  });
  ASSERT_TRUE(IniciaPrograma(*principal));
  ASSERT_EQ(modais->pending(), 0);
  principal->resize(1366, 768);
  principal->show();
  principal->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(principal.get()));
}

void TDiaDaLoja::Encerra() {
  FechaSplash();
  if (principal) {
    principal->FecharTodas1Click();
    principal.reset();
  }
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
}

void TDiaDaLoja::Menu(const QString& item) {
  QAction* alvo = principal->ItemDeMenu(item);
  ASSERT_TRUE(alvo) << "no menu item " << item.toStdString();
  ASSERT_TRUE(alvo->isVisible()) << item.toStdString() << " is hidden";
  // The chain of menus from the bar down to the item.
  std::vector<QAction*> cadeia{alvo};
  for (QAction* a = alvo;;) {
    // The menu of the menu bar that holds it (the side bar's menus hold some items too).
    QMenu* dono = nullptr;
    for (QObject* o : a->associatedObjects())
      if (auto* m = qobject_cast<QMenu*>(o); m && m->objectName().endsWith(QLatin1String("_Menu"))) dono = m;
    if (!dono) break;
    a = dono->menuAction();
    cadeia.insert(cadeia.begin(), a);
  }
  QMenuBar* barra = principal->MainMenu1;
  ASSERT_TRUE(barra->actions().contains(cadeia.front())) << item.toStdString() << " is not under the menu bar";
  QTest::mouseClick(barra, Qt::LeftButton, Qt::NoModifier, barra->actionGeometry(cadeia.front()).center());
  QMenu* aberto = cadeia.front()->menu();
  ASSERT_TRUE(Espera([aberto] { return aberto->isVisible(); })) << "the menu did not open";
  for (size_t i = 1; i < cadeia.size(); ++i) {
    QAction* a = cadeia[i];
    QTest::keyClick(aberto, Qt::Key_Home);
    for (int n = 0; n <= aberto->actions().size() && aberto->activeAction() != a; ++n) QTest::keyClick(aberto, Qt::Key_Down);
    ASSERT_EQ(aberto->activeAction(), a) << a->objectName().toStdString() << " could not be reached";
    if (a->menu()) {
      QTest::keyClick(aberto, Qt::Key_Right);
      aberto = a->menu();
      ASSERT_TRUE(Espera([aberto] { return aberto->isVisible(); })) << a->objectName().toStdString() << " did not open";
    } else {
      QTest::keyClick(aberto, Qt::Key_Return);
    }
  }
  // The menus gone.
  ASSERT_TRUE(Espera([] { return !QApplication::activePopupWidget(); })) << "the menu stayed open";
}

void TDiaDaLoja::Foca(QWidget* janela) {
  ASSERT_TRUE(janela);
  auto dentro = [janela] {
    QWidget* foco = QApplication::focusWidget();
    return foco && (foco == janela || janela->isAncestorOf(foco));
  };
  ASSERT_NO_FATAL_FAILURE(Ativa(janela));
  if (Espera(dentro, 200)) return;
  // A click on the window's first control that takes a click, as the user does to work in it.
  for (QWidget* w : janela->findChildren<QWidget*>()) {
    if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus) && !qobject_cast<QAbstractButton*>(w) &&
        !qobject_cast<QComboBox*>(w)) {
      QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(w->width() / 2, qMin(w->height() / 2, 8)));
      break;
    }
  }
  QString clicados;
  for (QWidget* w : janela->findChildren<QWidget*>())
    if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus)) clicados += QString::fromLatin1(w->metaObject()->className()) + ':' + w->objectName() + ' ';
  ASSERT_TRUE(Espera(dentro, 2000)) << janela->metaObject()->className() << " did not take the focus " << clicados.toStdString() << " foco " << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
}

void TDiaDaLoja::Registra(const QString& item, const QString& classe, const std::vector<TCampo>& campos) {
  ASSERT_NO_FATAL_FAILURE(Menu(item));
  auto* r = Janela<TFrmCadastroBase>(classe);
  ASSERT_TRUE(r);
  ASSERT_NO_FATAL_FAILURE(Foca(r));
  Tecla(Qt::Key_F4);
  ASSERT_TRUE(r->Editando()) << classe.toStdString() << " did not start a row";
  ASSERT_NO_FATAL_FAILURE(Preenche(r, campos));
  Tecla(Qt::Key_F7);
  ASSERT_FALSE(r->Editando()) << classe.toStdString() << " did not save the row";
  ASSERT_NO_FATAL_FAILURE(Fecha(r));
}

void TDiaDaLoja::Fecha(QWidget* w) {
  ASSERT_TRUE(w);
  QPointer<QWidget> f = w;
  f->close();
  for (int i = 0; i < 3 && f; ++i) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
}

plat::Connection& TDiaDaLoja::Banco() { return principal->DB_Norvane; }

plat::Value TDiaDaLoja::Le(const std::string& sql, const plat::Params& p) { return Banco().scalar(sql, p); }
plat::Decimal TDiaDaLoja::Valor(const std::string& sql, const plat::Params& p) { return Banco().scalar(sql, p).asDecimal(); }
std::int64_t TDiaDaLoja::Conta(const std::string& sql, const plat::Params& p) { return Banco().scalar(sql, p).asInt(); }

plat::Decimal TDiaDaLoja::Estoque(int produto) {
  return Valor("SELECT ESTOQUEPREVISTO FROM PRODUTO WHERE CDPRODUTO = :P", {{"P", produto}});
}

}  // namespace dia
