/*
 * Sets Frete to true, which turns the shared form to the carrier.
 */
#include "norvane/purchasing/UGera_aPagarFrete.h"

TFrmGera_aPagarFrete::TFrmGera_aPagarFrete(TFrmEntProduto& Entrada, QWidget* parent)
    : TFrmGera_aPagar(Entrada, true, parent) {}
