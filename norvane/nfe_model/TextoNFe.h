#pragma once
// Texts of the NF-e are UTF-8 in memory; the layout's character rules are stated for the single-byte
// Latin-1 code page. These helpers let those rules work on characters: a text is read as a list of
// character codes (a byte that is not part of a valid UTF-8 sequence counts as the Latin-1
// character of that value) and written back as UTF-8.
#include <cstddef>
#include <string>
#include <string_view>

namespace nfe {

// The character codes of a UTF-8 text.
std::u32string CaracteresDoTexto(std::string_view texto);
// The UTF-8 text of character codes.
std::string TextoDosCaracteres(std::u32string_view caracteres);
// Appends one character to a UTF-8 text.
void AcrescentarCaractere(std::string& texto, char32_t c);
// The position of the first byte that is not part of a valid UTF-8 sequence (an overlong form, a
// surrogate and a value beyond Unicode are not); npos for a valid UTF-8 text.
std::size_t PosicaoForaDoUtf8(std::string_view texto);
// The number of characters of a UTF-8 text.
std::size_t ComprimentoTexto(std::string_view texto);
// The same text with every character outside Latin-1 (above 255) replaced by "?", as happens when a
// text is brought into the single-byte code page.
std::string ParaLatin1(std::string_view texto);

// The text without leading and trailing blanks and control characters (codes up to 32).
std::string_view Aparar(std::string_view texto);
// The text with the letters a to z in upper case (other characters unchanged).
std::string MaiusculasAscii(std::string_view texto);
// The text with the letters A to Z in lower case.
std::string MinusculasAscii(std::string_view texto);
// Replaces every occurrence of `de` (case-sensitive) by `para`, left to right.
void SubstituirTodos(std::string& texto, std::string_view de, std::string_view para);
// Escapes "&", "<", ">", the double quote and "'" as "&amp;", "&lt;", "&gt;", "&quot;", "&#39;".
void EscaparCaracteresXml(std::string& texto);
// The first `n` characters of a UTF-8 text.
std::string PrimeirosCaracteres(std::string_view texto, std::size_t n);

}  // namespace nfe
