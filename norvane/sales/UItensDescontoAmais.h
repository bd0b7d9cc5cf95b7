#pragma once
// The lines whose discount is above the limit ("Itens com Desconto Não Aceito ou Acima do
// Permitido"): one dialog for the whole program, without a border, that the supervisor gate of a
// sales order shows beside its own window. The order form fills it while it recomputes its lines
// with the listing mark on: each line that version 2 of the line calculation kept for a master
// user above its floor becomes a row. The rows are only cached, never written. Esc closes it, and
// closing frees it and forgets the instance.
#include "platform/ui/Form.h"

namespace plat {
class ClientDataSet;
class Decimal;
class DataGrid;
class DataSource;
}  // namespace plat
struct TLinhaPedido;

class TFrmItensDescontoAmais : public plat::Form {
  Q_OBJECT
 public:
  // The program's one dialog, created when it does not exist.
  static TFrmItensDescontoAmais* Instancia();
  // The dialog while it exists; nullptr otherwise.
  static TFrmItensDescontoAmais* Existente();

  explicit TFrmItensDescontoAmais(QWidget* parent = nullptr);
  ~TFrmItensDescontoAmais() override;

  // Opens the line dataset empty.
  void AbreItens();
  // A row for a listed line: DESCONTOLIMITEINFERIOR = VALORTOTAL - QUANTIDADE x the line's floor at
  // 2 decimal places (half away from zero, to the cent); DESCONTOEXCEDIDO = DESCONTO - that.
  void AdicionaItem(int CdPedidoVenda, const TLinhaPedido& Linha, const QString& NumOriginal,
                    const plat::Decimal& PisoDaLinha);
  // Back to the first row.
  void VaiParaOPrimeiro();

  plat::ClientDataSet& Tb_ItensDesconto() const { return *itens_; }
  plat::DataGrid* Grid_Itens;

 protected:
  void formKeyPress(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;

 private:
  plat::ClientDataSet* itens_;
  plat::DataSource* fonte_;
};
