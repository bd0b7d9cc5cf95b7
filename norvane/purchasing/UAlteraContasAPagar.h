#pragma once
// "Alteração de Contas a Pagar": changes the simple list's current open payable (document number,
// due date, history, value, instalment number, payee and accounts) and moves through the list; a
// move resets the dialog to the new row, with "Alterar" only on an open one. The change is stored
// only while the row is as it was read.
#include <memory>

#include "platform/ui/Form.h"

class QLineEdit;
class QPushButton;
class TFavorecidoAPagar;
class TFrmCadApagar;
class TPainelContasAPagar;
struct TAPagarLido;

namespace plat {
class DBDateEdit;
}

class TFrmAlteraContasAPagar : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmAlteraContasAPagar(TFrmCadApagar& Lista, QWidget* parent = nullptr);
  ~TFrmAlteraContasAPagar() override;

  QLineEdit* Edit_NumDoc;        // "Nº DOCUM"
  plat::DBDateEdit* Dt_Vencto;   // "DATA VENCTO"
  QLineEdit* Edit_Descricao;     // "DESCRIÇÃO"
  QLineEdit* Edit_Valor;         // "VALOR"
  QLineEdit* Edit_NumParcela;    // "Nº PARCELA"
  TFavorecidoAPagar* Favorecido;
  TPainelContasAPagar* Painel_Contas;
  QPushButton* Bt_Alterar;
  QPushButton* Bt_Gravar;
  QPushButton* Bt_Cancelar;
  QPushButton* Bt_Primeiro;
  QPushButton* Bt_Anterior;
  QPushButton* Bt_Proximo;
  QPushButton* Bt_Ultimo;
  QPushButton* Bt_Sair;

  // "Alterar": the fields open on the row (false when the row is paid or gone).
  bool AlterarClick();
  // "Gravar": false when refused (its message shown).
  bool GravarClick();
  void CancelarClick();
  // "Primeiro", "Anterior", "Próximo", "Último": the list moved and the dialog reset to its row.
  void Navega(int Direcao);  // -2 first, -1 prior, 1 next, 2 last
  // The dialog reset to the list's current row.
  void MostraLinha();

 protected:
  void formKeyDown(plat::FormKey& Key) override;

 private:
  void Habilita(bool Editando);
  TFrmCadApagar& lista_;
  std::unique_ptr<TAPagarLido> linha_;
};
