#pragma once
// Coded texts: the cost price written in letters, so that an order can show or print it without the
// customer reading it, and the reversible scrambler of the database credentials kept in
// PASSNORVANE.INI. Plain functions without state (the scrambler's fillers are random).
//
// The price key is a word of 10 letters, CONFIGURACAO.CRIPTOGRAFIA_PRECOCUSTO: its letter 1 stands for
// the digit 1, ... letter 9 for 9, letter 10 for 0. Coded prices live in text columns such as
// PEDIDOVENDA.PRECOCUSTO_CRIPT and PRODUTO.PRECOCUSTO_CRIPTOGRAFADO.
#include <QString>

#include "platform/data/Decimal.h"

// The price written by FormataValor with two decimals, each digit replaced by its letter of the key
// ("," "." and "-" kept): 10,50 under "ABCDEFGHIJ" gives "AJ,EJ". A digit whose letter the key lacks
// (a key shorter than 10, such as an unset one) is written as the digit itself.
QString CodificaPreco(const QString& Chave, const plat::Decimal& Valor);
// The price back from its letters: "," "." and "-" stay, each other character becomes its position
// in the key (10 becomes "0"), and the result is read by TextoParaValor. A digit that is not in the
// key stays as it is (a price coded under a short key); any other character not in the key becomes
// -1, which spoils the number (usually 0).
plat::Decimal DecodificaPreco(const QString& Texto, const QString& Chave);
// The position (1-10) of the letter in the key, its last position when it occurs more than once,
// -1 when it does not occur.
int PosicaoNaChave(QChar Letra, const QString& Chave);

// Modo "C" scrambles: every character of the printable range "!" to "~" is shifted along that range
// (wrapping round), the blank and every other character stand for themselves, and three random
// letters or digits go before and three after. Any other mode (callers pass "D") unscrambles: the
// three first and three last characters are dropped and the shift is undone. Scrambling twice gives
// two texts that unscramble to the same one.
QString EmbaralhaTexto(const QString& Texto, const QString& Modo);
