#pragma once
// The updater's one window: a borderless light-blue strip centred on the desktop that says
// "VERIFICANDO ATUALIZAÇÃO DO SISTEMA" while the run goes on. Shown, it runs the update and closes
// itself, which ends the program.
#include <QWidget>

#include "novadex/UNovadex.h"

class QLabel;

class TFrm_Novadex : public QWidget {
  Q_OBJECT
 public:
  explicit TFrm_Novadex(TArgumentosNovadex Argumentos, QWidget* parent = nullptr);

  TAtualizador::TResultado Resultado() const { return resultado_; }

 public slots:
  // The whole run, once the window is on the screen.
  void FormActivate();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TArgumentosNovadex args_;
  QLabel* label_;
  bool executado_ = false;
  TAtualizador::TResultado resultado_ = TAtualizador::TResultado::ProgramaNaoFechou;
};

// The messages of the run: in a message box when there is a screen to show it on, and always on the
// console (the program is started from a console as well).
TAtualizador::TAvisos AvisosNaTela(QWidget* Janela);
