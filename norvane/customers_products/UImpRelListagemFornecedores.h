#pragma once
// The printout of the supplier listing: the company, "Data", "Hora", the title "LISTAGEM DE
// FORNECEDORES" and the columns "FORNECEDOR" (the supplier's name), "CODIGO", "CPF/C.N.P.J",
// "ENDEREÇO", "FONE" and "REPRESENTANTE" over the listed suppliers.
#include "platform/print/LayoutDocument.h"

class TFrmRelListagemFornecedor;

class TFrmImpRelListagemFornecedores {
 public:
  static plat::LayoutDocument Monta(TFrmRelListagemFornecedor& Listagem);
};
