/*
 * Sets up the shared entry and exit window for finished products, with its own texts and columns,
 * and passes the base class's two filled tables to the finished-product print layout.
 */
#include "norvane/customers_products/URelProdutoEspecificoAcabado.h"

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/customers_products/UImpRelProdutoEspecificoAcabado.h"

REGISTRA_FORMULARIO(TFrmRelProdutoEspecificoAcabado);

namespace {

// A free function with a static inside can be called in the constructor's initializer list, before
// any part of the window exists. The last name in each column must be a field of the matching
// table: the first list describes the entries, the second the exits, which also carry the load and
// the order.
const TConfigEntradaSaida& Config() {
  static const TConfigEntradaSaida c{
      "FrmRelProdutoEspecificoAcabado",
      "Relatório de Entrada/Saida por Produto Acabado",
      true,
      "Digite a data [Inicial] e [Final]",
      "RELATORIO DE ENTRADA/SAIDA DE PRODUTO ESPECIFICO ACABADO",
      {{"DATA", 0, "DATA"},
       {"CÓD RESULT.", 0, "CDRESULTADOPROD"},
       {"RESPONSÁVEL", 0, "RESPONSAVEL"},
       {"QUANT ENTR.", 0, "QUANTENTRADA"}},
      {{"DATA", 0, "DATA"},
       {"N° CARGA", 0, "NUM_CARGA"},
       {"RESPONSÁVEL", 0, "RESPONSAVEL"},
       {"QUANT SAÍDA", 0, "QUANTSAIDA"},
       {"Nº PEDIDO", 0, "CDPEDIDOVENDA"}},
      ""};
  return c;
}

}  // namespace

TFrmRelProdutoEspecificoAcabado::TFrmRelProdutoEspecificoAcabado(plat::Connection* Conexao, QWidget* parent)
    : TFrmRelEntradaSaida(Config(), Conexao, parent) {}

plat::LayoutDocument TFrmRelProdutoEspecificoAcabado::MontaImpressao() {
  return TFrmImpRelProdutoEspecificoAcabado::Monta(DadosImpressao(), Tb_Entrada, Tb_Saida);
}
