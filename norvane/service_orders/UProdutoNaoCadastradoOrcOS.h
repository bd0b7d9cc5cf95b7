#pragma once
// "Inserção de Produto não Cadastrado" of the service-order quote: the user types a product that is
// in no register on the quote's new product line, through the quote window's own line data source
// (description, part number, unit price, quantity, discount). It writes nothing to the database:
// "OK" checks the line (the service wording, as the quote's dialogs share it), values it at unit
// price x the exact quantity, posts it and sets LinhaNaoCadastradaOrcOSConfirmada; any other close
// cancels the line. The service dialog of the quote (UServicoNaoCadastradoOrcOS) is this dialog with
// the service type in place of the part number.
#include "norvane/service_orders/ULinhaNaoCadastrada.h"

namespace plat {
class DataSource;
}  // namespace plat

// The quote window that opened the product dialog.
extern QWidget* FrmOrcamentoChamador;
// Set when OK posted the caller's line; the caller clears it before opening a dialog.
extern bool LinhaNaoCadastradaOrcOSConfirmada;

class TFrmProdutoNaoCadastradoOrcOS : public TFrmLinhaNaoCadastrada {
  Q_OBJECT
 public:
  // Linha: the quote's product lines, on the new line (in insert).
  explicit TFrmProdutoNaoCadastradoOrcOS(plat::DataSource* Linha, QWidget* parent = nullptr);
  ~TFrmProdutoNaoCadastradoOrcOS() override;

 public slots:
  void bt_OKClick() override;
  // Leaving the quantity ("VL. TOTAL" := unit price x quantity) or the unit price (x the quantity's
  // whole part), then the discounted value.
  void CalculaTotais(bool ParteInteira);

 protected:
  // Servico: the service dialog (type instead of part number; Tipos: the service types).
  TFrmProdutoNaoCadastradoOrcOS(plat::DataSource* Linha, plat::DataSource* Tipos, bool Servico, QWidget* parent);
  void SaiuDoValor(QObject* Caixa) override;

 private:
  bool servico_;
};
