// Every enumeration, both ways: the code each value writes in declaration order, the value each
// code reads back, what an unknown code gives, and the rows where reading and writing differ.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "norvane/nfe_model/dfeConversao.h"

using namespace nfe;

namespace {

// Checks a table whose rows read and write alike. `linhas` lists every value in declaration order
// (so a missing or reordered value fails) with its code; `semCorrespondencia` is what an unknown
// code reads as.
template <class E>
void ConfereTabela(const char* nome, std::function<std::string(E)> paraCodigo,
                   std::function<E(bool&, std::string_view)> paraEnum,
                   const std::vector<std::pair<E, std::string>>& linhas, E semCorrespondencia,
                   const std::vector<std::string>& naoLidos = {"xx", "999"}) {
  // One test runs many tables through this function, so the name of the table, and inside the loop
  // the code, are added to the failure messages. Without them a failure would not tell which
  // enumeration broke.
  SCOPED_TRACE(nome);
  for (std::size_t i = 0; i < linhas.size(); ++i) {
    const auto& [valor, codigo] = linhas[i];
    SCOPED_TRACE(codigo);
    // The row number must equal the numeric value of the enumerator. A value inserted in the
    // middle of an enumeration shifts the later ones and fails here, even if its codes are right.
    EXPECT_EQ(static_cast<int>(valor), static_cast<int>(i)) << "declaration order";
    // A std::function built from nullptr tests as false, which lets a table with a single
    // direction use the same check. The same holds for paraEnum below.
    if (paraCodigo) {
      EXPECT_EQ(paraCodigo(valor), codigo);
    }
    if (paraEnum) {
      // ok starts with the opposite of the expected result, here and in the loop over unknown
      // codes, so a reader that forgets to set it fails.
      bool ok = false;
      EXPECT_EQ(paraEnum(ok, codigo), valor);
      EXPECT_TRUE(ok);
    }
  }
  if (paraEnum) {
    for (const std::string& codigo : naoLidos) {
      bool ok = true;
      // An unknown code still returns a usable value, usually the first of the enumeration. The
      // value alone cannot tell a real code from a bad one; ok must be read too.
      EXPECT_EQ(paraEnum(ok, codigo), semCorrespondencia) << codigo;
      EXPECT_FALSE(ok) << codigo;
    }
  }
}

}  // namespace

TEST(Enumeracoes, TabelasSimetricas) {
  // The enumeration is named explicitly because the compiler cannot deduce it: the arguments are
  // plain functions, while the parameters are std::function types.
  ConfereTabela<TdfeIndicadorPagamento>("indPag", IndicadorPagamentoParaCodigo, CodigoParaIndicadorPagamento,
                                        {{ipVista, "0"}, {ipPrazo, "1"}, {ipOutras, "2"}}, ipVista);
  ConfereTabela<TdfeTipoNFe>("tpNF", TipoNFeParaCodigo, CodigoParaTipoNFe, {{tnEntrada, "0"}, {tnSaida, "1"}}, tnEntrada);
  // The codes start at 1 and the values at 0, so the code is the position plus one. "10", "0" and
  // the empty text lie just outside the table and must not be taken for a neighbour.
  ConfereTabela<TdfeTipoEmissao>("tpEmis", TipoEmissaoParaCodigo, CodigoParaTipoEmissao,
                                 {{teNormal, "1"}, {teContingencia, "2"}, {teSCAN, "3"}, {teDPEC, "4"}, {teFSDA, "5"},
                                  {teSVCAN, "6"}, {teSVCRS, "7"}, {teSVCSP, "8"}, {teOffLine, "9"}},
                                 teNormal, {"10", "0", ""});
  ConfereTabela<TdfeTipoAmbiente>("tpAmb", TipoAmbienteParaCodigo, CodigoParaTipoAmbiente,
                                  {{taProducao, "1"}, {taHomologacao, "2"}}, taProducao);
  ConfereTabela<TdfeFinalidadeNFe>("finNFe", FinalidadeNFeParaCodigo, CodigoParaFinalidadeNFe,
                                   {{fnNormal, "1"}, {fnComplementar, "2"}, {fnAjuste, "3"}, {fnDevolucao, "4"}}, fnNormal);
  ConfereTabela<TdfeProcessoEmissao>("procEmi", ProcessoEmissaoParaCodigo, CodigoParaProcessoEmissao,
                                     {{peAplicativoContribuinte, "0"}, {peAvulsaFisco, "1"}, {peAvulsaContribuinte, "2"},
                                      {peContribuinteAplicativoFisco, "3"}},
                                     peAplicativoContribuinte);
  ConfereTabela<TdfeCondicaoVeiculo>("condVeic", CondicaoVeiculoParaCodigo, CodigoParaCondicaoVeiculo,
                                     {{cvAcabado, "1"}, {cvInacabado, "2"}, {cvSemiAcabado, "3"}}, cvAcabado);
  ConfereTabela<TdfeTipoArma>("tpArma", TipoArmaParaCodigo, CodigoParaTipoArma,
                              {{taUsoPermitido, "0"}, {taUsoRestrito, "1"}}, taUsoPermitido);
  ConfereTabela<TdfeOrigemMercadoria>(
      "orig", OrigemMercadoriaParaCodigo, CodigoParaOrigemMercadoria,
      {{oeNacional, "0"}, {oeEstrangeiraImportacaoDireta, "1"}, {oeEstrangeiraAdquiridaBrasil, "2"},
       {oeNacionalConteudoImportacaoSuperior40, "3"}, {oeNacionalProcessosBasicos, "4"},
       {oeNacionalConteudoImportacaoInferiorIgual40, "5"}, {oeEstrangeiraImportacaoDiretaSemSimilar, "6"},
       {oeEstrangeiraAdquiridaBrasilSemSimilar, "7"}, {oeNacionalConteudoImportacaoSuperior70, "8"}},
      oeNacional);
  ConfereTabela<TdfeDeterminacaoBaseIcms>(
      "modBC", DeterminacaoBaseIcmsParaCodigo, CodigoParaDeterminacaoBaseIcms,
      {{dbiMargemValorAgregado, "0"}, {dbiPauta, "1"}, {dbiPrecoTabelado, "2"}, {dbiValorOperacao, "3"}},
      dbiMargemValorAgregado);
  ConfereTabela<TdfeDeterminacaoBaseIcmsST>(
      "modBCST", DeterminacaoBaseIcmsSTParaCodigo, CodigoParaDeterminacaoBaseIcmsST,
      {{dbisPrecoTabelado, "0"}, {dbisListaNegativa, "1"}, {dbisListaPositiva, "2"}, {dbisListaNeutra, "3"},
       {dbisMargemValorAgregado, "4"}, {dbisPauta, "5"}},
      dbisPrecoTabelado);
  // The codes run from 1 to 12 without leading zeros, and "0" and "13" are their nearest
  // neighbours outside.
  ConfereTabela<TdfeMotivoDesoneracaoICMS>(
      "motDesICMS", MotivoDesoneracaoICMSParaCodigo, CodigoParaMotivoDesoneracaoICMS,
      {{mdiTaxi, "1"}, {mdiDeficienteFisico, "2"}, {mdiProdutorAgropecuario, "3"}, {mdiFrotistaLocadora, "4"},
       {mdiDiplomaticoConsular, "5"}, {mdiAmazoniaLivreComercio, "6"}, {mdiSuframa, "7"},
       {mdiVendaOrgaosPublicos, "8"}, {mdiOutros, "9"}, {mdiDeficienteCondutor, "10"},
       {mdiDeficienteNaoCondutor, "11"}, {mdiOrgaoFomento, "12"}},
      mdiTaxi, {"0", "13"});
  // The declaration order is not numeric: 00, 49, 50 and 99 come before 01. Position 1 is
  // therefore "49", and a cast from the number to the enumeration would be wrong. "0" is refused
  // because codes are compared as text, not as numbers.
  ConfereTabela<TdfeCstIpi>("CST IPI", CstIpiParaCodigo, CodigoParaCstIpi,
                            {{ipi00, "00"}, {ipi49, "49"}, {ipi50, "50"}, {ipi99, "99"}, {ipi01, "01"}, {ipi02, "02"},
                             {ipi03, "03"}, {ipi04, "04"}, {ipi05, "05"}, {ipi51, "51"}, {ipi52, "52"}, {ipi53, "53"},
                             {ipi54, "54"}, {ipi55, "55"}},
                            ipi00, {"0", "98"});
  // The codes jump from 2 to 9, so mfSemFrete is position 3 but writes "9". Reading "3" must fail
  // instead of returning that position.
  ConfereTabela<TdfeModalidadeFrete>("modFrete", ModalidadeFreteParaCodigo, CodigoParaModalidadeFrete,
                                     {{mfContaEmitente, "0"}, {mfContaDestinatario, "1"}, {mfContaTerceiros, "2"},
                                      {mfSemFrete, "9"}},
                                     mfContaEmitente, {"3"});
  ConfereTabela<TdfeIndicadorProcesso>("indProc", IndicadorProcessoParaCodigo, CodigoParaIndicadorProcesso,
                                       {{ipSEFAZ, "0"}, {ipJusticaFederal, "1"}, {ipJusticaEstadual, "2"},
                                        {ipSecexRFB, "3"}, {ipOutros, "9"}},
                                       ipSEFAZ, {"4"});
  // The empty text is a real code here and reads back with ok true. An unknown code such as "2A"
  // gives the same value with ok false, so ok is the difference between an empty field and a bad
  // one.
  ConfereTabela<TdfeECFModRef>("mod ECF", ECFModRefParaCodigo, CodigoParaECFModRef,
                               {{ECFModRefVazio, ""}, {ECFModRef2B, "2B"}, {ECFModRef2C, "2C"}, {ECFModRef2D, "2D"}},
                               ECFModRefVazio, {"2A"});
  ConfereTabela<TdfeISSQNcSitTrib>("cSitTrib", ISSQNcSitTribParaCodigo, CodigoParaISSQNcSitTrib,
                                   {{ISSQNcSitTribVazio, ""}, {ISSQNcSitTribNORMAL, "N"}, {ISSQNcSitTribRETIDA, "R"},
                                    {ISSQNcSitTribSUBSTITUTA, "S"}, {ISSQNcSitTribISENTA, "I"}},
                                   ISSQNcSitTribVazio, {"X"});
  // nullptr stands for the reader, so only writing is checked. The last argument is required by
  // the signature but is not used in this case.
  ConfereTabela<TdfeIndicadorNFe>("indNFe", IndicadorNFeParaCodigo, nullptr,
                                  {{inTodas, "0"}, {inSemManifestacaoComCiencia, "1"}, {inSemManifestacaoSemCiencia, "2"}},
                                  inTodas);
  ConfereTabela<TdfeIndicadorEmissor>("indEmi", IndicadorEmissorParaCodigo, nullptr,
                                      {{ieTodos, "0"}, {ieRaizCNPJDiferente, "1"}}, ieTodos);
  ConfereTabela<TdfeIndicadorContinuacao>("indCont", IndicadorContinuacaoParaCodigo, CodigoParaIndicadorContinuacao,
                                          {{icNaoPossuiMaisDocumentos, "0"}, {icPossuiMaisDocumentos, "1"}},
                                          icNaoPossuiMaisDocumentos);
  ConfereTabela<TdfeModeloDF>("mod", ModeloDFParaCodigo, CodigoParaModeloDF, {{moNFe, "55"}, {moNFCe, "65"}}, moNFe,
                              {"57", ""});
  // Only reading is checked, with nullptr in place of the writer. "3.1" is not accepted for
  // "3.10", because the texts are compared and not the numbers.
  ConfereTabela<TdfeVersaoDF>("versao", nullptr, CodigoParaVersaoDF, {{ve200, "2.00"}, {ve300, "3.00"}, {ve310, "3.10"}},
                              ve200, {"4.00", "3.1"});
  ConfereTabela<TdfeDestinoOperacao>("idDest", DestinoOperacaoParaCodigo, CodigoParaDestinoOperacao,
                                     {{doInterna, "1"}, {doInterestadual, "2"}, {doExterior, "3"}}, doInterna);
  ConfereTabela<TdfeConsumidorFinal>("indFinal", ConsumidorFinalParaCodigo, CodigoParaConsumidorFinal,
                                     {{cfNao, "0"}, {cfConsumidorFinal, "1"}}, cfNao);
  // The gap between 4 and 9 makes "5" unknown, although pcOutros is the value at position 5.
  ConfereTabela<TdfePresencaComprador>("indPres", PresencaCompradorParaCodigo, CodigoParaPresencaComprador,
                                       {{pcNao, "0"}, {pcPresencial, "1"}, {pcInternet, "2"}, {pcTeleatendimento, "3"},
                                        {pcEntregaDomicilio, "4"}, {pcOutros, "9"}},
                                       pcNao, {"5"});
  // The codes have two characters: "1" is not "01". The numbering also jumps from 05 to 10, so
  // position 5 writes "10" and "06" is unknown.
  ConfereTabela<TdfeFormaPagamento>("tPag", FormaPagamentoParaCodigo, CodigoParaFormaPagamento,
                                    {{fpDinheiro, "01"}, {fpCheque, "02"}, {fpCartaoCredito, "03"}, {fpCartaoDebito, "04"},
                                     {fpCreditoLoja, "05"}, {fpValeAlimentacao, "10"}, {fpValeRefeicao, "11"},
                                     {fpValePresente, "12"}, {fpValeCombustivel, "13"}, {fpOutro, "99"}},
                                    fpDinheiro, {"1", "06"});
  ConfereTabela<TdfeBandeiraCartao>("tBand", BandeiraCartaoParaCodigo, CodigoParaBandeiraCartao,
                                    {{bcVisa, "01"}, {bcMasterCard, "02"}, {bcAmericanExpress, "03"}, {bcSorocred, "04"},
                                     {bcOutros, "99"}},
                                    bcVisa, {"05"});
  ConfereTabela<TdfeindIEDest>("indIEDest", IndIEDestParaCodigo, CodigoParaIndIEDest,
                               {{inContribuinte, "1"}, {inIsento, "2"}, {inNaoContribuinte, "9"}}, inContribuinte, {"3"});
  ConfereTabela<TdfeTipoViaTransp>("tpViaTransp", TipoViaTranspParaCodigo, CodigoParaTipoViaTransp,
                                   {{tvMaritima, "1"}, {tvFluvial, "2"}, {tvLacustre, "3"}, {tvAerea, "4"}, {tvPostal, "5"},
                                    {tvFerroviaria, "6"}, {tvRodoviaria, "7"}, {tvConduto, "8"}, {tvMeiosProprios, "9"},
                                    {tvEntradaSaidaFicta, "10"}, {tvCourier, "11"}, {tvHandcarry, "12"}},
                                   tvMaritima, {"13"});
  ConfereTabela<TdfeTipoIntermedio>("tpIntermedio", TipoIntermedioParaCodigo, CodigoParaTipoIntermedio,
                                    {{tiContaPropria, "1"}, {tiContaOrdem, "2"}, {tiEncomenda, "3"}}, tiContaPropria);
  ConfereTabela<TdfeindISS>("indISS", IndISSParaCodigo, CodigoParaIndISS,
                            {{iiExigivel, "1"}, {iiNaoIncidencia, "2"}, {iiIsencao, "3"}, {iiExportacao, "4"},
                             {iiImunidade, "5"}, {iiExigSuspDecisaoJudicial, "6"}, {iiExigSuspProcessoAdm, "7"}},
                            iiExigivel, {"8"});
  ConfereTabela<TdfeindIncentivo>("indIncentivo", IndIncentivoParaCodigo, CodigoParaIndIncentivo,
                                  {{iiSim, "1"}, {iiNao, "2"}}, iiSim);
  ConfereTabela<TdfeIndOperacao>("indOp", IndOperacaoParaCodigo, CodigoParaIndOperacao,
                                 {{ioConsultaCSC, "1"}, {ioNovoCSC, "2"}, {ioRevogaCSC, "3"}}, ioConsultaCSC);
  ConfereTabela<TModalTransporte>("modal", nullptr, CodigoParaModal,
                                  {{mtRodoviario, "01"}, {mtAereo, "02"}, {mtAquaviario, "03"}, {mtFerroviario, "04"},
                                   {mtDutoviario, "05"}, {mtMultimodal, "06"}},
                                  mtRodoviario, {"1", "07"});
  ConfereTabela<TSituacaoNFeResumo>("cSitNFe", nullptr, CodigoParaSituacaoNFe,
                                    {{srAutorizada, "1"}, {srDenegada, "2"}, {srCancelada, "3"}}, srAutorizada, {"0"});
  ConfereTabela<TSituacaoManifestacao>("cSitConf", nullptr, CodigoParaSituacaoManifestacao,
                                       {{smSemManifestacao, "0"}, {smConfirmada, "1"}, {smDesconhecida, "2"},
                                        {smNaoRealizada, "3"}, {smCiencia, "4"}},
                                       smSemManifestacao, {"5"});
  // There is no code 4, so from aeFisco on the code is no longer the position plus one: aeFisco is
  // position 3 and writes "5".
  ConfereTabela<TTipoAutorEvento>("tpAutor", TipoAutorParaCodigo, CodigoParaTipoAutor,
                                  {{aeEmitente, "1"}, {aeDestinatario, "2"}, {aeEmpresa, "3"}, {aeFisco, "5"}, {aeRFB, "6"},
                                   {aeOutros, "9"}},
                                  aeEmitente, {"4"});
}

TEST(Enumeracoes, PisECofinsTemOs33CodigosNaMesmaOrdem) {
  // PIS and COFINS share one list because both enumerations must hold the same codes in the same
  // positions. A value added to one of them must be added to the other at the same place.
  const std::vector<std::string> codigos{"01", "02", "03", "04", "05", "06", "07", "08", "09", "49", "50",
                                         "51", "52", "53", "54", "55", "56", "60", "61", "62", "63", "64",
                                         "65", "66", "67", "70", "71", "72", "73", "74", "75", "98", "99"};
  std::vector<std::pair<TdfeCstPis, std::string>> pis;
  std::vector<std::pair<TdfeCstCofins, std::string>> cofins;
  for (std::size_t i = 0; i < codigos.size(); ++i) {
    // The values are made by casting the index, so the order check inside ConfereTabela holds here
    // by construction. The named constants at the end of the test tie the positions to the
    // enumerators.
    pis.emplace_back(static_cast<TdfeCstPis>(i), codigos[i]);
    cofins.emplace_back(static_cast<TdfeCstCofins>(i), codigos[i]);
  }
  ConfereTabela<TdfeCstPis>("CST PIS", CstPisParaCodigo, CodigoParaCstPis, pis, pis01, {"00", "10"});
  ConfereTabela<TdfeCstCofins>("CST COFINS", CstCofinsParaCodigo, CodigoParaCstCofins, cofins, cof01, {"00", "10"});
  // With 33 codes counted from 0, the last value must be 32. Another number means that the
  // enumeration and the list have different lengths.
  EXPECT_EQ(pis99, 32);
  EXPECT_EQ(CstPisParaCodigo(pis49), "49");
  EXPECT_EQ(CstCofinsParaCodigo(cof49), "49");
  EXPECT_EQ(CstCofinsParaCodigo(cof99), "99");
}

TEST(Enumeracoes, CodigosRepetidosLeemOUltimo) {
  bool ok = false;
  // tiNFCe and tiNFCeA4 both write "4", and reading returns the later row. tiNFCe is therefore
  // lost when written and read back, which is why this enumeration does not go through
  // ConfereTabela.
  EXPECT_EQ(CodigoParaTipoImpressao(ok, "4"), tiNFCeA4);
  EXPECT_TRUE(ok);
  EXPECT_EQ(TipoImpressaoParaCodigo(tiNFCe), "4");
  EXPECT_EQ(TipoImpressaoParaCodigo(tiNFCeA4), "4");
  // 6 is the position of tiNFCeA4, not a code. Reading it gives the first value with ok false.
  EXPECT_EQ(CodigoParaTipoImpressao(ok, "6"), tiSemGeracao);
  EXPECT_FALSE(ok);
  // tiNFCe and tiNFCeA4 are left out because of their shared code. The remaining values must
  // survive in both directions, including "5", which comes after the repeated "4".
  const std::vector<std::pair<TdfeTipoImpressao, std::string>> impressao{
      {tiSemGeracao, "0"}, {tiRetrato, "1"}, {tiPaisagem, "2"}, {tiSimplificado, "3"}, {tiMsgEletronica, "5"}};
  for (const auto& [valor, codigo] : impressao) {
    EXPECT_EQ(TipoImpressaoParaCodigo(valor), codigo);
    EXPECT_EQ(CodigoParaTipoImpressao(ok, codigo), valor);
  }
  EXPECT_EQ(tiNFCeA4, 6);

  // The codes are whole schema file names, version included. Several names lead to one value:
  // versions 1.00, 2.00 and 3.10 of procNFe all read as tsprocNFe. Upper and lower case make no
  // difference.
  EXPECT_EQ(CodigoParaTipoSchema(ok, "procNFe_v2.00.xsd"), tsprocNFe);
  EXPECT_TRUE(ok);
  EXPECT_EQ(CodigoParaTipoSchema(ok, "PROCNFE_V2.00.XSD"), tsprocNFe);
  EXPECT_TRUE(ok);
  EXPECT_EQ(CodigoParaTipoSchema(ok, "procNFe_v1.00.xsd"), tsprocNFe);
  EXPECT_EQ(CodigoParaTipoSchema(ok, "procNFe_v3.10.xsd"), tsprocNFe);
  EXPECT_EQ(CodigoParaTipoSchema(ok, "resEvento_v1.00.xsd"), tsresEvento);
  EXPECT_EQ(CodigoParaTipoSchema(ok, "procEventoNFe_v1.00.xsd"), tsprocEventoNFe);
  EXPECT_EQ(CodigoParaTipoSchema(ok, "resNFe_v1.00.xsd"), tsresNFe);
  EXPECT_TRUE(ok);
  // An unknown schema gives tsresNFe, the same value as the genuine resNFe name above. Code that
  // picks a parser by this value must check ok first.
  EXPECT_EQ(CodigoParaTipoSchema(ok, "nfe_v3.10.xsd"), tsresNFe);
  EXPECT_FALSE(ok);
}

TEST(Enumeracoes, CSTdoICMSEscreveOGrupoBaseELeSoOsCodigosProprios) {
  struct Caso {
    TdfeCSTIcms valor;
    const char* escrito;
  };
  // Several values share a written code: cst10 and cstPart10 write "10", cst41 and cstRep41 write
  // "41", and cst90, cstPart90 and cstICMSOutraUF write "90". cst45 and cstVazio write nothing.
  const Caso casos[] = {{cst00, "00"},     {cst10, "10"},     {cst20, "20"},     {cst30, "30"},
                        {cst40, "40"},     {cst41, "41"},     {cst45, ""},       {cst50, "50"},
                        {cst51, "51"},     {cst60, "60"},     {cst70, "70"},     {cst80, "80"},
                        {cst81, "81"},     {cst90, "90"},     {cstPart10, "10"}, {cstPart90, "90"},
                        {cstRep41, "41"},  {cstVazio, ""},    {cstICMSOutraUF, "90"}, {cstICMSSN, "SN"}};
  for (std::size_t i = 0; i < std::size(casos); ++i) {
    // The position is checked by hand here because reading and writing use different codes, which
    // ConfereTabela does not allow.
    EXPECT_EQ(static_cast<int>(casos[i].valor), static_cast<int>(i));
    EXPECT_EQ(CSTIcmsParaCodigo(casos[i].valor), casos[i].escrito) << i;
  }
  bool ok = false;
  // Shared codes read as the plain value: "10" gives cst10, not cstPart10. cstICMSOutraUF writes
  // "90" but is read from "91", and cstICMSSN writes "SN" but is read from "92". A reader that has
  // to tell the special groups apart needs more than the code in the CST field.
  const std::pair<const char*, TdfeCSTIcms> lidos[] = {
      {"00", cst00}, {"10", cst10}, {"20", cst20}, {"30", cst30}, {"40", cst40}, {"41", cst41}, {"50", cst50},
      {"51", cst51}, {"60", cst60}, {"70", cst70}, {"80", cst80}, {"81", cst81}, {"90", cst90},
      {"91", cstICMSOutraUF}, {"92", cstICMSSN}};
  for (const auto& [codigo, valor] : lidos) {
    EXPECT_EQ(CodigoParaCSTIcms(ok, codigo), valor) << codigo;
    EXPECT_TRUE(ok) << codigo;
  }
  // "45" is the name of a value, and "SN" is even written by one, yet neither can be read. All
  // four give cst00, which is also the value of a genuine "00", so ok has to be checked.
  for (const char* codigo : {"45", "SN", "sn", ""}) {
    ok = true;
    EXPECT_EQ(CodigoParaCSTIcms(ok, codigo), cst00) << codigo;
    EXPECT_FALSE(ok) << codigo;
  }
}

TEST(Enumeracoes, CSOSNVazioEscreveZeroELeTextoVazio) {
  const std::vector<std::pair<TdfeCSOSNIcms, std::string>> linhas{
      {csosnVazio, "0"}, {csosn101, "101"}, {csosn102, "102"}, {csosn103, "103"}, {csosn201, "201"}, {csosn202, "202"},
      {csosn203, "203"}, {csosn300, "300"}, {csosn400, "400"}, {csosn500, "500"}, {csosn900, "900"}};
  bool ok = false;
  for (std::size_t i = 0; i < linhas.size(); ++i) {
    EXPECT_EQ(static_cast<int>(linhas[i].first), static_cast<int>(i));
    EXPECT_EQ(CSOSNIcmsParaCodigo(linhas[i].first), linhas[i].second);
    // The first row is skipped because its codes differ by direction: csosnVazio writes "0" but is
    // read from the empty text. Both halves are checked after the loop.
    if (i > 0) {
      EXPECT_EQ(CodigoParaCSOSNIcms(ok, linhas[i].second), linhas[i].first);
      EXPECT_TRUE(ok);
    }
  }
  EXPECT_EQ(CodigoParaCSOSNIcms(ok, ""), csosnVazio);
  EXPECT_TRUE(ok);
  // The "0" that csosnVazio writes is not accepted on reading. The value that comes back is still
  // csosnVazio, but with ok false, so a caller that treats ok as an error rejects it.
  EXPECT_EQ(CodigoParaCSOSNIcms(ok, "0"), csosnVazio);
  EXPECT_FALSE(ok);
}

TEST(Enumeracoes, CRTLeTextoVazioComoRegimeNormal) {
  bool ok = false;
  // An empty code counts as found: it reads as crtRegimeNormal with ok true. The unknown "4" below
  // gives the same value with ok false.
  EXPECT_EQ(CodigoParaCRT(ok, ""), crtRegimeNormal);
  EXPECT_TRUE(ok);
  EXPECT_EQ(CRTParaCodigo(crtRegimeNormal), "3");
  EXPECT_EQ(CRTParaCodigo(crtSimplesNacional), "1");
  EXPECT_EQ(CRTParaCodigo(crtSimplesExcessoReceita), "2");
  EXPECT_EQ(CodigoParaCRT(ok, "1"), crtSimplesNacional);
  EXPECT_EQ(CodigoParaCRT(ok, "2"), crtSimplesExcessoReceita);
  EXPECT_EQ(CodigoParaCRT(ok, "3"), crtRegimeNormal);
  EXPECT_TRUE(ok);
  EXPECT_EQ(CodigoParaCRT(ok, "4"), crtRegimeNormal);
  EXPECT_FALSE(ok);
  // The position is 2, so the value returned for an unknown code is not the first one declared. It
  // comes from the first row of the reading table.
  EXPECT_EQ(crtRegimeNormal, 2);
}

TEST(Enumeracoes, TabelasQueNaoComecamPeloPrimeiroValor) {
  bool ok = true;
  // tpOp lists "0" last: an unknown code gives the first row, toVendaConcessionaria.
  EXPECT_EQ(TipoOperacaoParaCodigo(toOutros), "0");
  // toOutros writes "0" and reads back from it. The row order matters only for unknown codes:
  // moving "0" to the front of the table would change what "4" returns below.
  EXPECT_EQ(CodigoParaTipoOperacao(ok, "0"), toOutros);
  EXPECT_EQ(CodigoParaTipoOperacao(ok, "1"), toVendaConcessionaria);
  EXPECT_EQ(CodigoParaTipoOperacao(ok, "2"), toFaturamentoDireto);
  EXPECT_EQ(CodigoParaTipoOperacao(ok, "3"), toVendaDireta);
  EXPECT_EQ(TipoOperacaoParaCodigo(toVendaDireta), "3");
  EXPECT_EQ(CodigoParaTipoOperacao(ok, "4"), toVendaConcessionaria);
  EXPECT_FALSE(ok);
  // indTot lists "0" first.
  EXPECT_EQ(IndicadorTotalParaCodigo(itSomaTotalNFe), "1");
  EXPECT_EQ(IndicadorTotalParaCodigo(itNaoSomaTotalNFe), "0");
  EXPECT_EQ(CodigoParaIndicadorTotal(ok, "1"), itSomaTotalNFe);
  // An unknown code gives itNaoSomaTotalNFe, the first row, so an item with a bad indicator would
  // be left out of the total unless the caller checks ok.
  EXPECT_EQ(CodigoParaIndicadorTotal(ok, "2"), itNaoSomaTotalNFe);
  EXPECT_FALSE(ok);
  // cRegTrib lists the empty code of RTISSNenhum first.
  EXPECT_EQ(RegTribISSQNParaCodigo(RTISSNenhum), "");
  EXPECT_EQ(CodigoParaRegTribISSQN(ok, ""), RTISSNenhum);
  EXPECT_TRUE(ok);
  const std::pair<TdfeRegTribISSQN, const char*> regimes[] = {
      {RTISSMicroempresaMunicipal, "1"}, {RTISSEstimativa, "2"}, {RTISSSociedadeProfissionais, "3"},
      {RTISSCooperativa, "4"}, {RTISSMEI, "5"}, {RTISSMEEPP, "6"}};
  for (const auto& [valor, codigo] : regimes) {
    EXPECT_EQ(RegTribISSQNParaCodigo(valor), codigo);
    EXPECT_EQ(CodigoParaRegTribISSQN(ok, codigo), valor);
  }
  // The value is the same as for the empty code, but ok is false. The caller can tell a missing
  // regime from an invalid one.
  EXPECT_EQ(CodigoParaRegTribISSQN(ok, "7"), RTISSNenhum);
  EXPECT_FALSE(ok);
  // RTISSNenhum is declared last, at position 6, yet it is the first row of the table. Declaration
  // order and row order are independent, and the fallback follows the rows.
  EXPECT_EQ(RTISSNenhum, 6);
}

TEST(Enumeracoes, CodigosSemDistincaoDeMaiusculas) {
  bool ok = false;
  // Lower case is accepted, so "2b" reads as "2B" does. Writing still gives the capital form
  // listed in the table.
  EXPECT_EQ(CodigoParaECFModRef(ok, "2b"), ECFModRef2B);
  EXPECT_TRUE(ok);
  EXPECT_EQ(CodigoParaISSQNcSitTrib(ok, "r"), ISSQNcSitTribRETIDA);
  EXPECT_TRUE(ok);
  EXPECT_TRUE(CodigosIguais("procNFe", "PROCnfe"));
  // Only letter case is ignored. A leading zero counts, and this is why "1" is not accepted for
  // "01" in the tables of two-digit codes.
  EXPECT_FALSE(CodigosIguais("1", "01"));
}

TEST(Enumeracoes, GenericosComTabelaPropria) {
  // Row i of codigos belongs to row i of valores. "a" is repeated on purpose, with two different
  // values, to show which of them wins.
  const std::string_view codigos[] = {"a", "b", "a"};
  const int valores[] = {10, 20, 30};
  bool ok = false;
  EXPECT_EQ(CodigoParaEnum<int>(ok, "A", codigos, valores), 30);  // the last matching row wins
  EXPECT_TRUE(ok);
  // An unknown code returns the value of the first row, 10. It is not 0 or a default of the type,
  // so the choice of first row in a real table matters.
  EXPECT_EQ(CodigoParaEnum<int>(ok, "c", codigos, valores), 10);
  EXPECT_FALSE(ok);
  EXPECT_EQ(EnumParaCodigo<int>(20, codigos, valores), "b");
  // A value that is missing from the table writes an empty text and does not fail. An enumerator
  // added without its row would leave an empty field.
  EXPECT_EQ(EnumParaCodigo<int>(40, codigos, valores), "");
}

TEST(Enumeracoes, EventosPeloIndice) {
  // Events have no table of pairs: the code is found by position, so the list of codes and the
  // enumeration must keep the same order. The codes are not sorted, and a new event belongs at the
  // same place in both lists.
  const std::pair<TdfeTpEvento, const char*> eventos[] = {
      {teCCe, "110110"},
      {teCancelamento, "110111"},
      {teManifDestConfirmacao, "210200"},
      {teManifDestCiencia, "210210"},
      {teManifDestDesconhecimento, "210220"},
      {teManifDestOperNaoRealizada, "210240"},
      {teEncerramento, "110112"},
      {teEPEC, "110113"},
      {teInclusaoCondutor, "110114"},
      {teMultiModal, "110160"},
      {teRegistroPassagem, "310620"},
      {teRegistroPassagemBRId, "510620"},
      {teEPECNFe, "110140"},
      {teRegistroCTe, "610600"},
      {teRegistroPassagemNFeCancelado, "610501"},
      {teRegistroPassagemNFeRFID, "610550"},
      {teCTeCancelado, "610601"},
      {teMDFeCancelado, "610611"},
      {teVistoriaSuframa, "990900"}};
  bool ok = false;
  for (std::size_t i = 0; i < std::size(eventos); ++i) {
    const auto& [valor, codigo] = eventos[i];
    EXPECT_EQ(static_cast<int>(valor), static_cast<int>(i));
    EXPECT_EQ(TpEventoParaCodigo(valor), codigo);
    EXPECT_EQ(CodigoParaTpEvento(ok, codigo), valor);
    EXPECT_TRUE(ok);
  }
  // The fallback is index 0, teCCe, a real event. Without a look at ok, an unknown event would be
  // handled as a correction letter.
  EXPECT_EQ(CodigoParaTpEvento(ok, ""), teCCe);
  EXPECT_FALSE(ok);
  EXPECT_EQ(CodigoParaTpEvento(ok, "110115"), teCCe);
  EXPECT_FALSE(ok);
  const std::string_view tabela[] = {"x", "y"};
  // These are the two functions that work on a bare list. "Y" matches "y" without regard to case
  // and gives index 1, counted from 0.
  EXPECT_EQ(IndiceDoCodigo(ok, "Y", tabela), 1);
  EXPECT_TRUE(ok);
  EXPECT_EQ(CodigoDoIndice(1, tabela), "y");
  // The table has two rows, so index 2 is just past its end. The result is an empty text, not a
  // read outside the array.
  EXPECT_EQ(CodigoDoIndice(2, tabela), "");
}

TEST(Enumeracoes, IdsDeLayoutDosGruposDeICMS) {
  // Several values share a layout id: cst40, cst41 and cst50 give "06", and cstPart10 and
  // cstPart90 give "10a". The number of the id is not the CST, since cst00 gives "02". The last
  // four values have no id and return an empty text.
  const std::pair<TdfeCSTIcms, const char*> cst[] = {
      {cst00, "02"},    {cst10, "03"},     {cst20, "04"},     {cst30, "05"},        {cst40, "06"},
      {cst41, "06"},    {cst50, "06"},     {cst51, "07"},     {cst60, "08"},        {cst70, "09"},
      {cst80, "10"},    {cst81, "11"},     {cst90, "12"},     {cstPart10, "10a"},   {cstPart90, "10a"},
      {cstRep41, "10b"}, {cst45, ""},      {cstVazio, ""},    {cstICMSOutraUF, ""}, {cstICMSSN, ""}};
  for (const auto& [valor, id] : cst) EXPECT_EQ(CSTIcmsParaIdLayout(valor), id) << valor;
  // Each row holds a value, its layout id and the number of its XML group. The group is not always
  // the code itself: 102, 103, 300 and 400 share group 102, and 202 and 203 share group 202.
  // Building the group name from the code would be wrong for these.
  const std::tuple<TdfeCSOSNIcms, const char*, const char*> csosn[] = {
      {csosn101, "10c", "101"}, {csosn102, "10d", "102"}, {csosn103, "10d", "102"}, {csosn300, "10d", "102"},
      {csosn400, "10d", "102"}, {csosn201, "10e", "201"}, {csosn202, "10f", "202"}, {csosn203, "10f", "202"},
      {csosn500, "10g", "500"}, {csosn900, "10h", "900"}, {csosnVazio, "", ""}};
  for (const auto& [valor, id, grupo] : csosn) {
    EXPECT_EQ(CSOSNIcmsParaIdLayout(valor), id) << valor;
    EXPECT_EQ(CSOSNIcmsParaGrupo(valor), grupo) << valor;
  }
}

TEST(Enumeracoes, VersaoDadosPorServico) {
  // One service with the version expected for each of the four accepted pairs: NF-e with 2.00 and
  // 3.10, and NFC-e with 3.00 and 3.10.
  struct Caso {
    TServicoNFe servico;
    const char* nfe200;
    const char* nfe310;
    const char* nfce300;
    const char* nfce310;
  };
  // The rows follow the declaration order of the services, which the loop checks. Not every
  // version follows the document: svConsulta uses 2.01 where the other services of that column use
  // 2.00, and the event services stay at 1.00 in all four columns. svAdministrarCSC gives "0.00"
  // for NF-e, a text that is not empty.
  const Caso casos[] = {
      {svRecepcao, "2.00", "3.10", "3.00", "3.10"},        {svRetRecepcao, "2.00", "3.10", "3.00", "3.10"},
      {svCancelamento, "2.00", "3.10", "3.00", "3.10"},    {svInutilizacao, "2.00", "3.10", "3.00", "3.10"},
      {svConsulta, "2.01", "3.10", "3.00", "3.10"},        {svStatusServico, "2.00", "3.10", "3.00", "3.10"},
      {svConsultaCadastro, "2.00", "2.00", "2.00", "2.00"}, {svEnvioDPEC, "1.01", "1.01", "1.01", "1.01"},
      {svConsultaDPEC, "1.01", "1.01", "1.01", "1.01"},    {svCartaCorrecao, "1.00", "1.00", "1.00", "1.00"},
      {svEvento, "1.00", "1.00", "1.00", "1.00"},          {svEventoAN, "1.00", "1.00", "1.00", "1.00"},
      {svConsultaNFeDest, "1.01", "1.01", "1.01", "1.01"}, {svDownloadNFe, "1.00", "1.00", "1.00", "1.00"},
      {svAutorizacao, "2.00", "3.10", "3.00", "3.10"},     {svRetAutorizacao, "2.00", "3.10", "3.00", "3.10"},
      {svAdministrarCSC, "0.00", "0.00", "1.00", "1.00"},  {svDistribuicaoDFe, "1.00", "1.00", "1.00", "1.00"}};
  for (std::size_t i = 0; i < std::size(casos); ++i) {
    const Caso& c = casos[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(static_cast<int>(c.servico), static_cast<int>(i));
    EXPECT_EQ(VersaoDadosDoServico(moNFe, ve200, c.servico), c.nfe200);
    EXPECT_EQ(VersaoDadosDoServico(moNFe, ve310, c.servico), c.nfe310);
    EXPECT_EQ(VersaoDadosDoServico(moNFCe, ve300, c.servico), c.nfce300);
    EXPECT_EQ(VersaoDadosDoServico(moNFCe, ve310, c.servico), c.nfce310);
    // NF-e with 3.00 and NFC-e with 2.00 are pairs that do not exist, so no service has a version
    // for them. The empty text sets them apart from the "0.00" above.
    EXPECT_EQ(VersaoDadosDoServico(moNFe, ve300, c.servico), "");
    EXPECT_EQ(VersaoDadosDoServico(moNFCe, ve200, c.servico), "");
  }
}

TEST(Enumeracoes, EnumeracoesSemTabelaMantemAOrdem) {
  // These enumerations have no code table to check, so one position of each is pinned. A value
  // inserted before it would move it and fail here.
  EXPECT_EQ(TsPL_MDFe_100, 4);
  EXPECT_EQ(taSomenteParaNaoAssinada, 3);
  EXPECT_EQ(ptPersonalizado, 2);
  EXPECT_EQ(iirNao, 1);
}
