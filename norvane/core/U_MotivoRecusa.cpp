/*
 * Turns a refused save into a message: the engine's codes pick one Portuguese sentence, and the
 * engine's own text goes below it. Both public overloads end in the same path, the exception one
 * first packing its error into an ApplyResult. The tests run in a fixed order and the first match
 * wins, with the guilty field looked up by scanning the current rows of the caller's datasets. Two
 * of the reasons also ask the database's system tables for details over a dataset's own
 * connection, and a failure there only makes the sentence less specific.
 */
#include "norvane/core/U_MotivoRecusa.h"

#include <optional>
#include <string>

#include "norvane/core/U_RotinasCadastro.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

namespace {

const QString& kNaoCompletou = MensagemFalhaGravacao;
// The engine's "numeric value is out of range" (a number beyond what its column holds).
constexpr std::intptr_t kNumeroForaDoLimite = 335544779;

// The columns of the row that failed, looked for on the current row of each dataset.
template <class Teste>
const plat::Field* CampoQue(const std::vector<const plat::ClientDataSet*>& Onde, Teste&& teste) {
  // Datasets are searched in the order given and fields in column order. The first match is
  // returned, so of two bad fields only the first is named.
  for (const plat::ClientDataSet* ds : Onde) {
    // Null, closed and empty datasets are skipped, so callers need not filter their list.
    if (!ds || !ds->Active() || ds->IsEmpty()) continue;
    for (int i = 0; i < ds->FieldCount(); ++i) {
      const plat::Field& f = ds->Fields(i);
      // Null values never reach the test, which may therefore read the value at once.
      if (f.Kind() == plat::FieldKind::Data && !f.IsNull() && teste(f)) return &f;
    }
  }
  return nullptr;
}

bool Texto(const plat::Field& f) {
  return f.DataType() == plat::SqlType::Char || f.DataType() == plat::SqlType::VarChar;
}

// The declared digits of a number column (0 when unknown).
int PrecisaoDaColuna(const plat::Field& f) {
  // The dictionary is searched by table and column name, so a field that lacks either, as a
  // computed one may, has no known precision.
  plat::Connection* c = f.DataSet().GetConnection();
  if (!c || f.BaseTable().isEmpty() || f.BaseColumn().isEmpty()) return 0;
  try {
    return int(c->scalar("SELECT F.RDB$FIELD_PRECISION FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F"
                         " ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE WHERE R.RDB$RELATION_NAME = :T"
                         " AND R.RDB$FIELD_NAME = :C",
                         {{"T", f.BaseTable()}, {"C", f.BaseColumn()}})
                   .asInt());
  } catch (const std::exception&) {
    // A failed lookup counts as unknown: explaining one error must not raise another.
    return 0;
  }
}

// The largest value a number field holds: its declared digits, else its storage.
std::optional<plat::Decimal> MaiorValor(const plat::Field& f) {
  switch (f.DataType()) {
    case plat::SqlType::SmallInt: return plat::Decimal::fromString("32767");
    case plat::SqlType::Integer: return plat::Decimal::fromString("2147483647");
    case plat::SqlType::Decimal: {
      const int p = PrecisaoDaColuna(f);
      const int s = f.Scale();
      // An unknown precision of 0 stops here for any scale of zero or more, and so does a column
      // with no digits before the point. Otherwise 9 digits with scale 2 give seven nines, a point
      // and two nines: 9999999.99.
      if (p <= s) return std::nullopt;
      return plat::Decimal::fromString(std::string(std::size_t(p - s), '9') +
                                       (s > 0 ? "." + std::string(std::size_t(s), '9') : std::string()));
    }
    // Other types have no limit known here, and the caller then does not blame the field.
    default: return std::nullopt;
  }
}

// The user sees the dataset's field name, so a column renamed in its query appears under the new
// name.
QString Rotulo(const plat::Field& f) { return f.FieldName(); }

// The engine's second code of a foreign key refused because the row pointed at does not exist
// (against the one of a row still pointed at by others).
constexpr std::intptr_t kReferenciaInexistente = 335544838;

// The constraint's name as the engine's text quotes it.
QString RestricaoDaMensagem(const QString& Mensagem) {
  // From the text FOREIGN KEY constraint "FK_X" on table "Y" this takes FK_X. A missing phrase, a
  // missing closing quote and an empty name all give an empty string.
  const QString marca = QStringLiteral("FOREIGN KEY constraint \"");
  const int i = Mensagem.indexOf(marca, 0, Qt::CaseInsensitive);
  if (i < 0) return {};
  const int inicio = i + int(marca.size());
  const int fim = Mensagem.indexOf(QLatin1Char('"'), inicio);
  return fim > inicio ? Mensagem.mid(inicio, fim - inicio) : QString();
}

// A save that points at a row that does not exist: which code of which field, and of what.
QString ReferenciaInexistente(const plat::ApplyResult& r, const std::vector<const plat::ClientDataSet*>& Onde) {
  // The answer whenever a step below cannot find out more.
  const QString padrao = QStringLiteral(
      " Um código digitado não corresponde a nenhum registro cadastrado (cliente, produto, forma de pagamento ...). "
      "Confira os códigos digitados, ou cadastre o que falta, e grave de novo.");
  const QString restricao = RestricaoDaMensagem(r.message);
  plat::Connection* c = nullptr;
  // The loop does not stop at the first hit: the last dataset that has a connection supplies it.
  for (const plat::ClientDataSet* ds : Onde)
    if (ds && ds->GetConnection()) c = ds->GetConnection();
  if (restricao.isEmpty() || !c) return padrao;
  // U is the key on the other side, whose table lacks the row; K and S lead through the
  // constraint's own index to the column on this side. For a composite key only the column in the
  // first position is kept.
  try {
    // The table pointed at and the constraint's first column.
    const auto alvo = c->queryOne(
        "SELECT TRIM(U.RDB$RELATION_NAME), TRIM(S.RDB$FIELD_NAME) FROM RDB$REF_CONSTRAINTS F"
        " JOIN RDB$RELATION_CONSTRAINTS U ON U.RDB$CONSTRAINT_NAME = F.RDB$CONST_NAME_UQ"
        " JOIN RDB$RELATION_CONSTRAINTS K ON K.RDB$CONSTRAINT_NAME = F.RDB$CONSTRAINT_NAME"
        " JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = K.RDB$INDEX_NAME"
        " WHERE F.RDB$CONSTRAINT_NAME = :N ORDER BY S.RDB$FIELD_POSITION ROWS 1",
        {{"N", restricao}});
    if (!alvo) return padrao;
    const QString tabela = (*alvo)[0].asString();
    const QString coluna = (*alvo)[1].asString();
    // Both names are compared, so a column that its query renamed is still found through its base
    // column.
    const plat::Field* f = CampoQue(Onde, [&coluna](const plat::Field& x) {
      return x.FieldName().compare(coluna, Qt::CaseInsensitive) == 0 ||
             x.BaseColumn().compare(coluna, Qt::CaseInsensitive) == 0;
    });
    if (!f) return QStringLiteral(" Um código digitado não existe no cadastro de %1. Confira o código, ou cadastre-o, e grave de novo.")
        .arg(tabela);
    // The three values go in with one arg call, so a typed code that itself contains a marker such
    // as %2 is not replaced again.
    return QStringLiteral(" O código %1 do campo %2 não existe no cadastro de %3. Confira o código digitado, ou cadastre-o, "
                          "e grave de novo.")
        .arg(f->AsString().trimmed(), Rotulo(*f), tabela);
  } catch (const std::exception&) {
    return padrao;
  }
}

// The first line: the true reason.
QString MotivoNaPrimeiraLinha(const plat::ApplyResult& r, const std::vector<const plat::ClientDataSet*>& Onde) {
  // Built from the codes alone, so that both overloads are classified by the same DbError tests.
  const plat::DbError erro("", r.sqlCode, r.gdsCodes);
  if (r.changedElsewhere) return kNaoCompletou + QLatin1Char(' ') + r.message;
  // Both kinds of foreign key refusal pass the general test below, so the missing target must be
  // recognised first. The text is a second way to recognise it when the code list lacks the
  // specific code.
  if (erro.isForeignKeyViolation() &&
      (erro.hasGds(kReferenciaInexistente) ||
       r.message.contains(QStringLiteral("reference target does not exist"), Qt::CaseInsensitive)))
    return kNaoCompletou + ReferenciaInexistente(r, Onde);
  if (erro.isForeignKeyViolation())
    return kNaoCompletou +
           QStringLiteral(" Você está tentando remover ou alterar um registro que possui relacionamentos com outros "
                          "registros no Banco de Dados. Por favor, remova todos os relacionamentos, antes de tentar "
                          "novamente!");
  if (erro.isUniqueViolation())
    return kNaoCompletou + QStringLiteral(" Já existe um registro com este código ou com este valor, que não pode se repetir.");
  if (erro.isTruncation()) {
    // A value of 12 characters in a field of size 10 matches. Size 0 is left out because every
    // non-empty text would exceed it.
    const plat::Field* f = CampoQue(Onde, [](const plat::Field& c) {
      return Texto(c) && c.Size() > 0 && c.AsString().size() > c.Size();
    });
    if (f)
      return kNaoCompletou + QStringLiteral(" O texto do campo %1 é mais longo do que o campo permite (%2).")
                                 .arg(Rotulo(*f),
                                      f->Size() == 1 ? QStringLiteral("1 caractere")
                                                     : QStringLiteral("%1 caracteres").arg(f->Size()));
    return kNaoCompletou + QStringLiteral(" Um texto é mais longo do que o campo permite.");
  }
  if (erro.isTransliteration()) {
    const plat::Field* f = CampoQue(Onde, [](const plat::Field& c) {
      if (!Texto(c)) return false;
      const QString t = c.AsString();
      // A character outside Latin-1 is lost in the conversion, so the round trip changes the text:
      // "ação" survives it, "€" does not.
      return QString::fromLatin1(t.toLatin1()) != t;
    });
    return kNaoCompletou + QStringLiteral(" Um texto") + (f ? QStringLiteral(" do campo ") + Rotulo(*f) : QString()) +
           QStringLiteral(" tem caractere que o Banco de Dados não aceita (somente os caracteres do Latin-1).");
  }
  // The engine also reports text truncation and failed transliteration under the general
  // arithmetic code, so this test must stay after those two.
  if (erro.hasGds(kNumeroForaDoLimite) || erro.hasGds(plat::gds::arith_except)) {
    std::optional<plat::Decimal> maior;
    const plat::Field* f = CampoQue(Onde, [&maior](const plat::Field& c) {
      if (c.DataType() != plat::SqlType::Decimal && c.DataType() != plat::SqlType::Integer &&
          c.DataType() != plat::SqlType::SmallInt)
        return false;
      const auto m = MaiorValor(c);
      // The sign is ignored, so 40000 and -40000 both exceed a SmallInt's 32767. A field without a
      // known limit is passed over.
      if (!m || c.AsDecimal().abs() <= *m) return false;
      maior = m;
      return true;
    });
    // Whenever a field is found, maior is set too, because the test assigns it just before
    // returning true; the dereference relies on that.
    if (f)
      return kNaoCompletou + QStringLiteral(" O número do campo %1 é maior do que o campo guarda: o maior valor é %2.")
                                 .arg(Rotulo(*f), QString::fromStdString(maior->toBr(f->Scale())));
    return kNaoCompletou + QStringLiteral(" Um número é maior do que o campo guarda.");
  }
  if (erro.isUpdateConflict())
    return kNaoCompletou + QStringLiteral(" O registro está sendo alterado por outro usuário neste momento.");
  // No known code: the generic sentence stands alone, and the engine's text below it has to
  // explain the rest.
  return kNaoCompletou;
}

}  // namespace

QString TextoFalhaGravacao(const plat::ApplyResult& Resultado, const std::vector<const plat::ClientDataSet*>& Onde) {
  const QString primeira = MotivoNaPrimeiraLinha(Resultado, Onde);
  // The row changed elsewhere carries our own text, already said.
  if (Resultado.changedElsewhere || Resultado.message.trimmed().isEmpty()) return primeira;
  // the engine's lines, each on a line of its own (a carriage return, as every warning)
  QString texto = Resultado.message.trimmed();
  // The pairs are replaced first; in the other order each CR LF would become two carriage returns
  // and leave a blank line.
  texto.replace(QStringLiteral("\r\n"), QStringLiteral("\r")).replace(QLatin1Char('\n'), QChar(13));
  return primeira + QChar(13) + texto;
}

QString TextoFalhaGravacao(const std::exception& Erro, const std::vector<const plat::ClientDataSet*>& Onde) {
  plat::ApplyResult r;
  r.errorCount = 1;
  r.message = QString::fromUtf8(Erro.what());
  // Only a DbError brings codes. The text of any other error classifies nothing, since the one
  // test on text also requires a foreign key code.
  if (const auto* db = dynamic_cast<const plat::DbError*>(&Erro)) {
    r.sqlCode = db->sqlCode();
    r.gdsCodes = db->gdsCodes();
  }
  return TextoFalhaGravacao(r, Onde);
}

