/*
 * Lays out the cash summary of one day and shows it in a preview. ImprimirResumodeCaixaClick takes
 * the date of the selected row, has MontaResumoCaixa work out the figures, and builds a
 * TFrmImpAbreFechaCaixa from them. Documento then writes the page from top to bottom, so the order
 * of its calls is the order on paper. The amounts and totals come from TResumoCaixa; no sums are
 * done here.
 */
#include "norvane/receivables/UImpAbreFechaCaixa.h"

#include "norvane/receivables/U_ImpressaoFinanceiro.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/sys/Clock.h"

// The object keeps its own data and printing time, so each call of Documento gives the same page.
TFrmImpAbreFechaCaixa::TFrmImpAbreFechaCaixa(TResumoCaixa Resumo, QString RazaoSocial, QDateTime Impressao)
    : resumo_(std::move(Resumo)), razao_(std::move(RazaoSocial)), impressao_(std::move(Impressao)) {}

plat::LayoutDocument TFrmImpAbreFechaCaixa::Documento() const {
  const TResumoCaixa& r = resumo_;
  TFolhaRelatorio f(QStringLiteral("Resumo de Caixa"));
  const plat::LayoutFont normal = TFolhaRelatorio::Fonte(10);
  const plat::LayoutFont negrito = TFolhaRelatorio::Fonte(10, true);
  const plat::LayoutFont destaque = TFolhaRelatorio::Fonte(10, true, true);
  // The money kinds of a block, each summed into "* TOTAL ENTRADAS", then its other payment forms.
  auto especies = [&](const plat::Decimal& dinheiro, const plat::Decimal& cheque, const plat::Decimal& debito,
                      const plat::Decimal& credito, const std::vector<TOutraFormaPag>& outras) {
    // The asterisk marks the four fixed kinds as part of the "* TOTAL ENTRADAS" line below. The
    // forms in outras are printed without it, to show that they are not in that total.
    const QString asterisco = QStringLiteral("*");
    f.Valor(QStringLiteral("DINHEIRO"), Reais(dinheiro), normal, asterisco);
    f.Valor(QStringLiteral("CHEQUE"), Reais(cheque), normal, asterisco);
    f.Valor(QStringLiteral("CARTÃO DÉBITO"), Reais(debito), normal, asterisco);
    f.Valor(QStringLiteral("CARTÃO CRÉDITO"), Reais(credito), normal, asterisco);
    for (const TOutraFormaPag& o : outras) f.Valor(o.DESCRICAO, Reais(o.TOTAL), normal);
  };

  f.Centro(razao_, TFolhaRelatorio::Fonte(12, true), 8);
  // Sales block.
  f.Centro(QStringLiteral("RELATÓRIO DO CAIXA - ") + r.Data.toString(QStringLiteral("dd/MM/yyyy")), negrito, 7);
  f.Linha({{{f.Largura() - 60, 60, plat::HAlign::Right},
            QStringLiteral("Impressão ") + impressao_.date().toString(QStringLiteral("dd/MM/yyyy")) +
                QStringLiteral("  Horário ") + impressao_.time().toString(QStringLiteral("HH:mm:ss"))}},
          TFolhaRelatorio::Fonte(8), 5);
  f.Regua();
  f.Linha({{{10, 100}, QStringLiteral("VENDAS DO DIA")}}, negrito, 6);
  // Sales on credit carry no asterisk, unlike the money kinds that follow.
  f.Valor(QStringLiteral("A PRAZO"), Reais(r.APrazo), normal);
  especies(r.VendaDinheiro, r.VendaCheque, r.VendaDebito, r.VendaCredito, r.VendaOutras);
  // Receipts block.
  f.Valor(QStringLiteral("TOTAL VENDAS"), Reais(r.TotalVendas()), negrito);
  f.Regua();
  f.Linha({{{10, 100}, QStringLiteral("RECEBIMENTO DO DIA")}}, negrito, 6);
  especies(r.RecDinheiro, r.RecCheque, r.RecDebito, r.RecCredito, r.RecOutras);
  // Summary.
  f.Valor(QStringLiteral("TOTAL RECEBIMENTO"), Reais(r.TotalRecebimento()), negrito);
  f.Regua();
  f.Linha({{{10, 100}, QStringLiteral("PAGAMENTOS DO DIA")}}, negrito, 6);
  // The two asterisks point to "** TOTAL PAGAMENTOS" further down, which prints the same
  // r.Pagamentos.
  f.Valor(QStringLiteral("TOTAL PAGAMENTO"), Reais(r.Pagamentos), normal, QStringLiteral("**"));
  f.Espaco(4);
  f.Valor(QStringLiteral("* TOTAL ENTRADAS"), Reais(r.TotalEntradas()), normal, {}, true);
  f.Valor(QStringLiteral("** TOTAL PAGAMENTOS"), Reais(r.Pagamentos), normal, {}, true);
  f.Valor(QStringLiteral("SALDO DO DIA"), Reais(r.SaldoDoDia()), destaque, {}, true);
  f.Espaco(3);
  f.Valor(QStringLiteral("SALDO ANTERIOR"), Reais(r.SaldoAnterior), normal, {}, true);
  // Printed a second time on purpose of reading: first it closes the day's entries and payments,
  // here it stands between the previous balance and the current one.
  f.Valor(QStringLiteral("SALDO DO DIA"), Reais(r.SaldoDoDia()), normal, {}, true);
  f.Valor(QStringLiteral("SALDO GERAL ATUAL"), Reais(r.SaldoGeralAtual()), destaque, {}, true);
  // The sheet is local and not used again, so its document is moved out.
  return std::move(f.Documento());
}

void TFrmImpAbreFechaCaixa::Preview() const {
  MostraRelatorioFinanceiro(QStringLiteral("TFrmImpAbreFechaCaixa"), Documento());
}

// FIRST 1 without an ORDER BY takes whichever row the database returns first, so the name is only
// certain while EMPRESA has a single row.
QString RazaoSocialEmpresa(plat::Connection& Conexao) {
  return Conexao.scalar("SELECT FIRST 1 RAZAOSOCIAL FROM EMPRESA").asString();
}

void ImprimirResumodeCaixaClick(plat::Connection& Conexao, plat::ClientDataSet& Tb_caixa) {
  // Without a current row there is no DATA to read, so the click does nothing and shows no
  // message.
  if (!Tb_caixa.Active() || Tb_caixa.IsEmpty()) return;
  const QDate data = Tb_caixa.FieldByName(QStringLiteral("DATA")).AsDate();
  TFrmImpAbreFechaCaixa(MontaResumoCaixa(Conexao, data), RazaoSocialEmpresa(Conexao), plat::Clock::Now()).Preview();
}
