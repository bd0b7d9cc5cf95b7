#pragma once
// What the dialogs of the master payables that edit a list of items share (the instalments of a
// payable, the apportionment of an instalment, the payment split of an instalment): a read-only
// heading, the panel of the item being edited, the grid of the items with their total, and the
// buttons "Inserir", "Alterar", "Deletar", "Gravar", "Cancelar" (and the dialog's own) and "Sair".
// The panel is open only while an item is inserted or altered, and the grid is locked meanwhile.
#include <QStringList>
#include <vector>

#include "platform/data/Decimal.h"
#include "platform/ui/Form.h"

class QFormLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTableWidget;

class TFrmDialogoItensAPagar : public plat::Form {
  Q_OBJECT
 public:
  QLabel* Lb_Titulo;
  QWidget* Pn_Campos;  // the item being edited
  QTableWidget* Grid;
  QLabel* Lb_Total;    // "TOTAL:"
  QPushButton* Bt_Inserir;
  QPushButton* Bt_Alterar;
  QPushButton* Bt_Deletar;
  QPushButton* Bt_Gravar;
  QPushButton* Bt_Cancelar;
  QPushButton* Bt_Sair;

  // The buttons; false when refused (the message shown).
  virtual bool InserirClick() = 0;
  virtual bool AlterarClick() = 0;
  virtual bool GravarClick() = 0;
  virtual bool DeletarClick() = 0;
  virtual void CancelarClick() { Edita(false); }
  virtual bool SairClick();
  // The item being edited (its index; the count of items for a new one), or -1.
  int ItemEditado() const { return editando_; }

 protected:
  // Titulo: the heading; Extra: a button of the dialog's own, placed before "Sair" (empty: none).
  TFrmDialogoItensAPagar(const QString& Caption, const QString& Titulo, const QString& TituloGrade,
                         const QStringList& Colunas, const QString& Extra, QWidget* parent);
  // The panel opened on an item (Item: its index, or the count for a new one) or closed.
  virtual void Edita(bool Editando, int Item = -1);
  // The alteration layout: "Inserir" and "Deletar" hidden.
  void LayoutAlteracao();
  // The grid filled with the items' texts, and the total.
  void MostraItens(const std::vector<QStringList>& Linhas, const plat::Decimal& Total);
  // The row current in the grid when it is an item (index below Quantos), or -1.
  int LinhaAtual(int Quantos) const;
  void formKeyDown(plat::FormKey& Key) override;

  QFormLayout* Cabecalho;  // read-only heading fields
  QFormLayout* Campos;     // the fields of the panel
  QPushButton* Bt_Extra = nullptr;

 private:
  int editando_ = -1;
};
