/*
 * Declares plain value types that nest into one tree with TNFe at its root: single groups are
 * direct members, repeating ones are collections. Nearly all fields are public and independent, so
 * nothing here keeps totals, alternatives or related codes in step; the code that fills the note
 * does. Enumerations start at a named constant, often a real choice and not an empty one, so a
 * default cannot be told from a value set on purpose.
 */
#pragma once
// One electronic invoice (NF-e model 55 or NFC-e model 65) in memory, group by group as the national
// layout arranges it (versions 2.00, 3.00 and 3.10). The invoice forms fill it, the XML writer turns
// it into the NFe document and the reader fills it back. It holds data only: no checks, no database.
//
// Amounts, quantities, prices, rates and percentages are exact decimals; a zero counts as absent for
// an optional numeric element. Integers: 0 = not filled for optional elements. Date-times: days since
// 30/12/1899 (TDateTime), 0 = no date. Every group is a member of its owner, created and destroyed
// with it; collections create an item's own groups when Add creates the item.
#include <string>

#include "norvane/nfe_model/DataHoraNFe.h"
#include "norvane/nfe_model/TCollection.h"
#include "norvane/nfe_model/TProcNFe.h"
#include "norvane/nfe_model/TSignature.h"
#include "norvane/nfe_model/dfeConversao.h"
#include "platform/data/Decimal.h"

namespace nfe {

using Currency = plat::Decimal;

// Municipality code, municipality name and state letters written for an address abroad.
inline constexpr int CodigoMunicipioExterior = 9999999;
inline constexpr const char* NomeMunicipioExterior = "EXTERIOR";
inline constexpr const char* SiglaUFExterior = "EX";

class TInfNFe {
 public:
  std::string ID;  // "NFe" followed by the 44-digit access key

  // Layout version 2.00, 3.00 or 3.10; reads as 2.00 while it is 0 or below.
  double Versao() const { return versao_ > 0 ? versao_ : 2.0; }
  // Stores v unchecked; zero or a negative number puts the version back to unset, which reads as
  // 2.00.
  void Versao(double v) { versao_ = v; }
  // versao="3.10": the version with two decimals and "." between quotes (versao="2.00" while unset).
  std::string VersaoStr() const;

 private:
  // Versao() and VersaoStr() each test for the unset state on their own, so a change to that rule
  // or to the 2.00 fallback must be made in both. As a double it holds 3.10 only approximately;
  // VersaoStr rounds to two decimals.
  double versao_ = 0;
};

// ---- ide ---------------------------------------------------------------------------------------

class TRefNF {  // paper invoice model 1
 public:
  int cUF = 0;
  // Kept as text so that a leading zero survives: "0905" as an integer would shrink to 905.
  std::string AAMM;
  std::string CNPJ;
  int modelo = 0;
  int serie = 0;
  int nNF = 0;
};

class TRefNFP {  // rural producer's invoice
 public:
  int cUF = 0;
  std::string AAMM;
  std::string CNPJCPF;
  std::string IE;
  // A text here but an integer in TRefNF, where "01" can only be held as 1; the two cannot be
  // copied across without converting.
  std::string modelo;  // "04" or "01"
  int serie = 0;
  int nNF = 0;
};

class TRefECF {  // fiscal coupon
 public:
  // Starts at the empty constant, so a coupon reference that was never filled can be recognised.
  TdfeECFModRef modelo = ECFModRefVazio;
  std::string nECF;
  std::string nCOO;
};

class TNFrefCollectionItem {
 public:
  // The kinds of reference lie side by side with no field telling which one is meant, so an item
  // is understood by what is filled. One item is meant to carry one reference.
  std::string refNFe;
  std::string refCTe;
  TRefNF RefNF;
  TRefNFP RefNFP;
  TRefECF RefECF;
};
using TNFrefCollection = TCollection<TNFrefCollectionItem>;

class TIde {
 public:
  int cUF = 0;
  int cNF = 0;  // 0 = draw at random, -1 = derive from nNF, -2 = zero; the writer stores the code used
  std::string natOp;
  TdfeIndicadorPagamento indPag = ipVista;
  int modelo = 0;
  int serie = 0;
  int nNF = 0;
  TDateTime dEmi = 0;
  TDateTime dSaiEnt = 0;
  // A time alone is the fraction of a day, so 0.5 is noon. Midnight is 0, the same number as no
  // time at all.
  TDateTime hSaiEnt = 0;
  // Starts as an incoming note, so an outgoing one has to set this explicitly.
  TdfeTipoNFe tpNF = tnEntrada;
  TdfeDestinoOperacao idDest = doInterna;
  int cMunFG = 0;
  TNFrefCollection NFref;
  TRefNFP refNFP;  // never written
  TdfeTipoImpressao tpImp = tiSemGeracao;
  TdfeTipoEmissao tpEmis = teNormal;
  int cDV = 0;
  // Starts as production, so a note for the test environment must change it before it is written.
  TdfeTipoAmbiente tpAmb = taProducao;
  TdfeFinalidadeNFe finNFe = fnNormal;
  TdfeConsumidorFinal indFinal = cfNao;
  TdfePresencaComprador indPres = pcNao;
  TdfeProcessoEmissao procEmi = peAplicativoContribuinte;
  std::string verProc;
  // Goes with xJust: the layout wants the moment and the reason of contingency when tpEmis is not
  // teNormal.
  TDateTime dhCont = 0;
  std::string xJust;
};

// ---- parties -----------------------------------------------------------------------------------

class TEndereco {  // the address fields of emit and dest
 public:
  std::string xLgr;
  std::string nro;
  std::string xCpl;
  std::string xBairro;
  // For an address abroad cMun, xMun and UF change together, to 9999999, "EXTERIOR" and "EX".
  int cMun = 0;
  std::string xMun;
  std::string UF;
  int CEP = 0;
  // Stays 0 in an address created on its own; 1058 and "BRASIL" come from the TNFe constructor.
  int cPais = 0;
  std::string xPais;
  std::string fone;
};
// These add no members but keep the two addresses distinct types, while code taking a TEndereco
// reference serves both. The base has no virtual destructor, so neither may be deleted through a
// TEndereco pointer.
class TenderEmit : public TEndereco {};
class TenderDest : public TEndereco {};

class TEmit {
 public:
  // Takes either number as text, 14 digits for a CNPJ or 11 for a CPF, leading zeros included.
  std::string CNPJCPF;
  std::string xNome;
  std::string xFant;
  TenderEmit EnderEmit;
  std::string IE;
  std::string IEST;
  std::string IM;
  std::string CNAE;
  TdfeCRT CRT = crtRegimeNormal;
};

class TAvulsa {
 public:
  std::string CNPJ;
  std::string xOrgao;
  std::string matr;
  std::string xAgente;
  std::string fone;
  std::string UF;
  std::string nDAR;
  TDateTime dEmi = 0;
  Currency vDAR;
  std::string repEmi;
  TDateTime dPag = 0;
};

class TDest {
 public:
  std::string CNPJCPF;
  // Identifies a buyer from abroad, who has neither CNPJ nor CPF, and is filled in place of
  // CNPJCPF.
  std::string idEstrangeiro;
  std::string xNome;
  TenderDest EnderDest;
  // Starts as a contributor, so a buyer without a state registration needs another value here, not
  // just an empty IE.
  TdfeindIEDest indIEDest = inContribuinte;
  std::string IE;
  std::string ISUF;
  std::string IM;
  std::string Email;
};

// Not a TEndereco: it has no postal code, country or phone, and it carries the CNPJ or CPF itself,
// which emit and dest hold beside their address.
class TLocal {  // the fields of retirada and entrega
 public:
  std::string CNPJCPF;
  std::string xLgr;
  std::string nro;
  std::string xCpl;
  std::string xBairro;
  int cMun = 0;
  std::string xMun;
  std::string UF;
};
class TRetirada : public TLocal {};
class TEntrega : public TLocal {};

class TautXMLCollectionItem {
 public:
  std::string CNPJCPF;
};
using TautXMLCollection = TCollection<TautXMLCollectionItem>;

// ---- prod --------------------------------------------------------------------------------------

class TveicProd {
 public:
  TdfeTipoOperacao tpOP = toVendaConcessionaria;
  std::string chassi;
  std::string cCor;
  std::string xCor;
  std::string pot;
  std::string Cilin;
  std::string pesoL;
  std::string pesoB;
  std::string nSerie;
  // CombDescricao translates this only when the whole text is a number from 1 to 18.
  std::string tpComb;
  std::string nMotor;
  std::string CMT;
  std::string dist;
  int anoMod = 0;
  int anoFab = 0;
  std::string tpPint;
  int tpVeic = 0;
  int espVeic = 0;
  std::string VIN;
  TdfeCondicaoVeiculo condVeic = cvAcabado;
  std::string cMod;
  std::string cCorDENATRAN;
  int lota = 0;
  int tpRest = 0;

  // The fuel of tpComb as printed ("07 - ELETRICO/FONTE EXTERNA"); an unknown code is returned as is.
  std::string CombDescricao() const;
};

class TmedCollectionItem {
 public:
  std::string nLote;
  Currency qLote;
  TDateTime dFab = 0;
  TDateTime dVal = 0;
  Currency vPMC;
};
using TmedCollection = TCollection<TmedCollectionItem>;

class TarmaCollectionItem {
 public:
  TdfeTipoArma tpArma = taUsoPermitido;
  std::string nSerie;
  std::string nCano;
  std::string descr;
};
using TarmaCollection = TCollection<TarmaCollectionItem>;

class TCIDE {
 public:
  Currency qBCProd;
  Currency vAliqProd;
  Currency vCIDE;
};
class TICMSComb {
 public:
  Currency vBCICMS;
  Currency vICMS;
  Currency vBCICMSST;
  Currency vICMSST;
};
class TICMSInter {
 public:
  Currency vBCICMSSTDest;
  Currency vICMSSTDest;
};
class TICMSCons {
 public:
  Currency vBCICMSSTCons;
  Currency vICMSSTCons;
  // Independent of the UFcons in TComb; setting one leaves the other as it was.
  std::string UFcons;
};

class TComb {  // written only when cProdANP is above 0
 public:
  // Works as the switch of the whole group: at 0 the amounts, CODIF and the nested tax groups
  // below go unwritten whatever they hold.
  int cProdANP = 0;
  Currency pMixGN;
  std::string CODIF;
  Currency qTemp;
  std::string UFcons;
  TCIDE CIDE;
  TICMSComb ICMS;
  TICMSInter ICMSInter;
  TICMSCons ICMSCons;
};

class TAdiCollectionItem {
 public:
  int nAdicao = 0;
  int nSeqAdi = 0;
  std::string cFabricante;
  Currency vDescDI;
  std::string nDraw;
};
using TAdiCollection = TCollection<TAdiCollectionItem>;

class TDICollectionItem {
 public:
  std::string nDi;
  TDateTime dDi = 0;
  std::string xLocDesemb;
  std::string UFDesemb;
  TDateTime dDesemb = 0;
  TdfeTipoViaTransp tpViaTransp = tvMaritima;
  Currency vAFRMM;
  TdfeTipoIntermedio tpIntermedio = tiContaPropria;
  // CNPJ and UFTerceiro describe the third party of the import, so they matter when tpIntermedio
  // is not tiContaPropria.
  std::string CNPJ;
  std::string UFTerceiro;
  std::string cExportador;
  // The additions belong to one declaration, so the DI item must be added before its adi items.
  TAdiCollection adi;
};
using TDICollection = TCollection<TDICollectionItem>;

class TNVECollectionItem {
 public:
  std::string NVE;
};
using TNVECollection = TCollection<TNVECollectionItem>;

class TdetExportCollectionItem {
 public:
  std::string nDraw;
  std::string nRE;
  std::string chNFe;
  Currency qExport;
};
using TdetExportCollection = TCollection<TdetExportCollectionItem>;

class TProd {
 public:
  std::string cProd;
  // The item's number is kept here in the product, not in TDetCollectionItem.
  int nItem = 0;
  std::string cEAN;
  std::string xProd;
  std::string NCM;
  TNVECollection NVE;
  std::string EXTIPI;
  std::string CFOP;
  std::string uCom;
  // The quantity is given twice, in the trade unit and again in the taxed unit (uTrib, qTrib,
  // vUnTrib). Ten boxes at 24.00 may be 120 pieces at 2.00, and vProd is 240.00 either way.
  Currency qCom;
  Currency vUnCom;
  Currency vProd;
  std::string cEANTrib;
  std::string uTrib;
  Currency qTrib;
  Currency vUnTrib;
  Currency vFrete;
  Currency vSeg;
  Currency vDesc;
  Currency vOutro;
  // Starts as counted, so an item whose vProd stays out of the note's total must say so.
  TdfeIndicadorTotal IndTot = itSomaTotalNFe;
  TDICollection DI;
  std::string xPed;
  int nItemPed = 0;
  TdetExportCollection detExport;
  // The layout admits one speciality per product: a vehicle, medicines, weapons, fuel or nRECOPI.
  // All of them exist here at once and nothing prevents filling two.
  TveicProd veicProd;
  TmedCollection med;
  TarmaCollection arma;
  TComb comb;
  std::string nRECOPI;
  std::string nFCI;
};

// ---- imposto -----------------------------------------------------------------------------------

class TICMS {
 public:
  TdfeOrigemMercadoria orig = oeNacional;
  // CST serves issuers under the normal regime and CSOSN those under Simples Nacional, in line
  // with Emit.CRT. The fields below are the union for all the codes, so the code chosen decides
  // which of them count.
  TdfeCSTIcms CST = cst00;
  TdfeCSOSNIcms CSOSN = csosnVazio;
  TdfeDeterminacaoBaseIcms modBC = dbiMargemValorAgregado;
  Currency pRedBC;
  Currency vBC;
  Currency pICMS;
  Currency vICMS;
  TdfeDeterminacaoBaseIcmsST modBCST = dbisPrecoTabelado;
  Currency pMVAST;
  Currency pRedBCST;
  Currency vBCST;
  Currency pICMSST;
  Currency vICMSST;
  std::string UFST;
  Currency pBCOp;
  Currency vBCSTRet;
  Currency vICMSSTRet;
  TdfeMotivoDesoneracaoICMS motDesICMS = mdiTaxi;
  Currency pCredSN;
  Currency vCredICMSSN;
  Currency vBCSTDest;
  Currency vICMSSTDest;
  Currency vICMSDeson;
  Currency vICMSOp;
  Currency pDif;
  Currency vICMSDif;
};

class TIPI {
 public:
  std::string clEnq;
  std::string CNPJProd;
  std::string cSelo;
  int qSelo = 0;
  std::string cEnq;
  TdfeCstIpi CST = ipi00;
  // The tax is reckoned in one of two ways: vBC with pIPI, as 5% of 100.00 giving 5.00, or qUnid
  // with vUnid, as 20 units at 0.25 giving the same 5.00.
  Currency vBC;
  Currency qUnid;
  Currency vUnid;
  Currency pIPI;
  Currency vIPI;
};

class TII {
 public:
  Currency vBc;
  Currency vDespAdu;
  Currency vII;
  Currency vIOF;
};

class TPIS {
 public:
  TdfeCstPis CST = pis01;
  Currency vBC;
  Currency pPIS;
  Currency vPIS;
  Currency qBCProd;
  Currency vAliqProd;
};

class TPISST {
 public:
  // Spelled vBc and pPis here, against vBC and pPIS in TPIS, so code cannot be copied between the
  // two groups unchanged.
  Currency vBc;
  Currency pPis;
  Currency qBCProd;
  Currency vAliqProd;
  Currency vPIS;
};

class TCOFINS {
 public:
  TdfeCstCofins CST = cof01;
  Currency vBC;
  Currency pCOFINS;
  Currency vCOFINS;
  Currency vBCProd;
  Currency vAliqProd;
  Currency qBCProd;
};

class TCOFINSST {
 public:
  Currency vBC;
  Currency pCOFINS;
  Currency qBCProd;
  Currency vAliqProd;
  Currency vCOFINS;
};

class TISSQN {
 public:
  Currency vBC;
  Currency vAliq;
  Currency vISSQN;
  // The municipality of this service, held apart from the note's own Ide.cMunFG and the one in
  // TretTransp.
  int cMunFG = 0;
  std::string cListServ;
  TdfeISSQNcSitTrib cSitTrib = ISSQNcSitTribVazio;
  Currency vDeducao;
  Currency vOutro;
  Currency vDescIncond;
  Currency vDescCond;
  TdfeindISSRet indISSRet = iirSim;
  Currency vISSRet;
  TdfeindISS indISS = iiExigivel;
  std::string cServico;
  int cMun = 0;
  int cPais = 0;
  std::string nProcesso;
  TdfeindIncentivo indIncentivo = iiSim;
};

class TImposto {
 public:
  Currency vTotTrib;
  // All tax groups exist in an item whether they apply or not; ICMS is meant for goods and ISSQN
  // for services.
  TICMS ICMS;
  TIPI IPI;
  TII II;
  TPIS PIS;
  TPISST PISST;
  TCOFINS COFINS;
  TCOFINSST COFINSST;
  TISSQN ISSQN;
};

class TDetCollectionItem {
 public:
  TProd Prod;
  TImposto Imposto;
  Currency pDevol;  // percentage of goods returned; above 0 adds impostoDevol
  // Goes with pDevol: without a percentage above 0 this amount alone does not bring the group into
  // the document.
  Currency vIPIDevol;
  std::string infAdProd;
};
using TDetCollection = TCollection<TDetCollectionItem>;

// ---- total -------------------------------------------------------------------------------------

class TICMSTot {
 public:
  // Totals are stored, not summed from Det, so any change to an item's amounts must be carried
  // over here by the caller.
  Currency vBC;
  Currency vICMS;
  Currency vICMSDeson;
  Currency vBCST;
  // Stands for the sum of the items' vICMSST, with vBCST as the sum of their bases.
  Currency vST;
  Currency vProd;
  Currency vFrete;
  Currency vSeg;
  Currency vDesc;
  Currency vII;
  Currency vIPI;
  Currency vPIS;
  Currency vCOFINS;
  Currency vOutro;
  Currency vNF;
  Currency vTotTrib;
};

class TISSQNtot {
 public:
  Currency vServ;
  Currency vBC;
  Currency vISS;
  Currency vPIS;
  Currency vCOFINS;
  TDateTime dCompet = 0;
  Currency vDeducao;
  Currency vOutro;
  Currency vDescIncond;
  Currency vDescCond;
  Currency vISSRet;
  TdfeRegTribISSQN cRegTrib = RTISSMicroempresaMunicipal;
};

class TretTrib {
 public:
  Currency vRetPIS;
  Currency vRetCOFINS;
  Currency vRetCSLL;
  Currency vBCIRRF;
  Currency vIRRF;
  Currency vBCRetPrev;
  Currency vRetPrev;
};

class TTotal {
 public:
  TICMSTot ICMSTot;
  TISSQNtot ISSQNtot;
  TretTrib retTrib;
};

// ---- transp ------------------------------------------------------------------------------------

class TTransporta {
 public:
  std::string CNPJCPF;
  std::string xNome;
  std::string IE;
  // One line of text for the whole street address, unlike the separate fields of TEndereco.
  std::string xEnder;
  std::string xMun;
  std::string UF;
};

class TretTransp {
 public:
  Currency vServ;
  Currency vBCRet;
  Currency pICMSRet;
  Currency vICMSRet;
  std::string CFOP;
  int cMunFG = 0;
};

class TveicTransp {
 public:
  std::string placa;
  std::string UF;
  std::string RNTC;
};

class TreboqueCollectionItem {
 public:
  std::string placa;
  std::string UF;
  std::string RNTC;
};
using TreboqueCollection = TCollection<TreboqueCollectionItem>;

class TLacresCollectionItem {
 public:
  std::string nLacre;
};
using TLacresCollection = TCollection<TLacresCollectionItem>;

class TVolCollectionItem {
 public:
  int qVol = 0;
  std::string esp;
  std::string marca;
  std::string nVol;
  Currency pesoL;
  Currency pesoB;
  // Seals hang on their own volume, so the volume is added first and the seals to it.
  TLacresCollection Lacres;
};
using TVolCollection = TCollection<TVolCollectionItem>;

class TTransp {
 public:
  TdfeModalidadeFrete modFrete = mfContaEmitente;
  TTransporta Transporta;
  TretTransp retTransp;
  TveicTransp veicTransp;
  TVolCollection Vol;
  TreboqueCollection Reboque;
  std::string vagao;
  std::string balsa;
};

// ---- cobr, pag, infAdic, exporta, compra, cana --------------------------------------------------

class TFat {
 public:
  std::string nFat;
  Currency vOrig;
  Currency vDesc;
  // Stored as given: 100.00 in vOrig less 10.00 in vDesc should come with 90.00 here, but nothing
  // in the class works it out.
  Currency vLiq;
};

class TDupCollectionItem {
 public:
  std::string nDup;
  TDateTime dVenc = 0;
  Currency vDup;
};
using TDupCollection = TCollection<TDupCollectionItem>;

class TCobr {
 public:
  TFat Fat;
  TDupCollection Dup;
};

class TpagCollectionItem {
 public:
  TdfeFormaPagamento tPag = fpDinheiro;
  Currency vPag;
  std::string CNPJ;
  // Starts at a real card brand, so its value is no sign of a card payment; tPag tells that.
  TdfeBandeiraCartao tBand = bcVisa;
  std::string cAut;
};
using TpagCollection = TCollection<TpagCollectionItem>;

class TobsContCollectionItem {
 public:
  std::string xCampo;
  std::string xTexto;
};
using TobsContCollection = TCollection<TobsContCollectionItem>;

class TobsFiscoCollectionItem {
 public:
  // Same fields as TobsContCollectionItem but a separate type, which keeps the tax office's
  // remarks from being added to the taxpayer's list by mistake.
  std::string xCampo;
  std::string xTexto;
};
using TobsFiscoCollection = TCollection<TobsFiscoCollectionItem>;

class TprocRefCollectionItem {
 public:
  std::string nProc;
  TdfeIndicadorProcesso indProc = ipSEFAZ;
};
using TprocRefCollection = TCollection<TprocRefCollectionItem>;

class TInfAdic {
 public:
  std::string infAdFisco;
  std::string infCpl;
  TobsContCollection obsCont;
  TobsFiscoCollection obsFisco;
  TprocRefCollection procRef;
};

class TExporta {
 public:
  // UFembarq and xLocEmbarq belong to layout 2.00; version 3.10 uses the three fields after them,
  // so the version decides which set to fill.
  std::string UFembarq;
  std::string xLocEmbarq;
  std::string UFSaidaPais;
  std::string xLocExporta;
  std::string xLocDespacho;
};

class TCompra {
 public:
  std::string xNEmp;
  // The order for the note as a whole; TProd has its own xPed, with nItemPed for the line of the
  // order.
  std::string xPed;
  std::string xCont;
};

class TForDiaCollectionItem {
 public:
  int dia = 0;
  Currency qtde;
};
using TForDiaCollection = TCollection<TForDiaCollectionItem>;

class TDeducCollectionItem {
 public:
  std::string xDed;
  Currency vDed;
};
using TDeducCollection = TCollection<TDeducCollectionItem>;

class TCana {
 public:
  std::string safra;
  std::string ref;
  TForDiaCollection fordia;
  Currency qTotMes;
  Currency qTotAnt;
  // The overall quantity, qTotMes plus qTotAnt; like vLiqFor, which is vFor less vTotDed (1000.00
  // less 150.00 gives 850.00), it is filled by the caller.
  Currency qTotGer;
  TDeducCollection deduc;
  Currency vFor;
  Currency vTotDed;
  Currency vLiqFor;
};

// ---- the document ------------------------------------------------------------------------------

class TNFe {
 public:
  // A new note: every group and (empty) collection, both addresses in "BRASIL" (1058) with the
  // number "SEM NUMERO", and the version unset (reads as 2.00).
  TNFe();

  TInfNFe infNFe;
  TIde Ide;
  TEmit Emit;
  TAvulsa Avulsa;
  TDest Dest;
  TRetirada Retirada;
  TEntrega Entrega;
  TautXMLCollection autXML;
  TDetCollection Det;
  TTotal Total;
  TTransp Transp;
  TCobr Cobr;
  TpagCollection pag;
  TInfAdic InfAdic;
  TExporta exporta;
  TCompra compra;
  TCana cana;
  // A signature covers the content as it was signed, so changing a field of the note afterwards
  // calls for signing again.
  TSignature signature;
  TProcNFe procNFe;  // a filled nProt makes the writer produce an nfeProc document
};

}  // namespace nfe
