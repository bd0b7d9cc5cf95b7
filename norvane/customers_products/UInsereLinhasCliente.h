#pragma once
// The small dialogs that edit one list of the customer being edited in the customer register
// (phones, commercial references, bank references, partners): a grid over the register's own
// dataset, "&SALVAR", "&Remover", "&Sair". Everything stays cached in that dataset until the
// register's save. Enter in the grid moves one column right; on the last column it returns to the
// first and starts a new line. What is typed in the grid's cells goes in capitals, the phones
// through their mask. Opened from a consult button, the dialog is shorter and its grid
// disabled.
#include <QMap>
#include <vector>

#include "platform/ui/DataSetTableModel.h"
#include "platform/ui/Form.h"

class QBoxLayout;
class QPushButton;
class TFrmCadCliente;

namespace plat {
class ClientDataSet;
class DataGrid;
class DBGrid;
}  // namespace plat

class TFrmInsereLinhasCliente : public plat::Form {
  Q_OBJECT
 public:
  plat::DBGrid* Grid;
  QPushButton* Bt_Salvar;
  QPushButton* Bt_Remover;
  QPushButton* Bt_Sair;

  plat::ClientDataSet& DataSet() const { return *dataSet_; }
  // The reduced form of the consult buttons.
  void ModoConsulta();

 public slots:
  void Bt_SalvarClick();
  void Bt_RemoverClick();

 protected:
  // The customer register's dataset shown, the grid columns, the caption and the edit masks of
  // the columns typed through one (by default the phones of references and partners, kept with
  // their punctuation).
  TFrmInsereLinhasCliente(plat::ClientDataSet& DataSet, std::vector<plat::GridColumn> Colunas, const QString& Titulo,
                          QWidget* parent = nullptr, QMap<QString, QString> Mascaras = MascarasDosFones(true));
  static QMap<QString, QString> MascarasDosFones(bool ComPontuacao);
  void formKeyDown(plat::FormKey& Key) override;
  void formKeyPress(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;

 private:
  plat::ClientDataSet* dataSet_;
};

// Enter in the grid of one of the customer's lists (the dialogs' grids, the vehicles): on the last
// column a new line is started and the grid returns to its first column; on any other column the
// grid moves one column right.
// With the grid's cell edit open, it is closed first.
void AvancaNaGradeCliente(plat::DataGrid* Grid, plat::ClientDataSet& DataSet);
// Typing into the cells of one of the customer's lists: in capitals, each column with its edit mask.
void DigitacaoNaGradeCliente(plat::DataGrid* Grid, const QMap<QString, QString>& Mascaras = {});

// The customer register whose lists the dialogs edit (its form variable).
TFrmCadCliente* CadastroClienteAberto();

// The foot of every dialog of the customer's lists: its action button (named Nome), "&Remover"
// and "&Sair" (which closes the dialog) in one row added to Raiz; then the theme colours, the
// background CLARO.
void RodapeDialogoCliente(plat::Form* Dialogo, QBoxLayout* Raiz, QPushButton*& Acao, const QString& Nome,
                          const QString& Texto, QPushButton*& Remover, QPushButton*& Sair);
