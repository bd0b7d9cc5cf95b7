#pragma once
// The printed manifest: the bills layout ("ROMANEIOS - " and the company's name), letter paper,
// portrait, shown in a preview: the manifest's dates and vehicle, one line per bill with its
// customer, city, district, number, value and payment form, under each bill the payments that
// settled it (cash, card, cheque, boleto), the totals by payment form, and the summary with the
// crew, the notes and the credit line.
//
// The manifest as printed is read once (LeRomaneioImpressao) and shared with the products layout
// (UImpRomaneioitens); the builders never touch the database.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <utility>
#include <vector>

#include "platform/data/Decimal.h"
#include "platform/print/BandedReport.h"
#include "platform/print/LayoutDocument.h"
#include "platform/print/RowSource.h"

namespace plat {
class Connection;
class LayoutCanvas;
}  // namespace plat

// One payment printed under a bill.
struct TPagamentoRomaneio {
  QString Tipo;          // "DINHEIRO", "CARTAO", "CHEQUE", "BOLETO"
  QString NumDuplicata;  // boletos only
  QDate Data;
  plat::Decimal Valor;
};

struct TFaturaRomaneio {
  QString Cliente, Cidade, Bairro;
  QString Numero;
  plat::Decimal Valor;
  QString FormaPag;  // FORMAPAG_PEDIDO
  std::vector<TPagamentoRomaneio> Pagamentos;
};

struct TItemRomaneio {
  QString NumOriginal, Descricao;
  QString Quant;
  plat::Decimal ValorTotal, PesoLiq, PesoBruto;
};

struct TRomaneioImpressao {
  int CdRomaneio = 0;
  QDate DtMontagem, DtCarregamento;
  QString Veiculo, Placa;
  QString Motorista, Ajudante, Conferente, Obs;
  QString QuantFaturas, QuantItens;
  plat::Decimal Valor, PesoLiqTotal, PesoBrutoTotal;
  std::vector<TFaturaRomaneio> Faturas;                               // in the bill list's order
  std::vector<std::pair<QString, plat::Decimal>> TotaisPorFormaPag;  // per FORMAPAG_PEDIDO
  std::vector<TItemRomaneio> Itens;
};

// The payments of a bill, in the order cash, card, cheque, boleto:
// - cash and card: each receipt that paid one of the bill's duplicates with a payment form whose
//   kind holds 'D' (its VALOREMDINHEIRO) or 'C' (its VALOREMCARTAO), once per receipt;
// - cheque: each cheque of such a receipt whose form holds 'X', once per cheque;
// - boleto: each duplicate of the bill, once, when a receivable of the bill belongs to an order
//   whose stated payment form (CDFORMAPAGDITO) holds 'N'.
std::vector<TPagamentoRomaneio> PagamentosDaFatura(plat::Connection& Conexao, int CdFatura);

// The manifest with its vehicle, bills (with their payments), totals by payment form and lines.
TRomaneioImpressao LeRomaneioImpressao(plat::Connection& Conexao, int CdRomaneio);

// "Sistema Norvane ERP - " and the maker's web address (NORVANE.INI [SISTEMA] SITE, by default
// "www.norvane.com.br").
QString LinhaCreditoRomaneio();

// The page header both layouts share: the title centred, "Data" and "Hora" of the printing at the
// right.
struct TCabecalhoRomaneio {
  QString Titulo;
  QDateTime Impressao;
};

// A report of both layouts: letter paper, portrait, margins of 10 mm, that page header.
plat::BandedReport RelatorioRomaneio(const TCabecalhoRomaneio& Cabecalho);
// Rows 0 .. Quantidade - 1 in the field "I": the detail band of a layout takes its line by index.
plat::TableRows IndicesDasLinhas(std::size_t Quantidade);
// The first line of both titles: "DATA EMISSÃO:" with the issue date, "Nº ROMANEIO:" at the right.
void DesenhaEmissaoRomaneio(plat::LayoutCanvas& Canvas, double Largura, double Y, const TRomaneioImpressao& Romaneio);

class TFrmImpRomaneio {
 public:
  TCabecalhoRomaneio Cabecalho;  // title "ROMANEIOS - " and the company's RAZAOSOCIAL
  plat::LayoutDocument Monta(const TRomaneioImpressao& Romaneio) const;
};
