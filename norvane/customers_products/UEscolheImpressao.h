#pragma once
// "Imprimir/Exportar Histórico do Cliente": the choice of the customer history's parts to print or
// export - a tree of twelve ticked items (products bought, the customer's orders, receivables with
// its four kinds, paid items with theirs). A top item ticks or unticks its children; a child
// passes its new state to its parent. Printing previews the ticked parts, exporting writes one
// spreadsheet per ticked list.
#include <vector>

#include "platform/ui/Form.h"

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TFrmRelHistoricoCliente;

class TFrmEscolheImpressao : public plat::Form {
  Q_OBJECT
 public:
  TFrmEscolheImpressao(TFrmRelHistoricoCliente& Historico, QWidget* parent = nullptr);

  QLabel *Lb_Cliente, *Lb_CpfCnpj;
  QTreeWidget* TreeView1;
  QPushButton *Marcar, *Imprimir, *Exportar, *Sair;

  // The item at a position of the tree (0 to 11, top items and children in order).
  QTreeWidgetItem* Item(int Posicao) const;
  bool Marcado(int Posicao) const;
  std::vector<bool> Marcados() const;
  void AlternaMarcaNo(QTreeWidgetItem* No);
  // The dialog shown modally; returns when it is closed.
  void Executa();

 public slots:
  void MarcarClick();
  void ImprimirClick();
  void ExportarClick();

 protected:
  void formKeyPress(plat::FormKey& Key) override;
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;

 private:
  void Marca(QTreeWidgetItem* No, bool Valor);
  // A toggle asked for an item (its tick image clicked, Space); the products bought refuse it while
  // there is no product.
  void PedeAlternar(QTreeWidgetItem* No);
  TFrmRelHistoricoCliente& historico_;
  std::vector<QTreeWidgetItem*> itens_;
};
