/*
 * Produces the SQL of the product movement reports, loads it into datasets that belong to the
 * caller, and turns two loaded lists into one printable document. A load picks the statement for
 * the kind of product, binds the product and the period, opens the dataset and then sets how its
 * fields are shown. Totals and the printout work on those open datasets and put the current row
 * back afterwards. The printout takes each field's display text, so it depends on the formatting
 * done at load time. The listing of purchases since a stock count needs the count to be looked up
 * first, as its date and code become the parameters.
 */
#include "norvane/customers_products/U_RelMovimentoProduto.h"

#include <QVariantList>

#include "norvane/customers_products/U_RelatoriosEstoque.h"
#include "norvane/purchasing/U_CadastrosCompras.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/db/Connection.h"
#include "platform/print/BandedReport.h"
#include "platform/print/LayoutCanvas.h"
#include "platform/print/RowSource.h"
#include "platform/sys/Clock.h"

using plat::Decimal;

namespace {

// Purchase invoices of the product entered in the period, one row per invoice number, date and
// supplier; the supplier's name where the supplier exists.
const char* const kEntradasNotaCompra =
    "SELECT N.DTENTRADANOTA AS DATA, N.NUMNOTA, N.CDFORNECEDOR, F.NOME AS FORNECEDOR, "
    "CAST('NC' AS VARCHAR(2)) AS TIPO, CAST(SUM(I.QUANT) AS NUMERIC(15,8)) AS QUANTENTRADA "
    "FROM NOTACOMPRA N JOIN ITENSNOTACOMPRA I ON I.CDNOTACOMPRA = N.CDNOTACOMPRA "
    "LEFT JOIN FORNECEDOR F ON F.CDFORNECEDOR = N.CDFORNECEDOR "
    "WHERE I.CDPRODUTO = :PCDPRODUTO AND N.DTENTRADANOTA BETWEEN :PDTINICIAL AND :PDTFINAL "
    "GROUP BY N.DTENTRADANOTA, N.NUMNOTA, N.CDFORNECEDOR, F.NOME";
// The second half of the entries' UNION ALL. Its columns match those of kEntradasNotaCompra by
// position and take their names from there, so a column added or moved in one has to be added or
// moved in the other. It carries no ORDER BY, because a union has a single one, appended after
// both halves.
const char* const kEntradasDevolucao =
    "SELECT D.DATA, D.NUMNOTA, D.CDFORNECEDOR, F.NOME, CAST('DE' AS VARCHAR(2)), "
    "CAST(SUM(I.QUANTIDADE) AS NUMERIC(15,8)) "
    "FROM DEVOLUCAONC D JOIN ITENSDEVOLUCAONC I ON I.CDDEVOLUCAONC = D.CDDEVOLUCAONC "
    "LEFT JOIN FORNECEDOR F ON F.CDFORNECEDOR = D.CDFORNECEDOR "
    "WHERE I.CDPRODUTO = :PCDPRODUTO AND D.DATA BETWEEN :PDTINICIAL AND :PDTFINAL "
    "GROUP BY D.DATA, D.NUMNOTA, D.CDFORNECEDOR, F.NOME";

// Sales orders of the period other than average-stock orders (VELHO empty is a normal order, as a
// null one), and service orders of the period, one row per document.
const char* const kSaidasProdutoEspecifico =
    "SELECT PV.DATA, PV.CDPEDIDOVENDA, PV.NOMECLIENTE, PV.CDCLIENTE, CAST('PV' AS VARCHAR(2)) AS TIPO, "
    "CAST(SUM(I.QUANTIDADE) AS NUMERIC(15,8)) AS QUANTSAIDA "
    "FROM PEDIDOVENDA PV JOIN ITENSPEDIDOVENDA I ON I.CDPEDIDOVENDA = PV.CDPEDIDOVENDA "
    "WHERE I.CDPRODUTO = :PCDPRODUTO AND PV.DATA BETWEEN :PDTINICIAL AND :PDTFINAL "
    "AND COALESCE(PV.VELHO, '') = '' "
    "GROUP BY PV.DATA, PV.CDPEDIDOVENDA, PV.NOMECLIENTE, PV.CDCLIENTE "
    "UNION ALL "
    "SELECT O.DATA, O.CDORDEMSERVICO, O.NOMECLIENTE, O.CDCLIENTE, CAST('OS' AS VARCHAR(2)), "
    "CAST(SUM(I.QUANTIDADE) AS NUMERIC(15,8)) "
    "FROM ORDEMSERVICO O JOIN ITENSORDEMSERVICO I ON I.CDORDEMSERVICO = O.CDORDEMSERVICO "
    "WHERE I.CDPRODUTO = :PCDPRODUTO AND O.DATA BETWEEN :PDTINICIAL AND :PDTFINAL "
    "GROUP BY O.DATA, O.CDORDEMSERVICO, O.NOMECLIENTE, O.CDCLIENTE "
    "ORDER BY 1, 2";

// The employee is joined with LEFT JOIN, so a production result without a known responsible person
// stays in the list with an empty name. A product on two lines of one result, 3 and 4, comes out
// as one row of 7.
const char* const kEntradasProdutoAcabado =
    "SELECT R.DATA, R.CDRESULTADOPROD, R.CDRESPONSAVEL, FU.NOME AS RESPONSAVEL, "
    "CAST(SUM(I.QUANT) AS NUMERIC(15,8)) AS QUANTENTRADA "
    "FROM RESULTADOPRODUCAO R JOIN ITENSRESULTADOPROD I ON I.CDRESULTADOPROD = R.CDRESULTADOPROD "
    "LEFT JOIN FUNCIONARIO FU ON FU.CDFUNC = R.CDRESPONSAVEL "
    "WHERE I.CDPRODUTO = :PCDPRODUTO AND R.DATA BETWEEN :PDTINICIAL AND :PDTFINAL "
    "GROUP BY R.DATA, R.CDRESULTADOPROD, R.CDRESPONSAVEL, FU.NOME ORDER BY 1, 2";

// The sales order is part of the grouping: a load that carries the product for two orders gives
// two rows, each with its own quantity.
const char* const kSaidasProdutoAcabado =
    "SELECT C.DATA, C.NUM_CARGA, C.CDRESPONSAVEL, FU.NOME AS RESPONSAVEL, "
    "CAST(SUM(I.QUANT) AS NUMERIC(15,8)) AS QUANTSAIDA, I.CDPEDIDOVENDA "
    "FROM CARGASAIDA C JOIN ITENSCARGASAIDA I ON I.CDCARGASAIDA = C.CDCARGASAIDA "
    "LEFT JOIN FUNCIONARIO FU ON FU.CDFUNC = C.CDRESPONSAVEL "
    "WHERE I.CDPRODUTO = :PCDPRODUTO AND C.DATA BETWEEN :PDTINICIAL AND :PDTFINAL "
    "GROUP BY C.NUM_CARGA, C.DATA, C.CDRESPONSAVEL, FU.NOME, I.CDPEDIDOVENDA ORDER BY 1, 2";

// The lines of one kind bought since the count's generation date, per product.
QString CompradosDoTipo(const char* Tipo, const char* Linhas, const char* Quant, const char* Cabecalho,
                        const char* Chave, const char* Data, bool ApenasNaoCorrigidos) {
  // The arguments are, in order, the kind, the line table, the quantity column, the header table,
  // the key and the date column. %5 stands on both sides of the join, so the key must have the
  // same name in the header and in its lines. Only table and column names written in this code go
  // in this way; values go as parameters.
  QString sql = QStringLiteral(
                    "SELECT CAST('%1' AS VARCHAR(2)) AS TIPO, CAST(SUM(I.%3) AS NUMERIC(15,8)) AS QUANTENTRADA, "
                    "P.CDPRODUTO, P.DESCRICAO, P.NUMORIGINAL, P.LOCALIZACAO "
                    "FROM %4 N JOIN %2 I ON I.%5 = N.%5 JOIN PRODUTO P ON P.CDPRODUTO = I.CDPRODUTO "
                    "WHERE N.%6 >= :PDATAGERACAO")
                    .arg(QLatin1String(Tipo), QLatin1String(Linhas), QLatin1String(Quant), QLatin1String(Cabecalho),
                         QLatin1String(Chave), QLatin1String(Data));
  // A line not yet corrected: CORRIGIDO other than 'S', an empty one included.
  if (ApenasNaoCorrigidos)
    sql += QStringLiteral(
        " AND EXISTS (SELECT 1 FROM ITENSINVENTARIO II WHERE II.CDINVENTARIO = :PCDINVENTARIO "
        "AND II.CDPRODUTO = P.CDPRODUTO AND COALESCE(II.CORRIGIDO, '') <> 'S')");
  // TIPO is a constant and needs no grouping. The grouping comes after the optional EXISTS, which
  // still belongs to the WHERE.
  return sql + QStringLiteral(" GROUP BY P.CDPRODUTO, P.DESCRICAO, P.NUMORIGINAL, P.LOCALIZACAO");
}

// Runs one of the period statements. The text is set before the parameters because they are looked
// up by name in it, so each statement passed here must name all three.
void Abre(plat::ClientDataSet& ds, const QString& sql, int produto, const QDate& inicio, const QDate& fim) {
  ds.Close();
  ds.SetCommandText(sql);
  ds.ParamByName(QStringLiteral("PCDPRODUTO")) = produto;
  ds.ParamByName(QStringLiteral("PDTINICIAL")) = inicio;
  ds.ParamByName(QStringLiteral("PDTFINAL")) = fim;
  ds.Open();
}

// Quantities shown as plain numbers, dates as dd/mm/yyyy.
void FormataCampos(plat::ClientDataSet& ds) {
  // Runs after Open, so that the loop goes over the fields of the result just read; it has to be
  // repeated after every reload with a new statement.
  for (int i = 0; i < ds.FieldCount(); ++i) {
    plat::Field& f = ds.Fields(i);
    // The prefix covers both QUANTENTRADA and QUANTSAIDA, so one routine serves the entries, the
    // exits and the purchases since a count.
    if (f.FieldName().startsWith(QLatin1String("QUANT")))
      f.OnGetText = [](const plat::Field& c) {
        // A null quantity shows as an empty text and not as 0; 12.50000000 shows as 12,5.
        return c.IsNull() ? QString() : NumeroSimplesRelEstoque(c.AsDecimal());
      };
    else if (f.FieldName() == QLatin1String("DATA"))
      f.SetDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  }
}

const plat::LayoutFont kFonte{QStringLiteral("Arial"), 8};
const plat::LayoutFont kNegrito{QStringLiteral("Arial"), 8, true};

}  // namespace

// Both tables are required, as the returns' SELECT joins header and lines; a statement that names
// a table the database lacks would fail as a whole, purchase invoices included.
bool ExisteDevolucaoFornecedor(plat::Connection& c) {
  return TabelaExiste(c, QStringLiteral("DEVOLUCAONC")) && TabelaExiste(c, QStringLiteral("ITENSDEVOLUCAONC"));
}

// The ORDER BY goes by position, date and then document number, and comes last so that it sorts
// invoices and returns together.
QString SqlEntradasProdutoEspecifico(bool ComDevolucoes) {
  QString sql = QString::fromLatin1(kEntradasNotaCompra);
  if (ComDevolucoes) sql += QStringLiteral(" UNION ALL ") + QString::fromLatin1(kEntradasDevolucao);
  return sql + QStringLiteral(" ORDER BY 1, 2");
}
QString SqlSaidasProdutoEspecifico() { return QString::fromLatin1(kSaidasProdutoEspecifico); }
QString SqlEntradasProdutoAcabado() { return QString::fromLatin1(kEntradasProdutoAcabado); }
QString SqlSaidasProdutoAcabado() { return QString::fromLatin1(kSaidasProdutoAcabado); }

// Column 4 is the description and column 1 the kind, so a product with both kinds has its 'DE' row
// right before its 'NC' row.
QString SqlProdutosCompradosDepoisInventario(bool ComDevolucoes, bool ApenasNaoCorrigidos) {
  // Invoices and returns differ in the names of their quantity and date columns (QUANT and
  // DTENTRADANOTA against QUANTIDADE and DATA), which is why these are arguments.
  QString sql = CompradosDoTipo("NC", "ITENSNOTACOMPRA", "QUANT", "NOTACOMPRA", "CDNOTACOMPRA", "DTENTRADANOTA",
                                ApenasNaoCorrigidos);
  if (ComDevolucoes)
    sql += QStringLiteral(" UNION ALL ") + CompradosDoTipo("DE", "ITENSDEVOLUCAONC", "QUANTIDADE", "DEVOLUCAONC",
                                                           "CDDEVOLUCAONC", "DATA", ApenasNaoCorrigidos);
  return sql + QStringLiteral(" ORDER BY 4, 1");
}

void CarregaMovimentoProduto(plat::ClientDataSet& Entradas, plat::ClientDataSet& Saidas, bool Acabado, int CdProduto,
                             const QDate& Inicio, const QDate& Fim) {
  // The connection is dereferenced at once, so Entradas must already have one. It serves to look
  // for the returns' tables, which happens only for a product that is not Acabado.
  plat::Connection& c = *Entradas.GetConnection();
  Abre(Entradas, Acabado ? SqlEntradasProdutoAcabado() : SqlEntradasProdutoEspecifico(ExisteDevolucaoFornecedor(c)),
       CdProduto, Inicio, Fim);
  FormataCampos(Entradas);
  Abre(Saidas, Acabado ? SqlSaidasProdutoAcabado() : SqlSaidasProdutoEspecifico(), CdProduto, Inicio, Fim);
  FormataCampos(Saidas);
}

// With 'DE' as TipoSubtraido, rows of NC 10, NC 5 and DE 3 give 12. A closed dataset gives zero.
// The dataset's own cursor walks the rows, with the attached controls held still meanwhile.
Decimal SomaQuantidade(plat::ClientDataSet& Linhas, const QString& Campo, const QString& TipoSubtraido) {
  Decimal soma;
  if (!Linhas.Active()) return soma;
  const auto marca = Linhas.GetBookmark();
  Linhas.DisableControls();
  for (Linhas.First(); !Linhas.Eof(); Linhas.Next()) {
    const Decimal q = Linhas.FieldByName(Campo).AsDecimal();
    // TIPO is read only when a kind is to be subtracted, so lists without that field, such as
    // those of a finished product, can be summed too. The trim lets a value padded with blanks
    // match.
    const bool subtrai =
        !TipoSubtraido.isEmpty() && Linhas.FieldByName(QStringLiteral("TIPO")).AsString().trimmed() == TipoSubtraido;
    soma = subtrai ? soma - q : soma + q;
  }
  if (Linhas.BookmarkValid(marca)) Linhas.GotoBookmark(marca);
  Linhas.EnableControls();
  return soma;
}

// NULLS LAST keeps a count without a generation date from being taken as the newest while another
// has one; on equal dates the greater code wins. The values are read by position, so the SELECT's
// order and the indexes below go together.
TUltimoInventario UltimoInventario(plat::Connection& c) {
  TUltimoInventario u;
  const auto r = c.queryOne(
      "SELECT FIRST 1 CDINVENTARIO, DATAGERACAO, HORA, DATA FROM INVENTARIO ORDER BY DATAGERACAO DESC NULLS LAST, "
      "CDINVENTARIO DESC");
  if (!r) return u;
  u.Existe = true;
  u.CdInventario = int((*r)[0].asInt());
  u.DataGeracao = (*r)[1].asDate();
  u.Hora = (*r)[2].asTime();
  u.Data = (*r)[3].asDate();
  return u;
}

void CarregaProdutosCompradosDepoisInventario(plat::ClientDataSet& Linhas, const TUltimoInventario& Inventario,
                                              bool ApenasNaoCorrigidos) {
  Linhas.Close();
  Linhas.SetCommandText(
      SqlProdutosCompradosDepoisInventario(ExisteDevolucaoFornecedor(*Linhas.GetConnection()), ApenasNaoCorrigidos));
  // A count whose generation date was never written counts from its date.
  Linhas.ParamByName(QStringLiteral("PDATAGERACAO")) =
      Inventario.DataGeracao.isValid() ? Inventario.DataGeracao : Inventario.Data;
  // The statement names this parameter only when the corrected lines are left out, so it is bound
  // under the same condition.
  if (ApenasNaoCorrigidos) Linhas.ParamByName(QStringLiteral("PCDINVENTARIO")) = Inventario.CdInventario;
  Linhas.Open();
  FormataCampos(Linhas);
}

QString TextoTotalProdutosComprados(int Quantidade) {
  return QStringLiteral(" TOTAL DE PRODUTOS:  ") + QString::number(Quantidade);
}

// Turns both lists into one sequence of typed rows, so that a single detail band can draw
// headings, rows and totals. Each row holds its kind in K, its list in S (0 entries, 1 exits) and
// its texts in C0, C1 and so on, up to the wider of the two lists.
plat::LayoutDocument MontaImpressaoMovimento(const TImpressaoMovimento& R, plat::ClientDataSet& Entradas,
                                             plat::ClientDataSet& Saidas) {
  // One row source for both lists: a section's heading row ('H', its caption), its rows ('D', the
  // texts of its columns) and its total row ('T').
  const int maxColunas = int(std::max(R.ColunasEntrada.size(), R.ColunasSaida.size()));
  QStringList campos{QStringLiteral("K"), QStringLiteral("S")};
  for (int i = 0; i < maxColunas; ++i) campos << QStringLiteral("C%1").arg(i);
  plat::TableRows linhas(campos);
  const auto secao = [&](int s, const std::vector<TColunaMovimento>& colunas, plat::ClientDataSet& ds,
                         const QString& total) {
    // The heading and the total row are added whether or not the dataset is open or has rows, so
    // an empty list still prints its caption and total line.
    QVariantList h{QStringLiteral("H"), s};
    linhas.addRow(h);
    if (ds.Active()) {
      const auto marca = ds.GetBookmark();
      ds.DisableControls();
      for (ds.First(); !ds.Eof(); ds.Next()) {
        QVariantList v{QStringLiteral("D"), s};
        for (const auto& c : colunas) v << ds.FieldByName(c.Campo).DisplayText();
        linhas.addRow(v);
      }
      if (ds.BookmarkValid(marca)) ds.GotoBookmark(marca);
      ds.EnableControls();
    }
    // The total's text travels in C0, a field that exists only if at least one of the lists has a
    // column.
    linhas.addRow({QStringLiteral("T"), s, total});
  };
  secao(0, R.ColunasEntrada, Entradas, R.TotalEntrada);
  secao(1, R.ColunasSaida, Saidas, R.TotalSaida);

  // Date and time are read once and copied into the header's drawing, so all pages carry the same
  // moment.
  const QString data = plat::Clock::Date().toString(QStringLiteral("dd/MM/yyyy"));
  const QString hora = plat::Clock::Time().toString(QStringLiteral("hh:mm:ss"));
  plat::BandedReport r(
      (R.Carta ? plat::PageSetup::letter() : plat::PageSetup::a4()).withMargins(10, 10, 10, 10));
  // The report gets the address of a local row source, so it has to be built before this function
  // ends, as the return does.
  r.setRows(&linhas);
  r.pageHeader.heightMm = 6;
  r.pageHeader.draw = [empresa = R.Empresa, data, hora](plat::LayoutCanvas& p, const plat::BandInfo& b) {
    p.text({0, 4}, empresa, kNegrito);
    // The date ends 25 mm before the right edge to leave room for the page number: on a band 190
    // mm wide it ends at 165.
    p.text({b.widthMm - 25, 4}, data + QStringLiteral("  ") + hora, kFonte, plat::HAlign::Right);
    p.variableText({b.widthMm, 4}, QStringLiteral("Página {page}"), kFonte, plat::HAlign::Right);
  };
  // 10 mm for the title plus 6 for each line below it: two lines give 22 mm, with their texts at
  // 13 and 19.
  r.title.heightMm = 10 + 6.0 * double(R.Linhas.size());
  r.title.draw = [R](plat::LayoutCanvas& p, const plat::BandInfo& b) {
    p.text({b.widthMm / 2, 6}, R.Titulo, kNegrito.sized(11), plat::HAlign::Center);
    double y = 13;
    for (const QString& l : R.Linhas) {
      p.text({0, y}, l, kNegrito);
      y += 6;
    }
  };
  if (!R.Fechamento.isEmpty()) {
    r.summary.heightMm = 10;
    r.summary.draw = [f = R.Fechamento](plat::LayoutCanvas& p, const plat::BandInfo& b) {
      p.horizontalLine(0, b.widthMm, 1);
      p.text({0, 6}, f, kNegrito);
    };
  }
  const std::vector<TColunaMovimento> colunas[2] = {R.ColunasEntrada, R.ColunasSaida};
  const QString secoes[2] = {R.SecaoEntrada, R.SecaoSaida};
  const QString filtros[2] = {R.FiltroEntrada, R.FiltroSaida};
  // These heights must agree with the drawing below. A filter line adds 5 mm to the heading, the
  // same 5 that recuo moves its titles and rule down: the rule then lies at 17.5 of 18 mm,
  // otherwise at 12.5 of 13.
  r.detail.height = [filtros](const plat::BandInfo& b) {
    const QString k = b.value(QStringLiteral("K")).toString();
    const bool filtro = !filtros[b.value(QStringLiteral("S")).toInt()].isEmpty();
    return k == QLatin1String("H") ? (filtro ? 18.0 : 13.0) : k == QLatin1String("T") ? 9.0 : 5.0;
  };
  r.detail.draw = [colunas, secoes, filtros](plat::LayoutCanvas& p, const plat::BandInfo& b) {
    const QString k = b.value(QStringLiteral("K")).toString();
    const int s = b.value(QStringLiteral("S")).toInt();
    if (k == QLatin1String("T")) {
      p.horizontalLine(0, b.widthMm, 1);
      p.text({0, 6}, b.value(QStringLiteral("C0")).toString(), kNegrito);
      return;
    }
    double x = 0;
    const double recuo = k == QLatin1String("H") && !filtros[s].isEmpty() ? 5 : 0;
    if (k == QLatin1String("H")) {
      p.text({0, 5}, secoes[s], kNegrito.sized(10));
      if (recuo > 0) p.text({0, 10}, filtros[s], kFonte);
    }
    for (size_t i = 0; i < colunas[s].size(); ++i) {
      const TColunaMovimento& c = colunas[s][i];
      const QString t = k == QLatin1String("H") ? c.Titulo : b.value(QStringLiteral("C%1").arg(i)).toString();
      const double y = k == QLatin1String("H") ? 11 + recuo : 3.6;
      // Texts stay 1 mm inside their column: in one that starts at 30 and is 20 wide, a
      // left-aligned text starts at 31 and a right-aligned one ends at 49.
      p.text({c.Direita ? x + c.Largura - 1 : x + 1, y}, t, k == QLatin1String("H") ? kNegrito : kFonte,
             c.Direita ? plat::HAlign::Right : plat::HAlign::Left);
      x += c.Largura;
    }
    if (k == QLatin1String("H")) p.horizontalLine(0, b.widthMm, 12.5 + recuo);
  };
  return r.build();
}
