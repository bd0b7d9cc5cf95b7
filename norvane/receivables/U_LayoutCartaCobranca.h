#pragma once
// The collection letters on the 66 x 99 text page: what the receivables-by-customer screen hands
// over (the customer, at most 15 items, the total), the company's address block, and the layout
// the duplicate letter and the order/OS letter share (they differ in three texts and in what an
// item shows). The screen's selection of the items is here too, so the screen only calls it.
#include <QDate>
#include <QString>
#include <optional>
#include <vector>

#include "platform/data/Decimal.h"

namespace plat {
class Connection;
class TextDocument;
struct TextPageSettings;
}  // namespace plat

struct TClienteCarta {
  QString NOME, ENDERECO, BAIRRO, CEP, CIDADE, ESTADO;
};

// The customer of the collection letters, handed over by the receivables screen before each letter.
extern TClienteCarta ClienteCartaCobranca;

struct TItemCarta {
  QString Documento;   // the duplicate number, or the OS number (else the order number)
  QDate Vencimento;
  plat::Decimal Valor; // the duplicate's VALOR, or the note's FALTA
};

// The letter's input: filled by the receivables screen (or from the rows, below).
struct TDadosCarta {
  TClienteCarta Cliente;
  std::vector<TItemCarta> Itens;  // in the caller's order; the 16th on is not printed
  plat::Decimal Total;
};

struct TEmpresaCarta {
  QString RAZAOSOCIAL, ENDERECO, BAIRRO, CEP, CIDADE, UF, TELEFONE;
};
TEmpresaCarta LeEmpresaCarta(plat::Connection& Conexao);

enum class TTipoCarta { Duplicatas, PedidosOS };

// The text-report settings of both letters (66 lines, 99 columns, 6 lpi, 12 cpi, Epson, accents
// transliterated, the preview's caption and title).
plat::TextPageSettings PaginaCartaCobranca();

// Writes the letter from line 1 of the current page.
void EscreveCartaCobranca(plat::TextDocument& Documento, TTipoCarta Tipo, const TDadosCarta& Dados,
                          const TEmpresaCarta& Empresa, const QDate& Hoje);

// The most items a letter holds.
constexpr int MaximoItensCarta = 15;

// What the receivables screen hands over, read from the rows: the customer's address, the open
// items due up to DataFinal in the letter's order and the total of what is still open. nullopt with
// Recusa set when there are more than 15 items (the screen's message).
std::optional<TDadosCarta> DadosCartaCobranca(plat::Connection& Conexao, TTipoCarta Tipo, int CdCliente,
                                              const QDate& DataFinal, QString* Recusa = nullptr);

class QWidget;
// The letter as a text report: written, previewed, and printed when the user asks from the
// preview. False when the printer refused it (after its error box).
bool ImprimeCartaCobranca(TTipoCarta Tipo, const TDadosCarta& Dados, const TEmpresaCarta& Empresa,
                          QWidget* Pai = nullptr);
