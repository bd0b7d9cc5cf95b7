#pragma once
// The opening or closing term of the inventory book: the term's title, the sentence with the number
// of sheets and the first and last sheet, the company block, the book number, the place and date
// line (the company's city, a comma and the date in words) and the signature line.
#include <QDate>
#include <QString>

#include "platform/print/LayoutDocument.h"

namespace plat {
class Connection;
}

struct TDadosTermoInventario {
  QString Titulo;
  QString NumLivro;
  QString QuantFolhas;
  QString PaginaInicial;
  QString PaginaFinal;
  QDate Data;
};

class TFrmImpAbertura {
 public:
  static plat::LayoutDocument Monta(plat::Connection& Conexao, const TDadosTermoInventario& Termo);
};
