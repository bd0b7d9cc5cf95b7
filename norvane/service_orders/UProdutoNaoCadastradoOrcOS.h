#pragma once
// "Inserção de Produto não Cadastrado" of the service-order quote: the user types a product that is
// in no register on the quote's new product line, through the quote window's own line data source
// (description, part number, unit price, quantity, discount). It writes nothing to the database:
// "OK" checks the line (the service wording, as the quote's dialogs share it), values it at unit
// price x the exact quantity, posts it and sets LinhaNaoCadastradaOrcOSConfirmada; any other close
// cancels the line. The service dialog of the quote (UServicoNaoCadastradoOrcOS) is this dialog with
// the service type in place of the part number.
#include "platform/ui/Form.h"

class QLabel;
class QPushButton;

namespace plat {
class ClientDataSet;
class DBCurrencyEdit;
class DBEdit;
class DBLookupCombo;
class DataSource;
class Panel;
}  // namespace plat

// The quote window that opened the product dialog.
extern QWidget* FrmOrcamentoChamador;
// Set when OK posted the caller's line; the caller clears it before opening a dialog.
extern bool LinhaNaoCadastradaOrcOSConfirmada;

class TFrmProdutoNaoCadastradoOrcOS : public plat::Form {
  Q_OBJECT
 public:
  // Linha: the quote's product lines, on the new line (in insert).
  explicit TFrmProdutoNaoCadastradoOrcOS(plat::DataSource* Linha, QWidget* parent = nullptr);
  ~TFrmProdutoNaoCadastradoOrcOS() override;

  plat::Panel* Painel_Dados;
  plat::DBEdit* Edit_Descricao;
  plat::DBEdit* Edit_NumOriginal = nullptr;  // product dialog only
  plat::DBLookupCombo* Lkp_Tipo = nullptr;   // service dialog only ("Escolha o Tipo")
  plat::DBCurrencyEdit* Edit_ValorUnitario;
  plat::DBCurrencyEdit* Edit_Quantidade;
  plat::DBCurrencyEdit* Edit_ValorTotal;
  plat::DBCurrencyEdit* Edit_Desconto;
  plat::DBCurrencyEdit* Edit_ValorCDesc;
  QLabel* Lb_Desconto;
  QLabel* Lb_ValorCDesc;
  QPushButton* bt_OK;
  QPushButton* bt_Sair;

 public slots:
  void bt_OKClick();
  void bt_SairClick();
  // Leaving the quantity ("VL. TOTAL" := unit price x quantity) or the unit price (x the quantity's
  // whole part), then the discounted value; leaving the discount: the discounted value.
  void CalculaTotais(bool ParteInteira);
  void CalculaValorComDesconto();

 protected:
  // Servico: the service dialog (type instead of part number; Tipos: the service types).
  TFrmProdutoNaoCadastradoOrcOS(plat::DataSource* Linha, plat::DataSource* Tipos, bool Servico, QWidget* parent);
  void formKeyPress(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;
  plat::ClientDataSet* Linha() const;

 private:
  plat::DataSource* linha_;
  bool servico_;
  bool confirmado_ = false;
};
