#pragma once
// "Folha de Pagamento": the small dialog that creates the next payroll with a date of its own
// ("Criar Nova Folha") or opens the one still open ("Última Folha Criada"), then shows the payroll
// window. At most one payroll is open: the database refuses a second one, also one created at the
// same moment on another workstation.
#include <QDate>

#include "platform/ui/Form.h"

class QLineEdit;
class QPushButton;

namespace plat {
class Connection;
}

// The payroll being built (its CDFOLHAPGTO): set by this dialog before the payroll window opens.
extern QDate DataFolhaPagamento;

class TFrmChamaFPG : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmChamaFPG(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmChamaFPG() override;

  QLineEdit* Edit_Data;  // "DATA PAGAMENTO" (dd/mm/yyyy)
  QPushButton* bt_criar;
  QPushButton* Bt_UltFolha;

 public slots:
  void bt_criarClick();
  void Bt_UltFolhaClick();

 protected:
  void formKeyPress(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;

 private:
  void FormCreate();
  void MostraFolha();
  plat::Connection* conexao_;
};
