// The groups of infNFe before the items: ide with its referenced documents, emit, avulsa, dest,
// retirada, entrega and autXML.
#include "norvane/nfe_model/NfxDFeUtil.h"
#include "norvane/nfe_model/TNFe.h"
#include "norvane/nfe_model/TNFeW.h"
#include "norvane/nfe_model/TNFeWDescricoes.h"
#include "norvane/nfe_model/dfeAuxiliar.h"

namespace nfe {

namespace {

// Turns the opening sections of an invoice record into XML: each Montar method reads one section
// of NFe and sends it field by field to the shared Gerador. AbrirFecharGrupo opens a group when
// given a name and an id, and closes it when the name starts with a slash, so the two calls must
// stay paired. Content checks come after the field they concern and only record an alert; they
// neither stop the output nor correct it. EscreverLogradouro writes the common part of the four
// address groups. The layout version in versao_ and the document model in ide decide which fields
// appear, and the order of the calls is the order of the elements.
constexpr const char* kDscCUF = "Código do UF (Unidade da Federação)";
constexpr const char* kDscMod = "Modelo";
constexpr const char* kDscSerie = "Série do Documento Fiscal";
constexpr const char* kDscNNF = "Número do Documento Fiscal";
constexpr const char* kDscDEmi = "Data de emissão";
constexpr const char* kDscDSaiEnt = "Data de saída ou entrada da mercadoria/produto";
constexpr const char* kDscDhCont = "Data e Hora de entrada em contingencia";
constexpr const char* kDscAAMM = "Ano e Mês";
constexpr const char* kDscLgr = "Logradouro";
constexpr const char* kDscNro = "Número";
constexpr const char* kDscCpl = "Complemento (Endereço)";
constexpr const char* kDscBairro = "Bairro";
constexpr const char* kDscCMun = "Código do Município";
constexpr const char* kDscXMun = "Nome do Município";
constexpr const char* kDscFone = "Telefone";
constexpr const char* kDscIE = "Inscrição Estadual";
constexpr const char* kDscNome = "Razão Social ou Nome";
// Takes the recipient's place in xNome outside production. It is 58 characters long, so it fits
// the 60 allowed for that field; a longer text would not.
constexpr const char* kHomologacao = "NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL";

// The issuer of an NF-e is always a Brazilian taxpayer: its CNPJ or CPF, its municipality and the
// groups that follow its country (the referenced producer's note, the pick-up place) are written
// as for Brazil, as enderEmit's cPais always is, whatever country code the address holds.
constexpr int kPaisDoEmitente = 1058;


// "ISENTO" unchanged, any other registration as its digits.
std::string inscricao(const std::string& ie) { return ie == "ISENTO" ? ie : SomenteDigitos(ie); }

}  // namespace

// Shared by enderEmit, enderDest, retirada and entrega, which differ in their ids and in the
// shortest district they accept. Street, number, complement and district are read from the address
// itself, while municipality and UF come as separate arguments because callers may have adjusted
// them. The ids must follow the writing order: xLgr, nro, xCpl, xBairro, cMun, xMun, UF. More than
// seven do not compile, but fewer do and leave null pointers at the end.
template <class Endereco>
void TNFeW::EscreverLogradouro(const char* const (&ids)[7], const Endereco& a, int minBairro, int cMun,
                               int cMunTestado, const std::string& xMun, const std::string& UF) {
  Gerador.EscreverCampo(tcTexto, ids[0], "xLgr", 2, 60, 1, a.xLgr, kDscLgr);
  Gerador.EscreverCampo(tcTexto, ids[1], "nro", 1, 60, 1, AjustarNumero(Opcoes.AjustarTagNro, a.nro),
                        kDscNro);
  Gerador.EscreverCampo(tcTexto, ids[2], "xCpl", 1, 60, 0, a.xCpl, kDscCpl);
  Gerador.EscreverCampo(tcTexto, ids[3], "xBairro", minBairro, 60, 1, a.xBairro, kDscBairro);
  Gerador.EscreverCampo(tcInteiro, ids[4], "cMun", 1, 7, 1, cMun, kDscCMun);
  // The tested code is a separate argument because it can differ from the one just written:
  // enderEmit writes the adjusted code but tests the one held in the address. The other three
  // callers pass the same value twice.
  if (!CodigoMunicipioValido(cMunTestado)) {
    Gerador.AnotarAlerta(ids[4], "cMun", kDscCMun, kAlertaConteudoInvalido);
  }
  Gerador.EscreverCampo(tcTexto, ids[5], "xMun", 2, 60, 1, xMun, kDscXMun);
  Gerador.EscreverCampo(tcTexto, ids[6], "UF", 2, 2, 1, UF, descricao::kUF);
  if (!SiglaUFValida(UF)) Gerador.AnotarAlerta(ids[6], "UF", descricao::kUF, kAlertaConteudoInvalido);
}

// ---- ide ---------------------------------------------------------------------------------------

void TNFeW::MontarIde() {
  // Fields go out in layout order, with the version choosing between alternatives. The referenced
  // documents are the largest difference: before 3.00 they stand between cMunFG and tpImp, from
  // 3.00 on they close the group, so MontarNFref is called from two places of which one runs.
  const TIde& ide = NFe.Ide;
  // The small margin keeps a version that lies a hair under 3.00 through floating-point rounding
  // on the right side. Version 2.00 gives false; 3.00 and 3.10 both give true.
  const bool v300 = versao_ >= 3.00 - 1e-9;
  Gerador.AbrirFecharGrupo("ide", "B01");
  Gerador.EscreverCampo(tcInteiro, "B02", "cUF", 2, 2, 1, ide.cUF, kDscCUF);
  if (!CodigoUFValido(ide.cUF)) Gerador.AnotarAlerta("B02", "cUF", kDscCUF, kAlertaConteudoInvalido);
  // The code is stored as a number but has a fixed width of eight, so leading zeros are put back:
  // 1234 is written as 00001234.
  Gerador.EscreverCampo(tcTexto, "B03", "cNF", 8, 8, 1, InteiroComZeros(ide.cNF, 8),
                        "Número da Nota Fiscal Eletrônica");
  Gerador.EscreverCampo(tcTexto, "B04", "natOp", 1, 60, 1, ide.natOp,
                        "Descrição da Natureza da Operação");
  Gerador.EscreverCampo(tcTexto, "B05", "indPag", 1, 1, 1, IndicadorPagamentoParaCodigo(ide.indPag),
                        "Indicador da forma de pagamento");
  Gerador.EscreverCampo(tcInteiro, "B06", "mod", 2, 2, 1, ide.modelo, kDscMod);
  Gerador.EscreverCampo(tcInteiro, "B07", "serie", 1, 3, 1, ide.serie, kDscSerie);
  Gerador.EscreverCampo(tcInteiro, "B08", "nNF", 1, 9, 1, ide.nNF, kDscNNF);
  if (v300) {
    // From 3.00 on, date and time share one field of 25 characters: 10 for the date, 1 for the T,
    // 8 for the time and 6 for the offset from UTC. Older layouts write the bare date in 10
    // characters.
    Gerador.EscreverCampo(tcTexto, "B09", "dhEmi", 25, 25, 1, DataHoraComFuso(ide.dEmi), kDscDEmi);
    // A zero date means that none was given. Models other than 55 leave the field out even when
    // the record holds a date.
    if (ide.modelo == 55 && ide.dSaiEnt != 0) {
      Gerador.EscreverCampo(tcTexto, "B10", "dhSaiEnt", 25, 25, 0, DataHoraComFuso(ide.dSaiEnt),
                            kDscDSaiEnt);
    }
  } else {
    Gerador.EscreverCampo(tcData, "B09", "dEmi", 10, 10, 1, ide.dEmi, kDscDEmi);
    Gerador.EscreverCampo(tcData, "B10", "dSaiEnt", 10, 10, 0, ide.dSaiEnt, kDscDSaiEnt);
    // The time of departure has its own field in the older layouts and means nothing without its
    // date, so it is written only when the date is set.
    if (ide.dSaiEnt > 0) {
      Gerador.EscreverCampo(tcHora, "B10a", "hSaiEnt", 8, 8, 0, ide.hSaiEnt,
                            "Hora de saída ou entrada da mercadoria/produto");
    }
  }
  Gerador.EscreverCampo(tcTexto, "B11", "tpNF", 1, 1, 1, TipoNFeParaCodigo(ide.tpNF),
                        "Tipo do Documento Fiscal");
  if (v300) {
    Gerador.EscreverCampo(tcTexto, "B11a", "idDest", 1, 1, 1, DestinoOperacaoParaCodigo(ide.idDest),
                          "Destino da Operação");
  }
  Gerador.EscreverCampo(tcInteiro, "B12", "cMunFG", 7, 7, 1, ide.cMunFG, "Código do Município FG");
  if (!CodigoMunicipioValido(ide.cMunFG)) {
    Gerador.AnotarAlerta("B12", "cMunFG", "Código do Município FG", kAlertaConteudoInvalido);
  }
  if (!v300) {
    MontarNFref();
    // The nested groups have ids of their own, and more ide fields follow here, so the level is
    // put back to that of ide. The later call at the end needs no such step because only the
    // closing tag comes after it.
    Gerador.IDNivel = "B01";
  }
  Gerador.EscreverCampo(tcTexto, "B21", "tpImp", 1, 1, 1, TipoImpressaoParaCodigo(ide.tpImp),
                        "Formato de Impressão do DANFE");
  Gerador.EscreverCampo(tcTexto, "B22", "tpEmis", 1, 1, 1, TipoEmissaoParaCodigo(ide.tpEmis),
                        "Forma de Emissão da NF-e");
  Gerador.EscreverCampo(tcInteiro, "B23", "cDV", 1, 1, 1, ide.cDV, "Digito Verificador");
  Gerador.EscreverCampo(tcTexto, "B24", "tpAmb", 1, 1, 1, TipoAmbienteParaCodigo(ide.tpAmb),
                        "Identificação do Ambiente");
  Gerador.EscreverCampo(tcTexto, "B25", "finNFe", 1, 1, 1, FinalidadeNFeParaCodigo(ide.finNFe),
                        "Finalidade de emissão da NFe");
  if (v300) {
    Gerador.EscreverCampo(tcTexto, "B25a", "indFinal", 1, 1, 1,
                          ConsumidorFinalParaCodigo(ide.indFinal),
                          "Indicador de Operação com Consumidor Final");
    Gerador.EscreverCampo(tcTexto, "B25b", "indPres", 1, 1, 1,
                          PresencaCompradorParaCodigo(ide.indPres),
                          "Indicador de Presença do Consumidor Final");
  }
  Gerador.EscreverCampo(tcTexto, "B26", "procEmi", 1, 1, 1, ProcessoEmissaoParaCodigo(ide.procEmi),
                        "Processo de emissão da NF-e");
  Gerador.EscreverCampo(tcTexto, "B27", "verProc", 1, 20, 1, ide.verProc,
                        "Versão do Processo de emissão da NF-e");
  // Either value alone is enough to write both fields, since both are marked as required. A reason
  // without a date therefore still produces dhCont, and a date without a reason still produces
  // xJust.
  if (ide.dhCont > 0 || DFeUtil::TextoPreenchido(ide.xJust)) {
    if (v300) {
      Gerador.EscreverCampo(tcTexto, "B28", "dhCont", 25, 25, 1, DataHoraComFuso(ide.dhCont),
                            kDscDhCont);
    } else {
      // The older layouts carry no offset from UTC: 10 characters of date, the T and 8 of time
      // make 19, against 25 above.
      Gerador.EscreverCampo(tcTexto, "B28", "dhCont", 19, 19, 1, DataHoraXml(ide.dhCont), kDscDhCont);
    }
    Gerador.EscreverCampo(tcTexto, "B29", "xJust", 1, 256, 1, ide.xJust,
                          "Justificativa de entrada em contingencia");
  }
  if (v300) MontarNFref();
  Gerador.AbrirFecharGrupo("/ide");
}

// Gives each entry its own NFref group. The five tests are independent, not alternatives: an entry
// with two kinds of reference filled in writes both inside one group, and an entry with none
// writes an empty group. A note counts as present when its number is above zero, while keys and
// the coupon's counter are tested as text.
void TNFeW::MontarNFref() {
  const TNFrefCollection& refs = NFe.Ide.NFref;
  for (int i = 0; i < refs.Count(); ++i) {
    const TNFrefCollectionItem& r = refs.Items(i);
    Gerador.AbrirFecharGrupo("NFref", "B12a");
    if (DFeUtil::TextoPreenchido(r.refNFe)) MontarRefNFe(i);
    if (r.RefNF.nNF > 0) MontarRefNF(i);
    if (r.RefNFP.nNF > 0) MontarRefNFP(i);
    if (DFeUtil::TextoPreenchido(r.refCTe)) MontarRefCTe(i);
    if (DFeUtil::TextoPreenchido(r.RefECF.nCOO)) MontarRefECF(i);
    Gerador.AbrirFecharGrupo("/NFref");
  }
  // The limit is tested after the loop, so nothing is cut off: with 501 entries all 501 groups are
  // already written and the alert comes on top. Exactly 500 raises none.
  if (refs.Count() > 500) AlertarMaximo("B12a", "NFref", "Quantidade de Documento Fiscal", 500);
}

// Reduces the key to its digits first, so separators in the stored value don't count towards the
// 44 characters. The NFe prefix is added for the check alone and does not reach the XML.
void TNFeW::MontarRefNFe(int i) {
  const std::string chave = SomenteDigitos(NFe.Ide.NFref.Items(i).refNFe);
  const char* dsc = "Chave de acesso das NF-e referenciadas";
  Gerador.EscreverCampo(tcEspecial, "B13", "refNFe", 44, 44, 1, chave, dsc);
  if (!ChaveAcessoValida("NFe" + chave)) Gerador.AnotarAlerta("B13", "refNFe", dsc, kAlertaConteudoInvalido);
}

// Reached from MontarNFref only when nNF is above zero. State, period and model are each checked
// after being written, so a bad value stays in the output together with its alert.
void TNFeW::MontarRefNF(int i) {
  const TRefNF& r = NFe.Ide.NFref.Items(i).RefNF;
  Gerador.AbrirFecharGrupo("refNF", "B14");
  Gerador.EscreverCampo(tcInteiro, "B15", "cUF", 2, 2, 1, r.cUF, kDscCUF);
  if (!CodigoUFValido(r.cUF)) Gerador.AnotarAlerta("B15", "cUF", kDscCUF, kAlertaConteudoInvalido);
  Gerador.EscreverCampo(tcEspecial, "B16", "AAMM", 4, 4, 1, r.AAMM, kDscAAMM);
  if (!AnoMesValido(r.AAMM)) Gerador.AnotarAlerta("B16", "AAMM", kDscAAMM, "Periodo inválido");
  // The id for a CNPJ and the id for a CPF are the same here, unlike in refNFP, where the two have
  // separate ids.
  Gerador.EscreverCNPJouCPF("B17", "B17", r.CNPJ, 1058);
  Gerador.EscreverCampo(tcInteiro, "B18", "mod", 2, 2, 1, r.modelo, kDscMod);
  if (!ModeloNFReferenciadaValido(r.modelo)) {
    Gerador.AnotarAlerta("B18", "mod", kDscMod, "Modelo de documento inválido");
  }
  Gerador.EscreverCampo(tcInteiro, "B19", "serie", 1, 3, 1, r.serie, kDscSerie);
  Gerador.EscreverCampo(tcInteiro, "B20", "nNF", 1, 9, 1, r.nNF, kDscNNF);
  Gerador.AbrirFecharGrupo("/refNF");
}

// The producer's note has the same shape as refNF, with a state registration added and a document
// that may be a CNPJ (B20d) or a CPF (B20e). Its model is written without the check that refNF
// makes.
void TNFeW::MontarRefNFP(int i) {
  const TRefNFP& r = NFe.Ide.NFref.Items(i).RefNFP;
  Gerador.AbrirFecharGrupo("refNFP", "B20a");
  Gerador.EscreverCampo(tcInteiro, "B20b", "cUF", 2, 2, 1, r.cUF, kDscCUF);
  if (!CodigoUFValido(r.cUF)) Gerador.AnotarAlerta("B20b", "cUF", kDscCUF, kAlertaConteudoInvalido);
  Gerador.EscreverCampo(tcEspecial, "B20c", "AAMM", 4, 4, 1, r.AAMM, kDscAAMM);
  if (!AnoMesValido(r.AAMM)) Gerador.AnotarAlerta("B20c", "AAMM", kDscAAMM, "Periodo inválido");
  Gerador.EscreverCNPJouCPF("B20d", "B20e", r.CNPJCPF, kPaisDoEmitente);
  Gerador.EscreverCampo(tcTexto, "B20f", "IE", 1, 14, 1, r.IE, kDscMod);
  Gerador.EscreverCampo(tcInteiro, "B20f", "mod", 2, 2, 1, r.modelo, kDscMod);
  Gerador.EscreverCampo(tcInteiro, "B20g", "serie", 1, 3, 1, r.serie, kDscSerie);
  Gerador.EscreverCampo(tcInteiro, "B20h", "nNF", 1, 9, 1, r.nNF, kDscNNF);
  Gerador.AbrirFecharGrupo("/refNFP");
}

void TNFeW::MontarRefCTe(int i) {
  const std::string chave = SomenteDigitos(NFe.Ide.NFref.Items(i).refCTe);
  const char* dsc = "Chave de acesso do CT-e referenciado";
  Gerador.EscreverCampo(tcEspecial, "B20i", "refCTe", 44, 44, 1, chave, dsc);
  if (!ChaveAcessoValida("NFe" + chave)) Gerador.AnotarAlerta("B20i", "refCTe", dsc, kAlertaConteudoInvalido);
}

// Reached only when nCOO holds text. The model is an enumeration here and is turned into its
// two-character code, whereas refNF and refNFP hold theirs as a number.
void TNFeW::MontarRefECF(int i) {
  const TRefECF& r = NFe.Ide.NFref.Items(i).RefECF;
  Gerador.AbrirFecharGrupo("refECF", "B20j");
  Gerador.EscreverCampo(tcTexto, "B20k", "mod", 2, 2, 1, ECFModRefParaCodigo(r.modelo), kDscMod);
  Gerador.EscreverCampo(tcInteiro, "B20l", "nECF", 3, 3, 1, r.nECF,
                        "Número de ordem seqüencial do ECF");
  Gerador.EscreverCampo(tcInteiro, "B20m", "nCOO", 6, 6, 1, r.nCOO,
                        "Número do Contador de Ordem de Operação - COO");
  Gerador.AbrirFecharGrupo("/refECF");
}

// ---- emit --------------------------------------------------------------------------------------

void TNFeW::MontarEmit() {
  // The address is a nested group in the middle of the issuer's fields, so the order of the calls
  // matters: names first, then MontarEnderEmit, then the registrations.
  const TEmit& e = NFe.Emit;
  Gerador.AbrirFecharGrupo("emit", "C01");
  Gerador.EscreverCNPJouCPF("C02", "C02a", e.CNPJCPF, kPaisDoEmitente);
  Gerador.EscreverCampo(tcTexto, "C03", "xNome", 2, 60, 1, e.xNome, kDscNome);
  Gerador.EscreverCampo(tcTexto, "C04", "xFant", 1, 60, 0, e.xFant, "Nome de Fantasia");
  MontarEnderEmit();
  // Returns to the issuer's own level after the nested address, for the fields that still follow.
  Gerador.IDNivel = "C01";
  Gerador.EscreverCampo(tcTexto, "C17", "IE", 0, 14, 1, inscricao(e.IE), kDscIE);
  // Skipped altogether when procEmi is peAvulsaFisco, so a missing registration raises no alert in
  // that case. Otherwise an empty one and an invalid one get different messages, and the rules
  // applied are those of the state in ide.cUF, not of the UF in the issuer's address.
  if (Opcoes.ValidarInscricoes && NFe.Ide.procEmi != peAvulsaFisco) {
    if (e.IE.empty()) {
      Gerador.AnotarAlerta("C17", "IE", kDscIE, "Nenhum valor informado");
    } else if (!InscricaoEstadualValida(e.IE, SiglaDoCodigoUF(NFe.Ide.cUF))) {
      Gerador.AnotarAlerta("C17", "IE", kDscIE, kAlertaConteudoInvalido);
    }
  }
  Gerador.EscreverCampo(tcTexto, "C18", "IEST", 2, 14, 0, e.IEST,
                        "Inscrição Estadual do Substituto tributário");
  Gerador.EscreverCampo(tcTexto, "C19", "IM", 1, 15, 0, e.IM, "Inscrição Municipal");
  // CNAE depends on the municipal registration: without IM it is left out even if the record holds
  // a value.
  if (DFeUtil::TextoPreenchido(e.IM)) {
    Gerador.EscreverCampo(tcTexto, "C20", "CNAE", 7, 7, 0, e.CNAE,
                          "Classificação Nacional de Atividades Econômicas");
  }
  Gerador.EscreverCampo(tcTexto, "C21", "CRT", 1, 1, 1, CRTParaCodigo(e.CRT),
                        "Código de Regime Tributário");
  Gerador.AbrirFecharGrupo("/emit");
}

void TNFeW::MontarEnderEmit() {
  const TenderEmit& a = NFe.Emit.EnderEmit;
  // Working copies: AjustarMunicipio may change what is written, but the address in the record
  // must stay as it was given.
  std::string UF = a.UF;
  std::string xMun = a.xMun;
  int cMun = a.cMun;
  AjustarMunicipio(UF, xMun, cMun, kPaisDoEmitente);
  Gerador.AbrirFecharGrupo("enderEmit", "C05");
  EscreverLogradouro({"C06", "C07", "C08", "C09", "C10", "C11", "C12"}, a, 2, cMun, a.cMun, xMun, UF);
  Gerador.EscreverCampo(tcInteiro, "C13", "CEP", 8, 8, 1, a.CEP, "CEP");
  Gerador.EscreverCampo(tcInteiro, "C14", "cPais", 4, 4, 0, kPaisDoEmitente, "Código do País");
  Gerador.EscreverCampo(tcTexto, "C15", "xPais", 1, 60, 0, a.xPais, "Nome do País");
  Gerador.EscreverCampo(tcTexto, "C16", "fone", 6, 14, 0, SomenteDigitos(a.fone), kDscFone);
  Gerador.AbrirFecharGrupo("/enderEmit");
}

// ---- avulsa ------------------------------------------------------------------------------------

void TNFeW::MontarAvulsa() {
  // The CNPJ decides whether the group exists at all. When it is blank, the method leaves before
  // opening anything, and other data in the section is ignored.
  const TAvulsa& a = NFe.Avulsa;
  if (!DFeUtil::TextoPreenchido(a.CNPJ)) return;
  Gerador.AbrirFecharGrupo("avulsa", "D01");
  Gerador.EscreverCampo(tcTexto, "D02", "CNPJ", 14, 14, 1, a.CNPJ, "CNPJ(MF)");
  Gerador.EscreverCampo(tcTexto, "D03", "xOrgao", 1, 60, 1, a.xOrgao, "Orgão emitente");
  Gerador.EscreverCampo(tcTexto, "D04", "matr", 1, 60, 1, a.matr, "Matrícula do agente");
  Gerador.EscreverCampo(tcTexto, "D05", "xAgente", 1, 60, 1, a.xAgente, "Nome do agente");
  Gerador.EscreverCampo(tcTexto, "D06", "fone", 6, 14, 0, SomenteDigitos(a.fone), kDscFone);
  Gerador.EscreverCampo(tcTexto, "D07", "UF", 2, 2, 1, a.UF, descricao::kUF);
  if (!SiglaUFValida(a.UF)) Gerador.AnotarAlerta("D07", "UF", descricao::kUF, kAlertaConteudoInvalido);
  Gerador.EscreverCampo(tcTexto, "D08", "nDAR", 1, 60, 0, a.nDAR,
                        "Número do Documento Arrecadação de Receita");
  Gerador.EscreverCampo(tcData, "D09", "dEmi", 10, 10, 0, a.dEmi, kDscDEmi);
  Gerador.EscreverCampo(tcDecimal2, "D10", "vDAR", 1, 15, 0, a.vDAR,
                        "Valor total constante no Documento de arrecadação de Receita");
  Gerador.EscreverCampo(tcTexto, "D11", "repEmi", 1, 60, 1, a.repEmi, "Repartição Fiscal emitente");
  Gerador.EscreverCampo(tcData, "D12", "dPag", 10, 10, 0, a.dPag,
                        "Data de pagamento do Documento de Arrecadação");
  Gerador.AbrirFecharGrupo("/avulsa");
}

// ---- dest --------------------------------------------------------------------------------------

void TNFeW::MontarDest() {
  // The reference is not const because the method may write indIEDest back to the record. The
  // address has to be written before the state registration for two reasons: it comes first in the
  // layout, and it supplies the UF against which the registration is checked.
  TDest& d = NFe.Dest;
  const bool v300 = versao_ >= 3.00 - 1e-9;
  const bool v310 = versao_ >= 3.10 - 1e-9;
  Gerador.AbrirFecharGrupo("dest", "E01");
  // Before 3.00 the CNPJ or CPF field is used for every recipient. From 3.00 on it needs both
  // country 1058 and a filled-in document; anything else goes to idEstrangeiro, including a
  // recipient in Brazil whose document is blank.
  if (!v300 || (d.EnderDest.cPais == 1058 && DFeUtil::TextoPreenchido(d.CNPJCPF))) {
    Gerador.EscreverCNPJouCPF("E02", "E03", d.CNPJCPF, d.EnderDest.cPais);
  } else {
    Gerador.EscreverCampo(tcTexto, "E03a", "idEstrangeiro", 1, 20, 1, d.idEstrangeiro,
                          "Documento de Identificação do Estrangeiro");
  }
  // Every environment other than production replaces the recipient's name with the fixed notice,
  // even if the name was blank. The name is required for model 55 and optional for other models.
  const std::string nome = NFe.Ide.tpAmb == taProducao ? d.xNome : std::string(kHomologacao);
  Gerador.EscreverCampo(tcTexto, "E04", "xNome", 2, 60, NFe.Ide.modelo == 55 ? 1 : 0, nome, kDscNome);
  std::string UF;
  // Model 55 gets an address in any case; other models only when a street is given. Without it UF
  // stays empty, and that empty value is what the registration check below receives.
  if (NFe.Ide.modelo == 55 || DFeUtil::TextoPreenchido(d.EnderDest.xLgr)) {
    UF = MontarEnderDest();
    Gerador.IDNivel = "E01";
  }
  if (v310) {
    Gerador.EscreverCampo(tcTexto, "E16a", "indIEDest", 1, 1, 1, IndIEDestParaCodigo(d.indIEDest),
                          "Indicador da IE do Destinatário");
  } else {
    // Layouts before 3.10 have no such field, so any earlier value is overwritten. The test below
    // then cannot take the recipient for exempt, and the record keeps the new value after the
    // call.
    d.indIEDest = inContribuinte;
  }
  // An exempt recipient gets no IE element. For the others an empty registration is still written
  // before 3.00, but left out from 3.00 on.
  if (d.indIEDest != inIsento && (!d.IE.empty() || !v300)) {
    // A registration made only of blanks is not empty, so it passes the test above. For model 65
    // it is dropped here; for other models the element is still written.
    const bool soBrancos = !d.IE.empty() && !DFeUtil::TextoPreenchido(d.IE);
    if (!(soBrancos && NFe.Ide.modelo == 65)) {
      Gerador.EscreverCampo(tcTexto, "E17", "IE", 0, 14, 1, inscricao(d.IE), kDscIE);
    }
    // ISENTO is a valid entry but not a number, so it is kept away from the check of digits, as is
    // an empty value.
    if (Opcoes.ValidarInscricoes && !d.IE.empty() && d.IE != "ISENTO" &&
        !InscricaoEstadualValida(d.IE, UF)) {
      Gerador.AnotarAlerta("E17", "IE", kDscIE, kAlertaConteudoInvalido);
    }
  }
  const char* dscIsuf = "Inscrição na SUFRAMA";
  Gerador.EscreverCampo(tcTexto, "E18", "ISUF", 8, 9, 0, d.ISUF, dscIsuf);
  if (Opcoes.ValidarInscricoes && DFeUtil::TextoPreenchido(d.ISUF) && !ISUFValida(d.ISUF)) {
    Gerador.AnotarAlerta("E18", "ISUF", dscIsuf, kAlertaConteudoInvalido);
  }
  Gerador.EscreverCampo(tcTexto, "E18a", "IM", 1, 15, 0, d.IM, "Inscrição Municipal");
  Gerador.EscreverCampo(tcTexto, "E19", "email", 1, 60, 0, d.Email, "Endereço de Email");
  Gerador.AbrirFecharGrupo("/dest");
}

// Returns the UF as AjustarMunicipio left it, not as the record holds it, so that MontarDest
// checks the registration against the state that was really written.
std::string TNFeW::MontarEnderDest() {
  const TenderDest& a = NFe.Dest.EnderDest;
  std::string UF = a.UF;
  std::string xMun = a.xMun;
  int cMun = a.cMun;
  AjustarMunicipio(UF, xMun, cMun, a.cPais);
  Gerador.AbrirFecharGrupo("enderDest", "E05");
  EscreverLogradouro({"E06", "E07", "E08", "E09", "E10", "E11", "E12"}, a, 1, cMun, cMun, xMun, UF);
  Gerador.EscreverCampo(tcInteiro, "E13", "CEP", 8, 8, 0, a.CEP, "CEP");
  const char* dscPais = "Código do País";
  Gerador.EscreverCampo(tcTexto, "E14", "cPais", 1, 4, 0,
                        a.cPais == 0 ? std::string() : InteiroComZeros(a.cPais, 4), dscPais);
  if (!CodigoPaisValido(a.cPais)) Gerador.AnotarAlerta("E14", "cPais", dscPais, kAlertaConteudoInvalido);
  Gerador.EscreverCampo(tcTexto, "E15", "xPais", 2, 60, 0, a.xPais, "Nome do País");
  Gerador.EscreverCampo(tcTexto, "E16", "fone", 6, 14, 0, SomenteDigitos(a.fone), kDscFone);
  Gerador.AbrirFecharGrupo("/enderDest");
  return UF;
}

// ---- retirada, entrega, autXML -----------------------------------------------------------------

void TNFeW::MontarRetirada() {
  // The street decides whether the group exists. As in the address groups above, municipality and
  // UF are adjusted on copies, so the record is left unchanged.
  const TRetirada& r = NFe.Retirada;
  if (!DFeUtil::TextoPreenchido(r.xLgr)) return;
  std::string UF = r.UF;
  std::string xMun = r.xMun;
  int cMun = r.cMun;
  AjustarMunicipio(UF, xMun, cMun, kPaisDoEmitente);
  Gerador.AbrirFecharGrupo("retirada", "F01");
  Gerador.EscreverCNPJouCPF("F02", "F02a", r.CNPJCPF, kPaisDoEmitente);
  EscreverLogradouro({"F03", "F04", "F05", "F06", "F07", "F08", "F09"}, r, 1, cMun, cMun, xMun, UF);
  Gerador.AbrirFecharGrupo("/retirada");
}

void TNFeW::MontarEntrega() {
  // Like retirada, this group depends on the street: if it is blank, nothing is opened and the
  // remaining fields are ignored.
  const TEntrega& e = NFe.Entrega;
  if (!DFeUtil::TextoPreenchido(e.xLgr)) return;
  Gerador.AbrirFecharGrupo("entrega", "G01");
  Gerador.EscreverCNPJouCPF("G02", "G02a", e.CNPJCPF, 1058);
  EscreverLogradouro({"G03", "G04", "G05", "G06", "G07", "G08", "G09"}, e, 1, e.cMun, e.cMun, e.xMun, e.UF);
  Gerador.AbrirFecharGrupo("/entrega");
}

// Writes one group for each person allowed to fetch the XML, with separate ids for CNPJ and CPF.
// An empty list writes nothing.
void TNFeW::MontarAutXML() {
  for (int i = 0; i < NFe.autXML.Count(); ++i) {
    Gerador.AbrirFecharGrupo("autXML", "G50");
    Gerador.EscreverCNPJouCPF("G51", "G52", NFe.autXML.Items(i).CNPJCPF, 1058);
    Gerador.AbrirFecharGrupo("/autXML");
  }
  // As with NFref, the entries over the limit are already written: eleven give eleven groups and
  // one alert.
  if (NFe.autXML.Count() > 10) AlertarMaximo("G50", "autXML", "", 10);
}

}  // namespace nfe
