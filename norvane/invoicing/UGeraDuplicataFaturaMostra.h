#pragma once
// "Duplicatas da Fatura": the duplicates of one bill for checking and correction before they are
// used (due date, number and value may be typed), with "Apagar Esta Duplicata" and the booklet. It
// does not close while the duplicates do not add up to the bill (ValorFaturaConsultada) within
// 0,05; on closing the open amount of every duplicate without a receipt follows its value, the
// duplicates are stored in one transaction, and the last one's due date becomes the due date of
// Sales' promissory note.
#include "platform/data/ClientDataSet.h"
#include "platform/data/Decimal.h"
#include "platform/ui/Form.h"

class QAction;
class QLabel;
namespace plat {
class Connection;
class DataGrid;
}  // namespace plat

// The duplicates add up to the bill: Soma - 0,05 <= Valor <= Soma + 0,05.
bool ConfereValorDuplicatas(const plat::Decimal& Soma, const plat::Decimal& ValorFatura);

class TFrmGeraDuplicataFatura_Mostra : public plat::Form {
  Q_OBJECT
 public:
  // Compacta: the compact edition's booklet texts.
  TFrmGeraDuplicataFatura_Mostra(plat::Connection* Conexao, int CdFatura, bool Compacta, QWidget* parent = nullptr);

  plat::ClientDataSet Tb_duplicata;
  QLabel* Lb_Titulo;
  plat::DataGrid* Grid_Duplicatas;
  QAction* ApagarEstaDuplicata;
  QAction* ImprimirCarns1;

 public slots:
  void ApagarEstaDuplicataClick();
  void ImprimirCarns1Click();

 protected:
  void formCloseQuery(bool& CanClose) override;
  void formKeyDown(plat::FormKey& Key) override;

 private:
  plat::Connection* conexao_;
  int cdFatura_;
  bool compacta_;
};
