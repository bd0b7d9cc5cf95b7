#pragma once
// The opening or closing term of the inventory book: the term's title, "LIVRO Nº." and the sentence
// with the number of sheets and the first and last sheet (the four book fields edit the count
// selected in the count window directly), and "DATA:". "Imprimir" previews the term
// (UImpAbertura.h). Enter moves to the next field, Esc closes; on closing the count row is posted
// and saved, which stores the book fields.
#include <QString>

#include "platform/ui/Form.h"

class QLabel;
class QPushButton;
class TFrmInventario;

namespace plat {
class DBDateEdit;
class DBEdit;
}  // namespace plat

extern const QString TituloTermoAbertura;     // "T E R M O    D E   A B E R T U R A"
extern const QString TituloTermoEncerramento;  // " T E R M O   D E   E N C E R R A M E N T O "

class TFrmTermoAbertura : public plat::Form {
  Q_OBJECT
 public:
  TFrmTermoAbertura(TFrmInventario* Inventario, const QString& Titulo, QWidget* parent = nullptr);
  ~TFrmTermoAbertura() override;

  QLabel* Lb_Titulo;
  plat::DBEdit* Edit_NumLivro;
  plat::DBEdit* Edit_QuantFolhas;
  plat::DBEdit* Edit_PaginaInicial;
  plat::DBEdit* Edit_PaginaFinal;
  plat::DBDateEdit* Edit_Data;
  QPushButton* Bt_Imprimir;

  void ImprimirClick();

 protected:
  void formKeyDown(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;

 private:
  TFrmInventario* inventario_;
};
