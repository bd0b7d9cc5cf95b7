#pragma once
// The enrolment of one fingerprint of an employee ("Cadastro de Impressão Digital de
// Funcionário"), opened by the employee register's "Cadastrar Digital". It appends a fingerprint
// row to the register's cache (finger "POLEGAR" until another is chosen), reads the finger through
// the fingerprint dialog and, on "SALVAR", posts the row with the template byte for byte. The row
// reaches the database only with the register's "Gravar" of its time-clock tab, which gives it its
// key then.
#include <QByteArray>
#include <QPointer>

#include "platform/ui/Form.h"

class QLabel;
class QPushButton;
class QRadioButton;
class TFrmCadFuncionario;

class TFrmCadDigitalFunc : public plat::Form {
  Q_OBJECT
 public:
  // Cadastro: the register whose fingerprints are enrolled (the open one when created by name).
  explicit TFrmCadDigitalFunc(TFrmCadFuncionario* Cadastro = nullptr, QWidget* parent = nullptr);

  QRadioButton* Rb_Polegar;
  QRadioButton* Rb_Indicador;
  QRadioButton* Rb_Medio;
  QRadioButton* Rb_Anelar;
  QRadioButton* Rb_Minimo;
  QLabel* LbAtencao;
  QLabel* ImgAtencao;
  QPushButton* Bt_LerDigital;  // "LER DIGITAIS"
  QPushButton* BTSalvar;
  QPushButton* BT_Cancelar;

  QByteArray DigitalCadastro;
  bool LeituraEfetuada = false;

 public slots:
  void Bt_LerDigitalClick();
  void BTSalvarClick();

 protected:
  void formClose(plat::CloseAction& Action) override;

 private:
  QPointer<TFrmCadFuncionario> cadastro_;
  bool postado_ = false;
};
