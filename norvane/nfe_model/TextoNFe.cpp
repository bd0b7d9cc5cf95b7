/*
 * Converts between UTF-8 bytes and character codes and offers the trimming, case, replacement and
 * escaping helpers built on plain bytes. Reading goes through one decoder that advances by at
 * least one byte, so its callers' loops end on malformed input too. A byte that fits no valid
 * sequence is returned as a character of its own value.
 */
#include "norvane/nfe_model/TextoNFe.h"

namespace nfe {

namespace {

// Reads one character at texto[i]; advances i.
char32_t LerCaractere(std::string_view texto, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(texto[k]); };
  const unsigned char b0 = byte(i);
  int extra = 0;
  char32_t c = 0;
  if (b0 < 0x80) {
    ++i;
    return b0;
  } else if (b0 >= 0xC2 && b0 <= 0xDF) {
    // Lead bytes start at 0xC2 because 0xC0 and 0xC1 could only begin overlong forms. The mask
    // keeps the payload bits of the lead byte.
    extra = 1;
    c = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    extra = 2;
    c = b0 & 0x0F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    extra = 3;
    c = b0 & 0x07;
  } else {
    ++i;
    return b0;
  }
  // The last continuation byte would be at i + extra, so that index has to lie inside the text.
  if (i + static_cast<std::size_t>(extra) >= texto.size()) {  // cut short
    ++i;
    return b0;
  }
  for (int k = 1; k <= extra; ++k) {
    const unsigned char b = byte(i + static_cast<std::size_t>(k));
    if ((b & 0xC0) != 0x80) {
      ++i;
      return b0;
    }
    // Each continuation byte adds six bits. For "é", bytes C3 A9, c starts as 3 and becomes 3 * 64
    // + 0x29 = 0xE9.
    c = (c << 6) | (b & 0x3F);
  }
  // Overlong forms, surrogates and values beyond Unicode are not characters.
  const bool valido = (extra == 2 && c >= 0x800 && (c < 0xD800 || c > 0xDFFF)) ||
                      (extra == 3 && c >= 0x10000 && c <= 0x10FFFF) || extra == 1;
  // Only the lead byte is consumed; the bytes after it are read again on their own.
  if (!valido) {
    ++i;
    return b0;
  }
  i += static_cast<std::size_t>(extra) + 1;
  return c;
}

}  // namespace

std::size_t PosicaoForaDoUtf8(std::string_view texto) {
  std::size_t i = 0;
  while (i < texto.size()) {
    const std::size_t inicio = i;
    LerCaractere(texto, i);
    // A byte read alone that is not ASCII is one that no valid sequence holds.
    if (i == inicio + 1 && static_cast<unsigned char>(texto[inicio]) >= 0x80) return inicio;
  }
  return std::string_view::npos;
}

void AcrescentarCaractere(std::string& texto, char32_t c) {
  if (c < 0x80) {
    texto += static_cast<char>(c);
  } else if (c < 0x800) {
    texto += static_cast<char>(0xC0 | (c >> 6));
    texto += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    texto += static_cast<char>(0xE0 | (c >> 12));
    texto += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    texto += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    texto += static_cast<char>(0xF0 | (c >> 18));
    texto += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    texto += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    texto += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::u32string CaracteresDoTexto(std::string_view texto) {
  std::u32string r;
  // Enough for the worst case, since a character takes at least one byte.
  r.reserve(texto.size());
  for (std::size_t i = 0; i < texto.size();) r += LerCaractere(texto, i);
  return r;
}

std::string TextoDosCaracteres(std::u32string_view caracteres) {
  std::string r;
  r.reserve(caracteres.size());
  for (char32_t c : caracteres) AcrescentarCaractere(r, c);
  return r;
}

std::size_t ComprimentoTexto(std::string_view texto) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < texto.size(); ++n) LerCaractere(texto, i);
  return n;
}

std::string ParaLatin1(std::string_view texto) {
  std::string r;
  r.reserve(texto.size());
  for (std::size_t i = 0; i < texto.size();) {
    const char32_t c = LerCaractere(texto, i);
    // Works on characters but still writes UTF-8: "é" stays two bytes, "€" (U+20AC) becomes "?",
    // and a stray byte such as 0xE9 comes out as a proper "é".
    AcrescentarCaractere(r, c > 0xFF ? U'?' : c);
  }
  return r;
}

std::string_view Aparar(std::string_view texto) {
  while (!texto.empty() && static_cast<unsigned char>(texto.front()) <= ' ') texto.remove_prefix(1);
  while (!texto.empty() && static_cast<unsigned char>(texto.back()) <= ' ') texto.remove_suffix(1);
  // The result is a view into the caller's text, so it must not outlive it. The unsigned
  // comparison above keeps bytes from 0x80 up, which belong to accented letters, from being
  // trimmed.
  return texto;
}

std::string MaiusculasAscii(std::string_view texto) {
  std::string r(texto);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

std::string MinusculasAscii(std::string_view texto) {
  std::string r(texto);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

void SubstituirTodos(std::string& texto, std::string_view de, std::string_view para) {
  // An empty search text matches at every position without advancing, so the loop below would
  // never end.
  if (de.empty()) return;
  std::string r;
  std::size_t p = 0;
  // The search resumes after the match in the source, so inserted text is not searched again:
  // replacing "aa" by "b" in "aaa" gives "ba".
  for (std::size_t q; (q = texto.find(de, p)) != std::string::npos; p = q + de.size()) {
    r.append(texto, p, q - p);
    r.append(para);
  }
  r.append(texto, p, std::string::npos);
  texto = std::move(r);
}

void EscaparCaracteresXml(std::string& texto) {
  SubstituirTodos(texto, "&", "&amp;");  // first, so that the entities made next stay as they are
  SubstituirTodos(texto, "<", "&lt;");
  SubstituirTodos(texto, ">", "&gt;");
  SubstituirTodos(texto, "\"", "&quot;");
  SubstituirTodos(texto, "'", "&#39;");
}

std::string PrimeirosCaracteres(std::string_view texto, std::size_t n) {
  std::size_t i = 0;
  // i moves by whole characters, so the cut does not fall inside a valid multi-byte sequence. A
  // shorter text is returned whole.
  for (std::size_t k = 0; k < n && i < texto.size(); ++k) LerCaractere(texto, i);
  return std::string(texto.substr(0, i));
}

}  // namespace nfe
