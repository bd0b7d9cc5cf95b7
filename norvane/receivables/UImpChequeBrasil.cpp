/*
 * Prints an issued cheque by passing the positions of this bank's form to the shared
 * DocumentoCheque layout; Preview builds the document anew on each call.
 */
#include "norvane/receivables/UImpChequeBrasil.h"

#include "norvane/receivables/U_ImpressaoFinanceiro.h"

const TPosicoesCheque PosicoesChequeBrasil{{125.1, 2.6}, {22.5, 9.0}, {1.1, 21.4}, {57.1, 29.1}, {103.2, 29.1}, {120.7, 29.1}, {152.4, 29.1}, 42.9};

plat::LayoutDocument TFrmImpChequeBrasil::Documento() const {
  return DocumentoCheque(PosicoesChequeBrasil, dados_, QStringLiteral("Cheque Banco do Brasil"));
}

void TFrmImpChequeBrasil::Preview() const { MostraRelatorioFinanceiro(QStringLiteral("TFrmImpChequeBrasil"), Documento()); }
