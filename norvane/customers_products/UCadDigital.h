#pragma once
// The enrolment of a dependant's fingerprint ("Cadastro de Impressão Digital"), opened from the
// customer register while a customer is inserted or edited: the dependant's name, notes and kind,
// and the fingerprint read through the fingerprint dialog. "SALVAR" adds the dependant and its
// fingerprint to the register's datasets (stored with the customer's save, which gives them their
// keys from the generators).
#include <QByteArray>

#include "platform/ui/Form.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QLineEdit;

class TFrmCadDigital : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmCadDigital(QWidget* parent = nullptr);

  QLineEdit* EditNome;
  QPlainTextEdit* MemoOBS;
  QRadioButton* Rb_Conjuge;
  QRadioButton* Rb_PaiMae;
  QRadioButton* Rb_Outro;
  QRadioButton* Rb_Filho;
  QRadioButton* Rb_Propria;
  QLabel* LbAtencao;
  QLabel* ImgAtencao;
  QPushButton* Bt_LerDigital;
  QPushButton* BTSalvar;
  QPushButton* BT_Cancelar;

  QByteArray DigitalCadastro;
  bool LeituraEfetuada = false;

 public slots:
  void Bt_LerDigitalClick();
  void BTSalvarClick();

 protected:
  void formClose(plat::CloseAction& Action) override;
};
