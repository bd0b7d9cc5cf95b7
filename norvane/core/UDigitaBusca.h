#pragma once
// The value dialog of the grid search ("Busca"): one editor by the type of the column searched,
// the choice between a new filter and keeping the one in force, and for dates the choice of one
// date or an interval. Enter (with every shown editor filled) puts the value in ValorBusca (and
// the end of an interval in ValorBusca2) in the form the filter takes, and closes; Esc empties
// both and closes. The dialog frees itself when it closes.
//
// It also serves alone as a date-interval prompt: set BuscaIntervalo, create it, PreparaBusca
// with the title "DATAS" and a date type, show it modally and read ValorBusca and ValorBusca2.
#include <QString>
#include <QStringList>

#include "platform/db/Column.h"
#include "platform/ui/Form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace plat {
class DBCurrencyEdit;
class DBDateEdit;
class DBEdit;
}  // namespace plat

// The lines of the yes/no list of a one-letter field.
extern const QStringList LinhasCampoBooleano;

class TFrmDigitaBusca : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmDigitaBusca(QWidget* parent = nullptr);

  // Empties ValorBusca and ValorBusca2, shows "BUSCA POR  " and the title, and the editor of the
  // field type (a text of size 1, a longer text, an integer, a number, a date).
  void PreparaBusca(const QString& Titulo, plat::SqlType TipoCampo, int Tamanho);

  // Which editor PreparaBusca showed.
  enum class TEditor { Nenhum, Booleano, Texto, Inteiro, Valor, Data };
  TEditor Editor() const { return editor_; }

  // Enter: fills the result and closes when every shown editor holds a value; false otherwise.
  bool ConfirmaBusca();

  QLabel* lb_titulo;
  QLabel* Lb1;
  QLabel* Lb2;
  QLabel* Lb_OBSINTEIRO;
  QComboBox* EDIT_BOOLEAN;
  plat::DBEdit* Edit_string;
  QLineEdit* Edit_Inteiro;
  plat::DBCurrencyEdit* edit_valor;
  plat::DBDateEdit* EDIT_DATA;
  plat::DBDateEdit* EDIT_DATA_FINAL;
  QRadioButton* RDB_UMDADO;
  QRadioButton* RDB_INTERVALO;
  QRadioButton* RDB_NOVOFILTRO;
  QRadioButton* RDB_MANTEMFILTRO;

 protected:
  void formKeyDown(plat::FormKey& Key) override;
  void formActivate() override;
  void showEvent(QShowEvent* event) override;

 private:
  void MostraIntervalo(bool Intervalo);
  void FocaEditor();
  TEditor editor_ = TEditor::Nenhum;
};
