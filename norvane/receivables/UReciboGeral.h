#pragma once
// "Impressão de Recibo": a stand-alone receipt for any amount received. Who paid, how much and
// what for compose one sentence, dated in words with the company's town and signed with its trade
// name. Nothing is stored.
#include <QString>

#include "platform/data/Decimal.h"
#include "platform/ui/Form.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace plat {
class Connection;
class DBCurrencyEdit;
class DBDateEdit;
}  // namespace plat

// The three reference lines joined in order by one blank, empty lines skipped.
QString ReferenciaRecibo(const QString& Linha1, const QString& Linha2, const QString& Linha3);
// The sentence of the receipt ("    Recebemos de ..., a importância de R$ 10,50 (...) referente a
// ..." with the closing "." unless the reference is exactly ".").
QString FraseReciboGeral(const QString& Artigo, const QString& Nome, const plat::Decimal& Valor,
                         const QString& Referencia);

class TFrmReciboGeral : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmReciboGeral(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

  plat::DBDateEdit* DT_Data;
  QComboBox* Cmb_Artigo;
  QLineEdit* Edit_Nome;
  plat::DBCurrencyEdit* Edit_Valor;
  QLineEdit* Edit_Ref1;
  QLineEdit* Edit_Ref2;
  QLineEdit* Edit_Ref3;
  QPushButton* Bt_Imprimir;
  QPushButton* Bt_Fechar;

  // "Imprimir": false after a refusal (its warning shown, the focus on the field).
  bool ImprimirClick();

 protected:
  void formActivate() override;
  void formKeyDown(plat::FormKey& Key) override;

 private:
  plat::Connection* conexao_;
};
