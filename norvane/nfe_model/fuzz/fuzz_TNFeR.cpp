// Any text read as an NF-e, and the note read written again as XML: neither may
// crash, hang, read outside the text or grow without bound. A text the reader refuses ends in its
// exception; any other exception is a fault and ends the run.
#include <cstddef>
#include <cstdint>

#include "norvane/nfe_model/TNFeR.h"
#include "norvane/nfe_model/TNFeW.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  nfe::TNFe nota;
  nfe::TNFeR leitor(nota);
  leitor.Leitor.Arquivo.assign(reinterpret_cast<const char*>(dados), tamanho);
  try {
    leitor.InterpretarXml();
  } catch (const nfe::ELeitorException&) {
    return 0;
  }
  nfe::TNFeW escritor(nota);
  escritor.MontarXml();
  return 0;
}
