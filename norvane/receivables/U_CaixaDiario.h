#pragma once
// The cash day. The shop works in cash days: one row of CAIXADIARIO per business date, open while
// its LANCADO is 'N'. Every money document (sales orders, quick sales, receipts, service orders,
// customer returns, cheque entry) takes the open day's date and is refused while no day is open.
// The database keeps at most one open day and one row per date.
//
// The open-day rule is CaixaAberto: the one query every money form runs. A form that refuses for
// want of an open day shows the warning MensagemSemCaixa(its moment) and writes nothing.
#include <QDate>
#include <QString>
#include <functional>
#include <optional>

namespace plat {
class ClientDataSet;
class Connection;
}  // namespace plat

// The query every form that dates money by the cash day holds.
extern const char* const Q_SELECIONA_CAIXAABERTO;
// An open row or a row of the date PDATA.
extern const char* const Q_CAIXAABERTO_OU_NADATA;

// The date of the open cash day; nullopt when no day is open. Without a connection the main
// window's database is used.
std::optional<QDate> CaixaAberto();
std::optional<QDate> CaixaAberto(plat::Connection& Conexao);

// When a form checks for the open day, and so how its refusal ends.
enum class TMomentoCaixa {
  Pedido,              // sales order and quick sale, on creation: "efetuar o pedido."
  Recebimentos,        // receipts, on creation: "efetuar Recebimentos."
  GerarPedido,         // customer return, before generating its order: "gerar o pedido."
  OrdemServico,        // service order, on creation: "efetuar a ordem de serviço."
  GravarOrdemServico,  // service order and its reprint, on save: "gravar a ordem de serviço."
  LancarCheque,        // before the cheque dialog of a service order: "lançar um cheque."
  Devolucao,           // customer return, on save: the return was not saved, open the day and save again
  EstornoRecebimento   // reversal of a receipt: not reversed, open the day and reverse again
};
// "Não existe caixa aberto! Abra o caixa antes de " followed by the moment's own words; for a
// customer return and a receipt's reversal, what was not done, why, and what to do.
QString MensagemSemCaixa(TMomentoCaixa Momento);

// The open day's date, or the warning of the moment and nullopt.
std::optional<QDate> ExigeCaixaAberto(TMomentoCaixa Momento);
std::optional<QDate> ExigeCaixaAberto(plat::Connection& Conexao, TMomentoCaixa Momento);

// The service-order windows, before saving or before their cheque dialog: with no open day, the
// warning of the moment, then the cash-day window opened modally as the main menu opens it, and
// the open day read again once it closes (nullopt when still none is open).
std::optional<QDate> ExigeCaixaAbertoOuAbreCaixa(plat::Connection& Conexao, TMomentoCaixa Momento);

// The reference date of the forms that read the open day without refusing (quotes, returned-order
// pickers, bill assembly): the open day, or today when none is open.
QDate DataReferenciaCaixa(plat::Connection& Conexao);

// The messages of opening a day.
extern const QString MensagemEscolhaDataCaixa;      // "Escolha a data do caixa!"
extern const QString MensagemCaixaDataFutura;       // the day chosen is after today
extern const QString MensagemCaixaAbertoOuNaData;   // "Existe um Caixa Aberto, ou Existe um caixa na data escolhida!"

// True when CAIXADIARIO has an open row or a row for the date.
bool ExisteCaixaAbertoOuNaData(plat::Connection& Conexao, const QDate& Data);

// Opens a new day for the date: the row with the eleven amounts at 0 and LANCADO 'N', stored at
// once. Refused (false, nothing written) when a day is open or the date already has a row, also
// when another workstation opened one between the check and the insert (the database refuses the
// second open day and the second row of a date). Errors other than that refusal reach the caller.
bool IniciaCaixa(plat::Connection& Conexao, const QDate& Data);

// What the day-closing fills in: the provisional totals of the selected day, computed into the
// list's current row (cached, never applied), and the two actions of the list's pop-up menu. The
// cash-day window leaves what is empty undone and its pop-up item disabled.
struct TServicosCaixa {
  std::function<void(plat::ClientDataSet& Tb_caixa)> CalculaValoresCaixa;
  std::function<void(plat::ClientDataSet& Tb_caixa)> EncerrarCaixaAberto;
  std::function<void(plat::ClientDataSet& Tb_caixa)> ImprimirResumodeCaixa;
};
TServicosCaixa& ServicosCaixa();
