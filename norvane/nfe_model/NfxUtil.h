#pragma once
// Fill to a width, folders and files, tag extraction and entity decoding for the NF-e messages and
// the web services. Texts are UTF-8; widths count characters; positions are byte offsets.
#include <string>
#include <string_view>

namespace nfe {

// Left-padded with `caractere` to the width, or cut to its first `tamanho` characters.
std::string CompletarTexto(std::string_view texto, int tamanho, char caractere);
// Trimmed, then as CompletarTexto with "0".
std::string PreencherComZeros(std::string_view texto, int tamanho);
std::string Espacos(int quantidade);

// True when the mask (a path whose last part may hold "*" and "?") matches at least one entry.
bool PastaTemArquivos(const std::string& mascara);
// The trimmed path ending in a folder separator: "/" is added unless it already ends in "/" or "\"
// (an empty path stays empty).
std::string ComBarraFinal(std::string_view caminho);
// Writes the text (appending when asked and the file exists), then "\r\n" when asked; other writers
// are kept out while it is open. A file that cannot be created or opened throws std::runtime_error.
void GravarTextoEmArquivo(const std::string& arquivo, std::string_view texto, bool acrescentar = false,
                          bool quebrarLinha = true);

// The content of the first element `tag` (case-insensitive; also with the prefix "ns2:"), or the
// whole element with its tags when `elementoInteiro` is on; empty when absent.
std::string ConteudoDaTag(std::string_view xml, std::string_view tag, bool elementoInteiro = false);
// The text between the first start marker and the next end marker; empty when either is missing.
std::string TrechoEntre(std::string_view texto, std::string_view inicio, std::string_view fim);

// Decodes (or, with `decodificar` off, encodes) the XML and named accent entities. With `utf8` on,
// the text is then brought into the Latin-1 code page (characters outside it become "?").
std::string DecodificarEntidades(std::string_view texto, bool decodificar = true, bool utf8 = true);

}  // namespace nfe
