/*
 * Prepares a repeatable setting for tests of the customer points and reads the results back. SetUp
 * fixes the clock, builds the main window on the test database and sets the login globals;
 * TearDown undoes this, because the clock and the globals outlive a single test. Between the two,
 * the insert helpers put customers, rules, prizes and point entries straight into the tables. The
 * key returned by pontos is what falta and recuperada take to look at that entry afterwards.
 */
#include "FidelidadeDeTeste.h"

#include "norvane/core/U_Globais.h"
#include "platform/sys/Clock.h"

namespace fidelidade_teste {

namespace {
// Lets a test pass an empty text to mean NULL, so that a column left unfilled can be told from one
// holding a value.
plat::Value Texto(const QString& t) { return t.isEmpty() ? plat::Value() : plat::Value(t); }
}  // namespace

QDate Hoje() { return QDate(2026, 12, 14); }

void TTesteDeFidelidade::SetUp() {
  // The clock is fixed before the window is built, so whatever reads the time from it already sees
  // the test day.
  plat::Clock::set(Hoje(), QTime(9, 5));
  principal = std::make_unique<TFrmPrincipal>();
  principal->DB_Norvane = plat::Connection::attach(db.options());
  UsaRelacionamentoCliente = true;
  CdUsuarioLogado = 7;
  UsuarioMaster = QStringLiteral("S");
}

void TTesteDeFidelidade::TearDown() {
  // The window goes first, while the globals it was used with are still set.
  principal.reset();
  UsaRelacionamentoCliente = false;
  LimpaContextoLogin();
  plat::Clock::reset();
}

void TTesteDeFidelidade::cliente(int Codigo, const QString& Nome, const QString& Ativo, const QDate& Validade,
                                 const QDate& Nascimento) {
  banco().execute(
      "INSERT INTO CLIENTE (CDCLIENTE, NOME, CPF_CNPJ, RELACIONAMENTOATIVO, RELACIONAMENTOVALIDADE, DTNASCIMENTO, "
      "ENDERECO, BAIRRO, CIDADE, EMAIL) VALUES (:C, :N, :CPF, :A, :V, :D, 'RUA DAS FLORES 10', 'CENTRO', 'CAMPINAS', "
      "'cliente@exemplo.com.br')",
      {{"C", Codigo}, {"N", Nome}, {"CPF", QStringLiteral("529.982.247-25")}, {"A", Texto(Ativo)}, {"V", Validade},
       {"D", Nascimento}});
}

// A product of 0 is stored as NULL, and so are an empty quantity, value or payment form; the rule
// then carries no such condition. The description follows from the code: rule 3 is called REGRA 3.
void TTesteDeFidelidade::regra(int Codigo, int Evento, int Pontos, const QDate& Validade, int Dias,
                               const QString& Habilitado, int Produto, const QString& Quantidade, const QString& Valor,
                               const QString& Forma) {
  banco().execute(
      "INSERT INTO PONTFORMA (CDPONTFORMA, DESCRICAO, CDPONTEVENTO, PONTUACAO, VALIDADE, DIASUTILPONT, HABILITADO, "
      "CDPRODUTO, QUANTIDADE, VALOR, FORMAPAGAMENTO) VALUES (:C, :D, :E, :P, :V, :DIAS, :H, :PROD, :Q, :VAL, :F)",
      {{"C", Codigo}, {"D", QStringLiteral("REGRA %1").arg(Codigo)}, {"E", Evento}, {"P", Pontos}, {"V", Validade},
       {"DIAS", Dias}, {"H", Habilitado}, {"PROD", Produto ? plat::Value(Produto) : plat::Value()},
       {"Q", Texto(Quantidade)}, {"VAL", Texto(Valor)}, {"F", Texto(Forma)}});
}

void TTesteDeFidelidade::premio(int Codigo, const QString& Descricao, int Pontos, const QDate& Validade,
                                const QString& Habilitado) {
  banco().execute(
      "INSERT INTO PONTPREMIACAO (CDPONTPREMIACAO, DESCRICAO, PONTUACAO, VALIDADE, HABILITADO) VALUES (:C, :D, :P, :V, :H)",
      {{"C", Codigo}, {"D", Descricao}, {"P", Pontos}, {"V", Validade}, {"H", Habilitado}});
}

// A negative Falta means that nothing has been used yet: 100 points with -1 are stored with 100
// left, while 0 stays 0, an entry fully used. The entry is dated ten days before Hoje, 4 December
// 2026, and points to rule 1 whatever the event.
int TTesteDeFidelidade::pontos(int Cliente, int Pontos, const QDate& Vencimento, int Falta, int Lancamento, int Evento,
                               const QString& Tipo) {
  return int(banco()
                 .execute("INSERT INTO PONTCLIENTE (CDPONTFORMA, CDPONTEVENTO, DESCRICAO, CDLANCAMENTO, DATA, PONTUACAO, "
                          "VENCIMENTO, FALTA, RECUPERADA, CDUSUARIO, CDCLIENTE, TIPODOCUMENTO) VALUES (1, :E, :D, :L, "
                          ":DATA, :P, :V, :F, 'N', 7, :C, :T) RETURNING CDPONTCLIENTE",
                          {{"E", Evento}, {"D", QStringLiteral("PONTOS DE %1").arg(Pontos)}, {"L", Lancamento},
                           {"DATA", QDateTime(Hoje().addDays(-10), QTime(10, 0))}, {"P", Pontos}, {"V", Vencimento},
                           {"F", Falta < 0 ? Pontos : Falta}, {"C", Cliente}, {"T", Texto(Tipo)}})
                 .outputs["CDPONTCLIENTE"]
                 .asInt());
}

int TTesteDeFidelidade::falta(int CdPontCliente) {
  return int(banco().scalar("SELECT FALTA FROM PONTCLIENTE WHERE CDPONTCLIENTE = :C", {{"C", CdPontCliente}}).asInt());
}

QString TTesteDeFidelidade::recuperada(int CdPontCliente) {
  return banco().scalar("SELECT RECUPERADA FROM PONTCLIENTE WHERE CDPONTCLIENTE = :C", {{"C", CdPontCliente}}).asString();
}

// The text runs as given, without parameters, and the single value it yields is read as a whole
// number.
int TTesteDeFidelidade::contagem(const char* Sql) { return int(banco().scalar(Sql).asInt()); }

}  // namespace fidelidade_teste
