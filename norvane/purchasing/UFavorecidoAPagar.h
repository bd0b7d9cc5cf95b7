#pragma once
// The payee of a simple payable in the generator and the alteration dialog: "FORNECEDOR" (a
// supplier of the register), "TRANSPORTADORA" (a carrier) or "OUTRO" (a free upper-case name),
// each kind with its own field.
#include <QWidget>
#include <optional>

class QComboBox;
class QLineEdit;
class QRadioButton;
struct TNovoAPagar;

namespace plat {
class Connection;
}

class TFavorecidoAPagar : public QWidget {
 public:
  TFavorecidoAPagar(plat::Connection& Conexao, QWidget* parent);

  QRadioButton* Rb_Fornecedor;
  QRadioButton* Rb_Transportadora;
  QRadioButton* Rb_Outro;
  QComboBox* Lkp_Fornecedor;      // listing the supplier's name, its term as item data (UserRole + 1)
  QComboBox* Lkp_Transportadora;  // the same for the carriers
  QLineEdit* Edit_Outro;

  // The kind (0 supplier, 1 carrier, 2 other) checked, its field shown and all three cleared.
  void EscolheTipo(int Tipo);
  // The kind and field of a stored row: a supplier above 0, else a carrier above 0, else the name.
  void Carrega(std::optional<int> CdFornecedor, std::optional<int> CdTransportadora, const QString& Nome);
  // The payee columns of the row: a supplier chosen gives CDFORNECEDOR and its name, else a carrier
  // CDTRANSPORTADORA and its name, else the free name; the other code is cleared.
  void Escreve(TNovoAPagar& Novo) const;
  // The term of the carrier at that item.
  QString PrazoDaTransportadora(int Indice) const;
};
