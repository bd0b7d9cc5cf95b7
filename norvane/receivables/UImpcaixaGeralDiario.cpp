/*
 * Turns a movement list into plain rows and lays rows out as a landscape page. LinhasDoMovimento
 * copies the data set into TLinhaCaixaGeralDiario values, which the caller puts into
 * TDadosCaixaGeralDiario together with the labels and the formatted totals. Documento then works
 * on that structure alone, without touching the data set, and one flag in it decides whether the
 * cost centre appears.
 */
#include "norvane/receivables/UImpcaixaGeralDiario.h"

#include "norvane/receivables/U_ImpressaoFinanceiro.h"
#include "platform/data/ClientDataSet.h"

// Walks the whole data set from the first record, so the rows follow whatever order and filter it
// has at the time of the call. An empty field name, or a name the list does not have, leaves that
// column blank in each row.
std::vector<TLinhaCaixaGeralDiario> LinhasDoMovimento(plat::ClientDataSet& Movimento, const QString& CampoNomeConta,
                                                      const QString& CampoCentroDeCusto) {
  std::vector<TLinhaCaixaGeralDiario> linhas;
  // The walk moves the list's cursor, so the position is kept here and restored after the loop;
  // otherwise the caller's current record would have moved to the end.
  const plat::ClientDataSet::Bookmark b = Movimento.GetBookmark();
  const plat::Field* nome = CampoNomeConta.isEmpty() ? nullptr : Movimento.FindField(CampoNomeConta);
  const plat::Field* centro = CampoCentroDeCusto.isEmpty() ? nullptr : Movimento.FindField(CampoCentroDeCusto);
  for (Movimento.First(); !Movimento.Eof(); Movimento.Next())
    linhas.push_back({Movimento.FieldByName(QStringLiteral("DTMOVIMENTO")).AsDate(),
                      Movimento.FieldByName(QStringLiteral("DESCRICAO")).AsString(),
                      Movimento.FieldByName(QStringLiteral("VALOR")).AsDecimal(),
                      Movimento.FieldByName(QStringLiteral("TIPO")).AsString().trimmed(),
                      nome ? nome->AsString() : QString(), centro ? centro->AsString() : QString()});
  Movimento.GotoBookmark(b);
  return linhas;
}

plat::LayoutDocument TFrmImpcaixaGeralDiario::Documento(const TDadosCaixaGeralDiario& d) {
  TFolhaRelatorio f(QStringLiteral("Relatório de Movimentos por Conta"), plat::PageSetup::a4(plat::Orientation::Landscape));
  const plat::LayoutFont normal = TFolhaRelatorio::Fonte(8);
  const plat::LayoutFont negrito = TFolhaRelatorio::Fonte(8, true);
  const double w = f.Largura();
  // A width of 0 gives the cost centre's room to the account name. The account column starts at
  // 156 and ends at w - 1 - larguraCentro, one unit before the cost centre: with w = 277 and the
  // centre shown, it runs from 156 to 231 and the centre from 232 to 277.
  const double larguraCentro = d.ComCentroDeCusto ? 45 : 0;
  const TColunaFolha cData{0, 22}, cDescricao{23, 90}, cValor{114, 28, plat::HAlign::Right}, cTipo{145, 10},
      cConta{156, w - 157 - larguraCentro}, cCentro{w - larguraCentro, larguraCentro};
  f.Cabecalho = [&](TFolhaRelatorio& p) {
    p.Linha({{{0, 80}, QStringLiteral("Data de Impressão ") + d.Impressao.date().toString(QStringLiteral("dd/MM/yyyy"))},
             {{w - 80, 80, plat::HAlign::Right},
              QStringLiteral("Horário ") + d.Impressao.time().toString(QStringLiteral("HH:mm:ss"))}},
            normal, 5);
    p.Centro(d.RazaoSocial, TFolhaRelatorio::Fonte(12, true), 7);
    p.Centro(d.Titulo, TFolhaRelatorio::Fonte(11, true), 7);
    p.Linha({{{0, w}, QStringLiteral("PERIODO  DE: ") + d.DataInicial + QStringLiteral("  A  ") + d.DataFinal}},
            negrito, 5);
    p.Linha({{{0, w}, QStringLiteral("CONTA: ") + d.Conta}}, negrito, 5);
    if (d.ComCentroDeCusto) p.Linha({{{0, w}, QStringLiteral("CENTRO DE CUSTO: ") + d.CentroDeCusto}}, negrito, 5);
    if (!d.Custo.isEmpty()) p.Linha({{{0, w}, QStringLiteral("CUSTO: ") + d.Custo}}, negrito, 5);
    if (!d.Filtro.isEmpty()) p.Linha({{{0, w}, d.Filtro}}, normal, 5);
    std::vector<std::pair<TColunaFolha, QString>> t = {{cData, QStringLiteral("DATA")},
                                                       {cDescricao, QStringLiteral("DESCRIÇÃO")},
                                                       {cValor, QStringLiteral("VALOR")},
                                                       {cTipo, QStringLiteral("TIPO")},
                                                       {cConta, QStringLiteral("NOME DA CONTA")}};
    if (d.ComCentroDeCusto) t.push_back({cCentro, QStringLiteral("CENTRO DE CUSTO")});
    p.Linha(t, negrito);
    p.Regua();
  };
  for (const TLinhaCaixaGeralDiario& l : d.Linhas) {
    std::vector<std::pair<TColunaFolha, QString>> t = {{cData, l.Data.toString(QStringLiteral("dd/MM/yyyy"))},
                                                       {cDescricao, l.Descricao},
                                                       {cValor, Valor2(l.Valor)},
                                                       {cTipo, l.Tipo},
                                                       {cConta, l.NomeConta}};
    // Must follow the same flag as the heading; otherwise titles and cells would no longer match.
    if (d.ComCentroDeCusto) t.push_back({cCentro, l.CentroDeCusto});
    f.Linha(t, normal, 4.5);
  }
  f.Regua();
  f.Linha({{{0, w}, QStringLiteral("TOTAL MOVIMENTO")}}, negrito, 6);
  f.Valor(QStringLiteral("CRÉDITO"), d.Credito, negrito);
  f.Valor(QStringLiteral("DEBITO"), d.Debito, negrito);
  f.Valor(QStringLiteral("DIFERENÇA"), d.Diferenca, negrito);
  return std::move(f.Documento());
}
