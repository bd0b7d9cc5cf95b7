#pragma once
// The error of the NF-e component, its services and its settings: a Portuguese text meant for the
// user, raised where the component cannot go on.
#include <stdexcept>
#include <string>

namespace nfe {

class ENfxNFeException : public std::runtime_error {
 public:
  explicit ENfxNFeException(const std::string& mensagem) : std::runtime_error(mensagem) {}
};

}  // namespace nfe
