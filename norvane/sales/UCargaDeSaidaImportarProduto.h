#pragma once
// The product dialog of the outgoing load's line entry ("Escolha o Produto"): one search field
// left visible by the caller (barcode, description or code), pre-filled with the typed text; the
// products found; OK hands the current product back (in CdProdutoCarga and Escolhido) when the
// barcode field holds text and the list has rows, else hands back nothing; Cancelar changes
// nothing.
#include <optional>
#include <vector>

#include "norvane/sales/UCargaSaidaGravacao.h"
#include "platform/ui/Form.h"

class QLineEdit;
class QTableWidget;

namespace plat {
class Connection;
}

// The product identified for the line being typed; 0 = none.
extern int CdProdutoCarga;

enum class TCampoBuscaProduto { CodigoBarras, Descricao, Codigo };

class TFrmSaidaCargaImportarProduto : public plat::Form {
  Q_OBJECT
 public:
  // Medio: CONFIGURACAO.ESTOQUE_DISPONIVEL_MEDIO 'M' (the list without the code column).
  TFrmSaidaCargaImportarProduto(plat::Connection& Conexao, TCampoBuscaProduto Campo, const QString& Texto, bool Medio,
                                QWidget* parent = nullptr);

  QLineEdit* EDIT_NUMORIGINAL_IMPORTAR;
  QLineEdit* EDIT_DESCRICAO_IMPORTAR;
  QLineEdit* EDIT_CODIGO_IMPORTAR;
  QTableWidget* Grid_RelacaoProd;

  // How the dialog ended: Cancelar (nothing changes), OK with no product, OK with one.
  enum class TResultado { Cancelado, Nenhum, Escolhido };
  TResultado Resultado = TResultado::Cancelado;
  std::optional<TProdutoCarga> Escolhido;

  const std::vector<TProdutoCarga>& Lista() const { return lista_; }
  // Runs the search of the field again with its text.
  void Pesquisa(TCampoBuscaProduto Campo);
  // Takes the grid's current row into the fields and works as OK.
  void Grid_RelacaoProdDblClick();
  void OKClick();
  void CancelarClick();

 protected:
  void formKeyPress(plat::FormKey& Key) override;
  void formActivate() override;

 private:
  QLineEdit* Campo(TCampoBuscaProduto C) const;
  plat::Connection& conexao_;
  std::vector<TProdutoCarga> lista_;
};
