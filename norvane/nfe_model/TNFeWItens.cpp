// The items of the note: det with prod and its special groups (import declarations, exports,
// vehicles, medicines, weapons, fuel), the imposto header that calls the tax writers in layout
// order, and the additional information of the item.
#include "norvane/nfe_model/NfxDFeUtil.h"
#include "norvane/nfe_model/TNFe.h"
#include "norvane/nfe_model/TNFeW.h"
#include "norvane/nfe_model/TNFeWDescricoes.h"
#include "norvane/nfe_model/dfeAuxiliar.h"

namespace nfe {

namespace {

// Writes one det element for each item of NFe.Det into the shared Gerador, where the order of the
// calls becomes the order of the elements. MontarDet drives the loop and passes the item index
// down; each helper fetches its own part of the item again by that index, so the index must be
// valid. A group opened with AbrirFecharGrupo is closed by the call with a slash before its method
// returns, and a sub-group method must run while its parent is still open. Content checks only
// note an alert after the field is written; they do not drop the field or stop the note.
constexpr const char* kDscDrawback = "Número do Drawback";


}  // namespace

// nItem comes from the stored product and not from the loop index, so numbering the items is left
// to whoever fills the note. Each step appends to Gerador, which puts prod first, then imposto,
// the group for pDevol and infAdProd.
void TNFeW::MontarDet() {
  for (int i = 0; i < NFe.Det.Count(); ++i) {
    const TDetCollectionItem& det = NFe.Det.Items(i);
    // The attribute travels inside the group name, so item 3 opens as det nItem="3" while the
    // closing call names only /det. The value is a number turned into text, so nothing in it needs
    // escaping.
    Gerador.AbrirFecharGrupo("det nItem=\"" + std::to_string(det.Prod.nItem) + "\"", "H01");
    MontarProd(i);
    MontarImposto(i);
    // Only a positive pDevol brings this group in; with zero the item goes straight from imposto
    // to infAdProd.
    if (det.pDevol > 0) MontarImpostoDevol(i);
    // The calls above opened groups with identifiers of their own. infAdProd sits directly under
    // det, so the level is put back to H01 before it is written.
    Gerador.IDNivel = "H01";
    Gerador.EscreverCampo(tcTexto, "V01", "infAdProd", 1, 500, 0, det.infAdProd,
                          "Informações adicionais do Produto");
    Gerador.AbrirFecharGrupo("/det");
  }
  // The test comes after the loop and only warns: with 991 items all 991 are written and one alert
  // is added, while 990 pass without one.
  if (NFe.Det.Count() > 990) AlertarMaximo("H02", "nItem", descricao::kItem, 990);
}

// Keeps prod in one straight sequence, with the special groups called at the point where they
// belong between the plain fields. Moving a call moves its element in the XML, and the NF-e schema
// fixes that order. NVE, DI, detExport, med and arma are called without a test because their loops
// write nothing for an empty collection; veicProd and comb are single records and need a condition
// here.
void TNFeW::MontarProd(int i) {
  const TProd& p = NFe.Det.Items(i).Prod;
  Gerador.AbrirFecharGrupo("prod", "I01");
  Gerador.EscreverCampo(tcTexto, "I02", "cProd", 1, 60, 1, p.cProd, "Código do produto ou serviço");
  Gerador.EscreverCampo(tcTexto, "I03", "cEAN", 0, 14, 1, p.cEAN, "Código de Barra do Item");
  Gerador.EscreverCampo(tcTexto, "I04", "xProd", 1, 120, 1, p.xProd,
                        "Descrição do Produto ou Serviço");
  Gerador.EscreverCampo(tcTexto, "I05", "NCM", 2, 8, 1, p.NCM, "Código NCM");
  MontarNVE(i);
  Gerador.EscreverCampo(tcTexto, "I06", "EXTIPI", 2, 3, 0, p.EXTIPI, "EX_TIPI");
  // A CFOP may be kept with a separator, such as 5.102, while the field takes exactly four
  // positions, so it is reduced to its digits first: 5102.
  Gerador.EscreverCampo(tcEspecial, "I08", "CFOP", 4, 4, 1, SomenteDigitos(p.CFOP), "CFOP");
  Gerador.EscreverCampo(tcTexto, "I09", "uCom", 1, 6, 1, p.uCom, "Unidade Comercial");
  Gerador.EscreverCampo(tcDecimal4, "I10", "qCom", 0, 15, 1, p.qCom, "Quantidade Comercial");
  Gerador.EscreverCampo(tcDecimal10, "I10a", "vUnCom", 0, 21, 1, p.vUnCom,
                        "Valor Unitário de Comercialização");
  Gerador.EscreverCampo(tcDecimal2, "I11", "vProd", 0, 15, 1, p.vProd,
                        "Valor Total Bruto dos Produtos ou Serviços");
  Gerador.EscreverCampo(tcTexto, "I12", "cEANTrib", 0, 14, 1, p.cEANTrib,
                        "Código de Barra do Item Tributação");
  Gerador.EscreverCampo(tcTexto, "I13", "uTrib", 1, 6, 1, p.uTrib, "Unidade Tributável");
  Gerador.EscreverCampo(tcDecimal4, "I14", "qTrib", 0, 15, 1, p.qTrib, "Quantidade Tributável");
  Gerador.EscreverCampo(tcDecimal10, "I14a", "vUnTrib", 0, 21, 1, p.vUnTrib,
                        "Valor unitário de Tributação");
  Gerador.EscreverCampo(tcDecimal2, "I15", "vFrete", 0, 15, 0, p.vFrete, "Valor Total do Frete");
  Gerador.EscreverCampo(tcDecimal2, "I16", "vSeg", 0, 15, 0, p.vSeg, "Valor Total do Seguro");
  Gerador.EscreverCampo(tcDecimal2, "I17", "vDesc", 0, 15, 0, p.vDesc, "Valor do desconto");
  Gerador.EscreverCampo(tcDecimal2, "I17a", "vOutro", 0, 15, 0, p.vOutro,
                        "Outras Despesas Acessórias");
  Gerador.EscreverCampo(tcTexto, "I17b", "indTot", 1, 1, 1, IndicadorTotalParaCodigo(p.IndTot),
                        "Indicador de soma no total da NFe");
  MontarDI(i);
  MontarDetExport(i);
  Gerador.EscreverCampo(tcTexto, "I30", "xPed", 1, 15, 0, p.xPed, "Pedido");
  Gerador.EscreverCampo(tcInteiro, "I31", "nItemPed", 1, 6, 0, p.nItemPed,
                        "Item do Pedido de Compra da DI – adição");
  Gerador.EscreverCampo(tcTexto, "I70", "nFCI", 36, 36, 0, p.nFCI, "Número de Controle da FCI");
  // The chassis number alone decides whether the item is a vehicle: with chassi blank, the other
  // fields of veicProd are not written even if they are filled.
  if (DFeUtil::TextoPreenchido(p.veicProd.chassi)) MontarVeicProd(i);
  MontarMed(i);
  MontarArma(i);
  // Fuel is recognised by its product code; with 0 there is no comb group, whatever the remaining
  // fields of comb hold.
  if (p.comb.cProdANP > 0) MontarComb(i);
  const char* dscRecopi = "Número do RECOPI";
  Gerador.EscreverCampo(tcTexto, "L109", "nRECOPI", 20, 20, 0, p.nRECOPI, dscRecopi);
  // The number is optional, so blank text raises no alert here and only filled text goes to
  // NumeroRECOPIValido.
  if (DFeUtil::TextoPreenchido(p.nRECOPI) && !DFeUtil::NumeroRECOPIValido(p.nRECOPI)) {
    Gerador.AnotarAlerta("L109", "nRECOPI", dscRecopi, kAlertaConteudoInvalido);
  }
  Gerador.AbrirFecharGrupo("/prod");
}

// NVE has no group of its own: the tag is repeated once per entry directly inside prod, between
// NCM and EXTIPI. Nine entries give nine tags plus one alert, since the limit of 8 is tested after
// the loop.
void TNFeW::MontarNVE(int i) {
  const TNVECollection& nve = NFe.Det.Items(i).Prod.NVE;
  for (int j = 0; j < nve.Count(); ++j) {
    Gerador.EscreverCampo(tcTexto, "I05a", "NVE", 6, 6, 0, nve.Items(j).NVE,
                          "Nomenclatura de Valor Aduaneiro e Estatística");
  }
  if (nve.Count() > 8) AlertarMaximo("I05a", "NVE", descricao::kItem, 8);
}

// Writes one DI group per import declaration and lets MontarAdi add the additions of that
// declaration before closing it. Only the transport and intermediary fields depend on the layout
// version.
void TNFeW::MontarDI(int i) {
  const TDICollection& dis = NFe.Det.Items(i).Prod.DI;
  // The margin of 1e-9 lets a version that rounding left a hair under 3.00 still count as 3.00. At
  // 2.00 the fields I23a to I23e are left out; at 3.00 and 3.10 they are written.
  const bool v300 = versao_ >= 3.00 - 1e-9;
  for (int j = 0; j < dis.Count(); ++j) {
    const TDICollectionItem& di = dis.Items(j);
    Gerador.AbrirFecharGrupo("DI", "I18");
    const char* dscDI = "Numero do Documento de Importação DI/DSI/DA";
    Gerador.EscreverCampo(tcTexto, "I19", "nDI", 1, 12, 1, di.nDi, dscDI);
    // Checked without asking first whether the text is filled, unlike the drawback number, because
    // nDI is passed as a required field.
    if (!DFeUtil::NumeroDIValido(di.nDi)) Gerador.AnotarAlerta("I19", "nDI", dscDI, kAlertaConteudoInvalido);
    Gerador.EscreverCampo(tcData, "I20", "dDI", 10, 10, 1, di.dDi, "Data de registro da DI/DSI/DA");
    Gerador.EscreverCampo(tcTexto, "I21", "xLocDesemb", 1, 60, 1, di.xLocDesemb,
                          "Local de Desembaraço");
    const char* dscUFDesemb = "Sigla da UF onde ocorreu o Desembaraço Aduaneiro";
    Gerador.EscreverCampo(tcTexto, "I22", "UFDesemb", 2, 2, 1, di.UFDesemb, dscUFDesemb);
    if (!SiglaUFValida(di.UFDesemb)) {
      Gerador.AnotarAlerta("I22", "UFDesemb", dscUFDesemb, kAlertaConteudoInvalido);
    }
    Gerador.EscreverCampo(tcData, "I23", "dDesemb", 10, 10, 1, di.dDesemb,
                          "Data do Desembaraço Aduaneiro");
    if (v300) {
      Gerador.EscreverCampo(tcTexto, "I23a", "tpViaTransp", 2, 2, 1,
                            TipoViaTranspParaCodigo(di.tpViaTransp),
                            "Via de Transporte Internacional");
      // The argument before the value tells whether the field is required. AFRMM is a charge on
      // sea freight, so it is 1 for tvMaritima and 0 for the other routes.
      Gerador.EscreverCampo(tcDecimal2, "I23b", "vAFRMM", 0, 15, di.tpViaTransp == tvMaritima ? 1 : 0,
                            di.vAFRMM, "Valor da AFRMM");
      Gerador.EscreverCampo(tcTexto, "I23c", "tpIntermedio", 1, 1, 1,
                            TipoIntermedioParaCodigo(di.tpIntermedio), "Forma de Importação");
      Gerador.EscreverCampo(tcTexto, "I23d", "CNPJ", 14, 14, 0, di.CNPJ, "CNPJ(MF)");
      Gerador.EscreverCampo(tcTexto, "I23e", "UFTerceiro", 2, 2, 0, di.UFTerceiro, descricao::kUF);
      // A declaration may have no third party, so the state is checked only when it is filled.
      if (DFeUtil::TextoPreenchido(di.UFTerceiro) && !SiglaUFValida(di.UFTerceiro)) {
        Gerador.AnotarAlerta("I23e", "UFTerceiro", descricao::kUF, kAlertaConteudoInvalido);
      }
    }
    Gerador.EscreverCampo(tcTexto, "I24", "cExportador", 1, 60, 1, di.cExportador,
                          "Código do exportador");
    // Has to run before /DI, because the adi groups are children of this declaration; j tells
    // MontarAdi which one it is.
    MontarAdi(i, j);
    Gerador.AbrirFecharGrupo("/DI");
  }
  if (dis.Count() > 100) AlertarMaximo("I18", "DI", descricao::kItem, 100);
}

// Takes two indexes, i for the item and j for the declaration within it. The limit of 100 is
// therefore counted for each declaration apart: two declarations with 60 additions each raise no
// alert, one with 101 does.
void TNFeW::MontarAdi(int i, int j) {
  const TAdiCollection& adis = NFe.Det.Items(i).Prod.DI.Items(j).adi;
  for (int k = 0; k < adis.Count(); ++k) {
    const TAdiCollectionItem& a = adis.Items(k);
    Gerador.AbrirFecharGrupo("adi", "I25");
    Gerador.EscreverCampo(tcInteiro, "I26", "nAdicao", 1, 3, 1, a.nAdicao, "Numero da Adição");
    Gerador.EscreverCampo(tcInteiro, "I27", "nSeqAdic", 1, 3, 1, a.nSeqAdi,
                          "Numero seqüencial do item dentro da adição");
    Gerador.EscreverCampo(tcTexto, "I28", "cFabricante", 1, 60, 1, a.cFabricante, "Fabricante");
    Gerador.EscreverCampo(tcDecimal2, "I29", "vDescDI", 0, 15, 0, a.vDescDI,
                          "Valor do desconto do item da DI – adição");
    Gerador.EscreverCampo(tcTexto, "I29a", "nDraw", 9, 11, 0, a.nDraw, kDscDrawback);
    // The drawback number is optional, so blank text skips the check.
    if (DFeUtil::TextoPreenchido(a.nDraw) && !DFeUtil::NumeroDrawbackValido(a.nDraw)) {
      Gerador.AnotarAlerta("I29a", "nDraw", kDscDrawback, kAlertaConteudoInvalido);
    }
    Gerador.AbrirFecharGrupo("/adi");
  }
  if (adis.Count() > 100) AlertarMaximo("I25", "adi", descricao::kItem, 100);
}

// Each entry gives one detExport group, which can carry a drawback number, an indirect export or
// both. The drawback number is a plain optional field, while the export data has a nested group
// with its own condition.
void TNFeW::MontarDetExport(int i) {
  const TdetExportCollection& exps = NFe.Det.Items(i).Prod.detExport;
  for (int j = 0; j < exps.Count(); ++j) {
    const TdetExportCollectionItem& e = exps.Items(j);
    Gerador.AbrirFecharGrupo("detExport", "I50");
    Gerador.EscreverCampo(tcTexto, "I51", "nDraw", 9, 11, 0, e.nDraw, kDscDrawback);
    if (DFeUtil::TextoPreenchido(e.nDraw) && !DFeUtil::NumeroDrawbackValido(e.nDraw)) {
      Gerador.AnotarAlerta("I51", "nDraw", kDscDrawback, kAlertaConteudoInvalido);
    }
    // The registration number decides on exportInd: without nRE, the key and the quantity of the
    // entry are not written.
    if (!e.nRE.empty()) {
      Gerador.AbrirFecharGrupo("exportInd", "I52");
      const char* dscRE = "Número do Registro de Exportação";
      Gerador.EscreverCampo(tcTexto, "I53", "nRE", 12, 12, 1, e.nRE, dscRE);
      if (!DFeUtil::NumeroREValido(e.nRE)) Gerador.AnotarAlerta("I53", "nRE", dscRE, kAlertaConteudoInvalido);
      // The key is prepared once, and the same string is then written and checked, so an alert
      // refers to what the XML holds.
      const std::string chave = SomenteDigitos(e.chNFe);
      const char* dscChave = "Chave de acesso das NF-e referenciadas";
      Gerador.EscreverCampo(tcEspecial, "I54", "chNFe", 44, 44, 1, chave, dscChave);
      // The check is given the key with the NFe prefix, as in the Id attribute of a note, whereas
      // chNFe holds the 44 positions alone.
      if (!ChaveAcessoValida("NFe" + chave)) {
        Gerador.AnotarAlerta("I54", "chNFe", dscChave, kAlertaConteudoInvalido);
      }
      Gerador.EscreverCampo(tcDecimal4, "I55", "qExport", 0, 15, 1, e.qExport, "Qtde Exportada");
      Gerador.AbrirFecharGrupo("/exportInd");
    }
    Gerador.AbrirFecharGrupo("/detExport");
  }
  if (exps.Count() > 500) AlertarMaximo("I50", "detExport", descricao::kItem, 500);
}

// MontarProd calls this only when chassi is filled, so there is no test for an empty record here.
// All the fields are passed as required, and measures such as pot, pesoL and CMT go out as tcTexto
// and not as decimals.
void TNFeW::MontarVeicProd(int i) {
  const TveicProd& v = NFe.Det.Items(i).Prod.veicProd;
  Gerador.AbrirFecharGrupo("veicProd", "J01");
  Gerador.EscreverCampo(tcTexto, "J02", "tpOp", 1, 1, 1, TipoOperacaoParaCodigo(v.tpOP),
                        "Tipo da operação");
  Gerador.EscreverCampo(tcTexto, "J03", "chassi", 17, 17, 1, v.chassi, "Número do chassi");
  Gerador.EscreverCampo(tcTexto, "J04", "cCor", 4, 4, 1, v.cCor, "Cor do Veículo");
  Gerador.EscreverCampo(tcTexto, "J05", "xCor", 1, 40, 1, v.xCor, "Descrição da Cor");
  Gerador.EscreverCampo(tcTexto, "J06", "pot", 4, 4, 1, v.pot, "Potência Motor");
  Gerador.EscreverCampo(tcTexto, "J07", "cilin", 4, 4, 1, v.Cilin, "Cilindradas");
  Gerador.EscreverCampo(tcTexto, "J08", "pesoL", 0, 9, 1, v.pesoL, "Peso Líquido (em kg)");
  Gerador.EscreverCampo(tcTexto, "J09", "pesoB", 0, 9, 1, v.pesoB, "Peso Bruto (em kg)");
  Gerador.EscreverCampo(tcTexto, "J10", "nSerie", 0, 9, 1, v.nSerie, "Número de série");
  Gerador.EscreverCampo(tcTexto, "J11", "tpComb", 2, 2, 1, v.tpComb, "Tipo de combustível");
  Gerador.EscreverCampo(tcTexto, "J12", "nMotor", 0, 21, 1, v.nMotor, "Número de Motor");
  Gerador.EscreverCampo(tcTexto, "J13", "CMT", 9, 9, 1, v.CMT, "Capacidade Máxima de Tração");
  Gerador.EscreverCampo(tcTexto, "J14", "dist", 0, 4, 1, v.dist, "Distância entre os eixos");
  Gerador.EscreverCampo(tcInteiro, "J16", "anoMod", 0, 4, 1, v.anoMod, "Ano do Modelo de Fabricação");
  Gerador.EscreverCampo(tcInteiro, "J17", "anoFab", 0, 4, 1, v.anoFab, "Ano de Fabricação");
  Gerador.EscreverCampo(tcTexto, "J18", "tpPint", 0, 1, 1, v.tpPint, "Tipo de Pintura");
  Gerador.EscreverCampo(tcInteiro, "J19", "tpVeic", 0, 2, 1, v.tpVeic, "Tipo de Veículo");
  Gerador.EscreverCampo(tcInteiro, "J20", "espVeic", 0, 1, 1, v.espVeic, "Espécie de veículo");
  Gerador.EscreverCampo(tcTexto, "J21", "VIN", 0, 1, 1, v.VIN, "Condição do VIN");
  Gerador.EscreverCampo(tcTexto, "J22", "condVeic", 0, 1, 1, CondicaoVeiculoParaCodigo(v.condVeic),
                        "Condições do Veículo");
  Gerador.EscreverCampo(tcTexto, "J23", "cMod", 0, 6, 1, v.cMod, "Modelo do Veículo");
  Gerador.EscreverCampo(tcTexto, "J24", "cCorDENATRAN", 0, 2, 1, v.cCorDENATRAN,
                        "Código da Cor DENATRAN");
  Gerador.EscreverCampo(tcInteiro, "J25", "lota", 1, 3, 1, v.lota, "Indicador de lotação");
  Gerador.EscreverCampo(tcInteiro, "J26", "tpRest", 1, 1, 1, v.tpRest, "Restrição");
  Gerador.AbrirFecharGrupo("/veicProd");
}

// One med group per lot, so an item drawn from three lots gets three groups, each with its own
// quantity and dates. qLote uses three decimals, while qCom of the same item uses four.
void TNFeW::MontarMed(int i) {
  const TmedCollection& meds = NFe.Det.Items(i).Prod.med;
  for (int j = 0; j < meds.Count(); ++j) {
    const TmedCollectionItem& m = meds.Items(j);
    Gerador.AbrirFecharGrupo("med", "K01");
    Gerador.EscreverCampo(tcTexto, "K02", "nLote", 1, 20, 1, m.nLote, "Número do Lote do medicamento");
    Gerador.EscreverCampo(tcDecimal3, "K03", "qLote", 0, 11, 1, m.qLote,
                          "Quantidade de produto no Lote do medicamento");
    Gerador.EscreverCampo(tcData, "K04", "dFab", 10, 10, 1, m.dFab, "Data de fabricação");
    Gerador.EscreverCampo(tcData, "K05", "dVal", 10, 10, 1, m.dVal, "Data de validade");
    Gerador.EscreverCampo(tcDecimal2, "K06", "vPMC", 0, 15, 1, m.vPMC, "Preço Máximo ao Consumidor");
    Gerador.AbrirFecharGrupo("/med");
  }
  if (meds.Count() > 500) AlertarMaximo("K01", "med", descricao::kItem, 500);
}

// One group per weapon and not per item: a sale of two guns needs two entries, because the serial
// number and the barrel number are single fields of the group.
void TNFeW::MontarArma(int i) {
  const TarmaCollection& armas = NFe.Det.Items(i).Prod.arma;
  for (int j = 0; j < armas.Count(); ++j) {
    const TarmaCollectionItem& a = armas.Items(j);
    Gerador.AbrirFecharGrupo("arma", "L01");
    Gerador.EscreverCampo(tcTexto, "L02", "tpArma", 1, 1, 1, TipoArmaParaCodigo(a.tpArma),
                          "Indicador do tipo de arma de fogo");
    Gerador.EscreverCampo(tcTexto, "L03", "nSerie", 1, 15, 1, a.nSerie, "Número de série");
    Gerador.EscreverCampo(tcTexto, "L04", "nCano", 1, 15, 1, a.nCano, "Numero de série do cano");
    Gerador.EscreverCampo(tcTexto, "L05", "descr", 1, 256, 1, a.descr, "Descrição completa");
    Gerador.AbrirFecharGrupo("/arma");
  }
  if (armas.Count() > 500) AlertarMaximo("L01", "arma", descricao::kItem, 500);
}

// Mixes fields that are always passed, such as UFCons, with others that a test in this method
// makes optional. CIDE is nested in comb, so it must be written before the closing call.
void TNFeW::MontarComb(int i) {
  const TComb& c = NFe.Det.Items(i).Prod.comb;
  Gerador.AbrirFecharGrupo("comb", "L01");
  Gerador.EscreverCampo(tcInteiro, "L102", "cProdANP", 9, 9, 1, c.cProdANP, "Código do produto ANP");
  Gerador.EscreverCampo(tcDecimal4, "L102a", "pMixGN", 0, 6, 0, c.pMixGN, "Percentual de Gás Natural");
  // The call marks CODIF as required with a minimum length of 0, so this test is what keeps the
  // field out for a fuel without a registration.
  if (DFeUtil::TextoPreenchido(c.CODIF)) {
    Gerador.EscreverCampo(tcEspecial, "L103", "CODIF", 0, 21, 1, c.CODIF,
                          "Código de autorização / registro do CODIF");
  }
  // Works like CODIF: the field is required once the call is made, and it is left out only when
  // the quantity is exactly zero.
  if (!c.qTemp.isZero()) {
    Gerador.EscreverCampo(tcDecimal4, "L104", "qTemp", 1, 16, 1, c.qTemp,
                          "Quantidade de combustível faturada à temperatura ambiente.");
  }
  const char* dscUFCons = "Sigla da UF de consumo";
  Gerador.EscreverCampo(tcTexto, "L120", "UFCons", 2, 2, 1, c.UFcons, dscUFCons);
  if (!SiglaUFValida(c.UFcons)) Gerador.AnotarAlerta("L120", "UFcons", dscUFCons, kAlertaConteudoInvalido);
  // One positive amount is enough. With vCIDE at 12.50 and the other two at zero the whole group
  // goes out, and the zeros are passed along as required fields.
  if (c.CIDE.qBCProd > 0 || c.CIDE.vAliqProd > 0 || c.CIDE.vCIDE > 0) MontarCIDE(i);
  Gerador.AbrirFecharGrupo("/comb");
}

// Quantity and rate have four decimals and the amount two. The amount is the stored one; it is not
// worked out again from the other two.
void TNFeW::MontarCIDE(int i) {
  const TCIDE& c = NFe.Det.Items(i).Prod.comb.CIDE;
  Gerador.AbrirFecharGrupo("CIDE", "L105");
  Gerador.EscreverCampo(tcDecimal4, "L106", "qBCProd", 1, 16, 1, c.qBCProd, "BC da CIDE");
  Gerador.EscreverCampo(tcDecimal4, "L107", "vAliqProd", 1, 15, 1, c.vAliqProd,
                        "Valor da alíquota (em reais)");
  Gerador.EscreverCampo(tcDecimal2, "L108", "vCIDE", 1, 15, 1, c.vCIDE, "Valor da CIDE");
  Gerador.AbrirFecharGrupo("/CIDE");
}

// Chooses between a service and goods: the item gets either ISSQN or the ICMS and II pair, while
// PIS and COFINS with their ST forms follow in both cases. MontarDet calls this without a
// condition, so each item has an imposto group.
void TNFeW::MontarImposto(int i) {
  const TImposto& imp = NFe.Det.Items(i).Imposto;
  Gerador.AbrirFecharGrupo("imposto", "M01");
  Gerador.EscreverCampo(tcDecimal2, "M02", "vTotTrib", 1, 15, 0, imp.vTotTrib,
                        "Valor Aproximado Total de Tributos");
  // Up to 3.00 only cSitTrib marks a service; after it, a filled cListServ is enough by itself. An
  // item with just cListServ filled takes the ICMS branch at 3.00 and the ISSQN branch at 3.10.
  // The 1e-9 is added here, not subtracted, to keep 3.00 itself out.
  const bool servico = imp.ISSQN.cSitTrib != ISSQNcSitTribVazio ||
                       (versao_ > 3.00 + 1e-9 && DFeUtil::TextoPreenchido(imp.ISSQN.cListServ));
  if (servico) {
    // From 3.00 on a service item also goes through MontarIPI, before ISSQN; at 2.00 this branch
    // writes ISSQN alone.
    if (versao_ >= 3.00 - 1e-9) MontarIPI(i);
    MontarISSQN(i);
  } else {
    MontarICMS(i);
    MontarIPI(i);
    MontarII(i);
  }
  MontarPIS(i);
  MontarPISST(i);
  MontarCOFINS(i);
  MontarCOFINSST(i);
  Gerador.AbrirFecharGrupo("/imposto");
}

}  // namespace nfe
