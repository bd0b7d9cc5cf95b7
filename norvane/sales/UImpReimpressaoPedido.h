#pragma once
// "RELAÇÃO DE ENTREGAS": the delivery list of the orders marked on the order reprint screen, on
// Letter paper (portrait, margins 10 mm at top and bottom, 3 at each side). Every page shows the
// date and time at the right; the first page the company and the title; each order a framed block
// with its number, customer, nickname, address, district, city, date, time and reference point,
// its lines (code, description, quantity with the unit, brand, packing quantity), the signature, the receipt
// statement, the grade box and the order's observation.
#include <QDateTime>
#include <QString>
#include <vector>

#include "platform/print/LayoutDocument.h"

struct TLinhaEntrega {
  QString CdProduto, Descricao, Quantidade, Marca, QuantidadeEmb;
  QString Unidade;  // the product's, printed after the quantity
};
struct TPedidoEntrega {
  QString Numero, Cliente, Apelido, Endereco, Bairro, Cidade, Data, Hora, PontoRF, Observacao;
  std::vector<TLinhaEntrega> Linhas;
};

class TFrmImpReimpressaoPedido {
 public:
  static plat::LayoutDocument Monta(const QString& NomeFantasia, const std::vector<TPedidoEntrega>& Pedidos,
                                    const QDateTime& Agora);
  // The modal preview (caption "Impressão").
  static void Mostra(const QString& NomeFantasia, const std::vector<TPedidoEntrega>& Pedidos);
};
