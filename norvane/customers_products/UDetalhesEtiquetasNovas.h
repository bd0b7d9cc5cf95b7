#pragma once
// The labels of the picker's highlighted product drawn by the label projects the dialog carries
// ("Detalhes da Etiqueta"): small three to a row, medium two, large one, the large one with the
// payment forms of an instalment calculation, with the instalment alone, or with the code in
// large print. It stays open beside the picker (not modal) and prints the product highlighted
// there at the moment of each print; it closes when the picker closes and frees itself.
#include <QPointer>

#include "platform/data/Decimal.h"
#include "platform/ui/Form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace plat {
class DataSource;
class Panel;
}  // namespace plat

// The lines of "TIPO:" (the separator and the two empty lines print nothing).
extern const char* const TiposEtiquetaNova[8];

class TFrmDetalhesEtiquetasNovas : public plat::Form {
  Q_OBJECT
 public:
  // Produto: the source of the picker's product list.
  explicit TFrmDetalhesEtiquetasNovas(plat::DataSource* Produto, QWidget* parent = nullptr);
  ~TFrmDetalhesEtiquetasNovas() override;

  QComboBox* CB_Tipo;          // "TIPO:"
  QLineEdit* Edit_Quant;       // "QUANT.:"
  plat::Panel* Panel_Grande;   // the large labels' panel
  QLineEdit* EDIT_VALORTOTAL;  // "VALOR:" ("R$ #,##0.00")
  QLineEdit* Edit_Juros;       // "JUROS:" ("#,##0.00")
  QLineEdit* Edit_Parcelas;    // "PARCELAS:"
  QPlainTextEdit* Edit_Obs;    // "FORMAS DE PAGAMENTO"
  QLabel* Lb_Descricao;
  QLabel* Lb_Estoque;
  QPushButton* Bt_Calcular;    // "&Calcular Juros"
  QPushButton* bt_ok;          // "&Imprimir"
  QPushButton* bt_cancelar;    // "&Sair"

  // The instalment state of the last calculation.
  int Parcelas = 0;
  plat::Decimal ValorTotal;
  plat::Decimal ValorParcela;

 public slots:
  void CB_TipoCloseUp();
  void Bt_CalcularClick();
  void bt_okClick();
  void bt_cancelarClick();

 public:
  // One print: copies of the project's report, with "obs" and, for the instalment label, the
  // total and the count. False when nothing could be printed.
  bool ImprimeEtiqueta(int Copias, const QString& Obs, const QString& Arquivo, const QString& Relatorio,
                       bool ComParcelas);

 protected:
  void formClose(plat::CloseAction& Action) override;

 private:
  void AtualizaProduto();
  plat::Decimal Valor(const QLineEdit* Edit) const;

  QPointer<plat::DataSource> produto_;
};
