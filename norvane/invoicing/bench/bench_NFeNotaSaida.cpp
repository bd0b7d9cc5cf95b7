// What the NF-e road of the outgoing invoice costs:
//  (a) storing an authorisation of a sent note of 50 lines (GuardaProtocoloNFe: the nfeProc built
//      from the note's document and the protocol, stored with the protocol columns and 'A' in one
//      unit, only while the note is 'E') against the same UPDATE run by hand in one transaction
//      with the nfeProc text made beforehand. Meant: within 1.3 times.
//  (b) the start-up check over 100,000 invoices with nothing pending (USANFE 'S'): the look-up of
//      pending notes, events and voidings and the query of the 'E' notes. Meant: under 20 ms.
// Each iteration of (a) times the routine and then the hand-made statement on a note made the same
// way outside the timing; the medians and their ratio are printed at the end.
#include <benchmark/benchmark.h>

#include "norvane/invoicing/bench/MedicaoDeBench.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "norvane/invoicing/UPendenciasNFe.h"
#include "norvane/invoicing/URotaNFe.h"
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

std::vector<double> rotina, aMao;

void BM_GuardaAutorizacao(benchmark::State& state) {
  plat::test::TestDatabase db;
  const std::string pasta = (std::filesystem::temp_directory_path() / "bench-nfe-nota-saida").string() + "/";
  std::filesystem::create_directories(pasta);
  nfe::TNfxNFe componente;
  rotina.clear();
  aMao.clear();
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
  std::printf("Guarda autorização, %d linhas: rotina %.3f ms, à mão %.3f ms, razão %.2f (meta <= 1.3)\n", kLinhas, x, y,
              y > 0 ? x / y : 0);
}
BENCHMARK(BM_GuardaAutorizacao)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);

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

}  // namespace

BENCHMARK_MAIN();
