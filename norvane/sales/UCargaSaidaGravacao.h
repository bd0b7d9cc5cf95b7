#pragma once
// The outgoing load's rules that live outside its window: the lines of a load as the window keeps
// them until the save, the save and the delete of a load with the on-load flag of its orders, the
// order-number check, and the reading of a barcode entry ("quantity*barcode", scanner lengths).
//
// The flag PEDIDOVENDA.ESTA_EM_CARGA of an order is always set from what is stored: 'S' while any
// load holds a line of it, else 'N'. The save and the delete set it, in their own unit, for every
// order they touched; removing an order in the window changes only the window's lines.
#include <QDate>
#include <QString>
#include <optional>
#include <vector>

#include "platform/data/Decimal.h"

namespace plat {
class Connection;
}

// A load header as the window holds it.
struct TCargaSaida {
  int CdCargaSaida = 0;
  QDate Data;
  int CdResponsavel = 0;
  int CdConferente = 0;
  int NumCarga = 0;
  QString Obs;
};

// A line of the load: CdItensCargaSaida 0 for a line not stored yet.
struct TItemCargaSaida {
  int CdItensCargaSaida = 0;
  int CdPedidoVenda = 0;
  int CdProduto = 0;
  plat::Decimal Quant;
};

extern const QString MensagemPedidoNaoEncontrado;  // "Pedido não encontrado!"

// A new load key from INCREMENTA_CDSAIDAPRODUCAO.
int NovaCargaSaida(plat::Connection& Conexao);

// Adds Quant of the product to the order's line of it, or appends a new line. Returns its index.
std::size_t LancaItemCarga(std::vector<TItemCargaSaida>& Itens, int CdPedido, int CdProduto, const plat::Decimal& Quant);
// Takes every line of the order out of the window's lines.
void RemovePedidoCarga(std::vector<TItemCargaSaida>& Itens, int CdPedido);

// The refusal of a save with these many orders and lines (empty when the save may go on).
QString RecusaGravarCarga(int Pedidos, int Itens);

// Whether the number names a sales order.
bool PedidoExiste(plat::Connection& Conexao, int CdPedido);

// Sets the order's ESTA_EM_CARGA from the stored lines of all loads.
void AtualizaPedidoEmCarga(plat::Connection& Conexao, int CdPedido);

// Saves the header and exactly these lines (stored lines no longer listed are deleted, new ones
// take keys from INC_CDITENSCARGASAIDA), then the flags of every order the load held before or
// holds now; one unit. Returns the lines with their keys.
std::vector<TItemCargaSaida> GravaCargaSaida(plat::Connection& Conexao, const TCargaSaida& Carga,
                                             const std::vector<TItemCargaSaida>& Itens);

// The stored lines of a load, in key order.
std::vector<TItemCargaSaida> ItensDaCarga(plat::Connection& Conexao, int CdCargaSaida);

// Deletes the load with its lines and sets the flags of its orders; one unit.
void ApagaCargaSaida(plat::Connection& Conexao, int CdCargaSaida);

// A product as the line entry takes it.
struct TProdutoCarga {
  int CdProduto = 0;
  QString NumOriginal;  // the barcode
  QString Descricao;
};
// The single lookups of the line entry: by exact code, by exact barcode, by exact description.
std::optional<TProdutoCarga> ProdutoCargaPorCodigo(plat::Connection& Conexao, int CdProduto);
std::optional<TProdutoCarga> ProdutoCargaPorCodigoBarras(plat::Connection& Conexao, const QString& NumOriginal);
std::optional<TProdutoCarga> ProdutoCargaPorDescricao(plat::Connection& Conexao, const QString& Descricao);
// The product dialog's lists: products whose barcode, or whose description, begins with the text
// (in that order), or the product of a code; at most Limite rows.
std::vector<TProdutoCarga> ProdutosCargaPorCodigoBarras(plat::Connection& Conexao, const QString& Inicio, int Limite = 500);
std::vector<TProdutoCarga> ProdutosCargaPorDescricao(plat::Connection& Conexao, const QString& Inicio, int Limite = 500);

// An order of the load as its list shows it (PEDIDOVENDA joined as optional).
struct TPedidoCarga {
  int CdPedidoVenda = 0;
  QString Cliente;
  QDate Data;
  plat::Decimal ValorTotal;
};
TPedidoCarga LePedidoCarga(plat::Connection& Conexao, int CdPedido);

// The orders of the lines, each once, in the order of their first line.
std::vector<int> PedidosDosItens(const std::vector<TItemCargaSaida>& Itens);

// A barcode entry read as quantity and barcode: "3*789..." gives 3 and "789..."; "+2*789..." gives
// 2 (every '+' before the '*' is dropped); an empty quantity, or no '*', gives 1.
struct TLeituraCodigo {
  plat::Decimal Quantidade;
  QString Codigo;
};
TLeituraCodigo SeparaQuantidadeCodigo(const QString& Texto);

// What a scanner put in the barcode field, judged for the length of scanner 2 and then of scanner 1:
// a text exactly that long without '*', or a text with '*' whose part after it is exactly that
// long. None: the text is not (yet) a scanner reading.
std::optional<TLeituraCodigo> LeituraLeitora(const QString& Texto, int DigitosLeitora2, int DigitosLeitora);
