#pragma once
// "Carta de Correção NF-e": one correction letter of the invoice open in the invoice window, sent
// through the window's NF-e component; the letter number and the history of the letters are kept
// in the invoice row. One letter per opening.
#include "platform/ui/Form.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TFrmNotaFiscalEditavel;

class TFrmCartaCorrecao : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmCartaCorrecao(TFrmNotaFiscalEditavel& Nota, QWidget* parent = nullptr);

  QPlainTextEdit* Mem_Texto;
  QLineEdit* Edt_Chave;
  QLineEdit* Edt_Cnpj;
  QLineEdit* Edt_Numero;
  QPushButton* Bt_EnviarCarta;
  QPushButton* Bt_Sair;
  QPlainTextEdit* MemoResp;

 public slots:
  void Bt_EnviarCartaClick();

 protected:
  void formKeyDown(plat::FormKey& Key) override;

 private:
  TFrmNotaFiscalEditavel& nota_;
};
