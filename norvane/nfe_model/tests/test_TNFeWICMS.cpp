// The ICMS decision table: tax regime, CST or CSOSN, layout version and the values above zero
// choose the inner group and its elements; the CST remap stays in the document.
#include <gtest/gtest.h>

#include <functional>

#include "norvane/nfe_model/TNFeW.h"
#include "norvane/nfe_model/tests/NotasDeExemplo.h"

using namespace nfe;
using nfe::exemplo::D;

namespace {

// One row of the decision table. The rows are brace-initialised by position, so a new field must
// go at the end or be added to each row.
struct CasoICMS {
  // Becomes the last part of the test's name, so it must be unique among the rows and hold only
  // letters, digits and underscores.
  const char* nome;
  // Decides which code is read. With crtSimplesNacional the CSOSN picks the group and the CST is
  // ignored; crtSimplesExcessoReceita follows the CST just as crtRegimeNormal does.
  TdfeCRT crt;
  // Changes both decimals and elements. A pICMS of 18 is written 18.00 in 2.00 but 18.0000 in
  // 3.10, and CST 20 carries vICMSDeson in 3.10 but not in 3.00.
  double versao;
  // Runs on a blank TICMS whose orig is already set, so a row assigns only the fields that matter
  // to it.
  std::function<void(TICMS&)> preparar;
  // Compared character by character, from the outer opening tag to its closing tag, so element
  // order and decimals count too.
  const char* xml;          // the ICMS group of the item
  // Differs from the CST set by the row only where the writer remaps it: cst10 to cstPart10, cst41
  // to cstRep41 and cst90 to cstPart90. Simples rows that leave the CST alone expect cst00.
  TdfeCSTIcms cstDepois;    // the item's CST after writing
  // Matched as a substring, so part of the message is enough. It must not be null, because the
  // test reads its first character.
  const char* alerta;       // an alert expected among the writer's, "" for none
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CasoICMS. Without it a failing row would be printed as raw bytes instead of its name.
void PrintTo(const CasoICMS& c, std::ostream* os) { *os << c.nome; }

// Holds no state of its own; each run builds its note in the test body, so rows cannot affect one
// another.
class DecisaoICMS : public ::testing::TestWithParam<CasoICMS> {};

// Runs one row: fill a complete sample note, replace its tax regime and ICMS data, write the whole
// XML, then check three results separately: the text of the group, the CST left in the document
// and the alerts.
TEST_P(DecisaoICMS, GrupoElementosERemapeamento) {
  const CasoICMS& c = GetParam();
  TNFe nfe;
  // Has to come before the row's own values, which overwrite the regime and the ICMS of the
  // sample. The rest of the note stays valid, so alerts can be traced to the ICMS.
  exemplo::PreencherNFe55(nfe, c.versao);
  nfe.Emit.CRT = c.crt;
  // A reference, not a copy: preparar must change the note that is written, and the CST check
  // below must see what the writer stored in it.
  TICMS& icms = nfe.Det.Items(0).Imposto.ICMS;
  // Drops the sample item's ICMS values. Otherwise a leftover base or rate could open a block that
  // the row did not ask for.
  icms = TICMS();
  // A value other than the first code, so the <orig>1</orig> in the expected texts shows that the
  // field was really read.
  icms.orig = oeEstrangeiraImportacaoDireta;
  c.preparar(icms);
  TNFeW w(nfe);
  w.MontarXml();
  const std::string& xml = w.Gerador.ArquivoFormatoXML;
  // Finds the first, outer tag. That matters for rows such as cst_vazio, whose inner group is also
  // called ICMS. The closing bracket in the pattern keeps longer names such as ICMS00 from
  // matching.
  const std::size_t ini = xml.find("<ICMS>");
  // PIS follows ICMS in the item, so its opening tag marks the end of the slice. If another
  // element came between them, it would show up in the comparison.
  const std::size_t fim = xml.find("<PIS>", ini);
  // Must be fatal: substr with npos as its start would throw instead of reporting a failed check.
  ASSERT_NE(ini, std::string::npos);
  EXPECT_EQ(xml.substr(ini, fim - ini), c.xml);
  EXPECT_EQ(icms.CST, c.cstDepois);
  std::string todos;
  // Joined into one text so that a failure prints all the alerts at once.
  for (const auto& a : w.Gerador.ListaDeAlertas) todos += a + "\n";
  // A row with an expected alert tolerates further ones beside it, while a row with "" demands an
  // empty list. An unexpected alert therefore fails the ordinary rows even when their XML is
  // right.
  if (*c.alerta) {
    EXPECT_NE(todos.find(c.alerta), std::string::npos) << todos;
  } else {
    EXPECT_EQ(todos, "");
  }
}

// Some groups write zeros (CST 00 in 2.00 gives vBC 0.00), others omit them (a blank CST 51 leaves
// only modBC). For CST 90 one value opens its whole block: vICMS = 1 also writes modBC, vBC and
// pICMS as zeros. The CST 41 choice tests for nonzero, not positive: vICMSSTDest = -1 still
// selects ICMSST. Decimals depend on the group as well: in 3.10 a pMVAST of 40 is 40.0000 under
// CST 10 but 40.00 under CST 90. Several codes share a group, such as CST 50 in ICMS40 and CSOSN
// 203 in ICMSSN202.
const CasoICMS kCasos[] = {
    {"simples_ignora_cst", crtSimplesNacional, 3.10,
     [](TICMS& i) { i.CST = cst00; i.CSOSN = csosn102; },
     "<ICMS><ICMSSN102><orig>1</orig><CSOSN>102</CSOSN></ICMSSN102></ICMS>", cst00, ""},
    {"excesso_de_receita_segue_cst", crtSimplesExcessoReceita, 3.10,
     [](TICMS& i) { i.CST = cst00; i.CSOSN = csosn102; i.modBC = dbiValorOperacao; i.vBC = D("100"); i.pICMS = D("18"); i.vICMS = D("18"); },
     "<ICMS><ICMS00><orig>1</orig><CST>00</CST><modBC>3</modBC><vBC>100.00</vBC><pICMS>18.0000</pICMS>"
     "<vICMS>18.00</vICMS></ICMS00></ICMS>", cst00, ""},
    {"cst00_versao_200_zero_obrigatorio", crtRegimeNormal, 2.00,
     [](TICMS& i) { i.CST = cst00; i.pICMS = D("18"); },
     "<ICMS><ICMS00><orig>1</orig><CST>00</CST><modBC>0</modBC><vBC>0.00</vBC><pICMS>18.00</pICMS>"
     "<vICMS>0.00</vICMS></ICMS00></ICMS>", cst00, ""},
    {"cst10", crtRegimeNormal, 3.10,
     [](TICMS& i) { i.CST = cst10; i.vBC = D("100"); i.pICMS = D("18"); i.vICMS = D("18"); i.modBCST = dbisMargemValorAgregado; i.pMVAST = D("40"); i.vBCST = D("140"); i.pICMSST = D("18"); i.vICMSST = D("7.2"); i.pRedBC = D("10"); },
     "<ICMS><ICMS10><orig>1</orig><CST>10</CST><modBC>0</modBC><vBC>100.00</vBC><pICMS>18.0000</pICMS>"
     "<vICMS>18.00</vICMS><modBCST>4</modBCST><pMVAST>40.0000</pMVAST><vBCST>140.00</vBCST>"
     "<pICMSST>18.0000</pICMSST><vICMSST>7.20</vICMSST></ICMS10></ICMS>", cst10, ""},
    {"cst10_com_ufst_e_partilha", crtRegimeNormal, 3.10,
     [](TICMS& i) { i.CST = cst10; i.UFST = "SP"; i.pRedBC = D("10"); i.pBCOp = D("50"); },
     "<ICMS><ICMSPart><orig>1</orig><CST>10</CST><modBC>0</modBC><vBC>0.00</vBC><pRedBC>10.00</pRedBC>"
     "<pICMS>0.0000</pICMS><vICMS>0.00</vICMS><modBCST>0</modBCST><vBCST>0.00</vBCST>"
     "<pICMSST>0.0000</pICMSST><vICMSST>0.00</vICMSST><pBCOp>50.0000</pBCOp><UFST>SP</UFST></ICMSPart>"
     "</ICMS>", cstPart10, ""},
    {"cst20_com_desoneracao_310", crtRegimeNormal, 3.10,
     [](TICMS& i) { i.CST = cst20; i.pRedBC = D("33.33"); i.vICMSDeson = D("2"); i.motDesICMS = mdiDeficienteCondutor; },
     "<ICMS><ICMS20><orig>1</orig><CST>20</CST><modBC>0</modBC><pRedBC>33.3300</pRedBC><vBC>0.00</vBC>"
     "<pICMS>0.0000</pICMS><vICMS>0.00</vICMS><vICMSDeson>2.00</vICMSDeson><motDesICMS>10</motDesICMS>"
     "</ICMS20></ICMS>", cst20, ""},
    {"cst20_desoneracao_nao_existe_em_300", crtRegimeNormal, 3.00,
     [](TICMS& i) { i.CST = cst20; i.vICMSDeson = D("2"); },
     "<ICMS><ICMS20><orig>1</orig><CST>20</CST><modBC>0</modBC><pRedBC>0.00</pRedBC><vBC>0.00</vBC>"
     "<pICMS>0.00</pICMS><vICMS>0.00</vICMS></ICMS20></ICMS>", cst20, ""},
    {"cst30", crtRegimeNormal, 3.10,
     [](TICMS& i) { i.CST = cst30; i.vBCST = D("10"); i.vICMSDeson = D("1"); i.motDesICMS = mdiSuframa; },
     "<ICMS><ICMS30><orig>1</orig><CST>30</CST><modBCST>0</modBCST><vBCST>10.00</vBCST>"
     "<pICMSST>0.0000</pICMSST><vICMSST>0.00</vICMSST><vICMSDeson>1.00</vICMSDeson>"
     "<motDesICMS>7</motDesICMS></ICMS30></ICMS>", cst30, ""},
    {"cst40_desoneracao_310", crtRegimeNormal, 3.10,
     [](TICMS& i) { i.CST = cst40; i.vICMSDeson = D("5"); i.vICMS = D("5"); i.motDesICMS = mdiOutros; },
     "<ICMS><ICMS40><orig>1</orig><CST>40</CST><vICMSDeson>5.00</vICMSDeson><motDesICMS>9</motDesICMS>"
     "</ICMS40></ICMS>", cst40, ""},
    {"cst40_mesmo_item_em_200", crtRegimeNormal, 2.00,
     [](TICMS& i) { i.CST = cst40; i.vICMSDeson = D("5"); i.vICMS = D("5"); i.motDesICMS = mdiOutros; },
     "<ICMS><ICMS40><orig>1</orig><CST>40</CST><vICMS>5.00</vICMS><motDesICMS>9</motDesICMS>"
     "</ICMS40></ICMS>", cst40, ""},
    {"cst40_motivo_de_dois_digitos_em_200", crtRegimeNormal, 2.00,
     [](TICMS& i) { i.CST = cst40; i.vICMS = D("5"); i.motDesICMS = mdiOrgaoFomento; },
     "<ICMS><ICMS40><orig>1</orig><CST>40</CST><vICMS>5.00</vICMS><motDesICMS>12</motDesICMS>"
     "</ICMS40></ICMS>", cst40, "ID:N28/motDesICMS(Motivo da desoneração do ICMS) - Tamanho maior que o máximo permitido [12]."},
    {"cst41_sem_retencao_e_cst50", crtRegimeNormal, 3.10,
     [](TICMS& i) { i.CST = cst50; },
     "<ICMS><ICMS40><orig>1</orig><CST>50</CST></ICMS40></ICMS>", cst50, ""},
    {"cst41_com_retencao_vira_icmsst", crtRegimeNormal, 3.10,
     [](TICMS& i) { i.CST = cst41; i.vBCSTRet = D("10"); },
     "<ICMS><ICMSST><orig>1</orig><CST>41</CST><vBCSTRet>10.00</vBCSTRet><vICMSSTRet>0.00</vICMSSTRet>"
     "<vBCSTDest>0.00</vBCSTDest><vICMSSTDest>0.00</vICMSSTDest></ICMSST></ICMS>", cstRep41, ""},
    {"cst41_com_retencao_negativa", crtRegimeNormal, 3.10,
     [](TICMS& i) { i.CST = cst41; i.vICMSSTDest = D("-1"); },
     "<ICMS><ICMSST><orig>1</orig><CST>41</CST><vBCSTRet>0.00</vBCSTRet><vICMSSTRet>0.00</vICMSSTRet>"
     "<vBCSTDest>0.00</vBCSTDest><vICMSSTDest>-1.00</vICMSSTDest></ICMSST></ICMS>", cstRep41, ""},
    {"cst51_zerado", crtRegimeNormal, 3.10,
     [](TICMS& i) { i.CST = cst51; },
     "<ICMS><ICMS51><orig>1</orig><CST>51</CST><modBC>0</modBC></ICMS51></ICMS>", cst51, ""},
    {"cst51_diferimento", crtRegimeNormal, 3.10,
     [](TICMS& i) { i.CST = cst51; i.modBC = dbiValorOperacao; i.vBC = D("100"); i.pICMS = D("18"); i.vICMSOp = D("18"); i.pDif = D("100"); i.vICMSDif = D("18"); },
     "<ICMS><ICMS51><orig>1</orig><CST>51</CST><modBC>3</modBC><vBC>100.00</vBC><pICMS>18.0000</pICMS>"
     "<vICMSOp>18.00</vICMSOp><pDif>100.0000</pDif><vICMSDif>18.00</vICMSDif></ICMS51></ICMS>", cst51, ""},
    {"cst60_sem_retencao", crtRegimeNormal, 3.10,
     [](TICMS& i) { i.CST = cst60; },
     "<ICMS><ICMS60><orig>1</orig><CST>60</CST></ICMS60></ICMS>", cst60, ""},
    {"cst70_desoneracao_desde_300", crtRegimeNormal, 3.00,
     [](TICMS& i) { i.CST = cst70; i.vICMSDeson = D("3"); },
     "<ICMS><ICMS70><orig>1</orig><CST>70</CST><modBC>0</modBC><pRedBC>0.00</pRedBC><vBC>0.00</vBC>"
     "<pICMS>0.00</pICMS><vICMS>0.00</vICMS><modBCST>0</modBCST><vBCST>0.00</vBCST><pICMSST>0.00</pICMSST>"
     "<vICMSST>0.00</vICMSST><vICMSDeson>3.00</vICMSDeson><motDesICMS>1</motDesICMS></ICMS70></ICMS>",
     cst70, ""},
    {"cst80_e_cst81", crtRegimeNormal, 3.10, [](TICMS& i) { i.CST = cst81; i.vBC = D("1"); },
     "<ICMS><ICMS81><orig>1</orig><CST>81</CST></ICMS81></ICMS>", cst81, ""},
    {"cst90_zerado", crtRegimeNormal, 3.10, [](TICMS& i) { i.CST = cst90; },
     "<ICMS><ICMS90><orig>1</orig><CST>90</CST></ICMS90></ICMS>", cst90, ""},
    {"cst90_com_blocos_e_desoneracao", crtRegimeNormal, 3.10,
     [](TICMS& i) { i.CST = cst90; i.vICMS = D("1"); i.vICMSST = D("2"); i.pMVAST = D("40"); i.vICMSDeson = D("3"); },
     "<ICMS><ICMS90><orig>1</orig><CST>90</CST><modBC>0</modBC><vBC>0.00</vBC><pICMS>0.0000</pICMS>"
     "<vICMS>1.00</vICMS><modBCST>0</modBCST><pMVAST>40.00</pMVAST><vBCST>0.00</vBCST>"
     "<pICMSST>0.0000</pICMSST><vICMSST>2.00</vICMSST><vICMSDeson>3.00</vICMSDeson>"
     "<motDesICMS>1</motDesICMS></ICMS90></ICMS>", cst90, ""},
    {"cst90_partilha_sem_desoneracao", crtRegimeNormal, 3.10,
     [](TICMS& i) { i.CST = cst90; i.pBCOp = D("60"); i.UFST = "MG"; i.vICMSDeson = D("3"); },
     "<ICMS><ICMSPart><orig>1</orig><CST>90</CST><pBCOp>60.0000</pBCOp><UFST>MG</UFST></ICMSPart></ICMS>",
     cstPart90, ""},
    {"cst45_sem_grupo_e_cst_vazio", crtRegimeNormal, 3.10, [](TICMS& i) { i.CST = cst45; },
     "<ICMS><ICMS><orig>1</orig><CST/></ICMS></ICMS>", cst45,
     "ID:N12/CST(Código da situação tributária) - Nenhum valor informado."},
    {"cst_vazio", crtRegimeNormal, 3.10, [](TICMS& i) { i.CST = cstVazio; },
     "<ICMS><ICMS><orig>1</orig><CST/></ICMS></ICMS>", cstVazio, "Nenhum valor informado"},
    {"cst_outra_uf", crtRegimeNormal, 3.10, [](TICMS& i) { i.CST = cstICMSOutraUF; },
     "<ICMS><ICMS><orig>1</orig><CST>90</CST></ICMS></ICMS>", cstICMSOutraUF, ""},
    {"csosn101", crtSimplesNacional, 2.00,
     [](TICMS& i) { i.CSOSN = csosn101; i.pCredSN = D("2.56"); i.vCredICMSSN = D("2.56"); },
     "<ICMS><ICMSSN101><orig>1</orig><CSOSN>101</CSOSN><pCredSN>2.56</pCredSN>"
     "<vCredICMSSN>2.56</vCredICMSSN></ICMSSN101></ICMS>", cst00, ""},
    {"csosn201", crtSimplesNacional, 3.10,
     [](TICMS& i) { i.CSOSN = csosn201; i.vBCST = D("10"); i.pCredSN = D("1"); },
     "<ICMS><ICMSSN201><orig>1</orig><CSOSN>201</CSOSN><modBCST>0</modBCST><vBCST>10.00</vBCST>"
     "<pICMSST>0.0000</pICMSST><vICMSST>0.00</vICMSST><pCredSN>1.0000</pCredSN>"
     "<vCredICMSSN>0.00</vCredICMSSN></ICMSSN201></ICMS>", cst00, ""},
    {"csosn203", crtSimplesNacional, 3.10, [](TICMS& i) { i.CSOSN = csosn203; i.pRedBCST = D("5"); },
     "<ICMS><ICMSSN202><orig>1</orig><CSOSN>203</CSOSN><modBCST>0</modBCST><pRedBCST>5.0000</pRedBCST>"
     "<vBCST>0.00</vBCST><pICMSST>0.0000</pICMSST><vICMSST>0.00</vICMSST></ICMSSN202></ICMS>", cst00, ""},
    {"csosn500_zerado", crtSimplesNacional, 3.10, [](TICMS& i) { i.CSOSN = csosn500; },
     "<ICMS><ICMSSN500><orig>1</orig><CSOSN>500</CSOSN></ICMSSN500></ICMS>", cst00, ""},
    {"csosn500_retido", crtSimplesNacional, 3.10, [](TICMS& i) { i.CSOSN = csosn500; i.vICMSSTRet = D("1.5"); },
     "<ICMS><ICMSSN500><orig>1</orig><CSOSN>500</CSOSN><vBCSTRet>0.00</vBCSTRet><vICMSSTRet>1.50</vICMSSTRet>"
     "</ICMSSN500></ICMS>", cst00, ""},
    {"csosn900_so_credito", crtSimplesNacional, 3.10,
     [](TICMS& i) { i.CSOSN = csosn900; i.pCredSN = D("3"); i.vCredICMSSN = D("0.3"); },
     "<ICMS><ICMSSN900><orig>1</orig><CSOSN>900</CSOSN><pCredSN>3.0000</pCredSN>"
     "<vCredICMSSN>0.30</vCredICMSSN></ICMSSN900></ICMS>", cst00, ""},
    {"csosn900_tres_blocos", crtSimplesNacional, 2.00,
     [](TICMS& i) { i.CSOSN = csosn900; i.vBC = D("10"); i.pRedBC = D("1"); i.vBCST = D("20"); i.pCredSN = D("3"); },
     "<ICMS><ICMSSN900><orig>1</orig><CSOSN>900</CSOSN><modBC>0</modBC><vBC>10.00</vBC><pRedBC>1.00</pRedBC>"
     "<pICMS>0.00</pICMS><vICMS>0.00</vICMS><modBCST>0</modBCST><vBCST>20.00</vBCST><pICMSST>0.00</pICMSST>"
     "<vICMSST>0.00</vICMSST><pCredSN>3.00</pCredSN><vCredICMSSN>0.00</vCredICMSSN></ICMSSN900></ICMS>",
     cst00, ""},
    {"csosn_vazio", crtSimplesNacional, 3.10, [](TICMS& i) { i.CSOSN = csosnVazio; },
     "<ICMS><ICMSSN><orig>1</orig><CSOSN>0</CSOSN></ICMSSN></ICMS>", cst00, ""},
};

// The generator takes the name from the row, giving for example
// Casos/DecisaoICMS.GrupoElementosERemapeamento/cst10 instead of a bare index, so a single row can
// be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Casos, DecisaoICMS, ::testing::ValuesIn(kCasos),
                         [](const auto& info) { return std::string(info.param.nome); });

// Writing changes the document, so a second pass starts from cstPart10 rather than cst10. Both
// values must lead to the same group and the same printed code, or saving a note twice would give
// two different texts. This is a plain TEST: it shares the suite's name but takes no row and runs
// outside the Casos prefix.
TEST(DecisaoICMS, RemapeamentoEstavelAoEscreverDeNovo) {
  TNFe nfe;
  exemplo::PreencherNFe55(nfe, 3.10);
  // Unlike the table test, this keeps the sample's other ICMS values and its CRT, so the expected
  // remap relies on that regime following the CST.
  TICMS& icms = nfe.Det.Items(0).Imposto.ICMS;
  icms.CST = cst10;
  icms.UFST = "SP";
  TNFeW a(nfe);
  a.MontarXml();
  // Built only after the first writer has finished, so that it meets the CST already remapped.
  TNFeW b(nfe);
  b.MontarXml();
  EXPECT_EQ(icms.CST, cstPart10);
  // Compares the entire XML, so a second write that altered anything outside the ICMS group would
  // fail as well.
  EXPECT_EQ(a.Gerador.ArquivoFormatoXML, b.Gerador.ArquivoFormatoXML);
}

}  // namespace
