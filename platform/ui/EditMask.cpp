/*
 * Parses a mask into slots, one for each position shown, and converts between stored values and
 * shown text by walking the slots. Only parse() builds them; the other members read them. The
 * index of a slot is also the index of its character in the shown text, which the counting and
 * position methods depend on. What counts as typed is decided in filled() alone. For telephones,
 * variants() lists the masks and fitting() picks one for a value.
 */
#include "platform/ui/EditMask.h"

namespace plat {

EditMask EditMask::parse(const QString& spec) {
  EditMask m;
  m.spec_ = spec;
  if (spec.isEmpty()) return m;
  // The two last fields are split off at unescaped ';'.
  std::vector<int> seps;
  for (int i = 0; i < spec.size(); ++i) {
    // Skips the character after a backslash, so an escaped ';' stays in the mask.
    if (spec[i] == '\\') {
      ++i;
      continue;
    }
    if (spec[i] == ';') seps.push_back(i);
  }
  QString mask = spec;
  // Counted from the end, so earlier separators remain mask text. In "(99)9999-9999;0;_" a is 13
  // and b is 15, which gives "0" for the literals and '_' for the blank. Only "0" turns the
  // storing of literals off, and nothing after the last ';' leaves the blank as '_'.
  if (seps.size() >= 2) {
    const int a = seps[seps.size() - 2], b = seps.back();
    mask = spec.left(a);
    const QString save = spec.mid(a + 1, b - a - 1).trimmed();
    m.saveLiterals_ = save != QLatin1String("0");
    if (b + 1 < spec.size()) m.blank_ = spec[b + 1];
  } else if (seps.size() == 1) {
    mask = spec.left(seps[0]);
    m.saveLiterals_ = spec.mid(seps[0] + 1).trimmed() != QLatin1String("0");
  }
  Case cs = Case::None;
  for (int i = 0; i < mask.size(); ++i) {
    const QChar c = mask[i];
    Slot s;
    s.charCase = cs;
    switch (c.unicode()) {
      case '>':
        // The pair ends the case change in either order; its second character is consumed here, or
        // it would start a case of its own.
        if (i + 1 < mask.size() && mask[i + 1] == '<') {
          cs = Case::None;
          ++i;
        } else {
          cs = Case::Upper;
        }
        continue;
      case '<':
        if (i + 1 < mask.size() && mask[i + 1] == '>') {
          cs = Case::None;
          ++i;
        } else {
          cs = Case::Lower;
        }
        continue;
      // This continue belongs to the loop: a mark that takes it adds no slot, so indexes count
      // shown positions only.
      case '!': continue;
      case '\\':
        if (i + 1 < mask.size()) s.literal = mask[++i];
        else continue;
        break;
      case '0': s.kind = Kind::Digit; s.required = true; break;
      case '9': s.kind = Kind::Digit; break;
      case '#': s.kind = Kind::DigitOrSign; break;
      case 'L': s.kind = Kind::Letter; s.required = true; break;
      case 'l': s.kind = Kind::Letter; break;
      case 'A': s.kind = Kind::AlphaNum; s.required = true; break;
      case 'a': s.kind = Kind::AlphaNum; break;
      case 'C': s.kind = Kind::Any; s.required = true; break;
      case 'c': s.kind = Kind::Any; break;
      case '_': s.literal = ' '; break;
      default: s.literal = c; break;
    }
    m.slots_.push_back(s);
  }
  return m;
}

QString EditMask::qtInputMask() const {
  if (slots_.empty()) return {};
  // Characters with a meaning in a Qt mask; a literal among them needs a backslash.
  static const QString qtMeta = QStringLiteral("AaNnXx90Dd#HhBb><!\\[]{};");
  QString out;
  Case cs = Case::None;
  for (const Slot& s : slots_) {
    // A Qt case mark holds until the next one, so it is written only where the case changes.
    // ">LL<ll" becomes ">AA<aa;_".
    if (s.charCase != cs) {
      out += s.charCase == Case::Upper ? '>' : s.charCase == Case::Lower ? '<' : '!';
      cs = s.charCase;
    }
    switch (s.kind) {
      case Kind::Literal:
        if (qtMeta.contains(s.literal)) out += '\\';
        out += s.literal;
        break;
      // The digits swap roles: in Qt 9 is the required digit and 0 the optional one, so "000"
      // becomes "999".
      case Kind::Digit: out += s.required ? '9' : '0'; break;
      case Kind::DigitOrSign: out += '#'; break;
      case Kind::Letter: out += s.required ? 'A' : 'a'; break;
      case Kind::AlphaNum: out += s.required ? 'N' : 'n'; break;
      case Kind::Any: out += s.required ? 'X' : 'x'; break;
    }
  }
  out += ';';
  out += blank_;
  return out;
}

bool EditMask::accepts(const Slot& s, QChar c) {
  switch (s.kind) {
    case Kind::Literal: return c == s.literal;
    case Kind::Digit: return c.isDigit();
    case Kind::DigitOrSign: return c.isDigit() || c == '+' || c == '-';
    case Kind::Letter: return c.isLetter();
    case Kind::AlphaNum: return c.isLetterOrNumber();
    case Kind::Any: return !c.isNull();
  }
  return false;
}

QChar EditMask::applyCase(const Slot& s, QChar c) {
  if (s.charCase == Case::Upper) return c.toUpper();
  if (s.charCase == Case::Lower) return c.toLower();
  return c;
}

bool EditMask::filled(const Slot& s, QChar c) const {
  // A space counts as empty whatever the blank character is, and so does the blank character
  // itself, even in a slot that takes any character.
  return s.kind != Kind::Literal && c != blank_ && c != ' ' && !c.isNull();
}

QString EditMask::displayFromValue(const QString& value) const {
  QString out;
  if (slots_.empty()) return value;
  // Reading by position needs every literal at its own index; one mismatch, or a value too short
  // to reach a literal, falls back to filling in order. With the fixed-line mask, "1133334444"
  // fails at '(' and is shown as "(11)3333-4444".
  bool positional = saveLiterals_ && !value.isEmpty();
  if (positional) {
    for (size_t i = 0; i < slots_.size(); ++i) {
      if (slots_[i].kind == Kind::Literal && (int(i) >= value.size() || value[int(i)] != slots_[i].literal)) {
        positional = false;
        break;
      }
    }
  }
  if (positional) {
    for (size_t i = 0; i < slots_.size(); ++i) {
      const Slot& s = slots_[i];
      if (s.kind == Kind::Literal) {
        out += s.literal;
      } else {
        const QChar c = int(i) < value.size() ? value[int(i)] : QChar();
        out += (!c.isNull() && c != ' ' && accepts(s, c)) ? applyCase(s, c) : blank_;
      }
    }
    return out;
  }
  int v = 0;
  for (const Slot& s : slots_) {
    if (s.kind == Kind::Literal) {
      out += s.literal;
      continue;
    }
    while (v < value.size() && !accepts(s, value[v])) ++v;
    // Each character is used at most once, and those refused by this slot are gone for the later
    // ones too. With "99-99;0;_", "12.3" is shown as "12-3_".
    out += v < value.size() ? applyCase(s, value[v++]) : blank_;
  }
  return out;
}

bool EditMask::isBlank(const QString& display) const {
  for (size_t i = 0; i < slots_.size() && int(i) < display.size(); ++i)
    if (filled(slots_[i], display[int(i)])) return false;
  return true;
}

QString EditMask::valueFromDisplay(const QString& display) const {
  if (slots_.empty()) return display;
  // Tested first, or an untouched field with stored literals would save its punctuation.
  if (isBlank(display)) return {};
  QString out;
  for (size_t i = 0; i < slots_.size(); ++i) {
    const Slot& s = slots_[i];
    const QChar c = int(i) < display.size() ? display[int(i)] : QChar();
    if (s.kind == Kind::Literal) {
      if (saveLiterals_) out += s.literal;
    } else if (filled(s, c)) {
      out += applyCase(s, c);
    } else {
      // A gap keeps its place, so with literals stored "(1_)3333-4444" is saved as "(1 )3333-4444"
      // and can be read back by position.
      out += ' ';
    }
  }
  while (out.endsWith(' ')) out.chop(1);
  return out;
}

bool EditMask::isComplete(const QString& display) const {
  for (size_t i = 0; i < slots_.size(); ++i) {
    const Slot& s = slots_[i];
    // A text shorter than the mask counts as empty in the positions it lacks.
    if (s.required && !filled(s, int(i) < display.size() ? display[int(i)] : QChar())) return false;
  }
  return true;
}

int EditMask::inputLength() const {
  int n = 0;
  for (const Slot& s : slots_) n += s.kind != Kind::Literal;
  return n;
}

int EditMask::filledCount(const QString& display) const {
  return filledBefore(display, int(slots_.size()));
}

int EditMask::filledBefore(const QString& display, int position) const {
  int n = 0;
  for (int i = 0; i < int(slots_.size()) && i < position && i < display.size(); ++i) n += filled(slots_[i], display[i]);
  return n;
}

QString EditMask::filledChars(const QString& display) const {
  QString out;
  for (int i = 0; i < int(slots_.size()) && i < display.size(); ++i)
    if (filled(slots_[size_t(i)], display[i])) out += display[i];
  return out;
}

bool EditMask::filledFromStart(const QString& display) const {
  bool gap = false;
  for (size_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].kind == Kind::Literal) continue;
    const bool f = int(i) < display.size() && filled(slots_[i], display[int(i)]);
    // A filled position after an empty one settles it, as in "(1_)3___-____".
    if (f && gap) return false;
    if (!f) gap = true;
  }
  return true;
}

int EditMask::positionAfterInput(int n) const {
  int seen = 0;
  for (size_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].kind == Kind::Literal) continue;
    // Literals before the next input position are stepped over: in "(99)9999-9999" n = 2 gives 4,
    // past the ')'. When n reaches the number of input positions, the result is the length, 13
    // here.
    if (seen == n) return int(i);
    ++seen;
  }
  return int(slots_.size());
}

namespace {
// The phone mask of the fixed line and the one of a mobile, written as the forms write them.
QString kFixo() { return QStringLiteral("(99)9999-9999"); }
QString kCelular() { return QStringLiteral("(99)99999-9999"); }
}  // namespace

QString PhoneMask(bool saveLiterals) {
  return kFixo() + (saveLiterals ? QStringLiteral(";1;_") : QStringLiteral(";0;_"));
}

std::vector<EditMask> EditMask::variants(const QString& spec) {
  std::vector<EditMask> out{parse(spec)};
  // The text must end or go on with ';' here, so a longer mask with the same beginning keeps a
  // single variant. The tail is copied to the mobile mask unchanged.
  if (spec == kFixo() || spec.startsWith(kFixo() + QLatin1Char(';'))) {
    out.push_back(parse(kCelular() + spec.mid(kFixo().size())));
  }
  return out;
}

int EditMask::fitting(const std::vector<EditMask>& masks, const QString& value) {
  if (masks.size() < 2) return 0;
  // The characters a mask's input positions take: letters and digits (a phone's digits).
  int chars = 0;
  for (QChar c : value) chars += c.isLetterOrNumber();
  // Relies on the masks being ordered smallest first. Punctuation was not counted, so both ways of
  // storing work: 10 digits give index 0, 11 give 1. A value too long for all of them gets the
  // last.
  for (size_t i = 0; i < masks.size(); ++i)
    if (masks[i].inputLength() >= chars) return int(i);
  return int(masks.size()) - 1;
}

}  // namespace plat
