/*
 * Prints an issued cheque by passing the positions of this bank's form to the shared
 * DocumentoCheque layout; Preview builds the document anew on each call.
 */
#include "norvane/receivables/UImpChequeBradesco.h"

#include "norvane/receivables/U_ImpressaoFinanceiro.h"

const TPosicoesCheque PosicoesChequeBradesco{{122.2, 2.1}, {15.1, 11.4}, {1.1, 24.3}, {59.3, 31.0}, {106.6, 31.0}, {122.5, 31.0}, {152.9, 31.0}, 43.7};

plat::LayoutDocument TFrmImpChequeBradesco::Documento() const {
  return DocumentoCheque(PosicoesChequeBradesco, dados_, QStringLiteral("Cheque Bradesco"));
}

void TFrmImpChequeBradesco::Preview() const { MostraRelatorioFinanceiro(QStringLiteral("TFrmImpChequeBradesco"), Documento()); }
