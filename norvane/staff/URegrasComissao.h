#pragma once
// What the commission entry windows and the commission reports compute without a window: the
// amounts of a typed row, the default description of a receipt row, the statements of their
// searches (every value a parameter), the summary and details per employee, and the save of a
// base row with its shares in one unit under the rules of UComissoes.
#include <QDate>
#include <QString>
#include <vector>

#include "norvane/core/U_RotinasCadastro.h"
#include "platform/data/Decimal.h"

namespace plat {
class ClientDataSet;
class Connection;
}  // namespace plat

// ---- Amounts ------------------------------------------------------------------------------------

// VALSERVICO of a quantity of a service: Quantidade x Valor, half away from zero to the cent.
plat::Decimal ValorServicoDaQuantidade(const plat::Decimal& Quantidade, const plat::Decimal& Valor);
// VALORSERVICOFUNC: VALSERVICO / the number of shares, half away from zero to the cent (the
// amount itself with no share).
plat::Decimal ValorServicoPorFuncionario(const plat::Decimal& ValServico, int Partes);
// A share of a commission group: Porcentagem / 100 x VALSERVICO, half away from zero to the cent.
plat::Decimal ParteDoGrupo(const plat::Decimal& Porcentagem, const plat::Decimal& ValServico);
// "COMISSÃO PELO RECEBIMENTO - " followed by the month's name of the date.
QString DescricaoComissaoRecebimento(const QDate& Data);

// ---- Searches -----------------------------------------------------------------------------------

// The kind of base rows a window lists.
enum class TTipoServicoEfetuado { Servico, Venda, Recebimento, Todos };
// How the rows are chosen: the order number's digits (:PNUM), the description of a service in a
// period (:PDESCRICAO, :PINICIO, :PFIM), or a period (:PINICIO, :PFIM); both dates included.
enum class TModoBuscaComissao { NumOS, Servico, Data };

// The condition of a kind on SERVICOSEFETUADOS S ("1 = 1" for every kind).
QString CondicaoTipoServicoEfetuado(TTipoServicoEfetuado Tipo);
// The condition of a search on SERVICOSEFETUADOS S.
QString CondicaoBuscaComissao(TModoBuscaComissao Modo);
// The rows of a search: every column of SERVICOSEFETUADOS, optionally in an order ("S.DTSERVICO").
QString SqlBuscaServicosEfetuados(TTipoServicoEfetuado Tipo, TModoBuscaComissao Modo, const QString& Ordem = {});
// The two totals of the same rows: TOTSERVICO (VALSERVICO) and TOTCOMISSAO (VALCOMISSAO).
QString SqlTotaisServicosEfetuados(TTipoServicoEfetuado Tipo, TModoBuscaComissao Modo);

// The totals of a search, run now with the same parameters as its rows.
struct TTotaisComissao {
  plat::Decimal Servico;
  plat::Decimal Comissao;
};
struct TParametrosBusca {
  QString Numero;
  QString Descricao;
  QDate Inicio;
  QDate Fim;
};
TTotaisComissao TotaisServicosEfetuados(plat::Connection& Conexao, TTipoServicoEfetuado Tipo,
                                        TModoBuscaComissao Modo, const TParametrosBusca& Parametros);
// The parameters of a search into a dataset whose statement is SqlBuscaServicosEfetuados.
void DefineParametrosBusca(plat::ClientDataSet& DataSet, TModoBuscaComissao Modo, const TParametrosBusca& Parametros);

// The shares of a base row (:PCD) with the employee's NOME and the function's name FUNCAO, in key
// order; the changes go to COMISSAOSERVICOEFETUADO.
QString SqlComissoesDoServico();

// ---- Per employee ---------------------------------------------------------------------------------

// Which shares count: every one, the ones to pay (PAGO other than 'S') or the paid ones.
enum class TFiltroPago { Todas, APagar, Pagas };
// "TODAS", "A PAGAR", "PAGAS" as the chooser shows them.
TFiltroPago FiltroPagoDoTexto(const QString& Texto);
// The condition on the shares C.
QString CondicaoPago(TFiltroPago Filtro);
// One line per employee with shares of the period (:PINICIO, :PFIM) that pass the filter: CDFUNC,
// NOME, TOTAL (the sum of their VALOR), by name; with ComFuncionario only the employee :PCDFUNC.
QString SqlResumoComissoesFuncionario(TFiltroPago Filtro, bool ComFuncionario);
// The shares of the employee :PCDFUNC behind a summary line: NUMORDEMSERVICO, DTSERVICO,
// QUANTIDADE, DESCRICAO, VALSERVICO, VALOR, PAGO, by DTSERVICO.
QString SqlDetalhesComissoesFuncionario(TFiltroPago Filtro);
// Their totals: TOTSERVICO, TOTCOMISSAO, TOTQUANTIDADE.
QString SqlTotaisDetalhesFuncionario(TFiltroPago Filtro);
// The caption of the total column of the summary printout: "TOTAL", "TOTAL A PAGAR", "TOTAL PAGO".
QString TituloTotalDoFiltro(TFiltroPago Filtro);
// The details filter of a typed prefix: "DESCRICAO like '<text>%'" through the dataset layer's
// quoting; empty for an empty text.
QString FiltroDescricaoDetalhes(const QString& Texto);

// ---- Save -----------------------------------------------------------------------------------------

// How a save of a base row with its shares ended.
enum class TFimGravacaoComissao {
  Gravado,
  ComissaoPaga,      // a share of the row was paid meanwhile: nothing stored
  AlteradoPorOutro,  // the row or a share changed or went elsewhere since it was read
  Recusado           // the database refused (a text outside Latin-1, a constraint): nothing stored
};
struct TResultadoComissao {
  TFimGravacaoComissao Fim = TFimGravacaoComissao::Gravado;
  TResultadoGravacao Gravacao;  // the refusal, when there was one
};

// Saves the cached changes of a base row (Base: SERVICOSEFETUADOS, current row) and of its shares
// (Partes: COMISSAOSERVICOEFETUADO) in one unit. A new row takes its key there
// (ProximoCdServicoEfetuado), and so do its shares; a stored row is first checked for a paid
// share. A key taken at the same moment by another workstation, or an employee's commission total
// locked by another save, runs the unit again. On any refusal nothing is stored and both datasets
// keep their cached changes. Nothing is shown.
TResultadoComissao GravaServicoComPartes(plat::Connection& Conexao, plat::ClientDataSet& Base,
                                         plat::ClientDataSet& Partes);
// Deletes the current base row (its shares go with it) in one unit, refusing it while one of its
// shares is paid (checked there again).
TResultadoComissao ApagaServicoComPartes(plat::Connection& Conexao, plat::ClientDataSet& Base);
// Whether the stored base row has a paid share.
bool TemComissaoPaga(plat::Connection& Conexao, int CdServicoEfetuado);
