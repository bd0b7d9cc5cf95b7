#pragma once
// Typing into the grid of one of the customer's lists (phones, references, partners, vehicles):
// a key typed on a cell, or F2, opens an edit over that cell bound to the cell's field, in capitals
// and with the field's edit mask (a customer's phone as its digits, the phones of references and
// partners with their punctuation). What is typed goes into the current row at once, as in any
// edit of the window. The edit goes away when it loses the focus or the grid moves to another
// cell; an empty list starts its first line when the user types.
#include <QMap>
#include <QObject>
#include <QString>

namespace plat {
class DataGrid;
class DBEdit;
}  // namespace plat

class TEditorGradeCliente : public QObject {
  Q_OBJECT
 public:
  // Mascaras: the edit mask of each field that has one (field name, mask in the system's notation).
  TEditorGradeCliente(plat::DataGrid* Grade, QMap<QString, QString> Mascaras = {});

  plat::DBEdit* Editor() const { return editor_; }
  // Whether the edit is open over a cell.
  bool Editando() const;
  // Opens the edit over the current cell (the first column of a new line in an empty list).
  void Abre();
  // Closes the edit; the focus goes back to the grid.
  void Fecha();

 protected:
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;

 private:
  plat::DataGrid* grade_;
  plat::DBEdit* editor_;
  QMap<QString, QString> mascaras_;
};
