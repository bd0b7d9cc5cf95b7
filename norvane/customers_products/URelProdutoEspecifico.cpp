/*
 * Supplies the texts and columns that set up the shared entry and exit window for a single
 * product, and hands the base class's print data and its two tables, Tb_Entrada and Tb_Saida, to
 * the matching print layout.
 */
#include "norvane/customers_products/URelProdutoEspecifico.h"

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/customers_products/UImpRelProdutoEspecifico.h"

REGISTRA_FORMULARIO(TFrmRelProdutoEspecifico);

namespace {

// The static is built on the first call and lives until the program ends, so the reference given
// to the base constructor stays valid. Each column here is written title first and field last, the
// reverse of the order used for the grids of the production lists.
const TConfigEntradaSaida& Config() {
  static const TConfigEntradaSaida c{
      "FrmRelProdutoEspecifico",
      "Relatório de Entrada/Saida por Produto",
      false,
      "Digite a data [Inicial],[Final],[Produto]",
      "RELATORIO DE ENTRADA/SAIDA DE PRODUTO ESPECIFICO",
      {{"DATA", 0, "DATA"},
       {"Nº DOC", 0, "NUMNOTA"},
       {"FORNECEDOR", 0, "FORNECEDOR"},
       {"QUANT ENTR.", 0, "QUANTENTRADA"},
       {"TIPO", 0, "TIPO"}},
      {{"DATA", 0, "DATA"},
       {"Nº DOC", 0, "CDPEDIDOVENDA"},
       {"CD CLIENTE", 0, "CDCLIENTE"},
       {"CLIENTE", 0, "NOMECLIENTE"},
       {"QUANT SAÍDA", 0, "QUANTSAIDA"},
       {"TIPO", 0, "TIPO"}},
      "DE"};
  return c;
}

}  // namespace

TFrmRelProdutoEspecifico::TFrmRelProdutoEspecifico(plat::Connection* Conexao, QWidget* parent)
    : TFrmRelEntradaSaida(Config(), Conexao, parent) {}

plat::LayoutDocument TFrmRelProdutoEspecifico::MontaImpressao() {
  return TFrmImpRelProdutoEspecifico::Monta(DadosImpressao(), Tb_Entrada, Tb_Saida);
}
