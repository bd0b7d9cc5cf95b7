#pragma once
// "Carta Correção Nota Fiscal": the paper correction letter to the customer of an invoice. The
// header (customer, invoice number, series, issue date, address and town lines) is filled by the
// caller and cannot be typed; the user types up to eight corrections, each the code of an item of
// the list and its text, in capitals. "Imprimir" previews the letter. One letter window at a time.
#include <QDate>
#include <QString>
#include <array>

#include "platform/ui/Form.h"

class QLineEdit;
class QPushButton;

class TFrmCorreNotaFiscal : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmCorreNotaFiscal(QWidget* parent = nullptr);
  ~TFrmCorreNotaFiscal() override;

  QLineEdit* Edit_Cliente;
  QLineEdit* Edit_NumNota;
  QLineEdit* Edit_Serie;
  QLineEdit* EDIT_DATA;
  // The eight correction rows: Codigos[i] is Edit3, Edit5 ... Edit17; Textos[i] is Edit4 ... Edit18.
  std::array<QLineEdit*, 8> Codigos{};
  std::array<QLineEdit*, 8> Textos{};
  QPushButton* bt_salvar;
  QPushButton* bt_cancel;

  // The caller's invoice data.
  void PreencheNota(const QString& Cliente, const QString& NumNota, const QString& Serie, const QDate& Emissao,
                    const QString& LinhaEndereco, const QString& LinhaCidade);
  QString LinhaEndereco() const { return endereco_; }
  QString LinhaCidade() const { return cidade_; }

 public slots:
  void bt_salvarClick();
  void bt_cancelClick();

 protected:
  void formKeyDown(plat::FormKey& Key) override;
  void formActivate() override;

 private:
  QString endereco_, cidade_;
  QDate emissao_;
};
