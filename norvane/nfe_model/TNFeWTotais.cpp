// The document-level groups after the items: total, transp, cobr, pag, infAdic, exporta, compra and
// cana; and the municipality adjustment of the addresses.
#include <fstream>

#include "norvane/nfe_model/NfxDFeUtil.h"
#include "norvane/nfe_model/TNFe.h"
#include "norvane/nfe_model/TNFeW.h"
#include "norvane/nfe_model/TNFeWDescricoes.h"
#include "norvane/nfe_model/TextoNFe.h"
#include "norvane/nfe_model/dfeAuxiliar.h"

namespace nfe {

namespace {

// Turns the note-wide records of NFe into the groups that follow the items, appended to the shared
// Gerador in the order of the calls. Parent methods test whether an optional sub-group has content
// before calling its writer, or call it freely where a loop over an empty collection writes
// nothing. Amounts are taken as stored in NFe: no total is computed or compared with the items
// here. Alerts are added beside the data and do not stop the output. Apart from the writing, two
// const methods settle the municipality of an address, with an optional lookup in one text file
// per state.
constexpr const char* kDscVOutro = "Outras Despesas Acessórias";
// Shared by ISSQNtot and retTransp, whose vServ fields carry the same description.
constexpr const char* kDscVServ =
    "Valor total dos Serviços sob não incidência ou não Tributados pelo ICMS  / Valor do Serviço";
constexpr const char* kDscPlaca = "Placa do Veículo";
constexpr const char* kDscRNTC = "Registro Nacional de Transportador de Carga (ANTT)";
constexpr const char* kDscXTexto = "Conteúdo do Campo";
constexpr const char* kDscXCampo = "Identificação do Campo";
constexpr const char* kDscEmbarque = "Sigla da UF onde ocorrerá o embarque dos produtos";
constexpr const char* kDscLocEmbarque = "Local onde ocorrerá o embarque dos produtos";

// A short name for the test that the group conditions repeat; it takes a string_view, so passing a
// std::string member copies no text.
bool preenchido(std::string_view s) { return DFeUtil::TextoPreenchido(s); }

}  // namespace

// ---- total -------------------------------------------------------------------------------------

void TNFeW::MontarTotal() {
  // total and ICMSTot are written without a condition, even with all amounts at zero; the other
  // two sub-groups depend on their contents.
  const TTotal& t = NFe.Total;
  Gerador.AbrirFecharGrupo("total", "W01");
  MontarICMSTot();
  const TISSQNtot& s = t.ISSQNtot;
  // Only these five amounts decide: an ISSQNtot that holds just vISSRet or vDeducao is not
  // written.
  if (s.vServ > 0 || s.vBC > 0 || s.vISS > 0 || s.vPIS > 0 || s.vCOFINS > 0) MontarISSQNtot();
  const TretTrib& r = t.retTrib;
  // One positive amount brings in the group; zero counts as nothing withheld.
  if (r.vRetPIS > 0 || r.vRetCOFINS > 0 || r.vRetCSLL > 0 || r.vBCIRRF > 0 || r.vIRRF > 0 ||
      r.vBCRetPrev > 0 || r.vRetPrev > 0) {
    MontarRetTrib();
  }
  Gerador.AbrirFecharGrupo("/total");
}

// The amounts are passed as required, zero or not, so that the group shows the full set of totals;
// vTotTrib is the one optional field.
void TNFeW::MontarICMSTot() {
  const TICMSTot& t = NFe.Total.ICMSTot;
  TGerador& g = Gerador;
  g.AbrirFecharGrupo("ICMSTot", "W02");
  g.EscreverCampo(tcDecimal2, "W03", "vBC", 1, 15, 1, t.vBC, descricao::kVBC);
  g.EscreverCampo(tcDecimal2, "W04", "vICMS", 1, 15, 1, t.vICMS, "Valor do ICMS");
  // Sits between vICMS and vBCST from 3.10 on and is left out at 3.00. The margin lets a 3.10 that
  // lost a little in rounding still pass.
  if (versao_ >= 3.10 - 1e-9) {
    g.EscreverCampo(tcDecimal2, "W04a", "vICMSDeson", 1, 15, 1, t.vICMSDeson, "Valor do ICMS Desoneração");
  }
  g.EscreverCampo(tcDecimal2, "W05", "vBCST", 1, 15, 1, t.vBCST, "Valor da BC do ICMS ST");
  g.EscreverCampo(tcDecimal2, "W06", "vST", 1, 15, 1, t.vST, "Valor TOTAL Icms substituição Tributária");
  g.EscreverCampo(tcDecimal2, "W07", "vProd", 1, 15, 1, t.vProd,
                  "Valor Total Bruto dos Produtos ou Serviços");
  g.EscreverCampo(tcDecimal2, "W08", "vFrete", 1, 15, 1, t.vFrete, "Valor Total do Frete");
  g.EscreverCampo(tcDecimal2, "W09", "vSeg", 1, 15, 1, t.vSeg, "Valor Total do Seguro");
  g.EscreverCampo(tcDecimal2, "W10", "vDesc", 1, 15, 1, t.vDesc, "Valor do desconto");
  g.EscreverCampo(tcDecimal2, "W11", "vII", 1, 15, 1, t.vII, "Valor do Imposto de Importação");
  g.EscreverCampo(tcDecimal2, "W12", "vIPI", 1, 15, 1, t.vIPI,
                  "Valor do Imposto sobre Produtos Industrializados");
  g.EscreverCampo(tcDecimal2, "W13", "vPIS", 1, 15, 1, t.vPIS, descricao::kVPIS);
  g.EscreverCampo(tcDecimal2, "W14", "vCOFINS", 1, 15, 1, t.vCOFINS, descricao::kVCOFINS);
  g.EscreverCampo(tcDecimal2, "W15", "vOutro", 1, 15, 1, t.vOutro, kDscVOutro);
  g.EscreverCampo(tcDecimal2, "W16", "vNF", 1, 15, 1, t.vNF, "Valor Total da NF-e");
  g.EscreverCampo(tcDecimal2, "W16a", "vTotTrib", 1, 15, 0, t.vTotTrib,
                  "Valor Aproximado Total de Tributos");
  g.AbrirFecharGrupo("/ICMSTot");
}

// Unlike in ICMSTot, the amounts are optional here, as a service may have a base and an ISS but no
// PIS. dCompet is the one field passed as required, and only from 3.10 on.
void TNFeW::MontarISSQNtot() {
  const TISSQNtot& t = NFe.Total.ISSQNtot;
  TGerador& g = Gerador;
  g.AbrirFecharGrupo("ISSQNtot", "W17");
  g.EscreverCampo(tcDecimal2, "W18", "vServ", 1, 15, 0, t.vServ, kDscVServ);
  g.EscreverCampo(tcDecimal2, "W19", "vBC", 1, 15, 0, t.vBC, descricao::kVBC);
  g.EscreverCampo(tcDecimal2, "W20", "vISS", 1, 15, 0, t.vISS, "Valor do Imposto sobre Serviço");
  g.EscreverCampo(tcDecimal2, "W21", "vPIS", 1, 15, 0, t.vPIS, descricao::kVPIS);
  g.EscreverCampo(tcDecimal2, "W22", "vCOFINS", 1, 15, 0, t.vCOFINS, descricao::kVCOFINS);
  if (versao_ >= 3.10 - 1e-9) {
    g.EscreverCampo(tcData, "W22a", "dCompet", 10, 10, 1, t.dCompet, "Data da Prestação do Serviço");
    g.EscreverCampo(tcDecimal2, "W22b", "vDeducao", 1, 15, 0, t.vDeducao, "Valor da Dedução");
    g.EscreverCampo(tcDecimal2, "W22c", "vOutro", 1, 15, 0, t.vOutro, "Valor Outras Deduções");
    g.EscreverCampo(tcDecimal2, "W22d", "vDescIncond", 1, 15, 0, t.vDescIncond,
                    "Valor Desconto Incondicionado");
    g.EscreverCampo(tcDecimal2, "W22e", "vDescCond", 1, 15, 0, t.vDescCond, "Valor Desconto Condicionado");
    g.EscreverCampo(tcDecimal2, "W22f", "vISSRet", 1, 15, 0, t.vISSRet, "Valor Retenção ISS");
    g.EscreverCampo(tcTexto, "W22g", "cRegTrib", 1, 1, 0, RegTribISSQNParaCodigo(t.cRegTrib),
                    "Código do Regime Especial de Tributação");
  }
  g.AbrirFecharGrupo("/ISSQNtot");
}

// The seven fields are all optional, since a note may have only one tax withheld. MontarTotal has
// already made sure that at least one amount is positive.
void TNFeW::MontarRetTrib() {
  const TretTrib& r = NFe.Total.retTrib;
  TGerador& g = Gerador;
  g.AbrirFecharGrupo("retTrib", "W23");
  g.EscreverCampo(tcDecimal2, "W24", "vRetPIS", 1, 15, 0, r.vRetPIS, "Valor Retido do PIS");
  g.EscreverCampo(tcDecimal2, "W25", "vRetCOFINS", 1, 15, 0, r.vRetCOFINS, "Valor Retido do COFINS");
  g.EscreverCampo(tcDecimal2, "W26", "vRetCSLL", 1, 15, 0, r.vRetCSLL,
                  "Valor Retido da CONTRIBUIÇÃO SOCIAL SOBRE O LUCRO LÍQUIDO");
  g.EscreverCampo(tcDecimal2, "W27", "vBCIRRF", 1, 15, 0, r.vBCIRRF, "Base de Cálculo do IRRF");
  g.EscreverCampo(tcDecimal2, "W28", "vIRRF", 1, 15, 0, r.vIRRF, "Valor do Imposto de Renda Retido na Fonte");
  g.EscreverCampo(tcDecimal2, "W29", "vBCRetPrev", 1, 15, 0, r.vBCRetPrev,
                  "Base de Cálculo da Retenção da Previdência Social");
  g.EscreverCampo(tcDecimal2, "W30", "vRetPrev", 1, 15, 0, r.vRetPrev,
                  "Valor da Retenção da Previdência Social");
  g.AbrirFecharGrupo("/retTrib");
}

// ---- transp ------------------------------------------------------------------------------------

void TNFeW::MontarTransp() {
  // transp is opened without a test and modFrete is always passed, so a note without freight has
  // the group too. The carrier, the withheld ICMS and the vehicle are tested first, which keeps
  // empty groups out; reboque and vol come from collections and need no test.
  const TTransp& t = NFe.Transp;
  Gerador.AbrirFecharGrupo("transp", "X01");
  Gerador.EscreverCampo(tcTexto, "X02", "modFrete", 1, 1, 1, ModalidadeFreteParaCodigo(t.modFrete),
                        "Modalidade do Frete");
  const TTransporta& c = t.Transporta;
  if (preenchido(c.CNPJCPF) || preenchido(c.xNome) || preenchido(c.IE) || preenchido(c.xEnder) ||
      preenchido(c.xMun) || preenchido(c.UF)) {
    MontarTransporta();
  }
  const TretTransp& r = t.retTransp;
  // The test covers each of the six fields of the group, so a lone CFOP or a lone city code also
  // opens it, and the amounts then go along as required fields at zero.
  if (r.vServ > 0 || r.vBCRet > 0 || r.pICMSRet > 0 || r.vICMSRet > 0 || preenchido(r.CFOP) ||
      r.cMunFG > 0) {
    MontarRetTransp();
  }
  const TveicTransp& v = t.veicTransp;
  if (preenchido(v.placa) || preenchido(v.UF) || preenchido(v.RNTC)) MontarVeicTransp();
  MontarReboque();
  Gerador.EscreverCampo(tcTexto, "X25a", "vagao", 1, 20, 0, t.vagao, "Identificação do vagão");
  Gerador.EscreverCampo(tcTexto, "X25b", "balsa", 1, 20, 0, t.balsa, "Identificação da balsa");
  MontarVol();
  Gerador.AbrirFecharGrupo("/transp");
}

// Builds the carrier from optional fields, as MontarTransp calls it when any one of them is
// filled. The document and the state have tests of their own here; the other fields are passed
// even when blank, marked as optional.
void TNFeW::MontarTransporta() {
  const TTransporta& c = NFe.Transp.Transporta;
  TGerador& g = Gerador;
  g.AbrirFecharGrupo("transporta", "X03");
  // One stored field serves both documents, so the call gets two identifiers, X04 and X05. 1058 is
  // the same country value that AjustarMunicipio tests for.
  if (preenchido(c.CNPJCPF)) g.EscreverCNPJouCPF("X04", "X05", c.CNPJCPF, 1058);
  g.EscreverCampo(tcTexto, "X06", "xNome", 1, 60, 0, c.xNome, "Razão Social ou Nome");
  const char* dscIE = "Inscrição Estadual";
  // ISENTO is a word without digits, so it must not go through SomenteDigitos, which would leave
  // nothing of it. Blanks around it do not matter for the comparison.
  if (Aparar(c.IE) == "ISENTO") {
    g.EscreverCampo(tcTexto, "X07", "IE", 2, 14, 0, c.IE, dscIE);
  } else {
    g.EscreverCampo(tcTexto, "X07", "IE", 2, 14, 0, SomenteDigitos(c.IE), dscIE);
    // The check takes the state along with the registration and is made only with
    // ValidarInscricoes on. An exempt carrier does not get here, as the branch above has handled
    // it.
    if (Opcoes.ValidarInscricoes && !c.IE.empty() && !InscricaoEstadualValida(c.IE, c.UF)) {
      g.AnotarAlerta("X07", "IE", dscIE, kAlertaConteudoInvalido);
    }
  }
  g.EscreverCampo(tcTexto, "X08", "xEnder", 1, 60, 0, c.xEnder, "Endereço Completo");
  g.EscreverCampo(tcTexto, "X09", "xMun", 1, 60, 0, c.xMun, "Nome do Município");
  // A carrier may come without a state, so writing and checking are both skipped for a blank one.
  if (preenchido(c.UF)) {
    g.EscreverCampo(tcTexto, "X10", "UF", 1, 2, 0, c.UF, descricao::kUF);
    if (!SiglaUFValida(c.UF)) g.AnotarAlerta("X10", "UF", descricao::kUF, kAlertaConteudoInvalido);
  }
  g.AbrirFecharGrupo("/transporta");
}

void TNFeW::MontarRetTransp() {
  const TretTransp& r = NFe.Transp.retTransp;
  TGerador& g = Gerador;
  g.AbrirFecharGrupo("retTransp", "X11");
  g.EscreverCampo(tcDecimal2, "X12", "vServ", 1, 15, 1, r.vServ, kDscVServ);
  g.EscreverCampo(tcDecimal2, "X13", "vBCRet", 1, 15, 1, r.vBCRet, "BC da Retenção do ICMS");
  g.EscreverCampo(tcDecimal2, "X14", "pICMSRet", 1, 5, 1, r.pICMSRet, "Alíquota da Retenção");
  g.EscreverCampo(tcDecimal2, "X15", "vICMSRet", 1, 15, 1, r.vICMSRet, "Valor do ICMS Retido");
  g.EscreverCampo(tcEspecial, "X16", "CFOP", 4, 4, 1, SomenteDigitos(r.CFOP), "CFOP");
  const char* dscMun = "Código do Município FG";
  g.EscreverCampo(tcTexto, "X17", "cMunFG", 7, 7, 1, r.cMunFG, dscMun);
  // A code of 0 can also get here, when another field opened the group, and it goes through the
  // same check.
  if (!CodigoMunicipioValido(r.cMunFG)) g.AnotarAlerta("X17", "cMunFG", dscMun, kAlertaConteudoInvalido);
  g.AbrirFecharGrupo("/retTransp");
}

// placa and UF are passed as required and RNTC as optional, yet any of the three opens the group
// in MontarTransp. With only RNTC filled, the blank state is therefore passed and checked as well.
void TNFeW::MontarVeicTransp() {
  const TveicTransp& v = NFe.Transp.veicTransp;
  Gerador.AbrirFecharGrupo("veicTransp", "X18");
  Gerador.EscreverCampo(tcTexto, "X19", "placa", 6, 7, 1, v.placa, kDscPlaca);
  Gerador.EscreverCampo(tcTexto, "X20", "UF", 2, 2, 1, v.UF, descricao::kUF);
  if (!SiglaUFValida(v.UF)) Gerador.AnotarAlerta("X20", "UF", descricao::kUF, kAlertaConteudoInvalido);
  Gerador.EscreverCampo(tcTexto, "X21", "RNTC", 1, 20, 0, v.RNTC, kDscRNTC);
  Gerador.AbrirFecharGrupo("/veicTransp");
}

// The limit is tested before the loop and does not cut it short: with six trailers the alert comes
// first and all six are written.
void TNFeW::MontarReboque() {
  const TreboqueCollection& rs = NFe.Transp.Reboque;
  if (rs.Count() > 5) AlertarMaximo("X22", "reboque", "Reboque", 5);
  for (int i = 0; i < rs.Count(); ++i) {
    const TreboqueCollectionItem& r = rs.Items(i);
    Gerador.AbrirFecharGrupo("reboque", "X22");
    Gerador.EscreverCampo(tcTexto, "X23", "placa", 6, 7, 1, r.placa, kDscPlaca);
    Gerador.EscreverCampo(tcTexto, "X24", "UF", 2, 2, 1, r.UF, descricao::kUF);
    if (!SiglaUFValida(r.UF)) Gerador.AnotarAlerta("X24", "UF", descricao::kUF, kAlertaConteudoInvalido);
    Gerador.EscreverCampo(tcTexto, "X25", "RNTC", 1, 20, 0, r.RNTC, kDscRNTC);
    Gerador.AbrirFecharGrupo("/reboque");
  }
}

// The weights have three decimals, enough to hold kilograms down to the gram. MontarLacres gets
// the index of the volume and runs before /vol, because the seals belong to that volume.
void TNFeW::MontarVol() {
  const TVolCollection& vs = NFe.Transp.Vol;
  for (int i = 0; i < vs.Count(); ++i) {
    const TVolCollectionItem& v = vs.Items(i);
    Gerador.AbrirFecharGrupo("vol", "X26");
    Gerador.EscreverCampo(tcInteiro, "X27", "qVol", 1, 15, 1, v.qVol,
                          "Quantidade de volumes transportados");
    Gerador.EscreverCampo(tcTexto, "X28", "esp", 1, 60, 0, v.esp, "Espécie dos volumes transportados");
    Gerador.EscreverCampo(tcTexto, "X29", "marca", 1, 60, 0, v.marca, "Marca dos volumes transportados");
    Gerador.EscreverCampo(tcTexto, "X30", "nVol", 1, 60, 0, v.nVol,
                          "Numeração dos volumes transportados");
    Gerador.EscreverCampo(tcDecimal3, "X31", "pesoL", 1, 15, 0, v.pesoL, "Peso Líquido (em kg)");
    Gerador.EscreverCampo(tcDecimal3, "X32", "pesoB", 1, 15, 0, v.pesoB, "Peso Bruto (em kg)");
    MontarLacres(i);
    Gerador.AbrirFecharGrupo("/vol");
  }
}

// i is the position in Transp.Vol and not the stored nVol. Each seal gets a lacres group of its
// own, so three seals give three groups and not one group with three numbers.
void TNFeW::MontarLacres(int i) {
  const TLacresCollection& ls = NFe.Transp.Vol.Items(i).Lacres;
  for (int j = 0; j < ls.Count(); ++j) {
    Gerador.AbrirFecharGrupo("lacres", "X33");
    Gerador.EscreverCampo(tcTexto, "X34", "nLacre", 1, 60, 1, ls.Items(j).nLacre, "Número dos Lacres");
    Gerador.AbrirFecharGrupo("/lacres");
  }
}

// ---- cobr and pag ------------------------------------------------------------------------------

void TNFeW::MontarCobr() {
  // cobr appears when there is an invoice or at least one duplicata. Two entries in Dup and a
  // blank Fat give cobr with two dup groups and no fat; with neither, the method returns before
  // anything is opened, so no empty cobr is left behind.
  const TCobr& c = NFe.Cobr;
  const bool comFatura = preenchido(c.Fat.nFat) || c.Fat.vOrig > 0 || c.Fat.vDesc > 0 || c.Fat.vLiq > 0;
  if (!comFatura && c.Dup.Count() == 0) return;
  Gerador.AbrirFecharGrupo("cobr", "Y01");
  // MontarFat has no test of its own, so the question is settled here; MontarDup simply writes
  // nothing when there are no entries.
  if (comFatura) MontarFat();
  MontarDup();
  Gerador.AbrirFecharGrupo("/cobr");
}

void TNFeW::MontarFat() {
  const TFat& f = NFe.Cobr.Fat;
  Gerador.AbrirFecharGrupo("fat", "Y02");
  Gerador.EscreverCampo(tcTexto, "Y03", "nFat", 1, 60, 0, f.nFat, "Número da fatura");
  Gerador.EscreverCampo(tcDecimal2, "Y04", "vOrig", 1, 15, 0, f.vOrig, "Valor Original da Fatura");
  Gerador.EscreverCampo(tcDecimal2, "Y05", "vDesc", 1, 15, 0, f.vDesc, "Valor do desconto");
  Gerador.EscreverCampo(tcDecimal2, "Y06", "vLiq", 1, 15, 0, f.vLiq, "Valor Líquido da Fatura");
  Gerador.AbrirFecharGrupo("/fat");
}

// Only vDup is passed as required; the number and the due date may be missing. The limit of 120 is
// tested after the loop, so entry 121 is still written and then brings the alert.
void TNFeW::MontarDup() {
  const TDupCollection& ds = NFe.Cobr.Dup;
  for (int i = 0; i < ds.Count(); ++i) {
    const TDupCollectionItem& d = ds.Items(i);
    Gerador.AbrirFecharGrupo("dup", "Y07");
    Gerador.EscreverCampo(tcTexto, "Y08", "nDup", 1, 60, 0, d.nDup, "Número da duplicata");
    Gerador.EscreverCampo(tcData, "Y09", "dVenc", 10, 10, 0, d.dVenc, "Data de vencimento");
    Gerador.EscreverCampo(tcDecimal2, "Y10", "vDup", 1, 15, 1, d.vDup, "Valor da duplicata");
    Gerador.AbrirFecharGrupo("/dup");
  }
  if (ds.Count() > 120) AlertarMaximo("Y07", "dup", descricao::kItem, 120);
}

// Each payment is a complete pag group and not a line in a common one: cash plus a card gives two
// pag groups, the second with card inside. The amounts are not added up or compared with the total
// of the note here.
void TNFeW::MontarPag() {
  const TpagCollection& ps = NFe.pag;
  for (int i = 0; i < ps.Count(); ++i) {
    const TpagCollectionItem& p = ps.Items(i);
    Gerador.AbrirFecharGrupo("pag", "YA01");
    Gerador.EscreverCampo(tcTexto, "YA02", "tPag", 2, 2, 1, FormaPagamentoParaCodigo(p.tPag),
                          "Forma de Pagamento");
    Gerador.EscreverCampo(tcDecimal2, "YA03", "vPag", 1, 15, 1, p.vPag, "Valor do Pagamento");
    // A non-empty CNPJ decides on the card group. Once it is open, the brand and the authorisation
    // number are passed as required too, so they should be filled together with the CNPJ.
    if (!p.CNPJ.empty()) {
      Gerador.AbrirFecharGrupo("card", "YA04");
      Gerador.EscreverCampo(tcTexto, "YA05", "CNPJ", 14, 14, 1, p.CNPJ, "CNPJ(MF)");
      Gerador.EscreverCampo(tcTexto, "YA06", "tBand", 2, 2, 1, BandeiraCartaoParaCodigo(p.tBand),
                            "Bandeira da Operadora de Cartão");
      Gerador.EscreverCampo(tcTexto, "YA07", "cAut", 1, 20, 1, p.cAut, "Número da Autorização");
      Gerador.AbrirFecharGrupo("/card");
    }
    Gerador.AbrirFecharGrupo("/pag");
  }
  if (ps.Count() > 100) AlertarMaximo("YA01", "pag", "", 100);
}

// ---- infAdic -----------------------------------------------------------------------------------

void TNFeW::MontarInfAdic() {
  // Leaves before opening the group when both texts are blank and the three collections are empty,
  // so no empty infAdic is written. Any one of the five is enough to open it, and the writers
  // called below add nothing for an empty collection.
  const TInfAdic& a = NFe.InfAdic;
  if (!(preenchido(a.infAdFisco) || preenchido(a.infCpl) || a.obsCont.Count() > 0 ||
        a.obsFisco.Count() > 0 || a.procRef.Count() > 0)) {
    return;
  }
  Gerador.AbrirFecharGrupo("infAdic", "Z01");
  Gerador.EscreverCampo(tcTexto, "Z02", "infAdFisco", 1, 2000, 0, a.infAdFisco,
                        "Informações adicionais de interesse do Fisco");
  Gerador.EscreverCampo(tcTexto, "Z03", "infCpl", 1, 5000, 0, a.infCpl,
                        "Informações complementares de interesse do contribuinte");
  MontarObsCont();
  MontarObsFisco();
  MontarProcRef();
  Gerador.AbrirFecharGrupo("/infAdic");
}

namespace {

// The attribute xCampo of an observation, with its checks. The value is escaped so that a field
// name holding a quote or an ampersand still gives a well-formed document.
void AbrirObservacao(TGerador& g, const std::string& grupo, const char* idGrupo, const char* idCampo,
                     const std::string& xCampo) {
  // Only opens the group: the caller must write xTexto and then close with /obsCont or /obsFisco.
  // A free function has no access to the member Gerador, so it comes in as g.
  g.AbrirFecharGrupo(grupo + " xCampo=\"" + EscaparTextoXml(xCampo) + "\"", idGrupo);
  // The length is measured on the trimmed text before escaping, since the limit concerns the
  // content and not its XML form: R&D counts as 3 although its escaped form is longer. A length of
  // 20 passes, 21 gives kAlertaMaiorMaximo and blank text gives kAlertaNenhumValor.
  const std::size_t tamanho = ComprimentoTexto(Aparar(xCampo));
  if (tamanho > 20) {
    g.AnotarAlerta(idCampo, "xCampo", kDscXCampo, kAlertaMaiorMaximo);
  } else if (tamanho == 0) {
    g.AnotarAlerta(idCampo, "xCampo", kDscXCampo, kAlertaNenhumValor);
  }
}

}  // namespace

// xCampo is passed as stored, with any blanks around it, and AbrirObservacao trims it only to
// measure it. Eleven entries raise the alert first, and then all eleven are written.
void TNFeW::MontarObsCont() {
  const TobsContCollection& os = NFe.InfAdic.obsCont;
  if (os.Count() > 10) AlertarMaximo("Z04", "obsCont", "Observações de interesse do contribuite", 10);
  for (int i = 0; i < os.Count(); ++i) {
    AbrirObservacao(Gerador, "obsCont", "Z04", "ZO5", os.Items(i).xCampo);
    Gerador.EscreverCampo(tcTexto, "Z06", "xTexto", 1, 60, 1, os.Items(i).xTexto, kDscXTexto);
    Gerador.AbrirFecharGrupo("/obsCont");
  }
}

void TNFeW::MontarObsFisco() {
  const TobsFiscoCollection& os = NFe.InfAdic.obsFisco;
  if (os.Count() > 10) AlertarMaximo("Z07", "obsFisco", "Observações de interesse do fisco", 10);
  for (int i = 0; i < os.Count(); ++i) {
    // The name is trimmed before it is passed, so a stored " lote " goes out as xCampo="lote". The
    // temporary string lives until the call ends, which is enough because AbrirObservacao keeps no
    // reference to it.
    AbrirObservacao(Gerador, "obsFisco", "Z07", "ZO8", std::string(Aparar(os.Items(i).xCampo)));
    Gerador.EscreverCampo(tcTexto, "Z09", "xTexto", 1, 60, 1, os.Items(i).xTexto, kDscXTexto);
    Gerador.AbrirFecharGrupo("/obsFisco");
  }
}

// Both fields are required in each reference, and indProc is turned into its layout code first. No
// maximum is tested for this collection.
void TNFeW::MontarProcRef() {
  const TprocRefCollection& ps = NFe.InfAdic.procRef;
  for (int i = 0; i < ps.Count(); ++i) {
    Gerador.AbrirFecharGrupo("procRef", "Z10");
    Gerador.EscreverCampo(tcTexto, "Z11", "nProc", 1, 60, 1, ps.Items(i).nProc,
                          "Identificador do processo ou ato concessório");
    Gerador.EscreverCampo(tcTexto, "Z12", "indProc", 1, 1, 1,
                          IndicadorProcessoParaCodigo(ps.Items(i).indProc),
                          "Indicador da origem do processo");
    Gerador.AbrirFecharGrupo("/procRef");
  }
}

// ---- exporta, compra, cana ---------------------------------------------------------------------

void TNFeW::MontarExporta() {
  // Writes the place of departure under the names of the layout in force: UFSaidaPais and
  // xLocExporta from 3.10 on, UFEmbarq and xLocEmbarq before it. The record keeps both pairs and
  // only the one for the current version is read, so values left in the other have no effect.
  const TExporta& e = NFe.exporta;
  const bool v310 = versao_ >= 3.10 - 1e-9;
  // Both choices are members of e, so the reference binds to the chosen string itself without a
  // copy and stays valid as long as NFe.exporta does.
  const std::string& uf = v310 ? e.UFSaidaPais : e.UFembarq;
  const std::string& local = v310 ? e.xLocExporta : e.xLocEmbarq;
  // One filled text is enough to open the group. With only the place given, the blank state is
  // still passed as required and still checked. A filled xLocDespacho alone does not open it.
  if (!preenchido(uf) && !preenchido(local)) return;
  const char* tagUF = v310 ? "UFSaidaPais" : "UFEmbarq";
  Gerador.AbrirFecharGrupo("exporta", "ZA01");
  Gerador.EscreverCampo(tcTexto, "ZA02", tagUF, 2, 2, 1, uf, kDscEmbarque);
  if (!SiglaUFValida(uf)) Gerador.AnotarAlerta("ZA02", tagUF, kDscEmbarque, kAlertaConteudoInvalido);
  Gerador.EscreverCampo(tcTexto, "ZA03", v310 ? "xLocExporta" : "xLocEmbarq", 1, 60, 1, local,
                        kDscLocEmbarque);
  if (v310) {
    Gerador.EscreverCampo(tcTexto, "ZA04", "xLocDespacho", 1, 60, 0, e.xLocDespacho,
                          "Local de Despacho");
  }
  Gerador.AbrirFecharGrupo("/exporta");
}

void TNFeW::MontarCompra() {
  const TCompra& c = NFe.compra;
  // The three texts are optional one by one, so an order number alone gives a compra group; with
  // none of them filled nothing is opened.
  if (!(preenchido(c.xNEmp) || preenchido(c.xPed) || preenchido(c.xCont))) return;
  Gerador.AbrirFecharGrupo("compra", "ZB01");
  Gerador.EscreverCampo(tcTexto, "ZB02", "xNEmp", 1, 22, 0, c.xNEmp, "Nota de Empenho");
  Gerador.EscreverCampo(tcTexto, "ZB03", "xPed", 1, 60, 0, c.xPed, "Pedido");
  Gerador.EscreverCampo(tcTexto, "ZB04", "xCont", 1, 60, 0, c.xCont, "Contrato");
  Gerador.AbrirFecharGrupo("/compra");
}

// forDia has to stand between ref and the quantities, and deduc between the quantities and the
// values, which is why both loops are called in the middle of the fields. Quantities and values
// are the stored ones: the daily supplies and the deductions are not added up here.
void TNFeW::MontarCana() {
  const TCana& c = NFe.cana;
  // The totals do not count as content: with safra and ref blank and both collections empty, a
  // filled qTotMes writes nothing.
  if (!(preenchido(c.safra) || preenchido(c.ref) || c.fordia.Count() > 0 || c.deduc.Count() > 0)) return;
  Gerador.AbrirFecharGrupo("cana", "ZC01");
  Gerador.EscreverCampo(tcTexto, "ZC02", "safra", 4, 9, 0, c.safra, "Identificação da safra");
  Gerador.EscreverCampo(tcTexto, "ZC03", "ref", 4, 9, 0, c.ref, "Mês e ano de referência");
  MontarForDia();
  Gerador.EscreverCampo(tcDecimal10, "ZC07", "qTotMes", 1, 21, 1, c.qTotMes, "Quantidade Total do Mês");
  Gerador.EscreverCampo(tcDecimal10, "ZC08", "qTotAnt", 1, 21, 1, c.qTotAnt, "Quantidade Total Anterior");
  Gerador.EscreverCampo(tcDecimal10, "ZC09", "qTotGer", 1, 21, 1, c.qTotGer, "Quantidade Total Geral");
  MontarDeduc();
  Gerador.EscreverCampo(tcDecimal2, "ZC13", "vFor", 1, 15, 1, c.vFor, "Valor dos Fornecimentos");
  Gerador.EscreverCampo(tcDecimal2, "ZC14", "vTotDed", 1, 15, 1, c.vTotDed, "Valor Total da Dedução");
  Gerador.EscreverCampo(tcDecimal2, "ZC15", "vLiqFor", 1, 15, 1, c.vLiqFor,
                        "Valor Líquido dos Fornecimentos");
  Gerador.AbrirFecharGrupo("/cana");
}

// The limit of 31 matches the longest month. The days go out in the order in which they are
// stored, without sorting.
void TNFeW::MontarForDia() {
  const TForDiaCollection& ds = NFe.cana.fordia;
  if (ds.Count() > 31) AlertarMaximo("ZC04", "forDia", "Grupo de Fornecimento diário de cana", 31);
  for (int i = 0; i < ds.Count(); ++i) {
    // The day is an attribute, so day 5 opens as forDia dia="5", and the quantity is the only
    // child of the group.
    Gerador.AbrirFecharGrupo("forDia dia=\"" + std::to_string(ds.Items(i).dia) + "\"", "ZC04");
    Gerador.EscreverCampo(tcDecimal10, "ZC06", "qtde", 11, 21, 1, ds.Items(i).qtde, "Quantidade");
    Gerador.AbrirFecharGrupo("/forDia");
  }
}

// Eleven deductions raise the alert before the first is written, and then all eleven follow.
// Description and value are both required in each.
void TNFeW::MontarDeduc() {
  const TDeducCollection& ds = NFe.cana.deduc;
  if (ds.Count() > 10) AlertarMaximo("ZC10", "deduc", "Grupo de Deduções – Taxas e Contribuições", 10);
  for (int i = 0; i < ds.Count(); ++i) {
    Gerador.AbrirFecharGrupo("deduc", "ZC10");
    Gerador.EscreverCampo(tcTexto, "ZC11", "xDed", 1, 60, 1, ds.Items(i).xDed, "Descrição da Dedução");
    Gerador.EscreverCampo(tcDecimal2, "ZC12", "vDed", 1, 15, 1, ds.Items(i).vDed, "Valor da Dedução");
    Gerador.AbrirFecharGrupo("/deduc");
  }
}

// ---- municipalities ----------------------------------------------------------------------------

void TNFeW::AjustarMunicipio(std::string& UF, std::string& xMun, int& cMun, int cPais) const {
  // The three references are changed in place. Outside country 1058 the code, the name and the
  // state are replaced together, so they cannot disagree. This must come before the lookup,
  // because NomeDoMunicipio returns at once for CodigoMunicipioExterior and no file is opened for
  // a foreign address.
  if (cPais != 1058) {
    cMun = CodigoMunicipioExterior;
    xMun = NomeMunicipioExterior;
    UF = SiglaUFExterior;
  }
  // For an address at home only the name can change; the state picks the file and the code picks
  // the line.
  xMun = NomeDoMunicipio(xMun, UF, cMun);
}

// Finds the name for a municipality code in the text file of its state, read from the start on
// each call. With the option off, the file not opened, the code absent or the name blank, it
// returns the xMun it was given, so a failed lookup does not wipe out a name.
std::string TNFeW::NomeDoMunicipio(const std::string& xMun, const std::string& UF, int cMun) const {
  if (!Opcoes.NormatizarMunicipios || cMun == CodigoMunicipioExterior) return xMun;
  // The state becomes a two-digit number in the file name: code 35 gives MunIBGE-UF35.txt. The
  // folder is joined without a separator, so PathArquivoMunicipios must already end in one.
  const std::string arquivo = Opcoes.PathArquivoMunicipios + "MunIBGE-UF" +
                              InteiroComZeros(CodigoDaSiglaUF(UF), 2) + ".txt";
  // Binary mode hands over the bytes as they are on disk and leaves the character set to the
  // conversion below. getline then removes only the line feed.
  std::ifstream f(arquivo, std::ios::binary);
  if (!f) return xMun;
  const std::string codigo = std::to_string(cMun);
  std::string linha;
  while (std::getline(f, linha)) {
    // The code is looked for anywhere in the line, and what is left after removing it is the name:
    // "3550308 São Paulo" leaves " São Paulo", which is then trimmed.
    const std::size_t p = linha.find(codigo);
    if (p == std::string::npos) continue;
    linha.erase(p, codigo.size());
    // A file kept in the single-byte code page is read as Latin-1.
    const std::string nome = TextoDosCaracteres(CaracteresDoTexto(Aparar(linha)));
    // The search ends at the first line that holds the code, even if no name stands beside it; the
    // given name is kept in that case.
    return nome.empty() ? xMun : nome;
  }
  return xMun;
}

}  // namespace nfe
