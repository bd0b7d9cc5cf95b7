/*
 * Lays out the cash journal on letter paper from texts that are already formatted. The page
 * heading is set as a callback on the sheet before the first row is written; the rows, a rule and
 * the four balances follow. No balance is calculated or checked here.
 */
#include "norvane/receivables/UImpCxContabil.h"

#include "norvane/receivables/U_ImpressaoFinanceiro.h"

plat::LayoutDocument TFrmImpCxContabil::Documento() const {
  TFolhaRelatorio f(QStringLiteral("Caixa"), plat::PageSetup::letter());
  const plat::LayoutFont normal = TFolhaRelatorio::Fonte(8);
  const plat::LayoutFont negrito = TFolhaRelatorio::Fonte(8, true);
  const double w = f.Largura();
  // Each column is a start and a width: receipts end at 82 + 25 = 107 and payments begin at 108.
  // The remarks take whatever is left after 162, so the sheet must be wider than that.
  const TColunaFolha cData{0, 20}, cHist{20, 62}, cRec{82, 25, plat::HAlign::Right}, cPag{108, 25, plat::HAlign::Right},
      cSaldo{134, 25, plat::HAlign::Right}, cObs{162, w - 162};
  // Captures by reference the fonts, columns and width declared above, so it may run only while
  // this method does; the sheet is local and ends with it.
  f.Cabecalho = [&](TFolhaRelatorio& p) {
    p.Centro(dados_.RazaoSocial, TFolhaRelatorio::Fonte(12, true), 8);
    p.Centro(QStringLiteral("CAIXA"), TFolhaRelatorio::Fonte(11, true), 7);
    // Pagina is the caller's text, the same in every heading of this document; when it is empty,
    // only the caption is printed.
    p.Linha({{{0, 60}, QStringLiteral("DATA INICIAL: ") + dados_.DataInicial},
             {{62, 60}, QStringLiteral("DATA FINAL: ") + dados_.DataFinal},
             {{w - 40, 40, plat::HAlign::Right}, QStringLiteral("PAGINA: ") + dados_.Pagina}},
            negrito, 6);
    p.Linha({{cData, QStringLiteral("DATA")},
             {cHist, QStringLiteral("HISTORICO")},
             {cRec, QStringLiteral("RECEBIMENTOS")},
             {cPag, QStringLiteral("PAGAMENTOS")},
             {cSaldo, QStringLiteral("SALDO")},
             {cObs, QStringLiteral("OBSERVAÇÃO")}},
            negrito);
    p.Regua(1);
  };
  for (const TLinhaCxContabil& l : dados_.Linhas)
    f.Linha({{cData, l.Data}, {cHist, l.Historico}, {cRec, l.Recebimentos}, {cPag, l.Pagamentos}, {cSaldo, l.Saldo},
             {cObs, l.Observacao}},
            normal);
  f.Regua();
  f.Valor(QStringLiteral("SALDO ANTERIOR"), dados_.SaldoAnterior, negrito);
  f.Valor(QStringLiteral("TOTAL ENTRADAS"), dados_.TotalEntradas, negrito);
  f.Valor(QStringLiteral("TOTAL SAIDAS"), dados_.TotalSaidas, negrito);
  f.Valor(QStringLiteral("SALDO ATUAL"), dados_.SaldoAtual, negrito);
  // Moves the finished document out of the local sheet instead of copying it.
  return std::move(f.Documento());
}
