#pragma once
// The attendance report ("Relatório Ponto Eletrônico"): one chosen employee's punches over a
// period, day by day, with the worked, expected and extra hours and their sums. The days of the
// period without a row get their empty row first (stored at once). A master user may correct the
// punches and justifications; a row the clock punched meanwhile is never overwritten.
#include <QDate>
#include <memory>
#include <vector>

#include "platform/ui/Form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace plat {
class Connection;
}

struct TEstadoRelPonto;

class TFrmRelPontoEletronico : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmRelPontoEletronico(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmRelPontoEletronico() override;

  QLineEdit* Edit_DataInicial;  // "DATA INICIAL" (dd/MM/yyyy)
  QLineEdit* Edit_DataFinal;    // "DATA FINAL"
  QComboBox* Cb_Funcionario;    // "FUNCIONÁRIO": active employees by name
  QPushButton* bt_Localizar;
  QPushButton* bt_Imprimir;
  QPushButton* bt_Sair;
  QPushButton* bt_Editar;
  QPushButton* bt_Salvar;
  QTableWidget* Grid;
  QLabel* lb_TotalHoras;
  QLabel* lb_TotalExpediente;
  QLabel* lb_TotalExtra;

  // Chooses the employee of the list by his code (false when he is not listed).
  bool EscolheFuncionario(int CdFunc);

 public slots:
  void bt_LocalizarClick();
  void bt_EditarClick();
  void bt_SalvarClick();
  // The printout of the rows shown (only when there are rows).
  void bt_ImprimirClick();

 protected:
  void formKeyPress(plat::FormKey& Key) override;

 private:
  void MostraFolhas();
  plat::Connection* conexao_;
  std::unique_ptr<TEstadoRelPonto> estado_;
};
