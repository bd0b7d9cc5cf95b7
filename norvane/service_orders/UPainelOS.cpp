/*
 * Shows the open service orders as a column of buttons that FormActivate throws away and builds
 * again from Q_OS at every activation. A click on an order goes to AbreOSDoBotao, which brings
 * forward a window already showing that order or asks the main window to open one, handing the
 * number over in the global PainelOSAberto. The globals PainelOSExibido and PainelOSAtivo tell the
 * rest of the program whether the panel is shown and active. Highlighting is done by the event
 * filter set on each button and on the area behind them.
 */
#include "norvane/service_orders/UPainelOS.h"

#include <QApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/sales/UPainelDocumentos.h"
#include "norvane/service_orders/U_RotinasServico.h"
#include "platform/db/Connection.h"

// Ties the class name to a function that creates the panel with default arguments, so a panel made
// this way uses the main window's connection.
static const TRegistroFormulario RegistroPainelOS("TFrmPainelOS", [] { return new TFrmPainelOS(); });

namespace {
// The numbers beside the colours are the same values packed as blue * 65536 + green * 256 + red:
// 145 * 65536 + 98 * 256 + 0 = 9527808.
const QColor kAzul(0, 98, 145);      // 9527808
const QColor kLaranja(255, 95, 17);  // 1138687
const char* kOrdem = "CDORDEMSERVICO";
constexpr int kLargura = 233, kAltura = 25, kEspaco = 10;
}  // namespace

// A piece that is blank after trimming is skipped together with its separator. Order 1520 with
// plate "ABC1234", an empty mechanic and both switches on gives "1520 - ABC1234".
QString LegendaBotaoOS(int CdOrdemServico, const QString& Placa, const QString& Frota, const QString& Mecanico,
                       const QString& Cliente, const TLegendaBotaoOS& Ve) {
  QString s = QString::number(CdOrdemServico);
  const QString sep = QStringLiteral(" - ");
  if (Ve.VePlaca && !Placa.trimmed().isEmpty()) s += sep + Placa.trimmed();
  if (Ve.VeFrota && !Frota.trimmed().isEmpty()) s += sep + Frota.left(18);
  if (Ve.VeFuncionario && !Mecanico.trimmed().isEmpty()) s += sep + Mecanico.left(20);
  if (Ve.VeCliente && !Cliente.trimmed().isEmpty()) s += sep + Cliente.left(20);
  return s;
}

TFrmPainelOS::TFrmPainelOS(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent),
      Q_OS(Conexao ? Conexao : (FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr), QStringLiteral("Q_OS")) {
  setObjectName(QStringLiteral("FrmPainelOS"));
  setCaption(QStringLiteral("Ordens de Serviço em Aberto"));
  setDefaultCloseAction(plat::CloseAction::Free);
  setKeyPreview(true);
  setMouseTracking(true);
  // The left join keeps orders that have no mechanic, with NOME null. The descending order matters
  // when the button limit cuts the list: the highest order numbers are the ones kept.
  Q_OS.SetCommandText(QStringLiteral(
      "SELECT O.CDORDEMSERVICO,O.PLACA,F.NOME,O.NOMECLIENTE, O.FROTA  FROM ORDEMSERVICO O LEFT JOIN FUNCIONARIO F ON "
      "F.CDFUNC=O.CDFUNCMEC WHERE O.EFETIVADO<>'S' ORDER BY CDORDEMSERVICO DESCENDING"));
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 0);
  Rolagem = new QScrollArea(this);
  Rolagem->setObjectName(QStringLiteral("Rolagem"));
  // The area keeps the size that FormActivate gives it, and the scroll bar works from that size.
  Rolagem->setWidgetResizable(false);
  Rolagem->setFrameShape(QFrame::NoFrame);
  Area = new QWidget;
  Area->setObjectName(QStringLiteral("Area"));
  // Tracking makes mouse moves arrive with no button pressed; eventFilter uses them to clear the
  // highlight when the pointer is over the empty area.
  Area->setMouseTracking(true);
  Area->installEventFilter(this);
  Rolagem->setWidget(Area);
  raiz->addWidget(Rolagem);
  AplicaSkin(this);
}

TFrmPainelOS::~TFrmPainelOS() = default;

// A missing property reads as 0, which is why the fixed buttons, that never get one, count as no
// order.
int TFrmPainelOS::OrdemDoBotao(const QPushButton* Botao) { return Botao ? Botao->property(kOrdem).toInt() : 0; }

void TFrmPainelOS::formActivate() { FormActivate(); }

void TFrmPainelOS::changeEvent(QEvent* Evento) {
  if (Evento->type() == QEvent::ActivationChange) PainelOSAtivo = isActiveWindow();
  plat::Form::changeEvent(Evento);
}

// Numero counts from 1 and sets both the name and the height: button 1 sits at y = 10 and button 3
// at 35 * 2 + 10 = 80.
QPushButton* TFrmPainelOS::NovoBotao(const QString& Legenda, int Numero, bool Fixo) {
  auto* b = new QPushButton(Legenda, Area);
  b->setObjectName(Fixo ? (Numero == 1 ? QStringLiteral("bt_CriarOS") : QStringLiteral("bt_ConsultarOS"))
                        : QStringLiteral("bt_Escondido%1").arg(Numero));
  QFont f(QStringLiteral("Tahoma"));
  f.setBold(true);
  b->setFont(f);
  b->setGeometry(kEspaco, (kAltura + kEspaco) * (Numero - 1) + kEspaco, kLargura, kAltura);
  // Has to be set before Colore, which reads it to choose between black and blue.
  b->setProperty("Fixo", Fixo);
  b->setMouseTracking(true);
  b->installEventFilter(this);
  Colore(b, false);
  // A child added to a parent that is already visible stays hidden until it is shown.
  b->show();
  Botoes.push_back(b);
  return b;
}

void TFrmPainelOS::Colore(QPushButton* Botao, bool Destaque) {
  const QColor cor = Destaque ? kLaranja : Botao->property("Fixo").toBool() ? QColor(Qt::black) : kAzul;
  QPalette p = Botao->palette();
  p.setColor(QPalette::ButtonText, cor);
  Botao->setPalette(p);
}

void TFrmPainelOS::RestauraCores() {
  for (QPushButton* b : Botoes) Colore(b, false);
}

void TFrmPainelOS::FormActivate() {
  PainelOSExibido = true;
  // The limit as the settings row holds it now; the table holds 500 buttons: a larger limit, or
  // none set, counts as 500.
  const int limite = LimiteBotoesPainel(Q_OS.GetConnection(), MaximoBotoesPainelOS);
  Q_OS.Close();
  Q_OS.Open();
  // Each rebuild starts from no buttons: the earlier ones go first.
  for (QPushButton* b : Botoes) delete b;
  // The pointers are dead after the deletes, and RestauraCores walks this list, so it is emptied
  // before new buttons go in.
  Botoes.clear();
  bt_CriarOS = NovoBotao(QStringLiteral("Criar Nova Ordem de Serviço"), 1, true);
  bt_ConsultarOS = NovoBotao(QStringLiteral("Consultar Ordens de Serviço Abertas"), 2, true);
  connect(bt_CriarOS, &QPushButton::clicked, this, &TFrmPainelOS::bt_CriarOSClick);
  connect(bt_ConsultarOS, &QPushButton::clicked, this, &TFrmPainelOS::bt_ConsultarOSClick);
  TLegendaBotaoOS ve;
  ve.VePlaca = ChaveConfigUsa(QStringLiteral("PainelOS_Ve_Placa"));
  ve.VeFrota = ChaveConfigUsa(QStringLiteral("PainelOS_Ve_Frota"));
  ve.VeFuncionario = ChaveConfigUsa(QStringLiteral("PainelOS_Ve_Funcionario"));
  ve.VeCliente = ChaveConfigUsa(QStringLiteral("PainelOS_Ve_Cliente"));
  plat::Field& ordem = Q_OS.FieldByName(QStringLiteral("CDORDEMSERVICO"));
  plat::Field& placa = Q_OS.FieldByName(QStringLiteral("PLACA"));
  plat::Field& nome = Q_OS.FieldByName(QStringLiteral("NOME"));
  plat::Field& cliente = Q_OS.FieldByName(QStringLiteral("NOMECLIENTE"));
  plat::Field& frota = Q_OS.FieldByName(QStringLiteral("FROTA"));
  // Order buttons start at 3 because the two fixed ones count towards the limit: a limit of 500
  // leaves room for 498 orders, and one below 3 shows none.
  int n = 3;
  for (Q_OS.First(); !Q_OS.Eof() && n <= limite; Q_OS.Next(), ++n) {
    const int cd = ordem.AsInteger();
    QPushButton* b = NovoBotao(LegendaBotaoOS(cd, placa.AsString(), frota.AsString(), nome.AsString(), cliente.AsString(), ve),
                               n, false);
    // The order number travels with the button, so a click needs neither the query, closed below,
    // nor the button's position.
    b->setProperty(kOrdem, cd);
    connect(b, &QPushButton::clicked, this, [this, b] { AbreOSDoBotao(b); });
  }
  Q_OS.Close();
  // The window: the needed height, or the main window's height less 90 with a scroll bar.
  const int botoes = int(Botoes.size());
  // With 12 buttons the needed height is 35 * 12 + 34 = 454. A main window 600 high allows 510, so
  // the panel is 260 by 454; one 500 high allows 410, so it becomes 280 by 410, the extra width
  // making room for the scroll bar.
  const int necessaria = (kAltura + kEspaco) * botoes + 34;
  Area->resize(kLargura + 2 * kEspaco, necessaria);
  const int alturaPrincipal = FrmPrincipal ? FrmPrincipal->height() : necessaria + 90;
  QSize tamanho;
  if (alturaPrincipal - 90 < necessaria) {
    tamanho = QSize(280, alturaPrincipal - 90);
    Rolagem->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  } else {
    tamanho = QSize(260, necessaria);
    Rolagem->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  }
  // Inside the main window's area the form sits in a sub-window, and that frame is what has to be
  // sized and moved.
  QWidget* janela = qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : this;
  resize(tamanho);
  if (janela != this) janela->resize(tamanho + (janela->size() - size()));
  // Beside the panel of open sales orders when that one shows, 48 from the top, 9 from the right.
  int direita = FrmPrincipal && FrmPrincipal->AreaJanelas() ? FrmPrincipal->AreaJanelas()->width() : 0;
  if (QWidget* pedidos = Formulario(QStringLiteral("TFrmPainelPedido")); pedidos && pedidos->isVisible()) {
    QWidget* jp = qobject_cast<QMdiSubWindow*>(pedidos->parentWidget()) ? pedidos->parentWidget() : pedidos;
    direita -= jp->width();
  }
  // In an area 1200 wide, with no sales panel showing, a window 270 wide goes to x = 1200 - 270 -
  // 9 = 921. The lower bound of 0 keeps the left edge in view when space is short.
  if (janela != this || FrmPrincipal) janela->move(std::max(0, direita - janela->width() - 9), 48);
  bt_CriarOS->setFocus();
  // Comes after setFocus because gaining focus can turn the button orange through eventFilter;
  // this puts it back to its resting colour.
  RestauraCores();
}

void TFrmPainelOS::bt_CriarOSClick() {
  // The same opening call as in AbreOSDoBotao, but with no order number placed in PainelOSAberto.
  if (FrmPrincipal) FrmPrincipal->Ordem_de_ServicoClick();
  QWidget* janela = qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : this;
  janela->showMinimized();
}

void TFrmPainelOS::bt_ConsultarOSClick() {
  // The menu's opening of a service order (salesman login, refusal of a user without an employee,
  // the running numbers), in the list mode of open orders.
  if (FrmPrincipal) FrmPrincipal->ExecutaMenuNoModo(QStringLiteral("Ordem_de_Servico"), "ModoAbertas");
}

void TFrmPainelOS::bt_EscondidoClick() {
  // Acts on whichever button has the focus; when the focused widget is no button, the cast gives
  // null, which counts as order 0, and nothing happens.
  AbreOSDoBotao(qobject_cast<QPushButton*>(QApplication::focusWidget()));
}

void TFrmPainelOS::AbreOSDoBotao(QPushButton* Botao) {
  const int numero = OrdemDoBotao(Botao);
  if (numero == 0) return;
  // Set before any window is opened and cleared at the end, so the number is there only while this
  // method runs.
  PainelOSAberto = numero;
  // A service-order window already on that order (the last one found wins).
  QWidget* achada = nullptr;
  if (FrmPrincipal && FrmPrincipal->AreaJanelas()) {
    for (QMdiSubWindow* s : FrmPrincipal->AreaJanelas()->subWindowList()) {
      QWidget* w = s->widget();
      // A service-order window: by its class, or by the form name it carries.
      if (!w || (QString::fromLatin1(w->metaObject()->className()) != QLatin1String("TFrmOrdemServico") &&
                 w->objectName() != QLatin1String("FrmOrdemServico")))
        continue;
      plat::ClientDataSet* os = DataSetPublicado(w, QStringLiteral("Tb_PedidoVenda"));
      // The dataset must be open and hold a row before its order number can be read.
      if (os && os->Active() && !os->IsEmpty() && os->FieldByName(QStringLiteral("CDORDEMSERVICO")).AsInteger() == numero)
        achada = w;
    }
  }
  if (achada) {
    QWidget* janela = qobject_cast<QMdiSubWindow*>(achada->parentWidget()) ? achada->parentWidget() : achada;
    if (janela->isMinimized()) janela->showNormal();
    janela->raise();
    // FrmPrincipal needs no test here, since achada is only found by searching its area.
    if (auto* s = qobject_cast<QMdiSubWindow*>(janela)) FrmPrincipal->AreaJanelas()->setActiveSubWindow(s);
    achada->setFocus();
  } else if (FrmPrincipal) {
    FrmPrincipal->Ordem_de_ServicoClick();
  }
  PainelOSAberto = 0;
}

bool TFrmPainelOS::eventFilter(QObject* Objeto, QEvent* Evento) {
  if (auto* b = qobject_cast<QPushButton*>(Objeto)) {
    switch (Evento->type()) {
      case QEvent::Enter:
      case QEvent::FocusIn: Colore(b, true); break;
      case QEvent::FocusOut:
      case QEvent::Leave:
        // A button the pointer leaves stays orange while it has the focus; losing the focus always
        // clears it.
        if (!b->hasFocus() || Evento->type() == QEvent::FocusOut) Colore(b, false);
        break;
      default: break;
    }
  } else if (Objeto == Area && Evento->type() == QEvent::MouseMove) {
    RestauraCores();
  }
  return plat::Form::eventFilter(Objeto, Evento);
}

void TFrmPainelOS::formKeyPress(plat::FormKey& Key) {
  if (Key.isEscape()) {
    Key.handled = true;
    close();
  }
}

void TFrmPainelOS::formClose(plat::CloseAction& Action) {
  // These flags are globals that outlive the form, so they are reset before it is freed.
  PainelOSExibido = false;
  PainelOSAtivo = false;
  EsvaziaVariavelDoFormulario(this);
  Action = plat::CloseAction::Free;
}
