#pragma once
// The bank-billing rules of the duplicates window, outside any window: what goes from a wallet
// (CARTEIRADUPLICATA), an assignor account (CEDENTEDUPLICATA) and a duplicate row into the boleto
// layer's title, the wallet's running counter of nosso números, the stored nosso número given back
// to the title, the next remittance number of bank 237 and the proposed remittance file name.
#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/boleto/gbTitulo.h"

namespace plat {
class Connection;
class Record;
}  // namespace plat

// A refusal of the billing rules, with the message the window shows.
class CobrancaError : public std::runtime_error {
 public:
  explicit CobrancaError(const QString& Mensagem) : std::runtime_error(Mensagem.toStdString()) {}
  QString Mensagem() const { return QString::fromUtf8(what()); }
};

// The counter read as a number plus one, written in digits left-padded with '0' to the width it had
// (0000000009 gives 0000000010; 999 gives 1000, never cut). An empty or non-digit counter is refused.
QString AvancaNossoNumero(const QString& Contador);

// A stored nosso número given back to the title: its check digit (the last character) dropped from
// a value of 12 or 18 characters; nothing for any other length.
std::optional<QString> NossoNumeroSemDigito(const QString& Armazenado);

// The title's assignor from the assignor account row and the wallet row.
void PreencheCedente(gb::TgbTitulo& Titulo, const plat::Record& Cedente, const plat::Record& Carteira);

// The title's drawee, amounts, dates and instructions from a duplicate row (with the bill's customer:
// NOME, TIPO, ENDERECO, ENDER_NUMERO, BAIRRO, CIDADE, ESTADO, CEP, CPF_CNPJ, NUMDUPLICATA, VALOR,
// DTVENCIMENTO) and the wallet row, `Hoje` being the day the title is filled. `Instrucao` is the
// instruction line (the window's edit, which may differ from the stored one).
void PreencheTitulo(gb::TgbTitulo& Titulo, const plat::Record& Linha, const plat::Record& Carteira,
                    const QString& Instrucao, const QDate& Hoje);

// Takes the wallet's current counter and stores it advanced, by a conditional update on the value
// read (re-read and retried when another workstation advanced it first): two boletos never get the
// same number. Runs inside the caller's transaction when one is open. Returns the counter taken.
QString ReservaNossoNumero(plat::Connection& Conexao, int CdCarteira);

// The next remittance number of bank 237: the stored one is returned and the column advanced by
// one, on the settings row locked by the update itself.
int PegaNumeroSeqArquivoRemessaBradesco(plat::Connection& Conexao);

// The proposed remittance file name in the folder `Pasta` (joined with the system's separator) for the day: bank 237 "CB" + day + month + "01.REM",
// any other bank "CBR" + day + month + ".01"; when the name exists already, the day's next sequence
// ("02.REM", ".02" ...).
QString NomeArquivoRemessa(const QString& Pasta, int CodigoBanco, const QDate& Dia,
                           const std::function<bool(const QString&)>& Existe);

namespace gb {
class TgbCobranca;
}

// The duplicates of bills with their bill, customer and wallet, as the billing lists show them: the
// first six columns are the exported ones (number, value, due date, issue date, customer, type).
// `Onde` is the condition of the list (with its :parameters); the order is the duplicate's number and
// then the bill's assembly date.
QString SqlDuplicatasCobranca(const QString& Onde);

// A title with the creation defaults of the duplicates window (register occurrence, no acceptance,
// commercial duplicate, the company issues it, the general payment place): every duplicate gets a
// fresh one, so nothing of the previous one carries over.
gb::TgbTitulo NovoTitulo();

// The title of a duplicate's boleto as printed: assignor, drawee and terms from the rows, the nosso
// número given, the account as assignor code with its digit and, for bank 237, its payment place.
gb::TgbTitulo TituloDoBoleto(const plat::Record& Linha, const plat::Record& Cedente, const plat::Record& Carteira,
                             const QString& NossoNumero, const QString& Instrucao, const QDate& Hoje);

// The title of a duplicate in a remittance: the stored nosso número without its digit, the assignor
// code of the account row. A stored value of neither 12 nor 18 characters is refused naming the
// duplicate.
gb::TgbTitulo TituloDaRemessa(const plat::Record& Linha, const plat::Record& Cedente, const plat::Record& Carteira,
                              const QString& Instrucao, const QDate& Hoje);

// Checks that the boleto layer can make the title's digit, bar code and (for a remittance) the
// payer's inscription; a refusal names the duplicate.
void ConfereTitulo(const gb::TgbTitulo& Titulo, bool ParaRemessa);

enum class TResultadoBoleto { Impresso, NaoImpresso, JaImpresso };

// One boleto of a duplicate still to print: the title is checked with the wallet's current counter
// (a refusal writes nothing), the counter is reserved in a unit of its own (retried on an update
// conflict), the boleto previewed; only when the user printed is the duplicate marked printed with
// the nosso número and its digit, the wallet and the account - and only while it is still
// unprinted (another workstation may have printed it meanwhile: JaImpresso). A boleto closed
// unprinted leaves the duplicate to print; its reserved number stays unused.
TResultadoBoleto ImprimeBoletoDuplicata(plat::Connection& Conexao, const plat::Record& Linha, const plat::Record& Cedente,
                                        const plat::Record& Carteira, const QString& Instrucao, const QDate& Hoje,
                                        const std::function<bool(const gb::TgbTitulo&)>& Visualiza,
                                        QString* NossoNumeroGravado = nullptr);

// The next remittance file number of an assignor account: for bank 237 the settings' counter
// (PegaNumeroSeqArquivoRemessaBradesco), for every other bank the account's own
// CEDENTEDUPLICATA.NUMSEQARQREMESSA (an empty one counts as 1); the value returned, the column
// advanced by one on the row the update locks.
int TomaNumeroArquivoRemessa(plat::Connection& Conexao, int CdCedente, int CodigoBanco);

// A duplicate of a remittance as its list showed it.
struct TDuplicataRemessa {
  int CdDuplicata = 0;
  QString NumDuplicata;
  QString NossoNumero;  // as stored, with its digit
};

// The message of a duplicate changed by another workstation since its list was read.
QString MensagemRemessaDesatualizada(const QString& NumDuplicata);

// A remittance refused because a duplicate is no longer as its list showed it.
class ERemessaDesatualizada : public CobrancaError {
 public:
  explicit ERemessaDesatualizada(const QString& NumDuplicata)
      : CobrancaError(MensagemRemessaDesatualizada(NumDuplicata)), NumDuplicata(NumDuplicata) {}
  QString NumDuplicata;
};

// Writes a remittance of one assignor account as one unit: the account's next file number taken
// (TomaNumeroArquivoRemessa, for every bank and every file), each duplicate marked sent only while
// it is as the list showed it (printed with its nosso número and not sent; for a resend from the
// sent list, still sent), the file written whole, then the commit. A duplicate changed elsewhere
// throws ERemessaDesatualizada with nothing stored and no file; a write error rolls everything
// back; a failed commit removes the file written. A unit that met another workstation's lock runs
// again.
void GravaRemessa(plat::Connection& Conexao, gb::TgbCobranca& Cobranca, const std::vector<TDuplicataRemessa>& Duplicatas,
                  int CdCedente, int CodigoBanco, bool Reenvio);
