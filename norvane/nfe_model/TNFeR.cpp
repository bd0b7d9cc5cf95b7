/*
 * Fills the NF-e model NFe from the XML text held in the tag reader Leitor. InterpretarXml refuses
 * a text it cannot read as an NF-e, keeps the whole document in texto_ and runs the section
 * readers one after another. A section reader cuts its group with Recortar or Repetidos, and
 * Texto, Valor, Inteiro and the like then read elements from the group last cut, so a cut changes
 * what the next read sees. A reader that goes down into inner groups therefore takes its own copy
 * of the outer group first. The version and the quote character found by LerIdentificacao are
 * shared state that later readers need.
 */
#include "norvane/nfe_model/TNFeR.h"

#include <climits>
#include <cstdint>
#include <optional>

#include "norvane/nfe_model/TextoNFe.h"

namespace nfe {

namespace {

// Ends before the quote, so an item is found whether its number stands in double quotes or in
// apostrophes.
constexpr std::string_view kInicioItem = "<det nItem=";
// The first magnitude refused, not the largest accepted: Valor compares with >=, so
// 9999999999999.9999 still passes.
const plat::Decimal kMaiorValor = plat::Decimal::fromUnscaled(10'000'000'000'000LL, 0);  // 10^13

[[noreturn]] void Recusar(const std::string& motivo) { throw ELeitorException(motivo); }

// The start of a text quoted in a refusal: a message box shows it, whatever the size of the text.
std::string Trecho(std::string_view texto) {
  constexpr std::size_t kCaracteres = 60;
  std::string r = PrimeirosCaracteres(texto, kCaracteres);
  // The sizes are compared in bytes, so the dots appear only when something was really cut off.
  if (r.size() < texto.size()) r += "...";
  return r;
}

// An element whose text is not what its kind asks, in the tag reader's words.
[[noreturn]] void ConteudoInvalido(std::string_view tag, std::string_view texto) {
  Recusar("Tag <" + MaiusculasAscii(Aparar(tag)) + "> com conteúdo inválido. " + Trecho(texto));
}

// A whole number written with an optional sign and decimal digits only, inside the int range.
bool LerInteiroEstrito(std::string_view texto, int& valor) {
  texto = Aparar(texto);
  bool negativo = false;
  if (!texto.empty() && (texto.front() == '-' || texto.front() == '+')) {
    negativo = texto.front() == '-';
    texto.remove_prefix(1);
  }
  // Ten digits at most keep v at or below 9999999999, so the 64-bit sum below cannot overflow.
  // Leading zeros count towards the ten. An empty text or a lone sign is refused here too.
  if (texto.empty() || texto.size() > 10) return false;
  std::int64_t v = 0;
  for (char c : texto) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  // The sign is applied before the range check because the int range is not symmetric: -2147483648
  // is accepted while 2147483648 is not.
  if (negativo) v = -v;
  if (v < INT_MIN || v > INT_MAX) return false;
  // Written only on success, so a caller's variable keeps its earlier value when the text is
  // refused.
  valor = static_cast<int>(v);
  return true;
}

// A number written with an optional sign, digits and at most one decimal point.
bool NumeroSimples(std::string_view texto) {
  texto = Aparar(texto);
  if (!texto.empty() && (texto.front() == '-' || texto.front() == '+')) texto.remove_prefix(1);
  bool ponto = false;
  bool digito = false;
  for (char c : texto) {
    if (c >= '0' && c <= '9') {
      digito = true;
    } else if (c == '.' && !ponto) {
      ponto = true;
    } else {
      return false;
    }
  }
  // At least one digit is required, so "5." and ".5" are numbers, while "", "-" and "." are not.
  // An exponent such as "1e5" was already refused in the loop.
  return digito;
}

// A layout version written as digits with an optional decimal point ("3.10", "2.00", "3").
bool LerVersao(std::string_view texto, double& versao) {
  // The sign is looked for in the very first character, so the text has to come without leading
  // blanks. The shape is checked before the conversion, which therefore sees only digits and at
  // most one point.
  if (!NumeroSimples(texto) || texto.front() == '-' || texto.front() == '+') return false;
  versao = plat::Decimal::fromString(texto).toDouble();
  return true;
}

// The text without the carriage-return line-feed pairs.
std::string SemQuebrasDeLinha(std::string_view texto) {
  std::string r;
  r.reserve(texto.size());
  for (std::size_t i = 0; i < texto.size(); ++i) {
    // Only the pair is dropped, with nothing put in its place: "a\r\nb" becomes "ab". A carriage
    // return or a line feed standing alone is kept.
    if (texto[i] == '\r' && i + 1 < texto.size() && texto[i + 1] == '\n') {
      ++i;
      continue;
    }
    r += texto[i];
  }
  return r;
}

// True when the text declares a document type: a note never does, and a declaration is where
// entity definitions would live.
bool DeclaraTipoDeDocumento(std::string_view texto) {
  const std::string_view marca = "<!DOCTYPE";
  for (std::size_t p = texto.find("<!"); p != std::string_view::npos; p = texto.find("<!", p + 2)) {
    // Too few characters are left for the mark, and a later "<!" would leave even fewer, so the
    // search can stop.
    if (texto.size() - p < marca.size()) return false;
    // The comparison ignores case, so "<!doctype" counts as well. Comments and CDATA sections also
    // begin with "<!" and are stepped over, but the match is purely textual: the mark written
    // inside one of them counts as a declaration.
    if (MaiusculasAscii(texto.substr(p, marca.size())) == marca) return true;
  }
  return false;
}

// The encoding named by the first XML declaration of the text that names one ("<?xml" followed by a
// blank ... "?>"), as written; empty when none does (XML then means UTF-8).
std::string CodificacaoDeclarada(std::string_view texto) {
  for (std::size_t p = texto.find("<?xml"); p != std::string_view::npos; p = texto.find("<?xml", p + 5)) {
    const std::size_t depois = p + 5;
    // The blank is what tells the declaration from other instructions whose name merely begins the
    // same way, such as "<?xml-stylesheet".
    if (depois >= texto.size() || (texto[depois] != ' ' && texto[depois] != '\t' && texto[depois] != '\r' &&
                                   texto[depois] != '\n')) {
      continue;
    }
    const std::size_t fim = texto.find("?>", depois);
    // Without a closing "?>" the declaration is taken to run to the end of the text.
    const std::string_view declaracao = texto.substr(depois, fim == std::string_view::npos ? fim : fim - depois);
    // The lower-case copy serves only to find the word. The value is cut from the original at the
    // same offset, which holds because changing ASCII case moves no byte.
    const std::size_t nome = MinusculasAscii(declaracao).find("encoding");
    if (nome == std::string::npos) continue;
    std::string_view resto = Aparar(declaracao.substr(nome + 8));
    // A malformed declaration gives back its raw text, which is not empty, so the caller refuses
    // it instead of taking it for a missing one and assuming UTF-8.
    if (resto.empty() || resto.front() != '=') return std::string(Aparar(declaracao.substr(nome)));
    resto = Aparar(resto.substr(1));
    if (resto.empty() || (resto.front() != '"' && resto.front() != '\'')) return std::string(resto);
    const std::size_t aspa = resto.find(resto.front(), 1);
    // For ="utf-8" the closing quote is at index 6 of resto, so five characters from index 1 give
    // utf-8. With no closing quote the rest of the declaration is taken.
    return std::string(resto.substr(1, aspa == std::string_view::npos ? aspa : aspa - 1));
  }
  return {};
}

// A name quoted in a refusal, with what is not printable ASCII shown as "?".
std::string NomeCitado(std::string_view nome) {
  std::string r = Trecho(nome);
  for (char& c : r)
    if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) c = '?';
  return r;
}

}  // namespace

TNFeR::TNFeR(TNFe& nfe) : NFe(nfe) {}

// ---- the tag reader over the enclosing group --------------------------------------------------

bool TNFeR::Recortar(const std::string& pai, std::string_view tag, std::string_view tagFim) {
  // The whole parent text is loaded on each call, so cuts from the same parent do not depend on
  // the order they are made in. An empty cut gives false, which callers treat as the group being
  // absent.
  Leitor.Arquivo = pai;
  return !Leitor.RecortarGrupo(1, tag, tagFim).empty();
}

// Runs ler once for each occurrence of the tag in pai, with that occurrence as the tag reader's
// group. The position is kept in desde and Leitor.Arquivo is rebuilt from pai on every round, so
// ler may cut inner groups or call Repetidos itself. For that reason pai must be a text that ler
// does not change: callers pass their own copy or texto_, not Leitor.Grupo.
template <class F>
void TNFeR::Repetidos(const std::string& pai, std::string_view tag, F&& ler) {
  // The tag reader finds the n-th occurrence by skipping the text up to the first n - 1 end tags
  // "</tag>", cutting what is left after its first "</tag>" (or "</tag:") and looking for the
  // start tag there. The same cut is taken here from where the last occurrence's end tag was.
  const std::string fim = "</" + std::string(tag) + ">";
  const std::string fimPrefixado = "</" + std::string(tag) + ":";
  std::size_t desde = 0;
  for (;;) {
    std::size_t corte = pai.find(fim, desde);
    std::size_t tamanho = fim.size();
    // The prefixed end tag is tried only when no plain one is left. With neither, the piece runs
    // to the end of pai.
    if (corte == std::string::npos) {
      corte = pai.find(fimPrefixado, desde);
      tamanho = fimPrefixado.size();
    }
    const std::size_t ate = corte == std::string::npos ? pai.size() : corte + tamanho;
    Leitor.Arquivo.assign(pai, desde, ate - desde);
    // The first piece without the group ends the walk. In "<dup>A</dup><dup>B</dup>" the pieces
    // are bytes 0 to 11 and 12 to 23; the third round starts at 24, the end of the text, gets an
    // empty piece and returns.
    if (Leitor.RecortarGrupo(1, tag).empty()) return;
    ler();
    // Only the plain end tag moves the walk forward, so an occurrence closed by the prefixed form
    // is the last one read. Each step passes at least one end tag, so the loop comes to an end.
    const std::size_t proximo = pai.find(fim, desde);
    if (proximo == std::string::npos) return;
    desde = proximo + fim.size();
  }
}

// The answer depends on which group was cut last: the same tag name can stand in several groups,
// as CNPJ or UF do here.
std::string TNFeR::Texto(std::string_view tag) const {
  return Leitor.LerValor(tcTexto, tag).Texto();
}

std::string TNFeR::Bruto(std::string_view tag) const {
  return Leitor.LerValor(tcEspecial, tag).Texto();
}

int TNFeR::Inteiro(std::string_view tag) const {
  const std::int64_t v = Leitor.LerValor(tcInteiro, tag).Inteiro();
  // The tag reader works in 64 bits. A value such as 2147483648 would change when narrowed to int,
  // so it is refused, quoting the element's text as read.
  if (v > INT_MAX) ConteudoInvalido(tag, Bruto(tag));
  return static_cast<int>(v);
}

Currency TNFeR::Valor(std::string_view tag) const {
  // As the tag reader reads a decimal: "." is the point, a text that is not a number gives 0.
  // Kept at the model's precision, four decimal places, the nearest value. No element of the
  // layout has more than 13 digits before the point: a larger number is no value of a note (and
  // its sums and products would leave the range of the program's decimals), so it is refused.
  const std::string texto = Bruto(tag);
  const std::optional<plat::Decimal> lido = plat::Decimal::parse(texto);
  if (!lido) {
    // A text that is plainly a number and still could not be parsed is refused, since giving 0
    // would silently replace a real amount. Other unparsed texts fall through to zero.
    if (NumeroSimples(texto)) ConteudoInvalido(tag, texto);
    return Currency();
  }
  const Currency v = lido->rounded(4, plat::Rounding::HalfAwayFromZero);
  // Compared after rounding, so 9999999999999.99995, which rounds up to 10^13, is refused as well.
  // The absolute value covers large negative numbers.
  if (v.abs() >= kMaiorValor) ConteudoInvalido(tag, texto);
  return v;
}

TDateTime TNFeR::Data(std::string_view tag) const {
  return Leitor.LerValor(tcData, tag).DataHora();
}

TDateTime TNFeR::DataHora(std::string_view tag) const {
  return Leitor.LerValor(tcDataHora, tag).DataHora();
}

TDateTime TNFeR::Hora(std::string_view tag) const {
  return Leitor.LerValor(tcHora, tag).DataHora();
}

// Passing the code through a number drops leading zeros, so "01" and "1" look up the same table
// entry, and an element read as zero is looked up as "0" instead of as an empty text.
std::string TNFeR::CodigoInteiro(std::string_view tag) const {
  return std::to_string(Inteiro(tag));
}

template <class E>
E TNFeR::Codigo(E (*conversao)(bool&, std::string_view), std::string_view tag) const {
  bool ok = false;  // a code the table does not hold gives the table's first value
  return conversao(ok, Texto(tag));
}

// ---- the document ------------------------------------------------------------------------------

bool TNFeR::InterpretarXml() {
  // The size is checked first, so the scans and copies that follow work on a bounded text. A text
  // of exactly TamanhoMaximo bytes is accepted.
  if (Leitor.Arquivo.size() > TamanhoMaximo) {
    Recusar("Documento XML com " + std::to_string(Leitor.Arquivo.size()) +
            " bytes, acima do máximo de " + std::to_string(TamanhoMaximo) + " bytes.");
  }
  // An NF-e is UTF-8: a text in another encoding would be read as broken letters and written back
  // so, under the issuer's signature.
  const std::string codificacao = CodificacaoDeclarada(Leitor.Arquivo);
  // Case does not matter but spelling does: "utf-8" passes and "UTF8" is refused. No declared
  // encoding is accepted, and the byte check below still applies.
  if (!codificacao.empty() && MaiusculasAscii(codificacao) != "UTF-8") {
    Recusar("Documento XML na codificação \"" + NomeCitado(codificacao) +
            "\": uma NF-e é lida somente em UTF-8.");
  }
  // A declaration says nothing about the actual bytes, so these are checked whatever it names. The
  // offset counts from 0 and the message from 1.
  const std::size_t foraDoUtf8 = PosicaoForaDoUtf8(Leitor.Arquivo);
  if (foraDoUtf8 != std::string::npos) {
    Recusar("Documento XML com texto fora da codificação UTF-8 (byte " + std::to_string(foraDoUtf8 + 1) +
            "): uma NF-e é lida somente em UTF-8.");
  }
  if (DeclaraTipoDeDocumento(Leitor.Arquivo)) {
    Recusar("Documento XML com declaração <!DOCTYPE>, que uma NF-e não tem.");
  }
  // The section readers overwrite Leitor.Arquivo with fragments, so the full document is kept here
  // for them to cut from.
  texto_ = Leitor.Arquivo;
  try {
    // Has to come first, because LerDet needs the quote character it finds. LerIde likewise has to
    // come before LerDet, since LerImposto chooses an IPI situation from NFe.Ide.tpNF.
    LerIdentificacao();
    LerIde();
    LerEmit();
    LerAvulsa();
    LerDest();
    if (Recortar(texto_, "retirada")) LerLocal(NFe.Retirada);
    if (Recortar(texto_, "entrega")) LerLocal(NFe.Entrega);
    Repetidos(texto_, "autXML", [&] { NFe.autXML.Add().CNPJCPF = Leitor.LerCNPJouCPF(); });
    LerDet();
    LerTotal();
    LerTransp();
    LerCobr();
    LerPag();
    LerInfAdic();
    LerExportaCompraCana();
    LerAssinatura();
    LerProtocolo();
  } catch (...) {
    // Gives the caller back the full text in place of the fragment being read, then passes the
    // same exception on. The model is not rolled back: what the earlier readers filled in stays
    // there.
    Leitor.Arquivo = std::move(texto_);
    throw;
  }
  Leitor.Arquivo = std::move(texto_);
  // A moved-from string has an unspecified value, so it is emptied explicitly.
  texto_.clear();
  return true;
}

void TNFeR::LerIdentificacao() {
  const std::string& t = texto_;
  // One quote character is chosen for the whole document, from the way Id is written, and is then
  // used for versao and for the item numbers too. When Id=" is nowhere in the text the apostrophe
  // is assumed.
  aspas_ = t.find("Id=\"") != std::string::npos ? '"' : '\'';
  // The first Id= at or after the sixth character.
  const std::size_t id = t.size() > 5 ? t.find("Id=", 5) : std::string::npos;
  if (id == std::string::npos) Recusar("Não encontrei inicio do URI: Id=");
  // The offset 2 lands on the "=" of "Id=", so the next quote found opens the value.
  const std::size_t aspaInicial = t.find(aspas_, id + 2);
  if (aspaInicial == std::string::npos) Recusar("Não encontrei inicio do URI: aspas inicial");
  const std::size_t aspaFinal = t.find(aspas_, aspaInicial + 1);
  if (aspaFinal == std::string::npos) Recusar("Não encontrei inicio do URI: aspas final");

  // The layout version: the four characters after versao= and the quote, from infNFe on.
  const std::string minusculas = MinusculasAscii(t);
  std::size_t infNFe = minusculas.find("infnfe");
  // With no infNFe in the text, the first versao= of the whole document is taken.
  if (infNFe == std::string::npos) infNFe = 0;
  const std::string marca = std::string("versao=") + aspas_;
  const std::size_t v = minusculas.find(marca, infNFe);
  std::string texto;
  if (v != std::string::npos) {
    texto = std::string(Aparar(std::string_view(t).substr(v + marca.size(), 4)));
    // A version shorter than four characters brings its closing quote along: versao="3.1" gives
    // 3.1" here, and 3.1 once the quote is removed.
    std::erase(texto, aspas_);
  }
  double versao = 0;
  if (!LerVersao(texto, versao)) {
    Recusar("Tag <infNFe> com versão do leiaute inválida: \"" + texto + "\".");
  }
  versao_ = versao;
  NFe.infNFe.Versao(versao);

  // The access key: the Id's value in capitals without "NFE".
  std::string chave = MaiusculasAscii(t.substr(aspaInicial + 1, aspaFinal - aspaInicial - 1));
  // The capitals come first so that "NFe" and "nfe" both match: "NFe3512" becomes "NFE3512" and
  // then "3512".
  SubstituirTodos(chave, "NFE", "");
  NFe.infNFe.ID = chave;
}

// ---- ide ---------------------------------------------------------------------------------------

void TNFeR::LerIde() {
  // An absent group is not an error: the reader returns and the model's fields keep the values
  // they had. The other section readers follow the same rule.
  if (!Recortar(texto_, "ide")) return;
  const std::string ide = Leitor.Grupo;
  TIde& i = NFe.Ide;
  i.cUF = Inteiro("cUF");
  i.cNF = Inteiro("cNF");
  if (i.cNF == 0) i.cNF = -2;  // a zero code is kept as zero when the key is built again
  i.natOp = Texto("natOp");
  i.indPag = Codigo(CodigoParaIndicadorPagamento, "indPag");
  i.modelo = Inteiro("mod");
  i.serie = Inteiro("serie");
  i.nNF = Inteiro("nNF");
  // The newer layout writes date and time together, so hSaiEnt is left alone there and the exit
  // time is part of dSaiEnt. The older one has a separate element for the time.
  if (V300()) {
    i.dEmi = DataHora("dhEmi");
    i.dSaiEnt = DataHora("dhSaiEnt");
  } else {
    i.dEmi = Data("dEmi");
    i.dSaiEnt = Data("dSaiEnt");
    i.hSaiEnt = Hora("hSaiEnt");
  }
  i.tpNF = Codigo(CodigoParaTipoNFe, "tpNF");
  if (V300()) i.idDest = Codigo(CodigoParaDestinoOperacao, "idDest");
  i.cMunFG = Inteiro("cMunFG");
  i.tpImp = Codigo(CodigoParaTipoImpressao, "tpImp");
  i.tpEmis = Codigo(CodigoParaTipoEmissao, "tpEmis");
  i.cDV = Inteiro("cDV");
  i.tpAmb = Codigo(CodigoParaTipoAmbiente, "tpAmb");
  i.finNFe = Codigo(CodigoParaFinalidadeNFe, "finNFe");
  if (V300()) {
    i.indFinal = Codigo(CodigoParaConsumidorFinal, "indFinal");
    i.indPres = Codigo(CodigoParaPresencaComprador, "indPres");
  }
  i.procEmi = Codigo(CodigoParaProcessoEmissao, "procEmi");
  i.verProc = Texto("verProc");
  i.dhCont = DataHora("dhCont");
  i.xJust = Texto("xJust");
  // Called last and given the copy, because its cuts replace the group the reads above depend on.
  LerNFref(ide);
}

void TNFeR::LerNFref(const std::string& ide) {
  Repetidos(ide, "NFref", [&] {
    const std::string nfref = Leitor.Grupo;
    TNFrefCollectionItem& r = NFe.Ide.NFref.Add();
    r.refNFe = Bruto("refNFe");
    if (Recortar(nfref, "refNF")) {
      r.RefNF.cUF = Inteiro("cUF");
      r.RefNF.AAMM = Bruto("AAMM");
      r.RefNF.CNPJ = Bruto("CNPJ");
      r.RefNF.modelo = Inteiro("mod");
      r.RefNF.serie = Inteiro("serie");
      r.RefNF.nNF = Inteiro("nNF");
    }
    if (Recortar(nfref, "refNFP")) {
      r.RefNFP.cUF = Inteiro("cUF");
      r.RefNFP.AAMM = Bruto("AAMM");
      r.RefNFP.CNPJCPF = Leitor.LerCNPJouCPF();
      r.RefNFP.IE = Bruto("IE");
      r.RefNFP.modelo = Texto("mod");
      r.RefNFP.serie = Inteiro("serie");
      r.RefNFP.nNF = Inteiro("nNF");
    }
    // The cuts for refNF and refNFP have moved the tag reader to other texts. The full NFref is
    // put back, since refCTe and the ECF elements are read from it and not from an inner group.
    Leitor.Grupo = nfref;
    r.refCTe = Bruto("refCTe");
    r.RefECF.modelo = Codigo(CodigoParaECFModRef, "mod");
    r.RefECF.nECF = Texto("nECF");
    r.RefECF.nCOO = Texto("nCOO");
  });
}

// ---- parties -----------------------------------------------------------------------------------

void TNFeR::LerEndereco(TEndereco& e) {
  // Reads from the current group, so the caller must have cut enderEmit or enderDest immediately
  // before. With the wider group, elements outside the address would be searched as well.
  e.xLgr = Texto("xLgr");
  e.nro = Texto("nro");
  e.xCpl = Texto("xCpl");
  e.xBairro = Texto("xBairro");
  e.cMun = Inteiro("cMun");
  e.xMun = Texto("xMun");
  e.UF = Texto("UF");
  e.CEP = Inteiro("CEP");
  e.cPais = Inteiro("cPais");
  // An address that names no country is taken as Brazilian. Code and name get their defaults
  // separately, so a name that was written is kept even when the code is missing.
  if (e.cPais == 0) e.cPais = 1058;
  e.xPais = Texto("xPais");
  if (e.xPais.empty()) e.xPais = "BRASIL";
  e.fone = Texto("fone");
}

void TNFeR::LerLocal(TLocal& l) {
  l.CNPJCPF = Leitor.LerCNPJouCPF();
  l.xLgr = Texto("xLgr");
  l.nro = Texto("nro");
  l.xCpl = Texto("xCpl");
  l.xBairro = Texto("xBairro");
  l.cMun = Inteiro("cMun");
  l.xMun = Texto("xMun");
  l.UF = Texto("UF");
}

void TNFeR::LerEmit() {
  if (!Recortar(texto_, "emit")) return;
  const std::string emit = Leitor.Grupo;
  TEmit& e = NFe.Emit;
  e.CNPJCPF = Leitor.LerCNPJouCPF();
  e.xNome = Texto("xNome");
  e.xFant = Texto("xFant");
  e.IE = Texto("IE");
  e.IEST = Texto("IEST");
  e.IM = Texto("IM");
  e.CNAE = Texto("CNAE");
  e.CRT = Codigo(CodigoParaCRT, "CRT");
  // The address is cut only after the issuer's own elements are read, because from here on the tag
  // reader sees enderEmit alone.
  if (Recortar(emit, "enderEmit")) LerEndereco(e.EnderEmit);
}

void TNFeR::LerAvulsa() {
  if (!Recortar(texto_, "avulsa")) return;
  TAvulsa& a = NFe.Avulsa;
  a.CNPJ = Texto("CNPJ");
  a.xOrgao = Texto("xOrgao");
  a.matr = Texto("matr");
  a.xAgente = Texto("xAgente");
  a.fone = Texto("fone");
  a.UF = Texto("UF");
  a.nDAR = Texto("nDAR");
  a.dEmi = Data("dEmi");
  a.vDAR = Valor("vDAR");
  a.repEmi = Texto("repEmi");
  a.dPag = Data("dPag");
}

void TNFeR::LerDest() {
  if (!Recortar(texto_, "dest")) return;
  const std::string dest = Leitor.Grupo;
  TDest& d = NFe.Dest;
  d.CNPJCPF = Leitor.LerCNPJouCPF();
  // The elements read under V300() are left untouched in the model for older layouts.
  if (V300()) d.idEstrangeiro = Texto("idEstrangeiro");
  d.xNome = Texto("xNome");
  if (V300()) d.indIEDest = Codigo(CodigoParaIndIEDest, "indIEDest");
  d.IE = Texto("IE");
  d.ISUF = Texto("ISUF");
  if (V300()) d.IM = Texto("IM");
  d.Email = Texto("email");
  if (Recortar(dest, "enderDest")) LerEndereco(d.EnderDest);
}

// ---- items -------------------------------------------------------------------------------------

void TNFeR::LerDet() {
  const std::size_t inicio = texto_.find(kInicioItem);
  if (inicio == std::string::npos) return;
  // The item block ends at the first "<total", or at the end of the text without one. If that tag
  // stands before the first item, the block is empty and no item is read.
  std::size_t total = texto_.find("<total");
  if (total == std::string::npos) total = texto_.size();
  const std::string bloco =
      total > inicio ? SemQuebrasDeLinha(std::string_view(texto_).substr(inicio, total - inicio))
                     : std::string();

  // Each item is the text from its "<det nItem=" to the end of the first "</det>" after it; the
  // next item is looked for after it.
  std::size_t desde = 0;
  int posicao = 0;
  for (std::size_t ini; (ini = bloco.find(kInicioItem, desde)) != std::string::npos;) {
    const std::size_t fechamento = bloco.find("</det>", ini);
    const std::string_view abertura =
        std::string_view(bloco).substr(ini, std::min<std::size_t>(bloco.size() - ini, 40));
    if (fechamento == std::string::npos) {
      Recusar("Tag <det> sem a tag de fechamento </det>: " + std::string(abertura));
    }
    // The 6 is the length of "</det>", so the item includes its end tag and desde resumes right
    // behind it.
    const std::string item = "Item " + bloco.substr(ini, fechamento + 6 - ini);
    desde = fechamento + 6;

    // The item number between the quotes after nItem=.
    const std::size_t atributo = item.find("nItem=");
    // The 6 here is the length of "nItem=". For nItem="2" the two quotes found enclose 2. They are
    // looked for with the quote character taken from the Id, so an item must be quoted the same
    // way.
    const std::size_t a1 = item.find(aspas_, atributo + 6);
    const std::size_t a2 = a1 == std::string::npos ? a1 : item.find(aspas_, a1 + 1);
    int numero = 0;
    if (a2 == std::string::npos ||
        !LerInteiroEstrito(std::string_view(item).substr(a1 + 1, a2 - a1 - 1), numero)) {
      Recusar("Tag <det> com número de item inválido: " + std::string(abertura));
    }

    // The start tag is rebuilt with its attribute, while the end tag is plain det. That is why
    // this cut names the two separately.
    const std::string tag = std::string("det nItem=") + aspas_ + std::to_string(numero) + aspas_;
    const bool achou = Recortar(item, tag, "det");
    TDetCollectionItem& d = NFe.Det.Add();
    // The model numbers items by their order in the text, not by the attribute: items written as 5
    // and 9 become 1 and 2. An item whose cut came back empty is still added, holding only this
    // position.
    d.Prod.nItem = ++posicao;
    if (achou) LerItem(d, Leitor.Grupo);
  }
  Leitor.Arquivo = texto_;
}

void TNFeR::LerItem(TDetCollectionItem& item, const std::string& detTexto) {
  // The caller passes Leitor.Grupo itself, which the cuts below rewrite. Without this copy det
  // would change while it is being read.
  const std::string det = detTexto;
  Leitor.Grupo = det;
  item.infAdProd = Texto("infAdProd");
  LerProd(item.Prod, det);
  LerImposto(item, det);
  // This group is cut from the whole item, beside imposto and not inside it. The percentage is
  // read before the inner IPI cut narrows the group.
  if (Recortar(det, "impostoDevol")) {
    const std::string devol = Leitor.Grupo;
    item.pDevol = Valor("pDevol");
    if (Recortar(devol, "IPI")) item.vIPIDevol = Valor("vIPIDevol");
  }
}

void TNFeR::LerProd(TProd& p, const std::string& det) {
  if (!Recortar(det, "prod")) return;
  const std::string prod = Leitor.Grupo;
  p.cProd = Texto("cProd");
  p.cEAN = Texto("cEAN");
  p.xProd = Texto("xProd");
  p.NCM = Texto("NCM");
  p.EXTIPI = Texto("EXTIPI");
  p.CFOP = Bruto("CFOP");
  p.uCom = Texto("uCom");
  p.qCom = Valor("qCom");
  p.vUnCom = Valor("vUnCom");
  p.vProd = Valor("vProd");
  p.cEANTrib = Texto("cEANTrib");
  p.uTrib = Texto("uTrib");
  p.qTrib = Valor("qTrib");
  p.vUnTrib = Valor("vUnTrib");
  p.vFrete = Valor("vFrete");
  p.vSeg = Valor("vSeg");
  p.vDesc = Valor("vDesc");
  p.vOutro = Valor("vOutro");
  {
    bool ok = false;
    // The ok result is not looked at, so an unknown code is not refused: the conversion's own
    // answer is stored.
    p.IndTot = CodigoParaIndicadorTotal(ok, CodigoInteiro("indTot"));
  }
  p.xPed = Texto("xPed");
  p.nItemPed = Inteiro("nItemPed");
  p.nRECOPI = Texto("nRECOPI");
  p.nFCI = Texto("nFCI");

  Repetidos(prod, "NVE", [&] { p.NVE.Add().NVE = Texto("NVE"); });

  // Two levels of repetition: each DI holds its own list of adi. The copy di feeds the inner walk
  // while the outer one goes on over prod. Nothing is added to p.DI during the inner walk, so the
  // reference d stays usable.
  Repetidos(prod, "DI", [&] {
    const std::string di = Leitor.Grupo;
    TDICollectionItem& d = p.DI.Add();
    d.nDi = Texto("nDI");
    d.dDi = Data("dDI");
    d.xLocDesemb = Texto("xLocDesemb");
    d.UFDesemb = Texto("UFDesemb");
    d.dDesemb = Data("dDesemb");
    bool ok = false;
    d.tpViaTransp = CodigoParaTipoViaTransp(ok, CodigoInteiro("tpViaTransp"));
    d.vAFRMM = Valor("vAFRMM");
    d.tpIntermedio = CodigoParaTipoIntermedio(ok, CodigoInteiro("tpIntermedio"));
    d.CNPJ = Texto("CNPJ");
    d.UFTerceiro = Texto("UFTerceiro");
    d.cExportador = Texto("cExportador");
    Repetidos(di, "adi", [&] {
      TAdiCollectionItem& a = d.adi.Add();
      a.nAdicao = Inteiro("nAdicao");
      a.nSeqAdi = Inteiro("nSeqAdic");
      a.cFabricante = Texto("cFabricante");
      a.vDescDI = Valor("vDescDI");
      a.nDraw = Texto("nDraw");
    });
  });

  Repetidos(prod, "detExport", [&] {
    const std::string exp = Leitor.Grupo;
    TdetExportCollectionItem& e = p.detExport.Add();
    e.nDraw = Texto("nDraw");
    // nDraw belongs to detExport and is read before this cut. The three export elements stay
    // untouched when there is no exportInd.
    if (Recortar(exp, "exportInd")) {
      e.nRE = Texto("nRE");
      e.chNFe = Texto("chNFe");
      e.qExport = Valor("qExport");
    }
  });

  if (Recortar(prod, "veicProd")) {
    TveicProd& v = p.veicProd;
    v.tpOP = Codigo(CodigoParaTipoOperacao, "tpOp");
    v.chassi = Texto("chassi");
    v.cCor = Texto("cCor");
    v.xCor = Texto("xCor");
    v.pot = Texto("pot");
    v.Cilin = Texto("cilin");
    // The weights of a vehicle are kept as the text written, unlike those of transport volumes,
    // which go through Valor and its rounding.
    v.pesoL = Texto("pesoL");
    v.pesoB = Texto("pesoB");
    v.nSerie = Texto("nSerie");
    v.tpComb = Texto("tpComb");
    v.nMotor = Texto("nMotor");
    v.CMT = Texto("CMT");
    v.dist = Texto("dist");
    v.anoMod = Inteiro("anoMod");
    v.anoFab = Inteiro("anoFab");
    v.tpPint = Texto("tpPint");
    v.tpVeic = Inteiro("tpVeic");
    v.espVeic = Inteiro("espVeic");
    v.VIN = Texto("VIN");
    v.condVeic = Codigo(CodigoParaCondicaoVeiculo, "condVeic");
    v.cMod = Texto("cMod");
    v.cCorDENATRAN = Texto("cCorDENATRAN");
    v.lota = Inteiro("lota");
    v.tpRest = Inteiro("tpRest");
  }

  Repetidos(prod, "med", [&] {
    TmedCollectionItem& m = p.med.Add();
    m.nLote = Texto("nLote");
    m.qLote = Valor("qLote");
    m.dFab = Data("dFab");
    m.dVal = Data("dVal");
    m.vPMC = Valor("vPMC");
  });

  Repetidos(prod, "arma", [&] {
    TarmaCollectionItem& a = p.arma.Add();
    a.tpArma = Codigo(CodigoParaTipoArma, "tpArma");
    a.nSerie = Texto("nSerie");
    a.nCano = Texto("nCano");
    a.descr = Texto("descr");
  });

  if (Recortar(prod, "comb")) {
    const std::string comb = Leitor.Grupo;
    TComb& c = p.comb;
    c.cProdANP = Inteiro("cProdANP");
    c.pMixGN = Valor("qMixGN");  // the writer's pMixGN is not read back
    c.CODIF = Bruto("CODIF");
    c.qTemp = Valor("qTemp");
    c.UFcons = Texto("UFCons");
    // The state of consumption serves as the default for ICMSCons. It is replaced further down
    // only when the note has an ICMSCons group, and then by that group's own UFCons, even an empty
    // one.
    c.ICMSCons.UFcons = c.UFcons;
    if (Recortar(comb, "CIDE")) {
      c.CIDE.qBCProd = Valor("qBCProd");
      c.CIDE.vAliqProd = Valor("vAliqProd");
      c.CIDE.vCIDE = Valor("vCIDE");
    }
    if (Recortar(comb, "ICMSComb")) {
      c.ICMS.vBCICMS = Valor("vBCICMS");
      c.ICMS.vICMS = Valor("vICMS");
      c.ICMS.vBCICMSST = Valor("vBCICMSST");
      c.ICMS.vICMSST = Valor("vICMSST");
    }
    if (Recortar(comb, "ICMSInter")) {
      c.ICMSInter.vBCICMSSTDest = Valor("vBCICMSSTDest");
      c.ICMSInter.vICMSSTDest = Valor("vICMSSTDest");
    }
    if (Recortar(comb, "ICMSCons")) {
      c.ICMSCons.vBCICMSSTCons = Valor("vBCICMSSTCons");
      c.ICMSCons.vICMSSTCons = Valor("vICMSSTCons");
      c.ICMSCons.UFcons = Texto("UFCons");
    }
  }
}

// ---- taxes of an item --------------------------------------------------------------------------

TdfeCSTIcms TNFeR::CSTLido(const TICMS& ICMS) {
  // Codes 10, 90 and 41 each stand for two situations in the model, told apart by the elements
  // that came with them. With CST 10 and UFST "SP" the result is cstPart10; with no UFST it stays
  // cst10. Code 41 becomes cstRep41 as soon as one of the four withheld or destination amounts is
  // above zero.
  switch (ICMS.CST) {
    case cst10:
      return ICMS.UFST.empty() ? cst10 : cstPart10;
    case cst90:
      return ICMS.UFST.empty() ? cst90 : cstPart90;
    case cst41:
      return ICMS.vBCSTRet > 0 || ICMS.vICMSSTRet > 0 || ICMS.vBCSTDest > 0 || ICMS.vICMSSTDest > 0
                 ? cstRep41
                 : cst41;
    default:
      return ICMS.CST;
  }
}

void TNFeR::LerICMS(TICMS& icms) {
  // Every element of every ICMS situation, from the whole group whatever its inner group.
  icms.orig = Codigo(CodigoParaOrigemMercadoria, "orig");
  icms.CST = Codigo(CodigoParaCSTIcms, "CST");
  bool ok = false;
  icms.CSOSN = CodigoParaCSOSNIcms(ok, CodigoInteiro("CSOSN"));
  icms.modBC = Codigo(CodigoParaDeterminacaoBaseIcms, "modBC");
  icms.pRedBC = Valor("pRedBC");
  icms.vBC = Valor("vBC");
  icms.pICMS = Valor("pICMS");
  icms.vICMSOp = Valor("vICMSOp");
  icms.pDif = Valor("pDif");
  icms.vICMSDif = Valor("vICMSDif");
  icms.vICMS = Valor("vICMS");
  icms.modBCST = Codigo(CodigoParaDeterminacaoBaseIcmsST, "modBCST");
  icms.pMVAST = Valor("pMVAST");
  icms.pRedBCST = Valor("pRedBCST");
  icms.vBCST = Valor("vBCST");
  icms.pICMSST = Valor("pICMSST");
  icms.vICMSST = Valor("vICMSST");
  icms.UFST = Texto("UFST");
  icms.pBCOp = Valor("pBCOp");
  icms.vBCSTRet = Valor("vBCSTRet");
  icms.vICMSSTRet = Valor("vICMSSTRet");
  icms.vICMSDeson = Valor("vICMSDeson");
  icms.motDesICMS = Codigo(CodigoParaMotivoDesoneracaoICMS, "motDesICMS");
  icms.pCredSN = Valor("pCredSN");
  icms.vCredICMSSN = Valor("vCredICMSSN");
  icms.vBCSTDest = Valor("vBCSTDest");
  icms.vICMSSTDest = Valor("vICMSSTDest");
  // Must stay last: CSTLido looks at UFST and at the four amounts read above, and before that it
  // would see values not yet taken from this item.
  icms.CST = CSTLido(icms);
}

void TNFeR::LerImposto(TDetCollectionItem& item, const std::string& det) {
  if (!Recortar(det, "imposto")) return;
  const std::string imposto = Leitor.Grupo;
  TImposto& t = item.Imposto;
  // Read while the whole imposto is still the current group, before the cuts for the individual
  // taxes.
  t.vTotTrib = Valor("vTotTrib");

  if (Recortar(imposto, "ICMS")) LerICMS(t.ICMS);

  if (Recortar(imposto, "IPI")) {
    TIPI& ipi = t.IPI;
    ipi.clEnq = Texto("clEnq");
    ipi.CNPJProd = Texto("CNPJProd");
    ipi.cSelo = Texto("cSelo");
    ipi.qSelo = Inteiro("qSelo");
    ipi.cEnq = Texto("cEnq");
    // Until an inner group says otherwise, the situation follows the kind of note.
    ipi.CST = NFe.Ide.tpNF == tnEntrada ? ipi53 : ipi03;
    // IPITrib and IPINT are cut from imposto, not from the IPI group, but only when an IPI group
    // was found.
    if (Recortar(imposto, "IPITrib")) {
      ipi.CST = Codigo(CodigoParaCstIpi, "CST");
      ipi.vBC = Valor("vBC");
      ipi.qUnid = Valor("qUnid");
      ipi.vUnid = Valor("vUnid");
      ipi.pIPI = Valor("pIPI");
      ipi.vIPI = Valor("vIPI");
    }
    // Done after IPITrib, so if both groups were present the situation from IPINT would stand.
    if (Recortar(imposto, "IPINT")) ipi.CST = Codigo(CodigoParaCstIpi, "CST");
  }

  if (Recortar(imposto, "II")) {
    t.II.vBc = Valor("vBC");
    t.II.vDespAdu = Valor("vDespAdu");
    t.II.vII = Valor("vII");
    t.II.vIOF = Valor("vIOF");
  }

  // The elements for a percentage rate and those for a rate per quantity are both read whatever
  // the CST says. The ones the note does not carry come out as zero. COFINS is read the same way.
  if (Recortar(imposto, "PIS")) {
    t.PIS.CST = Codigo(CodigoParaCstPis, "CST");
    t.PIS.vBC = Valor("vBC");
    t.PIS.pPIS = Valor("pPIS");
    t.PIS.vPIS = Valor("vPIS");
    t.PIS.qBCProd = Valor("qBCProd");
    t.PIS.vAliqProd = Valor("vAliqProd");
  }

  if (Recortar(imposto, "PISST")) {
    t.PISST.vBc = Valor("vBC");
    t.PISST.pPis = Valor("pPIS");
    t.PISST.qBCProd = Valor("qBCProd");
    t.PISST.vAliqProd = Valor("vAliqProd");
    t.PISST.vPIS = Valor("vPIS");
  }

  if (Recortar(imposto, "COFINS")) {
    t.COFINS.CST = Codigo(CodigoParaCstCofins, "CST");
    t.COFINS.vBC = Valor("vBC");
    t.COFINS.pCOFINS = Valor("pCOFINS");
    t.COFINS.vCOFINS = Valor("vCOFINS");
    t.COFINS.qBCProd = Valor("qBCProd");
    t.COFINS.vAliqProd = Valor("vAliqProd");
  }

  if (Recortar(imposto, "COFINSST")) {
    t.COFINSST.vBC = Valor("vBC");
    t.COFINSST.pCOFINS = Valor("pCOFINS");
    t.COFINSST.qBCProd = Valor("qBCProd");
    t.COFINSST.vAliqProd = Valor("vAliqProd");
    t.COFINSST.vCOFINS = Valor("vCOFINS");
  }

  // Read without asking for the version: elements that a layout lacks give empty texts, zeros or
  // the first value of their code table.
  if (Recortar(imposto, "ISSQN")) {
    TISSQN& s = t.ISSQN;
    s.vBC = Valor("vBC");
    s.vAliq = Valor("vAliq");
    s.vISSQN = Valor("vISSQN");
    s.cMunFG = Inteiro("cMunFG");
    s.cListServ = Texto("cListServ");
    s.cSitTrib = Codigo(CodigoParaISSQNcSitTrib, "cSitTrib");
    s.vDeducao = Valor("vDeducao");
    s.vOutro = Valor("vOutro");
    s.vDescIncond = Valor("vDescIncond");
    s.vDescCond = Valor("vDescCond");
    s.vISSRet = Valor("vISSRet");
    s.indISS = Codigo(CodigoParaIndISS, "indISS");
    s.cServico = Texto("cServico");
    s.cMun = Inteiro("cMun");
    s.cPais = Inteiro("cPais");
    s.nProcesso = Texto("nProcesso");
    s.indIncentivo = Codigo(CodigoParaIndIncentivo, "indIncentivo");
  }
}

// ---- totals, transport, billing and payment -----------------------------------------------------

void TNFeR::LerTotal() {
  if (!Recortar(texto_, "total")) return;
  const std::string total = Leitor.Grupo;
  // The subgroups have to be cut apart because they share element names: vBC, vPIS and vCOFINS
  // appear both in ICMSTot and in ISSQNtot with different amounts.
  if (Recortar(total, "ICMSTot")) {
    TICMSTot& t = NFe.Total.ICMSTot;
    t.vBC = Valor("vBC");
    t.vICMS = Valor("vICMS");
    t.vICMSDeson = Valor("vICMSDeson");
    t.vBCST = Valor("vBCST");
    t.vST = Valor("vST");
    t.vProd = Valor("vProd");
    t.vFrete = Valor("vFrete");
    t.vSeg = Valor("vSeg");
    t.vDesc = Valor("vDesc");
    t.vII = Valor("vII");
    t.vIPI = Valor("vIPI");
    t.vPIS = Valor("vPIS");
    t.vCOFINS = Valor("vCOFINS");
    t.vOutro = Valor("vOutro");
    t.vNF = Valor("vNF");
    t.vTotTrib = Valor("vTotTrib");
  }
  if (Recortar(total, "ISSQNtot")) {
    TISSQNtot& t = NFe.Total.ISSQNtot;
    t.vServ = Valor("vServ");
    t.vBC = Valor("vBC");
    t.vISS = Valor("vISS");
    t.vPIS = Valor("vPIS");
    t.vCOFINS = Valor("vCOFINS");
    if (V300()) {
      t.dCompet = Data("dCompet");
      t.vDeducao = Valor("vDeducao");
      t.vOutro = Valor("vOutro");
      t.vDescIncond = Valor("vDescIncond");
      t.vDescCond = Valor("vDescCond");
      t.vISSRet = Valor("vISSRet");
      t.cRegTrib = Codigo(CodigoParaRegTribISSQN, "cRegTrib");
    }
  }
  if (Recortar(total, "retTrib")) {
    TretTrib& r = NFe.Total.retTrib;
    r.vRetPIS = Valor("vRetPIS");
    r.vRetCOFINS = Valor("vRetCOFINS");
    r.vRetCSLL = Valor("vRetCSLL");
    r.vBCIRRF = Valor("vBCIRRF");
    r.vIRRF = Valor("vIRRF");
    r.vBCRetPrev = Valor("vBCRetPrev");
    r.vRetPrev = Valor("vRetPrev");
  }
}

void TNFeR::LerTransp() {
  if (!Recortar(texto_, "transp")) return;
  const std::string transp = Leitor.Grupo;
  TTransp& t = NFe.Transp;
  t.modFrete = Codigo(CodigoParaModalidadeFrete, "modFrete");
  t.vagao = Texto("vagao");
  t.balsa = Texto("balsa");
  if (Recortar(transp, "transporta")) {
    TTransporta& c = t.Transporta;
    c.CNPJCPF = Leitor.LerCNPJouCPF();
    c.xNome = Texto("xNome");
    c.IE = Texto("IE");
    c.xEnder = Texto("xEnder");
    c.xMun = Texto("xMun");
    c.UF = Texto("UF");
  }
  if (Recortar(transp, "retTransp")) {
    TretTransp& r = t.retTransp;
    r.vServ = Valor("vServ");
    r.vBCRet = Valor("vBCRet");
    r.pICMSRet = Valor("pICMSRet");
    r.vICMSRet = Valor("vICMSRet");
    r.CFOP = Bruto("CFOP");
    const std::string municipio = Texto("cMunFG");
    // An absent or empty element leaves r.cMunFG as it was. Any other text must be a whole number
    // in the int range, so "35A" is refused instead of being turned into some other code.
    if (!municipio.empty() && !LerInteiroEstrito(municipio, r.cMunFG)) {
      ConteudoInvalido("cMunFG", municipio);
    }
  }
  if (Recortar(transp, "veicTransp")) {
    t.veicTransp.placa = Texto("placa");
    t.veicTransp.UF = Texto("UF");
    t.veicTransp.RNTC = Texto("RNTC");
  }
  Repetidos(transp, "reboque", [&] {
    TreboqueCollectionItem& r = t.Reboque.Add();
    r.placa = Texto("placa");
    r.UF = Texto("UF");
    r.RNTC = Texto("RNTC");
  });
  Repetidos(transp, "vol", [&] {
    const std::string vol = Leitor.Grupo;
    TVolCollectionItem& v = t.Vol.Add();
    v.qVol = Inteiro("qVol");
    v.esp = Texto("esp");
    v.marca = Texto("marca");
    v.nVol = Texto("nVol");
    v.pesoL = Valor("pesoL");
    v.pesoB = Valor("pesoB");
    // Each lacres group carries one seal number, so a volume with three seals has three groups.
    // The walk uses the copy vol because it replaces the tag reader's group.
    Repetidos(vol, "lacres", [&] { v.Lacres.Add().nLacre = Texto("nLacre"); });
  });
}

void TNFeR::LerCobr() {
  // The bill and its duplicates are looked for in the whole text.
  if (Recortar(texto_, "fat")) {
    TFat& f = NFe.Cobr.Fat;
    f.nFat = Texto("nFat");
    f.vOrig = Valor("vOrig");
    f.vDesc = Valor("vDesc");
    f.vLiq = Valor("vLiq");
  }
  Repetidos(texto_, "dup", [&] {
    TDupCollectionItem& d = NFe.Cobr.Dup.Add();
    d.nDup = Texto("nDup");
    d.dVenc = Data("dVenc");
    d.vDup = Valor("vDup");
  });
}

void TNFeR::LerPag() {
  // For older layouts the payment list is left as it is, even if the text contains a pag group.
  if (!V300()) return;
  Repetidos(texto_, "pag", [&] {
    const std::string pag = Leitor.Grupo;
    TpagCollectionItem& p = NFe.pag.Add();
    p.tPag = Codigo(CodigoParaFormaPagamento, "tPag");
    p.vPag = Valor("vPag");
    // The card's CNPJ, brand and authorisation are stored directly in the payment, and stay
    // untouched when it has no card group.
    if (Recortar(pag, "card")) {
      p.CNPJ = Texto("CNPJ");
      p.tBand = Codigo(CodigoParaBandeiraCartao, "tBand");
      p.cAut = Texto("cAut");
    }
  });
}

// ---- closing groups ----------------------------------------------------------------------------

void TNFeR::LerInfAdic() {
  if (!Recortar(texto_, "infAdic")) return;
  const std::string infAdic = Leitor.Grupo;
  TInfAdic& a = NFe.InfAdic;
  a.infAdFisco = Texto("infAdFisco");
  a.infCpl = Texto("infCpl");
  Repetidos(infAdic, "obsCont", [&] {
    TobsContCollectionItem& o = a.obsCont.Add();
    // The field's name is an attribute of the obsCont tag while its text is an inner element,
    // hence the two ways of reading. obsFisco has the same form.
    o.xCampo = Leitor.LerAtributo("xCampo");
    o.xTexto = Texto("xTexto");
  });
  Repetidos(infAdic, "obsFisco", [&] {
    TobsFiscoCollectionItem& o = a.obsFisco.Add();
    o.xCampo = Leitor.LerAtributo("xCampo");
    o.xTexto = Texto("xTexto");
  });
  Repetidos(infAdic, "procRef", [&] {
    TprocRefCollectionItem& p = a.procRef.Add();
    p.nProc = Texto("nProc");
    p.indProc = Codigo(CodigoParaIndicadorProcesso, "indProc");
  });
}

void TNFeR::LerExportaCompraCana() {
  if (Recortar(texto_, "exporta")) {
    TExporta& e = NFe.exporta;
    e.UFembarq = Texto("UFEmbarq");
    e.xLocEmbarq = Texto("xLocEmbarq");
    e.UFSaidaPais = Texto("UFSaidaPais");
    e.xLocExporta = Texto("xLocExporta");
    e.xLocDespacho = Texto("xLocDespacho");
  }
  if (Recortar(texto_, "compra")) {
    NFe.compra.xNEmp = Texto("xNEmp");
    NFe.compra.xPed = Texto("xPed");
    NFe.compra.xCont = Texto("xCont");
  }
  if (Recortar(texto_, "cana")) {
    const std::string cana = Leitor.Grupo;
    TCana& c = NFe.cana;
    c.safra = Texto("safra");
    c.ref = Texto("ref");
    c.qTotMes = Valor("qTotMes");
    c.qTotAnt = Valor("qTotAnt");
    c.qTotGer = Valor("qTotGer");
    c.vFor = Valor("vFor");
    c.vTotDed = Valor("vTotDed");
    c.vLiqFor = Valor("vLiqFor");
    Repetidos(cana, "forDia", [&] {
      TForDiaCollectionItem& f = c.fordia.Add();
      const std::string dia = Leitor.LerAtributo("dia");
      // The day has no default: a missing or empty attribute fails the strict reading and the
      // whole document is refused, as it is for "1a".
      if (!LerInteiroEstrito(dia, f.dia)) {
        Recusar("Tag <forDia> com atributo dia inválido: \"" + Trecho(dia) + "\".");
      }
      f.qtde = Valor("qtde");
    });
    Repetidos(cana, "deduc", [&] {
      TDeducCollectionItem& d = c.deduc.Add();
      d.xDed = Texto("xDed");
      d.vDed = Valor("vDed");
    });
  }
}

void TNFeR::LerAssinatura() {
  Leitor.Arquivo = texto_;
  // No group is cut here. The tag reader still holds whatever the previous section cut last, so
  // both of its texts are set to the whole document before the signature's elements are looked
  // for.
  Leitor.Grupo = texto_;
  TSignature& s = NFe.signature;
  // The name passed includes the element, so that the URI of Reference is meant and not another
  // attribute of that name.
  s.URI = Leitor.LerAtributo("Reference URI=");
  s.DigestValue = Texto("DigestValue");
  s.SignatureValue = Texto("SignatureValue");
  s.X509Certificate = Texto("X509Certificate");
}

void TNFeR::LerProtocolo() {
  // A note that has not been authorised yet carries no protocol, so procNFe is simply left as it
  // was. This group lies beside the note's own groups and is cut from the whole text like them.
  if (!Recortar(texto_, "protNFe")) return;
  TProcNFe& p = NFe.procNFe;
  p.tpAmb = Codigo(CodigoParaTipoAmbiente, "tpAmb");
  p.verAplic = Texto("verAplic");
  p.chNFe = Texto("chNFe");
  p.dhRecbto = DataHora("dhRecbto");
  p.nProt = Texto("nProt");
  p.digVal = Texto("digVal");
  p.cStat = Inteiro("cStat");
  p.xMotivo = Texto("xMotivo");
}

}  // namespace nfe
