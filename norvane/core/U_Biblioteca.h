#pragma once
// Shared routines of every form and printout: numbers and money the Brazilian way (decimal comma),
// money typed by users read back, amounts in words for receipts, promissory notes and vouchers,
// dates in words, padding and cutting of fixed-width text for dot-matrix printouts, the monthly
// interest of an overdue bill and a few percentage routines. Plain functions without state.
//
// Texts are QString: a Latin-1 letter such as "Ç" or "Ã" is one character, and every position and
// length below counts characters (from 1 where a position is named).
// Money is plat::Decimal. A division keeps EscalaDeCalculo decimals, rounded half away from zero.
#include <QDate>
#include <QString>

#include "platform/data/Decimal.h"

// The same library's taxpayer-number, bar-code, price-letter and scrambler routines, and the
// register-form routines (save, navigation buttons, editing test, colours): a form that includes
// this unit has them all.
#include "norvane/core/U_Codificacao.h"
#include "norvane/core/U_Documentos.h"
#include "norvane/core/U_RotinasCadastro.h"

// Decimals kept by the routines that divide (Percentual, RegraDeTres, CalculaJuros).
inline constexpr int EscalaDeCalculo = 10;

// ---- Numbers and money --------------------------------------------------------------------------

// The value rounded to `Decimais` decimals (half away from zero: 2,345 gives "2,35", -2,345 gives
// "-2,35"), right-aligned in at least 2 characters, no thousands separator, a decimal comma:
// 5 with 0 decimals gives " 5", 1234,5 with 2 gives "1234,50", -3 with 2 gives "-3,00". A value that
// rounds to zero is written without a minus sign.
QString FormataValor(const plat::Decimal& Valor, int Decimais);
// The same for a value kept as binary floating point (a DOUBLE column such as a typed percentage):
// read at its shortest decimal form (2.675 is 2,675) and then rounded as above. NaN or an infinity
// throws plat::DecimalError.
QString FormataValor(double Valor, int Decimais);

// The number typed in Brazilian form. From the right, the first "," or "." is the decimal point,
// later "." are thousands separators; every character other than digits, ",", "." and "-" is
// dropped. "R$ 1.234,56" gives 1234.56, "1.234" gives 1.234, "1,234.56" and a text without digits
// give 0.
plat::Decimal TextoParaValor(const QString& Texto);

// The smallest integer not below the value (3 for 2.1, -2 for -2.7).
plat::Decimal ArredondaParaCima(const plat::Decimal& Valor);
// Parte / Total x 100; 0 when Total is 0. Note the order: the total comes first.
plat::Decimal Percentual(const plat::Decimal& Total, const plat::Decimal& Parte);
// Valor x Taxa / 100, exact.
plat::Decimal ValorPercentual(const plat::Decimal& Valor, const plat::Decimal& Taxa);
// A / B x C; 0 when B is 0 (then A, a share of B, is 0 as well).
plat::Decimal RegraDeTres(const plat::Decimal& A, const plat::Decimal& B, const plat::Decimal& C);
// Interest of an overdue amount: TaxaMensal / 100 x Valor x days / 30, days = DataFinal - DataInicial,
// and 0 when DataFinal is before DataInicial (or a date is missing). The receivables pass the open
// amount, the due date (or the date interest was last computed), today and the monthly rate.
plat::Decimal CalculaJuros(const plat::Decimal& Valor, const QDate& DataInicial, const QDate& DataFinal,
                           const plat::Decimal& TaxaMensal);

// The amount in Portuguese words, in capitals, as receipts and promissory notes print it:
// "UM MIL E DUZENTOS E TRINTA E QUATRO REAIS E CINQUENTA E SEIS CENTAVOS". Without cents the text
// ends with a blank ("DOIS REAIS "); callers print it as it is. The amount is first rounded to cents
// as FormataValor does. Below one real only the cents are written ("CINQUENTA CENTAVOS"), zero is
// "ZERO REAIS ", a negative amount is "MENOS " and the words of its absolute value. Amounts up to
// 999 trillion; a larger one throws plat::DecimalError.
QString ValorPorExtenso(const plat::Decimal& Valor);

// ---- Dates --------------------------------------------------------------------------------------

// "DOMINGO", "SEGUNDA-FEIRA", ... "SÁBADO"; empty for a missing date.
QString DiaDaSemana(const QDate& Data);
// "Janeiro" ... "Dezembro"; empty outside 1-12.
QString NomeDoMes(int Mes);
// The month name of the date, as NomeDoMes.
QString MesPorExtenso(const QDate& Data);
// "5 de Março de 2024": the day without leading zero, the month name, the four-digit year; empty for
// a missing date.
QString DataPorExtenso(const QDate& Data);
// The days of that month (29 for February of a leap year); 0 outside 1-12.
int DiasDoMes(int Mes, int Ano);
// True when the day is the last day of its month; false for a date that does not exist.
bool EhUltimoDiaDoMes(int Dia, int Mes, int Ano);

// Whole months and remaining days between two dates, every month counted as 30 days.
struct TMesesDias {
  int Dias = 0;
  int Meses = 0;
};
// Meses = difference of the months (12 a year); when the day of Fim is smaller than the day of
// Inicio, one month less and Dias = 30 - day of Inicio + day of Fim, else the difference of the days.
TMesesDias DiferencaMesesDias(const QDate& Inicio, const QDate& Fim);

// ---- Texts --------------------------------------------------------------------------------------

// The first N characters (the whole text when shorter; empty for N below 1).
QString Esquerda(const QString& Texto, int N);
// The last N characters (the whole text when shorter; empty for N below 1).
QString Direita(const QString& Texto, int N);
// The characters after position N (the whole text for N below 1).
QString TextoAPartirDe(const QString& Texto, int N);
// The characters before the first occurrence of the character; the whole text when it is absent.
QString TextoAteCaractere(const QString& Texto, QChar Caractere);
// Modo "antes": the characters before the first occurrence; "depois": those after it (later
// occurrences included). An absent character gives the whole text for "antes" and empty for
// "depois"; any other mode or an empty text gives empty.
QString TextoAntesDepois(QChar Caractere, const QString& Texto, const QString& Modo);
// The text up to (not including) its N-th blank: its first N words; the whole text when it has fewer.
QString PrimeirasPalavras(int N, const QString& Texto);
// The text right-aligned in N columns with leading blanks; a longer text is cut to its first N.
QString AlinhaDireita(const QString& Texto, int N);
// The text padded with trailing blanks to N characters; a longer text is not cut.
QString EspacosADireita(int N, const QString& Texto);
// The text padded with leading "0" to N characters; a longer text is not cut.
QString ZerosAEsquerda(int N, const QString& Texto);
// Only the digits 0-9 of the text, in order.
QString SoNumeros(const QString& Texto);
// True when every character is a digit 0-9 (true for an empty text).
bool EhNumerico(const QString& Texto);
// True when the character occurs in the text.
bool ContemCaractere(QChar Caractere, const QString& Texto);
// True when a blank occurs among the first N characters (an incompletely typed masked CPF, CNPJ or
// phone shows its blank placeholders).
bool TemEspaco(const QString& Texto, int N);
// The text without any occurrence of the character.
QString RemoveCaractere(const QString& Texto, QChar Caractere);
// The text with every occurrence of De replaced by Para.
QString TrocaCaractere(const QString& Texto, QChar De, QChar Para);
// "(" before the first digit, ")" before the third, "-" before the seventh: "1133334444" gives
// "(11)3333-4444"; a shorter text gets only the marks that fall inside it.
QString FormataTelefone(const QString& Digitos);
