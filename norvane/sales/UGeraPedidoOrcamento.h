#pragma once
// The database side of turning a quote into an open sales order ("&Gerar Pedido"): the order
// header with EFETIVADO 'O', the lines that can be sold with their stock taken, the totals
// corrected for the lines left out or cut, and the quote deleted - all of it in ONE transaction.
//
// The stock of each registered line is read on the product row locked by the same transaction
// (SELECT ... WITH LOCK), and the decrement follows on that row (stamp, relative update of
// ESTOQUEPREVISTO, clear: U_EstoqueProduto), so two workstations converting at once cannot both
// take the last units while negative stock is forbidden: the second waits for the first and, when
// the first has stored its order, runs its whole unit again from a fresh read.
//
// Keys come from the order's key procedures inside the unit (a line key for every quote line, also
// for the lines left out; gaps are accepted). A quote of which no line can be transferred writes
// nothing (the unit is rolled back) and the caller lists every line. Any failure rolls the unit back
// whole and is thrown: nothing of the order is stored, the stock is as it was and the quote stays.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <functional>
#include <vector>

#include "norvane/sales/UCalculoOrcamento.h"
#include "platform/data/Decimal.h"

namespace plat {
class Connection;
}

// A quote line as the conversion sees it.
struct TItemConversao {
  int CDITEMORCAMENTO = 0;
  int CDPRODUTO = 0;
  bool Cadastrado = true;  // CADASTRADO not 'N'
  QString NUMORIGINAL;
  QString DESCRICAO;
  // QUANTIDADE, VALORUNITARIO, VALORTOTAL, DESCONTO, DESCONTOUNIT, VALORCDESC, VALORUNITARIOCDESC,
  // TENTARDESCONTOMAIOR of the line.
  TLinhaPedido Valores;
  plat::Decimal PESOUNITARIOBRUTO;
  plat::Decimal PESOUNITARIOLIQ;
};

// The saved quote.
struct TOrcamentoConversao {
  int CDORCAMENTO = 0;
  int CDFORMAPAG = 0;
  int CDFUNC = 0;
  int CDCLIENTE = 0;  // 0: a typed customer
  QString NOMECLIENTE;
  QString TIPOS_DESCONTOS_PC_VL;
  TTotaisOrcamento Totais;
  int QUANTIDADEITENS = 0;
  plat::Decimal SomaSemPrecoMinimo;  // SomaItensSemPrecoMinimo of the lines
  std::vector<TItemConversao> Itens;
};

struct TConfigConversao {
  bool UsaFormaPagDito = false;  // CONFIGURACAO.USA_FORMAPAGDITO_PEDIDO 'S': the order is stored with form 5
  bool EstoqueNegativo = false;  // CONFIGURACAO.DEIXAR_BAIXAR_ESTOQUE_NEGATIVO 'S'
  QDate DataCaixa;               // the open cash day, the order's date
  QTime Hora;
};

struct TResultadoConversao {
  bool Gerado = false;          // the order was stored (false: no line could be transferred)
  int CdPedido = 0;
  int CdRecebimento = 0;
  int Transferidas = 0;
  QStringList Listadas;         // the texts of the lines left out or cut, in line order
  TTotaisOrcamento Totais;      // the quote's totals after the lines left out or cut
  std::vector<TItemConversao> Itens;  // the quote's lines with the quantities cut to the stock
};

// The progress positions the unit reaches: 2 header written, 3 lines written, 4 totals corrected.
using TProgressoConversao = std::function<void(int Posicao)>;
// Recomputes a line whose quantity was cut to the stock (the quote's own line calculation).
using TRecalculoConversao = std::function<void(TItemConversao& Item)>;

// How many times the unit is run when another workstation held a product row it needed.
constexpr int TentativasConversao = 5;

// The conversion's unit. Throws plat::DbError (the database refused, or kept a row locked through
// every attempt) and std::runtime_error (the quote was deleted or converted elsewhere meanwhile);
// nothing is stored then.
TResultadoConversao GeraPedidoDoOrcamento(plat::Connection& Conexao, const TOrcamentoConversao& Orcamento,
                                          const TConfigConversao& Config, const TRecalculoConversao& Recalcula,
                                          const TProgressoConversao& Progresso = {});

// The text of the quote that vanished before its conversion was stored.
extern const char* const MensagemOrcamentoNaoEncontrado;
