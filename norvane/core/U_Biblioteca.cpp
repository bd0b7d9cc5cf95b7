/*
 * Helpers for amounts, dates and texts that keep no state between calls. Amounts are computed in
 * decimal arithmetic, with multiplication done before division so that rounding happens once, at
 * the end. Writing an amount in words goes through its formatted text: the value is rounded to
 * cents, formatted with a comma, then read in groups of three digits from the right. The date and
 * text helpers mostly answer unusable input with an empty text, zero or false.
 */
#include "norvane/core/U_Biblioteca.h"

#include <array>

using plat::Decimal;
using plat::Rounding;

namespace {

// Accepts only the ASCII digits, since digito subtracts the code of '0' and would give wrong
// indexes for digits of other scripts.
bool ehDigito(QChar c) { return c >= u'0' && c <= u'9'; }

// ---- Amount in words ----------------------------------------------------------------------------

const std::array<QString, 10> kUnidades = {"",      "UM",   "DOIS", "TRES", "QUATRO",
                                           "CINCO", "SEIS", "SETE", "OITO", "NOVE"};
const std::array<QString, 10> kDezenas = {"",          "DEZ",      "VINTE",   "TRINTA",  "QUARENTA",
                                          "CINQUENTA", "SESSENTA", "SETENTA", "OITENTA", "NOVENTA"};
const std::array<QString, 10> kDezADezenove = {"DEZ",    "ONZE",      "DOZE",      "TREZE",   "QUATORZE",
                                               "QUINZE", "DEZESSEIS", "DEZESSETE", "DEZOITO", "DEZENOVE"};
// "CEM" serves only the exact hundred; palavrasDoGrupo replaces it with "CENTO" when tens or units
// follow.
const std::array<QString, 10> kCentenas = {"",           "CEM",        "DUZENTOS",  "TREZENTOS",
                                           "QUATROCENTOS", "QUINHENTOS", "SEISCENTOS", "SETECENTOS",
                                           "OITOCENTOS", "NOVECENTOS"};
// Scale words of the groups left of the units group: thousands, millions, billions, trillions.
const std::array<QString, 4> kEscalaSingular = {" MIL", " MILHÃO", " BILHÃO", " TRILHÃO"};
const std::array<QString, 4> kEscalaPlural = {" MIL", " MILHÕES", " BILHÕES", " TRILHÕES"};

int digito(QChar c) { return c.unicode() - u'0'; }

// Words of a group of one to three digits ("000" and "0" give nothing).
QString palavrasDoGrupo(const QString& grupo) {
  const int n = grupo.size();
  // Digits are taken from the right, so "5", "05" and "005" give the same words.
  const int u = digito(grupo[n - 1]);
  const int t = n >= 2 ? digito(grupo[n - 2]) : 0;
  const int h = n == 3 ? digito(grupo[0]) : 0;
  QString r;
  if (t == 1) {
    r = kDezADezenove[u];
  } else {
    r = kDezenas[t];
    // The joining word is needed when something non-zero stands to the left of the units. In "205"
    // the tens are zero but the hundreds are not, giving " E CINCO" here and "DUZENTOS E CINCO" at
    // the end.
    const bool haAntes = n == 3 ? (h != 0 || t != 0) : t != 0;
    if (haAntes && u != 0) r += " E ";
    r += kUnidades[u];
  }
  if (n == 3) {
    // This separator goes in only for non-zero tens, because with zero tens the units already
    // brought their own. "121" becomes "VINTE E UM", then " E VINTE E UM", then "CENTO E VINTE E
    // UM".
    if (h != 0 && t != 0) r.prepend(" E ");
    if (h != 0) r.prepend(h == 1 && (t != 0 || u != 0) ? QStringLiteral("CENTO") : kCentenas[h]);
  }
  return r;
}

QString centavosPorExtenso(int c1, int c2) {
  if (c1 == 0 && c2 == 0) return {};
  if (c1 == 0 && c2 == 1) return "UM CENTAVO";
  // From 10 to 19 one word covers both digits, so these cents are handled before the tens table is
  // used.
  if (c1 == 1) return kDezADezenove[c2] + " CENTAVOS";
  QString r = kDezenas[c1];
  if (c1 != 0 && c2 != 0) r += " E ";
  return r + kUnidades[c2] + " CENTAVOS";
}

// The words of a non-negative amount written with two decimals and no sign ("1234,56"), built from
// the right: cents, then the units group with the currency word, then thousands, millions, ...
QString extensoDoTexto(const QString& d) {
  // Drops the comma and the two decimals. "1234,56" leaves "1234", read as the groups "234" and
  // "1", and ends as "UM MIL E DUZENTOS E TRINTA E QUATRO REAIS E CINQUENTA E SEIS CENTAVOS".
  const QString inteiro = d.left(d.size() - 3);
  QString texto = centavosPorExtenso(digito(d[d.size() - 2]), digito(d[d.size() - 1]));

  int fim = inteiro.size();  // the group ends just before this position
  for (int escala = 0; fim > 0; ++escala) {
    const int inicio = std::max(0, fim - 3);
    const QString grupo = inteiro.mid(inicio, fim - inicio);
    const bool grupoZero = grupo.count(u'0') == grupo.size();
    const bool haMaisAEsquerda = inicio > 0;
    // The currency word is placed even when the units group is "000", so 2000,00 still reads "DOIS
    // MIL REAIS ".
    if (escala == 0) {
      if (!texto.isEmpty()) texto.prepend("E ");
      // The singular is for exactly one real in the whole part; more than one digit means at least
      // 10, because the text has no leading zeros.
      const bool maiorQueUm = inteiro.size() > 1 || digito(inteiro[0]) > 1;
      texto.prepend(maiorQueUm ? " REAIS " : " REAL ");
      texto.prepend(palavrasDoGrupo(grupo));
      if (grupo.size() == 3 && !grupoZero && haMaisAEsquerda) texto.prepend("E ");
    } else {
      // The scale words end at trillions, so a whole part of up to 15 digits can be written and a
      // 16th digit throws.
      if (escala > 4) throw plat::DecimalError("Valor grande demais para ser escrito por extenso");
      // The currency and scale words bring their own leading space; a space is added only when the
      // text so far begins with a number word or "E".
      if (!texto.isEmpty() && !texto.startsWith(u' ')) texto.prepend(u' ');
      // An empty group adds no scale word: in 1000000,00 the thousands contribute nothing, and
      // "MILHÃO" ends up right before the currency word.
      if (!grupoZero) {
        const bool um = grupo.toInt() == 1;
        texto.prepend(um ? kEscalaSingular[escala - 1] : kEscalaPlural[escala - 1]);
      }
      texto.prepend(palavrasDoGrupo(grupo));
      // Above the thousands no "E" is put in front of a group.
      if (grupo.size() == 3 && !grupoZero && escala == 1 && haMaisAEsquerda) texto.prepend("E ");
    }
    fim = inicio;
  }
  // "UM MILHÃO DE REAIS", "DOIS BILHÕES DE REAIS": the "DE" goes in front of the currency word that
  // follows the scale word directly.
  texto.replace("ÕES REAIS", "ÕES DE REAIS");
  texto.replace("ÃO REAIS", "ÃO DE REAIS");
  return texto;
}

}  // namespace

// ---- Numbers and money --------------------------------------------------------------------------

QString FormataValor(const Decimal& Valor, int Decimais) {
  if (Decimais < 0) Decimais = 0;
  QString s = QString::fromStdString(Valor.toFixed(Decimais));
  s.replace(u'.', u',');
  // Only a single character is padded: 5 with no decimals gives " 5", while longer texts stay
  // whole.
  return s.rightJustified(2, u' ');
}

QString FormataValor(double Valor, int Decimais) {
  // Repeated here because the conversion below already uses the number of decimals.
  if (Decimais < 0) Decimais = 0;
  return FormataValor(Decimal::fromDouble(Valor, Decimais, Rounding::HalfAwayFromZero), Decimais);
}

Decimal TextoParaValor(const QString& Texto) {
  QString numero;
  bool temPonto = false;
  // Reading from the right makes the last mark the decimal one and lets earlier points drop out as
  // thousands separators: "1.234,56" is parsed as 1234.56. A lone point is therefore decimal, so
  // "1.234" is a little over one. Other characters, such as a currency sign, are ignored.
  for (int i = Texto.size() - 1; i >= 0; --i) {
    const QChar c = Texto[i];
    if (c == u',' || c == u'.') {
      if (!temPonto) {
        temPonto = true;
        numero.prepend(u'.');
      } else if (c == u',') {
        numero.prepend(u',');  // a second decimal mark: the text is not a number
      }
    } else if (ehDigito(c) || c == u'-') {
      numero.prepend(c);
    }
  }
  const auto valor = Decimal::parse(numero.toStdString());
  // A text that cannot be parsed gives a default Decimal, not an error.
  return valor ? *valor : Decimal();
}

Decimal ArredondaParaCima(const Decimal& Valor) {
  const Decimal inteiro = Valor.rounded(0, Rounding::Truncate);
  // Truncation moves towards zero, so only a positive fraction needs the extra one: 2.1 gives 3,
  // and -2.1 gives -2.
  return inteiro < Valor ? inteiro + 1 : inteiro;
}

Decimal Percentual(const Decimal& Total, const Decimal& Parte) {
  // Returns early to avoid dividing by zero. Otherwise a part of 50 in a total of 200 gives 25.
  if (Total.isZero()) return Decimal();
  return (Parte * 100).divide(Total, EscalaDeCalculo, Rounding::HalfAwayFromZero);
}

Decimal ValorPercentual(const Decimal& Valor, const Decimal& Taxa) {
  const Decimal produto = Valor * Taxa;
  // Dividing by 100 needs at most two more decimals, so the result is exact: 12.5 times 0.3 is
  // 3.75, which gives 0.0375.
  return produto.divide(100, produto.scale() + 2, Rounding::HalfAwayFromZero);
}

Decimal RegraDeTres(const Decimal& A, const Decimal& B, const Decimal& C) {
  if (B.isZero()) return Decimal();
  // Finds the value that is to A as C is to B: with A 10, B 4 and C 6 the result is 15.
  return (A * C).divide(B, EscalaDeCalculo, Rounding::HalfAwayFromZero);
}

Decimal CalculaJuros(const Decimal& Valor, const QDate& DataInicial, const QDate& DataFinal,
                     const Decimal& TaxaMensal) {
  if (!DataInicial.isValid() || !DataFinal.isValid()) return Decimal();
  const qint64 dias = DataInicial.daysTo(DataFinal);
  // Equal dates, or a final date before the initial one, earn no interest.
  if (dias <= 0) return Decimal();
  // Simple interest, proportional to the days. A value of 1000 at a rate of 3 gives 30 over 30
  // days, that is 3 per cent, and 10 over 10 days.
  return (TaxaMensal * Valor * Decimal(static_cast<long long>(dias)))
      .divide(3000, EscalaDeCalculo, Rounding::HalfAwayFromZero);
}

QString ValorPorExtenso(const Decimal& Valor) {
  // Rounding comes before the tests for zero and sign, so -0.004 is written as zero and not as a
  // negative amount.
  const Decimal centavos = Valor.rounded(2, Rounding::HalfAwayFromZero);
  if (centavos.isZero()) return "ZERO REAIS ";
  if (centavos.sign() < 0) return "MENOS " + ValorPorExtenso(centavos.abs());
  const QString d = FormataValor(centavos, 2).trimmed();
  // Below one real there is no currency word: only the cents are written.
  if (d.startsWith(u'0')) return centavosPorExtenso(digito(d[d.size() - 2]), digito(d[d.size() - 1]));
  return extensoDoTexto(d);
}

// ---- Dates --------------------------------------------------------------------------------------

QString DiaDaSemana(const QDate& Data) {
  // QDate numbers Monday 1 ... Sunday 7.
  static const std::array<QString, 7> nomes = {"SEGUNDA-FEIRA", "TERÇA-FEIRA", "QUARTA-FEIRA", "QUINTA-FEIRA",
                                               "SEXTA-FEIRA",   "SÁBADO",      "DOMINGO"};
  if (!Data.isValid()) return {};
  return nomes[Data.dayOfWeek() - 1];
}

QString NomeDoMes(int Mes) {
  static const std::array<QString, 12> nomes = {"Janeiro", "Fevereiro", "Março",    "Abril",
                                                "Maio",    "Junho",     "Julho",    "Agosto",
                                                "Setembro", "Outubro",  "Novembro", "Dezembro"};
  if (Mes < 1 || Mes > 12) return {};
  return nomes[Mes - 1];
}

QString MesPorExtenso(const QDate& Data) { return Data.isValid() ? NomeDoMes(Data.month()) : QString(); }

QString DataPorExtenso(const QDate& Data) {
  if (!Data.isValid()) return {};
  return QString::number(Data.day()) + " de " + NomeDoMes(Data.month()) + " de " +
         QString::number(Data.year()).rightJustified(4, u'0');
}

int DiasDoMes(int Mes, int Ano) {
  if (Mes < 1 || Mes > 12) return 0;
  // The year matters for February: 29 days in 2024, 28 in 2023. Year 0 does not exist for QDate,
  // so it gives 0.
  return QDate(Ano, Mes, 1).daysInMonth();
}

bool EhUltimoDiaDoMes(int Dia, int Mes, int Ano) {
  const QDate data(Ano, Mes, Dia);
  // The last day is the one whose next day is numbered 1. A date that does not exist, such as 29
  // February 2023, gives false.
  return data.isValid() && data.addDays(1).day() == 1;
}

TMesesDias DiferencaMesesDias(const QDate& Inicio, const QDate& Fim) {
  TMesesDias r;
  r.Meses = (Fim.month() - Inicio.month()) + 12 * (Fim.year() - Inicio.year());
  if (Fim.day() >= Inicio.day()) {
    r.Dias = Fim.day() - Inicio.day();
  } else {
    // An incomplete last month is taken back and its days are counted on a 30-day month. From 20
    // January to 5 March the difference starts at 2 months and becomes 1 month and 30 - 20 + 5 =
    // 15 days.
    r.Meses -= 1;
    r.Dias = 30 - Inicio.day() + Fim.day();
  }
  return r;
}

// ---- Texts --------------------------------------------------------------------------------------

QString Esquerda(const QString& Texto, int N) { return N < 1 ? QString() : Texto.left(N); }

QString Direita(const QString& Texto, int N) { return N < 1 ? QString() : Texto.right(N); }

// N is the number of characters skipped: 2 on "ABCDE" gives "CDE". Below 1 the whole text comes
// back, unlike Esquerda and Direita, which give an empty one.
QString TextoAPartirDe(const QString& Texto, int N) { return N < 1 ? Texto : Texto.mid(N); }

QString TextoAteCaractere(const QString& Texto, QChar Caractere) {
  const qsizetype p = Texto.indexOf(Caractere);
  return p < 0 ? Texto : Texto.left(p);
}

QString TextoAntesDepois(QChar Caractere, const QString& Texto, const QString& Modo) {
  if (Texto.isEmpty()) return {};
  // Only the first occurrence splits, and the character itself goes to neither side: "a=b=c" gives
  // "a" before and "b=c" after. Without the character the whole text counts as before. A mode
  // other than the two below gives an empty text.
  const qsizetype p = Texto.indexOf(Caractere);
  if (Modo == u"antes") return p < 0 ? Texto : Texto.left(p);
  if (Modo == u"depois") return p < 0 ? QString() : Texto.mid(p + 1);
  return {};
}

QString PrimeirasPalavras(int N, const QString& Texto) {
  if (N < 1) return {};
  qsizetype p = -1;
  for (int i = 0; i < N; ++i) {
    // Words are counted by single spaces, and the cut falls just before the Nth: 2 on "UM DOIS
    // TRES" gives "UM DOIS". Two spaces in a row count twice. With fewer than N spaces the text
    // returns whole.
    p = Texto.indexOf(u' ', p + 1);
    if (p < 0) return Texto;
  }
  return Texto.left(p);
}

QString AlinhaDireita(const QString& Texto, int N) {
  if (N < 1) return {};
  // The last argument also cuts longer texts, keeping their beginning: "ABCDE" in 3 columns gives
  // "ABC".
  return Texto.rightJustified(N, u' ', true);
}

// A text longer than N is kept whole, here and in ZerosAEsquerda, so the result can exceed N
// characters.
QString EspacosADireita(int N, const QString& Texto) { return Texto.leftJustified(N, u' '); }

QString ZerosAEsquerda(int N, const QString& Texto) { return Texto.rightJustified(N, u'0'); }

QString SoNumeros(const QString& Texto) {
  QString r;
  for (QChar c : Texto)
    if (ehDigito(c)) r += c;
  return r;
}

// True for an empty text, since no character fails the test; a sign, a space or a decimal mark
// makes it false.
bool EhNumerico(const QString& Texto) {
  for (QChar c : Texto)
    if (!ehDigito(c)) return false;
  return true;
}

bool ContemCaractere(QChar Caractere, const QString& Texto) { return Texto.contains(Caractere); }

// Looks only at the first N characters; a space further on does not count.
bool TemEspaco(const QString& Texto, int N) { return N >= 1 && Texto.left(N).contains(u' '); }

QString RemoveCaractere(const QString& Texto, QChar Caractere) {
  QString r = Texto;
  r.remove(Caractere);
  return r;
}

QString TrocaCaractere(const QString& Texto, QChar De, QChar Para) {
  QString r = Texto;
  r.replace(De, Para);
  return r;
}

QString FormataTelefone(const QString& Digitos) {
  QString r;
  // Each mark is inserted before the digit that follows it, so partial numbers get only the marks
  // they have reached: "1133334444" gives "(11)3333-4444", "113" gives "(11)3" and "11" gives
  // "(11".
  for (int i = 0; i < Digitos.size(); ++i) {
    if (i == 0) r += u'(';
    if (i == 2) r += u')';
    if (i == 6) r += u'-';
    r += Digitos[i];
  }
  return r;
}
