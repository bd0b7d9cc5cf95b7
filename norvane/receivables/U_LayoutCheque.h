#pragma once
// The page of one issued cheque on a bank's pre-printed form: letter paper, 5 mm margins, one band
// 52.4 mm high and 205.8 mm wide at the top-left margin with the amount, the amount in words, the
// payee, the town and the date at the bank's positions (millimetres from the band's corner, left
// edge of each text). The amount in words is never cut: a line wider than the band wraps.
#include <QDate>
#include <QString>

#include "platform/data/Decimal.h"
#include "platform/print/LayoutDocument.h"

// Left and top of each label in the band; the town's fixed width.
struct TPosicoesCheque {
  QPointF Valor, Extenso, Nominal, Cidade, Dia, Mes, Ano;
  double LarguraCidade = 0;
};

// What one cheque prints.
struct TDadosImpressaoCheque {
  plat::Decimal Valor;
  QDate DtEmissao;
  QString Nominal;
  QString Cidade;  // EMPRESA.CIDADE
};

// The words line: "(" + ValorPorExtenso + ")" followed by the first 95 - (length of the words)
// characters of the " X-X-..." filler (nothing when the words are 95 characters or longer).
QString LinhaExtensoCheque(const plat::Decimal& Valor);
// The issue date split as the form prints it: the day without leading zero, the month's name and
// the four-digit year.
struct TDataCheque {
  QString Dia, Mes, Ano;
};
TDataCheque SeparaDataCheque(const QDate& Data);

// The band's size and margins.
inline constexpr double MargemCheque = 5.0;
inline constexpr double AlturaBandaCheque = 52.4;
inline constexpr double LarguraBandaCheque = 205.8;

plat::LayoutDocument DocumentoCheque(const TPosicoesCheque& Posicoes, const TDadosImpressaoCheque& Dados,
                                     const QString& Titulo);
