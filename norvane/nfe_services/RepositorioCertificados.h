#pragma once
// The store of the user's A1 certificates: one PKCS#12 file, or a folder of them (".pfx" and
// ".p12", read in the order of their names). Every file is opened with the one PIN of the
// settings; a file that the PIN does not open is not part of the store, as a certificate of
// another user is not part of one's own store.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "norvane/nfe_services/CertificadoA1.h"
#include "norvane/nfe_services/Segredo.h"

namespace nfe {

class TRepositorioCertificados {
 public:
  // `caminho` names a PKCS#12 file or a folder of them.
  TRepositorioCertificados(std::string caminho, TSegredo senha);

  const std::string& Caminho() const { return caminho_; }

  // Every certificate of the store, in order (the choice list). Reads the files again each time.
  std::vector<std::shared_ptr<const TCertificadoA1>> Certificados() const;

  // The first certificate whose serial number equals `numeroSerie` exactly; nullptr when none.
  std::shared_ptr<const TCertificadoA1> PorNumeroSerie(std::string_view numeroSerie) const;

  // The files the store reads, in order (empty when the path names nothing).
  std::vector<std::string> Arquivos() const;

 private:
  std::string caminho_;
  TSegredo senha_;
};

}  // namespace nfe
