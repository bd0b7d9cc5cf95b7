#pragma once
// The search-column chooser of the grid search ("Escolha a Consulta"): a list of the grid's
// columns under "MOSTRAR TODOS" and a separator. Enter in the list puts the line chosen in
// OpcaoConsultaEscolhida and closes; Esc closes without a choice. It frees itself when it closes.
#include "platform/ui/Form.h"

class QLabel;
class QListWidget;

class TFrmEscolheCampoConsulta : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmEscolheCampoConsulta(QWidget* parent = nullptr);

  QLabel* Lb_Titulo;
  QListWidget* ListBox1;

 protected:
  void formKeyDown(plat::FormKey& Key) override;
};
