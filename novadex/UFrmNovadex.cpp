/*
 * Shows the updater's window, runs the update from it and reports its messages. Showing the window
 * queues FormActivate, which runs TAtualizador on the GUI thread, keeps its result for the caller
 * and closes the window. The messages go through callbacks that hold the window as a bare pointer,
 * so it must outlive the updater that uses them.
 */
#include "novadex/UFrmNovadex.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

namespace {

// Nobody can see or answer a box on the offscreen platform (an unattended run): the console only.
bool TemTela() { return QGuiApplication::platformName() != QLatin1String("offscreen"); }

void NoConsole(const QString& texto) {
  QString t = texto;
  // The messages separate their lines with a carriage return, which a console would not show as a
  // new line.
  t.replace(QChar(13), QChar(10));
  std::fprintf(stderr, "Novadex: %s\n", t.toLocal8Bit().constData());
  std::fflush(stderr);
}

}  // namespace

TAtualizador::TAvisos AvisosNaTela(QWidget* Janela) {
  TAtualizador::TAvisos a;
  a.Erro = [Janela](const QString& texto) {
    NoConsole(texto);
    if (TemTela()) QMessageBox::critical(Janela, QStringLiteral("Novadex"), QString(texto).replace(QChar(13), QChar(10)));
  };
  a.Informacao = [Janela](const QString& texto) {
    NoConsole(texto);
    if (TemTela()) QMessageBox::information(Janela, QStringLiteral("Novadex"), QString(texto).replace(QChar(13), QChar(10)));
  };
  return a;
}

TFrm_Novadex::TFrm_Novadex(TArgumentosNovadex Argumentos, QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint), args_(std::move(Argumentos)) {
  setObjectName(QStringLiteral("Frm_Novadex"));
  setFixedSize(455, 73);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, QColor(128, 128, 255));
  setPalette(p);
  label_ = new QLabel(QStringLiteral("VERIFICANDO ATUALIZAÇÃO DO SISTEMA"), this);
  QFont f(QStringLiteral("Tahoma"));
  f.setBold(true);
  f.setPointSize(12);
  label_->setFont(f);
  QPalette lp = label_->palette();
  lp.setColor(QPalette::WindowText, Qt::white);
  label_->setPalette(lp);
  label_->setAlignment(Qt::AlignCenter);
  auto* l = new QVBoxLayout(this);
  l->addWidget(label_);
  if (QScreen* tela = QGuiApplication::primaryScreen()) move(tela->geometry().center() - rect().center());
}

void TFrm_Novadex::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Queued, so the run starts from the event loop after the show event has been handled.
  if (!executado_) QTimer::singleShot(0, this, &TFrm_Novadex::FormActivate);
}

void TFrm_Novadex::FormActivate() {
  if (executado_) return;
  // Set before the run, because the wait inside it processes events and could deliver a second
  // activation.
  executado_ = true;
  // Paints at once, since the run keeps the event loop busy.
  repaint();
  TAtualizador atualizador(args_, AvisosNaTela(this));
  resultado_ = atualizador.Executa();
  close();
}
