/*
 * Maps the enumerations the program works with to and from the short code texts of the XML. Two
 * templates do the general lookup over parallel lists of codes and values, and the named functions
 * give typed entry points for single enumerations; event types go through one list indexed by
 * ordinal instead. A text that was read passes through a CodigoPara function, which reports
 * success in its first argument, and a value becomes text again through the matching ParaCodigo
 * function where one is declared. No variables are declared here, so calls may come in any order,
 * but ok has to be tested before the returned value is used.
 */
#pragma once
// Enumerations of every coded field of the NF-e, its events and the tax authority's answers, with the
// code text of each value and the two conversions (value to code when XML is written, code to value
// when it is read). The declaration order of each enumeration is part of its contract: values are
// stored by ordinal, compared by order and used as table indices.
//
// Code to value: the code is compared with every row, case-insensitively; the last matching row wins.
// With no match, ok is false and the value of the first row is returned. Value to code: the last row
// that holds the value gives its code; a value that no row holds gives the empty text.
#include <cctype>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace nfe {

// The enumerations are unscoped: their members share namespace nfe, so no two may have the same
// name, and they convert to int without a cast. Near twins need care: ipOutras here is 2, while
// ipOutros of TdfeIndicadorProcesso is 4.
enum TdfeIndicadorPagamento { ipVista, ipPrazo, ipOutras };
enum TdfeTipoNFe { tnEntrada, tnSaida };
enum TdfeTipoImpressao { tiSemGeracao, tiRetrato, tiPaisagem, tiSimplificado, tiNFCe, tiMsgEletronica, tiNFCeA4 };
enum TdfeTipoEmissao { teNormal, teContingencia, teSCAN, teDPEC, teFSDA, teSVCAN, teSVCRS, teSVCSP, teOffLine };
// An ordinal is not the code in the XML. taProducao is 0, but the NF-e layout writes production as
// "1" and homologation as "2", so a cast to int must not replace TipoAmbienteParaCodigo.
enum TdfeTipoAmbiente { taProducao, taHomologacao };
enum TdfeFinalidadeNFe { fnNormal, fnComplementar, fnAjuste, fnDevolucao };
enum TdfeProcessoEmissao {
  peAplicativoContribuinte, peAvulsaFisco, peAvulsaContribuinte, peContribuinteAplicativoFisco
};
enum TdfeTipoOperacao { toVendaConcessionaria, toFaturamentoDireto, toVendaDireta, toOutros };
enum TdfeCondicaoVeiculo { cvAcabado, cvInacabado, cvSemiAcabado };
enum TdfeTipoArma { taUsoPermitido, taUsoRestrito };
enum TdfeOrigemMercadoria {
  oeNacional, oeEstrangeiraImportacaoDireta, oeEstrangeiraAdquiridaBrasil,
  oeNacionalConteudoImportacaoSuperior40, oeNacionalProcessosBasicos,
  oeNacionalConteudoImportacaoInferiorIgual40, oeEstrangeiraImportacaoDiretaSemSimilar,
  oeEstrangeiraAdquiridaBrasilSemSimilar, oeNacionalConteudoImportacaoSuperior70
};
// cst00 to cst90 take ordinals 0 to 13 in ascending numeric order; the special members follow,
// from cstPart10 (14) to cstICMSSN (19). A test such as v <= cst90 therefore picks the plain
// two-digit values, and a member inserted before cst90 would move that border.
enum TdfeCSTIcms {
  cst00, cst10, cst20, cst30, cst40, cst41, cst45, cst50, cst51, cst60, cst70, cst80, cst81, cst90,
  cstPart10, cstPart90, cstRep41, cstVazio, cstICMSOutraUF, cstICMSSN
};
enum TdfeCSOSNIcms {
  // csosnVazio comes first so that it has ordinal 0, which is also what a value-initialised
  // variable holds. ECFModRefVazio and ISSQNcSitTribVazio have the same position in their
  // enumerations.
  csosnVazio, csosn101, csosn102, csosn103, csosn201, csosn202, csosn203, csosn300, csosn400, csosn500,
  csosn900
};
enum TdfeDeterminacaoBaseIcms { dbiMargemValorAgregado, dbiPauta, dbiPrecoTabelado, dbiValorOperacao };
enum TdfeDeterminacaoBaseIcmsST {
  dbisPrecoTabelado, dbisListaNegativa, dbisListaPositiva, dbisListaNeutra, dbisMargemValorAgregado,
  dbisPauta
};
enum TdfeMotivoDesoneracaoICMS {
  // mdiOutros is not the last member: it has ordinal 8, and three specific reasons follow it at 9
  // to 11. Code that treats everything from mdiOutros upwards as unspecific would catch those as
  // well.
  mdiTaxi, mdiDeficienteFisico, mdiProdutorAgropecuario, mdiFrotistaLocadora, mdiDiplomaticoConsular,
  mdiAmazoniaLivreComercio, mdiSuframa, mdiVendaOrgaosPublicos, mdiOutros, mdiDeficienteCondutor,
  mdiDeficienteNaoCondutor, mdiOrgaoFomento
};
enum TdfeCstIpi {
  // The order is not numeric. ipi00, ipi49, ipi50 and ipi99 hold ordinals 0 to 3 and ipi01 starts
  // at 4, so ipi99 < ipi01 is true. A test v <= ipi99 selects just those first four; sorting the
  // list would change its result and the meaning of stored ordinals.
  ipi00, ipi49, ipi50, ipi99, ipi01, ipi02, ipi03, ipi04, ipi05, ipi51, ipi52, ipi53, ipi54, ipi55
};
enum TdfeCstPis {
  // The numbers have gaps, so ordinals drift away from them: pis09 is 8, pis49 is 9, pis50 is 10
  // and pis99 is 32.
  pis01, pis02, pis03, pis04, pis05, pis06, pis07, pis08, pis09, pis49, pis50, pis51, pis52, pis53,
  pis54, pis55, pis56, pis60, pis61, pis62, pis63, pis64, pis65, pis66, pis67, pis70, pis71, pis72,
  pis73, pis74, pis75, pis98, pis99
};
enum TdfeCstCofins {
  // Matches TdfeCstPis member for member, so equal numbers have equal ordinals (pis49 and cof49
  // are both 9). The types stay distinct, and going from one to the other takes an explicit cast.
  // A member added to one list alone, other than at its end, breaks this match.
  cof01, cof02, cof03, cof04, cof05, cof06, cof07, cof08, cof09, cof49, cof50, cof51, cof52, cof53,
  cof54, cof55, cof56, cof60, cof61, cof62, cof63, cof64, cof65, cof66, cof67, cof70, cof71, cof72,
  cof73, cof74, cof75, cof98, cof99
};
// Another place where ordinal and code part: mfSemFrete is 3, while the NF-e layout writes the
// absence of freight as "9".
enum TdfeModalidadeFrete { mfContaEmitente, mfContaDestinatario, mfContaTerceiros, mfSemFrete };
enum TdfeIndicadorProcesso { ipSEFAZ, ipJusticaFederal, ipJusticaEstadual, ipSecexRFB, ipOutros };
enum TdfeCRT { crtSimplesNacional, crtSimplesExcessoReceita, crtRegimeNormal };
enum TdfeIndicadorTotal { itSomaTotalNFe, itNaoSomaTotalNFe };
enum TdfeECFModRef { ECFModRefVazio, ECFModRef2B, ECFModRef2C, ECFModRef2D };
enum TdfeISSQNcSitTrib {
  ISSQNcSitTribVazio, ISSQNcSitTribNORMAL, ISSQNcSitTribRETIDA, ISSQNcSitTribSUBSTITUTA,
  ISSQNcSitTribISENTA
};
enum TdfeIndicadorNFe { inTodas, inSemManifestacaoComCiencia, inSemManifestacaoSemCiencia };
enum TdfeIndicadorEmissor { ieTodos, ieRaizCNPJDiferente };
enum TdfeIndicadorContinuacao { icNaoPossuiMaisDocumentos, icPossuiMaisDocumentos };
enum TdfeModeloDF { moNFe, moNFCe };
// Declared from oldest to newest, so comparisons such as versao >= ve310 work. A newer version
// belongs at the end.
enum TdfeVersaoDF { ve200, ve300, ve310 };
enum TdfeDestinoOperacao { doInterna, doInterestadual, doExterior };
enum TdfeConsumidorFinal { cfNao, cfConsumidorFinal };
enum TdfePresencaComprador { pcNao, pcPresencial, pcInternet, pcTeleatendimento, pcEntregaDomicilio, pcOutros };
enum TdfeFormaPagamento {
  fpDinheiro, fpCheque, fpCartaoCredito, fpCartaoDebito, fpCreditoLoja, fpValeAlimentacao,
  fpValeRefeicao, fpValePresente, fpValeCombustivel, fpOutro
};
enum TdfeBandeiraCartao { bcVisa, bcMasterCard, bcAmericanExpress, bcSorocred, bcOutros };
enum TdfeRegTribISSQN {
  RTISSMicroempresaMunicipal, RTISSEstimativa, RTISSSociedadeProfissionais, RTISSCooperativa, RTISSMEI,
  RTISSMEEPP, RTISSNenhum
};
enum TdfeindIEDest { inContribuinte, inIsento, inNaoContribuinte };
enum TdfeTipoViaTransp {
  tvMaritima, tvFluvial, tvLacustre, tvAerea, tvPostal, tvFerroviaria, tvRodoviaria, tvConduto,
  tvMeiosProprios, tvEntradaSaidaFicta, tvCourier, tvHandcarry
};
enum TdfeTipoIntermedio { tiContaPropria, tiContaOrdem, tiEncomenda };
enum TdfeindISS {
  iiExigivel, iiNaoIncidencia, iiIsencao, iiExportacao, iiImunidade, iiExigSuspDecisaoJudicial,
  iiExigSuspProcessoAdm
};
// Yes comes before no: iiSim is 0, so a value-initialised variable says yes. The same holds for
// iirSim in TdfeindISSRet, whereas cfNao in TdfeConsumidorFinal puts no at 0.
enum TdfeindIncentivo { iiSim, iiNao };
enum TdfeIndOperacao { ioConsultaCSC, ioNovoCSC, ioRevogaCSC };
enum TdfeTipoSchema { tsresNFe, tsresEvento, tsprocNFe, tsprocEventoNFe };
enum TModalTransporte { mtRodoviario, mtAereo, mtAquaviario, mtFerroviario, mtDutoviario, mtMultimodal };
enum TSituacaoNFeResumo { srAutorizada, srDenegada, srCancelada };
enum TSituacaoManifestacao { smSemManifestacao, smConfirmada, smDesconhecida, smNaoRealizada, smCiencia };
enum TTipoAutorEvento { aeEmitente, aeDestinatario, aeEmpresa, aeFisco, aeRFB, aeOutros };

// Enumerations whose users turn them into text themselves.
enum TdfeSchema { TsPL005c, TsPL006, TsPL_CTe_103, TsPL_CTe_104, TsPL_MDFe_100 };
// The prefix ta is also used by TdfeTipoAmbiente and TdfeTipoArma. As unscoped members become
// integers, taSempre, taProducao and taUsoPermitido are all 0 and the prefix does not show which
// type is meant.
enum TdfeTagAssinatura { taSempre, taNunca, taSomenteSeAssinada, taSomenteParaNaoAssinada };
enum TdfePercentualTributos { ptValorProdutos, ptValorNF, ptPersonalizado };
enum TdfeindISSRet { iirSim, iirNao };

// Event types; their six-digit codes ("tpEvento") are indexed by ordinal.
enum TdfeTpEvento {
  // The position selects the row of the code list: teCCe reads row 0, teEPEC row 7 and teEPECNFe
  // row 12. A new event goes after teVistoriaSuframa (18), with its code added at the end of the
  // list; an insertion further up would give every later event its neighbour's code.
  teCCe, teCancelamento, teManifDestConfirmacao, teManifDestCiencia, teManifDestDesconhecimento,
  teManifDestOperNaoRealizada, teEncerramento, teEPEC, teInclusaoCondutor, teMultiModal,
  teRegistroPassagem, teRegistroPassagemBRId, teEPECNFe, teRegistroCTe, teRegistroPassagemNFeCancelado,
  teRegistroPassagemNFeRFID, teCTeCancelado, teMDFeCancelado, teVistoriaSuframa
};

// The web service a caller wants the URL and data-message version of.
enum TServicoNFe {
  // svEvento (10) and svEventoAN (11) are separate services, as are svRecepcao (0) and
  // svAutorizacao (14); a table indexed by service needs a row for each.
  svRecepcao, svRetRecepcao, svCancelamento, svInutilizacao, svConsulta, svStatusServico,
  svConsultaCadastro, svEnvioDPEC, svConsultaDPEC, svCartaCorrecao, svEvento, svEventoAN,
  svConsultaNFeDest, svDownloadNFe, svAutorizacao, svRetAutorizacao, svAdministrarCSC,
  svDistribuicaoDFe
};

// Case-insensitive comparison of two code texts (the codes are plain ASCII).
bool CodigosIguais(std::string_view a, std::string_view b);

// The generic code-to-value lookup over a table of parallel code texts and values.
template <class E>
E CodigoParaEnum(bool& ok, std::string_view codigo, std::span<const std::string_view> codigos,
                 std::span<const E> valores) {
  // Whatever ok held before is overwritten, so one flag reused over several calls tells only about
  // the latest. E is deduced from valores, which must already be a std::span<const E>; to pass an
  // array, name E explicitly in the call.
  ok = false;
  // The emptiness test has to come first, because front() on an empty span is undefined. With no
  // values at all the result is E{}, ordinal 0.
  E resultado = valores.empty() ? E{} : valores.front();
  // The shorter list sets the limit: with five codes and four values, only rows 0 to 3 are
  // compared and the fifth code is never found.
  for (std::size_t i = 0; i < codigos.size() && i < valores.size(); ++i) {
    if (CodigosIguais(codigo, codigos[i])) {
      // The loop goes on after a match, which makes the last row win. With codes "00", "10", "10"
      // beside cst00, cst10, cstPart10, the text "10" first sets cst10 and then cstPart10, which
      // is returned. Row order therefore matters wherever a code occurs twice.
      resultado = valores[i];
      ok = true;
    }
  }
  // When ok is false this is still an ordinary member of the enumeration, so the value alone does
  // not reveal the failure.
  return resultado;
}

// The generic value-to-code lookup over the same two lists.
template <class E>
std::string EnumParaCodigo(E valor, std::span<const std::string_view> codigos, std::span<const E> valores) {
  // There is no success flag in this direction. An empty result means either that no row holds the
  // value or that its row has an empty code, and the caller cannot tell which.
  std::string resultado;
  for (std::size_t i = 0; i < codigos.size() && i < valores.size(); ++i)
    if (valores[i] == valor) resultado = std::string(codigos[i]);
  // The text is a copy that belongs to the caller, so it does not depend on the lifetime of the
  // character data behind codigos.
  return resultado;
}

std::string IndicadorPagamentoParaCodigo(TdfeIndicadorPagamento v);
TdfeIndicadorPagamento CodigoParaIndicadorPagamento(bool& ok, std::string_view codigo);
std::string TipoNFeParaCodigo(TdfeTipoNFe v);
TdfeTipoNFe CodigoParaTipoNFe(bool& ok, std::string_view codigo);
std::string TipoImpressaoParaCodigo(TdfeTipoImpressao v);
TdfeTipoImpressao CodigoParaTipoImpressao(bool& ok, std::string_view codigo);
std::string TipoEmissaoParaCodigo(TdfeTipoEmissao v);
TdfeTipoEmissao CodigoParaTipoEmissao(bool& ok, std::string_view codigo);
std::string TipoAmbienteParaCodigo(TdfeTipoAmbiente v);
TdfeTipoAmbiente CodigoParaTipoAmbiente(bool& ok, std::string_view codigo);
std::string FinalidadeNFeParaCodigo(TdfeFinalidadeNFe v);
TdfeFinalidadeNFe CodigoParaFinalidadeNFe(bool& ok, std::string_view codigo);
std::string ProcessoEmissaoParaCodigo(TdfeProcessoEmissao v);
TdfeProcessoEmissao CodigoParaProcessoEmissao(bool& ok, std::string_view codigo);
std::string TipoOperacaoParaCodigo(TdfeTipoOperacao v);
TdfeTipoOperacao CodigoParaTipoOperacao(bool& ok, std::string_view codigo);
std::string CondicaoVeiculoParaCodigo(TdfeCondicaoVeiculo v);
TdfeCondicaoVeiculo CodigoParaCondicaoVeiculo(bool& ok, std::string_view codigo);
std::string TipoArmaParaCodigo(TdfeTipoArma v);
TdfeTipoArma CodigoParaTipoArma(bool& ok, std::string_view codigo);
std::string OrigemMercadoriaParaCodigo(TdfeOrigemMercadoria v);
TdfeOrigemMercadoria CodigoParaOrigemMercadoria(bool& ok, std::string_view codigo);
std::string CSTIcmsParaCodigo(TdfeCSTIcms v);
// In the NF-e layout the CST text "10" or "90" can stand in the ordinary group or in the partition
// group, so the text alone does not separate cst10 from cstPart10. A reader that needs the
// difference has to look at the enclosing group too.
TdfeCSTIcms CodigoParaCSTIcms(bool& ok, std::string_view codigo);
std::string CSOSNIcmsParaCodigo(TdfeCSOSNIcms v);
TdfeCSOSNIcms CodigoParaCSOSNIcms(bool& ok, std::string_view codigo);
std::string DeterminacaoBaseIcmsParaCodigo(TdfeDeterminacaoBaseIcms v);
TdfeDeterminacaoBaseIcms CodigoParaDeterminacaoBaseIcms(bool& ok, std::string_view codigo);
std::string DeterminacaoBaseIcmsSTParaCodigo(TdfeDeterminacaoBaseIcmsST v);
TdfeDeterminacaoBaseIcmsST CodigoParaDeterminacaoBaseIcmsST(bool& ok, std::string_view codigo);
std::string MotivoDesoneracaoICMSParaCodigo(TdfeMotivoDesoneracaoICMS v);
TdfeMotivoDesoneracaoICMS CodigoParaMotivoDesoneracaoICMS(bool& ok, std::string_view codigo);
std::string CstIpiParaCodigo(TdfeCstIpi v);
TdfeCstIpi CodigoParaCstIpi(bool& ok, std::string_view codigo);
std::string CstPisParaCodigo(TdfeCstPis v);
TdfeCstPis CodigoParaCstPis(bool& ok, std::string_view codigo);
std::string CstCofinsParaCodigo(TdfeCstCofins v);
TdfeCstCofins CodigoParaCstCofins(bool& ok, std::string_view codigo);
std::string ModalidadeFreteParaCodigo(TdfeModalidadeFrete v);
TdfeModalidadeFrete CodigoParaModalidadeFrete(bool& ok, std::string_view codigo);
std::string IndicadorProcessoParaCodigo(TdfeIndicadorProcesso v);
TdfeIndicadorProcesso CodigoParaIndicadorProcesso(bool& ok, std::string_view codigo);
std::string CRTParaCodigo(TdfeCRT v);
TdfeCRT CodigoParaCRT(bool& ok, std::string_view codigo);
std::string IndicadorTotalParaCodigo(TdfeIndicadorTotal v);
TdfeIndicadorTotal CodigoParaIndicadorTotal(bool& ok, std::string_view codigo);
std::string ECFModRefParaCodigo(TdfeECFModRef v);
TdfeECFModRef CodigoParaECFModRef(bool& ok, std::string_view codigo);
std::string ISSQNcSitTribParaCodigo(TdfeISSQNcSitTrib v);
TdfeISSQNcSitTrib CodigoParaISSQNcSitTrib(bool& ok, std::string_view codigo);
// This and IndicadorEmissorParaCodigo are declared for writing only; there is no function to read
// these two back from a code.
std::string IndicadorNFeParaCodigo(TdfeIndicadorNFe v);
std::string IndicadorEmissorParaCodigo(TdfeIndicadorEmissor v);
std::string IndicadorContinuacaoParaCodigo(TdfeIndicadorContinuacao v);
TdfeIndicadorContinuacao CodigoParaIndicadorContinuacao(bool& ok, std::string_view codigo);
std::string ModeloDFParaCodigo(TdfeModeloDF v);
TdfeModeloDF CodigoParaModeloDF(bool& ok, std::string_view codigo);
// The layout version has no plain inverse here. The version text of a request also depends on
// model and service, which is why VersaoDadosDoServico takes all three.
TdfeVersaoDF CodigoParaVersaoDF(bool& ok, std::string_view codigo);
std::string DestinoOperacaoParaCodigo(TdfeDestinoOperacao v);
TdfeDestinoOperacao CodigoParaDestinoOperacao(bool& ok, std::string_view codigo);
std::string ConsumidorFinalParaCodigo(TdfeConsumidorFinal v);
TdfeConsumidorFinal CodigoParaConsumidorFinal(bool& ok, std::string_view codigo);
std::string PresencaCompradorParaCodigo(TdfePresencaComprador v);
TdfePresencaComprador CodigoParaPresencaComprador(bool& ok, std::string_view codigo);
std::string FormaPagamentoParaCodigo(TdfeFormaPagamento v);
TdfeFormaPagamento CodigoParaFormaPagamento(bool& ok, std::string_view codigo);
std::string BandeiraCartaoParaCodigo(TdfeBandeiraCartao v);
TdfeBandeiraCartao CodigoParaBandeiraCartao(bool& ok, std::string_view codigo);
std::string RegTribISSQNParaCodigo(TdfeRegTribISSQN v);
TdfeRegTribISSQN CodigoParaRegTribISSQN(bool& ok, std::string_view codigo);
std::string IndIEDestParaCodigo(TdfeindIEDest v);
TdfeindIEDest CodigoParaIndIEDest(bool& ok, std::string_view codigo);
std::string TipoViaTranspParaCodigo(TdfeTipoViaTransp v);
TdfeTipoViaTransp CodigoParaTipoViaTransp(bool& ok, std::string_view codigo);
std::string TipoIntermedioParaCodigo(TdfeTipoIntermedio v);
TdfeTipoIntermedio CodigoParaTipoIntermedio(bool& ok, std::string_view codigo);
std::string IndISSParaCodigo(TdfeindISS v);
TdfeindISS CodigoParaIndISS(bool& ok, std::string_view codigo);
std::string IndIncentivoParaCodigo(TdfeindIncentivo v);
TdfeindIncentivo CodigoParaIndIncentivo(bool& ok, std::string_view codigo);
std::string IndOperacaoParaCodigo(TdfeIndOperacao v);
TdfeIndOperacao CodigoParaIndOperacao(bool& ok, std::string_view codigo);
// This function and the next three only read: their enumerations have no value-to-code counterpart
// in this header.
TdfeTipoSchema CodigoParaTipoSchema(bool& ok, std::string_view codigo);
TModalTransporte CodigoParaModal(bool& ok, std::string_view codigo);
TSituacaoNFeResumo CodigoParaSituacaoNFe(bool& ok, std::string_view codigo);
TSituacaoManifestacao CodigoParaSituacaoManifestacao(bool& ok, std::string_view codigo);
std::string TipoAutorParaCodigo(TTipoAutorEvento v);
TTipoAutorEvento CodigoParaTipoAutor(bool& ok, std::string_view codigo);

// Event codes ("110110" ...). IndiceDoCodigo: the first row equal to the code (case-insensitive),
// ok false and 0 when none; CodigoDoIndice: the row's code, empty outside the table.
int IndiceDoCodigo(bool& ok, std::string_view codigo, std::span<const std::string_view> tabela);
// A failed IndiceDoCodigo returns 0, which is also the index of the first row, so passing its
// result on without testing ok yields the first code instead of an empty text.
std::string CodigoDoIndice(int indice, std::span<const std::string_view> tabela);
// Duplicates are treated differently for events: IndiceDoCodigo stops at the first equal row,
// whereas CodigoParaEnum keeps the last. Index 0 is teCCe, a real event, so a reader of event
// codes must test ok.
std::string TpEventoParaCodigo(TdfeTpEvento v);
TdfeTpEvento CodigoParaTpEvento(bool& ok, std::string_view codigo);

// Layout item ids of the ICMS groups (the writer puts "N" in front) and the suffix of the Simples
// Nacional group that carries a CSOSN ("101", "102", ...).
std::string CSTIcmsParaIdLayout(TdfeCSTIcms v);
// A CSOSN has three texts that must not be swapped: its code, this layout item id, and the group
// suffix from CSOSNIcmsParaGrupo.
std::string CSOSNIcmsParaIdLayout(TdfeCSOSNIcms v);
// The suffix need not equal the value's own code. In the NF-e layout 102, 103, 300 and 400 share
// the group ICMSSN102, so the element name cannot be built from CSOSNIcmsParaCodigo.
std::string CSOSNIcmsParaGrupo(TdfeCSOSNIcms v);

// The "versaoDados" of a request for a model, layout version and service; empty for a combination
// the layout does not know.
std::string VersaoDadosDoServico(TdfeModeloDF modelo, TdfeVersaoDF versao, TServicoNFe servico);

}  // namespace nfe
