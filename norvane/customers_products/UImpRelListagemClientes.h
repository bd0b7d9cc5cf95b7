#pragma once
// The printout of the customer listing: the company, "Data", "Hora", the title "LISTAGEM DE
// CLIENTES" and the columns "NOME DO CLIENTE", "CODIGO", "PRAZO PGT", "PRAZO PED", "LIMITE CRED",
// "SITUAÇÃO", "CIDADE" and "CPF/CNPJ" over the listed customers.
#include "platform/print/LayoutDocument.h"

class TFrmRelListagemClientes;

class TFrmImpRelListagemClientes {
 public:
  static plat::LayoutDocument Monta(TFrmRelListagemClientes& Listagem);
};
