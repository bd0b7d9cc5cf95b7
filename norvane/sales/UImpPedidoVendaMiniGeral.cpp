/*
 * Builds two narrow printouts as text, the order ticket and the customer's debit statement, and
 * sends each straight to the printer. ImprimePedidoMini and ImprimeDebitos gather the data and
 * settings, while MontaPedidoMini and MontaDebitos turn their arguments into a document on the
 * page set up by Configuracao. Both builders write downwards from a running line number, so
 * optional lines and tables of varying length push down what follows. LinhaDoTicket and
 * PrecoDoTicket share out the width of an order line between its fields.
 */
#include "norvane/sales/UImpPedidoVendaMiniGeral.h"

#include <algorithm>

#include "norvane/core/UConfigImpressora.h"
#include "norvane/core/U_Biblioteca.h"
#include "platform/data/ClientDataSet.h"
#include "platform/sys/Clock.h"

namespace {

using plat::TextStyle;

// As wide as kColunasTicket, and to be changed with it.
const QString kTracos = QString(42, QLatin1Char('-'));
constexpr TextStyle k10 = TextStyle::cpi10();
constexpr TextStyle k10Negrito = TextStyle::cpi10(true);
constexpr TextStyle k12 = TextStyle::cpi12();
constexpr TextStyle kExpandido = TextStyle::expanded();

// The page is 80 columns wide although the ticket uses 42, so the page settings do not hold the
// ticket to its width; the builder has to cut its own texts.
plat::TextPageSettings Configuracao(int Modo) {
  plat::TextPageSettings s;
  s.lines = 50;
  s.columns = 80;
  s.linesPerInch = 6;
  s.defaultPitch = plat::Pitch::Expanded;
  s.model = plat::printerModelFromCode(Modo);
  s.transliterate = true;
  s.title = QStringLiteral("IMPRESSÃO DE PEDIDOS");
  return s;
}

// Amounts right-aligned in their width; a wider amount is written whole.
QString Valor11(const plat::Decimal& v) { return FormataMascara(v).rightJustified(11, QLatin1Char(' ')); }

// The characters of a ticket line.
constexpr int kColunasTicket = 42;

// A line's row across the ticket: quantity in 5, unit in 4, the description, the unit price in 7
// and the total in 10. The description takes what the other fields leave (16 as a rule) and is the
// only field cut: a wide quantity or amount is written whole.
QString LinhaDoTicket(const TLinhaImpressao& x) {
  // A blank always parts a wide quantity from the unit and a wide total from the price.
  QString quantidade = EspacosADireita(5, x.Quantidade);
  // A quantity of five characters or more fills its field: "12,50" becomes "12,50 " and takes six
  // columns.
  if (!quantidade.endsWith(QLatin1Char(' '))) quantidade += QLatin1Char(' ');
  QString total = FormataMascara(x.ValorTotal).rightJustified(10, QLatin1Char(' '));
  // "12.345,67" still has a blank in front within 10 columns; "123.456,78" fills them, gets one
  // added and takes 11.
  if (!total.startsWith(QLatin1Char(' '))) total.prepend(QLatin1Char(' '));
  const QString antes = quantidade + EspacosADireita(4, Esquerda(x.Unidade.trimmed(), 3));
  const QString depois = TFrmImpPedidoVendaMiniGeral::PrecoDoTicket(x.ValorUnitario) + total;
  // As a rule 42 - 9 - 17 = 16, which matches the column titles. The text is cut to two less, here
  // 14, so that blanks part it from a price that fills its 7 columns.
  const int descricao = std::max(0, kColunasTicket - int(antes.size()) - int(depois.size()));
  return antes + EspacosADireita(descricao, Esquerda(x.Descricao, descricao - 2)) + depois;
}

}  // namespace

QString TFrmImpPedidoVendaMiniGeral::PrecoDoTicket(const plat::Decimal& Valor) {
  const QString m = FormataMascara(Valor);
  if (m.size() <= 7) return AlinhaDireita(m, 7);
  // "1.234,56" has 8 characters and fits as "1234,56". "12.345,67" still has 8 without the
  // separator and is returned whole; LinhaDoTicket then narrows the description from 16 to 15.
  const QString semMilhar = RemoveCaractere(m, QLatin1Char('.'));
  if (semMilhar.size() <= 7) return AlinhaDireita(semMilhar, 7);
  return semMilhar;
}

plat::TextDocument TFrmImpPedidoVendaMiniGeral::MontaPedidoMini(const TPedidoImpressao& P, const TEmpresaImpressao& E,
                                                                const TCabecalhoImpressao& C, int Modo) {
  plat::TextDocument pagina(Configuracao(Modo));
  // Every text within the ticket's width (the roll is that wide, whatever the page's columns).
  auto escreve = [&pagina](int Linha, int Coluna, const QString& Texto) {
    // Cuts by starting column: 42 characters from column 1, 37 from column 6.
    pagina.write(Linha, Coluna, Esquerda(Texto, kColunasTicket - Coluna + 1));
  };
  escreve(1, 1, E.NomeFantasia);
  escreve(2, 6, E.Telefone + QStringLiteral(" / ") + E.Fax);
  escreve(3, 1, kTracos);
  // Counts lines from here because the dependant's line is optional: the first order line falls on
  // 14 without it and on 15 with it.
  int l = 4;
  escreve(l++, 1, QStringLiteral("N. PED. : ") + QString::number(P.CdPedidoVenda));
  escreve(l++, 1,
          QStringLiteral("DATA    : ") + P.Data.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("  ") +
              P.Hora.toString(QStringLiteral("hh:mm")));
  escreve(l++, 1, QStringLiteral("OPER.   : ") + Esquerda(P.NomeFunc, 28));
  escreve(l++, 1, QStringLiteral("CLIENTE : ") + Esquerda(C.NomeCliente, 28));
  if (!P.NomeDependente.isEmpty()) escreve(l++, 1, QStringLiteral("DEPEND  : ") + Esquerda(P.NomeDependente, 28));
  escreve(l++, 1, QStringLiteral("FONE    : ") + C.Fone);
  escreve(l++, 1, QStringLiteral("ENDERECO: ") + C.Endereco);
  escreve(l++, 1, QStringLiteral("BAIRRO  : ") + C.Bairro);
  escreve(l++, 1, kTracos);
  escreve(l++, 1, QStringLiteral("QTD  UN  DESCRICAO       VL UNIT  VL TOTAL"));
  escreve(l++, 1, kTracos);
  // The row is built to the ticket's width; only a quantity and amounts wider than it could pass.
  for (const TLinhaImpressao& x : P.Itens) pagina.write(l++, 1, LinhaDoTicket(x));
  // The fixed lines below are offsets from s, the line after the last order line.
  const int s = l;
  escreve(s, 1, kTracos);
  escreve(s + 1, 1, QStringLiteral("SUB-TOTAL ") + Valor11(P.ValorTotal));
  escreve(s + 2, 1, QStringLiteral("DESCONTO  ") + Valor11(P.DescontoTotal));
  escreve(s + 3, 1, QStringLiteral("TOTAL     ") + Valor11(P.ValorCDesc));
  // From column 9 there are 34 characters left and the caption takes 17, so the payment form is
  // cut to 17.
  escreve(s + 4, 9, QStringLiteral("FORMA PAGAMENTO: ") + P.FormaPag);
  const std::pair<QString, const plat::Decimal*> valores[] = {
      {QStringLiteral("DINHEIRO: "), &P.ValorEmDinheiro}, {QStringLiteral("CHEQUE:   "), &P.ValorEmCheque},
      {QStringLiteral("CARTÃO:   "), &P.ValorEmCartao},   {QStringLiteral("A PRAZO:  "), &P.ValorEmNota},
      {QStringLiteral("TROCO:    "), &P.ValorEmTroco},
  };
  // Counts the optional lines written below the payment form, and every later line adds it. With
  // two positive amounts and two instalments, the title goes to s + 7, the instalments to s + 8
  // and s + 9, and the closing dashes to s + 10 with k at 5.
  int k = 0;
  for (const auto& [legenda, v] : valores) {
    if (v->sign() <= 0) continue;
    escreve(s + 5 + k, 1, legenda + Valor11(*v));
    ++k;
  }
  // The instalments under the amounts paid, one to a line.
  if (!P.Parcelas.empty()) {
    escreve(s + 5 + k++, 1, QStringLiteral("PARCELAS:"));
    for (const TParcelaImpressao& x : P.Parcelas) escreve(s + 5 + k++, 1, LinhaParcela(x, kColunasTicket));
  }
  escreve(s + 5 + k, 1, kTracos);
  escreve(s + 7 + k, 1, QStringLiteral("      _______________________________    "));
  escreve(s + 8 + k, 1, QStringLiteral("                 Assinatura              "));
  escreve(s + 10 + k, 1, QStringLiteral("----------< Sistema NORVANE >------------"));
  escreve(s + 11 + k, 1, QStringLiteral("******* NAO E DOCUMENTO FISCAL *********"));
  return pagina;
}

plat::TextDocument TFrmImpPedidoVendaMiniGeral::MontaDebitos(const TDebitosCliente& D, const TEmpresaImpressao& E,
                                                             const TCabecalhoImpressao& C, const QString& Operador,
                                                             const QDateTime& Agora, int Modo) {
  plat::TextDocument d(Configuracao(Modo));
  d.writeCentered(1, 9, E.NomeFantasia, kExpandido);
  d.write(2, 10, E.Telefone + QStringLiteral(" / ") + E.Fax, k10Negrito);
  d.write(3, 1, kTracos);
  d.write(4, 1,
          QStringLiteral("DATA    : ") + Agora.date().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("  ") +
              Agora.time().toString(QStringLiteral("hh:mm")),
          k10);
  d.write(5, 1, QStringLiteral("OPER.   : ") + Esquerda(Operador, 28), k10);
  d.write(6, 1, QStringLiteral("CLIENTE : ") + Esquerda(C.NomeCliente, 28), k10Negrito);
  d.write(7, 1, QStringLiteral("FONE    : ") + C.Fone, k10);
  d.write(8, 1, QStringLiteral("ENDERECO: ") + C.Endereco, k10);
  d.write(9, 1, QStringLiteral("BAIRRO  : ") + C.Bairro, k10);
  const int o = 10;
  d.write(o, 1, kTracos);
  d.write(o + 1, 2, QStringLiteral("PEDIDOS EM DÉBITO"), k10Negrito);
  d.write(o + 2, 2, QStringLiteral(" DATA        HORA   PEDIDO/OS   VALOR    DEPENDENTE   "), k10);
  d.write(o + 3, 1, kTracos);
  int l = o + 4;
  for (const TDebitoPedido& x : D.Pedidos)
    d.write(l++, 3,
            EspacosADireita(12, x.Data.toString(QStringLiteral("dd/MM/yyyy"))) +
                EspacosADireita(6, Esquerda(x.Hora.toString(QStringLiteral("hh:mm:ss")), 5)) + AlinhaDireita(x.Numero, 8) +
                Valor11(x.Falta) + QLatin1Char(' ') + Esquerda(x.Dependente, 15),
            k10);
  const int u = l;
  d.write(u, 1, kTracos);
  d.write(u + 2, 2, QStringLiteral("DUPLICATAS EM DÉBITO"), k10Negrito);
  d.write(u + 3, 2, QStringLiteral(" VENC.       Nº DUPL  VALOR     FALTA "), k10);
  d.write(u + 4, 1, kTracos);
  l = u + 5;
  for (const TDebitoDuplicata& x : D.Duplicatas)
    d.write(l++, 3,
            EspacosADireita(12, x.Vencimento.toString(QStringLiteral("dd/MM/yyyy"))) + EspacosADireita(7, x.Numero) +
                AlinhaDireita(FormataMascara(x.Valor), 8) + AlinhaDireita(FormataMascara(x.Falta), 10),
            k10);
  const int w = l;
  d.write(w, 1, kTracos);
  // The totals come from D and are not added up from the rows, so the caller must keep them in
  // step with the two lists.
  d.write(w + 1, 1, QStringLiteral("TOTAL   ") + Valor11(D.TotalPedidos + D.TotalDuplicatas), kExpandido);
  d.write(w + 2, 1, kTracos);
  d.write(w + 5, 1, QStringLiteral("----------< Sistema NORVANE >------------"), k12);
  // A lone dot five lines below the closing text makes this the last written line, so the blank
  // lines before it belong to the printout.
  d.write(w + 10, 1, QStringLiteral("."));
  return d;
}

void TFrmImpPedidoVendaMiniGeral::ImprimePedidoMini(plat::ClientDataSet& Pedido, plat::ClientDataSet& Itens) {
  // No typed lines are passed, and an order without lines still gets its ticket.
  const TPedidoImpressao p = LePedidoImpressao(conexao_, Pedido, &Itens, nullptr, Forma);
  EnviaTexto(MontaPedidoMini(p, LeEmpresaImpressao(conexao_), CabecalhoImpressao, ModoMiniImpressora()),
             TSaidaImpressao::Impressora, QString());
}

void TFrmImpPedidoVendaMiniGeral::ImprimeDebitos(const TDebitosCliente& Debitos) {
  // The user and the time are read here, which leaves MontaDebitos dependent on its arguments
  // alone.
  EnviaTexto(MontaDebitos(Debitos, LeEmpresaImpressao(conexao_), CabecalhoImpressao, NomeUsuarioLogado,
                          plat::Clock::Now(), ModoMiniImpressora()),
             TSaidaImpressao::Impressora, QString());
}
