/*
 * Lays out the report of payments received on landscape A4, one row for each entry of d.Linhas.
 * Documento gives the sheet a heading callback that calls CabecalhoRelRecebimento, writes the
 * rows, and ends with TotaisRelRecebimento. Row amounts are formatted here, while the totals
 * arrive as texts and are not compared with the rows.
 */
#include "norvane/receivables/UImpRelRecebimento.h"

#include "norvane/receivables/U_ImpressaoFinanceiro.h"

namespace {
// An invalid date gives an empty text, so an entry without a payment date leaves its cell blank.
QString Data(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }
}  // namespace

// Writes the lines above the column captions. With Detalhe the customer and tax number come from
// the receipt and appear only if ComCliente is set, so the heading is one line shorter without
// them; otherwise the Cliente and FormaPag texts share one line.
void CabecalhoRelRecebimento(TFolhaRelatorio& p, const TDadosRelRecebimento& d, const QString& Titulo, bool Detalhe) {
  const double w = p.Largura();
  const plat::LayoutFont negrito = TFolhaRelatorio::Fonte(8, true);
  p.Centro(d.RazaoSocial, TFolhaRelatorio::Fonte(12, true), 7);
  p.DataTituloHora(Titulo, d.Impressao);
  p.Linha({{{0, 60}, QStringLiteral("INICIO: ") + d.Inicio}, {{62, 60}, QStringLiteral("FINAL: ") + d.Final}}, negrito);
  if (Detalhe) {
    if (d.ComCliente)
      p.Linha({{{0, 150}, QStringLiteral("CLIENTE: ") + d.ClienteDoRecebimento},
               {{152, w - 152}, QStringLiteral("CPF/CNPJ: ") + d.CpfCnpj}},
              negrito);
    p.Linha({{{0, w}, QStringLiteral("FORMA PAG.: ") + d.FormaPag}}, negrito);
  } else {
    p.Linha({{{0, 150}, QStringLiteral("CLIENTE: ") + d.Cliente}, {{152, w - 152}, QStringLiteral("FORMA PAG. ") + d.FormaPag}},
            negrito);
  }
}

// Call it after the last row, as it continues from where the sheet stands.
void TotaisRelRecebimento(TFolhaRelatorio& f, const TDadosRelRecebimento& d) {
  const plat::LayoutFont negrito = TFolhaRelatorio::Fonte(9, true);
  f.Regua();
  f.Valor(QStringLiteral("TOTAL PAGAMENTO"), d.TotalPagamento, negrito);
  f.Valor(QStringLiteral("TOT. DESCONTOS"), d.TotalDescontos, negrito);
  f.Valor(QStringLiteral("TOT. JUROS"), d.TotalJuros, negrito);
  f.Valor(QStringLiteral("TOT. DINHEIRO"), d.TotalDinheiro, negrito);
  f.Valor(QStringLiteral("TOT. CHEQUE"), d.TotalCheque, negrito);
  f.Valor(QStringLiteral("TOT. CARTÃO"), d.TotalCartao, negrito);
}

plat::LayoutDocument TFrmImpRelRecebimento::Documento(const TDadosRelRecebimento& d) {
  TFolhaRelatorio f(QStringLiteral("RELATORIO DE RECEBIMENTO"), plat::PageSetup::a4(plat::Orientation::Landscape));
  const plat::LayoutFont normal = TFolhaRelatorio::Fonte(8);
  const plat::LayoutFont negrito = TFolhaRelatorio::Fonte(8, true);
  const auto dir = plat::HAlign::Right;
  // Start and width of each column, with a gap of at least 1 between neighbours: the type ends at
  // 72 and the value begins at 73. The last one ends at 256 + 21 = 277, which is why the page is
  // landscape.
  const TColunaFolha cData{0, 20}, cPgto{21, 20}, cTipo{42, 30}, cValor{73, 22, dir}, cCliente{97, 70},
      cDesconto{168, 20, dir}, cJuros{189, 20, dir}, cCheque{210, 22, dir}, cDinheiro{233, 22, dir}, cCartao{256, 21, dir};
  // Set before the first row is written. It refers to the local columns and fonts and to d, so it
  // is valid only until this method returns.
  f.Cabecalho = [&](TFolhaRelatorio& p) {
    CabecalhoRelRecebimento(p, d, QStringLiteral("RELATORIO DE RECEBIMENTO"), false);
    p.Linha({{cData, QStringLiteral("DT RECEBTO")}, {cPgto, QStringLiteral("DT PGTO")}, {cTipo, QStringLiteral("TIPO PGTO")},
             {cValor, QStringLiteral("VALOR")}, {cCliente, QStringLiteral("CLIENTE")},
             {cDesconto, QStringLiteral("DESCONTO")}, {cJuros, QStringLiteral("JUROS")},
             {cCheque, QStringLiteral("CHEQUE")}, {cDinheiro, QStringLiteral("DINHEIRO")},
             {cCartao, QStringLiteral("CARTÃO")}},
            negrito);
    p.Regua();
  };
  for (const TLinhaRelRecebimento& l : d.Linhas)
    f.Linha({{cData, Data(l.Data)}, {cPgto, Data(l.DtPagamento)}, {cTipo, l.Tipo}, {cValor, Valor2(l.Valor)},
             {cCliente, l.Cliente}, {cDesconto, Valor2(l.Desconto)}, {cJuros, Valor2(l.Juros)},
             {cCheque, Valor2(l.Cheque)}, {cDinheiro, Valor2(l.Dinheiro)}, {cCartao, Valor2(l.Cartao)}},
            normal, 4.5);
  TotaisRelRecebimento(f, d);
  // The sheet is local, so its document is moved out rather than copied.
  return std::move(f.Documento());
}

