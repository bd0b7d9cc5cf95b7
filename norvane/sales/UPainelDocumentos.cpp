/*
 * Lays out a column of buttons from a query that the derived panel supplies and sends each click
 * back to that panel's virtual methods. FormActivate does the whole rebuild: it reads the limit,
 * runs the query, replaces the buttons, then sizes and places the window from their count. A
 * button keeps its document number only in its caption, so LegendaBotaoDocumento and NumeroDoBotao
 * must agree on the format. Highlighting runs apart from this, through the event filter and
 * Colore.
 */
#include "norvane/sales/UPainelDocumentos.h"

#include <algorithm>

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "platform/db/Connection.h"
#include "platform/sys/Clock.h"

bool PainelPedidoAtivo = false;
bool PainelOrcamentoAtivo = false;

namespace {
const QColor kLaranja(255, 95, 17);
// Button height plus gap gives the 35-pixel step used both to place the buttons and to compute the
// needed height. The area is 233 + 2 * 10 = 253 wide, which fits the 260 of a plain panel; the 280
// of a scrolling one leaves room for the bar. Those two widths are literals in GeometriaPainel and
// do not follow a change made here.
constexpr int kLargura = 233, kAltura = 25, kEspaco = 10;
}  // namespace

// The number must come first and be followed by a blank, because NumeroDoBotao reads it back: 1042
// with "ABC" gives "1042 - ABC". A name made only of blanks counts as none.
QString LegendaBotaoDocumento(int Numero, const QString& NomeCliente) {
  QString s = QString::number(Numero);
  if (!NomeCliente.trimmed().isEmpty()) s += QStringLiteral(" - ") + NomeCliente.left(25);
  return s;
}

// Text that is not a number gives 0, as a caption starting with a word does, and
// AbreDocumentoDoBotao takes 0 as no document.
int NumeroDoBotao(const QString& Legenda) {
  const int branco = Legenda.indexOf(QLatin1Char(' '));
  return (branco < 0 ? Legenda : Legenda.left(branco)).toInt();
}

// No connection or no settings row also means Maximo. A stored value is held between 0 and Maximo,
// so with a maximum of 500 a stored 800 gives 500 and a negative one gives 0.
int LimiteBotoesPainel(plat::Connection* Conexao, int Maximo) {
  if (!Conexao) return Maximo;
  const auto r = Conexao->queryOne("SELECT FIRST 1 LIMITE_BOTOES_PN_PEDIDO_OS FROM CONFIGURACAO");
  if (!r || (*r)[0].isNull()) return Maximo;
  return std::clamp(int((*r)[0].asInt()), 0, Maximo);
}

// With a main height of 768 there are 678 available. Ten buttons need 35 * 10 + 34 = 384, so the
// panel is 384 high and 260 wide; thirty need 1084, so it is 678 high, 280 wide and scrolls. An
// exact fit does not scroll. With a main width of 1366 and no Recuo, the first case puts the left
// edge at 1366 - 260 - 9 = 1097.
TGeometriaPainel GeometriaPainel(int Botoes, int LarguraPrincipal, int AlturaPrincipal, int Recuo) {
  TGeometriaPainel g;
  g.Necessaria = (kAltura + kEspaco) * Botoes + 34;
  if (AlturaPrincipal - 90 < g.Necessaria) {
    g.Altura = AlturaPrincipal - 90;
    g.Largura = 280;
    g.Rola = true;
  } else {
    g.Altura = g.Necessaria;
    g.Largura = 260;
  }
  g.Esquerda = LarguraPrincipal - g.Largura - 9 - Recuo;
  return g;
}

// An explicit connection wins, then the main window's; with neither, the dataset is built on a
// null one.
TFrmPainelDocumentos::TFrmPainelDocumentos(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent),
      Q_Documentos(Conexao ? Conexao : (FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr), QStringLiteral("Q_Documentos")) {
  setDefaultCloseAction(plat::CloseAction::Free);
  setKeyPreview(true);
  setMouseTracking(true);
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 0);
  Rolagem = new QScrollArea(this);
  Rolagem->setObjectName(QStringLiteral("Rolagem"));
  // Area must keep the size FormActivate gives it; a resizable widget would be fitted to the
  // viewport instead.
  Rolagem->setWidgetResizable(false);
  Rolagem->setFrameShape(QFrame::NoFrame);
  Area = new QWidget;
  Area->setObjectName(QStringLiteral("Area"));
  // Without tracking, Qt sends mouse moves only while a button is pressed, and the event filter
  // needs plain moves over Area to clear the highlight.
  Area->setMouseTracking(true);
  Area->installEventFilter(this);
  Rolagem->setWidget(Area);
  raiz->addWidget(Rolagem);
  AplicaSkin(this);
}

TFrmPainelDocumentos::~TFrmPainelDocumentos() = default;

void TFrmPainelDocumentos::formActivate() { FormActivate(); }

// Posicao counts from 1, so the third button sits at 35 * 2 + 10 = 80. The "Novo" property is set
// before Colore, which reads it. The explicit show is needed because a child added to a parent
// already on screen stays hidden. Creation order matters too: the event filter takes the front of
// Botoes as the new-document button.
QPushButton* TFrmPainelDocumentos::NovoBotao(const QString& Legenda, int Posicao, bool Novo) {
  auto* b = new QPushButton(Legenda, Area);
  b->setObjectName(Novo ? QStringLiteral("bt_Novo") : QStringLiteral("bt_Documento%1").arg(Posicao));
  QFont f(QStringLiteral("Tahoma"));
  f.setBold(true);
  b->setFont(f);
  b->setGeometry(kEspaco, (kAltura + kEspaco) * (Posicao - 1) + kEspaco, kLargura, kAltura);
  b->setProperty("Novo", Novo);
  b->setMouseTracking(true);
  b->installEventFilter(this);
  Colore(b, false);
  b->show();
  Botoes.push_back(b);
  return b;
}

void TFrmPainelDocumentos::Colore(QPushButton* Botao, bool Destaque) {
  const QColor cor = Destaque ? kLaranja : Botao->property("Novo").toBool() ? QColor(Qt::black) : CorDosBotoes();
  QPalette p = Botao->palette();
  p.setColor(QPalette::ButtonText, cor);
  Botao->setPalette(p);
}

void TFrmPainelDocumentos::RestauraCores() {
  for (QPushButton* b : Botoes) Colore(b, false);
}

void TFrmPainelDocumentos::FormActivate() {
  // 1. The limit as the settings hold it now (the table holds 500); the list.
  const int limite = LimiteBotoesPainel(Q_Documentos.GetConnection(), MaximoBotoesPainel);
  Ativo() = true;
  Rolagem->verticalScrollBar()->setValue(0);
  Q_Documentos.Close();
  Q_Documentos.SetCommandText(ComandoDaLista());
  // Binds only the parameters the command names, so a derived panel can leave either one out.
  for (const QString& p : Q_Documentos.ParamNames()) {
    if (p.compare(QLatin1String("PHOJE"), Qt::CaseInsensitive) == 0) Q_Documentos.ParamByName(p) = plat::Clock::Date();
    if (p.compare(QLatin1String("PCDFUNC"), Qt::CaseInsensitive) == 0) Q_Documentos.ParamByName(p) = CdFuncLogado;
  }
  Q_Documentos.Open();
  // 2-3. The earlier buttons go; the new-document button, then one per document.
  for (QPushButton* b : Botoes) delete b;
  // Cleared along with the deletes, since RestauraCores and the event filter follow these
  // pointers.
  Botoes.clear();
  QPushButton* novo = NovoBotao(LegendaNovo(), 1, true);
  connect(novo, &QPushButton::clicked, this, [this] { CriaNovoDocumento(); });
  // The columns are taken by position, so every ComandoDaLista must select the number first and
  // the customer's name second.
  const plat::Field& numero = Q_Documentos.Fields(0);
  const plat::Field& cliente = Q_Documentos.Fields(1);
  // The new-document button already holds place 1, so a limit of 5 lists at most four documents
  // and a limit of 0 or 1 lists none.
  int n = 2;
  for (Q_Documentos.First(); !Q_Documentos.Eof() && n <= limite; Q_Documentos.Next(), ++n) {
    QPushButton* b = NovoBotao(LegendaBotaoDocumento(int(numero.AsInteger()), cliente.AsString()), n, false);
    connect(b, &QPushButton::clicked, this, [this, b] { AbreDocumentoDoBotao(b); });
  }
  Q_Documentos.Close();
  // 4-6. Size and place.
  const int larguraPrincipal =
      FrmPrincipal && FrmPrincipal->AreaJanelas() ? FrmPrincipal->AreaJanelas()->width() : 0;
  const int alturaPrincipal = FrmPrincipal ? FrmPrincipal->height() : 0;
  // With no main window height, 100000 stands in so the panel never scrolls: even 500 buttons need
  // only 17534.
  Geometria = GeometriaPainel(int(Botoes.size()), larguraPrincipal, alturaPrincipal > 0 ? alturaPrincipal : 100000, Recuo());
  Area->resize(kLargura + 2 * kEspaco, Geometria.Necessaria);
  Rolagem->setVerticalScrollBarPolicy(Geometria.Rola ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  QWidget* janela = qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : this;
  resize(Geometria.Largura, Geometria.Altura);
  if (janela != this) janela->resize(QSize(Geometria.Largura, Geometria.Altura) + (janela->size() - size()));
  // Uses the window's real width, frame included, instead of Geometria.Esquerda, and stops at 0 so
  // that a narrow main window does not push it off the left side.
  if (FrmPrincipal) janela->move(std::max(0, larguraPrincipal - janela->width() - 9 - Recuo()), Geometria.Topo);
  // 7. The first button takes the focus.
  novo->setFocus();
  // Giving the focus can colour the button through the event filter; this puts the resting colours
  // back so the panel opens with nothing highlighted.
  RestauraCores();
}

void TFrmPainelDocumentos::AbreDocumentoDoBotao(QPushButton* Botao) {
  if (!Botao) return;
  const int numero = NumeroDoBotao(Botao->text());
  if (numero == 0) return;
  if (QWidget* achada = JanelaDoDocumento(numero)) {
    // Inside the MDI area the visible window is the QMdiSubWindow around the form, so restoring,
    // raising and activating must act on that one.
    QWidget* janela = qobject_cast<QMdiSubWindow*>(achada->parentWidget()) ? achada->parentWidget() : achada;
    if (janela->isMinimized()) janela->showNormal();
    janela->raise();
    if (auto* s = qobject_cast<QMdiSubWindow*>(janela); s && s->mdiArea()) s->mdiArea()->setActiveSubWindow(s);
    achada->setFocus();
    return;
  }
  AbreNovaJanela(numero);
}

void TFrmPainelDocumentos::Minimiza() {
  QWidget* janela = qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : this;
  // The test matters because showMinimized would also bring a hidden window into view.
  if (janela->isVisible()) janela->showMinimized();
}

int TFrmPainelDocumentos::LarguraSeVisivel(QWidget* Painel) {
  if (!Painel || !Painel->isVisible()) return 0;
  QWidget* janela = qobject_cast<QMdiSubWindow*>(Painel->parentWidget()) ? Painel->parentWidget() : Painel;
  return janela->isVisible() ? janela->width() : 0;
}

// Leaving a button with the mouse does not clear it; the next move over Area does, and sobre_
// keeps that to one repaint instead of one per move. The first button is cleared explicitly when
// another lights up, because it holds the focus after a layout and might still be highlighted. The
// event always goes on to the base class.
bool TFrmPainelDocumentos::eventFilter(QObject* Objeto, QEvent* Evento) {
  if (auto* b = qobject_cast<QPushButton*>(Objeto)) {
    switch (Evento->type()) {
      case QEvent::Enter:
      case QEvent::FocusIn:
        Colore(b, true);
        sobre_ = true;
        if (!Botoes.empty() && Botoes.front() != b) Colore(Botoes.front(), false);
        break;
      case QEvent::FocusOut: Colore(b, false); break;
      default: break;
    }
  } else if (Objeto == Area && Evento->type() == QEvent::MouseMove && sobre_) {
    RestauraCores();
    sobre_ = false;
  }
  return plat::Form::eventFilter(Objeto, Evento);
}

void TFrmPainelDocumentos::formKeyPress(plat::FormKey& Key) {
  if (Key.isEscape()) {
    Key.handled = true;
    close();
  }
}

void TFrmPainelDocumentos::formClose(plat::CloseAction& Action) {
  Ativo() = false;
  EsvaziaVariavelDoFormulario(this);
  Action = plat::CloseAction::Free;
}
