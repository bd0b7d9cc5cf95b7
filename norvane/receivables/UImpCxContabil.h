#pragma once
// The cash journal's report ("CAIXA"): the listed lines with their balances and the totals shown
// in the window; the page number of the per-day print (empty for the report of a period).
#include <QString>
#include <vector>

#include "platform/print/LayoutDocument.h"

struct TLinhaCxContabil {
  QString Data, Historico, Recebimentos, Pagamentos, Saldo, Observacao;
};

struct TDadosCxContabil {
  QString RazaoSocial, DataInicial, DataFinal, Pagina;
  std::vector<TLinhaCxContabil> Linhas;
  QString SaldoAnterior, TotalEntradas, TotalSaidas, SaldoAtual;
};

class TFrmImpCxContabil {
 public:
  explicit TFrmImpCxContabil(TDadosCxContabil Dados) : dados_(std::move(Dados)) {}
  plat::LayoutDocument Documento() const;

 private:
  TDadosCxContabil dados_;
};
