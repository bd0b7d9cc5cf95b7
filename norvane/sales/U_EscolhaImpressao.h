#pragma once
// The order printout chosen by the order printer letter (CONFIGURACAO.IMPRESSORA_PEDIDO), and what
// the calling window hands to each: 'I' the small-printer ticket, 'G' the 80-millimetre roll, 'C'
// the 58-millimetre roll (both printed at once), 'J' the full page (previewed), any other letter the
// text printout. The sales order, the order reprint screen and the quick sale (by its own letter,
// CONFIGURACAO.IMPRESSORA_VENDARAPIDA) print through here; each fills the print header first.
#include <QChar>
#include <QDate>
#include <QString>
#include <optional>

#include "norvane/sales/U_ImpressaoPedido.h"

namespace plat {
class ClientDataSet;
class Connection;
}  // namespace plat

enum class TImpressaoPedido { Ticket, Rolo80, Rolo58, PaginaInteira, Texto };

TImpressaoPedido ImpressaoDaLetra(const QString& Letra);

// The customer's columns that the layouts print (CLIENTE of the order's customer).
struct TClienteImpressao {
  QString Endereco, Bairro, CpfCnpj, IE, Cidade;
};
TClienteImpressao LeClienteImpressao(plat::Connection& Conexao, int CdCliente);

struct TPedidoParaImprimir {
  plat::Connection* Conexao = nullptr;
  plat::ClientDataSet* Pedido = nullptr;  // on the order's row
  plat::ClientDataSet* Itens = nullptr;
  plat::ClientDataSet* NaoCad = nullptr;  // typed lines (text printout only); may be missing
  TFormaPagImpressa Forma = TFormaPagImpressa::CdFormaPagDito;
  // The date the 80-millimetre roll prints (the sales order gives the day it shows); empty: the
  // order's date.
  QDate DataRolo80;
  // The full page's observation begins with the weights when a total weight is not 0 (the sales
  // order); otherwise it is the order's observation.
  bool ObservacaoComPesos = false;
  // The text printout's preview.
  bool VisualizaTexto = true;
};

// The labels of the full page and of the rolls for the order, from the print header and the
// customer's columns.
TLabelsPedido LabelsPaginaInteira(const TPedidoImpressao& P, const TClienteImpressao& C, bool ComPesos);
TLabelsPedido LabelsRolo(const TPedidoImpressao& P, const TClienteImpressao& C);

// Prints the order with the printout of the letter; the printout that ran. The text printout of an
// order without lines prints nothing (and gives nullopt).
std::optional<TImpressaoPedido> ImprimePedidoPelaLetra(const QString& Letra, const TPedidoParaImprimir& X);
