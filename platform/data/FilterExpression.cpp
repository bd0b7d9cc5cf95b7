/*
 * Compiles a filter text into a tree of conditions and tests rows against it. Compile runs
 * tokenize, then a recursive-descent Parser that resolves field names, converts fixed values to
 * the type of the field beside them and appends nodes to the Impl it shares. Matches walks that
 * tree from the root, fetching field values through the caller's function. Errors in the text
 * surface as FilterError with a position while compiling, so evaluation deals only with a
 * well-formed tree. A blank text gives an empty filter, which accepts every row.
 */
#include "platform/data/FilterExpression.h"

#include <algorithm>

#include "platform/data/SearchFold.h"
#include "platform/data/ValueFormat.h"
#include "platform/data/ValueOrder.h"

namespace plat {

// Doubles each quote inside the value, which tokenize undoes: d'água becomes 'd''água' and is read
// back as d'água. Values put into a filter text need this, or a quote in them would end the
// literal early.
QString QuotedFilterValue(const QString& value) {
  QString out;
  out.reserve(value.size() + 2);
  out += QLatin1Char('\'');
  for (QChar c : value) {
    if (c == QLatin1Char('\'')) out += QLatin1Char('\'');
    out += c;
  }
  out += QLatin1Char('\'');
  return out;
}

// The date travels as quoted text and becomes a date again in bindLiteral, when the field beside
// it has a date type.
QString QuotedFilterValue(const QDate& date) { return QuotedFilterValue(date.toString(QStringLiteral("dd/MM/yyyy"))); }

namespace {

enum class Tok { End, LParen, RParen, Cmp, String, Number, Ident, And, Or, Not, Like, Is, Null };
enum class CmpOp { Eq, Ne, Lt, Le, Gt, Ge };

struct Token {
  Tok kind = Tok::End;
  QString text;  // string contents, number text, identifier
  CmpOp op = CmpOp::Eq;
  qsizetype pos = 0;  // 1-based position in the text, for messages
};

[[noreturn]] void fail(qsizetype pos, const QString& what) {
  // The message goes in with the last arg call, so a "%1" typed by the user inside it is not taken
  // for a placeholder.
  throw FilterError(QStringLiteral("Filtro inválido (posição %1): %2").arg(pos).arg(what).toStdString());
}

// Splits the text into tokens and closes the list with an End token. Each branch either moves i
// forward or throws, so the loop ends.
std::vector<Token> tokenize(const QString& s) {
  std::vector<Token> out;
  qsizetype i = 0;
  const qsizetype n = s.size();
  while (i < n) {
    const QChar c = s[i];
    if (c.isSpace()) {
      ++i;
      continue;
    }
    Token t;
    t.pos = i + 1;
    if (c == QLatin1Char('(')) {
      t.kind = Tok::LParen;
      ++i;
    } else if (c == QLatin1Char(')')) {
      t.kind = Tok::RParen;
      ++i;
    } else if (c == QLatin1Char('=') || c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('!')) {
      t.kind = Tok::Cmp;
      // At the end of the text d is a null character, which matches none of the two-character
      // operators.
      const QChar d = i + 1 < n ? s[i + 1] : QChar();
      // '=' stands alone, so "==" yields two comparison tokens and the parser rejects the second
      // as an operand.
      if (c == QLatin1Char('=')) {
        t.op = CmpOp::Eq;
        i += 1;
      } else if (c == QLatin1Char('<') && d == QLatin1Char('>')) {
        t.op = CmpOp::Ne;
        i += 2;
      } else if (c == QLatin1Char('!') && d == QLatin1Char('=')) {
        t.op = CmpOp::Ne;
        i += 2;
      } else if (c == QLatin1Char('<') && d == QLatin1Char('=')) {
        t.op = CmpOp::Le;
        i += 2;
      } else if (c == QLatin1Char('>') && d == QLatin1Char('=')) {
        t.op = CmpOp::Ge;
        i += 2;
      } else if (c == QLatin1Char('<')) {
        t.op = CmpOp::Lt;
        i += 1;
      } else if (c == QLatin1Char('>')) {
        t.op = CmpOp::Gt;
        i += 1;
      } else {
        fail(t.pos, QStringLiteral("operador desconhecido"));
      }
    } else if (c == QLatin1Char('\'')) {
      t.kind = Tok::String;
      ++i;
      bool closed = false;
      while (i < n) {
        if (s[i] == QLatin1Char('\'')) {
          // A doubled quote is one quote of the contents and does not close the string. This test
          // must come before the closing one: '''' reads as a single quote, while '' is an empty
          // string.
          if (i + 1 < n && s[i + 1] == QLatin1Char('\'')) {
            t.text += QLatin1Char('\'');
            i += 2;
            continue;
          }
          ++i;
          closed = true;
          break;
        }
        t.text += s[i++];
      }
      if (!closed) fail(t.pos, QStringLiteral("texto sem a aspa final"));
    } else if (c.isDigit()) {
      t.kind = Tok::Number;
      // Digits, with '.' or ',' between digits ("12,50", "12.50", "1.234,56").
      while (i < n && (s[i].isDigit() ||
                       ((s[i] == QLatin1Char('.') || s[i] == QLatin1Char(',')) && i + 1 < n && s[i + 1].isDigit())))
        t.text += s[i++];
    } else if (c == QLatin1Char('[')) {
      t.kind = Tok::Ident;
      // The first ']' ends the name. Bracketed names skip the keyword test below, so [NOT] or
      // [Data Venda] can name a field.
      const qsizetype close = s.indexOf(QLatin1Char(']'), i + 1);
      if (close < 0) fail(t.pos, QStringLiteral("nome de campo sem ']'"));
      t.text = s.mid(i + 1, close - i - 1).trimmed();
      i = close + 1;
    } else if (c.isLetter() || c == QLatin1Char('_')) {
      while (i < n && (s[i].isLetterOrNumber() || s[i] == QLatin1Char('_') || s[i] == QLatin1Char('$'))) t.text += s[i++];
      // Keywords are recognised in any case, while t.text keeps the spelling typed, for the field
      // lookup and the messages.
      const QString u = t.text.toUpper();
      if (u == QLatin1String("AND")) t.kind = Tok::And;
      else if (u == QLatin1String("OR")) t.kind = Tok::Or;
      else if (u == QLatin1String("NOT")) t.kind = Tok::Not;
      else if (u == QLatin1String("LIKE")) t.kind = Tok::Like;
      else if (u == QLatin1String("IS")) t.kind = Tok::Is;
      else if (u == QLatin1String("NULL")) t.kind = Tok::Null;
      else t.kind = Tok::Ident;
    } else if ((c == QLatin1Char('-') || c == QLatin1Char('+')) && i + 1 < n && s[i + 1].isDigit()) {
      // A signed number: the sign goes with the digits that follow.
      t.kind = Tok::Number;
      // The '+' is dropped and the '-' kept. Filters have no arithmetic, so a sign can only belong
      // to the number after it.
      if (c == QLatin1Char('-')) t.text += c;
      ++i;
      while (i < n && (s[i].isDigit() ||
                       ((s[i] == QLatin1Char('.') || s[i] == QLatin1Char(',')) && i + 1 < n && s[i + 1].isDigit())))
        t.text += s[i++];
    } else {
      fail(t.pos, QStringLiteral("caractere inesperado '%1'").arg(c));
    }
    out.push_back(std::move(t));
  }
  Token end;
  end.kind = Tok::End;
  // One past the last character, so "something is missing" messages point at the end of the text.
  end.pos = n + 1;
  out.push_back(end);
  return out;
}

// A side of a condition: a field of the row or a fixed value.
struct Operand {
  bool isField = false;
  int field = -1;
  SqlType type = SqlType::Unknown;
  int scale = 0;
  Value literal;
  // Tells 12 from '12': a number token already holds a decimal, while a quoted text still has to
  // be parsed when the field is numeric.
  bool literalIsNumber = false;
  QString literalText;  // as written
  qsizetype pos = 0;
};

enum class NodeKind { Or, And, Not, Compare, Like, IsNull };

struct Node {
  NodeKind kind = NodeKind::Compare;
  // Indexes into Impl::nodes and not pointers, because the vector may move its elements while the
  // parser adds more.
  int left = -1, right = -1;  // child nodes (Or, And, Not)
  Operand a, b;
  CmpOp op = CmpOp::Eq;
  bool negated = false;
  // A "like" with a fixed pattern: the pieces between the '%' signs and where the '%' stand.
  bool fixedPattern = false;
  std::vector<QString> pieces;
  bool anchoredStart = true, anchoredEnd = true;
};

bool isNumericType(SqlType t) {
  return t == SqlType::SmallInt || t == SqlType::Integer || t == SqlType::BigInt || t == SqlType::Decimal ||
         t == SqlType::Float || t == SqlType::Double;
}

bool isTextType(SqlType t) { return t == SqlType::Char || t == SqlType::VarChar || t == SqlType::TextBlob; }

QString textOf(const Value& v) { return v.kind() == Value::Kind::Text ? *v.get<QString>() : BrazilianText(v); }

// Only '%' is special; '_' is an ordinary character. "%silva%" gives one piece, free at both ends;
// "a%b" gives two, fixed at both ends. Empty parts are skipped, so "a%%b" equals "a%b".
void splitPattern(const QString& pattern, Node& n) {
  n.pieces.clear();
  n.anchoredStart = !pattern.startsWith(QLatin1Char('%'));
  n.anchoredEnd = !pattern.endsWith(QLatin1Char('%'));
  for (const QString& p : pattern.split(QLatin1Char('%'), Qt::SkipEmptyParts)) n.pieces.push_back(p);
}

bool likeMatch(const QString& text, const std::vector<QString>& pieces, bool anchoredStart, bool anchoredEnd,
               Qt::CaseSensitivity cs) {
  // No pieces means either an empty pattern, which matches only empty text, or one made of '%'
  // signs alone, which matches everything.
  if (pieces.empty()) return (anchoredStart && anchoredEnd) ? text.isEmpty() : true;
  qsizetype from = 0;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const QString& p = pieces[i];
    const bool first = i == 0;
    const bool last = i + 1 == pieces.size();
    // Tested before the start anchor so that a single piece without '%' is handled here, where it
    // must cover the whole text.
    if (last && anchoredEnd) {
      const qsizetype at = text.size() - p.size();
      // The end piece may not overlap what earlier pieces used: "ab%ba" on "aba" has from at 2 and
      // at equal to 1, so it fails.
      if (at < from) return false;
      if (first && anchoredStart && at != 0) return false;
      return QStringView(text).mid(at).compare(p, cs) == 0;
    }
    if (first && anchoredStart) {
      if (!text.startsWith(p, cs)) return false;
      from = p.size();
      continue;
    }
    // Taking the earliest occurrence leaves the most text for the pieces that follow, so no
    // backtracking is needed.
    const qsizetype at = text.indexOf(p, from, cs);
    if (at < 0) return false;
    from = at + p.size();
  }
  return true;
}

}  // namespace

struct FilterExpression::Impl {
  std::vector<Node> nodes;
  int root = -1;
  bool caseInsensitive = false;
  // Each field index once, in order of first appearance in the text.
  std::vector<int> fields;

  bool eval(int i, const ValueSource& valueOf) const {
    const Node& n = nodes[i];
    switch (n.kind) {
      case NodeKind::Or:
        return eval(n.left, valueOf) || eval(n.right, valueOf);
      case NodeKind::And:
        return eval(n.left, valueOf) && eval(n.right, valueOf);
      // Conditions give plain true or false, with no unknown state as in SQL. For a row where X is
      // NULL, "X = 1" is false, so "not X = 1" is true, although "X <> 1" is false.
      case NodeKind::Not:
        return !eval(n.left, valueOf);
      case NodeKind::IsNull: {
        const Value& v = n.a.isField ? valueOf(n.a.field) : n.a.literal;
        return v.isNull() != n.negated;
      }
      case NodeKind::Compare: {
        const Value& va = n.a.isField ? valueOf(n.a.field) : n.a.literal;
        const Value& vb = n.b.isField ? valueOf(n.b.field) : n.b.literal;
        // Comes before the operator is looked at, so even "<>" is false when a side is NULL. Only
        // "is null" finds such rows.
        if (va.isNull() || vb.isNull()) return false;
        const int c = CompareValues(va, vb, caseInsensitive);
        switch (n.op) {
          case CmpOp::Eq: return c == 0;
          case CmpOp::Ne: return c != 0;
          case CmpOp::Lt: return c < 0;
          case CmpOp::Le: return c <= 0;
          case CmpOp::Gt: return c > 0;
          case CmpOp::Ge: return c >= 0;
        }
        return false;
      }
      case NodeKind::Like: {
        const Value& va = n.a.isField ? valueOf(n.a.field) : n.a.literal;
        // Returns before the negation is applied, so a NULL value satisfies neither "like" nor
        // "not like".
        if (va.isNull()) return false;
        // Without regard to case, a pattern matches as a search does: the text and the pattern
        // folded (SearchFold.h), so "jose%" finds "JOSÉ".
        auto match = [this](const QString& text, const Node& p) {
          if (!caseInsensitive) return likeMatch(text, p.pieces, p.anchoredStart, p.anchoredEnd, Qt::CaseSensitive);
          std::vector<QString> folded;
          // Pieces are folded after the split, and the text in the same way, so a case-sensitive
          // match of the two is enough.
          folded.reserve(p.pieces.size());
          for (const QString& piece : p.pieces) folded.push_back(FoldedForSearch(piece));
          return likeMatch(FoldedForSearch(text), folded, p.anchoredStart, p.anchoredEnd, Qt::CaseSensitive);
        };
        bool m;
        if (n.fixedPattern) {
          m = match(textOf(va), n);
        } else {
          // Without a fixed pattern, b is a field, and its value has to be split anew for each
          // row.
          const Value& vb = valueOf(n.b.field);
          if (vb.isNull()) return false;
          Node tmp;
          splitPattern(textOf(vb), tmp);
          m = match(textOf(va), tmp);
        }
        return m != n.negated;
      }
    }
    return false;
  }
};

namespace {

// One method per level of precedence: or, and, then not with parentheses, then single conditions.
// It keeps references to the resolver and the Impl, so both must outlive it.
class Parser {
 public:
  Parser(std::vector<Token> toks, const FilterExpression::FieldResolver& resolve, FilterExpression::Impl& out)
      : t_(std::move(toks)), resolve_(resolve), out_(out) {}

  int parse() {
    const int root = parseOr();
    // Catches leftovers after a complete condition, such as "A = 1 B = 2", which would otherwise
    // be ignored.
    if (peek().kind != Tok::End) fail(peek().pos, QStringLiteral("esperado o fim do filtro"));
    return root;
  }

 private:
  // Neither this nor take checks bounds. That holds because End closes the list and a rule that
  // takes End by mistake fails at once instead of reading on.
  const Token& peek() const { return t_[p_]; }
  const Token& take() { return t_[p_++]; }

  int add(Node n) {
    // Children are added before their parent, so the index returned for the last node added is the
    // root of what was parsed so far.
    out_.nodes.push_back(std::move(n));
    return int(out_.nodes.size()) - 1;
  }

  // A run of operands joined by one operator: "a or b or c" (left to right).
  int parseJoined(Tok op, NodeKind kind, int (Parser::*operand)()) {
    int left = (this->*operand)();
    while (peek().kind == op) {
      take();
      Node n;
      n.kind = kind;
      n.left = left;
      n.right = (this->*operand)();
      // The node just built becomes the left side of the next one, so "a or b or c" turns into (a
      // or b) or c.
      left = add(std::move(n));
    }
    return left;
  }
  // Operands come from parseAnd, so "and" binds tighter: "A = 1 or B = 2 and C = 3" reads as A = 1
  // or (B = 2 and C = 3).
  int parseOr() { return parseJoined(Tok::Or, NodeKind::Or, &Parser::parseAnd); }
  int parseAnd() { return parseJoined(Tok::And, NodeKind::And, &Parser::parseUnary); }

  int parseUnary() {
    if (peek().kind == Tok::Not) {
      take();
      Node n;
      n.kind = NodeKind::Not;
      // Calls itself and not parseAnd, so "not A = 1 and B = 2" negates only A = 1. It also allows
      // "not not".
      n.left = parseUnary();
      return add(std::move(n));
    }
    if (peek().kind == Tok::LParen) {
      take();
      // Parentheses enclose whole conditions, not operands: "(A) = 1" fails because A lacks an
      // operator before the ')'.
      const int inner = parseOr();
      if (peek().kind != Tok::RParen) fail(peek().pos, QStringLiteral("falta ')'"));
      take();
      return inner;
    }
    return parseCondition();
  }

  Operand parseOperand() {
    const Token& t = take();
    Operand o;
    o.pos = t.pos;
    switch (t.kind) {
      case Tok::Ident: {
        const FilterExpression::FieldRef f = resolve_(t.text);
        // A negative index is how the resolver reports an unknown name.
        if (f.index < 0) fail(t.pos, QStringLiteral("campo '%1' não encontrado").arg(t.text));
        o.isField = true;
        o.field = f.index;
        o.type = f.type;
        o.scale = f.scale;
        if (std::find(out_.fields.begin(), out_.fields.end(), f.index) == out_.fields.end())
          out_.fields.push_back(f.index);
        return o;
      }
      case Tok::String:
        o.literal = Value(t.text);
        o.literalText = t.text;
        return o;
      case Tok::Number:
        o.literalIsNumber = true;
        o.literalText = t.text;
        o.literal = ParseText(t.text, SqlType::Decimal, 0);
        return o;
      case Tok::Null:
        return o;  // a NULL value: every comparison with it is false
      default:
        fail(t.pos, QStringLiteral("esperado um campo ou um valor"));
    }
  }

  // Reads a fixed value as the type of the field it is compared with.
  void bindLiteral(Operand& lit, const Operand& field) {
    // Two fields, two fixed values or a NULL have nothing to convert. Doing the rest once at
    // compile time spares each row from parsing the literal again.
    if (lit.isField || !field.isField || lit.literal.isNull()) return;
    const SqlType type = field.type;
    if (type == SqlType::Unknown) return;
    try {
      if (isTextType(type)) {
        // Uses the written text and not the decimal, so 0012 against a text field keeps its
        // leading zeros.
        lit.literal = Value(lit.literalText);
      } else if (isNumericType(type)) {
        // Numbers stay exact decimals: an integer field may be compared with 1,5.
        if (!lit.literalIsNumber) lit.literal = ParseText(lit.literalText, SqlType::Decimal, 0);
        // A literal that reads as NULL would make the condition false for every row, so it is
        // reported instead.
        if (lit.literal.isNull()) fail(lit.pos, QStringLiteral("valor vazio comparado com um número"));
      } else {
        lit.literal = ParseText(lit.literalText, type, field.scale);
        if (lit.literal.isNull()) fail(lit.pos, QStringLiteral("valor vazio"));
      }
    } catch (const ValueError& e) {
      // Adds the literal's position to a conversion error, which knows only the value.
      fail(lit.pos, QString::fromStdString(e.what()));
    }
  }

  // Keeps the meaning when the two sides change places: "5 < X" becomes "X > 5". Equality and
  // inequality read the same both ways.
  static CmpOp mirror(CmpOp op) {
    switch (op) {
      case CmpOp::Lt: return CmpOp::Gt;
      case CmpOp::Le: return CmpOp::Ge;
      case CmpOp::Gt: return CmpOp::Lt;
      case CmpOp::Ge: return CmpOp::Le;
      default: return op;
    }
  }

  int parseCondition() {
    Node n;
    n.a = parseOperand();
    const Token& t = take();
    if (t.kind == Tok::Is) {
      n.kind = NodeKind::IsNull;
      if (peek().kind == Tok::Not) {
        take();
        n.negated = true;
      }
      if (take().kind != Tok::Null) fail(t.pos, QStringLiteral("esperado 'is null' ou 'is not null'"));
      return add(std::move(n));
    }
    if (t.kind == Tok::Not || t.kind == Tok::Like) {
      if (t.kind == Tok::Not) {
        if (take().kind != Tok::Like) fail(t.pos, QStringLiteral("esperado 'not like'"));
        n.negated = true;
      }
      n.kind = NodeKind::Like;
      // Checked before parseOperand, which would accept NULL as a value with an empty text and so
      // turn it into an empty pattern.
      if (peek().kind == Tok::Null) fail(peek().pos, QStringLiteral("'like' com NULL"));
      n.b = parseOperand();
      if (!n.b.isField) {
        n.fixedPattern = true;
        // Split once here; eval reuses the pieces for each row.
        splitPattern(n.b.literalText, n);
      }
      return add(std::move(n));
    }
    if (t.kind != Tok::Cmp) fail(t.pos, QStringLiteral("esperado um operador de comparação"));
    n.kind = NodeKind::Compare;
    n.op = t.op;
    n.b = parseOperand();
    // Brings the field to the left, because bindLiteral below takes the literal first and the
    // field second. With fields on both sides nothing is swapped.
    if (!n.a.isField && n.b.isField) {
      std::swap(n.a, n.b);
      n.op = mirror(n.op);
    }
    bindLiteral(n.b, n.a);
    return add(std::move(n));
  }

  std::vector<Token> t_;
  std::size_t p_ = 0;
  const FilterExpression::FieldResolver& resolve_;
  FilterExpression::Impl& out_;
};

}  // namespace

FilterExpression::FilterExpression() = default;

FilterExpression FilterExpression::Compile(const QString& text, const FieldResolver& resolve, bool caseInsensitive) {
  FilterExpression fe;
  // Leaves d_ unset, which IsEmpty and Fields both test for.
  if (text.trimmed().isEmpty()) return fe;
  auto impl = std::make_shared<Impl>();
  impl->caseInsensitive = caseInsensitive;
  Parser parser(tokenize(text), resolve, *impl);
  impl->root = parser.parse();
  // Assigned only once parsing has succeeded; if it throws, no half-built tree gets out.
  fe.d_ = std::move(impl);
  return fe;
}

bool FilterExpression::IsEmpty() const { return !d_ || d_->root < 0; }

bool FilterExpression::Matches(const ValueSource& valueOf) const {
  if (IsEmpty()) return true;
  return d_->eval(d_->root, valueOf);
}

const std::vector<int>& FilterExpression::Fields() const {
  // Gives an empty filter something lasting to return by reference.
  static const std::vector<int> none;
  return d_ ? d_->fields : none;
}

}  // namespace plat
