#pragma once
// The text printout of a quote for dot-matrix printers ("IMPRESSÃO DE ORÇAMENTOS"): a page of 33
// lines by 105 columns at 6 lines per inch, 12 characters per inch by default. Page header, column
// header, the lines (14 rows a page, a continuation line before each new page), the totals and the
// footer with the validity, the terms and the weights. The rows are counted in plain integers, so a
// quote of any length prints. The builder takes the quote as a record and touches no printer and
// no database; ImprimeOrcamento sends the pages.
#include <QDate>
#include <QString>
#include <QTime>
#include <vector>

#include "norvane/core/U_Globais.h"
#include "norvane/sales/U_ImpressaoPedido.h"
#include "platform/data/Decimal.h"
#include "platform/print/TextDocument.h"

namespace plat {
class ClientDataSet;
class Connection;
}  // namespace plat

struct TLinhaOrcamentoImpressao {
  int CdProduto = 0;
  QString NumOriginal, Descricao, Localizacao, Unidade;
  plat::Decimal Quantidade, Disponivel;  // QUANTIDADE, ESTOQUEDISPONIVEL
  plat::Decimal ValorUnitario, Desconto, DescontoUnit, ValorUnitarioCDesc, ValorTotal, ValorCDesc;
};

struct TOrcamentoImpressao {
  int CdOrcamento = 0;
  QDate Data, DataValidade;
  QTime Hora;
  QString NomeFunc;     // the salesman's name
  QString FormaPag;     // the payment form's description
  QString Prazo;        // the terms box text
  QString Observacao;   // OBSERVACAOIMPRESSAO
  bool DescontoPercentual = false;  // second discount letter 'P'
  int QuantidadeItens = 0;
  plat::Decimal ValorTotal, ValorTotalProdutos, Desconto, DescontoProdutos, ValorCDesc, DescontoTotal;
  plat::Decimal PesoTotalBruto, PesoTotalLiq;
  std::vector<TLinhaOrcamentoImpressao> Itens;
};

// The quote of the current row of Orcamento with the rows of Itens, the salesman's and the payment
// form's names read on the connection and the terms text as the form shows it.
TOrcamentoImpressao LeOrcamentoImpressao(plat::Connection& Conexao, plat::ClientDataSet& Orcamento,
                                         plat::ClientDataSet& Itens, const QString& Prazo);

struct TOpcoesImpressaoOrcamento {
  bool TituloCompleto = false;  // CONFIGUSA Imprime_Pedido_Titulo_Completo 'S'
  bool QuelaMoti = false;       // client profile QUELA_MOTI: product codes and the gross total column
  bool Bravelo = false;         // client profile BRAVELO: the availability column shows ESTOQUEDISPONIVEL
};
TOpcoesImpressaoOrcamento LeOpcoesImpressaoOrcamento();

class TFrm_ImpOrcamento {
 public:
  explicit TFrm_ImpOrcamento(plat::Connection& Conexao) : conexao_(Conexao) {}

  bool Visualizar = true;  // CONFIGUSA Visualiza_Impressao_Orcamento (VER 'N' prints at once)

  // The pages of the quote, with the print header as the caller filled it.
  static plat::TextDocument Monta(const TOrcamentoImpressao& Orcamento, const TEmpresaImpressao& Empresa,
                                  const TCabecalhoImpressao& Cabecalho, const TOpcoesImpressaoOrcamento& Opcoes);
  // Builds and sends the printout to the printer of the kind "PEDIDO/OS".
  void ImprimeOrcamento(const TOrcamentoImpressao& Orcamento);

  static constexpr int LinhasPorPagina = 14;

 private:
  plat::Connection& conexao_;
};
