#pragma once
// "CARTA DE COBRANÇA" on an A4 page: the letter of a customer's overdue duplicates
// (TFrmImpCartaCobrancaQReport) and of its overdue orders and service orders
// (TFrmImpCartaCobrancaOSQReport). Both share one layout - the customer's block, the city-and-date
// line, the notice, one row per overdue item, the closing texts and the company's block - and
// differ in the columns. The receivables-by-customer screen fills the input from its restricted
// list and previews the layout.
#include <QDate>
#include <QImage>
#include <QString>
#include <vector>

#include "norvane/receivables/U_LayoutCartaCobranca.h"
#include "platform/data/Decimal.h"
#include "platform/print/LayoutDocument.h"

namespace plat {
class Connection;
}

// One overdue item: the duplicate's NUMDUPLICATA, or the order's CDPEDIDOVENDA and NUMEROOS; the due
// date and the amount still open (FALTA).
struct TItemCartaPagina {
  QString Numero;
  QString NumeroOS;
  QDate Vencimento;
  plat::Decimal Valor;
};

struct TDadosCartaPagina {
  TClienteCarta Cliente;
  TEmpresaCarta Empresa;
  QImage Logo;         // EMPRESA.FOTO; a company without one prints no logo
  QString CidadeData;  // EMPRESA.CIDADE + ", " + today written out
  std::vector<TItemCartaPagina> Itens;
};

// The company's logo (EMPRESA.FOTO), null when it has none or it is not a picture.
QImage LogoEmpresa(plat::Connection& Conexao);
// The city-and-date line of the letters: "CURITIBA, 5 de Março de 2024".
QString CidadeDataCarta(const QString& Cidade, const QDate& Hoje);

class TFrmImpCartaCobrancaQReport {
 public:
  explicit TFrmImpCartaCobrancaQReport(TDadosCartaPagina Dados, TTipoCarta Tipo = TTipoCarta::Duplicatas);
  plat::LayoutDocument Documento() const;
  void Preview() const;

 private:
  TDadosCartaPagina dados_;
  TTipoCarta tipo_;
};

class TFrmImpCartaCobrancaOSQReport : public TFrmImpCartaCobrancaQReport {
 public:
  explicit TFrmImpCartaCobrancaOSQReport(TDadosCartaPagina Dados)
      : TFrmImpCartaCobrancaQReport(std::move(Dados), TTipoCarta::PedidosOS) {}
};
