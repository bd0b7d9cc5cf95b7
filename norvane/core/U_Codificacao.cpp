/*
 * Two reversible codings. Prices pass through FormataValor and then digit by digit through the
 * key, and come back by key position and TextoParaValor; credentials are shifted character by
 * character between random fillers. Only the fillers vary from call to call, and unscrambling
 * drops them by count, without looking at them.
 */
#include "norvane/core/U_Codificacao.h"

#include <QRandomGenerator>

#include "norvane/core/U_Biblioteca.h"

namespace {

// The scrambler's range: the printable characters after the blank, and the shift along it. Stored
// credential files depend on both: never change them.
constexpr char16_t kPrimeiro = u'!';
constexpr char16_t kUltimo = u'~';
constexpr int kTamanhoFaixa = kUltimo - kPrimeiro + 1;  // 94
constexpr int kDeslocamento = 29;
constexpr int kEnchimento = 3;  // filler characters on each side

QChar desloca(QChar c, int passo) {
  const char16_t u = c.unicode();
  if (u < kPrimeiro || u > kUltimo) return c;
  // C++ keeps the sign of a negative remainder, so the range size is added before the last modulo:
  // "!" shifted by -29 gives (0 - 29 + 94) % 94 = 65, the letter "b".
  const int pos = (u - kPrimeiro + passo % kTamanhoFaixa + kTamanhoFaixa) % kTamanhoFaixa;
  return QChar(static_cast<char16_t>(kPrimeiro + pos));
}

QString enchimento() {
  static const QString letras = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
  QString r;
  for (int i = 0; i < kEnchimento; ++i) r += letras[QRandomGenerator::global()->bounded(letras.size())];
  return r;
}

}  // namespace

QString CodificaPreco(const QString& Chave, const plat::Decimal& Valor) {
  QString r;
  for (QChar c : FormataValor(Valor, 2)) {
    if (c >= u'0' && c <= u'9') {
      const int posicao = c == u'0' ? 10 : c.unicode() - u'0';
      r += posicao <= Chave.size() ? Chave[posicao - 1] : c;
    } else {
      r += c;
    }
  }
  return r;
}

plat::Decimal DecodificaPreco(const QString& Texto, const QString& Chave) {
  QString numero;
  for (QChar c : Texto) {
    if (c == u',' || c == u'.' || c == u'-') {
      numero += c;
      continue;
    }
    // The key is searched before the digit test, so a digit that is itself part of the key is
    // decoded by its position.
    const int posicao = PosicaoNaChave(c, Chave);
    if (posicao < 0 && c >= u'0' && c <= u'9') {
      numero += c;
    } else {
      numero += posicao == 10 ? QStringLiteral("0") : QString::number(posicao);
    }
  }
  return TextoParaValor(numero);
}

int PosicaoNaChave(QChar Letra, const QString& Chave) {
  const qsizetype p = Chave.lastIndexOf(Letra);
  return p < 0 ? -1 : static_cast<int>(p) + 1;
}

QString EmbaralhaTexto(const QString& Texto, const QString& Modo) {
  if (Modo == u"C") {
    QString r = enchimento();
    for (QChar c : Texto) r += desloca(c, kDeslocamento);
    return r + enchimento();
  }
  // Six characters are the fillers alone, as an empty text scrambles to; shorter texts also give
  // empty.
  if (Texto.size() <= 2 * kEnchimento) return {};
  QString r;
  for (QChar c : Texto.mid(kEnchimento, Texto.size() - 2 * kEnchimento)) r += desloca(c, -kDeslocamento);
  return r;
}
