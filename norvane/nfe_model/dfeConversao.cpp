/*
 * Converts between the enumerations of the Brazilian electronic invoice and the short text codes
 * used for them, and picks layout identifiers and service versions. Most public functions are
 * one-line wrappers: a writer passes its table to Escrever, a reader passes it to Ler, and readers
 * report the outcome through the ok argument. Event types have no value list; their enumerator
 * number is the index into a plain code list. The ICMS layout, ICMS group and service version
 * lookups are switches instead of tables. The tables are constant and nothing else is shared, so
 * calls may come in whatever order.
 */
#include "norvane/nfe_model/dfeConversao.h"

#include <array>

namespace nfe {

namespace {

// One direction of a code table: parallel lists of code texts and values, in scan order.
template <class E, std::size_t N>
struct Linhas {
  // Views of the literals given to the builders, not copies. This works because string literals
  // live for the whole run; a table built from a temporary std::string would be left with dangling
  // views.
  std::array<std::string_view, N> codigos;
  // valores[i] belongs to codigos[i], so a row has to be inserted, moved or removed in both lists
  // together. The compiler checks the lengths, not the pairing: swapping two entries in one list
  // still compiles and silently changes codes.
  std::array<E, N> valores;
};

// Builds one direction of a table; both lists must have the same length (checked when compiling).
template <class E, std::size_t N>
constexpr Linhas<E, N> Tabela(const std::string_view (&codigos)[N], const E (&valores)[N]) {
  // N is deduced from both braced lists, so three codes against two values leave no single N and
  // the call does not compile.
  Linhas<E, N> t{};
  for (std::size_t i = 0; i < N; ++i) {
    t.codigos[i] = codigos[i];
    t.valores[i] = valores[i];
  }
  return t;
}
// Variant for a code list that several enumerations share: the codes come as a ready std::array
// and only the values are written out. The array's N must equal the number of values, otherwise
// deduction fails.
template <class E, std::size_t N>
constexpr Linhas<E, N> TabelaDeCodigos(const std::array<std::string_view, N>& codigos, const E (&valores)[N]) {
  Linhas<E, N> t{};
  t.codigos = codigos;
  for (std::size_t i = 0; i < N; ++i) t.valores[i] = valores[i];
  return t;
}
// Mirror of TabelaDeCodigos: the values come from an existing table and only the code texts are
// new. Used where reading and writing accept different texts for the same values.
template <class E, std::size_t N>
constexpr Linhas<E, N> TabelaDeValores(const std::string_view (&codigos)[N], const std::array<E, N>& valores) {
  Linhas<E, N> t{};
  for (std::size_t i = 0; i < N; ++i) t.codigos[i] = codigos[i];
  t.valores = valores;
  return t;
}

// Text to value. CodigoParaEnum does the search and receives ok by reference; this wrapper only
// unpacks the two lists, so rules about matching or about the result for an unknown code belong
// there and not in the tables.
template <class E, std::size_t N>
E Ler(const Linhas<E, N>& t, bool& ok, std::string_view codigo) {
  return CodigoParaEnum<E>(ok, codigo, t.codigos, t.valores);
}

// Value to text, the reverse of Ler over the same two lists. There is no ok argument here, so a
// caller gets no separate signal for a value that has no row.
template <class E, std::size_t N>
std::string Escrever(const Linhas<E, N>& t, E valor) {
  return EnumParaCodigo<E>(valor, t.codigos, t.valores);
}

// From here on, a table serves both directions unless separate Escrita and Leitura versions exist.
// The builders are constexpr and take only constants, so the tables are ready before any dynamic
// initialization runs.
const auto kIndicadorPagamento = Tabela<TdfeIndicadorPagamento>({"0", "1", "2"}, {ipVista, ipPrazo, ipOutras});
const auto kTipoNFe = Tabela<TdfeTipoNFe>({"0", "1"}, {tnEntrada, tnSaida});
// Two values share the code "4": tiNFCe and tiNFCeA4 are both written as "4", so the text alone
// cannot tell them apart when it is read back. Row order matters here, because the search has two
// candidates.
const auto kTipoImpressao = Tabela<TdfeTipoImpressao>(
    {"0", "1", "2", "3", "4", "5", "4"},
    {tiSemGeracao, tiRetrato, tiPaisagem, tiSimplificado, tiNFCe, tiMsgEletronica, tiNFCeA4});
const auto kTipoEmissao = Tabela<TdfeTipoEmissao>(
    {"1", "2", "3", "4", "5", "6", "7", "8", "9"},
    {teNormal, teContingencia, teSCAN, teDPEC, teFSDA, teSVCAN, teSVCRS, teSVCSP, teOffLine});
const auto kTipoAmbiente = Tabela<TdfeTipoAmbiente>({"1", "2"}, {taProducao, taHomologacao});
const auto kFinalidadeNFe = Tabela<TdfeFinalidadeNFe>({"1", "2", "3", "4"},
                                                 {fnNormal, fnComplementar, fnAjuste, fnDevolucao});
const auto kProcessoEmissao = Tabela<TdfeProcessoEmissao>(
    {"0", "1", "2", "3"},
    {peAplicativoContribuinte, peAvulsaFisco, peAvulsaContribuinte, peContribuinteAplicativoFisco});
// The code is not the position: toOutros stands last yet has the code "0". Converting by index
// would be wrong here; only the pairing of the lists counts.
const auto kTipoOperacao = Tabela<TdfeTipoOperacao>(
    {"1", "2", "3", "0"}, {toVendaConcessionaria, toFaturamentoDireto, toVendaDireta, toOutros});
const auto kCondicaoVeiculo = Tabela<TdfeCondicaoVeiculo>({"1", "2", "3"}, {cvAcabado, cvInacabado, cvSemiAcabado});
const auto kTipoArma = Tabela<TdfeTipoArma>({"0", "1"}, {taUsoPermitido, taUsoRestrito});
const auto kOrigemMercadoria = Tabela<TdfeOrigemMercadoria>(
    {"0", "1", "2", "3", "4", "5", "6", "7", "8"},
    {oeNacional, oeEstrangeiraImportacaoDireta, oeEstrangeiraAdquiridaBrasil,
     oeNacionalConteudoImportacaoSuperior40, oeNacionalProcessosBasicos,
     oeNacionalConteudoImportacaoInferiorIgual40, oeEstrangeiraImportacaoDiretaSemSimilar,
     oeEstrangeiraAdquiridaBrasilSemSimilar, oeNacionalConteudoImportacaoSuperior70});

// The CST codes written and read differ: the partition, repasse and Simples groups write the code
// of their base group; only "91" and "92" read back as the other-state and Simples values.
const auto kCSTIcmsEscrita = Tabela<TdfeCSTIcms>(
    {"00", "10", "20", "30", "40", "41", "50", "51", "60", "70", "80", "81", "90", "10", "90", "41", "90", "SN"},
    {cst00, cst10, cst20, cst30, cst40, cst41, cst50, cst51, cst60, cst70, cst80, cst81, cst90, cstPart10,
     cstPart90, cstRep41, cstICMSOutraUF, cstICMSSN});
// Each code appears once, so reading is unambiguous. The text "SN" from the writing table has no
// row here, while "91" and "92" exist only here.
const auto kCSTIcmsLeitura = Tabela<TdfeCSTIcms>(
    {"00", "10", "20", "30", "40", "41", "50", "51", "60", "70", "80", "81", "90", "91", "92"},
    {cst00, cst10, cst20, cst30, cst40, cst41, cst50, cst51, cst60, cst70, cst80, cst81, cst90,
     cstICMSOutraUF, cstICMSSN});

// In this direction the value csosnVazio is written as "0"; the other rows write the three digits
// of their own name.
const auto kCSOSNIcmsEscrita = Tabela<TdfeCSOSNIcms>(
    {"0", "101", "102", "103", "201", "202", "203", "300", "400", "500", "900"},
    {csosnVazio, csosn101, csosn102, csosn103, csosn201, csosn202, csosn203, csosn300, csosn400, csosn500,
     csosn900});
// Reuses the values of the writing table, so both directions keep the same row order and only the
// first code text differs: "0" is written but is not a code this list reads. kCSOSNIcmsEscrita
// must stay declared above, and a row added there needs its code here too.
const auto kCSOSNIcmsLeitura = TabelaDeValores<TdfeCSOSNIcms>(
    {"", "101", "102", "103", "201", "202", "203", "300", "400", "500", "900"}, kCSOSNIcmsEscrita.valores);

const auto kDeterminacaoBaseIcms = Tabela<TdfeDeterminacaoBaseIcms>(
    {"0", "1", "2", "3"}, {dbiMargemValorAgregado, dbiPauta, dbiPrecoTabelado, dbiValorOperacao});
// The digits do not mean the same as in kDeterminacaoBaseIcms. The value-added margin is "0" there
// and "4" here, and the fixed price list (Pauta) is "1" there and "5" here, so the two tables
// cannot be exchanged.
const auto kDeterminacaoBaseIcmsST = Tabela<TdfeDeterminacaoBaseIcmsST>(
    {"0", "1", "2", "3", "4", "5"},
    {dbisPrecoTabelado, dbisListaNegativa, dbisListaPositiva, dbisListaNeutra, dbisMargemValorAgregado,
     dbisPauta});
const auto kMotivoDesoneracaoICMS = Tabela<TdfeMotivoDesoneracaoICMS>(
    {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"},
    {mdiTaxi, mdiDeficienteFisico, mdiProdutorAgropecuario, mdiFrotistaLocadora, mdiDiplomaticoConsular,
     mdiAmazoniaLivreComercio, mdiSuframa, mdiVendaOrgaosPublicos, mdiOutros, mdiDeficienteCondutor,
     mdiDeficienteNaoCondutor, mdiOrgaoFomento});
// The rows are not in numeric order: 00, 49, 50 and 99 come before the rest. The pairs still
// match, so a new code may go at any place as long as its value takes the same place in the second
// list.
const auto kCstIpi = Tabela<TdfeCstIpi>(
    {"00", "49", "50", "99", "01", "02", "03", "04", "05", "51", "52", "53", "54", "55"},
    {ipi00, ipi49, ipi50, ipi99, ipi01, ipi02, ipi03, ipi04, ipi05, ipi51, ipi52, ipi53, ipi54, ipi55});

// PIS and COFINS share the 33 codes.
constexpr std::array<std::string_view, 33> kCodigosPisCofins{
    "01", "02", "03", "04", "05", "06", "07", "08", "09", "49", "50", "51", "52", "53", "54", "55", "56",
    "60", "61", "62", "63", "64", "65", "66", "67", "70", "71", "72", "73", "74", "75", "98", "99"};
// The 33 values follow the order of kCodigosPisCofins, for example position 9 (from 0) is "49" and
// pis49. A new code means changing the array size, the code list, this list and the COFINS list
// together; the array size is explicit, so a code dropped without lowering 33 would leave a blank
// last entry.
const auto kCstPis = TabelaDeCodigos<TdfeCstPis>(
    kCodigosPisCofins,
    {pis01, pis02, pis03, pis04, pis05, pis06, pis07, pis08, pis09, pis49, pis50, pis51, pis52, pis53, pis54,
     pis55, pis56, pis60, pis61, pis62, pis63, pis64, pis65, pis66, pis67, pis70, pis71, pis72, pis73, pis74,
     pis75, pis98, pis99});
// Same codes as PIS but a separate enumeration, so a PIS value cannot be passed to the COFINS
// functions by mistake, if the enumerations are kept distinct.
const auto kCstCofins = TabelaDeCodigos<TdfeCstCofins>(
    kCodigosPisCofins,
    {cof01, cof02, cof03, cof04, cof05, cof06, cof07, cof08, cof09, cof49, cof50, cof51, cof52, cof53, cof54,
     cof55, cof56, cof60, cof61, cof62, cof63, cof64, cof65, cof66, cof67, cof70, cof71, cof72, cof73, cof74,
     cof75, cof98, cof99});

// The codes jump from "2" to "9", so mfSemFrete is at position 3 but has the code "9".
const auto kModalidadeFrete = Tabela<TdfeModalidadeFrete>(
    {"0", "1", "2", "9"}, {mfContaEmitente, mfContaDestinatario, mfContaTerceiros, mfSemFrete});
const auto kIndicadorProcesso = Tabela<TdfeIndicadorProcesso>(
    {"0", "1", "2", "3", "9"}, {ipSEFAZ, ipJusticaFederal, ipJusticaEstadual, ipSecexRFB, ipOutros});
// The empty text reads as the normal regime, which is also the answer for an unknown code.
const auto kCRT = Tabela<TdfeCRT>({"", "1", "2", "3"},
                              {crtRegimeNormal, crtSimplesNacional, crtSimplesExcessoReceita, crtRegimeNormal});
const auto kIndicadorTotal = Tabela<TdfeIndicadorTotal>({"0", "1"}, {itNaoSomaTotalNFe, itSomaTotalNFe});
const auto kECFModRef = Tabela<TdfeECFModRef>({"", "2B", "2C", "2D"},
                                          {ECFModRefVazio, ECFModRef2B, ECFModRef2C, ECFModRef2D});
const auto kISSQNcSitTrib = Tabela<TdfeISSQNcSitTrib>(
    {"", "N", "R", "S", "I"},
    {ISSQNcSitTribVazio, ISSQNcSitTribNORMAL, ISSQNcSitTribRETIDA, ISSQNcSitTribSUBSTITUTA,
     ISSQNcSitTribISENTA});
const auto kIndicadorNFe = Tabela<TdfeIndicadorNFe>(
    {"0", "1", "2"}, {inTodas, inSemManifestacaoComCiencia, inSemManifestacaoSemCiencia});
const auto kIndicadorEmissor = Tabela<TdfeIndicadorEmissor>({"0", "1"}, {ieTodos, ieRaizCNPJDiferente});
const auto kIndicadorContinuacao = Tabela<TdfeIndicadorContinuacao>(
    {"0", "1"}, {icNaoPossuiMaisDocumentos, icPossuiMaisDocumentos});
const auto kModeloDF = Tabela<TdfeModeloDF>({"55", "65"}, {moNFe, moNFCe});
// Read direction only: CodigoParaVersaoDF is the one function that uses this table. The text must
// carry both decimals as listed, such as "3.10".
const auto kVersaoDF = Tabela<TdfeVersaoDF>({"2.00", "3.00", "3.10"}, {ve200, ve300, ve310});
const auto kDestinoOperacao = Tabela<TdfeDestinoOperacao>({"1", "2", "3"}, {doInterna, doInterestadual, doExterior});
const auto kConsumidorFinal = Tabela<TdfeConsumidorFinal>({"0", "1"}, {cfNao, cfConsumidorFinal});
const auto kPresencaComprador = Tabela<TdfePresencaComprador>(
    {"0", "1", "2", "3", "4", "9"},
    {pcNao, pcPresencial, pcInternet, pcTeleatendimento, pcEntregaDomicilio, pcOutros});
const auto kFormaPagamento = Tabela<TdfeFormaPagamento>(
    {"01", "02", "03", "04", "05", "10", "11", "12", "13", "99"},
    {fpDinheiro, fpCheque, fpCartaoCredito, fpCartaoDebito, fpCreditoLoja, fpValeAlimentacao, fpValeRefeicao,
     fpValePresente, fpValeCombustivel, fpOutro});
const auto kBandeiraCartao = Tabela<TdfeBandeiraCartao>(
    {"01", "02", "03", "04", "99"}, {bcVisa, bcMasterCard, bcAmericanExpress, bcSorocred, bcOutros});
const auto kRegTribISSQN = Tabela<TdfeRegTribISSQN>(
    {"", "1", "2", "3", "4", "5", "6"},
    {RTISSNenhum, RTISSMicroempresaMunicipal, RTISSEstimativa, RTISSSociedadeProfissionais, RTISSCooperativa,
     RTISSMEI, RTISSMEEPP});
// The third row is "9", not "3"; the gap between the codes is part of the table.
const auto kIndIEDest = Tabela<TdfeindIEDest>({"1", "2", "9"}, {inContribuinte, inIsento, inNaoContribuinte});
const auto kTipoViaTransp = Tabela<TdfeTipoViaTransp>(
    {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"},
    {tvMaritima, tvFluvial, tvLacustre, tvAerea, tvPostal, tvFerroviaria, tvRodoviaria, tvConduto,
     tvMeiosProprios, tvEntradaSaidaFicta, tvCourier, tvHandcarry});
const auto kTipoIntermedio = Tabela<TdfeTipoIntermedio>({"1", "2", "3"}, {tiContaPropria, tiContaOrdem, tiEncomenda});
const auto kIndISS = Tabela<TdfeindISS>(
    {"1", "2", "3", "4", "5", "6", "7"},
    {iiExigivel, iiNaoIncidencia, iiIsencao, iiExportacao, iiImunidade, iiExigSuspDecisaoJudicial,
     iiExigSuspProcessoAdm});
// Here yes is "1" and no is "2", unlike kConsumidorFinal, where no is "0" and yes is "1".
const auto kIndIncentivo = Tabela<TdfeindIncentivo>({"1", "2"}, {iiSim, iiNao});
const auto kIndOperacao = Tabela<TdfeIndOperacao>({"1", "2", "3"}, {ioConsultaCSC, ioNovoCSC, ioRevogaCSC});
// Three schema file names lead to tsprocNFe, so the layout version is lost when reading:
// "procNFe_v2.00.xsd" and "procNFe_v3.10.xsd" give the same value. A new schema version needs its
// own row here, since the whole file name is the code.
const auto kTipoSchema = Tabela<TdfeTipoSchema>(
    {"resNFe_v1.00.xsd", "resEvento_v1.00.xsd", "procNFe_v1.00.xsd", "procNFe_v2.00.xsd", "procNFe_v3.10.xsd",
     "procEventoNFe_v1.00.xsd"},
    {tsresNFe, tsresEvento, tsprocNFe, tsprocNFe, tsprocNFe, tsprocEventoNFe});
const auto kModal = Tabela<TModalTransporte>(
    {"01", "02", "03", "04", "05", "06"},
    {mtRodoviario, mtAereo, mtAquaviario, mtFerroviario, mtDutoviario, mtMultimodal});
const auto kSituacaoNFe = Tabela<TSituacaoNFeResumo>({"1", "2", "3"}, {srAutorizada, srDenegada, srCancelada});
const auto kSituacaoManifestacao = Tabela<TSituacaoManifestacao>(
    {"0", "1", "2", "3", "4"}, {smSemManifestacao, smConfirmada, smDesconhecida, smNaoRealizada, smCiencia});
// The codes have gaps: "4", "7" and "8" have no row, so aeFisco is at position 3 with the code
// "5".
const auto kTipoAutor = Tabela<TTipoAutorEvento>({"1", "2", "3", "5", "6", "9"},
                                             {aeEmitente, aeDestinatario, aeEmpresa, aeFisco, aeRFB, aeOutros});

// The position is the enumerator's number: TpEventoParaCodigo and CodigoParaTpEvento cast between
// index and TdfeTpEvento. For example "110111" is index 1 and "210200" is index 2. The order must
// follow the declaration of TdfeTpEvento, and the compiler cannot check it, so a new event has to
// be inserted at the same place in both and the size raised.
constexpr std::array<std::string_view, 19> kTpEvento{
    "110110", "110111", "210200", "210210", "210220", "210240", "110112", "110113", "110114", "110160",
    "310620", "510620", "110140", "610600", "610501", "610550", "610601", "610611", "990900"};

// The cast to unsigned char is needed because std::tolower has undefined behavior for negative
// values, which a plain char above 127 can be.
char Minuscula(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

}  // namespace

// Equality without regard to letter case, so "2b" equals "2B". Nothing is trimmed: " 55" and "55"
// differ.
bool CodigosIguais(std::string_view a, std::string_view b) {
  // Different lengths can never match, and this test also keeps b[i] in range in the loop below.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Minuscula(a[i]) != Minuscula(b[i])) return false;
  return true;
}

// The functions below come in pairs over one table: XParaCodigo writes and CodigoParaX reads.
// Passing the same table to both is what keeps the directions consistent, and a few enumerations
// have just one of the two.
std::string IndicadorPagamentoParaCodigo(TdfeIndicadorPagamento v) { return Escrever(kIndicadorPagamento, v); }
TdfeIndicadorPagamento CodigoParaIndicadorPagamento(bool& ok, std::string_view c) { return Ler(kIndicadorPagamento, ok, c); }
std::string TipoNFeParaCodigo(TdfeTipoNFe v) { return Escrever(kTipoNFe, v); }
TdfeTipoNFe CodigoParaTipoNFe(bool& ok, std::string_view c) { return Ler(kTipoNFe, ok, c); }
std::string TipoImpressaoParaCodigo(TdfeTipoImpressao v) { return Escrever(kTipoImpressao, v); }
TdfeTipoImpressao CodigoParaTipoImpressao(bool& ok, std::string_view c) { return Ler(kTipoImpressao, ok, c); }
std::string TipoEmissaoParaCodigo(TdfeTipoEmissao v) { return Escrever(kTipoEmissao, v); }
TdfeTipoEmissao CodigoParaTipoEmissao(bool& ok, std::string_view c) { return Ler(kTipoEmissao, ok, c); }
std::string TipoAmbienteParaCodigo(TdfeTipoAmbiente v) { return Escrever(kTipoAmbiente, v); }
TdfeTipoAmbiente CodigoParaTipoAmbiente(bool& ok, std::string_view c) { return Ler(kTipoAmbiente, ok, c); }
std::string FinalidadeNFeParaCodigo(TdfeFinalidadeNFe v) { return Escrever(kFinalidadeNFe, v); }
TdfeFinalidadeNFe CodigoParaFinalidadeNFe(bool& ok, std::string_view c) { return Ler(kFinalidadeNFe, ok, c); }
std::string ProcessoEmissaoParaCodigo(TdfeProcessoEmissao v) { return Escrever(kProcessoEmissao, v); }
TdfeProcessoEmissao CodigoParaProcessoEmissao(bool& ok, std::string_view c) { return Ler(kProcessoEmissao, ok, c); }
std::string TipoOperacaoParaCodigo(TdfeTipoOperacao v) { return Escrever(kTipoOperacao, v); }
TdfeTipoOperacao CodigoParaTipoOperacao(bool& ok, std::string_view c) { return Ler(kTipoOperacao, ok, c); }
std::string CondicaoVeiculoParaCodigo(TdfeCondicaoVeiculo v) { return Escrever(kCondicaoVeiculo, v); }
TdfeCondicaoVeiculo CodigoParaCondicaoVeiculo(bool& ok, std::string_view c) { return Ler(kCondicaoVeiculo, ok, c); }
std::string TipoArmaParaCodigo(TdfeTipoArma v) { return Escrever(kTipoArma, v); }
TdfeTipoArma CodigoParaTipoArma(bool& ok, std::string_view c) { return Ler(kTipoArma, ok, c); }
std::string OrigemMercadoriaParaCodigo(TdfeOrigemMercadoria v) { return Escrever(kOrigemMercadoria, v); }
TdfeOrigemMercadoria CodigoParaOrigemMercadoria(bool& ok, std::string_view c) { return Ler(kOrigemMercadoria, ok, c); }
// Not reversible for every value. cstPart10 is written as "10", which reads back as cst10;
// cstICMSOutraUF is written as "90", which reads back as cst90. Code that needs the partition or
// other-state group must keep the value itself, not its text.
std::string CSTIcmsParaCodigo(TdfeCSTIcms v) { return Escrever(kCSTIcmsEscrita, v); }
// Uses the reading table, not the writing one. With the writing table, "10", "41" and "90" would
// each have several candidate values.
TdfeCSTIcms CodigoParaCSTIcms(bool& ok, std::string_view c) { return Ler(kCSTIcmsLeitura, ok, c); }
std::string CSOSNIcmsParaCodigo(TdfeCSOSNIcms v) { return Escrever(kCSOSNIcmsEscrita, v); }
// Pairs with a different table from the writer above, because the code for csosnVazio differs by
// direction.
TdfeCSOSNIcms CodigoParaCSOSNIcms(bool& ok, std::string_view c) { return Ler(kCSOSNIcmsLeitura, ok, c); }
std::string DeterminacaoBaseIcmsParaCodigo(TdfeDeterminacaoBaseIcms v) { return Escrever(kDeterminacaoBaseIcms, v); }
TdfeDeterminacaoBaseIcms CodigoParaDeterminacaoBaseIcms(bool& ok, std::string_view c) { return Ler(kDeterminacaoBaseIcms, ok, c); }
std::string DeterminacaoBaseIcmsSTParaCodigo(TdfeDeterminacaoBaseIcmsST v) { return Escrever(kDeterminacaoBaseIcmsST, v); }
TdfeDeterminacaoBaseIcmsST CodigoParaDeterminacaoBaseIcmsST(bool& ok, std::string_view c) { return Ler(kDeterminacaoBaseIcmsST, ok, c); }
std::string MotivoDesoneracaoICMSParaCodigo(TdfeMotivoDesoneracaoICMS v) { return Escrever(kMotivoDesoneracaoICMS, v); }
TdfeMotivoDesoneracaoICMS CodigoParaMotivoDesoneracaoICMS(bool& ok, std::string_view c) { return Ler(kMotivoDesoneracaoICMS, ok, c); }
std::string CstIpiParaCodigo(TdfeCstIpi v) { return Escrever(kCstIpi, v); }
TdfeCstIpi CodigoParaCstIpi(bool& ok, std::string_view c) { return Ler(kCstIpi, ok, c); }
std::string CstPisParaCodigo(TdfeCstPis v) { return Escrever(kCstPis, v); }
TdfeCstPis CodigoParaCstPis(bool& ok, std::string_view c) { return Ler(kCstPis, ok, c); }
std::string CstCofinsParaCodigo(TdfeCstCofins v) { return Escrever(kCstCofins, v); }
TdfeCstCofins CodigoParaCstCofins(bool& ok, std::string_view c) { return Ler(kCstCofins, ok, c); }
std::string ModalidadeFreteParaCodigo(TdfeModalidadeFrete v) { return Escrever(kModalidadeFrete, v); }
TdfeModalidadeFrete CodigoParaModalidadeFrete(bool& ok, std::string_view c) { return Ler(kModalidadeFrete, ok, c); }
std::string IndicadorProcessoParaCodigo(TdfeIndicadorProcesso v) { return Escrever(kIndicadorProcesso, v); }
TdfeIndicadorProcesso CodigoParaIndicadorProcesso(bool& ok, std::string_view c) { return Ler(kIndicadorProcesso, ok, c); }
std::string CRTParaCodigo(TdfeCRT v) { return Escrever(kCRT, v); }
TdfeCRT CodigoParaCRT(bool& ok, std::string_view c) { return Ler(kCRT, ok, c); }
std::string IndicadorTotalParaCodigo(TdfeIndicadorTotal v) { return Escrever(kIndicadorTotal, v); }
TdfeIndicadorTotal CodigoParaIndicadorTotal(bool& ok, std::string_view c) { return Ler(kIndicadorTotal, ok, c); }
std::string ECFModRefParaCodigo(TdfeECFModRef v) { return Escrever(kECFModRef, v); }
TdfeECFModRef CodigoParaECFModRef(bool& ok, std::string_view c) { return Ler(kECFModRef, ok, c); }
std::string ISSQNcSitTribParaCodigo(TdfeISSQNcSitTrib v) { return Escrever(kISSQNcSitTrib, v); }
TdfeISSQNcSitTrib CodigoParaISSQNcSitTrib(bool& ok, std::string_view c) { return Ler(kISSQNcSitTrib, ok, c); }
std::string IndicadorNFeParaCodigo(TdfeIndicadorNFe v) { return Escrever(kIndicadorNFe, v); }
std::string IndicadorEmissorParaCodigo(TdfeIndicadorEmissor v) { return Escrever(kIndicadorEmissor, v); }
std::string IndicadorContinuacaoParaCodigo(TdfeIndicadorContinuacao v) { return Escrever(kIndicadorContinuacao, v); }
TdfeIndicadorContinuacao CodigoParaIndicadorContinuacao(bool& ok, std::string_view c) { return Ler(kIndicadorContinuacao, ok, c); }
std::string ModeloDFParaCodigo(TdfeModeloDF v) { return Escrever(kModeloDF, v); }
TdfeModeloDF CodigoParaModeloDF(bool& ok, std::string_view c) { return Ler(kModeloDF, ok, c); }
TdfeVersaoDF CodigoParaVersaoDF(bool& ok, std::string_view c) { return Ler(kVersaoDF, ok, c); }
std::string DestinoOperacaoParaCodigo(TdfeDestinoOperacao v) { return Escrever(kDestinoOperacao, v); }
TdfeDestinoOperacao CodigoParaDestinoOperacao(bool& ok, std::string_view c) { return Ler(kDestinoOperacao, ok, c); }
std::string ConsumidorFinalParaCodigo(TdfeConsumidorFinal v) { return Escrever(kConsumidorFinal, v); }
TdfeConsumidorFinal CodigoParaConsumidorFinal(bool& ok, std::string_view c) { return Ler(kConsumidorFinal, ok, c); }
std::string PresencaCompradorParaCodigo(TdfePresencaComprador v) { return Escrever(kPresencaComprador, v); }
TdfePresencaComprador CodigoParaPresencaComprador(bool& ok, std::string_view c) { return Ler(kPresencaComprador, ok, c); }
std::string FormaPagamentoParaCodigo(TdfeFormaPagamento v) { return Escrever(kFormaPagamento, v); }
TdfeFormaPagamento CodigoParaFormaPagamento(bool& ok, std::string_view c) { return Ler(kFormaPagamento, ok, c); }
std::string BandeiraCartaoParaCodigo(TdfeBandeiraCartao v) { return Escrever(kBandeiraCartao, v); }
TdfeBandeiraCartao CodigoParaBandeiraCartao(bool& ok, std::string_view c) { return Ler(kBandeiraCartao, ok, c); }
std::string RegTribISSQNParaCodigo(TdfeRegTribISSQN v) { return Escrever(kRegTribISSQN, v); }
TdfeRegTribISSQN CodigoParaRegTribISSQN(bool& ok, std::string_view c) { return Ler(kRegTribISSQN, ok, c); }
std::string IndIEDestParaCodigo(TdfeindIEDest v) { return Escrever(kIndIEDest, v); }
TdfeindIEDest CodigoParaIndIEDest(bool& ok, std::string_view c) { return Ler(kIndIEDest, ok, c); }
std::string TipoViaTranspParaCodigo(TdfeTipoViaTransp v) { return Escrever(kTipoViaTransp, v); }
TdfeTipoViaTransp CodigoParaTipoViaTransp(bool& ok, std::string_view c) { return Ler(kTipoViaTransp, ok, c); }
std::string TipoIntermedioParaCodigo(TdfeTipoIntermedio v) { return Escrever(kTipoIntermedio, v); }
TdfeTipoIntermedio CodigoParaTipoIntermedio(bool& ok, std::string_view c) { return Ler(kTipoIntermedio, ok, c); }
std::string IndISSParaCodigo(TdfeindISS v) { return Escrever(kIndISS, v); }
TdfeindISS CodigoParaIndISS(bool& ok, std::string_view c) { return Ler(kIndISS, ok, c); }
std::string IndIncentivoParaCodigo(TdfeindIncentivo v) { return Escrever(kIndIncentivo, v); }
TdfeindIncentivo CodigoParaIndIncentivo(bool& ok, std::string_view c) { return Ler(kIndIncentivo, ok, c); }
std::string IndOperacaoParaCodigo(TdfeIndOperacao v) { return Escrever(kIndOperacao, v); }
TdfeIndOperacao CodigoParaIndOperacao(bool& ok, std::string_view c) { return Ler(kIndOperacao, ok, c); }
TdfeTipoSchema CodigoParaTipoSchema(bool& ok, std::string_view c) { return Ler(kTipoSchema, ok, c); }
TModalTransporte CodigoParaModal(bool& ok, std::string_view c) { return Ler(kModal, ok, c); }
TSituacaoNFeResumo CodigoParaSituacaoNFe(bool& ok, std::string_view c) { return Ler(kSituacaoNFe, ok, c); }
TSituacaoManifestacao CodigoParaSituacaoManifestacao(bool& ok, std::string_view c) { return Ler(kSituacaoManifestacao, ok, c); }
std::string TipoAutorParaCodigo(TTipoAutorEvento v) { return Escrever(kTipoAutor, v); }
TTipoAutorEvento CodigoParaTipoAutor(bool& ok, std::string_view c) { return Ler(kTipoAutor, ok, c); }

// Linear search that returns the 0-based position of the first entry equal to the code, ignoring
// letter case. With duplicate entries the earliest wins. ok is set on both paths, so the caller
// need not initialize it.
int IndiceDoCodigo(bool& ok, std::string_view codigo, std::span<const std::string_view> tabela) {
  for (std::size_t i = 0; i < tabela.size(); ++i) {
    if (CodigosIguais(codigo, tabela[i])) {
      ok = true;
      return static_cast<int>(i);
    }
  }
  // The 0 returned after a failed search is also the valid index of the first entry, so the caller
  // must look at ok before using the result.
  ok = false;
  return 0;
}

// Reverse of IndiceDoCodigo. An index below 0 or past the last entry gives the empty text instead
// of reading outside the table; for the 19 event codes the accepted range is 0 to 18.
std::string CodigoDoIndice(int indice, std::span<const std::string_view> tabela) {
  if (indice < 0 || static_cast<std::size_t>(indice) >= tabela.size()) return {};
  return std::string(tabela[static_cast<std::size_t>(indice)]);
}

// Depends on the enumerator number being the table position, so giving TdfeTpEvento explicit
// numbers would break it. A value past the end of the list gives the empty text.
std::string TpEventoParaCodigo(TdfeTpEvento v) { return CodigoDoIndice(static_cast<int>(v), kTpEvento); }

// The search position is cast straight to the enumeration: "210210" is found at index 3 and
// becomes the enumerator numbered 3.
TdfeTpEvento CodigoParaTpEvento(bool& ok, std::string_view codigo) {
  const int i = IndiceDoCodigo(ok, codigo, kTpEvento);
  // The fallback is named explicitly, so an unknown code gives teCCe wherever that enumerator
  // stands. It looks like a real event, so callers have to test ok.
  return ok ? static_cast<TdfeTpEvento>(i) : teCCe;
}

// Maps the tax situation to a layout group identifier, not to its CST code: cst00 gives "02" and
// cst90 gives "12". The result is text because some identifiers carry a letter, such as "10a".
std::string CSTIcmsParaIdLayout(TdfeCSTIcms v) {
  switch (v) {
    case cst00: return "02";
    case cst10: return "03";
    case cst20: return "04";
    case cst30: return "05";
    // 40, 41 and 50 share one group, so the identifier cannot be turned back into a single CST.
    case cst40:
    case cst41:
    case cst50: return "06";
    case cst51: return "07";
    case cst60: return "08";
    case cst70: return "09";
    case cst80: return "10";
    case cst81: return "11";
    case cst90: return "12";
    // The partition values get their own group here, although CSTIcmsParaCodigo writes them with
    // the same "10" and "90" as cst10 and cst90.
    case cstPart10:
    case cstPart90: return "10a";
    case cstRep41: return "10b";
    // Reached by cstICMSOutraUF and cstICMSSN among the values in the tables above, so callers
    // must be ready for an empty result.
    default: return "";
  }
}

// Same idea for the Simples codes, continuing the letters after "10b". Ten codes fall into six
// groups: 102, 103, 300 and 400 share "10d", and 202 and 203 share "10f".
std::string CSOSNIcmsParaIdLayout(TdfeCSOSNIcms v) {
  switch (v) {
    case csosn101: return "10c";
    case csosn102:
    case csosn103:
    case csosn300:
    case csosn400: return "10d";
    case csosn201: return "10e";
    case csosn202:
    case csosn203: return "10f";
    case csosn500: return "10g";
    case csosn900: return "10h";
    default: return "";
  }
}

// Gives the code that stands for the whole group, the lowest one in it: csosn400 gives "102" and
// csosn203 gives "202". The grouping is the same as in CSOSNIcmsParaIdLayout, so a new code has to
// be placed in both switches.
std::string CSOSNIcmsParaGrupo(TdfeCSOSNIcms v) {
  switch (v) {
    case csosn101: return "101";
    case csosn102:
    case csosn103:
    case csosn300:
    case csosn400: return "102";
    case csosn201: return "201";
    case csosn202:
    case csosn203: return "202";
    case csosn500: return "500";
    case csosn900: return "900";
    default: return "";
  }
}

// Two-step lookup: model and layout version choose a column, the service chooses a row. For
// example moNFe with ve200 is column 0, and svConsulta then gives "2.01"; moNFCe with ve310 is
// column 3 and gives "3.10".
std::string VersaoDadosDoServico(TdfeModeloDF modelo, TdfeVersaoDF versao, TServicoNFe servico) {
  // Column of the version table: NF-e 2.00, NF-e 3.10, NFC-e 3.00, NFC-e 3.10.
  int coluna = -1;
  if (modelo == moNFe && versao == ve200) coluna = 0;
  else if (modelo == moNFe && versao == ve310) coluna = 1;
  else if (modelo == moNFCe && versao == ve300) coluna = 2;
  else if (modelo == moNFCe && versao == ve310) coluna = 3;
  // Pairs outside the four columns, such as moNFe with ve300 or moNFCe with ve200, end here with
  // an empty text. The test must come before the index is used, because -1 cast to size_t would be
  // far out of range.
  if (coluna < 0) return {};
  using Linha = std::array<std::string_view, 4>;
  // The rows are static so that the pointer taken in the switch refers to constants that are not
  // rebuilt on each call.
  static constexpr Linha kLote{"2.00", "3.10", "3.00", "3.10"};
  // Differs from kLote only in the first column, where the NF-e 2.00 query uses "2.01".
  static constexpr Linha kConsulta{"2.01", "3.10", "3.00", "3.10"};
  // The same version in each column: the registry query does not follow the version of the
  // invoice, so even a 3.10 caller gets "2.00".
  static constexpr Linha kCadastro{"2.00", "2.00", "2.00", "2.00"};
  static constexpr Linha kDPEC{"1.01", "1.01", "1.01", "1.01"};
  static constexpr Linha kEvento{"1.00", "1.00", "1.00", "1.00"};
  // The NF-e columns hold "0.00", which is not empty; testing the result for an empty text does
  // not tell a caller that the row has no NF-e version.
  static constexpr Linha kCSC{"0.00", "0.00", "1.00", "1.00"};
  // Stays null when the service has no case in the switch. Without a default branch, compilers
  // that warn about unhandled enumerators can point out a service added later.
  const Linha* linha = nullptr;
  switch (servico) {
    case svRecepcao:
    case svRetRecepcao:
    case svCancelamento:
    case svInutilizacao:
    case svStatusServico:
    case svAutorizacao:
    case svRetAutorizacao: linha = &kLote; break;
    case svConsulta: linha = &kConsulta; break;
    case svConsultaCadastro: linha = &kCadastro; break;
    case svEnvioDPEC:
    case svConsultaDPEC:
    // Shares the fixed "1.01" row with the DPEC services, so changing that row also changes this
    // query.
    case svConsultaNFeDest: linha = &kDPEC; break;
    case svCartaCorrecao:
    case svEvento:
    case svEventoAN:
    case svDownloadNFe:
    case svDistribuicaoDFe: linha = &kEvento; break;
    case svAdministrarCSC: linha = &kCSC; break;
  }
  // A service without a row gives the empty text, the same answer as an unsupported model and
  // version pair, so the caller cannot tell the two cases apart.
  if (!linha) return {};
  return std::string((*linha)[static_cast<std::size_t>(coluna)]);
}

}  // namespace nfe
