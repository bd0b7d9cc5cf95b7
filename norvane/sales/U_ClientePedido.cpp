/*
 * Decides whether a customer may buy, from queries on open notes, cheques, card payments and
 * duplicates plus rules the caller has already loaded. ConfereClienteEscolhido runs the look-ups
 * in a fixed order and turns a hit into a question to the supervisor callback. A grant carries
 * forward to the checks after it, so their order decides which reason the supervisor sees. The
 * fingerprint function stands apart and hands its result back through the global
 * CdDependenteIdentificado.
 */
#include "norvane/sales/U_ClientePedido.h"

#include <QPointer>
#include <QWidget>

#include "norvane/core/U_Biblioteca.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/customers_products/UBiometriaStatus.h"
#include "platform/ui/Modal.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"

// Billed notes stay out of the first sum because the last one counts what is still owed on their
// bills' duplicates.
plat::Decimal DebitoCliente(plat::Connection& Conexao, int CdCliente, const QDate& DataCaixa) {
  const plat::Params p{{"PCDCLIENTE", CdCliente}};
  plat::Decimal d;
  d += Conexao
           .scalar("SELECT SUM(VALOR) FROM NOTA WHERE CDCLIENTE = :PCDCLIENTE AND PAGO = 'N' AND CDFATURA IS NULL", p)
           .asDecimal();
  d += Conexao.scalar("SELECT SUM(VALOR) FROM CHEQUE WHERE CDCLIENTE = :PCDCLIENTE AND COMPENSADO = 'N'", p).asDecimal();
  // Strict comparison with no upper bound: a payment dated exactly 30 days before the cash day is
  // out, one dated after it counts.
  d += Conexao
           .scalar("SELECT SUM(VALORTOTAL) FROM PAGAMENTOSACARTAO WHERE CDCLIENTE = :PCDCLIENTE AND "
                   "DATARECEBIMENTO > :PDATA AND CREDITODEBITO = 'C'",
                   {{"PCDCLIENTE", CdCliente}, {"PDATA", DataCaixa.addDays(-30)}})
           .asDecimal();
  d += Conexao
           .scalar("SELECT SUM(D.FALTA) FROM DUPLICATADAFATURA D JOIN FATURA F ON F.CDFATURA = D.CDFATURA "
                   "WHERE F.CDCLIENTE = :PCDCLIENTE AND D.PAGO = 'N'",
                   p)
           .asDecimal();
  return d;
}

// COMPENSADO is not tested, so even a cleared cheque blocks while its situation says so.
bool TemChequeDevolvido(plat::Connection& Conexao, int CdCliente) {
  return Conexao
      .queryOne("SELECT FIRST 1 C.CDCLIENTE FROM CHEQUE C JOIN SITUACAOCHEQUE S ON S.CDSITUACAO = C.CDSITUACAO "
                "WHERE C.CDCLIENTE = :PCDCLIENTE AND S.BLOQUEIACLIENTE = 'S'",
                {{"PCDCLIENTE", CdCliente}})
      .has_value();
}

// A null term counts as 0 days. With cash day 20 and a term of 5, a note of the 14th is late and
// one of the 15th is not.
bool TemPedidoEmAtraso(plat::Connection& Conexao, int CdCliente, const QDate& DataCaixa) {
  return Conexao
      .queryOne("SELECT FIRST 1 N.CDCLIENTE FROM NOTA N JOIN CLIENTE C ON C.CDCLIENTE = N.CDCLIENTE "
                "WHERE N.CDCLIENTE = :PCDCLIENTE AND N.PAGO = 'N' AND N.CDFATURA IS NULL AND "
                "N.DTNOTA < DATEADD(-COALESCE(C.PRAZOPEDIDO, 0) DAY TO CAST(:PDATA AS DATE))",
                {{"PCDCLIENTE", CdCliente}, {"PDATA", DataCaixa}})
      .has_value();
}

bool TemDuplicataEmAtraso(plat::Connection& Conexao, int CdCliente, const QDate& DataCaixa) {
  return Conexao
      .queryOne("SELECT FIRST 1 F.CDCLIENTE FROM DUPLICATADAFATURA D JOIN FATURA F ON F.CDFATURA = D.CDFATURA "
                "JOIN CLIENTE C ON C.CDCLIENTE = F.CDCLIENTE WHERE F.CDCLIENTE = :PCDCLIENTE AND D.PAGO = 'N' AND "
                "D.DTVENCIMENTO < DATEADD(-COALESCE(C.PRAZOPGTO, 0) DAY TO CAST(:PDATA AS DATE))",
                {{"PCDCLIENTE", CdCliente}, {"PDATA", DataCaixa}})
      .has_value();
}

bool ClienteInativo(const QDate& DtUltimoMov, const QDate& DataCaixa, int DiasInativo) {
  if (!DtUltimoMov.isValid()) return true;
  // The boundary day counts as inactive: with cash day 31 March and 30 days, a last purchase on 1
  // March blocks and one on 2 March passes.
  return !(DtUltimoMov > DataCaixa.addDays(-DiasInativo));
}

TLimiteCredito AvaliaLimiteCredito(const plat::Decimal& Limite, const plat::Decimal& Debito, bool Liberado) {
  // With a limit of 1000, a debt of 950 is Folgado, 960 is Baixo, and 1000 leaves no balance, so
  // it is Ultrapassado unless Liberado. Limit and debt both zero give Folgado.
  if (Limite * plat::Decimal::fromString("0.95") >= Debito) return TLimiteCredito::Folgado;
  if ((Limite - Debito).sign() > 0 || Liberado) return TLimiteCredito::Baixo;
  return TLimiteCredito::Ultrapassado;
}

QString AvisoLimiteCredito(const plat::Decimal& Limite, const plat::Decimal& Debito) {
  // The balance is negative when an authorised customer is over the limit: 1000 against 1200 shows
  // minus 200.
  return QStringLiteral("Limite de crédito muito baixo. Saldo: R$ ") + FormataValor(Limite - Debito, 2);
}

TChecagemCliente ConfereClienteEscolhido(plat::Connection& Conexao, int CdCliente, const QDate& DataCaixa,
                                         const TRegrasCliente& R, bool Liberado,
                                         const std::function<bool(int, const QString&)>& PedeSuperSenha) {
  TChecagemCliente c;
  bool liberado = Liberado;
  // Captures liberado by reference, so one grant silences the later questions. An empty callback
  // counts as a refusal.
  auto pede = [&](int acao, const char* motivo) {
    if (liberado) return true;
    liberado = PedeSuperSenha && PedeSuperSenha(acao, QString::fromUtf8(motivo));
    return liberado;
  };
  // a. Suspended or inactive.
  if (R.Situacao == QLatin1String("SUSPENSO") || R.Situacao == QLatin1String("INATIVO")) {
    // A grant here accepts the customer but skips the debt checks and leaves Ativo false.
    c.Aceito = pede(1, "CLIENTE SUSPENSO OU INATIVO!");
    return c;
  }
  // b. Only an active customer goes through the rest.
  if (R.Situacao != QLatin1String("ATIVO")) return c;
  // Aceito starts true, which lets other situations through above; from here an early return means
  // refusal.
  c.Aceito = false;
  // The && order matters: the gate is asked only once the look-up has found something.
  if (R.BloqueiaChequeDevolvido && TemChequeDevolvido(Conexao, CdCliente) && !pede(3, "CLIENTE BLOQUEADO! CHEQUES PENDENTES!"))
    return c;
  if (TemPedidoEmAtraso(Conexao, CdCliente, DataCaixa) && !pede(2, "CLIENTE BLOQUEADO! PEDIDOS EM ATRASO!")) return c;
  if (TemDuplicataEmAtraso(Conexao, CdCliente, DataCaixa) && !pede(2, "CLIENTE BLOQUEADO! DUPLICATAS EM ATRASO!")) return c;
  if (ClienteInativo(R.DtUltimoMov, DataCaixa, R.DiasInativo) && !pede(1, "CLIENTE SUSPENSO OU INATIVO!")) return c;
  const plat::Decimal debito = DebitoCliente(Conexao, CdCliente, DataCaixa);
  // Takes the updated liberado, not the parameter, so an earlier grant turns an exceeded limit
  // into the warning.
  switch (AvaliaLimiteCredito(R.Limite, debito, liberado)) {
    case TLimiteCredito::Folgado: break;
    case TLimiteCredito::Baixo: plat::ShowWarning(AvisoLimiteCredito(R.Limite, debito)); break;
    case TLimiteCredito::Ultrapassado:
      if (!pede(4, "LIMITE DE CREDITO ULTRAPASSADO!")) return c;
      break;
  }
  c.Aceito = true;
  c.Ativo = true;
  return c;
}

bool IdentificaClientePorDigital() {
  if (!FormularioDisponivel(QStringLiteral("TFrmBiometriaStatus"))) return false;
  // QPointer becomes null if the dialog is destroyed while it runs, which keeps the delete below
  // from hitting a dead object.
  QPointer<QWidget> w = CriaFormulario(QStringLiteral("TFrmBiometriaStatus"));
  // Customer identification.
  if (auto* b = qobject_cast<TFrmBiometriaStatus*>(w.data()))
    b->ModoBiometria = 2;
  else if (w)
    w->setProperty("ModoBiometria", 2);
  // Cleared before the dialog opens, or an earlier identification would pass for a new one after a
  // cancel.
  CdDependenteIdentificado = 0;
  plat::ShowModal(w);
  if (w) delete w.data();
  return CdDependenteIdentificado > 0;
}
