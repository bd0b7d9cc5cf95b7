// The tax groups of an item other than ICMS: IPI, II, PIS and PIS-ST, COFINS and COFINS-ST, ISSQN,
// and the returned-goods tax after the imposto group.
#include "norvane/nfe_model/TNFe.h"
#include "norvane/nfe_model/TNFeW.h"
#include "norvane/nfe_model/TNFeWDescricoes.h"
#include "norvane/nfe_model/dfeAuxiliar.h"

namespace nfe {

namespace {

// Writes one tax group per call for the item at index i, reading its values from NFe.Det and
// sending them to the shared Gerador. PIS and COFINS have the same structure, so their methods
// only gather values and ids and leave the choice of form to MontarContribuicao, or to
// MontarContribuicaoST for the substitution groups. IPI, II, ISSQN and the returned-goods group
// are written directly by their own methods. Several taxes can be stated by percentage or by
// quantity; when an item holds both, an alert is recorded and writing goes on. Most methods first
// test whether there is anything to write and return before opening a group.
constexpr const char* kDscQBCProd = "BC da CIDE";
constexpr const char* kDscVAliqProd = "Valor da alíquota (em reais)";
constexpr const char* kDscPPIS = "Alíquota do PIS (em percentual)";
constexpr const char* kDscPCOFINS = "Alíquota da COFINS (em percentual)";
constexpr const char* kAlertaPIS =
    "As TAG <vBC> e <pPIS> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>";
constexpr const char* kAlertaCOFINS =
    "As TAG <vBC> e <pCOFINS> não podem ser informadas em conjunto com as TAG <qBCProd> e "
    "<vAliqProd>";

// The group of a PIS or COFINS situation by its two-digit code.
enum class GrupoContribuicao { Aliquota, Quantidade, NaoTributado, Outras };

// The zero put in front lets an empty code be read as 0, which falls into Outras, where std::stoi
// would otherwise throw. It doesn't change a real code: 01 becomes 001 and gives 1, 08 becomes 008
// and gives 8, as the conversion is decimal. Codes such as 49 or 99 match none of the ranges and
// also end in Outras.
GrupoContribuicao GrupoDoCST(const std::string& codigo) {
  const int n = std::stoi("0" + codigo);
  if (n == 1 || n == 2) return GrupoContribuicao::Aliquota;
  if (n == 3) return GrupoContribuicao::Quantidade;
  if (n >= 4 && n <= 9) return GrupoContribuicao::NaoTributado;
  return GrupoContribuicao::Outras;
}

// The ids and texts that tell the PIS and COFINS groups apart.
struct Contribuicao {
  // The tables below fill these fields by position, and nearly all are plain strings. Swapping two
  // of them compiles without complaint and puts the wrong id or tag in the output, so a new field
  // must be added at the same place in both tables.
  const char* nome;  // "PIS" or "COFINS"
  const char* idGrupo;
  const char* idAliq;
  const char* idQtde;
  const char* idNT;
  const char* idOutr;
  const char* idCST;
  const char* idVBC;
  const char* idAliquota;
  const char* idQBCProd;
  const char* idVAliqProd;
  const char* idValor;
  const char* tagAliquota;
  const char* tagValor;
  const char* dscAliquota;
  const char* dscValor;
  const char* alerta;
};

// The ids are not in rising order: idQBCProd and idVAliqProd are Q10 and Q11, while idValor, which
// comes after them in the struct, is Q09. In the COFINS table the same three run on as S09, S10
// and S11.
constexpr Contribuicao kPIS{"PIS",  "Q01",  "Q02",     "Q03",  "Q04",    "Q05",     "Q06",  "Q07",   "Q08",
                            "Q10",  "Q11",  "Q09",     "pPIS", "vPIS",   kDscPPIS,  descricao::kVPIS, kAlertaPIS};
constexpr Contribuicao kCOFINS{"COFINS", "S01",     "S02",     "S03",       "S04",       "S05",
                               "S06",    "S07",     "S08",     "S09",       "S10",       "S11",
                               "pCOFINS", "vCOFINS", kDscPCOFINS, descricao::kVCOFINS, kAlertaCOFINS};

// Filled by position in MontarPIS and MontarCOFINS. The five decimals share one type, so their
// order (base, rate, amount, quantity, amount per unit) is not checked by the compiler.
struct ValoresContribuicao {
  std::string CST;
  plat::Decimal vBC, aliquota, valor, qBCProd, vAliqProd;
};

// Writes the PIS or the COFINS group of an item.
void MontarContribuicao(TGerador& g, TTipoCampo tAliq, int mAliq, int modelo,
                        const Contribuicao& c, const ValoresContribuicao& v) {
  // The situation code alone picks the subgroup; the amounts matter only for choosing the form
  // inside Outras and for the omission below.
  const GrupoContribuicao grupo = GrupoDoCST(v.CST);
  // For model 65 a contribution with nothing but zeros is left out, unless its code is one of the
  // untaxed ones, which never carry amounts and would otherwise always vanish. Other models write
  // the group even when everything is zero.
  if (modelo == 65 && v.vBC.isZero() && v.aliquota.isZero() && v.valor.isZero() &&
      v.qBCProd.isZero() && v.vAliqProd.isZero() && grupo != GrupoContribuicao::NaoTributado) {
    return;
  }
  const std::string nome(c.nome);
  // The small writers below hold the fields the subgroups have in common. The order in which a
  // case calls them is the order of the elements: code first, then one of the two forms, then the
  // amount.
  auto cst = [&] { g.EscreverCampo(tcTexto, c.idCST, "CST", 2, 2, 1, v.CST, descricao::kCST); };
  auto formaAliquota = [&] {
    g.EscreverCampo(tcDecimal2, c.idVBC, "vBC", 1, 15, 1, v.vBC, descricao::kVBC);
    g.EscreverCampo(tAliq, c.idAliquota, c.tagAliquota, 1, mAliq, 1, v.aliquota, c.dscAliquota);
  };
  auto formaQuantidade = [&] {
    g.EscreverCampo(tcDecimal4, c.idQBCProd, "qBCProd", 1, 16, 1, v.qBCProd, kDscQBCProd);
    g.EscreverCampo(tcDecimal4, c.idVAliqProd, "vAliqProd", 1, 15, 1, v.vAliqProd, kDscVAliqProd);
  };
  auto valor = [&] { g.EscreverCampo(tcDecimal2, c.idValor, c.tagValor, 1, 15, 1, v.valor, c.dscValor); };

  g.AbrirFecharGrupo(nome, c.idGrupo);
  switch (grupo) {
    case GrupoContribuicao::Aliquota:
      g.AbrirFecharGrupo(nome + "Aliq", c.idAliq);
      cst();
      formaAliquota();
      valor();
      g.AbrirFecharGrupo("/" + nome + "Aliq");
      break;
    case GrupoContribuicao::Quantidade:
      g.AbrirFecharGrupo(nome + "Qtde", c.idQtde);
      cst();
      formaQuantidade();
      valor();
      g.AbrirFecharGrupo("/" + nome + "Qtde");
      break;
    case GrupoContribuicao::NaoTributado:
      // Untaxed situations carry the code alone, so values held in the record are not written.
      g.AbrirFecharGrupo(nome + "NT", c.idNT);
      cst();
      g.AbrirFecharGrupo("/" + nome + "NT");
      break;
    case GrupoContribuicao::Outras: {
      g.AbrirFecharGrupo(nome + "Outr", c.idOutr);
      // One value of a pair is enough to make its form count: a base of 100.00 with rate 0 gives
      // 100 > 0. Only in this subgroup can either form occur, so only here are the two compared.
      const bool porAliquota = v.aliquota + v.vBC > 0;
      const bool porQuantidade = v.vAliqProd + v.qBCProd > 0;
      if (porAliquota && porQuantidade) {
        g.AnotarAlerta(c.idOutr, nome + "Outr", "Grupo PIS outras operações", c.alerta);
      }
      cst();
      // Quantity wins when both forms are filled in. With base 100.00, rate 1.65 and both quantity
      // values zero, the percentage form is written; the same form, with zeros, serves when
      // neither is filled in, because the subgroup needs one of them.
      if (porQuantidade) {
        formaQuantidade();
      } else {
        formaAliquota();
      }
      valor();
      g.AbrirFecharGrupo("/" + nome + "Outr");
      break;
    }
  }
  g.AbrirFecharGrupo("/" + nome);
}

// Writes the PIS-ST or the COFINS-ST group(s) of an item.
void MontarContribuicaoST(TGerador& g, TTipoCampo tAliq, int mAliq, const char* nome,
                          const char* id, const char* ids[5], const char* tagAliquota,
                          const char* tagValor, const char* dscAliquota, const char* dscValor,
                          const char* dscAlerta, const char* alerta, const plat::Decimal& vBC,
                          const plat::Decimal& aliquota, const plat::Decimal& qBCProd,
                          const plat::Decimal& vAliqProd, const plat::Decimal& valor) {
  // An item without any positive value has no substitution group. The model plays no part here,
  // unlike in MontarContribuicao.
  if (!(vBC > 0 || aliquota > 0 || qBCProd > 0 || vAliqProd > 0 || valor > 0)) return;
  const bool porAliquota = aliquota + vBC > 0;
  const bool porQuantidade = vAliqProd + qBCProd > 0;
  const std::string grupo(nome);
  // Both forms are not reduced to one, as Outras does above: after the alert each writes a
  // complete group under the same name and id, and both carry the same amount.
  if (porAliquota && porQuantidade) g.AnotarAlerta(id, grupo, dscAlerta, alerta);
  if (porAliquota) {
    g.AbrirFecharGrupo(grupo, id);
    g.EscreverCampo(tcDecimal2, ids[0], "vBC", 1, 15, 1, vBC, descricao::kVBC);
    g.EscreverCampo(tAliq, ids[1], tagAliquota, 1, mAliq, 1, aliquota, dscAliquota);
    // The amount has the last of the five ids in both forms. The ids stand for base, rate,
    // quantity, amount per unit and amount; the parameter is really a pointer, so the compiler
    // doesn't check that a caller passes five.
    g.EscreverCampo(tcDecimal2, ids[4], tagValor, 1, 15, 1, valor, dscValor);
    g.AbrirFecharGrupo("/" + grupo);
  }
  if (porQuantidade) {
    g.AbrirFecharGrupo(grupo, id);
    g.EscreverCampo(tcDecimal4, ids[2], "qBCProd", 1, 16, 1, qBCProd, kDscQBCProd);
    g.EscreverCampo(tcDecimal4, ids[3], "vAliqProd", 1, 15, 1, vAliqProd, kDscVAliqProd);
    g.EscreverCampo(tcDecimal2, ids[4], tagValor, 1, 15, 1, valor, dscValor);
    g.AbrirFecharGrupo("/" + grupo);
  }
}

}  // namespace

// ---- IPI ---------------------------------------------------------------------------------------

void TNFeW::MontarIPI(int i) {
  // Not const, because an empty framing code is filled in further down and stays in the record.
  TDetCollectionItem& det = NFe.Det.Items(i);
  TIPI& ipi = det.Imposto.IPI;
  // Comparing ranges relies on the enumerators of each series being declared one after the other.
  // Codes 01 to 05 and 51 to 55 are untaxed; everything else is treated as taxed.
  const bool naoTributado = (ipi.CST >= ipi01 && ipi.CST <= ipi05) || (ipi.CST >= ipi51 && ipi.CST <= ipi55);
  // Untaxed items get an IPI group only if the option asks for it. Since this comes first, not
  // even a framing code brings the group back.
  if (naoTributado && !Opcoes.GerarTagIPIparaNaoTributado) return;
  // Recognises an item whose IPI was left untouched: no framing code, situation 00 and all amounts
  // zero. One value that differs, such as a framing code alone, is enough to have the group
  // written.
  if (ipi.cEnq.empty() && ipi.CST == ipi00 && ipi.vBC.isZero() && ipi.qUnid.isZero() &&
      ipi.vUnid.isZero() && ipi.pIPI.isZero() && ipi.vIPI.isZero()) {
    return;
  }
  TGerador& g = Gerador;
  g.AbrirFecharGrupo("IPI", "O01");
  g.EscreverCampo(tcTexto, "O02", "clEnq", 1, 5, 0, ipi.clEnq,
                  "Classe de enquadramento do IPI para Cigarros e Bebidas");
  g.EscreverCampo(tcTexto, "O03", "CNPJProd", 14, 14, 0, ipi.CNPJProd,
                  "CNPJ do produtor da mercadoria, quando diferente do emitente");
  g.EscreverCampo(tcTexto, "O04", "cSelo", 1, 60, 0, ipi.cSelo, "Código do selo");
  g.EscreverCampo(tcInteiro, "O05", "qSelo", 1, 12, 0, ipi.qSelo, "Quantidade de selo de controle");
  // The field is required and three characters long, so an empty code becomes 999. This must come
  // after the test above, which takes an empty code as a sign that there is no IPI.
  if (ipi.cEnq.empty()) ipi.cEnq = "999";
  g.EscreverCampo(tcTexto, "O06", "cEnq", 3, 3, 1, ipi.cEnq, "Código de Enquadramento Legal do IPI");
  if (naoTributado) {
    g.AbrirFecharGrupo("IPINT", "O08");
    g.EscreverCampo(tcTexto, "O09", "CST", 2, 2, 1, CstIpiParaCodigo(ipi.CST), descricao::kCST);
    g.AbrirFecharGrupo("/IPINT");
  } else {
    // Decides the form within IPITrib. If the unit values add up to more than zero they are used,
    // even when base and rate are filled in too; that case only adds the alert. With neither pair
    // filled in, base and rate are written as zeros.
    const bool porUnidade = ipi.vUnid + ipi.qUnid > 0;
    if (ipi.pIPI + ipi.vBC > 0 && porUnidade) {
      g.AnotarAlerta("O07", "IPITrib", "IPI Tributável",
                     "As TAG <vBC> e <pIPI> não podem ser informadas em conjunto com as TAG <qUnid> "
                     "e <vUnid>");
    }
    g.AbrirFecharGrupo("IPITrib", "O07");
    g.EscreverCampo(tcTexto, "O09", "CST", 2, 2, 1, CstIpiParaCodigo(ipi.CST), descricao::kCST);
    if (porUnidade) {
      g.EscreverCampo(tcDecimal4, "O11", "qUnid", 1, 16, 1, ipi.qUnid,
                      "Quantidade total na unidade padrão para tributação (somente para os produtos "
                      "tributados por unidade)");
      g.EscreverCampo(tcDecimal4, "O12", "vUnid", 1, 15, 1, ipi.vUnid, "Valor por Unidade Tributável");
    } else {
      g.EscreverCampo(tcDecimal2, "O10", "vBC", 1, 15, 1, ipi.vBC, descricao::kVBC);
      g.EscreverCampo(TipoAliquota(), "O13", "pIPI", 1, MaxAliquota(), 1, ipi.pIPI, "Alíquota do IPI");
    }
    // The amount closes either form, so it stands outside the choice.
    g.EscreverCampo(tcDecimal2, "O14", "vIPI", 1, 15, 1, ipi.vIPI,
                    "Valor do Imposto sobre Produtos Industrializados");
    g.AbrirFecharGrupo("/IPITrib");
  }
  g.AbrirFecharGrupo("/IPI");
}

// ---- II ----------------------------------------------------------------------------------------

void TNFeW::MontarII(int i) {
  const TDetCollectionItem& det = NFe.Det.Items(i);
  const TII& ii = det.Imposto.II;
  // An item whose CFOP starts with 3 gets the group even if all amounts are zero: 3102 writes four
  // zero fields, while 5102 with zeros writes nothing. The test for an empty CFOP must come first,
  // as front() is undefined on an empty string.
  if (!(ii.vBc > 0 || ii.vDespAdu > 0 || ii.vII > 0 || ii.vIOF > 0 ||
        (!det.Prod.CFOP.empty() && det.Prod.CFOP.front() == '3'))) {
    return;
  }
  Gerador.AbrirFecharGrupo("II", "P01");
  Gerador.EscreverCampo(tcDecimal2, "P02", "vBC", 1, 15, 1, ii.vBc, descricao::kVBC);
  Gerador.EscreverCampo(tcDecimal2, "P03", "vDespAdu", 1, 15, 1, ii.vDespAdu,
                        "Valor das despesas aduaneiras");
  Gerador.EscreverCampo(tcDecimal2, "P04", "vII", 1, 15, 1, ii.vII, "Valor do Imposto de Importação");
  Gerador.EscreverCampo(tcDecimal2, "P04", "vIOF", 1, 15, 1, ii.vIOF,
                        "Valor do Imposto sobre operações Financeiras");
  Gerador.AbrirFecharGrupo("/II");
}

// ---- PIS and COFINS ----------------------------------------------------------------------------

void TNFeW::MontarPIS(int i) {
  const TPIS& p = NFe.Det.Items(i).Imposto.PIS;
  // TipoAliquota and MaxAliquota supply the number format and the greatest length of the rate, so
  // PIS, COFINS, their substitution groups, IPI and ISSQN all write rates alike.
  MontarContribuicao(Gerador, TipoAliquota(), MaxAliquota(), NFe.Ide.modelo, kPIS,
                     {CstPisParaCodigo(p.CST), p.vBC, p.pPIS, p.vPIS, p.qBCProd, p.vAliqProd});
}

void TNFeW::MontarCOFINS(int i) {
  const TCOFINS& c = NFe.Det.Items(i).Imposto.COFINS;
  MontarContribuicao(Gerador, TipoAliquota(), MaxAliquota(), NFe.Ide.modelo, kCOFINS,
                     {CstCofinsParaCodigo(c.CST), c.vBC, c.pCOFINS, c.vCOFINS, c.qBCProd, c.vAliqProd});
}

void TNFeW::MontarPISST(int i) {
  const TPISST& p = NFe.Det.Items(i).Imposto.PISST;
  // Here the amount has the highest id, R06, and the order is the one MontarContribuicaoST
  // indexes. In the plain PIS table the amount's id comes before those of the quantity form.
  const char* ids[5] = {"R02", "R03", "R04", "R05", "R06"};
  MontarContribuicaoST(Gerador, TipoAliquota(), MaxAliquota(), "PISST", "R01", ids, "pPIS", "vPIS",
                       kDscPPIS, descricao::kVPIS, "Grupo PIS outras operações", kAlertaPIS, p.vBc, p.pPis,
                       p.qBCProd, p.vAliqProd, p.vPIS);
}

void TNFeW::MontarCOFINSST(int i) {
  const TCOFINSST& c = NFe.Det.Items(i).Imposto.COFINSST;
  const char* ids[5] = {"T02", "T03", "T04", "T05", "T06"};
  MontarContribuicaoST(Gerador, TipoAliquota(), MaxAliquota(), "COFINSST", "T01", ids, "pCOFINS",
                       "vCOFINS", kDscPCOFINS, descricao::kVCOFINS, "Grupo de COFINS Substituição Tributária",
                       kAlertaCOFINS, c.vBC, c.pCOFINS, c.qBCProd, c.vAliqProd, c.vCOFINS);
}

// ---- ISSQN -------------------------------------------------------------------------------------

void TNFeW::MontarISSQN(int i) {
  const TISSQN& s = NFe.Det.Items(i).Imposto.ISSQN;
  // A municipality or a service code is enough to make the group appear, even with all amounts at
  // zero. Everything inside can therefore be zero except what opened it.
  if (!(s.vBC > 0 || s.vAliq > 0 || s.vISSQN > 0 || s.cMunFG >= 1 || !s.cListServ.empty())) return;
  // The two flags split the layouts three ways: before 3.00 cSitTrib is written, from 3.10 on the
  // deductions and indicators are, and version 3.00 itself gets neither.
  const bool v300 = versao_ >= 3.00 - 1e-9;
  const bool v310 = versao_ >= 3.10 - 1e-9;
  TGerador& g = Gerador;
  g.AbrirFecharGrupo("ISSQN", "U01");
  g.EscreverCampo(tcDecimal2, "U02", "vBC", 1, 15, 1, s.vBC, "Valor da Base de Cálculo do ISSQN");
  g.EscreverCampo(TipoAliquota(), "U03", "vAliq", 1, MaxAliquota(), 1, s.vAliq, "Alíquota");
  g.EscreverCampo(tcDecimal2, "U04", "vISSQN", 1, 15, 1, s.vISSQN,
                  "Valor do Imposto sobre Serviço de Qualquer Natureza");
  g.EscreverCampo(tcInteiro, "U05", "cMunFG", 7, 7, 1, s.cMunFG, "Código do Município FG");
  if (!CodigoMunicipioValido(s.cMunFG)) {
    g.AnotarAlerta("U05", "cMunFG", "Código do Município FG", "Conteúdo inválido");
  }
  const char* dscLista = "Lista Prestação de Serviços";
  std::string codigoLista;
  if (v310) {
    g.EscreverCampo(tcTexto, "U06", "cListServ", 5, 5, 1, s.cListServ, dscLista);
    // Drops the separator in the third position so that both layouts are checked as the same
    // number: 14.01 gives 14 and 01, joined as 1401. The length test guards the second substr,
    // which throws when its start lies beyond the end of the string.
    codigoLista = s.cListServ.substr(0, 2) + (s.cListServ.size() > 3 ? s.cListServ.substr(3, 2) : "");
  } else {
    g.EscreverCampo(tcTexto, "U06", "cListServ", 3, 4, 1, s.cListServ, dscLista);
    codigoLista = s.cListServ;
  }
  if (Opcoes.ValidarListaServicos && !s.cListServ.empty()) {
    // Text that isn't all digits, or has ten or more of them, is passed on as item 0 instead of
    // going to std::stoi, which could throw. Nine digits always fit a 32-bit int. The value loses
    // leading zeros: 01.05 becomes 0105 and then 105.
    const int item = ApenasDigitos(codigoLista) && !codigoLista.empty() && codigoLista.size() < 10
                         ? std::stoi(codigoLista)
                         : 0;
    if (!ItemListaServicoValido(item)) g.AnotarAlerta("U06", "cListServ", dscLista, "Conteúdo inválido");
  }
  if (!v300) {
    g.EscreverCampo(tcTexto, "U07", "cSitTrib", 1, 1, 1, ISSQNcSitTribParaCodigo(s.cSitTrib),
                    "Código de Tributação do ISSQN");
  }
  // The amounts here are optional, but indISS and indIncentivo are required and so appear in every
  // ISSQN group from 3.10 on.
  if (v310) {
    g.EscreverCampo(tcDecimal2, "U07", "vDeducao", 1, 15, 0, s.vDeducao, "Valor da Dedução");
    g.EscreverCampo(tcDecimal2, "U08", "vOutro", 1, 15, 0, s.vOutro, "Valor Outras Deduções");
    g.EscreverCampo(tcDecimal2, "U09", "vDescIncond", 1, 15, 0, s.vDescIncond,
                    "Valor Desconto Incondicionado");
    g.EscreverCampo(tcDecimal2, "U10", "vDescCond", 1, 15, 0, s.vDescCond, "Valor Desconto Condicionado");
    g.EscreverCampo(tcDecimal2, "U12", "vISSRet", 1, 15, 0, s.vISSRet, "Valor Retenção ISS");
    g.EscreverCampo(tcTexto, "U13", "indISS", 1, 1, 1, IndISSParaCodigo(s.indISS),
                    "Indicador da Exigibilidade do ISS");
    g.EscreverCampo(tcTexto, "U14", "cServico", 1, 20, 0, s.cServico, "Código do Serviço");
    g.EscreverCampo(tcInteiro, "U15", "cMun", 1, 7, 0, s.cMun, "Código do Município");
    g.EscreverCampo(tcInteiro, "U16", "cPais", 1, 4, 0, s.cPais, "Código do País");
    g.EscreverCampo(tcTexto, "U17", "nProcesso", 1, 30, 0, s.nProcesso, "Número do Processo");
    g.EscreverCampo(tcTexto, "U18", "indIncentivo", 1, 1, 1, IndIncentivoParaCodigo(s.indIncentivo),
                    "Indicador de Incentivo Fiscal");
  }
  g.AbrirFecharGrupo("/ISSQN");
}

// ---- returned goods ----------------------------------------------------------------------------

void TNFeW::MontarImpostoDevol(int i) {
  // There is no test for empty values: each call writes the whole group, zeros included, so the
  // caller decides which items have one.
  const TDetCollectionItem& det = NFe.Det.Items(i);
  Gerador.AbrirFecharGrupo("impostoDevol", "U50");
  Gerador.EscreverCampo(tcDecimal2, "U51", "pDevol", 1, 5, 1, det.pDevol,
                        "Percentual da Mercadoria Devolvida");
  // This IPI group sits inside impostoDevol and holds only the returned amount. It shares its name
  // with the group from MontarIPI but has its own id and is independent of it.
  Gerador.AbrirFecharGrupo("IPI", "U60");
  Gerador.EscreverCampo(tcDecimal2, "U61", "vIPIDevol", 1, 15, 1, det.vIPIDevol,
                        "Valor do IPI Devolvido");
  Gerador.AbrirFecharGrupo("/IPI");
  Gerador.AbrirFecharGrupo("/impostoDevol");
}

}  // namespace nfe
