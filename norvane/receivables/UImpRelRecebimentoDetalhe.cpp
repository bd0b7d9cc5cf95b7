/*
 * Builds the detailed receipt report by walking the receipts in the order given. Each receipt
 * becomes a bold line, followed by smaller indented lines for the duplicates and then the orders
 * it paid. The page heading and the six closing totals come from the two functions shared with the
 * plain layout, so both reports stay alike there.
 */
#include "norvane/receivables/UImpRelRecebimentoDetalhe.h"

#include "norvane/receivables/U_ImpressaoFinanceiro.h"

namespace {
QString Data(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }
}  // namespace

plat::LayoutDocument TFrmImpRelRecebimentoDetalhe::Documento(const TDadosRelRecebimento& d) {
  TFolhaRelatorio f(QStringLiteral("RECEBIMENTO DE CLIENTE DETALHADO"));
  const plat::LayoutFont normal = TFolhaRelatorio::Fonte(8);
  const plat::LayoutFont negrito = TFolhaRelatorio::Fonte(8, true);
  const auto dir = plat::HAlign::Right;
  const TColunaFolha cData{0, 22}, cPgto{24, 22}, cTipo{48, 50}, cValor{100, 25, dir};
  f.Cabecalho = [&](TFolhaRelatorio& p) {
    CabecalhoRelRecebimento(p, d, QStringLiteral("RECEBIMENTO DE CLIENTE DETALHADO"), true);
    p.Linha({{cData, QStringLiteral("DT RECEBTO")}, {cPgto, QStringLiteral("DT PGTO")},
             {cTipo, QStringLiteral("TIPO PGTO")}, {cValor, QStringLiteral("VALOR")}},
            negrito);
    p.Regua();
  };
  // Columns of the indented lines, laid out apart from the receipt's own columns. Duplicates and
  // orders share them, so numbers, dates and amounts line up between the two kinds of line.
  const TColunaFolha iRotulo{10, 32}, iNumero{44, 30}, iRotulo2{76, 22}, iData{100, 22}, iRotulo3{124, 14},
      iValor{138, 22, dir}, iRotulo4{162, 14}, iFalta{176, 22, dir};
  for (const TLinhaRelRecebimento& l : d.Linhas) {
    f.Linha({{cData, Data(l.Data)}, {cPgto, Data(l.DtPagamento)}, {cTipo, l.Tipo}, {cValor, Valor2(l.Valor)}}, negrito,
            5);
    for (const TDuplicataPagaRecebimento& p : l.Duplicatas)
      f.Linha({{iRotulo, QStringLiteral("Duplicata ->")}, {iNumero, p.Numero}, {iRotulo2, QStringLiteral("DT VENCTO")},
               {iData, Data(p.Vencimento)}, {iRotulo3, QStringLiteral("VALOR")}, {iValor, Valor2(p.ValorPago)},
               {iRotulo4, QStringLiteral("FALTA")}, {iFalta, Valor2(p.Falta)}},
              normal, 4.5);
    // An order line leaves out the labels and the outstanding amount, as TPedidoPagoRecebimento
    // carries no such value. Order 12 with service order 7 prints as "12 - 7".
    for (const TPedidoPagoRecebimento& p : l.Pedidos)
      f.Linha({{iRotulo, QStringLiteral("Pedido - O.S. ->")}, {iNumero, p.Pedido + QStringLiteral(" - ") + p.OrdemServico},
               {iData, Data(p.Data)}, {iValor, Valor2(p.ValorPago)}},
              normal, 4.5);
  }
  TotaisRelRecebimento(f, d);
  return std::move(f.Documento());
}
