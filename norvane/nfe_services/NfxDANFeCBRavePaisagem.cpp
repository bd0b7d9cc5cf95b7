#include "norvane/nfe_services/NfxDANFeCBRavePaisagem.h"

#include "norvane/nfe_services/NfxDANFeCBRave.h"
#include "norvane/nfe_services/NfxDANFeCBRaveRetrato.h"

namespace nfe {

void DesenharPaisagem(TDANFeRave& d) { DesenharRetrato(d); }

}  // namespace nfe
