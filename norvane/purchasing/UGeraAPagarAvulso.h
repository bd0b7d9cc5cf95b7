#pragma once
// "Gera Contas a Pagar": a series of instalments from a total, a count and a term in days, for a
// supplier, a carrier or a free name; the series is listed first and stored by "Gravar".
#include <vector>

#include "platform/ui/Form.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class TFavorecidoAPagar;
class TPainelContasAPagar;
struct TNovoAPagar;

namespace plat {
class Connection;
class DBDateEdit;
}  // namespace plat

class TFrmGeraAPagarAvulso : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmGeraAPagarAvulso(plat::Connection& Conexao, QWidget* parent = nullptr);
  ~TFrmGeraAPagarAvulso() override;

  QLineEdit* Edit_NumDoc;        // "Nº DOCUM"
  plat::DBDateEdit* Dt_Emissao;  // "DATA EMISSÃO"
  QLineEdit* Edit_Descricao;     // "DESCRIÇÃO"
  TFavorecidoAPagar* Favorecido;  // the payee kind and its fields (below, its widgets)
  QRadioButton* Rb_Fornecedor;
  QRadioButton* Rb_Transportadora;
  QRadioButton* Rb_Outro;
  QComboBox* Lkp_Fornecedor;
  QComboBox* Lkp_Transportadora;
  QLineEdit* Edit_Outro;
  TPainelContasAPagar* Painel_Contas;
  QLineEdit* Edit_ValorTotal;  // "VALOR TOTAL"
  QLineEdit* Edit_Prazo;       // "PRAZO "
  QLineEdit* Edit_Parcelas;    // "QUANT PARCELAS"
  QPushButton* Bt_Gerar;
  QPushButton* Bt_Apagar;
  QTableWidget* Grid;  // "  Contas A Pagar"
  QPushButton* Bt_Novo;
  QPushButton* Bt_Gravar;
  QPushButton* Bt_Cancelar;
  QPushButton* Bt_Sair;

  // The instalments listed, not yet stored.
  const std::vector<TNovoAPagar>& Parcelas() const { return linhas_; }

  void NovoClick();
  // "&Gerar": a series added to the list; false when refused (its message shown).
  bool GerarClick();
  // "&Apagar": the list emptied (nothing was stored).
  void ApagarClick();
  // "Gravar": every instalment listed stored in one transaction; false when nothing was stored.
  bool GravarClick();
  void CancelarClick();
  // The payee kind (0 supplier, 1 carrier, 2 other): the three fields cleared.
  void EscolheTipo(int Tipo);
  // A carrier chosen: its term copied into "PRAZO ".
  void EscolheTransportadora(int Indice);

 protected:
  void formKeyDown(plat::FormKey& Key) override;

 private:
  void Habilita(bool Editando);
  void MostraLista();
  plat::Connection& conexao_;
  std::vector<TNovoAPagar> linhas_;
};
