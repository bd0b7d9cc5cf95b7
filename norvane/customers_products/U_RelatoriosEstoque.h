#pragma once
// The stock reports: twelve lists of products with their stock pools, limits, prices and catalogue
// descriptions, each one a configuration of the same report (its selection, the order of its
// fields, its export and print titles, its totals), and the rules they share: the SELECT of a
// member, its load into the window's rows, the totals over the listed rows and their texts, and the
// start date and sums of the fiscal/real comparison.
#include <QDate>
#include <QString>
#include <QStringList>
#include <string>
#include <utility>
#include <vector>

#include "norvane/customers_products/U_Listagens.h"
#include "platform/data/Decimal.h"
#include "platform/db/Record.h"

namespace plat {
class ClientDataSet;
class Connection;
}  // namespace plat

enum class TMembroRelEstoque {
  Existente,
  Todos,
  Previsto,
  Esgotados,
  Minimo,
  Ideal,
  PrecoCustoVenda,
  PrecoVenda,
  UltData,
  Simplificado,
  Desabilitados,
  ATirarNota,
};

// The totals a member keeps in its panel.
enum class TTotaisRelEstoque { Nenhum, CustoVenda, Venda, Simplificado, Produtos };

struct TConfigRelEstoque {
  TMembroRelEstoque Membro;
  const char* Formulario;        // the filter form's class, registered in the form factory
  const char* FormImpressao;     // its print form
  const char* Menu;              // the menu path
  bool Localizar;                // loads by "Localizar" (and the "Agrupar Produtos" switch)
  int ColunasExportacao;         // the first N fields of the row go to the spreadsheet
  const char* TituloExportacao;
  const char* TituloImpressao;
  bool Paisagem;                 // printed landscape
  const char* MensagemSemLinhas; // the message of a print with no rows
  TTotaisRelEstoque Totais;
};
const std::vector<TConfigRelEstoque>& MembrosRelEstoque();
const TConfigRelEstoque& ConfigRelEstoque(TMembroRelEstoque Membro);

// What a load depends on: the "Agrupar Produtos" switch (the second pool ESTMEDIO instead of the
// available ESTOQUEPREVISTO), and for "Data Alteração" the date and whether the entry date
// ("Entrada Menor") or the exit date is compared; for the comparison the start date.
struct TParametrosRelEstoque {
  bool Agrupar = false;
  QDate Data;
  bool EntradaMenor = false;
};

// The member's SELECT: the product row with the catalogue descriptions and the member's fields in
// the member's order. Parameters: PDATA ("Data Alteração"), PDATAPED and PDATAOS (comparison).
QString SqlRelEstoque(TMembroRelEstoque Membro, const TParametrosRelEstoque& Parametros);
// The names of the member's row fields, in the row's order (the spreadsheet's columns).
QStringList CamposRelEstoque(TMembroRelEstoque Membro);
// Reloads the rows of the member into Linhas (its connection set by the caller); the filter text
// set on Linhas stays and is applied to the new rows.
void CarregaRelEstoque(plat::ClientDataSet& Linhas, TMembroRelEstoque Membro, const TParametrosRelEstoque& Parametros);

// A column of a member's grid: the row's field and its title (a title ending in "*" is searched by
// a click on it).
struct TColunaRelEstoque {
  QString Campo;
  QString Titulo;
};
// The columns of the member's full grid `GRID`, or of its basic grid `Grid1` (the comparison has one
// grid: the same columns for both).
std::vector<TColunaRelEstoque> ColunasGradeRelEstoque(TMembroRelEstoque Membro, bool Basica);
// The columns of the member's printout; PrecoCompra: the variant whose cost/sale printout shows the
// purchase value ("VLR COMPRA") in place of the minimum price.
std::vector<TColunaListagem> ColunasImpressaoRelEstoque(TMembroRelEstoque Membro, bool PrecoCompra);

// The sums over the listed rows (current order and filter), as `CalculaTotais` walks them.
struct TSomasRelEstoque {
  int Quantidade = 0;
  plat::Decimal Custo, Venda, Compra, Peso, Estoque, PesoTotal;
};
TSomasRelEstoque CalculaTotais(plat::ClientDataSet& Linhas, TMembroRelEstoque Membro);
// The same sums over every row the member's statement lists, by one aggregate statement (the
// list's rows need not be read): for the list without an in-memory filter.
TSomasRelEstoque SomasRelEstoque(plat::Connection& Conexao, TMembroRelEstoque Membro, const TParametrosRelEstoque& P);
// That statement and its parameters (for a run in the background), and the sums from its row.
std::pair<std::string, plat::Params> SqlSomasRelEstoque(TMembroRelEstoque Membro, const TParametrosRelEstoque& P);
TSomasRelEstoque SomasDoRegistroRelEstoque(TMembroRelEstoque Membro, const plat::Record& Registro);
// The totals panel's text; Tonelagem: the weight variant of the cost/sale and sale members.
QString TextoTotaisRelEstoque(TMembroRelEstoque Membro, const TSomasRelEstoque& Somas, bool Tonelagem);
// Its captions with no values, while the sums are not in.
QString TextoTotaisRelEstoque(TMembroRelEstoque Membro, bool Tonelagem);
// A quantity as a plain number with a decimal comma and no trailing zeros ("12,5", "3").
QString NumeroSimplesRelEstoque(const plat::Decimal& Valor);

// The comparison's start date: DATAGEROUSINTEGRA of the stock count generated last among those whose
// Sintegra inventory was generated; null without one.
QDate InicioComparativoEstoque(plat::Connection& Conexao);
// The comparison's product count text.
QString TextoTotalProdutos(int Quantidade);
// The comparison's detail lists: the lines of the product (PCDPRODUTO) on orders (OrdemServico
// false) or service orders dated on or after the start date (PDATA), not invoiced, whose payment
// form is of a kind without 'N' (not on account); one row per line with the document's number,
// DATA, FORMAPAGAMENTO (the payment form's description), QUANTIDADEITENS, VALORCDESC and
// NOMECLIENTE.
QString SqlVendaATirarNota(bool OrdemServico);
