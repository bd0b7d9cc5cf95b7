/*
 * Pads text to widths, finds and writes files, and cuts pieces out of XML held in plain strings.
 * No XML parser is involved: ConteudoDaTag makes one lower-case copy, Conteudo and Elemento find
 * their offsets in that copy and cut from the original, so both strings must keep the same byte
 * positions. Nothing is kept between calls. A failed write throws, while a text search that finds
 * nothing gives an empty string.
 */
#include "norvane/nfe_model/NfxUtil.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "norvane/nfe_model/TextoNFe.h"

namespace nfe {

namespace {

// Position of `procurado` in `texto` from `desde`, ignoring the case of ASCII letters.
std::size_t Procurar(const std::string& textoMinusculo, std::string_view procurado, std::size_t desde = 0) {
  // Only the searched name is lowered here; the caller must pass a text that is already in lower
  // case, or capitals in it never match.
  return textoMinusculo.find(MinusculasAscii(procurado), desde);
}

// The content of the element opened by "<" + prefixo + tag, or nothing when it is not closed.
bool Conteudo(const std::string& xml, const std::string& minusculo, const std::string& nome, std::string& r) {
  // The ">" is left out of the search so that an opening tag with attributes is found too; the
  // content starts after the next ">".
  const std::size_t inicio = Procurar(minusculo, "<" + nome);
  if (inicio == std::string::npos) return false;
  const std::size_t fimAbertura = xml.find('>', inicio);
  if (fimAbertura == std::string::npos) return false;
  const std::size_t fechamento = Procurar(minusculo, "/" + nome, fimAbertura + 1);
  if (fechamento == std::string::npos) return false;
  // The content ends before the "<" of the closing tag.
  const std::size_t fim = fechamento > fimAbertura + 1 ? fechamento - 1 : fimAbertura + 1;
  // In "<a>xy</a>" the opening ends at 2 and the "/" is found at 6, so fim is 5 and the cut takes
  // 2 bytes from 3, "xy".
  r = xml.substr(fimAbertura + 1, fim - fimAbertura - 1);
  return true;
}

// The whole element "<" + nome ... "</" + nome + ">".
bool Elemento(const std::string& xml, const std::string& minusculo, const std::string& nome, std::string& r) {
  const std::size_t inicio = Procurar(minusculo, "<" + nome);
  if (inicio == std::string::npos) return false;
  const std::string fecha = "</" + nome + ">";
  const std::size_t fim = Procurar(minusculo, fecha, inicio);
  // An element without its closing tag still returns true with an empty r, so the caller stops
  // there and does not try the prefixed name.
  r = fim == std::string::npos ? std::string() : xml.substr(inicio, fim + fecha.size() - inicio);
  return true;
}

}  // namespace

std::string CompletarTexto(std::string_view texto, int tamanho, char caractere) {
  // Handled before the cast, which would turn a negative width into a huge count.
  if (tamanho <= 0) return {};
  const std::size_t n = static_cast<std::size_t>(tamanho);
  // Counted in characters because accented letters take two bytes: "ção" filled to 5 with "*"
  // becomes "**ção".
  const std::size_t atual = ComprimentoTexto(texto);
  if (atual >= n) return PrimeirosCaracteres(texto, n);
  return std::string(n - atual, caractere) + std::string(texto);
}

std::string PreencherComZeros(std::string_view texto, int tamanho) {
  // Trimmed first so that blanks take no places: " 42 " at width 5 gives "00042". A longer text
  // keeps its beginning: "123456" at 4 gives "1234".
  return CompletarTexto(Aparar(texto), tamanho, '0');
}

std::string Espacos(int quantidade) { return std::string(quantidade > 0 ? static_cast<std::size_t>(quantidade) : 0, ' '); }

bool PastaTemArquivos(const std::string& mascara) {
  namespace fs = std::filesystem;
  const fs::path caminho(mascara);
  fs::path pasta = caminho.parent_path();
  std::string padrao = caminho.filename().string();
  // A mask without a folder part, such as "*.xml", looks in the current folder.
  if (pasta.empty()) pasta = ".";
  if (padrao == "*.*") padrao = "*";  // every entry, with or without an extension
  std::error_code erro;
  // The error_code forms do not throw on a missing or unreadable folder; the loop ends and the
  // answer is false.
  for (fs::directory_iterator it(pasta, erro), fim; !erro && it != fim; it.increment(erro)) {
    const std::string nome = it->path().filename().string();
    if (nome == "." || nome == "..") continue;
    // Case is ignored, so "*.XML" matches "nota.xml". The kind of entry is not tested: a subfolder
    // with a matching name counts as well.
    if (fnmatch(padrao.c_str(), nome.c_str(), FNM_CASEFOLD) == 0) return true;
  }
  return false;
}

std::string ComBarraFinal(std::string_view caminho) {
  std::string r(Aparar(caminho));
  // An empty path must stay empty, since adding "/" would make it the root folder.
  if (!r.empty() && r.back() != '/' && r.back() != '\\') r += '/';
  return r;
}

void GravarTextoEmArquivo(const std::string& arquivo, std::string_view texto, bool acrescentar, bool quebrarLinha) {
  // O_TRUNC is left out on purpose of the lock below: truncating at open would empty a file that
  // another process is still writing.
  const int fd = ::open(arquivo.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error("Não foi possível criar o arquivo " + arquivo + ": " + std::strerror(errno));
  // Other writers are kept out while the text is written.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    throw std::runtime_error("O arquivo " + arquivo + " está em uso por outro processo");
  }
  // Reached only with the lock held. The lock is advisory, so it holds back only programs that
  // also call flock.
  bool ok = acrescentar ? ::lseek(fd, 0, SEEK_END) >= 0 : ::ftruncate(fd, 0) == 0;
  std::string conteudo(texto);
  if (quebrarLinha) conteudo += "\r\n";
  // write may accept only part of the data, so the loop resumes at feito; an interrupted call is
  // repeated, and any other error or a count of zero ends it as a failure.
  for (std::size_t feito = 0; ok && feito < conteudo.size();) {
    const ssize_t n = ::write(fd, conteudo.data() + feito, conteudo.size() - feito);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) feito += static_cast<std::size_t>(n);
  }
  // Saved before close, which may change errno and spoil the message.
  const int erro = errno;
  ::close(fd);
  if (!ok) throw std::runtime_error("Erro ao gravar o arquivo " + arquivo + ": " + std::strerror(erro));
}

std::string ConteudoDaTag(std::string_view xmlIn, std::string_view tag, bool elementoInteiro) {
  const std::string xml(xmlIn);
  const std::string minusculo = MinusculasAscii(xml);
  const std::string nome(tag);
  std::string r;
  if (elementoInteiro) {
    if (Elemento(xml, minusculo, nome, r) || Elemento(xml, minusculo, "NS2:" + nome, r)) return r;
    return {};
  }
  // The plain name is tried over the whole text first, so a plain element wins even over a
  // prefixed one that stands earlier.
  if (Conteudo(xml, minusculo, nome, r) || Conteudo(xml, minusculo, "NS2:" + nome, r)) return r;
  return {};
}

std::string TrechoEntre(std::string_view texto, std::string_view inicio, std::string_view fim) {
  const std::size_t p = texto.find(inicio);
  if (p == std::string_view::npos) return {};
  const std::size_t de = p + inicio.size();
  // The search starts after the start marker, so an earlier end marker is ignored: "]a[b]" between
  // "[" and "]" gives "b".
  const std::size_t q = texto.find(fim, de);
  if (q == std::string_view::npos) return {};
  return std::string(texto.substr(de, q - de));
}

std::string DecodificarEntidades(std::string_view texto, bool decodificar, bool utf8) {
  std::string r(texto);
  if (decodificar) {
    static constexpr std::pair<std::string_view, std::string_view> kEntidades[] = {
        {"&amp;", "&"},      {"&lt;", "<"},       {"&gt;", ">"},       {"&quot;", "\""},    {"&#39;", "'"},
        {"&aacute;", "á"},   {"&Aacute;", "Á"},   {"&acirc;", "â"},    {"&Acirc;", "Â"},    {"&atilde;", "ã"},
        {"&Atilde;", "Ã"},   {"&agrave;", "à"},   {"&Agrave;", "À"},   {"&eacute;", "é"},   {"&Eacute;", "É"},
        {"&ecirc;", "ê"},    {"&Ecirc;", "Ê"},    {"&iacute;", "í"},   {"&Iacute;", "Í"},   {"&oacute;", "ó"},
        {"&Oacute;", "Ó"},   {"&otilde;", "õ"},   {"&Otilde;", "Õ"},   {"&ocirc;", "ô"},    {"&Ocirc;", "Ô"},
        {"&uacute;", "ú"},   {"&Uacute;", "Ú"},   {"&uuml;", "ü"},     {"&Uuml;", "Ü"},     {"&ccedil;", "ç"},
        {"&Ccedil;", "Ç"},   {"&apos;", "'"}};
    for (const auto& [entidade, caractere] : kEntidades) SubstituirTodos(r, entidade, caractere);
  } else {
    EscaparCaracteresXml(r);
  }
  // Conversion comes last because the entity table is in UTF-8; the result is then no longer UTF-8
  // and must not go to the functions that count characters.
  return utf8 ? ParaLatin1(r) : r;
}

}  // namespace nfe
