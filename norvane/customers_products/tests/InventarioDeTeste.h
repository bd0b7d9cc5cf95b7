#pragma once
// The catalogue the stock-count tests work on: two groups, one family, an ICMS and an IPI rate and
// seven products (codes 1 to 5, 120 and 121; product 5 disabled), each with its available stock,
// average stock, prices and initial-stock date of 01/03/2026. Also the helpers that sell a product on
// an order or a service order and buy one on a purchase invoice; how the tests read back a printout
// (its PDF through pdftotext) and an export (the texts of the sheet).
#include <QDate>
#include <QString>

#include "platform/data/Decimal.h"
#include "platform/print/LayoutDocument.h"

class TFrmPrincipal;

namespace plat {
class Connection;
namespace test {
class ModalScript;
}
}

void InsereInventarioDeTeste(plat::Connection& Conexao);
// An order (or service order) dated Data with one line of the product; Faturado marks it invoiced.
void VendeNoPedido(plat::Connection& Conexao, int CdProduto, const plat::Decimal& Quantidade, const QDate& Data,
                   bool Faturado);
void VendeNaOrdem(plat::Connection& Conexao, int CdProduto, const plat::Decimal& Quantidade, const QDate& Data,
                  bool Faturado);
void CompraNaNota(plat::Connection& Conexao, int CdProduto, const plat::Decimal& Quantidade, const QDate& Entrada);

// Values of the database, for checks.
plat::Decimal DecimalDe(plat::Connection& Conexao, const char* Sql, int Chave);

// The text pdftotext reads in the document's PDF (-layout); Pagina > 0: that page alone.
QString TextoDoPdf(const plat::LayoutDocument& Documento, int Pagina = 0);
// The shared texts of an .xlsx file (titles, headers, text cells).
QString TextosDaPlanilha(const QString& Arquivo);

// Scripts the grid search's value dialog answered with the text and Enter.
void DigitaBuscaNaGrade(plat::test::ModalScript& Modais, const char* Texto);
// Scripts the product filter dialog confirmed with one group (by its description).
void FiltraPorGrupo(plat::test::ModalScript& Modais, const char* Grupo);

// Opens the window of the class by the main menu's item, checks that it shows, closes it and checks
// that it was freed and its form variable emptied.
void AbreEFechaPeloMenu(TFrmPrincipal& Principal, const char* Item, const char* Classe);
