#pragma once
// "Inserção de Produto não Cadastrado": the dialog through which the salesman types a quote line of
// a product that is not in the register. Its seven boxes edit the line being appended in the quote
// form's line dataset (the data source given at creation); "OK" checks and posts the line and raises
// ProdutoNaoCadastradoGravado, "Sair" (or any other way out) cancels the line. The dialog works with
// the quote form FormOrcamentoChamador and frees itself when it closes.
#include "platform/ui/Form.h"

class QPushButton;

namespace plat {
class DBCurrencyEdit;
class DBEdit;
class DataSource;
}  // namespace plat

// True when "OK" saved the line (the quote form reads and clears it).
extern bool ProdutoNaoCadastradoGravado;

class TFrmProdutoNaoCadastrado : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmProdutoNaoCadastrado(plat::DataSource* Linha, QWidget* parent = nullptr);
  ~TFrmProdutoNaoCadastrado() override;

  plat::DBEdit* EDIT_DESCRICAO;           // "DESCRIÇÃO"
  plat::DBCurrencyEdit* EDIT_VALORUNITARIO;  // "VL. UNIT."
  plat::DBEdit* EDIT_QUANTIDADE;          // "QUANTIDADE"
  plat::DBCurrencyEdit* EDIT_VALORTOTAL;  // "VL. TOTAL"
  plat::DBCurrencyEdit* EDIT_DESCONTO;    // "DESCONTO"
  plat::DBCurrencyEdit* EDIT_VALORCDESC;  // "VL. C/ DESC."
  plat::DBEdit* EDIT_NUMORIGINAL;         // "Nº ORIGINAL"
  QPushButton* bt_OK;
  QPushButton* bt_Sair;

 public slots:
  void OKClick();
  void SairClick();

 public:
  // Leaving the price, quantity or total boxes: VALORTOTAL and VALORCDESC again; leaving the
  // discount: VALORCDESC again.
  void CalculaTotais();
  void CalculaComDesconto();

 protected:
  void formKeyDown(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CancelaLinha();
  plat::DataSource* linha_;
  bool gravado_ = false;
};
