#pragma once
// The printout of an NF-e event (the correction letter, the cancellation and the other events):
// the title box, the note's model, series, number, month and key with the key's bar code, the
// event with the authority's answer, the emitter and recipient of the note when the component
// holds it, and for a correction letter its conditions of use and the correction text.
namespace nfe {

class TEventoRave;

// Draws the page of the driver's current event (and the page it continues on when its sections
// do not fit on one).
void DesenharEvento(TEventoRave& d);

}  // namespace nfe
