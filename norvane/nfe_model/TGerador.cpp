/*
 * Builds an XML document by appending to one string, fills a "|" separated TXT from a layout
 * alongside it, and collects alerts about the values. AbrirFecharGrupo opens and closes groups,
 * and EscreverCampo converts, checks and writes each value between them; both also feed the TXT.
 * They share the indentation level, the path of open tags and IDNivel, so calls must follow
 * document order, a group before its fields. ConcluirTXT comes last, once the fields are filled. A
 * value outside its size limits is noted as an alert and still written.
 */
#include "norvane/nfe_model/TGerador.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "norvane/nfe_model/DataHoraNFe.h"
#include "norvane/nfe_model/TextoNFe.h"
#include "norvane/nfe_model/dfeAuxiliar.h"

namespace nfe {

// ---- TValorCampo -------------------------------------------------------------------------------

std::string TValorCampo::Texto() const {
  struct V {
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(std::int64_t i) const { return std::to_string(i); }
    std::string operator()(double d) const {
      char buf[64];
      // Fifteen significant digits hide the binary tail of a double: 0.1 gives "0.1" and not
      // 0.1000000000000000055.
      std::snprintf(buf, sizeof buf, "%.15g", d);
      return buf;
    }
    std::string operator()(const plat::Decimal& d) const { return d.toString(); }
  };
  return std::visit(V{}, v_);
}

std::int64_t TValorCampo::Inteiro() const {
  struct V {
    std::int64_t operator()(const std::string& s) const {
      auto d = plat::Decimal::parse(s);
      // Text that is not a number, or whose number toInt64 refuses, counts as 0, which
      // EscreverCampo takes as absent in an optional field.
      if (!d) return 0;
      try {
        return d->toInt64();
      } catch (const plat::DecimalError&) {
        return 0;
      }
    }
    std::int64_t operator()(std::int64_t i) const { return i; }
    // The fraction is dropped toward zero, -2.7 giving -2. The value must fit in 64 bits, as the
    // cast is undefined beyond that.
    std::int64_t operator()(double d) const { return static_cast<std::int64_t>(std::trunc(d)); }
    // A DecimalError raised here reaches the caller; only the text branch turns it into 0.
    std::int64_t operator()(const plat::Decimal& d) const { return d.toInt64(); }
  };
  return std::visit(V{}, v_);
}

// Only a double uses casas; the other kinds come back with their own digits, which is why
// EscreverCampo rounds the result again.
plat::Decimal TValorCampo::Decimal(int casas) const {
  struct V {
    int casas;
    plat::Decimal operator()(const std::string& s) const {
      auto d = plat::Decimal::parse(s);
      return d ? *d : plat::Decimal();
    }
    plat::Decimal operator()(std::int64_t i) const { return plat::Decimal(static_cast<long long>(i)); }
    plat::Decimal operator()(double d) const {
      return plat::Decimal::fromDouble(d, casas, plat::Rounding::HalfAwayFromZero);
    }
    plat::Decimal operator()(const plat::Decimal& d) const { return d; }
  };
  return std::visit(V{casas}, v_);
}

double TValorCampo::DataHora() const {
  struct V {
    // Text is not read as a date; it gives the zero date.
    double operator()(const std::string&) const { return 0; }
    double operator()(std::int64_t i) const { return static_cast<double>(i); }
    double operator()(double d) const { return d; }
    double operator()(const plat::Decimal& d) const { return d.toDouble(); }
  };
  return std::visit(V{}, v_);
}

// ---- TGerador ----------------------------------------------------------------------------------

std::string EscaparTextoXml(std::string_view texto) {
  std::string r(texto);
  EscaparCaracteresXml(r);
  return r;
}

namespace {

// True when the text preparation would return the text unchanged: printable ASCII only, none of
// the five XML characters, no double blank and no blank at either end. Most values (numbers,
// codes, plain words) are such texts, and the writer then skips the preparation.
bool JaPreparado(std::string_view t) {
  // An empty text passes every test and counts as prepared.
  if (!t.empty() && (t.front() == ' ' || t.back() == ' ')) return false;
  char anterior = 0;
  for (char c : t) {
    // The cast makes the bytes of a UTF-8 letter 128 or more, so accented text fails the range
    // test and goes through the preparation.
    const auto u = static_cast<unsigned char>(c);
    if (u < 32 || u > 126 || c == '&' || c == '<' || c == '>' || c == '"' || c == '\'') return false;
    if (c == ' ' && anterior == ' ') return false;
    anterior = c;
  }
  return true;
}

std::string doisDigitos(int v) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", v);
  return b;
}

std::string quatroDigitos(int v) {
  char b[8];
  std::snprintf(b, sizeof b, "%04d", v);
  return b;
}

}  // namespace

std::string TGerador::recuo() const {
  if (!Opcoes.IdentarXML) return {};
  int n = Opcoes.TamanhoIdentacao * Opcoes.NivelIdentacao;
  // Size 2 at level 3 gives 6 blanks. The level can fall below zero, as closings are not matched
  // to openings, and then there is no indentation.
  return std::string(n > 0 ? static_cast<std::size_t>(n) : 0, ' ');
}

// Works in three steps: turn the value into conteudo and decide whether it is absent, test size
// and presence, then write. min and max count characters. With ocorrencia 0 an absent field is
// left out of the XML; with any other value an empty element is written.
void TGerador::EscreverCampo(TTipoCampo Tipo, std::string_view IDIn, std::string_view TAGIn, int min,
                             int max, int ocorrencia, const TValorCampo& valor,
                             std::string_view descricao) {
  const std::string ID(Aparar(IDIn));
  const std::string TAG(Aparar(TAGIn));
  std::string conteudo;
  std::string preparado;  // the text as it goes into the XML, for texts
  bool ausente = false;

  switch (Tipo) {
    case tcTexto: {
      conteudo = std::string(Aparar(valor.Texto()));
      // A text whose every character the preparation removes (letters outside Latin-1, a lone
      // non-breaking space, "€") has no value in the document: it is treated as an empty text.
      preparado = JaPreparado(conteudo)
                      ? conteudo
                      : PrepararTextoXml(Opcoes.RetirarEspacos, conteudo, Opcoes.RetirarAcentos);
      if (preparado.empty()) conteudo.clear();
      ausente = conteudo.empty();
      break;
    }
    case tcEspecial: {
      const std::string bruto = valor.Texto();
      conteudo = std::string(Aparar(bruto));
      // Tested before trimming, so a value made only of blanks counts as present and is written as
      // an element without content.
      ausente = bruto.empty();
      for (char c : conteudo) {
        if (c < '0' || c > '9') {
          // One alert is enough for the field, hence the break; the value is still written.
          AnotarAlerta(ID, TAG, descricao, kAlertaConteudoInvalido);
          break;
        }
      }
      break;
    }
    case tcInteiro: {
      const std::int64_t v = valor.Inteiro();
      conteudo = std::to_string(v);
      // A fixed width pads with zeros; a wider value is written whole, and the size test below
      // reports it, instead of losing its leading digits.
      if (min == max && max > 0 && static_cast<int>(conteudo.size()) < max) {
        // With min and max both 3, the value 7 becomes "007".
        conteudo.insert(0, static_cast<std::size_t>(max) - conteudo.size(), '0');
      }
      // Zero is absent only in an optional field; a required one is written as 0 and raises no
      // missing-value alert.
      ausente = v == 0 && ocorrencia == 0;
      break;
    }
    case tcData:
    case tcDataDigitos:
    case tcDataHora:
    case tcDataBR: {
      const TDataHoraPartes p = DecodificarDataHora(valor.DataHora());
      // The text is still formatted for a zero date, so the size test below runs on it, but the
      // absent mark keeps it out of the XML.
      ausente = p.Nula();
      if (Tipo == tcData) {
        conteudo = quatroDigitos(p.ano) + "-" + doisDigitos(p.mes) + "-" + doisDigitos(p.dia);
      } else if (Tipo == tcDataDigitos) {
        conteudo = quatroDigitos(p.ano) + doisDigitos(p.mes) + doisDigitos(p.dia);
      } else if (Tipo == tcDataBR) {
        conteudo = doisDigitos(p.dia) + "/" + doisDigitos(p.mes) + "/" + quatroDigitos(p.ano);
      } else {
        conteudo = quatroDigitos(p.ano) + "-" + doisDigitos(p.mes) + "-" + doisDigitos(p.dia) + "T" +
                   doisDigitos(p.hora) + ":" + doisDigitos(p.minuto) + ":" + doisDigitos(p.segundo);
      }
      break;
    }
    case tcHora:
    case tcHoraDigitos: {
      const TDataHoraPartes p = DecodificarDataHora(valor.DataHora());
      // Midnight cannot be told from an unset time, so it counts as absent whatever the date part
      // holds.
      ausente = p.hora == 0 && p.minuto == 0 && p.segundo == 0;
      const std::string sep = Tipo == tcHora ? ":" : "";
      conteudo = doisDigitos(p.hora) + sep + doisDigitos(p.minuto) + sep + doisDigitos(p.segundo);
      break;
    }
    case tcDecimal2:
    case tcDecimal3:
    case tcDecimal4:
    case tcDecimal6:
    case tcDecimal10: {
      const int casas = Tipo == tcDecimal2   ? 2
                        : Tipo == tcDecimal3 ? 3
                        : Tipo == tcDecimal4 ? 4
                        : Tipo == tcDecimal6 ? 6
                                             : 10;
      // Decimal values are rounded to the kind's places (half away from zero, the rule of the
      // amounts on documents); excess decimals are never reported.
      const plat::Decimal v = valor.Decimal(casas).rounded(casas, plat::Rounding::HalfAwayFromZero);
      const plat::Decimal inteiro = v.rounded(0, plat::Rounding::Truncate);
      // With two places, 12.00 is shortened to "12" while 12.50 stays "12.50"; the zeros go only
      // when the whole fraction is zero.
      if (Opcoes.SuprimirDecimais && v == inteiro) {
        conteudo = inteiro.toFixed(0);
      } else {
        conteudo = v.toFixed(casas);
      }
      ausente = v.isZero() && ocorrencia == 0;
      // max counts digits alone, so the point gets one place more: with max 5, "123.45" has six
      // characters and passes.
      max += 1;  // the point
      break;
    }
  }

  // Size and presence.
  std::string alerta;
  // Measured before any escaping, so "A&B" counts 3 although its XML form is longer.
  const int tamanho = static_cast<int>(ComprimentoTexto(conteudo));
  // With min 0 a required field may be empty without an alert; EscreverCNPJouCPF relies on this.
  if (ocorrencia == 1 && ausente && min > 0) {
    alerta = kAlertaNenhumValor;
  } else if (tamanho < min && tamanho > 1) {
    alerta = kAlertaMenorMinimo;
  }
  // Tested last and on its own, so it replaces an alert set above.
  if (tamanho > max) alerta = kAlertaMaiorMaximo;
  // Size alerts also carry the value as it was given, such as " [123]"; an absent one has nothing
  // to show.
  if (!alerta.empty() && alerta.find(kAlertaNenhumValor) == std::string::npos && !ausente) {
    alerta += " [" + valor.Texto() + "]";
  }
  // Called even when no problem was found, since AnotarAlerta ignores an empty alert.
  AnotarAlerta(ID, TAG, descricao, alerta);

  // Leaves only after the checks, so validation alone still collects the alerts but writes no
  // field.
  if (Opcoes.SomenteValidar) return;
  // Must precede the return for absent optional fields: the XML omits them, but the TXT keeps its
  // columns and needs an empty one.
  PreencherCampoTXT(TAG, ausente ? std::string() : conteudo);

  if (ocorrencia == 0 && ausente) return;
  std::string& xml = ArquivoFormatoXML;
  if (Opcoes.IdentarXML) xml += recuo();
  if (ausente) {
    xml.append("<").append(TAG).append(Opcoes.TagVaziaNoFormatoResumido ? "/>" : "></");
    if (!Opcoes.TagVaziaNoFormatoResumido) xml.append(TAG).append(">");
  } else {
    xml.append("<").append(TAG).append(">");
    // Texts were prepared above to decide on absence, so that result is used as it is.
    if (Tipo == tcTexto) {
      xml.append(preparado);
    } else if (JaPreparado(conteudo)) {
      xml.append(conteudo);
    } else {
      xml.append(PrepararTextoXml(Opcoes.RetirarEspacos, conteudo, Opcoes.RetirarAcentos));
    }
    xml.append("</").append(TAG).append(">");
  }
  if (Opcoes.IdentarXML) xml += "\r\n";
}

void TGerador::AbrirFecharGrupo(std::string_view TAGIn, std::string_view ID, bool Identar) {
  const std::string TAG(TAGIn);
  // Done first because it sets IDNivel, which decides the record that receives the attribute
  // below.
  AbrirRegistroTXT(ID);

  // An attribute (name="value") goes to the TXT side as a field.
  const std::size_t igual = TAG.find('=');
  if (igual != std::string::npos &&
      (TAG.find("=\"") != std::string::npos || TAG.find("= \"") != std::string::npos)) {
    const std::size_t branco = TAG.find(' ');
    const std::size_t aspas1 = TAG.find('"');
    const std::size_t aspas2 = aspas1 == std::string::npos ? std::string::npos : TAG.find('"', aspas1 + 1);
    if (branco != std::string::npos && branco < igual && aspas2 != std::string::npos) {
      // For infNFe versao="4.00" the blank is at 6, "=" at 13 and the quotes at 14 and 19, giving
      // the field "versao" with "4.00". Only the first attribute is taken.
      PreencherCampoTXT(TAG.substr(branco + 1, igual - branco - 1),
                        TAG.substr(aspas1 + 1, aspas2 - aspas1 - 1));
    }
  }

  const bool fechando = !TAG.empty() && TAG.front() == '/';
  // The path serves the alerts and is kept up even when only validating. Tags in TagsForaDoCaminho
  // neither enter nor leave it.
  if (!ContemNaLista(TAG, TagsForaDoCaminho)) {
    if (!fechando) {
      caminhoDeTags_ += "<" + TAG + ">";
    } else if (TAG.compare(1, 3, "det") == 0) {
      // An opening such as <det nItem="1"> differs from the closing name, so it is found by its
      // beginning, and everything from there to the end of the path is cut.
      const std::size_t p = caminhoDeTags_.find("<det");
      if (p != std::string::npos) caminhoDeTags_.erase(p);
    } else {
      const std::string item = "<" + TAG.substr(1) + ">";
      const std::size_t p = caminhoDeTags_.find(item);
      if (p != std::string::npos) caminhoDeTags_.erase(p, item.size());
    }
  }

  // The level falls before a closing tag is written and rises after an opening one, so the two
  // line up and the content between them sits one level deeper.
  if (Identar && fechando) Opcoes.NivelIdentacao -= 1;
  if (ContemNaLista(TAG, TagsRecuadas)) Opcoes.NivelIdentacao -= 1;

  if (!Opcoes.SomenteValidar) {
    if (Opcoes.IdentarXML) {
      ArquivoFormatoXML += recuo() + "<" + TAG + ">\r\n";
    } else {
      ArquivoFormatoXML += "<" + TAG + ">";
    }
  }

  if (Identar && !fechando) Opcoes.NivelIdentacao += 1;
}

void TGerador::AnotarAlerta(std::string_view ID, std::string_view TAG, std::string_view descricao,
                            std::string_view alerta) {
  // Lets callers pass the result of a check directly; blank means there is nothing to report.
  if (Aparar(alerta).empty()) return;
  std::string linha = Opcoes.FormatoAlerta;
  // Shows the groups open at this moment, so an alert has to be noted before its group is closed.
  SubstituirTodos(linha, "%TAGNIVEL%", caminhoDeTags_);
  SubstituirTodos(linha, "%TAG%", TAG);
  SubstituirTodos(linha, "%ID%", ID);
  SubstituirTodos(linha, "%MSG%", alerta);
  SubstituirTodos(linha, "%DESCRICAO%", Aparar(descricao));
  ListaDeAlertas.push_back(std::move(linha));
}

void TGerador::EscreverCNPJouCPF(std::string_view IDCNPJ, std::string_view IDCPF,
                                 std::string_view valor, int codigoPais) {
  if (codigoPais != 1058) {
    // For any other country code an empty CNPJ element is written: ocorrencia 1 keeps the tag, and
    // min 0 avoids the missing-value alert.
    EscreverCampo(tcTexto, IDCNPJ, "CNPJ", 0, 0, 1, std::string());
    return;
  }
  // Punctuation is dropped before counting, so masked and plain numbers are treated alike; the
  // count alone chooses between CPF and CNPJ.
  const std::string digitos = SomenteDigitos(std::string(Aparar(valor)));
  if (digitos.size() == 11) {
    EscreverCampo(tcTexto, IDCPF, "CPF", 11, 11, 1, digitos, "");
    // A wrong number is reported after its element was written, and the element stays.
    if (!CPFValido(digitos)) AnotarAlerta(IDCPF, "CPF", "CPF", kAlertaConteudoInvalido);
  } else if (digitos.size() == 14) {
    EscreverCampo(tcTexto, IDCNPJ, "CNPJ", 14, 14, 1, digitos, "");
    if (!CNPJValido(digitos)) AnotarAlerta(IDCNPJ, "CNPJ", "CNPJ", kAlertaConteudoInvalido);
  } else {
    // With any other count of digits, zero included, no element is written, only the alert.
    AnotarAlerta(std::string(IDCNPJ) + "-" + std::string(IDCPF), "CNPJ-CPF", "CNPJ/CPF",
                 kAlertaNenhumValor);
  }
}

void TGerador::AcrescentarTexto(std::string_view texto) { ArquivoFormatoXML += texto; }

bool TGerador::GravarEmArquivo(const std::string& caminho, bool TXT) const {
  std::ofstream f(caminho, std::ios::binary | std::ios::trunc);
  if (!f) throw std::runtime_error("Não foi possível criar o arquivo " + caminho);
  f << (TXT ? ArquivoFormatoTXT : ArquivoFormatoXML) << "\r\n";
  // Closed before the test because buffered data may reach the disk only now, and a full disk
  // would otherwise go unnoticed. The method returns true or throws.
  f.close();
  if (!f) throw std::runtime_error("Não foi possível gravar o arquivo " + caminho);
  return true;
}

// ---- TXT side ----------------------------------------------------------------------------------

namespace {

// The placeholder mark of a layout field ("¨").
constexpr std::string_view kMarca = "\xC2\xA8";

std::vector<std::string> separarLinhas(const std::string& texto) {
  std::vector<std::string> linhas;
  std::size_t ini = 0;
  // A final line break yields no extra empty line, while empty lines in between are kept; joining
  // the lines with "\r\n" therefore restores the text.
  while (ini < texto.size()) {
    std::size_t fim = texto.find('\n', ini);
    if (fim == std::string::npos) fim = texto.size();
    std::string l = texto.substr(ini, fim - ini);
    if (!l.empty() && l.back() == '\r') l.pop_back();
    linhas.push_back(std::move(l));
    ini = fim + 1;
  }
  return linhas;
}

}  // namespace

void TGerador::AbrirRegistroTXT(std::string_view ID) {
  IDNivel = MaiusculasAscii(ID);
  if (LayoutArquivoTXT.empty() || ID.empty()) return;
  const std::string marca = "<" + IDNivel + ">";
  for (const std::string& linha : LayoutArquivoTXT) {
    // The line is copied with its "<ID>" mark and its placeholders. The mark must stay until
    // ConcluirTXT, as PreencherCampoTXT finds the record by it; a repeated group adds another
    // copy.
    if (linha.find(marca) != std::string::npos) ArquivoFormatoTXT += linha + "\r\n";
  }
}

void TGerador::PreencherCampoTXT(std::string_view tag, std::string_view valor) {
  if (LayoutArquivoTXT.empty()) return;
  const std::string marca = "<" + IDNivel + ">";
  const std::string campo = "|" + MaiusculasAscii(Aparar(tag)) + std::string(kMarca);
  std::vector<std::string> linhas = separarLinhas(ArquivoFormatoTXT);
  bool mudou = false;
  for (std::string& linha : linhas) {
    // Only lines of the current record are candidates. A copy already filled by an earlier group
    // no longer holds the placeholder and is passed over.
    if (linha.find(marca) == std::string::npos) continue;
    const std::size_t p = MaiusculasAscii(linha).find(campo);
    if (p == std::string::npos) continue;
    // The placeholder goes together with its mark: "|CNPJ¨" with the value "123" becomes "|123",
    // so the same field cannot be filled twice in one line.
    linha.replace(p, campo.size(), "|" + std::string(valor));
    mudou = true;
  }
  if (!mudou) return;
  ArquivoFormatoTXT.clear();
  for (const std::string& linha : linhas) ArquivoFormatoTXT += linha + "\r\n";
}

// Closes the TXT after the last field: drops untouched records, empties leftover placeholders and
// removes the record marks. No field can be filled afterwards.
void TGerador::ConcluirTXT(std::string_view Id) {
  if (LayoutArquivoTXT.empty()) return;
  std::vector<std::string> linhas = separarLinhas(ArquivoFormatoTXT);
  std::vector<std::string> restantes;
  for (std::string& linha : linhas) {
    if (linha.find(kMarca) != std::string::npos) {
      bool igualAoLayout = false;
      for (const std::string& l : LayoutArquivoTXT) {
        if (l == linha) {
          igualAoLayout = true;
          break;
        }
      }
      // A line still equal to its layout line received no value, so the whole record is left out.
      // Lines without placeholders skip this test and are kept.
      if (igualAoLayout) continue;
    }
    restantes.push_back(std::move(linha));
  }
  for (std::string& linha : restantes) {
    const std::size_t p = linha.find("^ID^");
    if (p != std::string::npos && p > 0) linha.replace(p, 4, Id);
    for (const std::string& l : LayoutArquivoTXT) {
      // Every placeholder of the layout line still present becomes an empty field.
      std::size_t q = 0;
      while ((q = l.find('|', q)) != std::string::npos) {
        const std::size_t m = l.find(kMarca, q + 1);
        const std::size_t prox = l.find('|', q + 1);
        // The mark must come before the next "|" to belong to this field. In "|A¨|B|C¨" the fields
        // A and C are placeholders, while "|B" is fixed text because the next mark lies past
        // another "|".
        if (m != std::string::npos && (prox == std::string::npos || m < prox)) {
          const std::string ph = l.substr(q, m + kMarca.size() - q);
          const std::size_t r = linha.find(ph);
          if (r != std::string::npos) linha.replace(r, ph.size(), "|");
        }
        q += 1;
      }
    }
    const std::size_t gt = linha.find('>');
    if (gt != std::string::npos) {
      // The "<ID>" mark has done its work and is cut off, so the line now starts with its record
      // name.
      linha = std::string(Aparar(std::string_view(linha).substr(gt + 1)));
      const std::size_t barra = linha.find('|');
      const std::string registro = linha.substr(0, barra);
      if (registro.size() > 2 && registro != "NOTA FISCAL") {
        const char u = registro.back();
        // A final capital in the record name becomes small, "C02A" giving "C02a"; names of one or
        // two characters and "NOTA FISCAL" stay as they are.
        if (u >= 'A' && u <= 'Z') linha[registro.size() - 1] = static_cast<char>(u - 'A' + 'a');
      }
    }
  }
  ArquivoFormatoTXT.clear();
  for (std::size_t i = 0; i < restantes.size(); ++i) {
    // The break goes between lines only, as GravarEmArquivo adds the one at the end.
    if (i) ArquivoFormatoTXT += "\r\n";
    ArquivoFormatoTXT += restantes[i];
  }
}

}  // namespace nfe
