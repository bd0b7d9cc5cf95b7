// The life of an outgoing invoice on a real database, through the routine the invoice window
// forwards to: numbering from the counter (also from two attachments at once and over a number
// already held), the confirmation with its stock write-off (once, whoever confirms again), the
// bill's freight over its duplicates, discarding and cancelling, and a trigger refusing a step
// leaving the database as it was with one warning. Also the bill tables' own rules.
#include <gtest/gtest.h>

#include <QThread>
#include <functional>
#include <memory>
#include <chrono>
#include <thread>

#include "norvane/core/U_ConexaoViva.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/invoicing/UNotaFiscalSaida.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/db/testing/OrdinaryUsers.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/db/testing/TestServer.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::DialogKind;
using plat::DialogResult;
using plat::Record;

namespace {

Decimal D(const char* t) { return Decimal::fromString(t); }

struct UNotaFiscalSaidaTeste : ::testing::Test {
  plat::test::TestDatabase db;
  plat::test::ScriptedDialogs dialogos;

  void SetUp() override {
    ModoNotaDoMenu = 1;
    ModoNotaEditavel = 1;
    ModoNotaCupons = 0;
    PermiteInserirItem = 0;
    NumeroNotaConfirmado = 0;
    BaixaPelaNFe = 0;
    NotaImpressa = 0;
    db->execute("UPDATE EMPRESA SET UF = 'SP'");
    db->execute("UPDATE CONFIGURACAO SET NUMNOTAFISCAL = 100");
    db->execute("INSERT INTO CFOP (CDCFOP, CFOP, DESCRICAO) VALUES (1, '5102', 'VENDA')");
    db->execute("INSERT INTO CFOP (CDCFOP, CFOP, DESCRICAO) VALUES (2, '5929', 'CUPOM')");
    db->execute("INSERT INTO CFOP (CDCFOP, CFOP, DESCRICAO) VALUES (3, '5933', 'SERVICO')");
    db->execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, TIPO) VALUES (1, 'CLIENTE UM', 'J')");
    for (int p : {1, 2})
      db->execute("INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, ESTOQUEPREVISTO, ESTOQUE, ESTMEDIO, PRECOVENDA, CDCFOP) "
                  "VALUES (:C, :D, 10, 10, 10, 10, 1)",
                  {{"C", p}, {"D", "PRODUTO " + std::to_string(p)}});
  }
  void TearDown() override {
    ModoNotaDoMenu = 0;
    ModoNotaEditavel = 0;
  }
  int contador() { return int(db->scalar("SELECT NUMNOTAFISCAL FROM CONFIGURACAO").asInt()); }
  Decimal estoque(int p, const char* coluna = "ESTOQUE") {
    return db->scalar(std::string("SELECT ") + coluna + " FROM PRODUTO WHERE CDPRODUTO = :C", {{"C", p}}).asDecimal();
  }
  Record nota(int cd) { return *db->queryOne("SELECT * FROM NOTASAIDA WHERE CDNOTASAIDA = :C", {{"C", cd}}); }
  // A new invoice with product lines of (product, quantity).
  int novaNota(TNotaFiscalSaida& n, std::vector<std::pair<int, const char*>> linhas, int Numero = 0,
               int Fatura = 0, const char* Tipo = "E") {
    EXPECT_TRUE(n.CriaNota(Numero, Fatura, QString::fromLatin1(Tipo)));
    n.Tb_NotaSaida.FieldByName("CDCLIENTE").SetAsInteger(1);
    n.Tb_NotaSaida.FieldByName("NOME").SetAsString("CLIENTE UM");
    n.Tb_NotaSaida.FieldByName("UF").SetAsString("SP");
    n.Tb_NotaSaida.FieldByName("TIPOCLIENTE").SetAsString("J");
    for (auto [p, q] : linhas) {
      PermiteInserirItem = 1;
      EXPECT_TRUE(n.NovoItemProduto());
      n.PreencheItemProduto(p, Decimal());
      n.Tb_ItensNota.FieldByName("QUANT").SetAsDecimal(D(q));
      EXPECT_TRUE(n.CalculaItemProduto());
    }
    n.CalculaTotais();
    return CdNotaAtual;
  }
  void confirma(TNotaFiscalSaida& n) {
    dialogos.expect(DialogKind::Information, DialogResult::Yes);
    n.ConcluiImpressao();
  }
  void pedido(int cd, int nota, const char* numero = nullptr) {
    db->execute("INSERT INTO PEDIDOVENDA (CDPEDIDOVENDA, CDCLIENTE, VALORCDESC, CDNOTASAIDA, NUMNOTAGRANDE, MONTA) "
                "VALUES (:C, 1, 10, :N, :G, 'S')",
                {{"C", cd}, {"N", nota ? plat::Value(nota) : plat::Value()}, {"G", numero ? plat::Value(numero) : plat::Value()}});
  }
  std::string marca(int cd) {
    return db->scalar("SELECT COALESCE(NUMNOTAGRANDE, '') || '/' || COALESCE(JAIMPRESSONOTAGRANDE, '') || '/' || "
                      "COALESCE(CDNOTASAIDA, '') FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :C",
                      {{"C", cd}})
        .asStdString();
  }
  void fatura(int cd, const char* valor, std::vector<std::pair<const char*, const char*>> dpls) {
    db->execute("INSERT INTO FATURA (CDFATURA, CDCLIENTE, VALOR, FALTA, VALORFRETE, QUANTPARCELA) "
                "VALUES (:C, 1, :V, :V, 0, :Q)",
                {{"C", cd}, {"V", D(valor)}, {"Q", int(dpls.size())}});
    int i = 0;
    for (auto [v, f] : dpls) {
      ++i;
      db->execute("INSERT INTO DUPLICATADAFATURA (CDDUPLICATADAFATURA, CDFATURA, NUMDUPLICATA, VALOR, FALTA, PAGO) "
                  "VALUES (:K, :C, :N, :V, :F, 'N')",
                  {{"K", cd * 10 + i}, {"C", cd}, {"N", std::to_string(cd) + "/" + char('A' + i - 1)}, {"V", D(v)}, {"F", D(f)}});
    }
  }
  std::vector<std::string> duplicatas(int cd) {
    std::vector<std::string> out;
    for (const Record& r : db->query("SELECT VALOR, FALTA FROM DUPLICATADAFATURA WHERE CDFATURA = :C ORDER BY NUMDUPLICATA",
                                     {{"C", cd}}))
      out.push_back(r[0].asDecimal().toFixed(2) + "/" + r[1].asDecimal().toFixed(2));
    return out;
  }
  // What a refused unit must leave as it was.
  std::string estado() {
    std::string s;
    for (const char* q : {"SELECT LIST(CDPRODUTO || ':' || ESTOQUE || ':' || ESTMEDIO, ' ') FROM PRODUTO",
                          "SELECT LIST(CDNOTASAIDA || ':' || NUMNOTA || ':' || SITUACAO || ':' || BAIXADO_PROD, ' ') FROM NOTASAIDA",
                          "SELECT COUNT(*) FROM ITENSNOTASAIDA", "SELECT NUMNOTAFISCAL FROM CONFIGURACAO",
                          "SELECT LIST(CDPEDIDOVENDA || ':' || COALESCE(NUMNOTAGRANDE, '-') || ':' || "
                          "COALESCE(JAIMPRESSONOTAGRANDE, '-'), ' ') FROM PEDIDOVENDA",
                          "SELECT LIST(CDFATURA || ':' || VALOR || ':' || COALESCE(IMPRESSO, '-'), ' ') FROM FATURA",
                          "SELECT LIST(VALOR || ':' || FALTA, ' ') FROM DUPLICATADAFATURA"})
      s += db->scalar(q).asStdString() + "|";
    return s;
  }
};

}  // namespace

TEST_F(UNotaFiscalSaidaTeste, NumerosDoContadorEDescarteDoUltimoOuDeUmAnterior) {
  TNotaFiscalSaida a(&db.connection()), b(&db.connection());
  const int cdA = novaNota(a, {{1, "1"}});
  const int cdB = novaNota(b, {{1, "1"}});
  EXPECT_EQ(nota(cdA)["NUMNOTA"].asString(), "100");
  EXPECT_EQ(nota(cdB)["NUMNOTA"].asString(), "101");
  EXPECT_EQ(nota(cdA)["SEQCARTACORRECAO"].asInt(), 1);
  EXPECT_EQ(nota(cdA)["SITUACAO"].asString(), "S");
  EXPECT_EQ(contador(), 102);
  // The earlier number stays a gap: the counter has moved past it.
  EXPECT_TRUE(a.DescartaNota());
  EXPECT_EQ(contador(), 102);
  EXPECT_TRUE(db->queryOne("SELECT 1 FROM NOTASAIDA WHERE CDNOTASAIDA = :C", {{"C", cdA}}) == std::nullopt);
  // The last number goes back and is taken again.
  EXPECT_TRUE(b.DescartaNota());
  EXPECT_EQ(contador(), 101);
  TNotaFiscalSaida c(&db.connection());
  const int cdC = novaNota(c, {});
  EXPECT_EQ(nota(cdC)["NUMNOTA"].asString(), "101");
  EXPECT_TRUE(dialogos.shown().empty());
}

TEST_F(UNotaFiscalSaidaTeste, ContadorVoltadoPulaONumeroJaUsadoENumeroDigitadoAvisa) {
  TNotaFiscalSaida a(&db.connection());
  const int cdA = novaNota(a, {{1, "1"}});
  confirma(a);
  db->execute("UPDATE CONFIGURACAO SET NUMNOTAFISCAL = 100");  // set back by hand onto a held number
  TNotaFiscalSaida b(&db.connection());
  const int cdB = novaNota(b, {});
  EXPECT_EQ(nota(cdB)["NUMNOTA"].asString(), "101");
  EXPECT_EQ(contador(), 102);
  // A typed number of a written-off invoice is told and accepted.
  dialogos.expectInformation();
  TNotaFiscalSaida c(&db.connection());
  ASSERT_TRUE(c.CriaNota(100, 0, "E"));
  EXPECT_EQ(dialogos.last().text, AvisoNumeroExistente(100));
  EXPECT_EQ(dialogos.last().text, "Já existe A Nota de Numero [100] Será Criada Outra nota com o mesmo número!");
  EXPECT_EQ(nota(CdNotaAtual)["NUMNOTA"].asString(), "100");
  EXPECT_EQ(contador(), 102);  // the counter is not touched by a typed number
  EXPECT_NE(CdNotaAtual, cdA);
}

TEST_F(UNotaFiscalSaidaTeste, DuasConexoesNumerandoAoMesmoTempoTemNumerosDistintos) {
  std::string numeroOutro;
  std::atomic<bool> pegou{false};
  std::thread outra([&] {
    plat::Connection c = plat::Connection::attach(db.options());
    plat::TransactionScope unidade(c);
    numeroOutro = std::to_string(c.execute("EXECUTE PROCEDURE PROXIMO_NUMNOTAFISCAL").outputs[0].asInt());
    pegou = true;
    QThread::msleep(300);  // the other workstation's invoice is still being saved
    unidade.commit();
  });
  while (!pegou) QThread::msleep(5);
  TNotaFiscalSaida n(&db.connection());
  const int cd = novaNota(n, {});  // waits for the other unit, then takes the next number
  outra.join();
  EXPECT_EQ(numeroOutro, "100");
  EXPECT_EQ(nota(cd)["NUMNOTA"].asString(), "101");
  EXPECT_EQ(contador(), 102);
}

TEST_F(UNotaFiscalSaidaTeste, NotaVaziaDeUmProgramaQueMorreuESaiNaPartidaEDevolveONumero) {
  // Workstation B's program: an invoice window opened on a new invoice, nothing typed, and the
  // program dies (its connection goes); another invoice of B had a line typed and saved.
  int vazia = 0, comLinha = 0;
  {
    plat::Connection b = plat::Connection::attach(db.options());
    TNotaFiscalSaida nb(&b);
    ASSERT_TRUE(nb.CriaNota(0, 0, QStringLiteral("E")));
    comLinha = CdNotaAtual;
    b.execute("INSERT INTO ITENSNOTASAIDA (CDITENSNOTASAIDA, CDNOTASAIDA, NUMITEM, CDPRODUTO, PROD_OU_SERV, QUANT, "
              "VALORTOTAL) VALUES (9001, :C, 1, 1, 'P', 1, 10)",
              {{"C", comLinha}});
    TNotaFiscalSaida nb2(&b);
    ASSERT_TRUE(nb2.CriaNota(0, 0, QStringLiteral("E")));
    vazia = CdNotaAtual;
  }
  // Workstation C is still running with an empty invoice open.
  auto c = std::make_unique<plat::Connection>(plat::Connection::attach(db.options()));
  auto nc = std::make_unique<TNotaFiscalSaida>(c.get());
  ASSERT_TRUE(nc->CriaNota(0, 0, QStringLiteral("E")));
  const int aberta = CdNotaAtual;
  EXPECT_EQ("100", nota(comLinha)["NUMNOTA"].asStdString());
  EXPECT_EQ("101", nota(vazia)["NUMNOTA"].asStdString());
  EXPECT_EQ("102", nota(aberta)["NUMNOTA"].asStdString());
  EXPECT_EQ(103, contador());

  // This workstation starts: only B's empty invoice goes. Its number is not the counter's last
  // (C holds 102), so it stays a gap until C's goes the same way.
  EXPECT_EQ(1, RemoveNotasAbandonadas(db.connection()));
  EXPECT_FALSE(db->queryOne("SELECT 1 FROM NOTASAIDA WHERE CDNOTASAIDA = :C", {{"C", vazia}}).has_value());
  EXPECT_TRUE(db->queryOne("SELECT 1 FROM NOTASAIDA WHERE CDNOTASAIDA = :C", {{"C", comLinha}}).has_value());
  EXPECT_TRUE(db->queryOne("SELECT 1 FROM NOTASAIDA WHERE CDNOTASAIDA = :C", {{"C", aberta}}).has_value());
  EXPECT_EQ(103, contador());
  // Started again, nothing more goes.
  EXPECT_EQ(0, RemoveNotasAbandonadas(db.connection()));

  // C dies too: at the next start its empty invoice goes and its number, now the counter's last,
  // comes back: the next invoice takes 102 again. A note of an invoice discarded meanwhile is
  // only dropped.
  nc.reset();
  c.reset();
  EXPECT_EQ(1, RemoveNotasAbandonadas(db.connection()));
  EXPECT_EQ(102, contador());
  db->execute("INSERT INTO NOTASAIDAABERTA (CDNOTASAIDA, CONEXAO) VALUES (:C, 999999)", {{"C", vazia}});
  EXPECT_EQ(0, RemoveNotasAbandonadas(db.connection()));
  EXPECT_TRUE(db->query("SELECT * FROM NOTASAIDAABERTA").empty());
  TNotaFiscalSaida n(&db.connection());
  EXPECT_EQ("102", nota(novaNota(n, {}))["NUMNOTA"].asStdString());
}

TEST_F(UNotaFiscalSaidaTeste, NotaAbandonadaSoSaiSeContinuaComoFoiCriada) {
  // A dead connection's invoices that were touched: each stays, with its number.
  struct Caso {
    const char* nome;
    const char* sql;  // what was done to the invoice :C before the program died
  };
  const Caso casos[] = {
      {"cliente escolhido", "UPDATE NOTASAIDA SET CDCLIENTE = 1 WHERE CDNOTASAIDA = :C"},
      {"nome digitado", "UPDATE NOTASAIDA SET NOME = 'FULANO' WHERE CDNOTASAIDA = :C"},
      {"impressa e confirmada", "UPDATE NOTASAIDA SET SITUACAO = 'N' WHERE CDNOTASAIDA = :C"},
      {"NF-e assinada", "UPDATE NOTASAIDA SET SITUACAONFE = 'G', XMLNFE = '<NFe/>' WHERE CDNOTASAIDA = :C"},
      {"pedido ligado", "INSERT INTO PEDIDOVENDA (CDPEDIDOVENDA, CDCLIENTE, VALORCDESC, CDNOTASAIDA, MONTA) "
                        "VALUES (77, 1, 10, :C, 'S')"},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    int cd = 0;
    {
      plat::Connection b = plat::Connection::attach(db.options());
      TNotaFiscalSaida nb(&b);
      ASSERT_TRUE(nb.CriaNota(0, 0, QStringLiteral("E")));
      cd = CdNotaAtual;
      b.execute(k.sql, {{"C", cd}});
    }
    const int antes = contador();
    EXPECT_EQ(0, RemoveNotasAbandonadas(db.connection()));
    EXPECT_TRUE(db->queryOne("SELECT 1 FROM NOTASAIDA WHERE CDNOTASAIDA = :C", {{"C", cd}}).has_value());
    EXPECT_EQ(antes, contador());
    db->execute("DELETE FROM PEDIDOVENDA");
  }
}

static bool existeNota(plat::Connection& c, int cd) {
  return c.queryOne("SELECT 1 FROM NOTASAIDA WHERE CDNOTASAIDA = :C", {{"C", cd}}).has_value();
}

TEST_F(UNotaFiscalSaidaTeste, NotaVaziaDeOutraEstacaoVivaFicaNaPartidaEAQueMorreuSemSalvarSai) {
  // Workstation A's clerk has a new invoice open, nothing typed yet; workstation B starts.
  auto a = std::make_unique<plat::Connection>(plat::Connection::attach(db.options()));
  auto na = std::make_unique<TNotaFiscalSaida>(a.get());
  ASSERT_TRUE(na->CriaNota(0, 0, QStringLiteral("E")));
  const int cd = CdNotaAtual;
  EXPECT_EQ(101, contador());
  plat::Connection b = plat::Connection::attach(db.options());
  EXPECT_EQ(0, RemoveNotasAbandonadas(b));
  EXPECT_TRUE(existeNota(b, cd));
  EXPECT_EQ(0, RemoveNotasAbandonadas(b));  // asked again, still alive
  EXPECT_TRUE(existeNota(b, cd));
  // A's program dies without saving: its attachment goes, the window never closed.
  a->close();
  EXPECT_EQ(1, RemoveNotasAbandonadas(b));
  EXPECT_FALSE(existeNota(b, cd));
  EXPECT_EQ(100, contador());
  EXPECT_TRUE(b.query("SELECT * FROM NOTASAIDAABERTA").empty());
  na.reset();
  a.reset();
  TNotaFiscalSaida n(&b);
  EXPECT_EQ("100", nota(novaNota(n, {}))["NUMNOTA"].asStdString());
}

TEST_F(UNotaFiscalSaidaTeste, NotaVaziaDaEstacaoVivaSoSaiDepoisQueAJanelaALarga) {
  // What A did with its empty invoice, A still running: does another workstation's start remove it?
  // A connection is alive or gone as a whole, for all it holds open.
  struct Caso {
    const char* nome;
    std::function<void(TNotaFiscalSaida&)> faz;
    bool removida;   // by B's start while A still runs
    bool existe;     // the invoice is there afterwards
  };
  const Caso casos[] = {
      {"salva vazia: é da loja", [](TNotaFiscalSaida& n) { EXPECT_TRUE(n.SalvaNota()); }, false, true},
      {"descartada", [](TNotaFiscalSaida& n) { EXPECT_TRUE(n.DescartaNota()); }, false, false},
      {"janela fechada sem salvar", [](TNotaFiscalSaida& n) { n.LiberaNotaAberta(); }, true, false},
      // the connection is alive for its new invoice: the one left behind waits for its end
      {"outra nota criada na janela", [](TNotaFiscalSaida& n) { EXPECT_TRUE(n.CriaNota(0, 0, "E")); }, false, true},
  };
  plat::Connection b = plat::Connection::attach(db.options());
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    plat::Connection a = plat::Connection::attach(db.options());
    TNotaFiscalSaida na(&a);
    ASSERT_TRUE(na.CriaNota(0, 0, QStringLiteral("E")));
    const int cd = CdNotaAtual;
    k.faz(na);
    EXPECT_EQ(k.removida ? 1 : 0, RemoveNotasAbandonadas(b));
    EXPECT_EQ(k.existe, existeNota(b, cd));
    // an invoice A still holds open is never removed
    if (na.Tb_NotaSaida.Active() && !na.Tb_NotaSaida.IsEmpty() && CdNotaAtual != cd) {
      EXPECT_TRUE(existeNota(b, CdNotaAtual));
    }
  }
}

TEST_F(UNotaFiscalSaidaTeste, NotaSalvaNaoSoltaAConexaoQueAindaDigitaUmPedido) {
  // A has an order's typed lines pending and an invoice open: one lock shows both alive. The
  // invoice saved, the order still keeps A alive; the order settled too, A is let go.
  plat::Connection a = plat::Connection::attach(db.options());
  const std::int64_t idA = a.scalar("SELECT CURRENT_CONNECTION FROM RDB$DATABASE").asInt();
  plat::Connection b = plat::Connection::attach(db.options());
  MantemConexaoViva(a, {QStringLiteral("PV"), 7});
  TNotaFiscalSaida na(&a);
  ASSERT_TRUE(na.CriaNota(0, 0, QStringLiteral("E")));
  EXPECT_FALSE(ConexaoEncerrada(b, idA));
  ASSERT_TRUE(na.SalvaNota());
  EXPECT_FALSE(ConexaoEncerrada(b, idA));
  LiberaConexaoViva(a, {QStringLiteral("PV"), 7});
  EXPECT_TRUE(ConexaoEncerrada(b, idA));
  // shown alive again by the next invoice, though B removed its row on the way
  ASSERT_TRUE(na.CriaNota(0, 0, QStringLiteral("E")));
  EXPECT_FALSE(ConexaoEncerrada(b, idA));
}

TEST_F(UNotaFiscalSaidaTeste, ConfirmacaoBaixaOEstoqueUmaVezSoDeQualquerJanela) {
  TNotaFiscalSaida n(&db.connection());
  const int cd = novaNota(n, {{1, "2.5"}, {2, "1"}});
  dialogos.expect(DialogKind::Information, DialogResult::Yes);
  EXPECT_TRUE(n.ConcluiImpressao());  // a menu window closes
  EXPECT_EQ(dialogos.last().text, PerguntaNotaImpressa("100"));
  EXPECT_EQ(NotaImpressa, 1);
  EXPECT_EQ(nota(cd)["SITUACAO"].asString(), "N");
  EXPECT_EQ(nota(cd)["BAIXADO_PROD"].asString(), "S");
  EXPECT_EQ(estoque(1), D("7.5"));
  EXPECT_EQ(estoque(2), D("9"));
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM ITENSNOTASAIDA WHERE CDNOTASAIDA = :C", {{"C", cd}}).asInt(), 2);
  Record h = *db->queryOne("SELECT TIPO, NUMDOCUMENTO, CDCLIENTE, QUANTIDADE FROM HISTORICOPRODUTO1 ORDER BY CDHISTORICOPRODUTO DESC");
  EXPECT_EQ(h[0].asString(), "NF SAIDA");
  EXPECT_EQ(h[1].asString(), "100");
  EXPECT_EQ(h[2].asInt(), 1);
  EXPECT_TRUE(db->scalar("SELECT TIPO_ULTIMA_MOVIMENTACAO FROM PRODUTO WHERE CDPRODUTO = 1").isNull());  // cleared
  // Printed again here, and confirmed from another workstation: nothing moves.
  confirma(n);
  plat::Connection outra = plat::Connection::attach(db.options());
  TNotaFiscalSaida m(&outra);
  m.AbreNota(cd);
  confirma(m);
  EXPECT_EQ(estoque(1), D("7.5"));
  EXPECT_EQ(estoque(2), D("9"));
}

TEST_F(UNotaFiscalSaidaTeste, SemBaixaPara5929EntradaERespostaNao) {
  struct Caso {
    const char* nome;
    int cfop;
    const char* direcao;
    DialogResult resposta;
    const char* situacao;
  };
  const Caso casos[] = {{"CFOP 5929", 2, "S", DialogResult::Yes, "N"},
                        {"entrada", 1, "E", DialogResult::Yes, "N"},
                        {"resposta nao", 1, "S", DialogResult::No, "S"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TNotaFiscalSaida n(&db.connection());
    const int cd = novaNota(n, {{1, "1"}});
    n.Tb_NotaSaida.FieldByName("CDCFOP").SetAsInteger(c.cfop);
    n.Tb_NotaSaida.FieldByName("SAIDAENTRADA").SetAsString(c.direcao);
    dialogos.expect(DialogKind::Information, c.resposta);
    n.ConcluiImpressao();
    EXPECT_EQ(nota(cd)["SITUACAO"].asString(), c.situacao);
    EXPECT_EQ(nota(cd)["BAIXADO_PROD"].asString(), "N");
    EXPECT_EQ(estoque(1), D("10"));
  }
}

TEST_F(UNotaFiscalSaidaTeste, PedidosMarcadosNoModoPedidosECancelamentoDevolveELibera) {
  ModoNotaEditavel = 0;
  TNotaFiscalSaida n(&db.connection());
  const int cd = novaNota(n, {{1, "2.5"}}, 0, 0, "M");
  pedido(1, cd);
  pedido(2, 0, "100");   // another document with the number and no key: freed too
  n.AbreDocumentosDaNota();
  confirma(n);
  EXPECT_EQ(marca(1), "100/S/" + std::to_string(cd));
  EXPECT_EQ(estoque(1, "ESTMEDIO").toString(), "7.5");
  EXPECT_EQ(estoque(1).toString(), "10");
  // Another invoice with the same number keeps its documents.
  TNotaFiscalSaida outra(&db.connection());
  dialogos.expectInformation();
  ASSERT_TRUE(outra.CriaNota(100, 0, "E"));
  const int cdOutra = CdNotaAtual;
  pedido(3, cdOutra, "100");
  EXPECT_TRUE(n.CancelaNota());
  EXPECT_EQ(estoque(1, "ESTMEDIO"), D("10"));  // the exact 2,5 back
  EXPECT_EQ(marca(1), "/N/");
  EXPECT_EQ(marca(2), "/N/");
  EXPECT_EQ(marca(3), "100/ /" + std::to_string(cdOutra));
  EXPECT_EQ(nota(cd)["SITUACAO"].asString(), "S");
  EXPECT_EQ(nota(cd)["BAIXADO_PROD"].asString(), "N");
  EXPECT_TRUE(nota(cd)["VALORTOTALNOTA"].asDecimal().isZero());
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM ITENSNOTASAIDA WHERE CDNOTASAIDA = :C", {{"C", cd}}).asInt(), 0);
  EXPECT_EQ(nota(cd)["NUMNOTA"].asString(), "100");  // the row stays
}

TEST_F(UNotaFiscalSaidaTeste, FreteNaFaturaPelaDiferencaSemTocarNoRecebido) {
  struct Caso {
    const char* nome;
    std::vector<std::pair<const char*, const char*>> dpls;
    const char* frete;
    std::vector<std::string> esperado;
    const char* valorFatura;
  };
  const Caso casos[] = {
      {"sem recebimento", {{"50", "50"}, {"50", "50"}, {"50", "50"}}, "10",
       {"53.33/53.33", "53.33/53.33", "53.34/53.34"}, "160.00"},
      {"uma duplicata recebida", {{"50", "0"}, {"50", "50"}, {"50", "50"}}, "10",
       {"50.00/0.00", "55.00/55.00", "55.00/55.00"}, "160.00"},
  };
  int f = 0;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    ++f;
    fatura(f, "150", c.dpls);
    TNotaFiscalSaida n(&db.connection());
    const int cd = novaNota(n, {{1, "1"}}, 0, f);
    n.Tb_NotaSaida.FieldByName("VALORFRETE").SetAsDecimal(D(c.frete));
    dialogos.expect(DialogKind::Information, DialogResult::Yes);
    dialogos.expect(DialogKind::Confirmation, DialogResult::Yes);
    n.ConcluiImpressao();
    EXPECT_EQ(dialogos.last().text, PerguntaAtualizaFrete);
    EXPECT_EQ(duplicatas(f), c.esperado);
    EXPECT_EQ(db->scalar("SELECT VALOR FROM FATURA WHERE CDFATURA = :C", {{"C", f}}).asDecimal().toFixed(2), c.valorFatura);
    EXPECT_EQ(db->scalar("SELECT IMPRESSO FROM FATURA WHERE CDFATURA = :C", {{"C", f}}).asString(), "S");
    // Confirmed again with the same freight: no question, nothing moves.
    confirma(n);
    EXPECT_EQ(duplicatas(f), c.esperado);
    (void)cd;
  }
  // Every duplicate received: the freight is refused with its warning, the invoice is confirmed.
  fatura(9, "100", {{"50", "0"}, {"50", "0"}});
  db->execute("UPDATE DUPLICATADAFATURA SET PAGO = 'S' WHERE CDFATURA = 9");
  TNotaFiscalSaida n(&db.connection());
  const int cd = novaNota(n, {{2, "1"}}, 0, 9);
  n.Tb_NotaSaida.FieldByName("VALORFRETE").SetAsDecimal(D("10"));
  dialogos.expect(DialogKind::Information, DialogResult::Yes);
  dialogos.expectWarning();
  n.ConcluiImpressao();
  EXPECT_EQ(dialogos.last().text, AvisoFaturaSemDuplicataAberta);
  EXPECT_EQ(duplicatas(9), (std::vector<std::string>{"50.00/0.00", "50.00/0.00"}));
  EXPECT_EQ(nota(cd)["SITUACAO"].asString(), "N");
}

TEST_F(UNotaFiscalSaidaTeste, GatilhoQueRecusaDeixaOBancoComoEstavaComUmAviso) {
  struct Caso {
    const char* nome;
    const char* gatilho;
  };
  const Caso casos[] = {
      {"itens da nota",
       "CREATE TRIGGER RECUSA_TESTE FOR ITENSNOTASAIDA ACTIVE BEFORE INSERT OR UPDATE OR DELETE AS "
       "BEGIN EXCEPTION E_DUPLICATA_COM_RECEBIMENTO; END"},
      {"fatura",
       "CREATE TRIGGER RECUSA_TESTE FOR FATURA ACTIVE BEFORE UPDATE AS BEGIN EXCEPTION E_DUPLICATA_COM_RECEBIMENTO; END"},
  };
  fatura(1, "100", {{"100", "100"}});
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    ModoNotaEditavel = 0;
    NotaImpressa = 0;
    TNotaFiscalSaida n(&db.connection());
    const int cd = novaNota(n, {}, 0, 1);
    // the lines typed but not yet stored
    PermiteInserirItem = 1;
    ASSERT_TRUE(n.NovoItemProduto());
    n.PreencheItemProduto(1, Decimal());
    n.Tb_ItensNota.FieldByName("QUANT").SetAsDecimal(D("2"));
    ASSERT_TRUE(n.CalculaItemProduto());
    n.CalculaTotais();
    pedido(cd, cd);
    n.AbreDocumentosDaNota();
    db->executeRaw(c.gatilho);
    const std::string antes = estado();
    dialogos.expect(DialogKind::Information, DialogResult::Yes);
    dialogos.expectWarning();
    EXPECT_FALSE(n.ConcluiImpressao());
    EXPECT_TRUE(dialogos.last().text.startsWith(MensagemFalhaGravacao)) << dialogos.last().text.toStdString();
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = 'RECUSA_TESTE'").asInt(), 1);
    EXPECT_EQ(dialogos.pending(), 0);
    EXPECT_EQ(estado(), antes);
    EXPECT_EQ(NotaImpressa, 0);
    // The entries are kept: once the trigger is gone the same confirmation goes through.
    EXPECT_EQ(n.Tb_ItensNota.RecordCount(), 1);
    EXPECT_EQ(n.Tb_ItensNota.FieldByName("QUANT").AsDecimal(), D("2"));
    db->executeRaw("DROP TRIGGER RECUSA_TESTE");
    confirma(n);
    EXPECT_EQ(nota(cd)["BAIXADO_PROD"].asString(), "S");
    EXPECT_EQ(marca(cd), nota(cd)["NUMNOTA"].asStdString() + "/S/" + std::to_string(cd));
    db->execute("UPDATE PRODUTO SET ESTOQUE = 10");
  }
}

TEST_F(UNotaFiscalSaidaTeste, DescarteEApagarComGatilhoQueRecusa) {
  TNotaFiscalSaida n(&db.connection());
  const int cd = novaNota(n, {{1, "1"}});
  confirma(n);
  db->executeRaw("CREATE TRIGGER RECUSA_TESTE FOR ITENSNOTASAIDA ACTIVE BEFORE DELETE AS "
                 "BEGIN EXCEPTION E_DUPLICATA_COM_RECEBIMENTO; END");
  const std::string antes = estado();
  dialogos.expectWarning();
  EXPECT_FALSE(n.DescartaNota());
  EXPECT_EQ(estado(), antes);
  dialogos.expect(DialogKind::Warning, DialogResult::Yes);
  dialogos.expectWarning();
  EXPECT_FALSE(n.ApagaNota());
  EXPECT_EQ(dialogos.shown()[2].text, PerguntaApagaNota);
  EXPECT_EQ(estado(), antes);
  db->executeRaw("DROP TRIGGER RECUSA_TESTE");
  dialogos.expect(DialogKind::Warning, DialogResult::Yes);
  EXPECT_TRUE(n.ApagaNota());
  EXPECT_EQ(estoque(1), D("10"));
  EXPECT_TRUE(db->queryOne("SELECT 1 FROM NOTASAIDA WHERE CDNOTASAIDA = :C", {{"C", cd}}) == std::nullopt);
}

TEST_F(UNotaFiscalSaidaTeste, LinhasSoComPermissaoEQuantidadeInvalidaFicaParaCorrecao) {
  TNotaFiscalSaida n(&db.connection());
  novaNota(n, {});
  PermiteInserirItem = 0;
  EXPECT_FALSE(n.NovoItemProduto());
  EXPECT_EQ(n.Tb_ItensNota.RecordCount(), 0);
  PermiteInserirItem = 1;
  ASSERT_TRUE(n.NovoItemProduto());
  n.PreencheItemProduto(1, D("12.5"));
  EXPECT_EQ(n.Tb_ItensNota.FieldByName("VALORUNIT").AsDecimal(), D("12.5"));
  EXPECT_EQ(n.Tb_ItensNota.FieldByName("CDCFOP").AsInteger(), 1);
  n.Tb_ItensNota.FieldByName("QUANT").SetAsDecimal(D("0"));
  dialogos.expectWarning();
  EXPECT_FALSE(n.CalculaItemProduto());
  EXPECT_EQ(dialogos.last().text, "A Quantidade do Item não pode ser Vazia!");
  EXPECT_TRUE(EstaEditando(n.Tb_ItensNota));
  n.Tb_ItensNota.FieldByName("QUANT").SetAsDecimal(D("3"));
  EXPECT_TRUE(n.CalculaItemProduto());
  EXPECT_EQ(n.Tb_ItensNota.FieldByName("VALORTOTAL").AsDecimal(), D("37.5"));
  // A service line typed by hand keeps its description and price.
  ASSERT_TRUE(n.NovoItemServico());
  n.PreencheItemServico(0, "INSTALACAO", D("80"));
  n.Tb_ItensNotaServ.FieldByName("QUANT").SetAsDecimal(D("1"));
  EXPECT_TRUE(n.CalculaItemServico());
  EXPECT_EQ(n.Tb_ItensNotaServ.FieldByName("DESCRICAO").AsString(), "INSTALACAO");
  EXPECT_EQ(n.Tb_ItensNotaServ.FieldByName("CDCFOP").AsInteger(), 3);
  const TTotaisNota t = n.CalculaTotais();
  EXPECT_EQ(n.Tb_ItensNotaServ.FieldByName("NUMITEM").AsInteger(), 2);
  EXPECT_EQ(t.QUANTITENS, 2);
  EXPECT_EQ(n.Tb_NotaSaida.FieldByName("VALORTOTALNOTA").AsDecimal(), D("37.5"));  // services not invoiced
}

TEST(UNotaFiscalSaidaFaturas, ItensComChaveDoBancoEFaturaNuncaApagadaPelaMetade) {
  plat::test::TestDatabase db;
  db->execute("INSERT INTO FATURA (CDFATURA, VALOR, FALTA) VALUES (1, 100, 100)");
  db->execute("INSERT INTO FATURA (CDFATURA, VALOR, FALTA) VALUES (2, 100, 100)");
  for (int i = 0; i < 2; ++i)
    db->execute("INSERT INTO ITENSFATURA (CDITENSFATURA, CDFATURA, DESCRICAO) VALUES (1, 1, 'ITEM')");
  EXPECT_EQ(db->scalar("SELECT COUNT(DISTINCT CDITENSFATURA) FROM ITENSFATURA").asInt(), 2);
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM ITENSFATURA WHERE CDITENSFATURA = 1").asInt(), 0);
  db->execute("INSERT INTO ITENSFATURATEMP (CDITENSFATURA, CDFATURA) VALUES (1, 1)");
  db->execute("INSERT INTO DUPLICATADAFATURA (CDDUPLICATADAFATURA, CDFATURA, VALOR, FALTA, PAGO) VALUES (1, 1, 100, 100, 'N')");
  db->execute("INSERT INTO DUPLICATADAFATURA (CDDUPLICATADAFATURA, CDFATURA, VALOR, FALTA, PAGO) VALUES (2, 2, 50, 20, 'N')");
  db->execute("INSERT INTO DUPLICATADAFATURA (CDDUPLICATADAFATURA, CDFATURA, VALOR, FALTA, PAGO) VALUES (3, 2, 50, 50, 'N')");
  db->execute("DELETE FROM FATURA WHERE CDFATURA = 1");
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM ITENSFATURA").asInt(), 0);
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM DUPLICATADAFATURA WHERE CDFATURA = 1").asInt(), 0);
  try {
    db->execute("DELETE FROM FATURA WHERE CDFATURA = 2");
    ADD_FAILURE() << "a bill with a received duplicate was deleted";
  } catch (const plat::DbError& e) {
    EXPECT_NE(std::string(e.what()).find("já tem recebimento"), std::string::npos) << e.what();
  }
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM DUPLICATADAFATURA WHERE CDFATURA = 2").asInt(), 2);
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM FATURA WHERE CDFATURA = 2").asInt(), 1);
  EXPECT_FALSE(db->execute("EXECUTE PROCEDURE INCREMENTA_FATURA").outputs[0].isNull());
  EXPECT_FALSE(db->execute("EXECUTE PROCEDURE INCREMENTA_DUPLICATAFATURA").outputs[0].isNull());
  EXPECT_FALSE(db->execute("EXECUTE PROCEDURE INCREMENTA_SERVICO").outputs[0].isNull());
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM ESTADO").asInt(), 27);
  EXPECT_EQ(db->scalar("SELECT CODUF FROM ESTADO WHERE SIGLA = 'SP'").asString(), "35");
  EXPECT_EQ(db->scalar("SELECT CDESTADO FROM ESTADO WHERE SIGLA = 'PR'").asInt(), 41);
  EXPECT_EQ(db->scalar("SELECT IMPRIME FROM CONFIGNOTAFISCAL WHERE TIPO = 'NG' AND DESCRICAO = 'LEI'").asString(), "N");
  for (const char* t : {"NG", "NS", "EG", "EP"})
    EXPECT_GT(db->scalar("SELECT COUNT(*) FROM CONFIGNOTAFISCAL WHERE TIPO = :T", {{"T", t}}).asInt(), 4) << t;
}

// Each workstation logged in as a database user of its own, neither the owner nor an
// administrator (the server's monitoring tables show each only its own connections): B's start
// leaves the empty invoice A's clerk is filling in, and removes it once A is gone without saving.
TEST(UNotaFiscalSaidaUsuariosComuns, NotaVaziaDeOutroUsuarioVivoFicaEMortoSai) {
  std::string porque;
  auto servidor = plat::test::TestServer::start(porque);
  if (!servidor) GTEST_SKIP() << porque;
  plat::test::ScriptedDialogs dialogos;
  {
    plat::Connection dono = plat::Connection::attach(servidor->options());
    dono.execute("UPDATE CONFIGURACAO SET NUMNOTAFISCAL = 100");
  }
  plat::test::OrdinaryUsers usuarios(servidor->options(), {"NVT_NA_", "NVT_NB_"});
  auto contador = [&](plat::Connection& c) { return int(c.scalar("SELECT NUMNOTAFISCAL FROM CONFIGURACAO").asInt()); };
  plat::Connection b = plat::Connection::attach(usuarios.options(1));
  int cd = 0;
  {
    plat::Connection a = plat::Connection::attach(usuarios.options(0));
    auto na = std::make_unique<TNotaFiscalSaida>(&a);
    ASSERT_TRUE(na->CriaNota(0, 0, QStringLiteral("E")));
    cd = CdNotaAtual;
    const plat::Value idA = a.scalar("SELECT CURRENT_CONNECTION FROM RDB$DATABASE");
    EXPECT_EQ(0, b.scalar("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = :A", {{"A", idA}}).asInt());
    EXPECT_EQ(0, RemoveNotasAbandonadas(b));
    EXPECT_TRUE(existeNota(b, cd));
    EXPECT_EQ(101, contador(b));
    // A's program dies: the attachment ends, the invoice never saved
    a.close();
    na.reset();
  }
  // the server ends A's transaction, and its lock, as the attachment goes
  int removidas = 0;
  for (int i = 0; i < 100 && removidas == 0; ++i) {
    removidas = RemoveNotasAbandonadas(b);
    if (removidas == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(1, removidas);
  EXPECT_FALSE(existeNota(b, cd));
  EXPECT_EQ(100, contador(b));
  b.close();
}
