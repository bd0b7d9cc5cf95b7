#pragma once
// The calling contract of the product picker TFrmEscolheProduto ("Escolha de Produto"), the one
// modal dialog through which every document takes a registered product. The picker answers in the
// globals below, not in a return value; every caller follows the same sequence:
//
//   1. set the input switches it needs (CdProdutoAtual, LinhaEstoqueMedio, PermiteEstoqueMedio,
//      TipoEstoqueVenda with TipoEstoqueVendaDefinido 1);
//   2. create the dialog (UEscolheProduto.h) when its form variable FrmEscolheProduto() is empty:
//      creation resets every result below and ModoEntradaProduto;
//   3. adjust it after creation where needed: goods receipt sets ModoEntradaProduto to 1; the
//      purchase order hides GRID_CDPRIMEIRO and shows GRID_COMPRA;
//   4. show it modally; it frees itself when it closes and empties its form variable, so a caller
//      that frees it afterwards frees nothing;
//   5. read CdProdutoEscolhido: 0 means cancelled or nothing chosen; otherwise read the companions
//      it needs. A caller that set a stock kind puts TipoEstoqueVendaDefinido back to 0.
//
//   TipoEstoqueVenda = medio ? "M" : "D";
//   TipoEstoqueVendaDefinido = 1;
//   CdProdutoAtual = linha.produto;
//   LinhaEstoqueMedio = 1;
//   auto* picker = FrmEscolheProduto() ? FrmEscolheProduto() : new TFrmEscolheProduto;
//   plat::ShowModal(picker);
//   TipoEstoqueVendaDefinido = 0;
//   if (CdProdutoEscolhido != 0 && PrecoVendaProdutoEscolhido > 0) ... DescProdutoEscolhido ...
//
// Money, stock and weights are exact decimals (the values of PRODUTO as stored); a code of 0 and
// empty texts mean that nothing was chosen. Everything lives on the user-interface thread.
#include <QString>

#include "norvane/core/UBuscaNaGrade.h"  // ProdutoSimilarEscolhido
#include "norvane/core/U_Globais.h"      // ModoConsultaProduto, TipoEstoqueVenda
#include "platform/data/Decimal.h"

// ---- Input switches (set by the caller before creating the dialog, or right after it) ----------

// Goods-receipt mode: every product with a code above 0 is listed, disabled and fixed-asset ones
// too; a grid product is taken without the grid dialog (CdGradeEscolhida 1); a disabled product may
// be opened in the product master. Creation resets it to 0, so the goods receipt sets it after
// creating the dialog.
extern int ModoEntradaProduto;
// ModoConsultaProduto (U_Globais.h): 1 while the main menu's "Consulta de Produtos" shows the
// dialog; a choice does not close it then.
//
// The product already on the caller's item line (0 when the line is empty); the stock-kind dialog
// compares it with the highlighted product.
extern int CdProdutoAtual;
// The caller's line takes its quantity from the average stock ESTMEDIO (1) or from the available
// stock ESTOQUEPREVISTO (0); the stock-kind dialog may change it and the caller reads it back.
extern int LinhaEstoqueMedio;
// The stock-kind dialog may switch the line's stock kind (1).
extern int PermiteEstoqueMedio;
// TipoEstoqueVenda (U_Globais.h): "D" (available) or "M" (average), the stock kind of a calling
// sales document; the picker follows it when TipoEstoqueVendaDefinido is 1, and the setting
// CONFIGURACAO.ESTOQUE_DISPONIVEL_MEDIO otherwise.
extern int TipoEstoqueVendaDefinido;
// Raised by the quick sale while it opens the grid dialog in pick mode: the dialog positions on the
// grid row whose NUMORIGINAL is the code searched; the grid dialog lowers it when it closes.
extern bool GradePelaVendaRapida;

// ---- Results (set on a choice, emptied by creation and by a cancel) ----------------------------

extern int CdProdutoEscolhido;                           // CDPRODUTO; 0 = nothing chosen
extern QString DescProdutoEscolhido;                     // DESCRICAO; a grid product: DESCRICAO + " " + grid row
extern QString NumOriginalProdutoEscolhido;              // NUMORIGINAL, or the similar number it was reached by
extern plat::Decimal PrecoVendaProdutoEscolhido;         // PRECOVENDA, or the price taken from the price list
extern plat::Decimal PrecoCustoProdutoEscolhido;         // PRECOCUSTO
extern plat::Decimal PrecoCustoMedioProdutoEscolhido;    // PRECOCUSTOMEDIO
extern plat::Decimal PrecoMinimoProdutoEscolhido;        // PRECOMINIMO
extern plat::Decimal PrecoCompradoProdutoEscolhido;      // PRECOCOMPRADO
extern plat::Decimal EstoqueProdutoEscolhido;            // ESTOQUEPREVISTO
extern plat::Decimal EstMedioProdutoEscolhido;           // ESTMEDIO
extern QString LocalizacaoProdutoEscolhido;              // LOCALIZACAO
extern QString UnidadeProdutoEscolhido;                  // UNIDADE
extern QString AgrupamentoProdutoEscolhido;              // HABILITAAGRUPAMENTO
extern QString ImobilizadoProdutoEscolhido;              // IMOBILIZADO
extern QString UsoEConsumoProdutoEscolhido;              // USOECONSUMO
extern plat::Decimal PesoBrutoProdutoEscolhido;          // PESOBRUTO
extern plat::Decimal PesoLiqProdutoEscolhido;            // PESOLIQ
// The grid row chosen in the grid dialog (PRODUTOGRADE.CDGRADE); 1 for a grid product chosen in
// goods-receipt mode (the goods receipt enters the size/colour split itself); 0 otherwise.
extern int CdGradeEscolhida;
extern QString GradeProdutoEscolhido;      // the chosen grid row's TIPO
extern QString NumOriginalGradeEscolhida;  // the chosen grid row's NUMORIGINAL
// ProdutoSimilarEscolhido (UBuscaNaGrade.h): the product picked in the similar-number dialog; the
// picker sets it back to 0 after each choice.

// Empties every result above (codes and numbers 0, texts empty): the picker's cancel.
void LimpaResultadoEscolhaProduto();
// What the dialog's creation resets: every result, and ModoEntradaProduto.
void IniciaEscolhaProduto();

// The plain choice of one product: the picker (created through the form factory when its form
// variable is empty) shown modally, CdProdutoEscolhido read back. 0 when nothing was chosen, and
// when this version has no picker (after the factory's information box).
int EscolheProdutoPeloSeletor();
