#pragma once
// The service-order quote as the quote window holds it (header and its two line sets) and its save
// in ONE transaction: the stored product lines removed during the edit are deleted (a quote moves
// no stock, so no movement context is stamped on their products), the quote takes the open cash
// day's date (today when no cash day is open), its products their last exit and its customer his
// last movement on that date, the header its summary of the lines, each product line is updated
// or inserted by its key and the service lines are written as a set (rows of the quote no longer
// among them go). Keys of the quote and its lines are drawn by the window when they are started.
// A unit that met another workstation's rows is run again a few times; any other failure, or the
// last conflict, rolls it back whole and is thrown: the caller's quote is left exactly as it was.
#include <QDate>
#include <QString>
#include <QTime>
#include <optional>
#include <vector>

#include "platform/data/Decimal.h"
#include "platform/db/Record.h"

namespace plat {
class Connection;
class Value;
}

// A code column's value: NULL for 0 (no customer, salesman, term...).
plat::Value CodigoOuNulo(int Codigo);

// A line of the quote. A product line has CDPRODUTO (0 on a typed-in product); a service line none.
struct TLinhaOrcamentoOS {
  int CDITEMORCAMENTO = 0;
  std::optional<int> CDPRODUTO;
  int CDSERVICO = 0;  // service lines: the service, 0 on a typed-in one
  int CDTIPO = 0;     // service lines: the service type
  QString DESCRICAO;
  QString NUMORIGINAL;
  QString TIPOESTOQUE;          // product lines: 'M' average stock, else the available stock
  QString CADASTRADO = QStringLiteral("S");  // 'S' registered, 'N' typed in
  plat::Decimal QUANTIDADE;
  plat::Decimal VALORUNITARIO;
  plat::Decimal VALORTOTAL;
  plat::Decimal DESCONTO;
  plat::Decimal VALORCDESC;
  plat::Decimal QUANTANTERIOR;
  int CDFUNC = 0;

  bool Cadastrada() const { return CADASTRADO != QStringLiteral("N"); }
};

struct TOrcamentoOS {
  int CDORCAMENTO = 0;
  QDate DATA;
  QTime HORA;
  QDate DATAVALIDADE;
  QDate DATAENTRADA;
  int CDCLIENTE = 0;  // 0: a customer known by name only
  QString NOMECLIENTE;
  QString CPF_CNPJ;
  QString PLACA;  // without the dash
  QString MOTORISTA;
  QString FROTA;
  QString AUTORIZADOPOR;
  QString OBSERVACAOIMPRESSAO;
  int CDFUNC = 0;
  int CDFORMAPAG = 1;
  int CDPRAZO = 0;  // 0: none
  QString TIPOS_DESCONTOS_PC_VL = QStringLiteral("VV");
  int QUANTIDADEITENS = 0;
  plat::Decimal VALORTOTALSOPRODUTOS, VALORTOTALSOSERVICOS, VALORTOTALPRODUTOS;
  plat::Decimal DESCONTOPRODUTOS, DESCONTOSERVICOS, VALORCDESCPRODUTOS, VALORCDESCSERVICOS;
  plat::Decimal VALORTOTAL;      // the lines' net values ("SUBTOTAL")
  plat::Decimal DESCONTO;        // the general discount
  plat::Decimal VALORTERCEIROS;  // outside services
  plat::Decimal VALORCDESC;      // VALORTOTAL - DESCONTO + VALORTERCEIROS
  plat::Decimal VALOREMDINHEIRO, VALOREMCHEQUE, VALOREMCARTAO, VALOREMNOTA;
  std::vector<TLinhaOrcamentoOS> Produtos;
  std::vector<TLinhaOrcamentoOS> Servicos;
};

// A new quote as "Inserir" starts it: dated today, valid for the setting's days, time now, totals 0,
// payment form 1, the logged salesman.
TOrcamentoOS NovoOrcamentoOS(int CdOrcamento, const QDate& Hoje, const QTime& Agora, int ValidadeDias, int CdFunc);

// The header's summary of its lines (the save's step 7): items, the sums of each kind, the gross,
// the discounts of each kind, the nets of each kind, "VV". VALORTOTAL, DESCONTO, VALORTERCEIROS and
// VALORCDESC stay as the editing kept them.
void ResumoOrcamentoOS(TOrcamentoOS& O);

// VALORTOTAL from the lines' nets and VALORCDESC = VALORTOTAL - DESCONTO + VALORTERCEIROS (the
// full recalculation of the window).
void RecalculaTotaisOrcamentoOS(TOrcamentoOS& O);

// How many times a save that met another workstation's rows is run.
inline constexpr int TentativasGravacaoOrcamentoOS = 4;

// The save's header statement (an UPDATE OR INSERT of every header column) with its parameters
// for a quote, and its read of the quote's stored lines (:PCDORCAMENTO), for running the save's
// statements by hand.
const char* SqlCabecalhoOrcamentoOS();
plat::Params ParametrosCabecalhoOrcamentoOS(const TOrcamentoOS& O);
const char* SqlLinhasGravadasOrcamentoOS();

// The save (see above). Removidos: the keys of the product lines removed since the last save. On
// success the quote carries what was stored (date, last saved quantities, summary, typed-in
// service codes 0). Throws plat::DbError (the database refused).
void GravaOrcamentoOS(plat::Connection& Conexao, TOrcamentoOS& Orcamento, const std::vector<int>& Removidos);

// Reads a stored quote with its lines (product lines and service lines in line order); nullopt
// when it is not there.
std::optional<TOrcamentoOS> LeOrcamentoOS(plat::Connection& Conexao, int CdOrcamento);

// The searches of the quote list: only quotes valid today or later (DATAVALIDADE), whichever form
// created them; every value travels as a parameter.
enum class TBuscaOrcamentoOS {
  Abertura,  // the window opens: all valid quotes, newest DATA first
  Numero,    // "Nº": the quote with that number
  Cliente,   // "CLIENTE": NOMECLIENTE begins with the text, highest number first
  Placa,     // "PLACA": PLACA begins with the text, highest number first
  Todas      // "TODAS" ticked: all valid quotes, highest number first
};
struct TResultadoBuscaOS {
  QString Erro;                 // "Deve ser digitado um número inteiro!" for a number that is not whole
  std::vector<int> Orcamentos;  // CDORCAMENTO in the list's order
};
// The condition (after WHERE), order and parameters of a search, for the window's list; Erro as above.
struct TFiltroBuscaOS {
  QString Erro;
  std::string Condicao;
  std::string Ordem;
  plat::Params Parametros;
};
TFiltroBuscaOS FiltroBuscaOrcamentosOS(TBuscaOrcamentoOS Busca, const QString& Texto, const QDate& Hoje);
TResultadoBuscaOS BuscaOrcamentosOS(plat::Connection& Conexao, TBuscaOrcamentoOS Busca, const QString& Texto,
                                    const QDate& Hoje);
