// Every window the main menu opens, on the shop's screen of 1366 x 768: no control the user must
// reach (inputs, buttons, grids, tabs, links) squeezed below its smallest size, and every one can
// be brought into view (its window on the screen, the window's content scrolled to it), on every
// page of the window.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPixmap>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <exception>

#include "PrincipalDeTeste.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_MenuPrincipal.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormFit.h"
#include "platform/ui/LinkLabel.h"
#include "platform/ui/Modal.h"

namespace {

using teste::TesteComPrincipal;

// Every box a window shows while it opens is answered as a cautious user does: No to a question,
// Cancel to an input box, OK otherwise.
class CaixasQuaisquer final : public plat::DialogService {
 public:
  CaixasQuaisquer() : anterior_(plat::SetDialogService(this)) {}
  ~CaixasQuaisquer() override { plat::SetDialogService(anterior_); }
  plat::DialogResult message(plat::DialogKind, const QString&, const QString&, plat::DialogButtons b) override {
    switch (b) {
      case plat::DialogButtons::Ok: return plat::DialogResult::Ok;
      case plat::DialogButtons::YesNo: return plat::DialogResult::No;
      default: return plat::DialogResult::Cancel;
    }
  }
  std::optional<QString> input(const QString&, const QString&, const QString&, bool) override { return std::nullopt; }

 private:
  plat::DialogService* anterior_;
};

// A part of a composite control (the edit inside a spin box or an editable combo, the buttons of
// a tab bar, a scroll bar's or a grid's own parts): the control it belongs to is what the user
// reaches.
bool EhParteDeOutro(const QWidget* w) {
  for (const QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
    if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
        qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QTabBar*>(p) ||
        qobject_cast<const QScrollBar*>(p) || qobject_cast<const QMdiSubWindow*>(p))
      return true;
  return false;
}

// A control the user must reach: one to type into or choose with, a button (push, tool, check,
// radio), a grid or list, a tab bar, a clickable link.
bool EhAlcancavel(const QWidget* w) {
  if (EhParteDeOutro(w) || qobject_cast<const QHeaderView*>(w) || qobject_cast<const QScrollBar*>(w)) return false;
  // The buttons a line edit draws inside itself (its clear button) belong to the box, which is checked.
  if (qobject_cast<const QLineEdit*>(w->parentWidget()) && qobject_cast<const QAbstractButton*>(w)) return false;
  return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
         qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
         qobject_cast<const QTextEdit*>(w) || qobject_cast<const QAbstractButton*>(w) ||
         qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QTabBar*>(w) ||
         qobject_cast<const plat::LinkLabel*>(w);
}

// The smallest size the control may have: its own smallest size, within the limits its window set.
QSize MenorTamanho(const QWidget* w) {
  QSize h = w->minimumSizeHint();
  h = QSize(std::max(0, h.width()), std::max(0, h.height()));
  return h.expandedTo(w->minimumSize()).boundedTo(w->maximumSize());
}

QString Nome(const QWidget* w) {
  const QString n = w->objectName();
  return n.isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : n;
}

class JanelasNaTela : public TesteComPrincipal {
 protected:
  QStringList falhas;
  QSet<QString> vistas;  // the classes of the windows looked at

  // The page of every tab control around the control comes to the front.
  static void MostraPaginas(QWidget* w) {
    std::vector<std::pair<QTabWidget*, QWidget*>> paginas;
    for (QWidget* c = w; c && !c->isWindow(); c = c->parentWidget())
      if (auto* t = qobject_cast<QTabWidget*>(c->parentWidget() ? c->parentWidget()->parentWidget() : nullptr))
        if (t->indexOf(c) >= 0) paginas.emplace_back(t, c);
    for (auto it = paginas.rbegin(); it != paginas.rend(); ++it) it->first->setCurrentWidget(it->second);
  }

  // What of the control shows once its scroll areas are scrolled to it: its rectangle inside the
  // window, cut by every widget around it, the window's frame on the screen.
  static QString Onde(QWidget* w) {
    QWidget* janela = w->window();
    const QRect r(w->mapTo(janela, QPoint(0, 0)), w->size());
    QRect corte = janela->rect();
    QString cadeia;
    for (QWidget* p = w->parentWidget(); p && p != janela; p = p->parentWidget()) {
      const QRect q(p->mapTo(janela, QPoint(0, 0)), p->size());
      if (!q.contains(r)) cadeia += QStringLiteral(" [%1 %2,%3 %4x%5]").arg(Nome(p)).arg(q.x()).arg(q.y()).arg(q.width()).arg(q.height());
      if (auto* a = qobject_cast<QScrollArea*>(p); a && a->widget())
        cadeia += QStringLiteral(" {v %1/%2 h %3/%4 conteudo %5x%6 min %7x%8 vp %9x%10}")
                      .arg(a->verticalScrollBar()->value()).arg(a->verticalScrollBar()->maximum())
                      .arg(a->horizontalScrollBar()->value()).arg(a->horizontalScrollBar()->maximum())
                      .arg(a->widget()->width()).arg(a->widget()->height())
                      .arg(a->widget()->minimumSizeHint().width()).arg(a->widget()->minimumSizeHint().height())
                      .arg(a->viewport()->width()).arg(a->viewport()->height());
    }
    return QStringLiteral("%1,%2 %3x%4 janela %5,%6 %7x%8%9").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())
        .arg(janela->frameGeometry().x()).arg(janela->frameGeometry().y()).arg(janela->frameGeometry().width()).arg(janela->frameGeometry().height()).arg(cadeia);
  }
  static bool PodeSerVisto(QWidget* w, const QRect& tela) {
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
      if (auto* a = qobject_cast<QScrollArea*>(p); a && a->widget() && a->widget()->isAncestorOf(w))
        plat::ScrollIntoView(a, w);
    QWidget* janela = w->window();
    if (!tela.contains(janela->frameGeometry())) return false;
    const QRect r(w->mapTo(janela, QPoint(0, 0)), w->size());
    QRect corte = janela->rect();
    for (QWidget* p = w->parentWidget(); p && p != janela; p = p->parentWidget())
      corte &= QRect(p->mapTo(janela, QPoint(0, 0)), p->size());
    // All of it; of a control about as large as the view or larger, what the view holds.
    const QRect visto = r & corte;
    const QSize cabe = r.size().boundedTo(corte.size() - QSize(16, 16));
    return !visto.isEmpty() && visto.width() >= cabe.width() && visto.height() >= cabe.height();
  }

  void VerificaControles(QWidget* janela, const QString& classe, const QRect& tela) {
    for (QWidget* w : janela->findChildren<QWidget*>()) {
      if (!EhAlcancavel(w) || !w->isVisible()) continue;
      const QSize menor = MenorTamanho(w);
      const QString onde = QStringLiteral("%1 %2").arg(classe, Nome(w));
      if (w->width() < menor.width() || w->height() < menor.height())
        falhas << QStringLiteral("%1: %2x%3 abaixo de %4x%5")
                      .arg(onde)
                      .arg(w->width())
                      .arg(w->height())
                      .arg(menor.width())
                      .arg(menor.height());
      else if (!PodeSerVisto(w, tela))
        falhas << QStringLiteral("%1: fora de vista %2").arg(onde, Onde(w));
    }
    // The texts of the status bars are whole.
    for (QStatusBar* barra : janela->findChildren<QStatusBar*>())
      for (QLabel* l : barra->findChildren<QLabel*>())
        if (l->isVisible() && l->width() < l->minimumSizeHint().width())
          falhas << QStringLiteral("%1 %2: \"%3\" cortado").arg(classe, Nome(barra), l->text());
    // A date column shows a whole date.
    for (plat::DataGrid* g : janela->findChildren<plat::DataGrid*>()) {
      if (!g->isVisible() || !g->dataSet() || !g->dataSet()->Active()) continue;
      const QStringList campos = g->columnFields();
      for (int i = 0; i < campos.size(); ++i) {
        const plat::Field* f = g->dataSet()->FindField(campos[i]);
        if (f && f->DataType() == plat::SqlType::Date && !g->isColumnHidden(i) &&
            g->columnWidth(i) < g->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")) + 6)
          falhas << QStringLiteral("%1 %2: coluna %3 estreita para uma data").arg(classe, Nome(g), campos[i]);
      }
    }
  }

  // With NORVANE_TEST_SHOTS naming a folder, the screen as the window first shows is kept there as
  // <class>.png (and each further tab page as <class>-<tab control>-<page>.png), for a person to look the windows over.
  static void Retrata(QWidget* janela, const QString& classe) {
    const QString pasta = qEnvironmentVariable("NORVANE_TEST_SHOTS");
    if (pasta.isEmpty()) return;
    janela->window()->grab().save(pasta + QLatin1Char('/') + classe + QStringLiteral(".png"));
  }

  // The window on every page of its tab controls.
  void Verifica(QWidget* janela, const QString& classe) {
    vistas.insert(classe);
    Retrata(janela, classe);
    const QRect tela = QGuiApplication::primaryScreen()->availableGeometry();
    try {
      VerificaControles(janela, classe, tela);
      for (QTabWidget* t : janela->findChildren<QTabWidget*>()) {
        if (!t->isVisibleTo(janela) && !t->parentWidget()) continue;
        for (int i = 0; i < t->count(); ++i) {
          if (!t->isTabVisible(i) || !t->isTabEnabled(i)) continue;
          MostraPaginas(t);
          t->setCurrentIndex(i);
          if (!t->isVisible()) continue;
          VerificaControles(janela, classe, tela);
          if (i > 0) Retrata(janela, QStringLiteral("%1-%2-%3").arg(classe, Nome(t)).arg(i));
        }
      }
    } catch (const std::exception& e) {
      falhas << QStringLiteral("%1: %2").arg(classe, QString::fromUtf8(e.what()));
    }
  }

  void FechaTudo() {
    for (QMdiSubWindow* s : principal->AreaJanelas()->subWindowList()) delete s;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w != principal.get() && w->isVisible() && !qobject_cast<QMenu*>(w)) w->close();
    teste::Processa();
  }
};

TEST_F(JanelasNaTela, CadaJanelaDoMenuCabeNaTelaDe1366Por768) {
  const QRect tela = QGuiApplication::primaryScreen()->availableGeometry();
  ASSERT_EQ(tela.size(), QSize(1366, 768)) << "NORVANE_TEST_SCREEN=1366x768 gives the tests the shop's screen";
  Banco().execute("UPDATE CONFIGURACAO SET SOLICITA_SENHA_VENDAS = 'N'");
  Inicia();
  CdFuncLogado = 1;
  principal->showMaximized();
  teste::Processa();
  dialogos.reset();
  CaixasQuaisquer caixas;
  // Modal windows are looked at while shown, then closed.
  plat::SetModalHandler([this](QWidget* w) {
    teste::Processa();
    Verifica(w, QString::fromLatin1(w->metaObject()->className()));
  });
  // A dialog run by a loop of its own (a file or printer dialog) is closed at once.
  QTimer vigia;
  QObject::connect(&vigia, &QTimer::timeout, [] {
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
  });
  vigia.start(200);

  int abertas = 0;
  for (const TComandoMenu& c : ComandosDoMenuPrincipal()) {
    if (c.Oculto || c.Modo == TModoAbertura::Nenhum || !*c.Classe || !FormularioDisponivel(QString::fromLatin1(c.Classe)))
      continue;
    QAction* item = principal->ItemDeMenu(QString::fromLatin1(c.Item));
    if (!item || !item->isVisible()) continue;
    SCOPED_TRACE(c.Item);
    try {
      item->trigger();
      teste::Processa();
    } catch (const std::exception& e) {
      falhas << QStringLiteral("%1: %2").arg(QString::fromLatin1(c.Item), QString::fromUtf8(e.what()));
    }
    for (QMdiSubWindow* s : principal->AreaJanelas()->subWindowList()) {
      if (!s->isVisible() || !s->widget()) continue;
      ++abertas;
      Verifica(s->widget(), QString::fromLatin1(s->widget()->metaObject()->className()));
    }
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w != principal.get() && w->isVisible() && qobject_cast<plat::Form*>(w)) {
        ++abertas;
        Verifica(w, QString::fromLatin1(w->metaObject()->className()));
      }
    FechaTudo();
  }
  plat::SetModalHandler({});
  EXPECT_GT(abertas, 20);
  for (const char* classe : {"TFrmCadProduto", "TFrmCadCliente", "TFrmCadFornecedor", "TFrmCadMunicipio"})
    EXPECT_TRUE(vistas.contains(QString::fromLatin1(classe))) << classe;
  EXPECT_TRUE(falhas.isEmpty()) << falhas.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
