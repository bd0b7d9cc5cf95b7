#include "norvane/core/U_Documentos.h"

#include <span>

#include "norvane/core/U_Biblioteca.h"

namespace {

// One modulo-11 check digit of the first weights.size() digits: 11 minus the weighted sum modulo
// 11, and 0 when that gives 10 or 11.
int digitoModulo11(const QString& digitos, std::span<const int> pesos) {
  int soma = 0;
  for (std::size_t i = 0; i < pesos.size(); ++i) soma += (digitos[static_cast<int>(i)].unicode() - u'0') * pesos[i];
  const int d = 11 - soma % 11;
  return d >= 10 ? 0 : d;
}

// Both check digits of a number of `tamanho` digits, the first computed with `pesos1` over the
// digits before it, the second with `pesos2` over those digits and the first check digit.
bool confereDigitos(const QString& digitos, int tamanho, std::span<const int> pesos1,
                    std::span<const int> pesos2) {
  if (digitos.size() != tamanho || !EhNumerico(digitos)) return false;
  return digitoModulo11(digitos, pesos1) == digitos[tamanho - 2].unicode() - u'0' &&
         digitoModulo11(digitos, pesos2) == digitos[tamanho - 1].unicode() - u'0';
}

}  // namespace

bool ValidaCPF(const QString& Digitos) {
  static constexpr int pesos1[] = {10, 9, 8, 7, 6, 5, 4, 3, 2};
  static constexpr int pesos2[] = {11, 10, 9, 8, 7, 6, 5, 4, 3, 2};
  return confereDigitos(Digitos, 11, pesos1, pesos2);
}

bool ValidaCNPJ(const QString& Digitos) {
  static constexpr int pesos1[] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
  static constexpr int pesos2[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
  return confereDigitos(Digitos, 14, pesos1, pesos2);
}

QString TiraMascaraCPF(const QString& Texto) {
  return Texto.mid(0, 3) + Texto.mid(4, 3) + Texto.mid(8, 3) + Texto.mid(12, 2);
}

QString TiraMascaraCNPJ(const QString& Texto) {
  return Texto.mid(0, 2) + Texto.mid(3, 3) + Texto.mid(7, 3) + Texto.mid(11, 4) + Texto.mid(16, 2);
}

QString MascaraCNPJ(const QString& Digitos) {
  return Digitos.mid(0, 2) + u'.' + Digitos.mid(2, 3) + u'.' + Digitos.mid(5, 3) + u'/' + Digitos.mid(8, 4) +
         u'-' + Digitos.mid(12, 2);
}

QString DigitoEAN13(const QString& Doze) {
  if (Doze.isEmpty() || !EhNumerico(Doze)) return {};
  int soma = 0;
  for (int i = 0; i < Doze.size(); ++i) {
    const int peso = (Doze.size() - i) % 2 == 1 ? 3 : 1;  // counted from the right, the last weighs 3
    soma += (Doze[i].unicode() - u'0') * peso;
  }
  return QString::number((10 - soma % 10) % 10);
}

QString GeraEAN13(const QString& Codigo, const QString& PrefixoEmpresa) {
  const QString doze = PrefixoEmpresa + ZerosAEsquerda(5, Codigo);
  return doze + DigitoEAN13(doze);
}
