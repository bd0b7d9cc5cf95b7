/*
 * Turns a sales return into a one-page text voucher for the credit it gives the customer.
 * ImprimeCreditoDevolucao copies the return into the form's Credito record and calls Imprime,
 * which adds the company and the phone, has MontaCreditoDevolucao lay the record out and sends the
 * page to the preview or the printer. The layout function takes its data from the record alone, so
 * Credito must be complete before it runs.
 */
#include "norvane/sales/UImpCreditoDevolucao.h"

#include <QLocale>

#include "norvane/core/UConfigImpressora.h"
#include "norvane/core/U_Principal.h"
#include "norvane/sales/U_Devolucao.h"
#include "norvane/sales/U_ImpressaoPedido.h"
#include "platform/db/Connection.h"
#include "platform/print/TextDocument.h"

namespace {

using plat::TextStyle;
constexpr TextStyle k12 = TextStyle::cpi12();
constexpr TextStyle k12Negrito = TextStyle::cpi12(true);
constexpr TextStyle k10 = TextStyle::cpi10();
constexpr TextStyle kExpandido = TextStyle::expanded();

// One blank followed by 92 hyphens.
QString Regua() { return QStringLiteral(" ") + QString(92, QLatin1Char('-')); }

}  // namespace

plat::TextDocument MontaCreditoDevolucao(const TCreditoDevolucao& c) {
  plat::TextDocument d(PaginaTextoPedido());
  d.write(1, 14, c.NomeFantasia + QStringLiteral("  -  ") + c.TelefoneEmpresa, kExpandido);
  d.write(2, 1, Regua(), k12);
  d.write(3, 2, QStringLiteral(" DATA: ") + c.Data + QStringLiteral("        HORA ") + c.Hora, k12);
  d.write(4, 1, Regua(), k12);
  d.write(5, 2, QStringLiteral("CLIENTE: "), k12);
  // The cut at 40 characters keeps the name in columns 11 to 50, so it ends just before the phone
  // at column 51.
  d.write(5, 11, c.NomeCliente.left(40), k12Negrito);
  d.write(5, 51, QStringLiteral("FONE: ") + c.FoneCliente, k12);
  d.write(6, 1, Regua(), k12);
  // The frame of the date and customer block.
  for (int linha = 3; linha <= 6; ++linha) {
    d.write(linha, 1, QStringLiteral("|"), k12);
    d.write(linha, 94, QStringLiteral("|"), k12);
  }
  d.write(7, 19, QStringLiteral("C R E D I T O "), kExpandido);
  d.writeNumber(7, 51, c.Valor, MascaraValor, kExpandido);
  d.write(9, 2, QStringLiteral("CREDITO REFERENTE A DEVOLUCAO DO PEDIDO Nº"), k10);
  d.write(9, 54, c.NumeroPedido, k10);
  d.write(11, 51, QString(31, QLatin1Char('-')), k10);
  d.write(12, 51, QStringLiteral("          RESPONSAVEL          "), k10);
  d.write(14, 1, Regua(), k12);
  return d;
}

TFrmImpCreditoDevolucao::TFrmImpCreditoDevolucao(plat::Connection& Conexao, QWidget* parent)
    : plat::Form(parent), conexao_(Conexao) {
  setObjectName(QStringLiteral("FrmImpCreditoDevolucao"));
  setCaption(QStringLiteral("IMPRESSÃO DE CREDITOS DEVOLUCAO"));
}

void TFrmImpCreditoDevolucao::Imprime(int CdCliente) {
  const TEmpresaImpressao e = LeEmpresaImpressao(conexao_);
  Credito.NomeFantasia = e.NomeFantasia;
  Credito.TelefoneEmpresa = e.Telefone;
  // Cleared first because the query is skipped for a code of zero or less and may also find no
  // row; the phone of an earlier call would otherwise stay on the voucher.
  Credito.FoneCliente.clear();
  if (CdCliente > 0)
    if (const auto f = conexao_.queryOne("SELECT FIRST 1 FONE FROM FONE WHERE CDCLIENTE = :P ORDER BY CDFONE", {{"P", CdCliente}}))
      Credito.FoneCliente = (*f)[0].asString().trimmed();
  // Without a main form the switch cannot be read and the preview is chosen; the null test has to
  // stay first.
  const bool previa = !FrmPrincipal || FrmPrincipal->LeConfigUsa(QStringLiteral("Visualiza_Impressao_Pedido")) != QLatin1String("N");
  EnviaTexto(MontaCreditoDevolucao(Credito), previa ? TSaidaImpressao::Previa : TSaidaImpressao::Impressora,
             ImpressoraDoDocumento(QStringLiteral("PEDIDO/OS")));
}

void ImprimeCreditoDevolucao(plat::Connection& Conexao, const TDevolucao& d) {
  TFrmImpCreditoDevolucao f(Conexao);
  const QLocale local;  // the program's locale (pt_BR), not the workstation's
  f.Credito.NumeroPedido = QString::number(d.CdPedidoVenda);
  f.Credito.NomeCliente = d.NomeCliente;
  f.Credito.Data = local.toString(d.Data, QLocale::ShortFormat);
  f.Credito.Hora = local.toString(d.Hora, QLocale::ShortFormat);
  f.Credito.Valor = d.Total();
  f.Imprime(d.CdCliente);
}
