// The payables rules over a real database: document numbers and generated series, the simple
// list's search cases, totals and colours, the payment and its reversal in each account mode with
// the cash book's balances back to their prior figures, refusals that post nothing, a failure in
// the middle of a payment, two workstations paying or reversing one instalment, the key
// procedures and the references of the payables tables.
#include <chrono>
#include <map>
#include <thread>

#include <QDate>
#include <gtest/gtest.h>

#include "norvane/purchasing/UContasPagar.h"
#include "platform/data/Decimal.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/db/testing/TestDatabase.h"

using plat::Decimal;

namespace {

Decimal D(const char* s) { return Decimal::fromString(s); }

const QDate Dia(2025, 3, 14);

class ContasPagarBanco : public ::testing::Test {
 protected:
  plat::test::TestDatabase db;

  void SetUp() override {
    db->execute("INSERT INTO CONTA (NUMCONTA, NOME, DEBCRED, TIPO) VALUES (5, 'FORNECEDORES', 'D', 'AP')");
    db->execute("INSERT INTO CONTA (NUMCONTA, NOME, DEBCRED, TIPO) VALUES (6, 'JUROS PAGOS', 'D', 'JP')");
    db->execute("INSERT INTO CONTA (NUMCONTA, NOME, DEBCRED) VALUES (7, 'DESPESAS', 'D')");
    db->execute("INSERT INTO SUBCONTA (SUBNUMCONTA, NUMCONTA, NOME, DEBCRED) VALUES (20, 7, 'ALUGUEL', 'D')");
    db->execute("INSERT INTO SUBSUBCONTA (SUBSUBNUMCONTA, SUBNUMCONTA, NUMCONTA, NOME, DEBCRED) VALUES (30, 20, 7, 'LOJA', 'D')");
    db->execute("INSERT INTO CENTRODECUSTO (CDCENTRODECUSTO, DESCRICAO) VALUES (3, 'ADMINISTRATIVO')");
    db->execute("INSERT INTO CONTA_CREDITO (NUMCONTACRED, NOME, ATIVO) VALUES (1, 'CAIXA LOJA', 'S')");
    db->execute("INSERT INTO FORNECEDOR (CDFORNECEDOR, NOME) VALUES (1, 'ATACADO BOM PRECO')");
    // Entries already in the book on the day and on each account, so every balance row exists before.
    for (int conta : {5, 6, 7})
      db->execute("INSERT INTO MOVIMENTO (DTMOVIMENTO, DESCRICAO, VALOR, TIPO, NUMCONTA, NUMCONTACRED) VALUES (:D,"
                  " 'SALDO', 1000, 'C', :C, 1)",
                  {{"D", Dia}, {"C", conta}});
  }

  int parcela(const char* doc, const char* valor, const char* nome = "ATACADO BOM PRECO", bool contas = false) {
    TNovoAPagar n;
    n.NomeFornecedor = QString::fromUtf8(nome);
    n.NumDocumento = QString::fromUtf8(doc);
    n.Vencimento = Dia;
    n.Valor = D(valor);
    if (contas) {
      n.NumConta = 7;
      n.SubNumConta = 20;
      n.SubSubNumConta = 30;
      n.CdCentroDeCusto = 3;
    }
    return GravaNovosAPagar(*db, {n}).front();
  }
  TAPagarLido le(int k) { return LeAPagar(*db, k).value(); }
  TDadosPagamento dados(const char* juros = "0", const char* desconto = "0", std::optional<int> recurso = {}) {
    TDadosPagamento d;
    d.DtPgto = Dia;
    d.Juros = D(juros);
    d.Desconto = D(desconto);
    d.NumContaCred = recurso;
    return d;
  }
  long long movimentos() { return db->scalar("SELECT COUNT(*) FROM MOVIMENTO WHERE DESCRICAO <> 'SALDO'").asInt(); }
  // Every balance row of the book, the accounts and the credit accounts.
  std::map<QString, Decimal> saldos() {
    std::map<QString, Decimal> s;
    for (const auto& r : db->query("SELECT DTSALDO, SALDOATUAL FROM SALDOCAIXA"))
      s["CAIXA " + r[0].asDate().toString(Qt::ISODate)] = r[1].asDecimal();
    for (const auto& r : db->query("SELECT NUMCONTA, DTSALDO, SALDOATUAL FROM SALDOCONTA"))
      s["CONTA " + r[0].asString() + " " + r[1].asDate().toString(Qt::ISODate)] = r[2].asDecimal();
    for (const auto& r : db->query("SELECT NUMCONTACRED, DTSALDO, SALDOATUAL FROM SALDOCONTA_CREDITO"))
      s["RECURSO " + r[0].asString() + " " + r[1].asDate().toString(Qt::ISODate)] = r[2].asDecimal();
    return s;
  }
};

}  // namespace

TEST(ContasPagarSerie, NumerosDeDocumentoCabemEmDezCaracteres) {
  EXPECT_EQ(NumDocumentoAPagar("12345678901234"), "1234567890");
  const struct {
    const char* base;
    int parcela;
    const char* esperado;
  } casos[] = {{"NF55", 1, "NF55/1"}, {"12345678", 1, "12345678/1"}, {"12345678", 9, "12345678/9"},
               {"12345678", 10, "1234567/10"}, {"ABCDEFGHIJKL", 3, "ABCDEFGH/3"}, {"", 2, "/2"}};
  for (const auto& c : casos) EXPECT_EQ(NumDocumentoParcela(c.base, c.parcela), c.esperado) << c.base << " " << c.parcela;
  EXPECT_NE(NumDocumentoParcela("12345678", 10), NumDocumentoParcela("12345678", 1));
}

TEST(ContasPagarSerie, UltimaParcelaLevaOResto) {
  QString msg;
  const auto p = LeParametrosSerie(QDate(2025, 1, 10), "1.000,00", "30", "3", msg);
  ASSERT_TRUE(p) << msg.toStdString();
  const auto serie = SerieAPagar("NF100", *p);
  ASSERT_EQ(serie.size(), 3u);
  EXPECT_EQ(serie[0].Valor, D("333.33"));
  EXPECT_EQ(serie[1].Valor, D("333.33"));
  EXPECT_EQ(serie[2].Valor, D("333.34"));
  EXPECT_EQ(serie[0].Vencimento, QDate(2025, 2, 9));
  EXPECT_EQ(serie[1].Vencimento, QDate(2025, 3, 11));
  EXPECT_EQ(serie[2].Vencimento, QDate(2025, 4, 10));
  EXPECT_EQ(serie[0].NumDocumento, "NF100/1");
  EXPECT_EQ(serie[2].NumDocumento, "NF100/3");
  EXPECT_EQ(serie[2].NumParcela, 3);
}

TEST(ContasPagarSerie, CamposInvalidosNaoGeramNada) {
  const struct {
    QDate emissao;
    const char *total, *prazo, *parcelas;
  } casos[] = {{QDate(2025, 1, 10), "0", "30", "3"},      {QDate(2025, 1, 10), "-10,00", "30", "3"},
               {QDate(2025, 1, 10), "abc", "30", "3"},    {QDate(2025, 1, 10), "100,00", "30", "2,5"},
               {QDate(2025, 1, 10), "100,00", "7.5", "2"}, {QDate(2025, 1, 10), "100,00", "30", "0"},
               {QDate(), "100,00", "30", "2"}};
  for (const auto& c : casos) {
    QString msg;
    EXPECT_FALSE(LeParametrosSerie(c.emissao, c.total, c.prazo, c.parcelas, msg)) << c.total << " " << c.parcelas;
    EXPECT_FALSE(msg.isEmpty());
  }
}

TEST(ContasPagarBusca, CasosPelosCriteriosPreenchidos) {
  TCriteriosAPagar c;
  EXPECT_EQ(CasoBuscaAPagar(c), TCasoBuscaAPagar::Periodo);
  c.Nome = "A";
  EXPECT_EQ(CasoBuscaAPagar(c), TCasoBuscaAPagar::Nome);
  c.NumDocumento = "12";
  EXPECT_EQ(CasoBuscaAPagar(c), TCasoBuscaAPagar::Outro);
  EXPECT_EQ(BuscaAPagar(CasoBuscaAPagar(c), c).Mensagem, "Escolha a [DATA] OU [VALOR] OU [Nº DOC]!");
  c.Nome.clear();
  c.Valor = D("10");
  EXPECT_EQ(CasoBuscaAPagar(c), TCasoBuscaAPagar::NumDocumentoEValor);
  EXPECT_EQ(BuscaAPagar(CasoBuscaAPagar(c), c).Mensagem, "Não é possivel consultar ao mesmo tempo por VALOR e Nº DOC!");
  c.NumDocumento.clear();
  EXPECT_EQ(CasoBuscaAPagar(c), TCasoBuscaAPagar::Valor);
}

TEST(ContasPagarBusca, TotaisECoresPeloVencimento) {
  const QDate hoje(2025, 3, 14);
  const std::vector<TSituacaoAPagar> linhas = {{hoje.addDays(-1), false, D("10")},
                                               {hoje, false, D("20")},
                                               {hoje.addDays(1), false, D("40")},
                                               {hoje.addDays(-5), true, D("80")}};
  const TTotaisAPagar t = TotaisAPagar(linhas, hoje);
  EXPECT_EQ(t.Vencido, D("30"));
  EXPECT_EQ(t.AVencer, D("40"));
  EXPECT_EQ(t.Quitado, D("80"));
  EXPECT_EQ(CorAPagar(linhas[0], hoje), TCorAPagar::Vencido);
  EXPECT_EQ(CorAPagar(linhas[1], hoje), TCorAPagar::VenceHoje);
  EXPECT_EQ(CorAPagar(linhas[2], hoje), TCorAPagar::AVencer);
  EXPECT_EQ(CorAPagar(linhas[3], hoje), TCorAPagar::Pago);
  EXPECT_TRUE(TotaisAPagar({}, hoje).Vencido.isZero());
}

TEST(ContasPagarBusca, ToleranciaDeTrintaCentavos) {
  EXPECT_TRUE(TotaisConferem(D("1000.00"), D("999.70")));
  EXPECT_FALSE(TotaisConferem(D("1000.00"), D("999.69")));
  EXPECT_FALSE(TotaisConferem(D("999.60"), D("999.99")));  // 333,33 × 3 against 999,60
  EXPECT_FALSE(TotaisConferem(D("99.75"), D("99.40")));
}

TEST_F(ContasPagarBanco, BuscaPorNomePeriodoEPagamento) {
  parcela("NF1", "10.00", "ATACADO BOM PRECO");
  parcela("NF2", "20.00", "AUTO PECAS");
  parcela("NF3", "30.00", "BAZAR");
  const int paga = parcela("NF4", "40.00", "ANTENAS");
  ASSERT_TRUE(QuitaAPagar(*db, {}, le(paga), dados()).ok());
  const auto busca = [&](TCasoBuscaAPagar caso, const TCriteriosAPagar& c) {
    const TBuscaAPagar b = BuscaAPagar(caso, c);
    EXPECT_TRUE(b.Mensagem.isEmpty());
    std::vector<QString> docs;
    for (const auto& r : db->query(SqlBuscaAPagar(b).toStdString(), b.Parametros))
      docs.push_back(r["NUMDOCUMENTO"].asString());
    return docs;
  };
  TCriteriosAPagar c;
  c.Inicial = Dia.addDays(-1);
  c.Final = Dia;
  c.Nome = "A";
  EXPECT_EQ(busca(TCasoBuscaAPagar::Nome, c).size(), 2u);  // open ones starting with A
  c.Nome = "a";
  EXPECT_TRUE(busca(TCasoBuscaAPagar::Nome, c).empty());  // case-sensitive
  c.Nome.clear();
  c.OrdemPagamento = true;  // paid in the period, whatever "PAGO" says
  EXPECT_EQ(busca(TCasoBuscaAPagar::Periodo, c), std::vector<QString>{"NF4"});
  c.NumDocumento = "NF4";
  EXPECT_EQ(busca(TCasoBuscaAPagar::NumDocumento, c), std::vector<QString>{"NF4"});
  c.OrdemPagamento = false;
  c.NumDocumento = "NF";
  EXPECT_EQ(busca(TCasoBuscaAPagar::NumDocumento, c).size(), 3u);
  c.Valor = D("30");
  EXPECT_EQ(busca(TCasoBuscaAPagar::Valor, c), std::vector<QString>{"NF3"});
}

TEST_F(ContasPagarBanco, PagamentoComJurosEDescontoLancaTresLinhas) {
  const int k = parcela("NF100", "100.00");
  EXPECT_EQ(ValorPagoAPagar(D("100"), D("5"), D("2")), D("103.00"));
  ASSERT_TRUE(QuitaAPagar(*db, {}, le(k), dados("5.00", "2.00")).ok());
  const auto linhas = db->query(
      "SELECT TIPO, VALOR, NUMCONTA, DESCRICAO FROM MOVIMENTO WHERE DESCRICAO <> 'SALDO' ORDER BY CDMOVIMENTO");
  ASSERT_EQ(linhas.size(), 3u);
  EXPECT_EQ(linhas[0]["TIPO"].asString(), "D");
  EXPECT_EQ(linhas[0]["VALOR"].asDecimal(), D("100"));
  EXPECT_EQ(linhas[0]["NUMCONTA"].asInt(), 5);
  EXPECT_EQ(linhas[0]["DESCRICAO"].asString(), "PGTO DPL Nº NF100   - ATACADO BOM PRECO");
  EXPECT_EQ(linhas[1]["TIPO"].asString(), "D");
  EXPECT_EQ(linhas[1]["VALOR"].asDecimal(), D("5"));
  EXPECT_EQ(linhas[1]["NUMCONTA"].asInt(), 6);
  EXPECT_EQ(linhas[1]["DESCRICAO"].asString(), "PGTO JUROS DPL Nº NF100");
  EXPECT_EQ(linhas[2]["TIPO"].asString(), "C");
  EXPECT_EQ(linhas[2]["VALOR"].asDecimal(), D("2"));
  EXPECT_EQ(linhas[2]["DESCRICAO"].asString(), "DESCONTO RECEBIDO DPL Nº NF100");
  const TAPagarLido p = le(k);
  EXPECT_TRUE(p.Pago);
  EXPECT_EQ(p.ValorPago, D("103.00"));
  EXPECT_EQ(p.DtPgto, Dia);
}

TEST_F(ContasPagarBanco, SemJurosNemDescontoUmaLinhaComDescricaoCortada) {
  const int k = parcela("NF7", "50.00", "DISTRIBUIDORA DE PRODUTOS ALIMENTICIOS DO VALE");
  ASSERT_TRUE(QuitaAPagar(*db, {}, le(k), dados()).ok());
  EXPECT_EQ(movimentos(), 1);
  const QString texto = db->scalar("SELECT DESCRICAO FROM MOVIMENTO WHERE DESCRICAO <> 'SALDO'").asString();
  EXPECT_EQ(texto.size(), 50);
  EXPECT_TRUE(texto.startsWith("PGTO DPL Nº NF7   - DISTRIBUIDORA"));
}

TEST_F(ContasPagarBanco, PagamentoEEstornoDevolvemOsSaldosEmCadaModo) {
  const struct {
    bool tresNiveis, recurso;
  } modos[] = {{false, false}, {true, false}, {false, true}, {true, true}};
  for (const auto& m : modos) {
    TModoContasPagar modo;
    modo.TresNiveis = m.tresNiveis;
    modo.UsaRecurso = m.recurso;
    const int k = parcela("NF9", "100.00", "ATACADO BOM PRECO", true);
    const auto antes = saldos();
    ASSERT_TRUE(QuitaAPagar(*db, modo, le(k), dados("5.00", "2.00", 1)).ok());
    EXPECT_NE(saldos(), antes);
    const TRetornoAPagar r = EstornaAPagar(*db, modo, le(k));
    ASSERT_TRUE(r.ok()) << r.Mensagem.toStdString();
    EXPECT_EQ(saldos(), antes) << m.tresNiveis << m.recurso;
    const TAPagarLido p = le(k);
    EXPECT_FALSE(p.Pago);
    EXPECT_FALSE(p.DtPgto.isValid());
    EXPECT_TRUE(p.ValorPago.isZero());
    if (m.recurso) EXPECT_EQ(p.NumContaCred, 1);  // the credit account stays
  }
  // The three-level payment rows carry the payable's levels; the interest takes the 'JP' account.
  EXPECT_GT(db->scalar("SELECT COUNT(*) FROM MOVIMENTO WHERE DESCRICAO = 'PGTO JUROS DPL Nº NF9' AND NUMCONTA = 6"
                       " AND SUBNUMCONTA = 20 AND CDCENTRODECUSTO = 3")
                .asInt(),
            0);
}

TEST_F(ContasPagarBanco, EstornoTiraOPagamentoDoTotalDoDia) {
  const int k = parcela("NF11", "70.00");
  ASSERT_TRUE(QuitaAPagar(*db, {}, le(k), dados()).ok());
  const auto total = [&] {
    return db->scalar("SELECT COALESCE(SUM(VALORPAGO), 0) FROM APAGAR WHERE DTPGTO = :D", {{"D", Dia}}).asDecimal();
  };
  EXPECT_EQ(total(), D("70"));
  ASSERT_TRUE(EstornaAPagar(*db, {}, le(k)).ok());
  EXPECT_TRUE(total().isZero());
}

TEST_F(ContasPagarBanco, TresNiveisSemContasLancaContasNulas) {
  TModoContasPagar modo;
  modo.TresNiveis = true;
  const int k = parcela("NF12", "10.00");
  ASSERT_TRUE(QuitaAPagar(*db, modo, le(k), dados()).ok());
  const auto r = db->queryOne("SELECT NUMCONTA, SUBNUMCONTA, SUBSUBNUMCONTA, CDCENTRODECUSTO FROM MOVIMENTO"
                              " WHERE DESCRICAO <> 'SALDO'");
  ASSERT_TRUE(r);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE((*r)[i].isNull());
}

TEST_F(ContasPagarBanco, RecusasNaoLancamNada) {
  const int k = parcela("NF13", "10.00");
  TModoContasPagar comRecurso;
  comRecurso.UsaRecurso = true;
  TRetornoAPagar r = QuitaAPagar(*db, comRecurso, le(k), dados());
  EXPECT_EQ(r.Resultado, TResultadoAPagar::Invalido);
  EXPECT_EQ(r.Mensagem, "Informe o Recurso em que será debitado o Pagamento ");
  TDadosPagamento semData = dados();
  semData.DtPgto = QDate();
  EXPECT_EQ(QuitaAPagar(*db, {}, le(k), semData).Mensagem, "Escolha a [Data do Pagamento],[Valor Pago]");
  EXPECT_EQ(QuitaAPagar(*db, {}, le(k), dados("-1")).Resultado, TResultadoAPagar::Invalido);
  db->execute("UPDATE CONTA SET TIPO = NULL WHERE NUMCONTA = 6");
  r = QuitaAPagar(*db, {}, le(k), dados("1.00"));
  EXPECT_EQ(r.Resultado, TResultadoAPagar::Invalido);
  EXPECT_TRUE(r.Mensagem.contains("JP"));
  db->execute("UPDATE CONTA SET TIPO = NULL WHERE NUMCONTA = 5");
  r = QuitaAPagar(*db, {}, le(k), dados());
  EXPECT_TRUE(r.Mensagem.contains("AP"));
  EXPECT_EQ(movimentos(), 0);
  EXPECT_FALSE(le(k).Pago);
}

TEST_F(ContasPagarBanco, FalhaNaSegundaLinhaNaoDeixaNada) {
  db->executeRaw(
      "CREATE EXCEPTION E_TESTE_FALHA 'falha de teste'");
  db->executeRaw(
      "CREATE TRIGGER TESTE_FALHA_JUROS FOR MOVIMENTO BEFORE INSERT AS BEGIN"
      " IF (NEW.DESCRICAO STARTING WITH 'PGTO JUROS') THEN EXCEPTION E_TESTE_FALHA; END");
  const int k = parcela("NF14", "10.00");
  const auto antes = saldos();
  const TRetornoAPagar r = QuitaAPagar(*db, {}, le(k), dados("1.00"));
  EXPECT_EQ(r.Resultado, TResultadoAPagar::Recusado);
  EXPECT_EQ(movimentos(), 0);
  EXPECT_FALSE(le(k).Pago);
  EXPECT_EQ(saldos(), antes);
}

TEST_F(ContasPagarBanco, DuasEstacoesPagamUmaVez) {
  const int k = parcela("NF15", "10.00");
  plat::Connection outra = plat::Connection::attach(db.options());
  const TAPagarLido aqui = le(k);
  const TAPagarLido la = LeAPagar(outra, k).value();
  ASSERT_TRUE(QuitaAPagar(outra, {}, la, dados()).ok());
  const TRetornoAPagar r = QuitaAPagar(*db, {}, aqui, dados());
  EXPECT_EQ(r.Resultado, TResultadoAPagar::Alterado);
  EXPECT_EQ(movimentos(), 1);
  // Two reversals of the same payment: one wins.
  const TAPagarLido pago = le(k);
  ASSERT_TRUE(EstornaAPagar(outra, {}, LeAPagar(outra, k).value()).ok());
  EXPECT_EQ(EstornaAPagar(*db, {}, pago).Resultado, TResultadoAPagar::Alterado);
  EXPECT_EQ(movimentos(), 2);
}

TEST_F(ContasPagarBanco, ParcelaMasterRecusadaPelaListaSimples) {
  db->execute("INSERT INTO EMPRESA_CONTASAPAGAR (CDEMPRESA, DESCRICAO) VALUES (1, 'MATRIZ')");
  db->execute("INSERT INTO APAGARMASTER (CDAPAGARMASTER, CDEMPRESA, CDFORNECEDOR, TOTAL) VALUES (8, 1, 1, 10)");
  const int k = parcela("NF16", "10.00");
  db->execute("UPDATE APAGAR SET CDAPAGARMASTER = 8, AUTORIZADO = 'N' WHERE CDAPAGAR = :K", {{"K", k}});
  const TRetornoAPagar r = QuitaAPagar(*db, {}, le(k), dados());
  EXPECT_EQ(r.Resultado, TResultadoAPagar::Invalido);
  EXPECT_TRUE(r.Mensagem.contains("8"));
  EXPECT_EQ(ApagaAPagar(*db, le(k)).Resultado, TResultadoAPagar::Invalido);
  EXPECT_EQ(movimentos(), 0);
}

TEST_F(ContasPagarBanco, ApagarSoParcelaAbertaEMasterComParcelaPagaRecusado) {
  const int aberta = parcela("NF17", "10.00");
  ASSERT_TRUE(ApagaAPagar(*db, le(aberta)).ok());
  EXPECT_FALSE(LeAPagar(*db, aberta));

  db->execute("INSERT INTO EMPRESA_CONTASAPAGAR (CDEMPRESA, DESCRICAO) VALUES (1, 'MATRIZ')");
  db->execute("INSERT INTO APAGARMASTER (CDAPAGARMASTER, CDEMPRESA, CDFORNECEDOR, TOTAL) VALUES (8, 1, 1, 20)");
  const int a = parcela("NF18", "10.00"), b = parcela("NF18", "10.00");
  db->execute("UPDATE APAGAR SET CDAPAGARMASTER = 8 WHERE CDAPAGAR IN (:A, :B)", {{"A", a}, {"B", b}});
  db->execute("INSERT INTO RATEIODPLAPAGAR (CDRATEIODPL, CDAPAGAR, VALORLANCAMENTO, CDEMPDEBITADA) VALUES (1, :A, 10, 7)",
              {{"A", a}});
  db->execute("UPDATE APAGAR SET PAGO = 'S' WHERE CDAPAGAR = :B", {{"B", b}});
  EXPECT_THROW(db->execute("DELETE FROM APAGARMASTER WHERE CDAPAGARMASTER = 8"), plat::DbError);
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM APAGAR WHERE CDAPAGARMASTER = 8").asInt(), 2);
  db->execute("UPDATE APAGAR SET PAGO = 'N' WHERE CDAPAGAR = :B", {{"B", b}});
  db->execute("DELETE FROM APAGARMASTER WHERE CDAPAGARMASTER = 8");
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM APAGAR WHERE CDAPAGARMASTER = 8").asInt(), 0);
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM RATEIODPLAPAGAR").asInt(), 0);
}

TEST_F(ContasPagarBanco, ContaAPNoModoDeUmNivelENumeroCortado) {
  TNovoAPagar n;
  n.NomeFornecedor = "OUTRO";
  n.NumDocumento = "123456789012";
  n.Vencimento = Dia;
  n.Valor = D("5");
  ContaPadraoAPagar({}, 5, n);
  const int k = GravaNovosAPagar(*db, {n}).front();
  const auto r = db->queryOne("SELECT NUMCONTA, NUMDOCUMENTO, PAGO, AUTORIZADO, VALORPAGO FROM APAGAR WHERE CDAPAGAR = :K",
                              {{"K", k}});
  EXPECT_EQ((*r)[0].asInt(), 5);
  EXPECT_EQ((*r)[1].asString(), "1234567890");
  EXPECT_EQ((*r)[2].asString(), "N");
  EXPECT_TRUE((*r)[3].isNull());
  EXPECT_TRUE((*r)[4].asDecimal().isZero());
  TModoContasPagar tres;
  tres.TresNiveis = true;
  TNovoAPagar semConta;
  ContaPadraoAPagar(tres, 5, semConta);
  EXPECT_FALSE(semConta.NumConta);
}

TEST_F(ContasPagarBanco, ProcedimentosDeChave) {
  const auto chave = [&](const char* proc) { return db->execute(std::string("EXECUTE PROCEDURE ") + proc).outputs["CODIGO"].asInt(); };
  const auto a = chave("INCREMENTA_APAGAR");
  EXPECT_NE(chave("INCREMENTA_APAGAR"), a);
  const auto m = chave("INCREMENTA_APAGARMASTER");
  db->execute("INSERT INTO EMPRESA_CONTASAPAGAR (CDEMPRESA, DESCRICAO) VALUES (:K, 'FILIAL')", {{"K", m + 1}});
  EXPECT_EQ(chave("INCREMENTA_APAGARMASTER"), m + 2);  // the companies' keys are passed over
  EXPECT_NE(chave("INC_RATEIOQUITACAOAPAGAR"), chave("INC_RATEIOQUITACAOAPAGAR"));
  db->execute("INSERT INTO CENTRODECUSTO (CDCENTRODECUSTO, DESCRICAO) VALUES (40, 'OBRAS')");
  EXPECT_EQ(chave("INCREMENTA_CENTRODECUSTO"), 41);
}

TEST_F(ContasPagarBanco, PagamentoAoMesmoTempoQueOutraEstacaoNaoLancaDuasVezes) {
  const int k = parcela("NF19", "10.00");
  const TAPagarLido lido = le(k);
  plat::Connection outra = plat::Connection::attach(db.options());
  TRetornoAPagar r;
  {
    // The other workstation has paid the instalment in a unit not yet committed.
    plat::TransactionScope unidade(outra);
    outra.execute("UPDATE APAGAR SET PAGO = 'S', DTPGTO = :D, VALORPAGO = 10 WHERE CDAPAGAR = :K", {{"D", Dia}, {"K", k}});
    outra.execute("INSERT INTO MOVIMENTO (DTMOVIMENTO, DESCRICAO, VALOR, TIPO, NUMCONTA) VALUES (:D, 'PGTO DPL Nº NF19', 10,"
                  " 'D', 5)",
                  {{"D", Dia}});
    std::thread aqui([&] { r = QuitaAPagar(*db, {}, lido, dados()); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    unidade.commit();
    aqui.join();
  }
  EXPECT_FALSE(r.ok());
  EXPECT_FALSE(r.Mensagem.isEmpty());
  EXPECT_EQ(movimentos(), 1);
}
