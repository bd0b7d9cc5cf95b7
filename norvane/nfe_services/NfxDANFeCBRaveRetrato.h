#pragma once
// The DANFE in portrait on A4: the receipt stub, the emitter, DANFE and access-key blocks, the
// recipient, bill, taxes and carrier on the first page, the item lines over as many pages as they
// need, the additional information and the footer, with the homologation, cancelled, denied and
// contingency marks.
namespace nfe {

class TDANFeRave;

// Draws every page of the driver's current note.
void DesenharRetrato(TDANFeRave& d);

}  // namespace nfe
