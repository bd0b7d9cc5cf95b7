#pragma once
// "Sintegra": writes the Sintegra magnetic file of a period (records 10, 11, 50, 54, 60M/60A, 60R,
// 70, 75 and 90) or the stock inventory (10, 11, 74, 75 and 90) into ArquivoSintegra. The whole run
// reads one snapshot of the database and writes no table; each run starts a new file.
#include <memory>
#include <vector>

#include "platform/ui/Form.h"

struct NotaCompraSintegra;
struct NotaSaidaSintegra;
class QDateEdit;
class QLabel;
class QProgressBar;
class QPushButton;
namespace plat {
class Connection;
}

class TFrmSintegraCompleto : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmSintegraCompleto(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmSintegraCompleto() override;

  QDateEdit* Edit_DtIinicial;
  QDateEdit* Edit_DtFinal;
  QPushButton* BT_Gerar;
  QPushButton* BT_INVENTARIO;
  QProgressBar* Gauge1;
  QLabel* Lb_geradoSucesso;

  // The steps of the runs; each true when every line of its record was written.
  bool GeraRegistro10();
  bool GeraRegistro11();
  bool GeraRegistro50();
  bool GeraRegistro54();
  bool GeraRegistro60();
  bool GeraRegistro60R();
  bool GeraRegistro70();
  bool GeraRegistro75();
  bool GeraRegistro74();
  bool GeraRegistro75Inventario();
  bool GeraRegistro90();

 public slots:
  void BT_GerarClick();
  void BT_INVENTARIOClick();

 protected:
  void formActivate() override;
  void formClose(plat::CloseAction& Action) override;

 private:
  struct Execucao;
  bool Executa(bool Inventario);
  // The invoices of the period with their items, read once per run.
  const std::vector<NotaCompraSintegra>& ComprasDoPeriodo();
  const std::vector<NotaSaidaSintegra>& SaidasDoPeriodo();
  bool Avanca(bool Ok);
  plat::Connection* conexao_;
  std::unique_ptr<Execucao> run_;
  bool automaticoFeito_ = false;  // the automatic inventory runs once per window
};
