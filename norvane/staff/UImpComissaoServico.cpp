/*
 * Lays out the commission printouts on one common sheet and describes the service and sales
 * version of it. A window's data becomes a TImpressaoComissao, and MontaImpressaoComissao turns
 * that description plus a dataset into a document. Each cell goes through TextoDoCampoImpresso,
 * which the other commission printouts can also use for single values. The dataset is shared with
 * the caller, so its cursor is moved during printing and then restored.
 */
#include "norvane/staff/UImpComissaoServico.h"

#include "norvane/receivables/U_ImpressaoFinanceiro.h"
#include "platform/data/ClientDataSet.h"

const QString RelatorioImpComissaoServico = QStringLiteral("TFrmImpComissaoServico");

namespace {
// An invalid date gives an empty text, so a period without a start still prints its "Inicio: "
// label.
QString Data(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }
}  // namespace

// Formats the field of the current row. A null prints as blank, which keeps it distinct from a
// zero amount, printed as "0,00".
QString TextoDoCampoImpresso(const plat::ClientDataSet& Linhas, const TColunaImpressa& Coluna) {
  const plat::Field& f = Linhas.FieldByName(Coluna.Campo);
  if (f.AsValue().isNull()) return {};
  switch (Coluna.Formato) {
    case TFormatoColunaImpressa::Valor:
      return QString::fromStdString(f.AsDecimal().toBr(2));
    case TFormatoColunaImpressa::Taxa:
      return QString::fromStdString(f.AsDecimal().toBr(3, false));
    case TFormatoColunaImpressa::Numero:
      // Swaps the decimal point for a comma and adds no padding or grouping, so 2.5 prints as
      // "2,5".
      return QString::fromStdString(f.AsDecimal().toString()).replace(QLatin1Char('.'), QLatin1Char(','));
    case TFormatoColunaImpressa::Texto:
      break;
  }
  // Date fields get the fixed day/month/year form instead of the field's own text.
  if (f.DataType() == plat::SqlType::Date) return Data(f.AsDate());
  return f.AsString();
}

plat::LayoutDocument MontaImpressaoComissao(const QString& Relatorio, const QString& Empresa,
                                            const TImpressaoComissao& p, plat::ClientDataSet& Linhas,
                                            const QDateTime& Momento) {
  TFolhaRelatorio f(Relatorio);
  const plat::LayoutFont normal = TFolhaRelatorio::Fonte(8);
  const plat::LayoutFont negrito = TFolhaRelatorio::Fonte(8, true);
  std::vector<TColunaFolha> col;
  double x = 0;
  for (const TColunaImpressa& c : p.Colunas) {
    // Every format except Texto is right-aligned so that the digits line up. One millimetre of
    // each width is left as a gap: widths 22 and 70 give columns starting at 0 and 22, 21 and 69
    // wide.
    const bool direita = c.Formato != TFormatoColunaImpressa::Texto;
    col.push_back({x, c.Largura - 1, direita ? plat::HAlign::Right : plat::HAlign::Left});
    x += c.Largura;
  }
  const QString nome = QStringLiteral("NORVANE  -  ") + Empresa;
  const QString data = QStringLiteral("Data ") + Momento.date().toString(QStringLiteral("dd/MM/yyyy"));
  const QString hora = QStringLiteral("Hora ") + Momento.time().toString(QStringLiteral("HH:mm:ss"));
  // Set before the first row is written. It captures p, col and the header texts by reference, so
  // it must not outlive this call.
  f.Cabecalho = [&](TFolhaRelatorio& s) {
    if (p.DataAntesDoNome)
      s.Linha({{{0, 35}, data}, {{35, s.Largura() - 70}, nome}, {{s.Largura() - 35, 35, plat::HAlign::Right}, hora}},
              negrito, 6);
    else
      s.Linha({{{0, s.Largura() - 70}, nome}, {{s.Largura() - 70, 35}, data}, {{s.Largura() - 35, 35, plat::HAlign::Right}, hora}},
              negrito, 6);
    s.Regua();
    s.Centro(p.Titulo, TFolhaRelatorio::Fonte(11, true), 8);
    for (const QString& l : p.Selecao) s.Linha({{{0, s.Largura()}, l}}, negrito, 6);
    for (const auto& [rotulo, valor] : p.Bloco) s.Linha({{{0, 40}, rotulo}, {{40, s.Largura() - 40}, valor}}, normal, 5);
    std::vector<std::pair<TColunaFolha, QString>> t;
    for (std::size_t i = 0; i < p.Colunas.size(); ++i) t.push_back({col[i], p.Colunas[i].Titulo});
    s.Linha(t, negrito, 5);
    s.Regua();
  };
  // The bookmark and DisableControls keep the window's controls from following the loop. The
  // cursor goes back before EnableControls, so the controls wake up on the row the user had
  // selected. An exit added in between must undo both.
  const auto marca = Linhas.GetBookmark();
  Linhas.DisableControls();
  for (Linhas.First(); !Linhas.Eof(); Linhas.Next()) {
    std::vector<std::pair<TColunaFolha, QString>> t;
    for (std::size_t i = 0; i < p.Colunas.size(); ++i) t.push_back({col[i], TextoDoCampoImpresso(Linhas, p.Colunas[i])});
    f.Linha(t, normal, 5);
  }
  Linhas.GotoBookmark(marca);
  Linhas.EnableControls();
  f.Regua();
  for (const auto& [rotulo, valor] : p.Resumo) f.Valor(rotulo, valor, negrito);
  // Moves the document out of f, so this has to stay the last use of it.
  return std::move(f.Documento());
}

std::vector<QString> LinhasSelecaoComissao(const QString& Selecao, const QString& Numero, const QDate& Inicio,
                                           const QDate& Fim, const QString& Servico) {
  // A search by number ignores the dates: number 15 gives the one line "Nº O.S.: 15". Any other
  // kind starts with the period.
  if (Selecao == QLatin1String("NUM OS")) return {QStringLiteral("Nº O.S.: ") + Numero};
  std::vector<QString> l{QStringLiteral("Inicio: ") + Data(Inicio) + QStringLiteral("     Fim: ") + Data(Fim)};
  // QStringLiteral is needed for the "Ç", which QLatin1String would misread from a UTF-8 source.
  if (Selecao == QStringLiteral("SERVIÇO")) l.push_back(QStringLiteral("Serviço: ") + Servico);
  return l;
}

TImpressaoComissao ImpressaoComissaoServico(const TDadosImpComissaoServico& d) {
  using F = TFormatoColunaImpressa;
  TImpressaoComissao p;
  p.Titulo = d.Venda ? QStringLiteral("RELATÓRIO DE COMISSÕES DE VENDAS") : QStringLiteral("RELATÓRIO DE COMISSÕES DE SERVIÇOS");
  // Sales always print the period, whatever Selecao holds.
  p.Selecao = LinhasSelecaoComissao(d.Venda ? QStringLiteral("DATA") : d.Selecao, d.Numero, d.Inicio, d.Fim, d.Servico);
  // The number and rate fields are chosen by the caller and must exist in the dataset. The six
  // widths add up to 190 mm.
  p.Colunas = {{d.Venda ? QStringLiteral("Nº PEDIDO") : QStringLiteral("ORD. SERV."), d.CampoNumero, 22, F::Texto},
               {d.Venda ? QStringLiteral("DESCRIÇÃO") : QStringLiteral("SERVIÇO"), QStringLiteral("DESCRICAO"), 70, F::Texto},
               {QStringLiteral("PORCENT"), d.CampoTaxa, 18, F::Taxa},
               {d.Venda ? QStringLiteral("VALOR VENDA") : QStringLiteral("VAL SERVIÇO"), QStringLiteral("VALSERVICO"), 28, F::Valor},
               {QStringLiteral("VAL COMISSÃO"), QStringLiteral("VALCOMISSAO"), 28, F::Valor},
               {QStringLiteral("DATA"), QStringLiteral("DTSERVICO"), 24, F::Texto}};
  p.Resumo = {{d.Venda ? QStringLiteral("TOTAL VENDAS:") : QStringLiteral("TOTAL SERVIÇO:"), QStringLiteral("R$ ") + d.TotalServico},
              {QStringLiteral("TOTAL COMISSÃO:"), QStringLiteral("R$ ") + d.TotalComissao}};
  return p;
}

plat::LayoutDocument MontaImpComissaoServico(const QString& Empresa, const TDadosImpComissaoServico& d,
                                             plat::ClientDataSet& Linhas, const QDateTime& Momento) {
  return MontaImpressaoComissao(RelatorioImpComissaoServico, Empresa, ImpressaoComissaoServico(d), Linhas, Momento);
}
