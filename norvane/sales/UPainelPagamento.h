#pragma once
// The payment panels of a sales order, as a widget the order form places below its payment-form
// and terms choosers: one amount panel per kind that is on ("VL. DINHEIRO", "VL. CHEQUE",
// "VL. A PRAZO", "VL. CARTÃO", stacked in that order and shown only for a form of two or more
// letters) and the card panel ("Nº PARCELAS", "VL. PARCELA", "TIPO") when the card is on. It
// works over the order's payment record (UPagamentoPedido): the form loads the record, lays the
// panels out with MontaPainelPagamento, and takes the record back on PagamentoAlterado to post
// and apply its header and card row. Leaving an amount spreads what is left over the kinds that
// follow it; the card's type and instalments follow their rules.
//
// Enter: the form's key handler passes Enter to TrataEnter first. On the cheque or on-account
// amount of the last kind, and on every second Enter on the card type (the first after
// ReiniciaEnter confirms), the panel emits FimDoPagamento: the form then goes to its delivery
// chooser when it shows one, else confirms the save.
#include <QWidget>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
namespace plat {
class DBCurrencyEdit;
class Decimal;
}  // namespace plat
// The payment records of UPagamentoPedido.h.
struct TFormasPagamento;
struct TPagamentoPedido;

class TPainelPagamento : public QWidget {
  Q_OBJECT
 public:
  explicit TPainelPagamento(QWidget* parent = nullptr);
  ~TPainelPagamento() override;

  // Shows the panels of the kinds and the values of the record; the card row of a card form gets
  // 1 instalment and credit when it has none. Returns the next-focus control: the cheque amount,
  // then the on-account amount as their panels are shown, then the card type; null when none.
  QWidget* MontaPainelPagamento(const TFormasPagamento& Formas, const TPagamentoPedido& Pagamento);
  // The record with what the user typed.
  const TPagamentoPedido& Pagamento() const;
  const TFormasPagamento& Formas() const;
  // New amount to pay (after a discount) without laying the panels out again.
  void DefineValorAPagar(const plat::Decimal& ValorCDesc);

  // Enter on Foco: true when the panel took it (the form then does nothing more with it).
  bool TrataEnter(QWidget* Foco);
  // The next Enter on the card type confirms (the form's reset).
  void ReiniciaEnter() { enterNoTipo_ = 0; }
  // The quick sale's card bound: the instalments up to 1 below the card amount, never above it.
  bool VendaRapida = false;

  // The panels, top to bottom, as the Part's order has them.
  QWidget* pn_Dinheiro;
  QWidget* pn_Cheque;
  QWidget* pn_APrazo;
  QWidget* pn_Cartao;        // the card amount
  QWidget* pn_DadosCartao;   // instalments, instalment value, type
  plat::DBCurrencyEdit* ed_Dinheiro;
  plat::DBCurrencyEdit* ed_Cheque;
  plat::DBCurrencyEdit* ed_APrazo;
  plat::DBCurrencyEdit* ed_Cartao;
  QLineEdit* ed_NumParcelas;
  plat::DBCurrencyEdit* ed_ValorParcela;
  QComboBox* cb_TipoCartao;

 signals:
  void PagamentoAlterado();
  void FimDoPagamento();

 protected:
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;

 private:
  void SaiValor(QChar Forma);
  void SaiNumParcelas();
  void MudaTipo();
  void MostraValores();
  plat::DBCurrencyEdit* EditDaForma(QChar Forma) const;
  struct Registros;
  std::unique_ptr<Registros> r_;
  int enterNoTipo_ = 0;
  bool mostrando_ = false;
};
