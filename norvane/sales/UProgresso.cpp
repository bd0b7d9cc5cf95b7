/*
 * Shows a small progress window and keeps a record of the positions it was given. The constructor
 * registers the window in atual, which FrmProgresso hands out until that window closes. The
 * positions go into a list shared by all progress windows, which outlives them and grows until
 * PosicoesDoProgresso takes it.
 */
#include "norvane/sales/UProgresso.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>
#include <vector>

namespace {
QPointer<TFrmProgresso> atual;
std::vector<int> posicoes;
}  // namespace

TFrmProgresso* FrmProgresso() { return atual.data(); }

std::vector<int> PosicoesDoProgresso() {
  std::vector<int> r;
  r.swap(posicoes);
  return r;
}

TFrmProgresso::TFrmProgresso(QWidget* parent) : plat::Form(parent) {
  atual = this;
  setObjectName(QStringLiteral("FrmProgresso"));
  setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
  setDefaultCloseAction(plat::CloseAction::Free);
  setFixedSize(315, 57);
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(8, 6, 8, 6);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setTextVisible(false);
  ProgressBar1->setStyleSheet(
      QStringLiteral("QProgressBar { background-color: rgb(204, 228, 255); } QProgressBar::chunk { background-color: blue; }"));
  lb_titulo = new QLabel(QStringLiteral("ABRINDO CUPOM..."), this);
  lb_titulo->setObjectName(QStringLiteral("lb_titulo"));
  lb_titulo->setAlignment(Qt::AlignCenter);
  v->addWidget(ProgressBar1);
  v->addWidget(lb_titulo);
  DefineCor(QColor(184, 241, 180));
  // Needs the fixed size set above: on a 1920 x 1080 screen at the origin, the centre (959, 539)
  // less the window's own (157, 28) puts its corner at (802, 511).
  if (QScreen* tela = QGuiApplication::primaryScreen()) move(tela->geometry().center() - rect().center());
}

TFrmProgresso::~TFrmProgresso() = default;

void TFrmProgresso::DefineMaximo(int Maximo) { ProgressBar1->setMaximum(Maximo); }

// Set the maximum first: Qt's bar ignores a value outside its range, yet the position is still
// recorded.
void TFrmProgresso::DefinePosicao(int Posicao) {
  ProgressBar1->setValue(Posicao);
  posicoes.push_back(Posicao);
  if (isVisible()) repaint();
}

int TFrmProgresso::Posicao() const { return ProgressBar1->value(); }
int TFrmProgresso::Maximo() const { return ProgressBar1->maximum(); }

void TFrmProgresso::DefineCor(const QColor& Cor) {
  QPalette p = palette();
  p.setColor(QPalette::Window, Cor);
  setPalette(p);
  setAutoFillBackground(true);
}

QColor TFrmProgresso::Cor() const { return palette().color(QPalette::Window); }

void TFrmProgresso::formClose(plat::CloseAction& Action) {
  Action = plat::CloseAction::Free;
  // A newer window may have taken over atual; closing an older one must not clear it.
  if (atual == this) atual = nullptr;
}
