#pragma once
// The employee vouchers without a window: the texts of an assembled voucher (advance and gas), the
// gas value, the text receipt of 22 lines by 85 columns; and on the database the assembling of
// vouchers, their posting (one or the marked ones of a list, through LANCAVALES; the database
// moves the assembled row, raises the debt and debits the credit account), the repayment of a
// voucher in cash and its reversal. Each write is one unit.
#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "platform/data/Decimal.h"

namespace plat {
class ClientDataSet;
class Connection;
class TextDocument;
}  // namespace plat

class QWidget;

// "Vale do dia " + dd/mm/yy + " - " + the first 15 characters of the name.
QString DescricaoValeDoDia(const QDate& Hoje, const QString& Nome);
// The quantity + " Vales Gás" + " - " + the first 15 characters of the name.
QString DescricaoValeGas(int Quantidade, const QString& Nome);
// QUANTVALETRANS x CONFIGURACAO.VALVALETRANSP, to the cent.
plat::Decimal ValorValeGas(int Quantidade, const plat::Decimal& ValorUnitario);
// "RECEBIMENTO VALES " + the first 13 characters of the name (a repayment in cash).
QString DescricaoRecebimentoVale(const QString& Nome);

// What the receipt of a voucher prints.
struct TReciboVale {
  QString RazaoSocial;
  QString NomeFantasia;
  QString Cidade;
  QString NomeFuncionario;
  QDate DtVale;
  plat::Decimal Valor;
};
// One receipt page of the text printer (22 x 85): company at column 10 (a reprint at 20), title,
// declaration with the value and its words, city and date in words, the signature line and the
// employee's name centred on column 41.
void ImprimeReciboVale(plat::TextDocument& Pagina, const TReciboVale& Recibo, bool Reimpressao);
// The receipts printed one page each on the text printer chosen in its setup dialog (title
// "IMPRESSÃO DE VALES FUNCIONARIOS"). False when the dialog is cancelled or the printer refuses
// (its message shown): the caller then marks nothing.
bool ImprimeRecibosVale(const std::vector<TReciboVale>& Recibos, bool Reimpressao, QWidget* Pai = nullptr);
// In place of the setup dialog and the printer (tests): receives the pages, answers whether printed.
using TImpressoraDeVales = std::function<bool(const plat::TextDocument& Paginas)>;
void DefineImpressoraDeVales(TImpressoraDeVales Impressora);

// The three lines of the page-layout receipt's text.
std::vector<QString> TextoReciboValePagina(const QString& Pagador, const plat::Decimal& Valor);

// ---- Database -----------------------------------------------------------------------------------

struct TValeAMontar {
  int CdFunc = 0;
  QDate DtVale;
  plat::Decimal Valor;
  QString Descricao;
};
// Assembles the vouchers in one unit (keys given by the database); their keys, in order.
std::vector<int> MontaVales(plat::Connection& Conexao, const std::vector<TValeAMontar>& Vales);

extern const QString MensagemSemRecurso;          // "Informe o Recurso que será débitado os vales "
extern const QString MensagemValeJaLancado;       // posted or deleted on another workstation
extern const QString MensagemValorMaiorQueDevido; // "O VALOR A DESCONTAR NÃO PODE SER MAIOR QUE O VALOR DEVIDO "
extern const QString MensagemValeAlterado;        // changed elsewhere since it was read
extern const QString MensagemValeJaDescontado;    // a reversal of a voucher already discounted

enum class TResultadoVale {
  Feito,
  SemRecurso,        // a credit account is required and none was given: nothing written
  JaLancado,         // posted (or deleted) elsewhere meanwhile: nothing written
  AcimaDoDevido,     // a repayment above the open balance plus 1,00
  Alterado,          // the voucher changed elsewhere since it was read
  JaDescontado,      // a reversal of a voucher already (partly) discounted or repaid
  FuncionarioPago,   // the employee is paid in the open payroll: his vouchers are frozen
  NaoEncontrado
};

// Posts one assembled voucher (with the credit account when the setting asks for one), in one
// unit, from the row as stored.
TResultadoVale LancaVale(plat::Connection& Conexao, int CdMontaVale, bool ExigeRecurso,
                         std::optional<int> NumContaCred);
// Posts the marked vouchers of a list ('N' assembled, 'S' printed) in one unit: the list's changes
// (its marks) are saved first, then LANCAVALES. A refusal rolls everything back and reaches the
// caller (the list keeps its changes).
TResultadoVale LancaValesMarcados(plat::Connection& Conexao, plat::ClientDataSet& Lista, const QString& Impresso,
                                  bool ExigeRecurso, std::optional<int> NumContaCred);
// Saves the changes of the lists (marks after a print run) in one unit.
bool GravaListasVales(plat::Connection& Conexao, const std::vector<plat::ClientDataSet*>& Listas);

// A repayment in cash: VALDESCONTADO grows (only while it still holds what was read), the debt
// falls and the cash book receives the credit (account 1, CDLCTO the voucher), in one unit. The
// amount may pass the open balance by at most 1,00.
TResultadoVale PagaVale(plat::Connection& Conexao, int CdVale, const plat::Decimal& ValDescontadoLido,
                        const plat::Decimal& Quantia, const QDate& Hoje, const QString& Nome);
// Deletes a posted voucher not yet discounted at all; the database restores the debt and the credit
// account.
TResultadoVale EstornaVale(plat::Connection& Conexao, int CdVale);
