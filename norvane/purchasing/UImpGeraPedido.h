#pragma once
// The price request of a purchase list: the company's name and phone, "CONTATO" with the logged
// user, the print date, the list's name as the title, and one row per list row (description, unit,
// quantity to order, original number).
#include <QDate>
#include <QString>

#include "norvane/purchasing/U_ImpressaoCompras.h"

class QWidget;

namespace plat {
class ClientDataSet;
class Connection;
}  // namespace plat

class TFrmImpGeraPedido {
 public:
  // Linhas with DESCRICAO, UNIDADE, QUANT and NUMORIGINAL as texts.
  static plat::LayoutDocument Monta(const TEmpresaImpressaoCompra& Empresa, const QString& Titulo, const QString& Contato,
                                    const QDate& Data, const plat::TableRows& Linhas);
  // The rows of the list form's dataset (its UNIDADE field looked up from the product).
  static void Visualiza(plat::Connection& Conexao, plat::ClientDataSet& Lista, const QString& Titulo,
                        const QString& Contato, QWidget* Pai = nullptr);
};
