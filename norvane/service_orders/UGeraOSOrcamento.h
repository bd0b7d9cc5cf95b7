#pragma once
// The database side of turning a service-order quote into an open service order ("&Gerar OS"), all
// in ONE transaction: the order row (EFETIVADO 'O', zero payments, its own number as a new order
// gets it), its lines, the stock of every transferred product line through the stock movement
// routine (context 'OS', the new order and line), the totals of the order corrected for the lines
// left out or cut, and the quote's delete. Keys come from the order's key procedures inside the
// unit (a line key is drawn for every product line before its check; a typed-in service draws none).
//
// The stock of each registered line is read on the product row locked by the same transaction, so
// two workstations cannot both take the last units. The quote's delete must remove exactly its one
// row: when another workstation converted (or deleted) it first, the unit is rolled back and
// refused with MensagemOrcamentoJaConvertido, and no second order exists. A conflict with another
// workstation's rows runs the unit again a few times. Any failure rolls back everything: no order,
// the stock as it was, the quote in place.
#include <QDate>
#include <QString>
#include <QTime>
#include <functional>

#include "norvane/service_orders/UGravacaoOrcamentoOS.h"

namespace plat {
class Connection;
}

struct TConfigGeraOS {
  QDate DataCaixa;  // the open cash day, as the new order window read it
  QTime Hora;
};

struct TResultadoGeraOS {
  int CdOrdemServico = 0;
  int CdRecebimento = 0;
  QString ListaProdutos;  // "» ..." lines of the product lines not transferred or cut
  QString ListaServicos;  // "» Não Cadastrado  " lines of the typed-in services
  int Listadas = 0;
  bool LinhasRetiradas = false;  // a line was left out or cut
  TOrcamentoOS Orcamento;        // the quote's values after the lines left out or cut
};

// The progress positions reached: 2 order row, 3 lines, 4 totals corrected.
using TProgressoGeraOS = std::function<void(int Posicao)>;

inline constexpr int TentativasGeraOS = 5;

// The text of a quote converted or deleted on another workstation meanwhile.
extern const char* const MensagemOrcamentoJaConvertido;

// Each product line is decided by the quote's transfer rule (ItemTransferivel of the quotes: typed
// in, short or out of stock; a service order never takes stock below zero).

// A product line's values after its quantity changed: total = quantity × unit price to the cent,
// the discount kept (never above the total), net = total − discount.
void RecalculaLinhaOrcamentoOS(TLinhaOrcamentoOS& Linha);

// The conversion's unit (see above). Throws plat::DbError (the database refused, or a row stayed
// locked through every attempt) and std::runtime_error (MensagemOrcamentoJaConvertido).
TResultadoGeraOS GeraOSDoOrcamento(plat::Connection& Conexao, const TOrcamentoOS& Orcamento,
                                   const TConfigGeraOS& Config, const TProgressoGeraOS& Progresso = {});

// The warning of the lines that were not transferred (empty when none): the singular or plural
// heading, then "\rProduto(s):\r" with the product list and "\rServiço(s):\r" with the services'.
QString AvisoItensNaoTransferidos(const TResultadoGeraOS& R);
