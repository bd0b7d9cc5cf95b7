// The data connections of the report-project DANFE, read as the report engine reads them: their
// columns, their row counts when opened and the values of each row, on the example notes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "norvane/nfe_model/tests/NotasDeExemplo.h"
#include "norvane/nfe_services/NfxNFeDANFEClass.h"
#include "norvane/nfe_services/NfxNFeDANFERaveDM.h"
#include "support/AplicacaoDeTeste.h"

using namespace nfe;
namespace fs = std::filesystem;

namespace {

const std::string kChave = "35150340718263000155550010000001231123456782";

// Holds a printer, the data module built on it and one example note. A test changes `nota`,
// `impressora` or `dm` and then reads columns through `Campo` or `Texto`, which open the
// connection again at each call.
class ConexoesDANFE : public ::testing::Test {
 protected:
  // The graphical application is started once for the whole suite, before the first fixture is
  // built.
  static void SetUpTestSuite() { test::IniciarAplicacaoGrafica(); }

  // The note starts as an authorised sale in layout 3.10, with the known key in place of the
  // identifier. Tests that need another state change it or fill it again.
  ConexoesDANFE() : dm(impressora) {
    exemplo::PreencherNFe55(nota, 3.10);
    nota.infNFe.ID = "NFe" + kChave;
    exemplo::PreencherProtocolo(nota);
  }

  // The rows of a connection opened now on the note as it is.
  std::vector<QVariantList> Abrir(TNfxConexaoDANFE& c) {
    // The module works on its own copy of the note, so the copy is renewed before each opening.
    // Without this, changes that a test makes to `nota` would not reach the rows.
    dm.DefinirNFe(nota);
    std::vector<QVariantList> linhas;
    // `open` gives the number of rows, and rows are read only after it, from 0 to n - 1.
    const int n = c.open();
    for (int i = 0; i < n; ++i) linhas.push_back(c.row(i));
    return linhas;
  }
  // The value of a column of a row.
  QVariant Campo(TNfxConexaoDANFE& c, const char* coluna, int linha = 0) {
    // Columns are looked up by name and their position is then used in the row, so a test does not
    // depend on the column order. The comparison is exact, including odd spellings such as "Mod_"
    // or "Contigencia_ID".
    const std::vector<QVariantList> linhas = Abrir(c);
    const std::vector<plat::ReportColumn> colunas = c.columns();
    for (size_t i = 0; i < colunas.size(); ++i)
      if (colunas[i].name == QLatin1String(coluna)) {
        // A missing row gives a recognisable text instead of an index out of range, so a failed
        // text comparison says what happened.
        if (linha >= int(linhas.size())) return QStringLiteral("(sem linha)");
        return linhas[size_t(linha)][int(i)];
      }
    // A wrong column name fails the test but does not stop it; the caller goes on with an empty
    // value.
    ADD_FAILURE() << "sem a coluna " << coluna;
    return {};
  }
  QString Texto(TNfxConexaoDANFE& c, const char* coluna, int linha = 0) { return Campo(c, coluna, linha).toString(); }

  // The printer is declared before the module because members are built in this order and
  // destroyed in reverse: the module is constructed from `impressora` and must not outlive it.
  TNfxNFeDANFEClass impressora;
  TdmNfxNFeRave dm;
  TNFe nota;
};

// Each connection's columns as "name:type width" (T text, M memo, I integer, N number, G image).
QString Assinatura(const TNfxConexaoDANFE& c) {
  QStringList partes;
  for (const plat::ReportColumn& col : c.columns()) {
    // Types that are not listed fall through to "G", so a new field type would show up here as an
    // image until it gets a letter of its own.
    const char* tipo = col.type == plat::ReportFieldType::Text     ? "T"
                       : col.type == plat::ReportFieldType::Memo   ? "M"
                       : col.type == plat::ReportFieldType::Integer ? "I"
                       : col.type == plat::ReportFieldType::Number ? "N"
                                                                    : "G";
    // A width of 0 is left out: "QCom:N" has none, while "VBC:N15" has 15.
    partes << col.name + ":" + tipo + (col.width ? QString::number(col.width) : QString());
  }
  return partes.join(' ');
}

TEST_F(ConexoesDANFE, EveryConnectionHasTheColumnsTheProjectReads) {
  // The report project finds its data by these names, so the strings are a contract: renaming,
  // moving or resizing a column has to be matched in the project. The order counts too, since the
  // signature is compared as a whole.
  const std::map<QString, QString> esperado = {
      {"CustomIdentificacaoCXN",
       "Id:T44 Chave:T60 CUF:T2 CNF:T9 NatOp:T60 IndPag:T1 Mod_:T2 Serie:T3 NNF:T11 DEmi:T10 DSaiEnt:T10 TpNF:T1 "
       "CMunFG:T7 TpImp:T1 TpEmis:T1 CDV:T1 TpAmb:T1 FinNFe:T1 ProcEmi:T1 VerProc:T20 HoraSaida:T10"},
      {"CustomEmitenteCXN",
       "CNPJ:T18 XNome:T60 XFant:T60 XLgr:T60 Nro:T60 XCpl:T60 XBairro:T60 CMun:T7 XMun:T60 UF:T2 CEP:T9 CPais:T4 "
       "XPais:T60 Fone:T15 IE:T14 IM:T15 IEST:T15"},
      {"CustomDestinatarioCXN",
       "CNPJCPF:T18 XNome:T60 XLgr:T60 Nro:T60 XCpl:T60 XBairro:T60 CMun:T7 XMun:T60 UF:T2 CEP:T9 CPais:T4 XPais:T60 "
       "Fone:T15 IE:T14"},
      {"CustomDadosProdutosCXN",
       "CProd:T60 cEAN:T60 XProd:M120 infAdProd:M500 NCM:T8 EXTIPI:T8 genero:T8 CFOP:T4 UCom:T6 QCom:N VUnCom:N VProd:N "
       "cEANTrib:T60 UTrib:T6 QTrib:N VUnTrib:N vFrete:N vSeg:N vDesc:T16 ORIGEM:T1 CST:T2 VBC:N PICMS:N VICMS:N VIPI:N "
       "PIPI:N VTotTrib:N"},
      {"CustomCalculoImpostoCXN",
       "VBC:N15 VICMS:N15 VBCST:N15 VST:N15 VProd:N15 VFrete:N15 VSeg:N15 VDesc:N15 VII:N15 VIPI:N15 VPIS:N15 "
       "VCOFINS:N15 VOutro:N15 VNF:N15 VTotTrib:N15 VTotTribText:T100"},
      {"CustomTransportadorCXN", "ModFrete:T14 CNPJCPF:T18 XNome:T60 IE:T14 XEnder:T60 XMun:T60 UF:T2"},
      {"CustomVeiculoCXN", "PLACA:T8 UF:T2 RNTC:T20"},
      {"CustomVolumesCXN", "QVol:N Esp:T60 Marca:T60 NVol:T60 PesoL:N PesoB:N"},
      {"CustomFaturaCXN", "Pagamento:T20 nFat:T60 vOrig:N vDesc:N vLiq:N"},
      {"CustomDuplicatasCXN", "NDup:T60 DVenc:T10 VDup:N"},
      {"CustomISSQNCXN", "vSERV:N vBC:N vISS:N"},
      {"CustomInformacoesAdicionaisCXN", "OBS:M6900 LinhasOBS:I OBSFisco:M6900"},
      {"CustomLocalEntregaCXN", "CNPJ:T18 XLgr:T60 Nro:T60 XCpl:T60 XBairro:T60 CMun:T7 XMun:T60 UF:T2"},
      {"CustomLocalRetiradaCXN", "CNPJ:T18 XLgr:T60 Nro:T60 XCpl:T60 XBairro:T60 CMun:T7 XMun:T60 UF:T2"},
      {"CustomParametrosCXN",
       "ResumoCanhoto:T200 Mensagem0:T60 Imagem:G Sistema:T60 Usuario:T60 Fax:T60 Site:T60 Email:T60 Desconto:T60 "
       "ChaveAcesso_Descricao:T90 Contigencia_ID:T36 Contigencia_Descricao:T60 Contigencia_Valor:T60 "
       "LinhasPorPagina:I"},
  };
  // Checks the number of connections first. Together with the lookup by name below, a connection
  // added without its line in the table cannot go unnoticed.
  ASSERT_EQ(15u, dm.Conexoes().size());
  dm.DefinirNFe(nota);
  for (TNfxConexaoDANFE* c : dm.Conexoes()) {
    // Fatal, since `at` would throw on a name that the table lacks.
    ASSERT_TRUE(esperado.count(c->name())) << c->name().toStdString();
    EXPECT_EQ(esperado.at(c->name()), Assinatura(*c)) << c->name().toStdString();
    // Every row has one value per column.
    const int n = c->open();
    // Guards the link between the two lists: a value added to a row without its column, or the
    // reverse, would shift the fields that follow it.
    for (int i = 0; i < n; ++i) EXPECT_EQ(int(c->columns().size()), c->row(i).size()) << c->name().toStdString();
  }
}

TEST_F(ConexoesDANFE, BeforeAnyNoteEveryConnectionIsEmpty) {
  // `DefinirNFe` has not been called here. Opening must then give no rows rather than fail, and
  // the service flag must fall back to "N".
  for (TNfxConexaoDANFE* c : dm.Conexoes()) EXPECT_EQ(0, c->open()) << c->name().toStdString();
  EXPECT_EQ("N", dm.ValorWISSQN().toStdString());
}

TEST_F(ConexoesDANFE, IdentificationOfTheExampleNote) {
  // `Id` drops the "NFe" prefix and `Chave` is the same key in groups of four: 44 digits and 10
  // blanks make 54 characters, within its width of 60. The number 123 is filled to nine digits
  // with points, 11 characters, which is exactly the width of `NNF`.
  const std::vector<std::pair<const char*, const char*>> casos = {
      {"Id", "35150340718263000155550010000001231123456782"},
      {"Chave", "3515 0340 7182 6300 0155 5500 1000 0001 2311 2345 6782"},
      {"CUF", "35"}, {"CNF", "12345678"}, {"NatOp", "Venda de mercadoria"}, {"IndPag", "1"}, {"Mod_", "55"},
      {"Serie", "1"}, {"NNF", "000.000.123"}, {"DEmi", "10/03/2015"}, {"DSaiEnt", "10/03/2015"}, {"TpNF", "1"},
      {"CMunFG", "3550308"}, {"TpImp", "1"}, {"TpEmis", "1"}, {"TpAmb", "1"}, {"FinNFe", "1"}, {"ProcEmi", "0"},
      {"VerProc", "Norvane 2026.12"}, {"HoraSaida", "16:30:00"}};
  for (const auto& [coluna, valor] : casos)
    EXPECT_EQ(valor, Texto(dm.CustomIdentificacaoCXN, coluna).toStdString()) << coluna;
}

TEST_F(ConexoesDANFE, ExitTimeByLayoutAndTheCodedFlags) {
  // Layout 3.10 takes the time of dSaiEnt, and nothing at midnight; layout 2.00 takes hSaiEnt.
  nota.Ide.dSaiEnt = DataHora(2015, 3, 10);
  EXPECT_EQ("", Texto(dm.CustomIdentificacaoCXN, "HoraSaida").toStdString());
  // Only the layout changes here. The date still has no time, so 16:30:00 can only come from
  // `hSaiEnt`.
  nota.infNFe.Versao(2.0);
  EXPECT_EQ("16:30:00", Texto(dm.CustomIdentificacaoCXN, "HoraSaida").toStdString());
  nota.Ide.hSaiEnt = 0;
  EXPECT_EQ("", Texto(dm.CustomIdentificacaoCXN, "HoraSaida").toStdString());
  // A zero date prints as an empty text and not as some first day of the calendar.
  nota.Ide.dSaiEnt = 0;
  EXPECT_EQ("", Texto(dm.CustomIdentificacaoCXN, "DSaiEnt").toStdString());

  nota.Ide.tpNF = tnEntrada;
  nota.Ide.tpImp = tiPaisagem;
  nota.Ide.tpEmis = teSCAN;
  nota.Ide.tpAmb = taHomologacao;
  nota.Ide.finNFe = fnDevolucao;
  nota.Ide.procEmi = peAvulsaFisco;
  nota.Ide.indPag = ipOutras;
  for (const auto& [coluna, valor] : std::vector<std::pair<const char*, const char*>>{
           {"TpNF", "0"}, {"TpImp", "2"}, {"TpEmis", "5"}, {"TpAmb", "2"}, {"FinNFe", "3"}, {"ProcEmi", ""},
           {"IndPag", "2"}})
    EXPECT_EQ(valor, Texto(dm.CustomIdentificacaoCXN, coluna).toStdString()) << coluna;
  nota.Ide.finNFe = fnComplementar;
  EXPECT_EQ("2", Texto(dm.CustomIdentificacaoCXN, "FinNFe").toStdString());
}

TEST_F(ConexoesDANFE, EmitterAndRecipientWithTheirMasks) {
  // Documents, postal codes and phone numbers leave the module already masked, so the report
  // prints them as they come. City names become plain capitals, while the district keeps its
  // accents and case, as "Consolação" shows.
  EXPECT_EQ("40.718.263/0001-55", Texto(dm.CustomEmitenteCXN, "CNPJ").toStdString());
  EXPECT_EQ("SAO PAULO", Texto(dm.CustomEmitenteCXN, "XMun").toStdString());
  EXPECT_EQ("01305-000", Texto(dm.CustomEmitenteCXN, "CEP").toStdString());
  EXPECT_EQ("3550308", Texto(dm.CustomEmitenteCXN, "CMun").toStdString());
  EXPECT_EQ("(11)3333-4444", Texto(dm.CustomEmitenteCXN, "Fone").toStdString());
  EXPECT_EQ("Consolação", Texto(dm.CustomEmitenteCXN, "XBairro").toStdString());
  EXPECT_EQ("13025-320", Texto(dm.CustomDestinatarioCXN, "CEP").toStdString());
  EXPECT_EQ("CAMPINAS", Texto(dm.CustomDestinatarioCXN, "XMun").toStdString());
  EXPECT_EQ("244.147.573.110", Texto(dm.CustomDestinatarioCXN, "IE").toStdString());

  // An already masked CNPJ stays the same, 14 bare digits get the CNPJ mask and 11 the CPF mask.
  // An empty or blank document gives an empty text, not a mask without digits.
  const std::vector<std::pair<const char*, const char*>> documentos = {
      {"11.222.333/0001-81", "11.222.333/0001-81"}, {"11222333000181", "11.222.333/0001-81"},
      {"12345678909", "123.456.789-09"}, {"", ""}, {"   ", ""}};
  for (const auto& [doc, mascara] : documentos) {
    nota.Dest.CNPJCPF = doc;
    EXPECT_EQ(mascara, Texto(dm.CustomDestinatarioCXN, "CNPJCPF").toStdString()) << doc;
  }
}

TEST_F(ConexoesDANFE, MunicipalitiesArePlainCapitals) {
  // Characters outside the plain letters fall into two groups. Comma, full stop and ampersand
  // vanish, so " & " leaves two blanks behind. The curved apostrophe and the sign "º" become a
  // blank, so "d’Oeste" turns into "D OESTE". The straight apostrophe and the hyphen are kept.
  const std::vector<std::pair<const char*, const char*>> casos = {
      {"São João d'Aliança", "SAO JOAO D'ALIANCA"}, {"Mogi-Guaçu", "MOGI-GUACU"},
      {"Açaí, Ñandú & Ýpsilon.", "ACAI NANDU  YPSILON"}, {"Santa Bárbara d’Oeste", "SANTA BARBARA D OESTE"},
      {"ÿ ü º", "Y U  "}};
  for (const auto& [de, para] : casos)
    EXPECT_EQ(para, DANFERave::MaiusculasSemAcentos(QString::fromUtf8(de)).toStdString()) << de;
}

TEST_F(ConexoesDANFE, ProductRowsOfTheExampleNote) {
  // One row per item. The checks that follow use row 0 unless they name row 1.
  ASSERT_EQ(2u, Abrir(dm.CustomDadosProdutosCXN).size());
  EXPECT_EQ("CAM-001", Texto(dm.CustomDadosProdutosCXN, "CProd").toStdString());
  EXPECT_EQ("Camiseta algodão M", Texto(dm.CustomDadosProdutosCXN, "XProd").toStdString());
  EXPECT_EQ("00", Texto(dm.CustomDadosProdutosCXN, "CST").toStdString());
  EXPECT_EQ("0", Texto(dm.CustomDadosProdutosCXN, "ORIGEM").toStdString());
  // The figures of the first row hang together: 2 pieces at 49,90 make the base of 99,80, and 18%
  // of it is 17,964, held as 17,96.
  EXPECT_DOUBLE_EQ(99.8, Campo(dm.CustomDadosProdutosCXN, "VBC").toDouble());
  EXPECT_DOUBLE_EQ(18, Campo(dm.CustomDadosProdutosCXN, "PICMS").toDouble());
  EXPECT_DOUBLE_EQ(17.96, Campo(dm.CustomDadosProdutosCXN, "VICMS").toDouble());
  EXPECT_DOUBLE_EQ(2, Campo(dm.CustomDadosProdutosCXN, "QCom").toDouble());
  EXPECT_DOUBLE_EQ(49.9, Campo(dm.CustomDadosProdutosCXN, "VUnCom").toDouble());
  EXPECT_DOUBLE_EQ(31.27, Campo(dm.CustomDadosProdutosCXN, "VTotTrib").toDouble());
  // The discount is a text column, unlike the other amounts, because it may hold either a value or
  // a percentage. It therefore arrives formatted, with a decimal comma.
  EXPECT_EQ("0,00", Texto(dm.CustomDadosProdutosCXN, "vDesc").toStdString());
  EXPECT_EQ("", Texto(dm.CustomDadosProdutosCXN, "genero").toStdString());
  // CST 60: the code with three zeros, whatever the item carries.
  EXPECT_EQ("60", Texto(dm.CustomDadosProdutosCXN, "CST", 1).toStdString());
  // A base is put on the item on purpose: without it, the zero below could just as well come from
  // an empty field.
  nota.Det[1].Imposto.ICMS.vBC = exemplo::D("5");
  EXPECT_DOUBLE_EQ(0, Campo(dm.CustomDadosProdutosCXN, "VBC", 1).toDouble());
  EXPECT_EQ("Produto sujeito à substituição tributária", Texto(dm.CustomDadosProdutosCXN, "infAdProd", 1).toStdString());

  // A note without items is valid input and opens with no rows.
  nota.Det.Clear();
  EXPECT_EQ(0u, Abrir(dm.CustomDadosProdutosCXN).size());
}

TEST_F(ConexoesDANFE, IcmsColumnsByCstAndUnderTheSimplesNacional) {
  // A reference into the note of the fixture. Changes made through it reach the connection because
  // each read hands the note over again.
  TICMS& icms = nota.Det[0].Imposto.ICMS;
  // `vbc` is the base expected in the row. A 0 stands for a situation that prints no base, and the
  // tax is then expected to be 0 as well, although the item still carries both amounts.
  struct Caso {
    TdfeCSTIcms cst;
    const char* codigo;
    double vbc;
  };
  // The printed code alone does not decide the amounts: `cstRep41` and `cst41` both print "41",
  // but only the first shows its base. Likewise `cstPart10` prints the same "10" as `cst10`. An
  // empty situation gives a single blank, not an empty text.
  for (const Caso& c : std::vector<Caso>{{cst10, "10", 99.8}, {cst20, "20", 99.8}, {cst51, "51", 99.8},
                                         {cst70, "70", 99.8}, {cst90, "90", 99.8}, {cstPart10, "10", 99.8},
                                         {cstRep41, "41", 99.8}, {cst30, "30", 0}, {cst40, "40", 0},
                                         {cst41, "41", 0}, {cst50, "50", 0}, {cstVazio, " ", 0}}) {
    icms.CST = c.cst;
    EXPECT_EQ(c.codigo, Texto(dm.CustomDadosProdutosCXN, "CST").toStdString()) << c.codigo;
    EXPECT_DOUBLE_EQ(c.vbc, Campo(dm.CustomDadosProdutosCXN, "VBC").toDouble()) << c.codigo;
    EXPECT_DOUBLE_EQ(c.vbc ? 17.96 : 0, Campo(dm.CustomDadosProdutosCXN, "VICMS").toDouble()) << c.codigo;
  }
  // Under this regime the code comes from `CSOSN`. The CST is set to 40, which would print "40"
  // and no base, so the 101 and the 99,80 show that it is ignored.
  nota.Emit.CRT = crtSimplesNacional;
  icms.CSOSN = csosn101;
  icms.CST = cst40;
  EXPECT_EQ("101", Texto(dm.CustomDadosProdutosCXN, "CST").toStdString());
  EXPECT_DOUBLE_EQ(99.8, Campo(dm.CustomDadosProdutosCXN, "VBC").toDouble());
}

TEST_F(ConexoesDANFE, IpiOnlyForTaxedSituations) {
  TIPI& ipi = nota.Det[0].Imposto.IPI;
  // Amount and rate stay filled while only the situation changes, so the zeros for `ipi53` come
  // from the situation and not from missing data.
  ipi.vIPI = exemplo::D("9.98");
  ipi.pIPI = exemplo::D("10");
  for (TdfeCstIpi cst : {ipi00, ipi49, ipi50, ipi99}) {
    ipi.CST = cst;
    EXPECT_DOUBLE_EQ(9.98, Campo(dm.CustomDadosProdutosCXN, "VIPI").toDouble()) << int(cst);
    EXPECT_DOUBLE_EQ(10, Campo(dm.CustomDadosProdutosCXN, "PIPI").toDouble()) << int(cst);
  }
  ipi.CST = ipi53;
  EXPECT_DOUBLE_EQ(0, Campo(dm.CustomDadosProdutosCXN, "VIPI").toDouble());
  EXPECT_DOUBLE_EQ(0, Campo(dm.CustomDadosProdutosCXN, "PIPI").toDouble());
  ipi.CST = ipi50;
  // The rate is still 10 and the situation is a taxed one, but without an amount the rate is not
  // shown either.
  ipi.vIPI = plat::Decimal();
  EXPECT_DOUBLE_EQ(0, Campo(dm.CustomDadosProdutosCXN, "PIPI").toDouble());
}

TEST_F(ConexoesDANFE, DiscountAsValueOrPercentageAndTheNetTotal) {
  // 9,98 off 99,80 leaves 89,82, the value shown as long as the printer asks for net totals;
  // switched off, the column goes back to 99,80. As a percentage the same discount is 9,98 / 99,80
  // = 10%.
  nota.Det[0].Prod.vDesc = exemplo::D("9.98");
  EXPECT_DOUBLE_EQ(89.82, Campo(dm.CustomDadosProdutosCXN, "VProd").toDouble());
  EXPECT_EQ("9,98", Texto(dm.CustomDadosProdutosCXN, "vDesc").toStdString());
  impressora.ImprimirTotalLiquido = false;
  EXPECT_DOUBLE_EQ(99.8, Campo(dm.CustomDadosProdutosCXN, "VProd").toDouble());
  impressora.ImprimirDescPorc = true;
  EXPECT_EQ("10,00%", Texto(dm.CustomDadosProdutosCXN, "vDesc").toStdString());
  // An item without a discount shows "0,00" without the percent sign, even when percentages are
  // on.
  EXPECT_EQ("0,00", Texto(dm.CustomDadosProdutosCXN, "vDesc", 1).toStdString());
  // The column heading comes from the parameters connection and has to change together with the
  // values, or the report would name them wrongly.
  EXPECT_EQ("DESC %", Texto(dm.CustomParametrosCXN, "Desconto").toStdString());
  impressora.ImprimirDescPorc = false;
  EXPECT_EQ("V.DESC.", Texto(dm.CustomParametrosCXN, "Desconto").toStdString());
  // A larger amount brings in the thousands point, which the small values above cannot show.
  nota.Det[0].Prod.vDesc = exemplo::D("1234.5");
  EXPECT_EQ("1.234,50", Texto(dm.CustomDadosProdutosCXN, "vDesc").toStdString());
}

TEST_F(ConexoesDANFE, DescriptionLinesAndSpecificDetail) {
  TProd& p = nota.Det[0].Prod;
  // A semicolon in the description starts a new line, and the blanks around it are dropped.
  p.xProd = "Camiseta ; algodão;M";
  EXPECT_EQ("Camiseta\nalgodão\nM", Texto(dm.CustomDadosProdutosCXN, "XProd").toStdString());
  p.veicProd.chassi = "9BWZZZ377VT004251";
  p.veicProd.xCor = "PRATA";
  p.veicProd.anoFab = 2014;
  p.veicProd.anoMod = 2015;
  p.veicProd.nMotor = "M123";
  TmedCollectionItem& m = p.med.Add();
  m.nLote = "L77";
  m.qLote = exemplo::D("3");
  m.dFab = DataHora(2015, 1, 2);
  m.dVal = DataHora(2016, 1, 2);
  m.vPMC = exemplo::D("12.5");
  nota.Det[0].infAdProd = "Lavar à mão";
  // The lines come in a fixed order: the item's own information, then the vehicle, then each part
  // of the medicine batch on a line of its own. The lists are compared whole, so an extra line
  // fails as well.
  const QStringList linhas = Texto(dm.CustomDadosProdutosCXN, "infAdProd").split('\n');
  // The fuel description is taken from the model because this test is not about its text. Trimming
  // covers an empty description, where only "COMBUSTÍVEL:" remains.
  const QStringList esperado = {"Lavar à mão", "CHASSI: 9BWZZZ377VT004251", ("COMBUSTÍVEL: " + QString::fromStdString(p.veicProd.CombDescricao())).trimmed(),
                                "COR: PRATA", "FAB./MOD.: 2014/2015", "Nº DO MOTOR: M123", "-LOTE: L77",
                                "QTDADE: 3,00", "FABR.: 02/01/2015", "VAL.: 02/01/2016", "PMC: 12,50"};
  EXPECT_EQ(esperado, linhas);
  // Turning the detail off removes the vehicle and the batch but leaves the text typed for the
  // item.
  impressora.ImprimirDetalhamentoEspecifico = false;
  EXPECT_EQ("Lavar à mão", Texto(dm.CustomDadosProdutosCXN, "infAdProd").toStdString());
}

TEST_F(ConexoesDANFE, TaxApproximationTextByItsBase) {
  struct Caso {
    TdfePercentualTributos base;
    const char* vNF;
    const char* vTotTrib;
    const char* texto;
  };
  // 31,27 over the products' 126,80 is 24,66%, and over a note total of 150,00 it is 20,85%. A
  // total of 0 drops the percentage, which avoids a division by zero, and so does the custom base.
  // Without any tax the whole text is empty.
  for (const Caso& c : std::vector<Caso>{{ptValorProdutos, "126.80", "31.27", "31,27(24,66%)"},
                                         {ptValorNF, "150.00", "31.27", "31,27(20,85%)"},
                                         {ptValorNF, "0", "31.27", "31,27"},
                                         {ptPersonalizado, "126.80", "31.27", "31,27"},
                                         {ptValorProdutos, "126.80", "0", ""}}) {
    // The base of the percentage is a setting of the data module, not of the printer.
    dm.TributosPercentual = c.base;
    nota.Total.ICMSTot.vNF = exemplo::D(c.vNF);
    nota.Total.ICMSTot.vTotTrib = exemplo::D(c.vTotTrib);
    EXPECT_EQ(c.texto, Texto(dm.CustomCalculoImpostoCXN, "VTotTribText").toStdString()) << c.texto;
  }
  // With a discount the products' base is net of it.
  dm.TributosPercentual = ptValorProdutos;
  nota.Total.ICMSTot.vTotTrib = exemplo::D("31.27");
  // 126,80 less 26,80 leaves a base of 100,00, so the percentage has the same digits as the
  // amount: 31,27%. The discount touches only this text, since the `VProd` column still shows the
  // gross 126,80.
  nota.Total.ICMSTot.vDesc = exemplo::D("26.80");
  EXPECT_EQ("31,27(31,27%)", Texto(dm.CustomCalculoImpostoCXN, "VTotTribText").toStdString());
  EXPECT_DOUBLE_EQ(126.8, Campo(dm.CustomCalculoImpostoCXN, "VProd").toDouble());
  EXPECT_DOUBLE_EQ(17.96, Campo(dm.CustomCalculoImpostoCXN, "VICMS").toDouble());
  EXPECT_DOUBLE_EQ(7.58, Campo(dm.CustomCalculoImpostoCXN, "VCOFINS").toDouble());
}

TEST_F(ConexoesDANFE, BillRowsByBillNumberDuplicatesAndPaymentIndicator) {
  // `linhas` is the number of rows the bill connection opens with, and `texto` the payment notice
  // when there is a row.
  struct Caso {
    const char* nome;
    bool fatura, duplicatas;
    TdfeIndicadorPagamento pagamento;
    int linhas;
    const char* texto;
  };
  // A bill gives one row without a notice, even for a cash sale. With neither bill nor duplicates,
  // the payment indicator decides between the two notices, and `ipOutras` gives no row. Duplicates
  // alone also give none, since they have a connection of their own.
  for (const Caso& c : std::vector<Caso>{{"fatura", true, true, ipPrazo, 1, ""},
                                         {"fatura sem duplicatas", true, false, ipVista, 1, ""},
                                         {"à vista", false, false, ipVista, 1, "PAGAMENTO À VISTA"},
                                         {"a prazo", false, false, ipPrazo, 1, "PAGAMENTO A PRAZO"},
                                         {"outras", false, false, ipOutras, 0, ""},
                                         {"só duplicatas", false, true, ipPrazo, 0, ""}}) {
    // The assignment runs first and returns `nota` itself, so an empty note is filled again. What
    // the previous case removed is back before this one starts.
    exemplo::PreencherNFe55(nota = TNFe(), 3.10);
    if (!c.fatura) nota.Cobr.Fat = TFat();
    if (!c.duplicatas) nota.Cobr.Dup.Clear();
    nota.Ide.indPag = c.pagamento;
    ASSERT_EQ(size_t(c.linhas), Abrir(dm.CustomFaturaCXN).size()) << c.nome;
    // Without a row there is no payment column to read, so the text is checked only when one is
    // expected.
    if (c.linhas) {
      EXPECT_EQ(c.texto, Texto(dm.CustomFaturaCXN, "Pagamento").toStdString()) << c.nome;
    }
  }
  // The last case left the note without its bill, so it is filled once more before the values are
  // read.
  exemplo::PreencherNFe55(nota = TNFe(), 3.10);
  EXPECT_EQ("000123", Texto(dm.CustomFaturaCXN, "nFat").toStdString());
  EXPECT_DOUBLE_EQ(126.8, Campo(dm.CustomFaturaCXN, "vLiq").toDouble());
  ASSERT_EQ(2u, Abrir(dm.CustomDuplicatasCXN).size());
  EXPECT_EQ("000123-2", Texto(dm.CustomDuplicatasCXN, "NDup", 1).toStdString());
  EXPECT_EQ("10/05/2015", Texto(dm.CustomDuplicatasCXN, "DVenc", 1).toStdString());
  EXPECT_DOUBLE_EQ(63.4, Campo(dm.CustomDuplicatasCXN, "VDup", 1).toDouble());
}

TEST_F(ConexoesDANFE, CarrierVehicleAndVolumes) {
  // The freight mode is turned into a short label with its code in front. The carrier's city goes
  // through the same plain capitals as the other cities, while its address is kept as written.
  EXPECT_EQ("0-EMITENTE", Texto(dm.CustomTransportadorCXN, "ModFrete").toStdString());
  EXPECT_EQ("99.888.777/0001-00", Texto(dm.CustomTransportadorCXN, "CNPJCPF").toStdString());
  EXPECT_EQ("SAO PAULO", Texto(dm.CustomTransportadorCXN, "XMun").toStdString());
  EXPECT_EQ("Rodovia Anhanguera, km 20", Texto(dm.CustomTransportadorCXN, "XEnder").toStdString());
  for (const auto& [modo, texto] : std::vector<std::pair<TdfeModalidadeFrete, const char*>>{
           {mfContaDestinatario, "1-DEST/REM"}, {mfContaTerceiros, "2-TERCEIROS"}, {mfSemFrete, "9-SEM FRETE"}}) {
    nota.Transp.modFrete = modo;
    EXPECT_EQ(texto, Texto(dm.CustomTransportadorCXN, "ModFrete").toStdString());
  }
  EXPECT_EQ("ABC1234", Texto(dm.CustomVeiculoCXN, "PLACA").toStdString());
  // One row per volume of the note; both rows are read below, so a repeated first row would be
  // noticed.
  ASSERT_EQ(2u, Abrir(dm.CustomVolumesCXN).size());
  EXPECT_DOUBLE_EQ(2, Campo(dm.CustomVolumesCXN, "QVol").toDouble());
  EXPECT_EQ("CAIXA", Texto(dm.CustomVolumesCXN, "Esp").toStdString());
  EXPECT_DOUBLE_EQ(13.25, Campo(dm.CustomVolumesCXN, "PesoB").toDouble());
  EXPECT_EQ("FARDO", Texto(dm.CustomVolumesCXN, "Esp", 1).toStdString());
}

TEST_F(ConexoesDANFE, ServicesAndTheIssqnParameter) {
  // The comma operator hands the note over first and then reads the flag. The example sells goods
  // only, hence "N".
  EXPECT_EQ("N", (dm.DefinirNFe(nota), dm.ValorWISSQN()).toStdString());
  // Walks through pointers to the three totals. The totals are emptied at each turn, so a single
  // amount must be enough to set the flag, whichever it is.
  for (auto campo : {&TISSQNtot::vServ, &TISSQNtot::vBC, &TISSQNtot::vISS}) {
    nota.Total.ISSQNtot = TISSQNtot();
    nota.Total.ISSQNtot.*campo = exemplo::D("50");
    dm.DefinirNFe(nota);
    EXPECT_EQ("S", dm.ValorWISSQN().toStdString());
  }
  // The loop ended on `vISS`, so the note still carries the 50 that is read here.
  EXPECT_DOUBLE_EQ(50, Campo(dm.CustomISSQNCXN, "vISS").toDouble());
  // The event that runs before printing passes the flag on to the report project, which reads it
  // as a parameter and not from a connection.
  dm.RvSystem1BeforePrint();
  EXPECT_EQ("S", dm.RvProject.parameter("wISSQN").toStdString());
  EXPECT_EQ(9, dm.RvSystem1.CodigoPapel);
}

TEST_F(ConexoesDANFE, AdditionalInformationLinesAndTheirCount) {
  EXPECT_EQ("Vendedor: Ana Souza\nPedido 456 & entrega agendada para 12/03",
            Texto(dm.CustomInformacoesAdicionaisCXN, "OBS").toStdString());
  // The line count travels with the text, so the report can tell how much room the memo needs.
  EXPECT_EQ(2, Campo(dm.CustomInformacoesAdicionaisCXN, "LinhasOBS").toInt());
  EXPECT_EQ("", Texto(dm.CustomInformacoesAdicionaisCXN, "OBSFisco").toStdString());

  TobsFiscoCollectionItem& f = nota.InfAdic.obsFisco.Add();
  f.xCampo = "Regime";
  f.xTexto = "Especial";
  nota.InfAdic.infAdFisco = "Art. 1";
  // Remarks for the tax authority come first, as "field: text", then its additional information,
  // and the taxpayer's own text last. All of it goes into `OBS`.
  EXPECT_EQ("Regime: Especial\nArt. 1\nVendedor: Ana Souza\nPedido 456 & entrega agendada para 12/03",
            Texto(dm.CustomInformacoesAdicionaisCXN, "OBS").toStdString());

  // With no information left, the contingency text stands alone. It starts with a line break
  // because it is built to follow other text.
  nota.InfAdic = TInfAdic();
  nota.Ide.tpEmis = teFSDA;
  nota.Ide.dhCont = DataHora(2015, 3, 10, 9, 0, 0);
  nota.Ide.xJust = "Sem internet";
  EXPECT_EQ("\nDANFE EM CONTINGÊNCIA, IMPRESSO EM DECORRÊNCIA DE PROBLEMAS TÉCNICOS\nDATA/HORA INÍCIO: 10/03/2015 "
            "09:00:00\nMOTIVO CONTINGÊNCIA: Sem internet",
            Texto(dm.CustomInformacoesAdicionaisCXN, "OBS").toStdString());
  // This form has its own opening sentence. Without date and reason both labels stay, each
  // followed by two blanks: the one of the label and one in place of the value.
  nota.Ide.tpEmis = teDPEC;
  nota.Ide.dhCont = 0;
  nota.Ide.xJust.clear();
  EXPECT_EQ("\nDANFE IMPRESSO EM CONTINGÊNCIA - DPEC REGULARMENTE RECEBIDA PELA RECEITA FEDERAL DO BRASIL\nDATA/HORA "
            "INÍCIO:  \nMOTIVO CONTINGÊNCIA:  ",
            Texto(dm.CustomInformacoesAdicionaisCXN, "OBS").toStdString());

  // A long line wraps in the memo and counts each of its lines.
  nota = TNFe();
  // The 40 letters can take a line, and the 400 after them have no blank to break at, so they too
  // must be split. Only a minimum of lines is asked for, which leaves the exact width open.
  nota.InfAdic.infCpl = std::string(40, 'x') + " " + std::string(400, 'y');
  EXPECT_GE(Campo(dm.CustomInformacoesAdicionaisCXN, "LinhasOBS").toInt(), 3);
  // An empty text counts as 0 lines, not as one empty line.
  nota.InfAdic.infCpl.clear();
  EXPECT_EQ(0, Campo(dm.CustomInformacoesAdicionaisCXN, "LinhasOBS").toInt());
}

TEST_F(ConexoesDANFE, PickUpAndDeliveryPlacesOnlyWithADocument) {
  EXPECT_EQ(0u, Abrir(dm.CustomLocalEntregaCXN).size());
  EXPECT_EQ(0u, Abrir(dm.CustomLocalRetiradaCXN).size());
  // The document alone decides whether the place has a row. The pick-up place below gets only a
  // document and a city, and still opens.
  nota.Entrega.CNPJCPF = "12345678909";
  nota.Entrega.xLgr = "Rua das Flores";
  nota.Entrega.xMun = "Valinhos";
  nota.Retirada.CNPJCPF = "11222333000181";
  nota.Retirada.xMun = "Jundiaí";
  EXPECT_EQ("123.456.789-09", Texto(dm.CustomLocalEntregaCXN, "CNPJ").toStdString());
  EXPECT_EQ("VALINHOS", Texto(dm.CustomLocalEntregaCXN, "XMun").toStdString());
  EXPECT_EQ("11.222.333/0001-81", Texto(dm.CustomLocalRetiradaCXN, "CNPJ").toStdString());
  EXPECT_EQ("JUNDIAI", Texto(dm.CustomLocalRetiradaCXN, "XMun").toStdString());
}

TEST_F(ConexoesDANFE, WatermarkAndProtocolByTheNoteSituation) {
  // One situation of a note: `preparar` changes the note, the printer or the module, and the three
  // texts are the watermark, the heading of the protocol field and its content. "*" as content
  // means that it is checked by its form instead.
  struct Caso {
    const char* nome;
    std::function<void(TNFe&, TNfxNFeDANFEClass&, TdmNfxNFeRave&)> preparar;
    const char* marca;
    const char* descricao;
    const char* valor;
  };
  // The three texts are decided separately. Homologation takes the watermark even from a cancelled
  // note, whose heading stays that of the cancellation, and a text set in `MarcaDaguaMSG` replaces
  // the one of homologation. A protocol given to the printer fills the field of a note without one
  // and also removes the warning. A DPEC note that has its authorisation prints like any other. A
  // protocol without a time keeps the blank after its number.
  const std::vector<Caso> casos = {
      {"autorizada", [](auto&, auto&, auto&) {}, "", "PROTOCOLO DE AUTORIZAÇÃO DE USO",
       "135150000123456 10/03/2015 14:06:12"},
      {"cancelada", [](TNFe& n, auto&, auto&) { n.procNFe.cStat = 101; }, "NFe Cancelada",
       "PROTOCOLO DE HOMOLOGAÇÃO DO CANCELAMENTO", "135150000123456 10/03/2015 14:06:12"},
      {"cancelada fora do prazo", [](TNFe& n, auto&, auto&) { n.procNFe.cStat = 151; }, "NFe Cancelada",
       "PROTOCOLO DE HOMOLOGAÇÃO DO CANCELAMENTO", "135150000123456 10/03/2015 14:06:12"},
      {"cancelada pela impressora", [](auto&, TNfxNFeDANFEClass& d, auto&) { d.NFeCancelada = true; },
       "NFe Cancelada", "PROTOCOLO DE HOMOLOGAÇÃO DO CANCELAMENTO", "135150000123456 10/03/2015 14:06:12"},
      {"denegada", [](TNFe& n, auto&, auto&) { n.procNFe.cStat = 110; }, "NFe com Uso Denegado",
       "PROTOCOLO DE DENEGAÇÃO DE USO", "135150000123456 10/03/2015 14:06:12"},
      {"homologação", [](TNFe& n, auto&, auto&) { n.Ide.tpAmb = taHomologacao; n.procNFe.cStat = 101; },
       "NFe sem Valor Fiscal - HOMOLOGAÇÃO", "PROTOCOLO DE HOMOLOGAÇÃO DO CANCELAMENTO",
       "135150000123456 10/03/2015 14:06:12"},
      {"marca d'água própria",
       [](TNFe& n, auto&, TdmNfxNFeRave& m) { n.Ide.tpAmb = taHomologacao; m.MarcaDaguaMSG = "CÓPIA"; }, "CÓPIA",
       "PROTOCOLO DE AUTORIZAÇÃO DE USO", "135150000123456 10/03/2015 14:06:12"},
      {"sem protocolo", [](TNFe& n, auto&, auto&) { n.procNFe = TProcNFe(); }, "NFe sem Autorização de Uso da SEFAZ",
       "PROTOCOLO DE AUTORIZAÇÃO DE USO", "NFe sem Autorização de Uso da SEFAZ"},
      {"protocolo dado", [](TNFe& n, TNfxNFeDANFEClass& d, auto&) { n.procNFe = TProcNFe(); d.ProtocoloNFe = "999 hoje"; },
       "", "PROTOCOLO DE AUTORIZAÇÃO DE USO", "999 hoje"},
      {"protocolo sem hora", [](TNFe& n, auto&, auto&) { n.procNFe.dhRecbto = 0; }, "",
       "PROTOCOLO DE AUTORIZAÇÃO DE USO", "135150000123456 "},
      {"FS-DA",
       [](TNFe& n, auto&, auto&) {
         n.Ide.tpEmis = teFSDA;
         n.Dest.CNPJCPF = "11222333000181";  // as read from the XML: digits only
         n.procNFe = TProcNFe();
       },
       "", "DADOS DA NF-E", "*"},
      {"DPEC registrada", [](TNFe& n, TNfxNFeDANFEClass& d, auto&) { n.Ide.tpEmis = teDPEC; n.procNFe = TProcNFe(); d.ProtocoloNFe = "REG-77"; },
       "", "NÚMERO DE REGISTRO DPEC", "REG-77"},
      {"DPEC sem registro", [](TNFe& n, auto&, auto&) { n.Ide.tpEmis = teDPEC; n.procNFe = TProcNFe(); },
       "NFe sem Autorização de Uso da SEFAZ", "NÚMERO DE REGISTRO DPEC", "NFe sem Autorização de Uso da SEFAZ"},
      {"DPEC autorizada", [](TNFe& n, auto&, auto&) { n.Ide.tpEmis = teDPEC; }, "", "PROTOCOLO DE AUTORIZAÇÃO DE USO",
       "135150000123456 10/03/2015 14:06:12"},
  };
  for (const Caso& c : casos) {
    // Every trace of the previous case is removed: the note is built again, and the three settings
    // that cases change on the printer and the module are put back. A setting added to a case
    // needs its reset here as well.
    exemplo::PreencherNFe55(nota = TNFe(), 3.10);
    nota.infNFe.ID = "NFe" + kChave;
    exemplo::PreencherProtocolo(nota);
    impressora.NFeCancelada = false;
    impressora.ProtocoloNFe.clear();
    dm.MarcaDaguaMSG.clear();
    c.preparar(nota, impressora, dm);
    EXPECT_EQ(c.marca, Texto(dm.CustomParametrosCXN, "Mensagem0").toStdString()) << c.nome;
    EXPECT_EQ(c.descricao, Texto(dm.CustomParametrosCXN, "Contigencia_Descricao").toStdString()) << c.nome;
    // The contingency data depends on several fields of the note, so its shape is checked: 36
    // digits make nine groups of four, and the eight blanks between them bring the printed text to
    // 44 characters.
    if (std::string(c.valor) == "*") {
      // The contingency data in groups of four, and the same digits as the bar-code data.
      const QString id = Texto(dm.CustomParametrosCXN, "Contigencia_ID");
      EXPECT_EQ(36, id.size()) << c.nome;
      EXPECT_EQ(id, Texto(dm.CustomParametrosCXN, "Contigencia_Valor").remove(' ')) << c.nome;
      EXPECT_EQ(44, Texto(dm.CustomParametrosCXN, "Contigencia_Valor").size()) << c.nome;
    } else {
      EXPECT_EQ(c.valor, Texto(dm.CustomParametrosCXN, "Contigencia_Valor").toStdString()) << c.nome;
    }
  }
}

TEST_F(ConexoesDANFE, ContingencyDataOnlyForTheFormsThatCarryIt) {
  // The note keeps its protocol throughout, so the emission form alone decides whether the data
  // exists. `teContingencia`, `teDPEC` and `teFSDA` carry it; the other four leave the field
  // empty, and with it the second bar code.
  for (const auto& [forma, com] : std::vector<std::pair<TdfeTipoEmissao, bool>>{
           {teNormal, false}, {teContingencia, true}, {teSCAN, false}, {teDPEC, true}, {teFSDA, true},
           {teSVCAN, false}, {teSVCRS, false}}) {
    nota.Ide.tpEmis = forma;
    EXPECT_EQ(com, !Texto(dm.CustomParametrosCXN, "Contigencia_ID").isEmpty()) << int(forma);
  }
}

TEST_F(ConexoesDANFE, PrinterSettingsAndTheLogo) {
  // The first checks fix what an untouched printer gives: no summary, user, fax or logo, but a
  // system name that is already filled.
  EXPECT_EQ("", Texto(dm.CustomParametrosCXN, "ResumoCanhoto").toStdString());
  EXPECT_EQ("CHAVE DE ACESSO", Texto(dm.CustomParametrosCXN, "ChaveAcesso_Descricao").toStdString());
  EXPECT_FALSE(Texto(dm.CustomParametrosCXN, "Sistema").isEmpty());
  EXPECT_EQ("", Texto(dm.CustomParametrosCXN, "Usuario").toStdString());
  EXPECT_EQ("", Texto(dm.CustomParametrosCXN, "Fax").toStdString());
  EXPECT_TRUE(Campo(dm.CustomParametrosCXN, "Imagem").toByteArray().isEmpty());
  impressora.ExibirResumoCanhoto = true;
  EXPECT_EQ("Emissão: 10/03/2015  Dest/Reme: Bar e Lanches Campinas Ltda  Valor Total: 126,80",
            Texto(dm.CustomParametrosCXN, "ResumoCanhoto").toStdString());
  // A text of one's own replaces the summary built from date, recipient and total; the two are not
  // joined.
  impressora.ExibirResumoCanhoto_Texto = "Resumo próprio";
  EXPECT_EQ("Resumo próprio", Texto(dm.CustomParametrosCXN, "ResumoCanhoto").toStdString());
  impressora.Sistema = "Norvane";
  impressora.Usuario = "Ana";
  impressora.Fax = "1133334445";
  impressora.Site = "www.loja.com.br";
  impressora.ProdutosPorPagina = 12;
  EXPECT_EQ("Norvane", Texto(dm.CustomParametrosCXN, "Sistema").toStdString());
  // User and fax bring their separator " - " with them, and only when they are filled, so the
  // report can set the fields side by side without stray hyphens.
  EXPECT_EQ(" - Ana", Texto(dm.CustomParametrosCXN, "Usuario").toStdString());
  EXPECT_EQ(" - FAX 1133334445", Texto(dm.CustomParametrosCXN, "Fax").toStdString());
  EXPECT_EQ("www.loja.com.br", Texto(dm.CustomParametrosCXN, "Site").toStdString());
  EXPECT_EQ(12, Campo(dm.CustomParametrosCXN, "LinhasPorPagina").toInt());

  // The process number in the name keeps test runs going on at the same time from sharing the
  // file.
  const fs::path arquivo = fs::temp_directory_path() / ("logo_dm_" + std::to_string(::getpid()) + ".jpg");
  // The temporary stream is closed at the end of this statement, so the content is on disk before
  // the connection reads it. The bytes start like a JPEG but are no picture, which shows that the
  // connection passes them on without decoding.
  std::ofstream(arquivo, std::ios::binary) << "\xFF\xD8 bytes do arquivo";
  impressora.Logo = arquivo.string();
  EXPECT_EQ(QByteArray("\xFF\xD8 bytes do arquivo"), Campo(dm.CustomParametrosCXN, "Imagem").toByteArray());
  fs::remove(arquivo);
  // Now the property holds the bytes themselves instead of a path, and they must arrive unchanged
  // in the same way.
  impressora.Logo = "\xFF\xD8 a imagem no texto";
  EXPECT_EQ(QByteArray("\xFF\xD8 a imagem no texto"), Campo(dm.CustomParametrosCXN, "Imagem").toByteArray());
}

TEST_F(ConexoesDANFE, DisplayMaskOfDecimalPlaces) {
  // The number of places sets both the zeros after the point and the signs after the comma: 2
  // gives "#,##0.00". With 0 places the mask has neither comma nor point.
  for (const auto& [casas, mascara] : std::vector<std::pair<int, const char*>>{
           {0, "#0"}, {1, "#,#0.0"}, {2, "#,##0.00"}, {3, "#,###0.000"}, {4, "#,####0.0000"}})
    EXPECT_EQ(mascara, DANFERave::MascaraDeCasas(casas).toStdString()) << casas;
}

TEST_F(ConexoesDANFE, TheModuleKeepsItsOwnCopyOfTheNote) {
  dm.DefinirNFe(nota);
  // Changed after the hand-over and not handed over again, so both the copy and the rows must
  // still show the old text. This is the reason why the helpers of the fixture renew the note at
  // each read.
  nota.Ide.natOp = "mudou depois";
  EXPECT_EQ("Venda de mercadoria", dm.NFe()->Ide.natOp);
  dm.CustomIdentificacaoCXN.open();
  // Index 4 is `NatOp`, the fifth column after `Id`, `Chave`, `CUF` and `CNF`.
  EXPECT_EQ("Venda de mercadoria", dm.CustomIdentificacaoCXN.row(0)[4].toString().toStdString());
  // A row asked for past the count is all empty.
  EXPECT_EQ(21, dm.CustomIdentificacaoCXN.row(5).size());
  EXPECT_TRUE(dm.CustomIdentificacaoCXN.row(5)[0].isNull());
}

}  // namespace
