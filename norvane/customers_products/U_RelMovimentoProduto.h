#pragma once
// The movement of products through the documents that moved them, read from the documents of
// purchasing, sales, service orders, loads and production (written by none of these reports):
// - one product over a period: its entries (purchase invoices 'NC' and returns to suppliers 'DE',
//   one row per document with the supplier's name) and its exits (sales orders 'PV' other than
//   average-stock orders, and service orders 'OS', one row per document); TOTAL ENTRADA is the
//   bought quantity less the returned one;
// - one finished product over a period: its production results and the outgoing loads that took it;
// - the products bought since the last stock count began (its generation date included), one row per
//   product and kind, optionally only those whose count line is not yet corrected.
// Periods are inclusive at both ends. The returns to suppliers are read only where their tables exist.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

#include "platform/data/Decimal.h"
#include "platform/print/LayoutDocument.h"

namespace plat {
class ClientDataSet;
class Connection;
}  // namespace plat

// Whether the returns to suppliers (DEVOLUCAONC and its lines ITENSDEVOLUCAONC) exist.
bool ExisteDevolucaoFornecedor(plat::Connection& Conexao);

// Parameters: PCDPRODUTO, PDTINICIAL, PDTFINAL.
QString SqlEntradasProdutoEspecifico(bool ComDevolucoes);
QString SqlSaidasProdutoEspecifico();
QString SqlEntradasProdutoAcabado();
QString SqlSaidasProdutoAcabado();
// Parameters: PDATAGERACAO, and PCDINVENTARIO with ApenasNaoCorrigidos.
QString SqlProdutosCompradosDepoisInventario(bool ComDevolucoes, bool ApenasNaoCorrigidos);

// The entry/exit lists of a product (Acabado: of a finished product) over the period, reloaded into
// the two datasets (their connections set by the caller).
void CarregaMovimentoProduto(plat::ClientDataSet& Entradas, plat::ClientDataSet& Saidas, bool Acabado, int CdProduto,
                             const QDate& Inicio, const QDate& Fim);

// The sum of a quantity or value field over the listed rows (filter applied); with TipoSubtraido,
// rows of that TIPO count negative.
plat::Decimal SomaQuantidade(plat::ClientDataSet& Linhas, const QString& Campo, const QString& TipoSubtraido = {});

// The stock count begun last (greatest DATAGERACAO); Existe false when there is none.
struct TUltimoInventario {
  bool Existe = false;
  int CdInventario = 0;
  QDate DataGeracao;
  QTime Hora;
  QDate Data;
};
TUltimoInventario UltimoInventario(plat::Connection& Conexao);
void CarregaProdutosCompradosDepoisInventario(plat::ClientDataSet& Linhas, const TUltimoInventario& Inventario,
                                              bool ApenasNaoCorrigidos);
QString TextoTotalProdutosComprados(int Quantidade);

// The printout of two lists one after the other (the entries and the exits of a product, the
// orders and the service orders of a plate): the company, the date and time and the page number on
// every page, the title and its lines, then each list under its caption (and its filter line, when
// it has one) with its column titles, its rows and its total line; a closing line at the end.
struct TColunaMovimento {
  QString Titulo;
  double Largura;
  QString Campo;
  bool Direita = false;
};
struct TImpressaoMovimento {
  QString Empresa;
  QString Titulo;
  QStringList Linhas;  // under the title ("PRODUTO: ...", "PERIODO: ... A ...")
  QString SecaoEntrada = QStringLiteral("ENTRADA"), SecaoSaida = QStringLiteral("SAIDA");
  QString FiltroEntrada, FiltroSaida;  // a list's filter line; empty: none
  std::vector<TColunaMovimento> ColunasEntrada, ColunasSaida;
  QString TotalEntrada, TotalSaida;  // the lists' total lines
  QString Fechamento;                // after both lists; empty: none
  bool Carta = false;                // Letter paper instead of A4
};
plat::LayoutDocument MontaImpressaoMovimento(const TImpressaoMovimento& Impressao, plat::ClientDataSet& Entradas,
                                             plat::ClientDataSet& Saidas);
