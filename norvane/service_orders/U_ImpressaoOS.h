#pragma once
// What the service-order printouts share: the order as they print it, read from the datasets of
// the window that asks for the print (the order window or the print form, each passing its own
// datasets, so two open orders each print their own); the company row; the text page of the
// dot-matrix printouts (the order, the reprint and the mechanics' copy are one layout with their
// differences named by TModeloTextoOS); the payment slots of the report layouts; and where a
// finished printout goes, with the answer whether it was really printed.
#include <QDate>
#include <QImage>
#include <QString>
#include <QTime>
#include <array>
#include <functional>
#include <memory>
#include <QStringList>
#include <vector>

#include "norvane/core/U_Globais.h"
#include "platform/data/Decimal.h"
#include "platform/print/LayoutDocument.h"
#include "platform/print/RowSource.h"
#include "platform/print/TextMetrics.h"
#include "platform/print/TextDocument.h"

namespace plat {
class ClientDataSet;
class Connection;
class LayoutCanvas;
}  // namespace plat

// ---- The order as printed --------------------------------------------------------------------------

struct TLinhaOS {
  int CdItem = 0;
  int CdProduto = 0;
  QString NumOriginal;
  QString Quantidade;  // as its field shows it ("2", "1,5")
  QString Descricao;
  QString Mecanicos;
  plat::Decimal ValorUnitario, ValorTotal, Desconto, ValorCDesc;
};

struct TOSImpressao {
  int CdOrdemServico = 0;
  int CdCliente = 0;
  QString NomeCliente;  // ORDEMSERVICO.NOMECLIENTE
  QDate Data;
  QTime Hora;
  QString NomeFunc;      // the salesman (CDFUNC among the employees not dismissed)
  QString NomeMecanico;  // the responsible mechanic (CDFUNCMEC)
  QString Prazo;         // the payment term's description
  QString FormaPag;      // the payment form's description
  QString AutorizadoPor, Placa, Observacao;
  QDate DataEntrada, DataSaida;
  plat::Decimal ValorTotalSoProdutos, DescontoProdutos, ValorTotalSoServicos, DescontoServicos, ValorTotalProdutos,
      ValorTotal, ValorTerceiros, Desconto, ValorCDesc;
  plat::Decimal ValorEmDinheiro, ValorEmCheque, ValorEmNota, ValorEmCartao;
  std::vector<TLinhaOS> Produtos;
  std::vector<TLinhaOS> Servicos;
  QString ServicoAtual;  // the description of the current service line
};

// The order on the current row of Ordem with the rows of Produtos and Servicos, in their order.
// The part number comes from the product register when the lines do not carry it; the names of
// the salesman, the mechanic, the payment form and the term are looked up on the connection.
TOSImpressao LeOSImpressao(plat::Connection& Conexao, plat::ClientDataSet& Ordem, plat::ClientDataSet& Produtos,
                           plat::ClientDataSet& Servicos);

struct TEmpresaOS {
  QString NomeFantasia, Endereco, Numero, Cidade, Uf, Telefone, Email;
  QImage Foto;
};
TEmpresaOS LeEmpresaOS(plat::Connection& Conexao);

// ---- The print header ------------------------------------------------------------------------------

// Fills the customer part of CabecalhoImpressao from the registered customer (name, address with
// "   N " and the number, district, city, state, CPF/CNPJ, IE and up to Fones phones, each formatted
// and followed by a blank); ComNumero false leaves the number out of the address. Without a
// registered customer (key 0 or not found) only the name is set, to NomeDigitado. True when the
// customer was found. The header is emptied first.
bool PreencheClienteCabecalhoOS(plat::Connection& Conexao, int CdCliente, const QString& NomeDigitado, int Fones,
                                bool ComNumero);

// ---- The text page ---------------------------------------------------------------------------------

enum class TModeloTextoOS {
  Ordem,       // the order document (67 lines, extra-field captions, payment lines, observation)
  Reimpressao, // the print form's reprint (66 lines)
  Mecanicos,   // the mechanics' copy (the mechanics column in the services table)
};

// The pages of a text printout of the order: first-page heading, products, services, totals, with
// the continuation footer and heading where a page fills.
plat::TextDocument MontaTextoOS(const TOSImpressao& OS, const TEmpresaOS& Empresa, const TCabecalhoImpressao& Cab,
                                TModeloTextoOS Modelo);

// Reads the order from the caller's datasets and sends its text page to the printer of the
// document kind "PEDIDO/OS", with the print header as the caller filled it; true when printed.
bool ImprimeTextoOS(plat::Connection& Conexao, plat::ClientDataSet& Ordem, plat::ClientDataSet& Produtos,
                    plat::ClientDataSet& Servicos, TModeloTextoOS Modelo, bool Previa);

// The money picture of the printouts ("##,#0.00").
QString MoedaOS(const plat::Decimal& Valor);

// ---- Payment slots of the report layouts -----------------------------------------------------------

struct TSlotPagamentoOS {
  QString Legenda;
  QString Valor;  // the amount as printed; empty for a free slot
};
// The amounts other than 0 in the order cash, cheque, on account, card, in the next free slot
// with their captions ("VL. EM DINHEIRO", "VL. EM CHEQUE", "VL. À PRAZO", "VL. EM CARTÃO"); three
// slots, and a fourth when all four kinds are paid, so no amount is dropped.
std::vector<TSlotPagamentoOS> SlotsPagamentoOS(const TOSImpressao& OS);

// ---- Report layout helpers -------------------------------------------------------------------------

// Letter, portrait, margins of 10 mm at top and bottom, 8 on the left and 5 on the right.
plat::PageSetup PaginaLayoutOS();
// The draft font of the layouts and its bold face.
plat::LayoutFont FonteLayoutOS(double Pontos = 8);
// A caption in bold in the box (X, Y, W, H) and its value right after it.
void RotuloValorOS(plat::LayoutCanvas& C, double X, double Y, double W, double H, const QString& Rotulo,
                   const QString& Valor, double Pontos = 8);

// A column of the line tables: left edge and width in millimetres, title, alignment; a column
// that is not visible draws nothing (the mechanics column outside the mechanics' print).
struct TColunaOS {
  double X, W;
  QString Titulo;
  plat::HAlign Alinhamento;
  bool Visivel = true;
};
// The boxed title row and one row of a line table, H millimetres high, Largura wide.
void TitulosTabelaOS(plat::LayoutCanvas C, const std::vector<TColunaOS>& Colunas, double Largura, double H);
void LinhaTabelaOS(plat::LayoutCanvas C, const std::vector<TColunaOS>& Colunas, const QStringList& Textos,
                   double Largura, double H);
// The right part of the summary of the order layouts, from (X, Y), Largura wide: the totals
// (TOTAL DAS PEÇAS, TOTAL MÃO DE OBRA, the third-party services and the sub-total in the order
// given by TerceirosAntes, DESCONTOS, VALOR TOTAL in bold) and the payment slots under them.
void TotaisLayoutOS(plat::LayoutCanvas C, double X, double Y, double Largura, const TOSImpressao& OS,
                    const std::vector<TSlotPagamentoOS>& Slots, bool TerceirosAntes);

// The rows of the line tables: field "K" ('P' product, 'S' service) and "I" (index of the line).
std::unique_ptr<plat::TableRows> LinhasLayoutOS(const TOSImpressao& OS);

// ---- Where a printout goes -------------------------------------------------------------------------

// A text printout: with Previa the preview, from which the user prints; without it the printer
// setup, then the print. The printer is the one found for Impressora (a part of its name); a name
// that matches none gives the default printer. True only when the pages were really printed.
using TDestinoTextoOS = std::function<bool(const plat::TextDocument&, bool Previa, const QString& Impressora)>;
// A report layout, in the modal preview with its caption; true only when printed from it.
using TDestinoLayoutOS = std::function<bool(const plat::LayoutDocument&, const QString& Legenda)>;

// Replaces where the service-order printouts go (a test reads them); an empty function restores
// the printer.
void DefineDestinoTextoOS(TDestinoTextoOS Destino);
void DefineDestinoLayoutOS(TDestinoLayoutOS Destino);
bool EnviaTextoOS(const plat::TextDocument& Doc, bool Previa, const QString& Impressora);
bool EnviaLayoutOS(const plat::LayoutDocument& Doc, const QString& Legenda);
