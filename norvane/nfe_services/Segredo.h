#pragma once
// A credential the program must present to others (a certificate PIN, a proxy password, a
// consumer-note security code). It lives in memory only: it has no text conversion, no stream
// output and no copy into logs; its bytes are wiped when it is replaced or destroyed. The one way
// to read it is Usar, at the moment of use.
#include <string>
#include <string_view>

namespace nfe {

class TSegredo {
 public:
  TSegredo() = default;
  explicit TSegredo(std::string_view valor) { Definir(valor); }
  TSegredo(const TSegredo& outro) { Definir(outro.valor_); }
  TSegredo& operator=(const TSegredo& outro);
  TSegredo(TSegredo&& outro) noexcept;
  TSegredo& operator=(TSegredo&& outro) noexcept;
  ~TSegredo() { Limpar(); }

  void Definir(std::string_view valor);
  void Limpar();
  bool Vazio() const { return valor_.empty(); }
  bool operator==(const TSegredo& outro) const;

  // The value, for the call that presents it (a PKCS#12 password, a proxy login).
  const std::string& Usar() const { return valor_; }

 private:
  std::string valor_;
};

}  // namespace nfe
