#pragma once
// The employees' fingerprint time clock ("Ponto Eletrônico"). The employee puts a finger on the
// reader (the fingerprint dialog in its employee mode); the form takes the date and time at that
// moment, proposes the next of the day's six punches from what he has punched and from his
// working hours, and "&OK" records that time in the chosen punch of the day's FOLHAPONTO row.
// A punch already recorded is never written again; "&Cancelar" leaves nothing behind.
#include <QDateTime>
#include <QString>
#include <array>
#include <memory>

#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class QWidget;

namespace plat {
class Connection;
}

struct TEstadoPonto;

class TFrmBiometriaFolhaPonto : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmBiometriaFolhaPonto(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmBiometriaFolhaPonto() override;

  QLabel* lb_data;
  QLabel* lb_hora;  // the running clock
  QLineEdit* Edit_Codigo;       // "CÓDIGO"
  QLineEdit* Edit_Funcao;       // "FUNÇÃO"
  QLineEdit* Edit_Funcionario;  // "FUNCIONÁRIO"
  QWidget* pn_Ponto;            // the six punches
  QWidget* pn_Erro;             // not identified / refused
  QLabel* lb_Erro;
  QPushButton* bt_TentarNovamente;
  QPushButton* bt_ok;
  QPushButton* bt_cancelar;
  // By punch code: 0 "Entrada 1", 1 "Entrada 2", 2 "Entrada 3", 3 "Saída 1", 4 "Saída 2", 5 "Saída 3".
  std::array<QRadioButton*, 6> rb_Ponto;

  // Runs the fingerprint dialog and shows its result.
  void CHAMABIOMETRIA();
  // Loads the working hours and the day's row and proposes the punch.
  void SUGEREPERIODO();
  // Selects the punch of the code and closes the punches already recorded; -1: none left.
  void SETAPERIODO(int Codigo);
  // The day's empty row, kept in the form until "&OK" stores it with the punch.
  void INSEREPONTONAOREGISTRADOZERADO(const QDate& Data);

  // The punch code selected, or -1.
  int PontoEscolhido() const;
  // The date and time taken when the finger was identified.
  QDateTime MomentoDoPonto() const;
  // The date of the row the punch goes to (yesterday's for the exit of a night period).
  QDate DataDoPonto() const;

 public slots:
  void bt_okClick();
  void bt_cancelarClick();
  void bt_TentarNovamenteClick();

 protected:
  void showEvent(QShowEvent* Evento) override;
  void formKeyPress(plat::FormKey& Key) override;

 private:
  void MostraErro(const QString& Texto);
  void PiscaRelogio();
  void AtualizaRelogio();
  plat::Connection* conexao_;
  std::unique_ptr<TEstadoPonto> estado_;
  QTimer* relogio_;
  bool chamado_ = false;
};
