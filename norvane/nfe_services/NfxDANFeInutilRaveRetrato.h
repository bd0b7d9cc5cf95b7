#pragma once
// The printout of a number voiding: the title box, the model, series, range and year with the
// protocol's bar code, the environment, the authority's answer and the justification.
namespace nfe {

class TInutilizacaoRave;

// Draws the page of the driver's voiding record.
void DesenharInutilizacao(TInutilizacaoRave& d);

}  // namespace nfe
