#pragma once
// "Configuração de Estoque Entrada": the entry price settings of the main window's settings row
// (CONFIGURACAO): the price method with its margins, the stock-only switch of the comparison list,
// the per-product margins and the kind of original number. Shown modally; "Salvar" refuses a
// method whose fields are not all filled, or a margin that is not a number, and otherwise stores
// the row in one transaction (a row changed elsewhere meanwhile is refused, read again and the
// screen stays open); "Cancelar" or Esc discard.
#include <array>

#include "platform/ui/Form.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace plat {
class ClientDataSet;
class PageControl;
}  // namespace plat

class TFrmConfEstoqueEntrada : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmConfEstoqueEntrada(QWidget* parent = nullptr);
  ~TFrmConfEstoqueEntrada() override;

  plat::PageControl* PageControl1;
  QWidget* TabSheet_PrecoVenda;  // "Preço Venda "
  QWidget* TabSheet_Produtos;    // "Produtos"
  QRadioButton* rb_Montante;     // 'M'
  QRadioButton* rb_PrecoCusto;   // 'P'
  QRadioButton* rb_Cmv;          // 'C'
  QGroupBox* gb_Montante;
  QGroupBox* gb_PrecoCusto;
  QGroupBox* gb_Cmv;
  // The margins of each group: [0] MARGEM LUCRO, [1] MARGEM LUCRO PREÇO MÍNIMO; the two columns are
  // shared by the three groups, so the edits of one show in the others.
  std::array<QLineEdit*, 3> edit_MargemLucro;
  std::array<QLineEdit*, 3> edit_MargemLucroPMin;
  QLineEdit* edit_MargemImposto;
  QLineEdit* edit_MargemDespOperac;
  QCheckBox* cb_NaoAtualizaPreco;
  QCheckBox* cb_MargemIndividual;
  QRadioButton* rb_CodigoBarras;  // 'CB'
  QRadioButton* rb_Geral;         // 'GE'
  QPushButton* bt_Salvar;
  QPushButton* bt_Cancelar;

  // The method chosen ('M', 'P', 'C'; empty when none).
  QString Metodo() const;

 public slots:
  bool SalvarClick();
  void CancelarClick();

 protected:
  void formKeyPress(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;

 private:
  void EscolheMetodo();
  void Sincroniza(QLineEdit* Origem);
  plat::ClientDataSet& Config() const;
  bool sincronizando_ = false;
};
