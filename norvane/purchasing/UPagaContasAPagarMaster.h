#pragma once
// "Quitação de Contas a Pagar" of a master instalment: the amount paid split over credit accounts,
// each split row stored as it is saved (the instalment's split total with it), and the payment that
// turns the instalment paid and posts one cash-book debit per split row.
#include <memory>
#include <vector>

#include "norvane/purchasing/UDialogoItensAPagar.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;
struct TParcelaMasterLida;
struct TRateioQuitacao;
struct TRetornoAPagar;

namespace plat {
class Connection;
class DBDateEdit;
}  // namespace plat

class TFrmPagaContasAPagarMaster : public TFrmDialogoItensAPagar {
  Q_OBJECT
 public:
  TFrmPagaContasAPagarMaster(plat::Connection& Conexao, const TParcelaMasterLida& Parcela, const QString& Fornecedor,
                             const QString& Descricao, QWidget* parent = nullptr);
  ~TFrmPagaContasAPagarMaster() override;

  QLabel* Lb_NumDocumento;
  QLabel* Lb_Descricao;
  QLabel* Lb_Vencimento;
  QLabel* Lb_Fornecedor;
  QLabel* Lb_ValorDpl;            // "VALOR  DPL"
  QLineEdit* Edit_ValorAPagar;    // "VALOR  A PAGAR"
  plat::DBDateEdit* Dt_Caixa;     // "DATA CAIXA"
  QComboBox* Lkp_Recurso;         // "RECURSO"
  QLineEdit* Edit_Valor;          // "VALOR "
  plat::DBDateEdit* Dt_Pagamento; // "DATA PAGAMENTO"
  QLineEdit* Edit_Historico;      // "HISTORICO"
  QPushButton* Bt_Quitar;

  const std::vector<TRateioQuitacao>& Rateios() const { return rateios_; }

  // false when refused (the message shown).
  bool InserirClick() override;
  bool AlterarClick() override;
  bool GravarClick() override;
  bool DeletarClick() override;
  bool QuitarClick();
  // The split rows and the instalment read again.
  void Recarrega();

 protected:
  void formKeyDown(plat::FormKey& Key) override;

 private:
  void Edita(bool Editando, int Item = -1) override;
  void MostraRateios();
  // A refusal of the unit: a change elsewhere reads everything again.
  void Informa(const TRetornoAPagar& Retorno);
  plat::Connection& conexao_;
  std::unique_ptr<TParcelaMasterLida> parcela_;
  std::vector<TRateioQuitacao> rateios_;
};
