/*
 * Describes the supplier listing for the common listing layout, which draws it from the listing
 * window's dataset as currently loaded. The same dataset supplies the connection for reading the
 * company's name, so it must have one assigned.
 */
#include "norvane/customers_products/UImpRelListagemFornecedores.h"

#include "norvane/customers_products/URelListagemFornecedor.h"
#include "norvane/customers_products/U_Listagens.h"

plat::LayoutDocument TFrmImpRelListagemFornecedores::Monta(TFrmRelListagemFornecedor& Listagem) {
  TRelatorioListagem r;
  r.Empresa = RazaoSocialEmpresa(*Listagem.Tb_Fornecedor.GetConnection());
  r.Titulo = QStringLiteral("LISTAGEM DE FORNECEDORES");
  // The third entry of each column is the dataset field it prints, so the listing's query must
  // deliver these names. The widths add up to 190.
  r.Colunas = {{QStringLiteral("FORNECEDOR"), 50, QStringLiteral("NOME"), false},
               {QStringLiteral("CODIGO"), 14, QStringLiteral("CDFORNECEDOR"), true},
               {QStringLiteral("CPF/C.N.P.J"), 30, QStringLiteral("CPF_CNPJ"), false},
               {QStringLiteral("ENDEREÇO"), 44, QStringLiteral("ENDERECO"), false},
               {QStringLiteral("FONE"), 22, QStringLiteral("FONE"), false},
               {QStringLiteral("REPRESENTANTE"), 30, QStringLiteral("NOME_REPRESENTANTE"), false}};
  return MontaRelatorioListagem(r, Listagem.Tb_Fornecedor);
}
