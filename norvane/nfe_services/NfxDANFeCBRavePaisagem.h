#pragma once
// The DANFE in landscape on A4: the receipt stub as a band at the side, every section titled in a
// narrow vertical label at its left, the same information as the portrait page in a wider layout.
namespace nfe {

class TDANFeRave;

// Draws every page of the driver's current note.
void DesenharPaisagem(TDANFeRave& d);

}  // namespace nfe
