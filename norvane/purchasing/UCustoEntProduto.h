#pragma once
// The purchase cost rules plugged into the goods-receipt window: its line costing
// (TFrmEntProduto::CalculaCustosItem, called on the current line with the invoice's totals as they
// stood before the pass) and its "Atualizar P. Custo" (TFrmEntProduto::AtualizaPrecoCustoFiscal).
// Installed when the program starts; InstalaCustosNaEntrada may be called again (it only sets
// them).
//
// One run of the costing (one action of the user: a line left, "Calcular Custo Real", a save)
// shows each warning once: the missing MVA once per rate, the margin sum and the unknown method
// once. The run ends when the window's work returns to the event loop.
class TFrmEntProduto;

void InstalaCustosNaEntrada();
// The run state of one window (for its tests): forgets the warnings shown.
void EncerraExecucaoCustos(const TFrmEntProduto& Janela);
