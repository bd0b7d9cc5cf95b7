/*
 * Covers salary advances from assembly to reversal: texts and printed receipts first, then the
 * database work. MontaVales stores assembled rows in MONTAVALE; LancaVale and LancaValesMarcados
 * post them, the first by copying a row into VALE under the same key; PagaVale records a payment
 * and EstornaVale deletes an advance from which nothing was deducted. These last four run through
 * Unidade, which repeats the work on an update conflict and turns known refusals into a
 * TResultadoVale. Work passed to it must therefore bear being run more than once.
 */
#include "norvane/staff/UValesFuncionario.h"

#include <functional>

#include "norvane/core/U_Biblioteca.h"
#include "norvane/staff/UFolhaPagamento.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/print/PrintError.h"
#include "platform/print/PrinterSetupDialog.h"
#include "platform/print/TextDocument.h"
#include "platform/print/TextPrintJob.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Modal.h"

using plat::Decimal;
using plat::Rounding;

const QString MensagemSemRecurso = QStringLiteral("Informe o Recurso que será débitado os vales ");
const QString MensagemValeJaLancado =
    QStringLiteral("Este vale já foi lançado ou apagado em outra estação! As listas foram relidas.");
const QString MensagemValorMaiorQueDevido = QStringLiteral("O VALOR A DESCONTAR NÃO PODE SER MAIOR QUE O VALOR DEVIDO ");
const QString MensagemValeAlterado =
    QStringLiteral("Este vale foi alterado em outra estação desde que foi lido! Os vales foram relidos.");
const QString MensagemValeJaDescontado =
    QStringLiteral("Este vale já foi descontado ou pago em parte e não pode ser estornado!");

QString DescricaoValeDoDia(const QDate& Hoje, const QString& Nome) {
  return QStringLiteral("Vale do dia ") + Hoje.toString(QStringLiteral("dd/MM/yy")) + QStringLiteral(" - ") +
         Esquerda(Nome, 15);
}

QString DescricaoValeGas(int Quantidade, const QString& Nome) {
  return QString::number(Quantidade) + QStringLiteral(" Vales Gás") + QStringLiteral(" - ") + Esquerda(Nome, 15);
}

// Rounds the product to cents, halves away from zero: 3 at 33.335 make 100.005 and give 100.01.
Decimal ValorValeGas(int Quantidade, const Decimal& ValorUnitario) {
  return (Decimal(Quantidade) * ValorUnitario).rounded(2, Rounding::HalfAwayFromZero);
}

QString DescricaoRecebimentoVale(const QString& Nome) { return QStringLiteral("RECEBIMENTO VALES ") + Esquerda(Nome, 13); }

void ImprimeReciboVale(plat::TextDocument& d, const TReciboVale& r, bool Reimpressao) {
  plat::TextStyle titulo{plat::Pitch::Expanded, true};
  plat::TextStyle italico = plat::TextStyle::boldText();
  italico.italic = true;
  const plat::TextStyle normal;
  d.write(1, Reimpressao ? 20 : 10, r.RazaoSocial, titulo);
  d.write(3, 31, QStringLiteral("ADIANTAMENTO SALARIAL"), italico);
  d.write(5, 5,
          QStringLiteral("Declaro que Recebi da ") + r.NomeFantasia + QStringLiteral(", a importancia supra de R$ ") +
              FormataValor(r.Valor, 2),
          normal);
  d.write(6, 5, QStringLiteral("( ") + ValorPorExtenso(r.Valor) + QStringLiteral(" )"), plat::TextStyle::boldText());
  d.write(7, 5, QStringLiteral("Proveniente do Adiantamento do meu Salário que será descontado na proxima folha. "),
          normal);
  d.write(10, 21, r.Cidade + QStringLiteral(", ") + DataPorExtenso(r.DtVale), normal);
  d.write(13, 21, QString(45, QLatin1Char('-')), normal);
  d.writeCentered(14, 41, r.NomeFuncionario, normal);
}

namespace {
// A function static is built on first use, whatever the order in which other globals are
// initialised. It is empty until DefineImpressoraDeVales fills it.
TImpressoraDeVales& ImpressoraDeTeste() {
  static TImpressoraDeVales i;
  return i;
}
}  // namespace

void DefineImpressoraDeVales(TImpressoraDeVales Impressora) { ImpressoraDeTeste() = std::move(Impressora); }

// False after the dialog means not printed: either it was not accepted or printing raised a
// PrintError, which is shown first. With a printer function set, its own answer is returned and no
// dialog appears.
bool ImprimeRecibosVale(const std::vector<TReciboVale>& Recibos, bool Reimpressao, QWidget* Pai) {
  plat::TextPageSettings pagina;
  pagina.lines = 22;
  pagina.columns = 85;
  pagina.title = QStringLiteral("IMPRESSÃO DE VALES FUNCIONARIOS");
  plat::TextPrintJob job(pagina);
  for (std::size_t i = 0; i < Recibos.size(); ++i) {
    // The document starts with a page of its own, so a new one is begun from the second receipt
    // on.
    if (i > 0) job.document().newPage();
    ImprimeReciboVale(job.document(), Recibos[i], Reimpressao);
  }
  if (ImpressoraDeTeste()) return ImpressoraDeTeste()(job.document());
  auto* configuracao = new plat::PrinterSetupDialog(QString(), Pai, pagina.title);
  const int resposta = plat::ShowModal(configuracao);
  if (resposta == QDialog::Accepted) configuracao->applyTo(job);
  delete configuracao;
  if (resposta != QDialog::Accepted) return false;
  try {
    job.close(Pai);
  } catch (const plat::PrintError& e) {
    plat::ShowError(QString::fromUtf8(e.what()));
    return false;
  }
  return true;
}

std::vector<QString> TextoReciboValePagina(const QString& Pagador, const Decimal& Valor) {
  return {QStringLiteral("Declaro que recebi de ") + Pagador + QStringLiteral(", a importancia supra de "),
          QStringLiteral("R$ ") + FormataValor(Valor, 2).trimmed() + QStringLiteral(" (") + ValorPorExtenso(Valor) +
              QStringLiteral(")"),
          QStringLiteral("Proveniente do Adiantamento do meu Salário que será descontado na proxima folha.")};
}

// ---- Database -----------------------------------------------------------------------------------

std::vector<int> MontaVales(plat::Connection& c, const std::vector<TValeAMontar>& Vales) {
  std::vector<int> chaves;
  plat::retryOnUpdateConflict(c, 5, [&](plat::Connection& x) {
    // An attempt that hit a conflict may already have added keys. Clearing at the start leaves
    // those of the attempt that succeeded, in the order of Vales.
    chaves.clear();
    for (const TValeAMontar& v : Vales) {
      const plat::ExecResult r = x.execute(
          "INSERT INTO MONTAVALE (DTVALE, CDFUNC, VALOR, IMPRESSO, ACAO, DESCRICAO) "
          "VALUES (:PDTVALE, :PCDFUNC, :PVALOR, 'N', 'N', :PDESCRICAO) RETURNING CDMONTAVALE",
          {{"PDTVALE", v.DtVale}, {"PCDFUNC", v.CdFunc}, {"PVALOR", v.Valor}, {"PDESCRICAO", v.Descricao}});
      chaves.push_back(int(r.outputs["CDMONTAVALE"].asInt()));
    }
  });
  return chaves;
}

namespace {

// Thrown inside the work to leave it with a refusal; Unidade catches it and returns Resultado.
struct TSemEscrita {
  TResultadoVale Resultado;
};

// Feito is returned when the work ends without an exception. A DbError that is neither of the two
// recognised refusals goes on to the caller.
TResultadoVale Unidade(plat::Connection& c, const std::function<void(plat::Connection&)>& Trabalho) {
  try {
    plat::retryOnUpdateConflict(c, 5, Trabalho);
    return TResultadoVale::Feito;
  } catch (const TSemEscrita& s) {
    return s.Resultado;
  } catch (const plat::DbError& e) {
    if (RecusaDeFuncionarioPago(e)) return TResultadoVale::FuncionarioPago;
    // The same assembled voucher posted at the same moment on another workstation.
    if (e.isUniqueViolation()) return TResultadoVale::JaLancado;
    throw;
  }
}

plat::Value Recurso(std::optional<int> NumContaCred) {
  return NumContaCred ? plat::Value(*NumContaCred) : plat::Value();
}

}  // namespace

// The voucher takes CDMONTAVALE as its CDVALE, so two simultaneous postings of one row collide on
// the key, which Unidade reports as JaLancado. An account passed while ExigeRecurso is false is
// ignored and null is stored. The CAST gives the parameter in the select list a type, as no column
// there tells Firebird what it is.
TResultadoVale LancaVale(plat::Connection& c, int CdMontaVale, bool ExigeRecurso, std::optional<int> NumContaCred) {
  if (ExigeRecurso && !NumContaCred) return TResultadoVale::SemRecurso;
  return Unidade(c, [&](plat::Connection& x) {
    // From the assembled row as stored: gone means posted or deleted elsewhere.
    const plat::ExecResult r = x.execute(
        "INSERT INTO VALE (CDVALE, CDFUNC, DTVALE, VALOR, VALORADESC, VALDESCONTADO, DESCRICAO, NUMCONTACRED) "
        "SELECT CDMONTAVALE, CDFUNC, DTVALE, VALOR, 0, 0, DESCRICAO, CAST(:PNUMCONTACRED AS SMALLINT) FROM MONTAVALE "
        "WHERE CDMONTAVALE = :PCD",
        {{"PNUMCONTACRED", Recurso(ExigeRecurso ? NumContaCred : std::nullopt)}, {"PCD", CdMontaVale}});
    if (r.rowsAffected == 0) throw TSemEscrita{TResultadoVale::JaLancado};
  });
}

TResultadoVale LancaValesMarcados(plat::Connection& c, plat::ClientDataSet& Lista, const QString& Impresso,
                                  bool ExigeRecurso, std::optional<int> NumContaCred) {
  if (ExigeRecurso && !NumContaCred) return TResultadoVale::SemRecurso;
  // A row still being edited is posted first, or its last change would be missing from
  // ApplyUpdates.
  if (EstaEditando(Lista)) Lista.Post();
  return Unidade(c, [&](plat::Connection& x) {
    const plat::ApplyResult r = Lista.ApplyUpdates();
    // Raised as an exception so that the procedure does not run on marks that were not stored.
    if (!r.ok()) throw plat::DbError(r.message.toStdString());
    x.execute("EXECUTE PROCEDURE LANCAVALES (:PIMPRESSO, :PNUMCONTACRED)",
              {{"PIMPRESSO", Impresso}, {"PNUMCONTACRED", Recurso(ExigeRecurso ? NumContaCred : std::nullopt)}});
  });
}

bool GravaListasVales(plat::Connection& c, const std::vector<plat::ClientDataSet*>& Listas) {
  return GravaAlteracoes(c, Listas);
}

// Lido is the deducted amount the caller saw. It is compared after the SELECT and again in the
// WHERE of the UPDATE, which catches a change made between the two. Either mismatch gives Alterado
// before the debt and the movement are touched.
TResultadoVale PagaVale(plat::Connection& c, int CdVale, const Decimal& Lido, const Decimal& Quantia, const QDate& Hoje,
                        const QString& Nome) {
  return Unidade(c, [&](plat::Connection& x) {
    const auto v = x.queryOne("SELECT CDFUNC, VALOR, COALESCE(VALDESCONTADO, 0) AS DESCONTADO FROM VALE WHERE CDVALE = :PCD",
                              {{"PCD", CdVale}});
    if (!v) throw TSemEscrita{TResultadoVale::NaoEncontrado};
    // Take VALOR 100, 30 deducted, VALORADESC 60 and a payment of 50. The limit is 100 + 1 - 30 =
    // 71, so it passes; VALDESCONTADO becomes 80 and VALORADESC the smaller of 60 and 100 - 30 -
    // 50 = 20. A payment of 71 would make that -1, which MAXVALUE lifts to 0.
    const Decimal descontado = (*v)["DESCONTADO"].asDecimal();
    if (descontado != Lido) throw TSemEscrita{TResultadoVale::Alterado};
    // A tolerance of one real over the open balance.
    if (Quantia > (*v)["VALOR"].asDecimal() + Decimal(1) - descontado) throw TSemEscrita{TResultadoVale::AcimaDoDevido};
    // What is still proposed for the payroll never passes what stays open.
    const plat::ExecResult r = x.execute(
        "UPDATE VALE SET VALDESCONTADO = COALESCE(VALDESCONTADO, 0) + :PQUANTIA, DTDESCONTO = :PHOJE, "
        "VALORADESC = MAXVALUE(0, MINVALUE(COALESCE(VALORADESC, 0), VALOR - COALESCE(VALDESCONTADO, 0) - :PQUANTIA)) "
        "WHERE CDVALE = :PCD AND COALESCE(VALDESCONTADO, 0) = :PLIDO",
        {{"PQUANTIA", Quantia}, {"PHOJE", Hoje}, {"PCD", CdVale}, {"PLIDO", Lido}});
    if (r.rowsAffected == 0) throw TSemEscrita{TResultadoVale::Alterado};
    // Voucher, employee debt and cash movement change by the same Quantia within one piece of
    // work, so that they stay in step.
    x.execute("UPDATE FUNCIONARIO SET DEBITO = COALESCE(DEBITO, 0) - :PQUANTIA WHERE CDFUNC = :PCDFUNC",
              {{"PQUANTIA", Quantia}, {"PCDFUNC", (*v)["CDFUNC"]}});
    x.execute(
        "INSERT INTO MOVIMENTO (NUMCONTA, CDLCTO, DTMOVIMENTO, DESCRICAO, VALOR, TIPO) "
        "VALUES (1, :PCD, :PHOJE, :PDESCRICAO, :PQUANTIA, 'C')",
        {{"PCD", CdVale}, {"PHOJE", Hoje}, {"PDESCRICAO", DescricaoRecebimentoVale(Nome)}, {"PQUANTIA", Quantia}});
  });
}

TResultadoVale EstornaVale(plat::Connection& c, int CdVale) {
  return Unidade(c, [&](plat::Connection& x) {
    // The condition sits in the DELETE itself, which leaves no gap between a check and the delete
    // for a deduction to slip in. A null VALDESCONTADO counts as 0.
    const plat::ExecResult r =
        x.execute("DELETE FROM VALE WHERE CDVALE = :PCD AND COALESCE(VALDESCONTADO, 0) = 0", {{"PCD", CdVale}});
    if (r.rowsAffected > 0) return;
    // Read after the delete found nothing, to tell an advance already deducted from one that does
    // not exist.
    const bool existe = !x.scalar("SELECT CDVALE FROM VALE WHERE CDVALE = :PCD", {{"PCD", CdVale}}).isNull();
    throw TSemEscrita{existe ? TResultadoVale::JaDescontado : TResultadoVale::NaoEncontrado};
  });
}
