#pragma once
// What the listing windows of customers, products and prices share: the standard keys (Esc closes
// the window, Ctrl+B opens the search-column chooser of the list's grid), the closing (the list is
// closed, the form variable emptied and the window freed), the check that the list has rows before
// a print or an export, and the buttons of their bars.
#include <QString>

#include "platform/ui/Form.h"

class QBoxLayout;
class QPushButton;
class QWidget;

namespace plat {
class ClientDataSet;
class DataGrid;
}  // namespace plat

class TFrmListagem : public plat::Form {
 public:
  explicit TFrmListagem(QWidget* parent = nullptr);

  // The grid search's active column.
  QString ColunaBuscaAtiva;
  // The product filter of the product lists (the rows in memory) and its readable text; the base
  // filter of the grid search. Empty in the other lists.
  QString FiltroProduto;
  QString TextoFiltroProduto;

  virtual void ImprimirClick() = 0;
  virtual void ExportarClick() = 0;

 protected:
  // The list the window shows and the grid its search works on.
  virtual plat::ClientDataSet& Lista() = 0;
  virtual plat::DataGrid* GradeDaBusca() const = 0;

  // A button of the window's bar, named as the window's component.
  QPushButton* NovoBotao(QBoxLayout* Barra, const char* Nome, const char* Texto);
  // The list's grid in the window's layout, its title click searching that column over the product
  // filter (the readable condition in Painel), the hint "<Ctrl + B> Efetuar Busca" under it, and
  // the buttons "Imprimir" (when the window has one), "Exportar" and "&Sair" tied to their handlers.
  void MontaGradeDeBusca(QBoxLayout* Raiz, plat::DataGrid* Grade, QWidget* Painel);
  void LigaBotoes(QPushButton* Imprimir, QPushButton* Exportar, QPushButton* Sair);
  // After a search (the totals of a list that has them).
  virtual void AposBusca() {}
  // True when the list is open with rows; otherwise the information Mensagem and false.
  bool TemLinhas(const QString& Mensagem);

  void formKeyDown(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;
};
