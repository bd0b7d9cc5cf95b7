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
class QBoxLayout;

// What the fingerprint enrolment forms (a dependant's, an employee's) share:
// "LER DIGITAIS": the fingerprint dialog in mode 1; a template read turns the warning label blue
// with the hint to press "Salvar" and hides the alert picture (true, the template in Digital);
// nothing read: "Erro na leitura! Tente Novamente." (false).
bool LeDigitalDoCadastro(QLabel* Aviso, QLabel* Alerta, QByteArray& Digital);
// "SALVAR" without what it needs: asks whether to leave and lose what was typed; Yes closes the
// form, No warns to complete it.
void SaiDoCadastroSemLeitura(QWidget* Form);
// The lower part of an enrolment form, added to its layout: the alert picture beside the warning
// that the finger is not read yet, then "LER DIGITAIS", "SALVAR" and "CANCELAR" (which closes the
// form). The form connects the first two.
struct TControlesLeitura {
  QLabel* ImgAtencao;
  QLabel* LbAtencao;
  QPushButton* Bt_LerDigital;
  QPushButton* BTSalvar;
  QPushButton* BT_Cancelar;
};
TControlesLeitura MontaControlesLeitura(QWidget* Form, QBoxLayout* Raiz);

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
