// What the NF-e road of the outgoing invoice costs:
//  (a) storing an authorisation of a sent note of 50 lines (GuardaProtocoloNFe: the nfeProc built
//      from the note's document and the protocol, stored with the protocol columns and 'A' in one
//      unit, only while the note is 'E') against the same UPDATE run by hand in one transaction
//      with the nfeProc text made beforehand. Meant: within 1.3 times.
//  (b) the start-up check over 100,000 invoices with nothing pending (USANFE 'S'): the look-up of
//      pending notes, events and voidings and the query of the 'E' notes. Meant: under 20 ms.
//  (c) mapping, writing and signing a note of 50 items: MontaNFe over a stored invoice of 50 lines
//      (its row, the company, the settings, the state and municipality codes, the lines with their
//      products' rates and CFOPs, the footer), with its two reads prepared once as the invoice
//      window keeps them, and the signature of the component, against the same TNFe filled by hand
//      from values held in memory and signed the same way. Meant: within 1.3 times. The preparing
//      of the reads (once per window) is printed apart.
// Each iteration of (a) and (c) times the routine and then the hand-made work on a note made the
// same way outside the timing; the medians and their ratio are printed at the end. (a) also prints
// what the nfeProc build alone takes, the share of the routine that the statement does not have.
#include <benchmark/benchmark.h>

#include "norvane/invoicing/bench/MedicaoDeBench.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <QByteArray>
#include <QDir>

#include "norvane/core/U_Globais.h"
#include "norvane/invoicing/UMontaNFe.h"
#include "norvane/invoicing/UNotaFiscalSaida.h"
#include "norvane/invoicing/UPendenciasNFe.h"
#include "norvane/invoicing/URotaNFe.h"
#include "norvane/invoicing/tests/NotaNFeDeTeste.h"
#include "norvane/nfe_model/TProcNFe.h"
#include "norvane/nfe_services/ProtocoloDaNota.h"
#include "norvane/nfe_services/tests/support/NfxNFeDeTeste.h"
#include "platform/ui/Dialogs.h"
#include "norvane/nfe_model/DataHoraNFe.h"
#include "norvane/nfe_model/TNFe.h"
#include "norvane/nfe_services/NfxNFe.h"
#include "platform/data/Decimal.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/db/testing/TestDatabase.h"

namespace {

using plat::Decimal;
using medicao::Mediana;
using medicao::Ms;
using medicao::Relogio;
constexpr int kLinhas = 50;
constexpr int kNotas = 100000;

// A note of kLinhas items as the component holds it after an authorised answer: its document (the
// XML as written, standing for the signed one) and the protocol.
void NotaAutorizada(nfe::TNfxNFe& c, const std::string& pasta, int numero) {
  c.Configuracoes().Geral().SetPathSalvar(pasta);
  nfe::TNotasFiscais& notas = c.NotasFiscais();
  notas.Clear();
  nfe::NotaFiscal& n = notas.Add();
  nfe::TNFe& f = n.NFe();
  f.Ide.cUF = 35;
  f.Ide.cNF = 12345678;
  f.Ide.natOp = "VENDA";
  f.Ide.modelo = 55;
  f.Ide.serie = 0;
  f.Ide.nNF = numero;
  f.Ide.dEmi = nfe::DataHora(2024, 3, 15);
  f.Ide.cMunFG = 3550308;
  f.Emit.CNPJCPF = "11222333000181";
  f.Emit.xNome = "EMPRESA TESTE LTDA";
  f.Emit.IE = "111222333444";
  f.Emit.EnderEmit.xLgr = "RUA A";
  f.Emit.EnderEmit.nro = "10";
  f.Emit.EnderEmit.xBairro = "CENTRO";
  f.Emit.EnderEmit.cMun = 3550308;
  f.Emit.EnderEmit.xMun = "SAO PAULO";
  f.Emit.EnderEmit.UF = "SP";
  f.Dest.CNPJCPF = "22333444000181";
  f.Dest.xNome = "CLIENTE UM";
  for (int i = 1; i <= kLinhas; ++i) {
    auto& d = f.Det.Add();
    d.Prod.nItem = i;
    d.Prod.cProd = "P" + std::to_string(i);
    d.Prod.xProd = "PRODUTO " + std::to_string(i);
    d.Prod.NCM = "84713012";
    d.Prod.CFOP = "5102";
    d.Prod.uCom = d.Prod.uTrib = "UN";
    d.Prod.qCom = d.Prod.qTrib = Decimal(2);
    d.Prod.vUnCom = d.Prod.vUnTrib = Decimal::fromString("10.50");
    d.Prod.vProd = Decimal::fromString("21.00");
  }
  std::string xml, alertas, txt;
  n.ProduzirXml(false, xml, alertas, txt);
  n.XmlGerado = xml;
  n.Confirmada = true;
  f.procNFe.cStat = 100;
  f.procNFe.xMotivo = "Autorizado o uso da NF-e";
  f.procNFe.nProt = "135150000000101";
  f.procNFe.digVal = "T3V0cm9EaWdlc3Q9";
  f.procNFe.dhRecbto = nfe::DataHora(2024, 3, 15, 14, 5, 30);
}

// A sent note ('E') of kLinhas lines, made outside the timing.
int NotaEnviada(plat::Connection& c, int numero) {
  plat::TransactionScope t(c);
  const int cd = int(c.scalar("SELECT COALESCE(MAX(CDNOTASAIDA), 0) + 1 FROM NOTASAIDA").asInt());
  c.execute("INSERT INTO NOTASAIDA (CDNOTASAIDA, NUMNOTA, NOME, VALORTOTALNOTA, SITUACAO) VALUES (:C, :N, 'CLIENTE UM', "
            "1050, 'S')",
            {{"C", cd}, {"N", QString::number(numero)}});
  plat::Statement l = c.prepare(
      "INSERT INTO ITENSNOTASAIDA (CDITENSNOTASAIDA, CDNOTASAIDA, PROD_OU_SERV, NUMITEM, DESCRICAO, QUANT, VALORUNIT, "
      "VALORTOTAL) VALUES (:I, :C, 'P', :N, :D, 2, 10.5, 21)");
  for (int i = 1; i <= kLinhas; ++i)
    l.set("I", cd * 100 + i).set("C", cd).set("N", i).set("D", "PRODUTO " + std::to_string(i)).execute();
  c.execute("UPDATE NOTASAIDA SET SITUACAONFE = 'E', XMLNFE = 'x' WHERE CDNOTASAIDA = :C", {{"C", cd}});
  t.commit();
  return cd;
}

std::vector<double> rotina, aMao, proc;

void BM_GuardaAutorizacao(benchmark::State& state) {
  plat::test::TestDatabase db;
  const std::string pasta = (std::filesystem::temp_directory_path() / "bench-nfe-nota-saida").string() + "/";
  std::filesystem::create_directories(pasta);
  nfe::TNfxNFe componente;
  rotina.clear();
  aMao.clear();
  proc.clear();
  int numero = 1000;
  for (auto _ : state) {
    {
      const int cd = NotaEnviada(*db, ++numero);
      NotaAutorizada(componente, pasta, numero);
      const auto a = Relogio::now();
      const bool ok = GuardaProtocoloNFe(*db, componente, cd);
      const auto b = Relogio::now();
      if (!ok || db->scalar("SELECT SITUACAONFE FROM NOTASAIDA WHERE CDNOTASAIDA = :C", {{"C", cd}}).asString() != "A") {
        state.SkipWithError("a autorização não foi guardada");
        break;
      }
      rotina.push_back(Ms(a, b));
      state.SetIterationTime(Ms(a, b) / 1000);
      // The nfeProc alone, built as the routine builds it.
      nfe::NotaFiscal& n = componente.NotasFiscais().Items(0);
      const auto c = Relogio::now();
      nfe::TProcNFe montador;
      montador.XmlNFe = n.XmlGerado;
      nfe::CopiarProtocolo(nfe::ProtocoloDe(n.NFe().procNFe), montador);
      montador.Versao = "3.10";
      const bool feito = montador.MontarXml();
      const QString texto = QString::fromStdString(montador.Gerador.ArquivoFormatoXML);
      const auto d = Relogio::now();
      if (feito && !texto.isEmpty()) proc.push_back(Ms(c, d));
    }
    {
      const int cd = NotaEnviada(*db, ++numero);
      NotaAutorizada(componente, pasta, numero);
      const nfe::TProcNFe& p = componente.NotasFiscais().Items(0).NFe().procNFe;
      const QString proc = QString::fromStdString("<nfeProc versao=\"3.10\">" + componente.NotasFiscais().Items(0).XmlGerado +
                                                  "<protNFe versao=\"3.10\"><infProt><nProt>" + p.nProt +
                                                  "</nProt></infProt></protNFe></nfeProc>");
      const auto a = Relogio::now();
      plat::TransactionScope t(*db);
      const auto r = db->execute(
          "UPDATE NOTASAIDA SET ENVIADOSEFAZ = 'S', DTENVIOSEFAZ = :DH, PROTOCOLOENVIONFE = :P, DIGVALNFE = :DV, "
          "CODSTATUSNFE = :S, XMOTIVONFE = :M, XMLNFE = :X, SITUACAONFE = 'A' "
          "WHERE CDNOTASAIDA = :C AND SITUACAONFE = 'E'",
          {{"DH", DataHoraDaNFe(p.dhRecbto)},
           {"P", QString::fromStdString(p.nProt)},
           {"DV", QString::fromStdString(p.digVal)},
           {"S", p.cStat},
           {"M", QString::fromStdString(p.xMotivo)},
           {"X", proc},
           {"C", cd}});
      t.commit();
      const auto b = Relogio::now();
      if (r.rowsAffected != 1) {
        state.SkipWithError("a autorização não foi guardada à mão");
        break;
      }
      aMao.push_back(Ms(a, b));
    }
  }
  const double x = Mediana(rotina), y = Mediana(aMao);
  state.counters["rotina_ms"] = x;
  state.counters["a_mao_ms"] = y;
  state.counters["razao"] = y > 0 ? x / y : 0;
  state.counters["nfeproc_ms"] = Mediana(proc);
  std::printf("Guarda autorização, %d linhas: rotina %.3f ms, à mão %.3f ms, razão %.2f (meta <= 1.3); "
              "o nfeProc sozinho %.3f ms\n",
              kLinhas, x, y, y > 0 ? x / y : 0, Mediana(proc));
}
BENCHMARK(BM_GuardaAutorizacao)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(60);

void BM_PartidaSemPendencias(benchmark::State& state) {
  plat::test::TestDatabase db;
  {
    plat::TransactionScope t(*db);
    db->execute("UPDATE CONFIGURACAO SET USANFE = 'S'");
    plat::Statement n = db->prepare(
        "INSERT INTO NOTASAIDA (CDNOTASAIDA, NUMNOTA, NOME, VALORTOTALNOTA, SITUACAO, SITUACAONFE) "
        "VALUES (:C, :N, 'CLIENTE', 100, 'N', :S)");
    for (int i = 1; i <= kNotas; ++i)
      n.set("C", i).set("N", QString::number(i)).set("S", i % 10 ? plat::Value(QStringLiteral("A")) : plat::Value()).execute();
    t.commit();
  }
  std::vector<double> tempos;
  nfe::TNfxNFe componente;
  for (auto _ : state) {
    const auto a = Relogio::now();
    VerificaPendenciasNFeNaPartida(*db);
    const bool pendente = HaPendenciasNFe(*db);
    const TPendenciasNFe p = ConsultaPendenciasNFe(*db, componente);
    const auto b = Relogio::now();
    if (pendente || p.Consultadas != 0) {
      state.SkipWithError("havia pendências");
      break;
    }
    tempos.push_back(Ms(a, b));
    state.SetIterationTime(Ms(a, b) / 1000);
  }
  state.counters["mediana_ms"] = Mediana(tempos);
  std::printf("Verificação da partida sobre %d notas: %.3f ms (meta < 20 ms)\n", kNotas, Mediana(tempos));
}
BENCHMARK(BM_PartidaSemPendencias)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(50);

// ---- (c) mapping, writing and signing

medicao::TDialogosDoBench dialogos;

// The company, the settings and 50 products of CST 000 at 18 %, PIS 1.65 and COFINS 7.60 %, as the
// invoice tests have them.
void PreparaEmissao(plat::Connection& c) {
  plat::SetDialogService(&dialogos);
  ModoNotaDoMenu = 1;
  ModoNotaEditavel = 1;
  ModoNotaCupons = 0;
  plat::TransactionScope t(c);
  nota_teste::PreparaEmpresaNFe(c);
  c.execute("INSERT INTO CONFIGNFE (CDCONF, TIPO_DANFE, FROMA_EMISSAO, SALVA_ARQ_RESP, HAMBIERNTE_ENVIO) "
            "VALUES (1, 1, 1, 'N', 2)");
  plat::Statement p = c.prepare(
      "INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, NUMORIGINAL, NCM, ESTOQUEPREVISTO, ESTOQUE, ESTMEDIO, PRECOVENDA, "
      "CDCFOP, ALIQUOTAPIS, ALIQUOTACOFINS) VALUES (:C, :D, :N, '84713012', 1000, 1000, 1000, 10, 1, 1.65, 7.60)");
  for (int i = 1; i <= kLinhas; ++i)
    p.set("C", i).set("D", "PRODUTO " + std::to_string(i)).set("N", "P" + std::to_string(i)).execute();
  t.commit();
}

// A stored invoice of kLinhas lines to the customer in Campinas, valued and saved as the window
// saves it; its line values are left in Totais.
int NotaGravada(TNotaFiscalSaida& n, TTotaisNota& Totais) {
  if (!n.CriaNota(0, 0, QStringLiteral("E"))) throw std::runtime_error("a nota não foi criada");
  nota_teste::PreencheDestinatario(n);
  for (int i = 1; i <= kLinhas; ++i) {
    PermiteInserirItem = 1;
    if (!n.NovoItemProduto()) throw std::runtime_error("linha recusada");
    n.PreencheItemProduto(i, Decimal());
    auto f = [&](const char* c) -> plat::Field& { return n.Tb_ItensNota.FieldByName(QString::fromLatin1(c)); };
    f("QUANT").SetAsDecimal(Decimal(1 + i % 3));
    f("VALORUNIT").SetAsDecimal(Decimal::fromString("10.50"));
    f("SITTRIBUTARIA").SetAsString(QStringLiteral("000"));
    f("ICMS").SetAsDecimal(Decimal(18));
    f("UNIDADE").SetAsString(QStringLiteral("UN"));
    f("CDCFOP").SetAsInteger(1);
    if (!n.CalculaItemProduto()) throw std::runtime_error("linha sem valor");
  }
  Totais = n.CalculaTotais();
  if (!n.SalvaNota()) throw std::runtime_error("a nota não foi gravada");
  return CdNotaAtual;
}

// The same note filled by hand: every value from memory (the line values of the computation and
// the constants the invoice was typed with), nothing read from the database.
void NotaAMao(nfe::TNFe& f, const TTotaisNota& Totais, int nNF, nfe::TDateTime Emissao) {
  auto D = [](const char* t) { return Decimal::fromString(t); };
  nfe::TIde& ide = f.Ide;
  ide.cUF = 35;
  ide.cNF = 0;  // drawn by the writer, as for the routine's first build
  ide.natOp = "VENDA";
  ide.indPag = nfe::ipVista;
  ide.modelo = 55;
  ide.serie = 0;
  ide.nNF = nNF;
  ide.dEmi = ide.dSaiEnt = Emissao;
  ide.tpNF = nfe::tnSaida;
  ide.idDest = nfe::doInterna;
  ide.cMunFG = 3550308;
  ide.indFinal = nfe::cfNao;
  ide.indPres = nfe::pcPresencial;
  ide.tpImp = nfe::tiRetrato;
  ide.tpEmis = nfe::teNormal;
  ide.tpAmb = nfe::taHomologacao;
  ide.procEmi = nfe::peAplicativoContribuinte;
  ide.verProc = "04.2015";
  ide.finNFe = nfe::fnNormal;
  nfe::TEmit& e = f.Emit;
  e.CNPJCPF = "11222333000181";
  e.xNome = "EMPRESA TESTE LTDA";
  e.xFant = "EMPRESA";
  e.IE = "111222333444";
  e.CRT = nfe::crtRegimeNormal;
  auto endereco = [](nfe::TEndereco& a, const char* lgr, const char* nro, const char* bairro, int mun, const char* cidade,
                     int cep) {
    a.xLgr = lgr;
    a.nro = nro;
    a.xBairro = bairro;
    a.cMun = mun;
    a.xMun = cidade;
    a.UF = "SP";
    a.CEP = cep;
    a.cPais = 1058;
    a.xPais = "BRASIL";
  };
  endereco(e.EnderEmit, "RUA A", "10", "CENTRO", 3550308, "SAO PAULO", 1001000);
  e.EnderEmit.fone = "1133334444";
  nfe::TDest& d = f.Dest;
  d.CNPJCPF = "22333444000181";
  d.xNome = "CLIENTE UM";
  endereco(d.EnderDest, "AV B", "20", "JARDIM", 3509502, "CAMPINAS", 13010000);
  d.indIEDest = nfe::inContribuinte;
  d.IE = "111222333444";
  Decimal vPIS, vCOFINS, vProd;
  for (int i = 1; i <= kLinhas; ++i) {
    const TValoresLinhaProduto& v = Totais.Produtos[std::size_t(i - 1)];
    nfe::TDetCollectionItem& det = f.Det.Add();
    nfe::TProd& p = det.Prod;
    p.nItem = i;
    p.cProd = "P" + std::to_string(i);
    p.xProd = "PRODUTO " + std::to_string(i);
    p.NCM = "84713012";
    p.CFOP = "5102";
    p.uCom = p.uTrib = "UN";
    p.qCom = p.qTrib = Decimal(1 + i % 3);
    p.vUnCom = p.vUnTrib = D("10.50");
    p.vProd = v.VALORTOTAL;
    p.vDesc = v.DESCONTO;
    vProd += v.VALORTOTAL;
    nfe::TICMS& icms = det.Imposto.ICMS;
    icms.orig = nfe::oeNacional;
    icms.CST = nfe::cst00;
    icms.modBC = nfe::dbiPrecoTabelado;
    icms.vBC = v.BASEICMS;
    icms.pICMS = Decimal(18);
    icms.vICMS = v.VALORICMS;
    det.Imposto.PIS.CST = nfe::pis01;
    det.Imposto.PIS.vBC = v.VALORTOTAL;
    det.Imposto.PIS.pPIS = D("1.65");
    det.Imposto.PIS.vPIS = Centavos(D("1.65") * v.VALORTOTAL * D("0.01"));
    vPIS += det.Imposto.PIS.vPIS;
    det.Imposto.COFINS.CST = nfe::cof01;
    det.Imposto.COFINS.vBC = v.VALORTOTAL;
    det.Imposto.COFINS.pCOFINS = D("7.60");
    det.Imposto.COFINS.vCOFINS = Centavos(D("7.60") * v.VALORTOTAL * D("0.01"));
    vCOFINS += det.Imposto.COFINS.vCOFINS;
  }
  nfe::TICMSTot& t = f.Total.ICMSTot;
  t.vBC = Totais.BASECALCICMS;
  t.vICMS = Totais.VALORICMS;
  t.vProd = vProd;
  t.vPIS = vPIS;
  t.vCOFINS = vCOFINS;
  t.vNF = Totais.VALORTOTALNOTA - Totais.VALORTOTALSERVICOS;
  f.Transp.modFrete = nfe::mfContaEmitente;
  f.Transp.Vol.Add();
}

std::vector<double> monta, montaAMao;

void BM_MontaEAssina(benchmark::State& state) {
  plat::test::TestDatabase db;
  PreparaEmissao(*db);
  const std::string pasta = (std::filesystem::temp_directory_path() / "bench-nfe-monta").string();
  std::filesystem::create_directories(pasta);
  nfe::test::NfxNFeDeTeste componente(pasta);
  componente.Configuracoes().Geral().Salvar = false;  // the same on both sides: no file written
  TNotaFiscalSaida nota(&*db);
  TTotaisNota totais;
  const int cd = NotaGravada(nota, totais);
  const int nNF = int(db->scalar("SELECT NUMNOTA FROM NOTASAIDA WHERE CDNOTASAIDA = :C", {{"C", cd}}).asInt());
  const QDate dia = db->scalar("SELECT DTEMISSAO FROM NOTASAIDA WHERE CDNOTASAIDA = :C", {{"C", cd}}).asDate();
  const nfe::TDateTime emissao = nfe::DataHora(dia.year(), dia.month(), dia.day());
  TFonteFiscal& fonte = nota.Fonte();
  const TConfigFiscal config = nota.ConfigFiscal();
  nfe::TNotasFiscais& notas = componente.NotasFiscais();
  // The reads prepared once, as the invoice window keeps them; the first build (which prepares
  // them) is timed apart.
  const auto p0 = Relogio::now();
  TLeiturasNFe leituras(*db);
  const double preparo = Ms(p0, Relogio::now());
  monta.clear();
  montaAMao.clear();
  std::size_t tamanhoRotina = 0, tamanhoAMao = 0;
  // One note built by `preenche` and signed, timed into `tempos`; its signed size kept.
  auto mede = [&](const std::function<void(nfe::TNFe&)>& preenche, std::vector<double>& tempos, std::size_t& tamanho) {
    notas.Clear();
    const auto a = Relogio::now();
    nfe::NotaFiscal& n = notas.Add();
    preenche(n.NFe());
    notas.AssinarTodas();
    const auto b = Relogio::now();
    tamanho = n.XmlGerado.size();
    tempos.push_back(Ms(a, b));
    return Ms(a, b);
  };
  for (auto _ : state) {
    state.SetIterationTime(
        mede([&](nfe::TNFe& f) { MontaNFe(*db, cd, totais, fonte, config, f, {}, &leituras); }, monta, tamanhoRotina) /
        1000);
    mede([&](nfe::TNFe& f) { NotaAMao(f, totais, nNF, emissao); }, montaAMao, tamanhoAMao);
  }
  // The two documents are the same note: their signed texts differ only by the drawn code, the key
  // and the signature values, which have the same lengths.
  if (tamanhoRotina != tamanhoAMao)
    std::fprintf(stderr, "os documentos diferem: rotina %zu bytes, à mão %zu bytes\n", tamanhoRotina, tamanhoAMao);
  const double x = Mediana(monta), y = Mediana(montaAMao);
  state.counters["rotina_ms"] = x;
  state.counters["a_mao_ms"] = y;
  state.counters["razao"] = y > 0 ? x / y : 0;
  state.counters["preparo_ms"] = preparo;
  std::printf("Monta, escreve e assina %d itens: rotina %.3f ms, à mão %.3f ms, razão %.2f (meta <= 1.3); "
              "o preparo das leituras, uma vez por janela, %.3f ms\n",
              kLinhas, x, y, y > 0 ? x / y : 0, preparo);
}
BENCHMARK(BM_MontaEAssina)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(50);

}  // namespace

int main(int argc, char** argv) {
  // The program folder of the measurement (the invoice reads its settings beside it).
  const std::string home = (std::filesystem::temp_directory_path() / "bench-nfe-programa").string();
  std::filesystem::create_directories(home);
  qputenv("NORVANE_HOME", QByteArray::fromStdString(home));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
