// The ICMS group of an item: the tax regime chooses the CST or the CSOSN path, the CST is remapped
// to the partition and retained-ST situations where the values ask for it, and each situation
// writes its own inner group with its elements in layout order.
#include "norvane/nfe_model/TNFe.h"
#include "norvane/nfe_model/TNFeW.h"
#include "norvane/nfe_model/TNFeWDescricoes.h"

namespace nfe {

namespace {

// These texts go to the element writer as the last argument of each field, to name the field in an
// alert; they are not part of the element itself.
constexpr const char* kDscOrig = "Origem da mercadoria";
constexpr const char* kDscCSOSN = "Código de Situação da Operação – Simples Nacional";
constexpr const char* kDscModBC = "Modalidade de determinação da BC do ICMS";
constexpr const char* kDscPRedBC = "Percentual da Redução de BC";
constexpr const char* kDscPICMS = "Alíquota do imposto";
constexpr const char* kDscVICMS = "Valor do ICMS";
constexpr const char* kDscModBCST = "Modalidade de determinação da BC do ICMS ST";
constexpr const char* kDscPMVAST = "Percentual da margem de valor Adicionado do ICMS ST";
constexpr const char* kDscPRedBCST = "Percentual da Redução de BC do ICMS ST";
constexpr const char* kDscVBCST = "Valor da BC do ICMS ST";
constexpr const char* kDscPICMSST = "Alíquota do imposto do ICMS ST";
constexpr const char* kDscVICMSST = "Valor do ICMS Substituição Tributaria";
constexpr const char* kDscPBCOp = "Percentual da BC operação própria";
constexpr const char* kDscUFST = "UF para qual é devido o ICMS ST";
constexpr const char* kDscDeson = "Valor do ICMS Desoneração";
constexpr const char* kDscMotDes = "Motivo da desoneração do ICMS";
constexpr const char* kDscVBCSTRet = "Valor da BC do ICMS ST Retido";
constexpr const char* kDscVICMSSTRet = "Valor do ICMS Substituição Tributaria Retido";
constexpr const char* kDscPCredSN = "Alíquota aplicável de cálculo do crédito (Simples Nacional).";
constexpr const char* kDscVCredSN =
    "Valor crédito do ICMS que pode ser aproveitado nos termos do art. 23 da LC 123 (Simples "
    "Nacional)";

// Suffix of the inner group that carries a CST ("ICMS" + suffix).
std::string SufixoDoGrupo(TdfeCSTIcms cst) {
  // Situations 40, 41 and 50 share one group, and both partition situations share "ICMSPart", so
  // the group name alone does not identify the situation; the CST element inside it does. The
  // retained ST of 41 goes to "ICMSST".
  switch (cst) {
    case cst00: return "00";
    case cst10: return "10";
    case cst20: return "20";
    case cst30: return "30";
    case cst40:
    case cst41:
    case cst50: return "40";
    case cst51: return "51";
    case cst60: return "60";
    case cst70: return "70";
    case cst80: return "80";
    case cst81: return "81";
    case cst90: return "90";
    case cstPart10:
    case cstPart90: return "Part";
    case cstRep41: return "ST";
    default: return "";
  }
}

}  // namespace

// Writes straight from the item's values and calculates no tax. It relies on MontarXml having set
// versao_ and the four-decimal switch first, since both decide formats and which elements appear.
// The item is held by non-const reference because the CST path stores the remapped situation back
// in the document.
void TNFeW::MontarICMS(int i) {
  TICMS& icms = NFe.Det.Items(i).Imposto.ICMS;
  // The small tolerance lets a version that comes out a hair under 3.00 or 3.10 as a double still
  // count as that layout.
  const bool v300 = versao_ >= 3.00 - 1e-9;
  const bool v310 = versao_ >= 3.10 - 1e-9;
  // Rates follow the layout: two decimals with a limit of 5 below 3.10, four decimals with a limit
  // of 7 from 3.10 on.
  const TTipoCampo tAliq = TipoAliquota();
  const int mAliq = MaxAliquota();
  TGerador& g = Gerador;

  // The occurrence argument is 1 where the group requires the element and 0 where it is optional.
  auto aliquota = [&](const char* id, const char* tag, int ocorrencia, const plat::Decimal& v,
                      const char* dsc) { g.EscreverCampo(tAliq, id, tag, 1, mAliq, ocorrencia, v, dsc); };
  // Amounts keep two decimals in every layout, unlike the rates.
  auto valor = [&](const char* id, const char* tag, int ocorrencia, const plat::Decimal& v,
                   const char* dsc) { g.EscreverCampo(tcDecimal2, id, tag, 1, 15, ocorrencia, v, dsc); };
  auto orig = [&] {
    g.EscreverCampo(tcTexto, "N11", "orig", 1, 1, 1, OrigemMercadoriaParaCodigo(icms.orig), kDscOrig);
  };
  // The occurrence is a parameter because group 51 treats the base mode as optional while the
  // other groups require it.
  auto modBC = [&](int ocorrencia) {
    g.EscreverCampo(tcTexto, "N13", "modBC", 1, 1, ocorrencia, DeterminacaoBaseIcmsParaCodigo(icms.modBC),
                    kDscModBC);
  };
  // Kept apart from the ST block because group 90 writes its own variant of that block and needs
  // only this first element in common.
  auto modBCST = [&] {
    g.EscreverCampo(tcTexto, "N18", "modBCST", 1, 1, 1,
                    DeterminacaoBaseIcmsSTParaCodigo(icms.modBCST), kDscModBCST);
  };
  // vICMSDeson and motDesICMS with the ids of the group.
  auto desoneracao = [&](const char* idValor, const char* idMotivo) {
    // The ids vary since the same pair sits at a different place in each group. Callers test for
    // an amount above zero first, as both elements are passed as required.
    valor(idValor, "vICMSDeson", 1, icms.vICMSDeson, kDscDeson);
    g.EscreverCampo(tcTexto, idMotivo, "motDesICMS", 1, 2, 1,
                    MotivoDesoneracaoICMSParaCodigo(icms.motDesICMS), kDscMotDes);
  };
  // The ST block shared by the groups 10, 30 and 70 and by the Simples Nacional groups 201, 202.
  auto blocoST = [&] {
    // Also used by 203, 900 and the partition of 10. Only the margin and the base reduction are
    // optional.
    modBCST();
    aliquota("N19", "pMVAST", 0, icms.pMVAST, kDscPMVAST);
    aliquota("N20", "pRedBCST", 0, icms.pRedBCST, kDscPRedBCST);
    valor("N21", "vBCST", 1, icms.vBCST, kDscVBCST);
    aliquota("N22", "pICMSST", 1, icms.pICMSST, kDscPICMSST);
    valor("N23", "vICMSST", 1, icms.vICMSST, kDscVICMSST);
  };
  // The own-operation block of the groups 90 and 900, written when vBC or vICMS is above zero.
  auto blocoProprio = [&] {
    // Here vBC comes before pRedBC, the reverse of groups 20 and 70. The layout fixes the sequence
    // of elements, so these lines must not be sorted by id or merged with those groups.
    modBC(1);
    valor("N15", "vBC", 1, icms.vBC, descricao::kVBC);
    aliquota("N14", "pRedBC", 0, icms.pRedBC, kDscPRedBC);
    aliquota("N16", "pICMS", 1, icms.pICMS, kDscPICMS);
    valor("N17", "vICMS", 1, icms.vICMS, kDscVICMS);
  };
  auto creditoSN = [&] {
    aliquota("N29", "pCredSN", 1, icms.pCredSN, kDscPCredSN);
    valor("N30", "vCredICMSSN", 1, icms.vCredICMSSN, kDscVCredSN);
  };

  g.AbrirFecharGrupo("ICMS", "N01");

  // Only this regime value takes the CSOSN path; icms.CST is neither read nor remapped on it.
  if (NFe.Emit.CRT == crtSimplesNacional) {
    const std::string grupo = "ICMSSN" + CSOSNIcmsParaGrupo(icms.CSOSN);
    g.AbrirFecharGrupo(grupo, "N" + CSOSNIcmsParaIdLayout(icms.CSOSN));
    orig();
    g.EscreverCampo(tcTexto, "N12a", "CSOSN", 3, 3, 1, CSOSNIcmsParaCodigo(icms.CSOSN), kDscCSOSN);
    switch (icms.CSOSN) {
      case csosn101:
        creditoSN();
        break;
      case csosn201:
        blocoST();
        creditoSN();
        break;
      case csosn202:
      case csosn203:
        blocoST();
        break;
      case csosn500:
        // One value above zero brings out both elements: a base of 0 with a tax of 12.50 writes
        // the pair, while two zeros leave only origin and CSOSN.
        if (icms.vBCSTRet > 0 || icms.vICMSSTRet > 0) {
          valor("N26", "vBCSTRet", 1, icms.vBCSTRet, kDscVBCSTRet);
          valor("N27", "vICMSSTRet", 1, icms.vICMSSTRet, kDscVICMSSTRet);
        }
        break;
      case csosn900:
        // The three blocks are independent. With vBC 100, vICMS 18 and the rest zero, only the
        // own-operation block appears. The credit depends on its rate alone, not on its amount.
        if (icms.vBC > 0 || icms.vICMS > 0) blocoProprio();
        if (icms.vBCST > 0 || icms.vICMSST > 0) blocoST();
        if (icms.pCredSN > 0) creditoSN();
        break;
      default:  // 102, 103, 300, 400 and the empty situation: origin and CSOSN only
        break;
    }
    // This path returns early, so it has to close the inner and outer groups itself.
    g.AbrirFecharGrupo("/" + grupo);
    g.AbrirFecharGrupo("/ICMS");
    return;
  }

  // Normal regime (also above the Simples Nacional revenue limit): the CST path.
  if (icms.CST == cst41 && (!icms.vBCSTRet.isZero() || !icms.vICMSSTRet.isZero() ||
                            !icms.vBCSTDest.isZero() || !icms.vICMSSTDest.isZero())) {
    // The change stays in the document after writing. A second run finds the situation already
    // remapped and produces the same group.
    icms.CST = cstRep41;
  }
  // Either value is enough: CST 10 with UFST "SP" and pBCOp 0 becomes the partition. This must be
  // settled before the group name is built, or the item would land in "ICMS10".
  const bool partilha = !icms.UFST.empty() || !icms.pBCOp.isZero();
  if (icms.CST == cst10 && partilha) icms.CST = cstPart10;
  if (icms.CST == cst90 && partilha) icms.CST = cstPart90;

  const std::string grupo = "ICMS" + SufixoDoGrupo(icms.CST);
  g.AbrirFecharGrupo(grupo, "N" + CSTIcmsParaIdLayout(icms.CST));
  orig();
  // A remapped situation shares its code with the plain one, which is why the reader's CSTLido has
  // to tell them apart by the values.
  g.EscreverCampo(tcTexto, "N12", "CST", 2, 2, 1, CSTIcmsParaCodigo(icms.CST), descricao::kCST);

  switch (icms.CST) {
    case cst00:
      modBC(1);
      valor("N15", "vBC", 1, icms.vBC, descricao::kVBC);
      aliquota("N16", "pICMS", 1, icms.pICMS, kDscPICMS);
      valor("N17", "vICMS", 1, icms.vICMS, kDscVICMS);
      break;

    case cst10:
    case cstPart10:
      modBC(1);
      valor("N15", "vBC", 1, icms.vBC, descricao::kVBC);
      if (icms.CST == cstPart10) {
        // In the partition the reduction follows vBC and keeps two decimals even in layout 3.10.
        g.EscreverCampo(tcDecimal2, "N14", "pRedBC", 1, 5, 0, icms.pRedBC, kDscPRedBC);
      }
      aliquota("N16", "pICMS", 1, icms.pICMS, kDscPICMS);
      valor("N17", "vICMS", 1, icms.vICMS, kDscVICMS);
      blocoST();
      if (icms.CST == cstPart10) {
        // pBCOp precedes UFST although its id is the higher one.
        aliquota("N25", "pBCOp", 1, icms.pBCOp, kDscPBCOp);
        g.EscreverCampo(tcTexto, "N24", "UFST", 2, 2, 1, icms.UFST, kDscUFST);
      }
      break;

    case cst20:
      modBC(1);
      aliquota("N14", "pRedBC", 1, icms.pRedBC, kDscPRedBC);
      valor("N15", "vBC", 1, icms.vBC, descricao::kVBC);
      aliquota("N16", "pICMS", 1, icms.pICMS, kDscPICMS);
      valor("N17", "vICMS", 1, icms.vICMS, kDscVICMS);
      if (v310 && icms.vICMSDeson > 0) desoneracao("N17a", "N17b");
      break;

    case cst30:
      blocoST();
      if (v310 && icms.vICMSDeson > 0) desoneracao("N23a", "N23b");
      break;

    case cst40:
    case cst41:
    case cst50:
      // From 3.10 a relieved amount goes in vICMSDeson with its reason. Otherwise vICMS carries
      // the amount, and the reason follows only if it is above zero: in layout 2.00, vICMS 30
      // gives both, vICMS 0 gives no reason.
      if (v310 && icms.vICMSDeson > 0) {
        desoneracao("N13a", "N13b");
      } else {
        valor("N17", "vICMS", 0, icms.vICMS, kDscVICMS);
        if (icms.vICMS > 0) {
          g.EscreverCampo(tcTexto, "N28", "motDesICMS", 1, 1, 0,
                          MotivoDesoneracaoICMSParaCodigo(icms.motDesICMS), kDscMotDes);
        }
      }
      break;

    case cst51:
      // Every field here is optional, so a deferral can be given in part; the operation, deferred
      // and due amounts are written as supplied, without checking that they agree.
      modBC(0);
      aliquota("N14", "pRedBC", 0, icms.pRedBC, kDscPRedBC);
      valor("N15", "vBC", 0, icms.vBC, descricao::kVBC);
      aliquota("N16", "pICMS", 0, icms.pICMS, kDscPICMS);
      valor("N16a", "vICMSOp", 0, icms.vICMSOp, kDscVICMS);
      aliquota("N16b", "pDif", 0, icms.pDif, kDscPICMS);
      valor("N16c", "vICMSDif", 0, icms.vICMSDif, kDscVICMS);
      valor("N17", "vICMS", 0, icms.vICMS, kDscVICMS);
      break;

    case cst60:
      // The layout version reads 2.00 at the least, so the retained pair is the one written.
      if (icms.vBCSTRet > 0 || icms.vICMSSTRet > 0) {
        valor("N26", "vBCSTRet", 1, icms.vBCSTRet, kDscVBCSTRet);
        valor("N27", "vICMSSTRet", 1, icms.vICMSSTRet, kDscVICMSSTRet);
      }
      break;

    case cst70:
      modBC(1);
      aliquota("N14", "pRedBC", 1, icms.pRedBC, kDscPRedBC);
      valor("N15", "vBC", 1, icms.vBC, descricao::kVBC);
      aliquota("N16", "pICMS", 1, icms.pICMS, kDscPICMS);
      valor("N17", "vICMS", 1, icms.vICMS, kDscVICMS);
      blocoST();
      if (v300 && icms.vICMSDeson > 0) desoneracao("N23a", "N23b");
      break;

    case cst90:
    case cstPart90:
      if (icms.vBC > 0 || icms.vICMS > 0) blocoProprio();
      if (icms.vBCST > 0 || icms.vICMSST > 0) {
        // Not the shared ST block, because the margin keeps two decimals here in every layout
        // while the other rates follow the version.
        modBCST();
        g.EscreverCampo(tcDecimal2, "N19", "pMVAST", 1, 5, 0, icms.pMVAST, kDscPMVAST);
        aliquota("N20", "pRedBCST", 0, icms.pRedBCST, kDscPRedBCST);
        valor("N21", "vBCST", 1, icms.vBCST, kDscVBCST);
        aliquota("N22", "pICMSST", 1, icms.pICMSST, kDscPICMSST);
        valor("N23", "vICMSST", 1, icms.vICMSST, kDscVICMSST);
      }
      // Plain 90 may end with the relief pair; the partition instead ends with its own share and
      // state, both required.
      if (icms.CST == cst90) {
        if (v310 && icms.vICMSDeson > 0) desoneracao("N23a", "N23b");
      } else {
        aliquota("N25", "pBCOp", 1, icms.pBCOp, kDscPBCOp);
        g.EscreverCampo(tcTexto, "N24", "UFST", 2, 2, 1, icms.UFST, kDscUFST);
      }
      break;

    case cstRep41:
      // All four are required, so a single non-zero value that caused the remap brings the other
      // three along, even as zeros.
      valor("N26", "vBCSTRet", 1, icms.vBCSTRet, "BC do ICMS ST retido");
      valor("N27", "vICMSSTRet", 1, icms.vICMSSTRet, kDscVICMSSTRet);
      valor("N31", "vBCSTDest", 1, icms.vBCSTDest, "BC do ICMS ST da UF de destino");
      valor("N32", "vICMSSTDest", 1, icms.vICMSSTDest, "BC do ICMS ST da UF de destino");
      break;

    default:  // 80, 81 and the situations without a group of their own: origin and CST only
      break;
  }

  g.AbrirFecharGrupo("/" + grupo);
  g.AbrirFecharGrupo("/ICMS");
}

}  // namespace nfe
