/*
 * Writes and deletes the commission rows of finished work. A writer fills a TServicoEfetuado,
 * GravaServicosEfetuados stores it and returns its key, and GravaComissaoServico then needs that
 * key to write one share per employee. Deleting the rows of a service order goes through
 * ApagaServicosEfetuadosDaOS, which looks for a paid share first. Nothing here opens or commits a
 * transaction, so a caller who wants the base row and its shares stored together must open the
 * unit around both calls.
 */
#include "norvane/staff/UComissoes.h"

#include "norvane/receivables/U_RotinasFinanceiras.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Statement.h"

const QString MensagemComissaoPagaApagar =
    QStringLiteral("Impossivel Apagar! Esta Comissão já foi paga a um funcionário !!!");
const QString MensagemComissaoPagaAlterar =
    QStringLiteral("Impossivel Alterar! Esta Comissão já foi paga a um funcionário !!!");

namespace {

using plat::Decimal;
using plat::Value;

// Turns an empty optional into a default Value, which is stored as NULL, so that "not given" stays
// apart from zero.
template <class T>
Value Opcional(const std::optional<T>& v) {
  return v ? Value(*v) : Value();
}

const char* const kInsereBase =
    "INSERT INTO SERVICOSEFETUADOS (CDSERVICOEFETUADO, DTSERVICO, DESCRICAO, NUMORDEMSERVICO, CDSERVICO, "
    "CDPEDIDOVENDA, CDTIPO, QUANTIDADE, VALSERVICO, VALCOMISSAO, VALORSERVICOFUNC, CDITEMORDEMSERVICO, "
    "CDFATURA_ENTREGA) VALUES (:PCD, :PDTSERVICO, :PDESCRICAO, :PNUMOS, :PCDSERVICO, :PCDPEDIDO, :PCDTIPO, "
    ":PQUANTIDADE, :PVALSERVICO, :PVALCOMISSAO, :PVALORFUNC, :PCDITEM, :PCDFATURA)";
const char* const kInsereParte =
    "INSERT INTO COMISSAOSERVICOEFETUADO (CDCOMISSAOSERVICO, CDSERVICOEFETUADO, CDFUNC, VALOR, PAGO) "
    "VALUES (:PCD, :PBASE, :PCDFUNC, :PVALOR, 'N')";
// The rows a service-order close wrote for the order.
const char* const kDaOS = "NUMORDEMSERVICO = :POS AND CDITEMORDEMSERVICO IS NOT NULL";

}  // namespace

int ProximoCdServicoEfetuado(plat::Connection& Conexao) {
  // MAX over an empty table still returns one row, holding NULL, hence the test: NULL gives 1, a
  // largest key of 41 gives 42.
  const Value m = Conexao.scalar("SELECT MAX(CDSERVICOEFETUADO) AS MAXCD FROM SERVICOSEFETUADOS");
  return m.isNull() ? 1 : int(m.asInt()) + 1;
}

Decimal ValorComissao(const Decimal& Valor, const Decimal& Porcentagem) {
  // The only rounding asked for is in the division, to two places: 12.50 at 5 percent is 62.50 /
  // 100 = 0.625, stored as 0.63. Halves move away from zero, so -0.625 becomes -0.63.
  return (Valor * Porcentagem).divide(100, 2, plat::Rounding::HalfAwayFromZero);
}

std::vector<Decimal> DivideComissao(const Decimal& Total, int N) { return DivideEmParcelas(Total, N); }

int GravaServicosEfetuados(plat::Connection& Conexao, const TServicoEfetuado& S) {
  const int cd = ProximoCdServicoEfetuado(Conexao);
  try {
    Conexao.execute(kInsereBase, {{"PCD", cd},
                                  {"PDTSERVICO", S.DTSERVICO.isValid() ? Value(S.DTSERVICO) : Value()},
                                  {"PDESCRICAO", S.DESCRICAO},
                                  {"PNUMOS", Opcional(S.NUMORDEMSERVICO)},
                                  {"PCDSERVICO", Opcional(S.CDSERVICO)},
                                  {"PCDPEDIDO", Opcional(S.CDPEDIDOVENDA)},
                                  {"PCDTIPO", Opcional(S.CDTIPO)},
                                  {"PQUANTIDADE", Opcional(S.QUANTIDADE)},
                                  {"PVALSERVICO", S.VALSERVICO},
                                  {"PVALCOMISSAO", S.VALCOMISSAO},
                                  {"PVALORFUNC", Opcional(S.VALORSERVICOFUNC)},
                                  {"PCDITEM", Opcional(S.CDITEMORDEMSERVICO)},
                                  {"PCDFATURA", Opcional(S.CDFATURA_ENTREGA)}});
  } catch (const plat::DbError& e) {
    // Only a key clash changes its type, because the caller can cure it by running the unit again
    // with a fresh key. Every other database error goes on unchanged.
    if (e.isUniqueViolation()) throw EChaveServicoEfetuado(e.what());
    throw;
  }
  return cd;
}

std::vector<Decimal> GravaComissaoServico(plat::Connection& Conexao, int CdServicoEfetuado,
                                          const std::vector<int>& Funcionarios, const Decimal& ValComissao) {
  const std::vector<Decimal> partes = DivideComissao(ValComissao, int(Funcionarios.size()));
  // With no employees there are no parts, and the return comes before the key procedure is
  // prepared or called.
  if (partes.empty()) return partes;
  plat::Statement chave = Conexao.prepare("EXECUTE PROCEDURE INCREMENTA_CD_COMSERVEFETUADO");
  plat::Statement insere = Conexao.prepare(kInsereParte);
  // Part i belongs to Funcionarios[i], so the order of the employees decides who gets which part.
  // The key procedure runs once in each pass, before the insert that uses its CODIGO.
  for (std::size_t i = 0; i < partes.size(); ++i)
    insere.set("PCD", chave.execute().outputs["CODIGO"])
        .set("PBASE", CdServicoEfetuado)
        .set("PCDFUNC", Funcionarios[i])
        .set("PVALOR", partes[i])
        .execute();
  return partes;
}

bool TemComissaoPagaDaOS(plat::Connection& Conexao, int NumOrdemServico) {
  // The text ends in "S." and kDaOS is glued to it, so kDaOS must go on starting with a column
  // name of SERVICOSEFETUADOS. One row is enough, as only its existence counts.
  return Conexao
      .queryOne(std::string("SELECT FIRST 1 1 FROM COMISSAOSERVICOEFETUADO C JOIN SERVICOSEFETUADOS S "
                            "ON S.CDSERVICOEFETUADO = C.CDSERVICOEFETUADO WHERE C.PAGO = 'S' AND S.") +
                    kDaOS,
                {{"POS", NumOrdemServico}})
      .has_value();
}

int ApagaServicosEfetuadosDaOS(plat::Connection& Conexao, int NumOrdemServico, const QString& Mensagem) {
  // The check comes before the DELETE so that the caller's own message explains the refusal; the
  // throw leaves with no row touched.
  if (TemComissaoPagaDaOS(Conexao, NumOrdemServico)) throw EComissaoPaga(Mensagem.toStdString());
  return int(Conexao.execute(std::string("DELETE FROM SERVICOSEFETUADOS WHERE ") + kDaOS, {{"POS", NumOrdemServico}})
                 .rowsAffected);
}
