#include "norvane/customers_products/U_RelatoriosEstoque.h"

#include <QStringList>
#include <stdexcept>

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/db/Connection.h"
#include "platform/print/NumberMask.h"

using plat::Decimal;

namespace {

const char* const kSemImprimir = "Não é possivel Imprimir Verifique os dados Selecionados !!";
const char* const kSemImprimirAcento = "Não é possível Imprimir Verifique os dados Selecionados !!";

// The product row's field lists, by member. "codes" stands for the five catalogue codes.
const char* const kPadrao =
    "NUMORIGINAL CDPRODUTO DESCRICAO UNIDADE ESTOQUE ESTMIN ESTIDEAL ULTDTENT ULTDTSAIDA LOCALIZACAO MARCA FAMILIA "
    "GRUPO SUBGRUPO APLICACAO SUBGRUPON2 codes";
const char* const kGrupoAntes =
    "NUMORIGINAL CDPRODUTO DESCRICAO UNIDADE ESTOQUE ESTMIN ESTIDEAL ULTDTENT ULTDTSAIDA LOCALIZACAO MARCA GRUPO "
    "FAMILIA SUBGRUPO APLICACAO SUBGRUPON2 codes";

const char* CamposDoMembro(TMembroRelEstoque m) {
  switch (m) {
    case TMembroRelEstoque::Existente:
    case TMembroRelEstoque::Esgotados:
      return kGrupoAntes;
    case TMembroRelEstoque::Todos:
      return "DESCRICAO NUMORIGINAL UNIDADE ESTOQUE ESTOQUEFISCAL DIFESTOQUE ESTIDEAL ESTMIN ULTDTENT ULTDTSAIDA "
             "LOCALIZACAO MARCA FAMILIA GRUPO SUBGRUPO APLICACAO SUBGRUPON2 CDPRODUTO codes";
    case TMembroRelEstoque::Previsto:
      return "NUMORIGINAL CDPRODUTO DESCRICAO UNIDADE ESTOQUE ESTMIN ESTIDEAL PRECOCUSTO PRECOVENDA ULTDTENT ULTDTSAIDA "
             "LOCALIZACAO MARCA FAMILIA GRUPO SUBGRUPO APLICACAO SUBGRUPON2 codes";
    case TMembroRelEstoque::PrecoCustoVenda:
      return "NUMORIGINAL CDPRODUTO DESCRICAO UNIDADE ESTOQUE PRECOCUSTO PRECOVENDA PRECOMINIMO VALORCOMPRA "
             "PRECOMINIMOHBL DESCONTOCLIENTEHBL ULTDTENT ULTDTSAIDA FORNECEDOR MARCA LOCALIZACAO FAMILIA GRUPO SUBGRUPO "
             "APLICACAO SUBGRUPON2 codes PESOLIQ";
    case TMembroRelEstoque::PrecoVenda:
      return "NUMORIGINAL CDPRODUTO DESCRICAO UNIDADE ESTOQUE PRECOVENDA PRECOCUSTO PRECOMINIMO PRECOMINIMOHBL "
             "DESCONTOCLIENTEHBL ULTDTENT ULTDTSAIDA LOCALIZACAO MARCA FAMILIA GRUPO SUBGRUPO APLICACAO SUBGRUPON2 codes "
             "PESOLIQ";
    case TMembroRelEstoque::Simplificado:
      return "NUMORIGINAL CDPRODUTO DESCRICAO ESTOQUE PESOBRUTO PESOTOTAL UNIDADE ESTIDEAL ESTMIN LOCALIZACAO MARCA "
             "FAMILIA GRUPO SUBGRUPO SUBGRUPON2 APLICACAO codes";
    case TMembroRelEstoque::Desabilitados:
      return "NUMORIGINAL CDPRODUTO DESCRICAO UNIDADE ESTOQUE ESTIDEAL ESTMIN PRECOCUSTO PRECOVENDA ULTDTENT ULTDTSAIDA "
             "LOCALIZACAO MARCA FAMILIA GRUPO SUBGRUPO APLICACAO SUBGRUPON2 codes";
    case TMembroRelEstoque::ATirarNota:
      return "NUMORIGINAL CDPRODUTO DESCRICAO UNIDADE ESTOQUEPREVISTO ESTOQUE ESTMEDIO estAEmitirNota "
             "estAEmitirNota_pedAvista LOCALIZACAO MARCA FAMILIA GRUPO SUBGRUPO APLICACAO SUBGRUPON2 codes";
    default:
      return kPadrao;
  }
}

// The stock pool a member lists and tests.
QString Estoque(TMembroRelEstoque m, bool agrupar) {
  if (m == TMembroRelEstoque::Existente || m == TMembroRelEstoque::ATirarNota) return QStringLiteral("P.ESTOQUE");
  if (m == TMembroRelEstoque::Desabilitados) return QStringLiteral("P.ESTOQUEPREVISTO");
  return agrupar ? QStringLiteral("P.ESTMEDIO") : QStringLiteral("P.ESTOQUEPREVISTO");
}

QString Expressao(const QString& campo, TMembroRelEstoque m, bool agrupar) {
  const QString e = Estoque(m, agrupar);
  if (campo == QLatin1String("ESTOQUE")) return e + QStringLiteral(" AS ESTOQUE");
  if (campo == QLatin1String("FAMILIA")) return QStringLiteral("FA.DESCRICAO AS FAMILIA");
  if (campo == QLatin1String("GRUPO")) return QStringLiteral("G1.DESCRICAO AS GRUPO");
  if (campo == QLatin1String("SUBGRUPO")) return QStringLiteral("G2.DESCRICAO AS SUBGRUPO");
  if (campo == QLatin1String("SUBGRUPON2")) return QStringLiteral("G3.DESCRICAO AS SUBGRUPON2");
  if (campo == QLatin1String("APLICACAO")) return QStringLiteral("AP.DESCRICAO AS APLICACAO");
  if (campo == QLatin1String("FORNECEDOR")) return QStringLiteral("FO.NOME AS FORNECEDOR");
  if (campo == QLatin1String("ESTOQUEFISCAL")) return QStringLiteral("P.ESTOQUE AS ESTOQUEFISCAL");
  if (campo == QLatin1String("DIFESTOQUE"))
    return (agrupar ? QStringLiteral("P.ESTMEDIO") : QStringLiteral("P.ESTOQUE")) +
           QStringLiteral(" - P.ESTOQUEPREVISTO AS DIFESTOQUE");
  if (campo == QLatin1String("VALORCOMPRA")) return QStringLiteral("P.PRECOCOMPRADO AS VALORCOMPRA");
  if (campo == QLatin1String("PESOTOTAL")) return QStringLiteral("P.PESOBRUTO * %1 AS PESOTOTAL").arg(e);
  if (campo == QLatin1String("estAEmitirNota"))
    return QStringLiteral("CAST(COALESCE(V.TOTAL, 0) AS NUMERIC(15,8)) AS estAEmitirNota");
  if (campo == QLatin1String("estAEmitirNota_pedAvista"))
    return QStringLiteral("CAST(COALESCE(V.AVISTA, 0) AS NUMERIC(15,8)) AS estAEmitirNota_pedAvista");
  if (campo == QLatin1String("codes"))
    return QStringLiteral("P.CDAPLICACAO, P.CDFAMILIA, P.CDGRUPO1, P.CDGRUPO2, P.CDGRUPO3");
  return QStringLiteral("P.") + campo;
}

// The quantities sold since the start date on orders and service orders not yet invoiced, per
// product, in one grouped query for the whole list; AVISTA counts only payment forms whose kind has
// no 'N' (on account). A payment form without kind does not count there.
const char* const kVendaATirarNota =
    "LEFT JOIN (SELECT X.CDPRODUTO, SUM(X.QUANTIDADE) AS TOTAL, "
    "SUM(CASE WHEN X.AVISTA = 1 THEN X.QUANTIDADE ELSE 0 END) AS AVISTA FROM ("
    "SELECT I.CDPRODUTO, I.QUANTIDADE, "
    "CASE WHEN F.TIPO IS NOT NULL AND POSITION('N' IN F.TIPO) = 0 THEN 1 ELSE 0 END AS AVISTA "
    "FROM ITENSPEDIDOVENDA I JOIN PEDIDOVENDA PV ON PV.CDPEDIDOVENDA = I.CDPEDIDOVENDA "
    "LEFT JOIN FORMAPAG F ON F.CDFORMAPAG = PV.CDFORMAPAG "
    "WHERE PV.DATA >= :PDATAPED AND COALESCE(PV.JAIMPRESSONOTA, '') <> 'S' "
    "AND COALESCE(PV.JAIMPRESSONOTAGRANDE, '') <> 'S' "
    "UNION ALL "
    "SELECT I.CDPRODUTO, I.QUANTIDADE, "
    "CASE WHEN F.TIPO IS NOT NULL AND POSITION('N' IN F.TIPO) = 0 THEN 1 ELSE 0 END "
    "FROM ITENSORDEMSERVICO I JOIN ORDEMSERVICO O ON O.CDORDEMSERVICO = I.CDORDEMSERVICO "
    "LEFT JOIN FORMAPAG F ON F.CDFORMAPAG = O.CDFORMAPAG "
    "WHERE I.CDPRODUTO IS NOT NULL AND O.DATA >= :PDATAOS AND COALESCE(O.JAIMPRESSONOTA, '') <> 'S' "
    "AND COALESCE(O.JAIMPRESSONOTAGRANDE, '') <> 'S') X "
    "GROUP BY X.CDPRODUTO) V ON V.CDPRODUTO = P.CDPRODUTO ";

QString Condicao(TMembroRelEstoque m, const TParametrosRelEstoque& p) {
  const QString e = Estoque(m, p.Agrupar);
  switch (m) {
    case TMembroRelEstoque::Esgotados: return e + QStringLiteral(" <= 0");
    case TMembroRelEstoque::Minimo: return e + QStringLiteral(" < P.ESTMIN");
    case TMembroRelEstoque::Ideal: return e + QStringLiteral(" < P.ESTIDEAL");
    case TMembroRelEstoque::PrecoVenda: return e + QStringLiteral(" > 0");
    case TMembroRelEstoque::UltData:
      return p.EntradaMenor ? QStringLiteral("P.ULTDTENT < :PDATA") : QStringLiteral("P.ULTDTSAIDA < :PDATA");
    case TMembroRelEstoque::ATirarNota: return QStringLiteral("P.ESTOQUEPREVISTO <> P.ESTOQUE");
    default: return QString();
  }
}

QString Ordem(TMembroRelEstoque m, const TParametrosRelEstoque& p) {
  switch (m) {
    case TMembroRelEstoque::Existente:
    case TMembroRelEstoque::Desabilitados:
    case TMembroRelEstoque::ATirarNota:
      return QStringLiteral(" ORDER BY P.NUMORIGINAL");
    case TMembroRelEstoque::UltData:
      return p.EntradaMenor ? QStringLiteral(" ORDER BY P.ULTDTENT") : QStringLiteral(" ORDER BY P.ULTDTSAIDA");
    default: return QString();
  }
}

}  // namespace

const std::vector<TConfigRelEstoque>& MembrosRelEstoque() {
  using M = TMembroRelEstoque;
  using T = TTotaisRelEstoque;
  static const std::vector<TConfigRelEstoque> membros{
      {M::Existente, "TFrmRelEstoqueExistente", "TFrmImpRelEstoqueExistente", "Relatórios > Estoque > Existente", false,
       16, "PRODUTOS EXISTENTES", "RELATÓRIO DE ESTOQUE EXISTENTE", false, kSemImprimir, T::Nenhum},
      {M::Todos, "TFrmRelEstoqueTodos", "TFrmImpRelEstoqueTodos", "Listagens > Produtos", true, 17, "PRODUTOS (TODOS)",
       "RELATÓRIO DE ESTOQUE GERAL", false, kSemImprimir, T::Nenhum},
      {M::Previsto, "TFrmRelEstoquePrevisto", "TFrmImpRelEstoquePrevisto", "Relatórios > Estoque > Previsto", true, 18,
       "PRODUTOS PREVISTOS", "RELATÓRIO DE ESTOQUE PREVISTO", false, kSemImprimirAcento, T::Nenhum},
      {M::Esgotados, "TFrmRelEstoqueEsgotados", "TFrmImpRelEstoqueEsgotados", "Relatórios > Estoque > Esgotado", true,
       16, "PRODUTOS ESGOTADOS", "RELATÓRIO DE ESTOQUE ESGOTADOS", false, kSemImprimir, T::Nenhum},
      {M::Minimo, "TFrmRelEstoqueMinimo", "TFrmImpRelEstoqueMinimo", "Relatórios > Estoque > Abaixo do Minimo", true,
       16, "PRODUTOS ABAIXO DO ESTOQUE MÍNIMO", "RELATÓRIO DE ESTOQUE ABAIXO DO MINIMO", false, kSemImprimir, T::Nenhum},
      {M::Ideal, "TFrmRelEstoqueIdeal", "TFrmImpRelEstoqueIdeal", "Relatórios > Estoque > Abaixo do Ideal", true, 16,
       "PRODUTOS ABAIXO DO ESTOQUE IDEAL", "RELATÓRIO DE ESTOQUE ABAIXO DO IDEAL", false, kSemImprimir, T::Nenhum},
      {M::PrecoCustoVenda, "TFrmRelEstoquePrecoCustoVenda", "TFRMImpRelEstoquePrecoCustoVenda",
       "Relatórios > Estoque > Preço de Custo/Venda", true, 22, " PREÇO DE CUSTO/VENDA DOS PRODUTOS",
       "RELATÓRIO DE  PREÇO CUSTO PRODUTOS", true, kSemImprimir, T::CustoVenda},
      {M::PrecoVenda, "TFrmRelEstoquePrecoVenda", "TFRMImpRelEstoquePrecoVenda", "Relatórios > Estoque > Preço de Venda",
       true, 19, " PREÇO DE VENDA DOS PRODUTOS", "RELATÓRIO DE  PREÇO VENDA PRODUTOS", false, kSemImprimir, T::Venda},
      {M::UltData, "TFrmRelEstoqueUltData", "TFrmImpRelEstoqueData", "Relatórios > Estoque > Data Alteração", true, 16,
       " PRODUTOS DATA DE ENTRADA/SAÍDA", "RELATÓRIO DE PRODUTOS POR DATA ENTRADA/SAIDA", false, kSemImprimirAcento,
       T::Nenhum},
      {M::Simplificado, "TFrmRelEstoqueSimplificado", "TFrmImpRelEstoquesSimplificado",
       "Relatórios > Estoque > &Simplificado", true, 16, "TABELA DE PRODUTOS SIMPLIFICADA",
       "RELATÓRIO DE ESTOQUE PREVISTO", false, kSemImprimirAcento, T::Simplificado},
      {M::Desabilitados, "TFrmRelProdutosDesabilitados", "TFrmImpRelProdutosDesabilitados",
       "Relatórios > Estoque > Produtos Desabilitados", false, 18, "PRODUTOS DESABILITADOS ",
       "RELATÓRIO DE PRODUTOS DESABILITADOS", true, kSemImprimirAcento, T::Nenhum},
      {M::ATirarNota, "TFrmRelEstoqueATirarNota", "TFrmImpRelEstoqueATirarNota",
       "Relatórios > Estoque > Comparativo Estoque Fiscal / Real", false, 16, " COMPARATIVO ESTOQUE FISCAL/REAL",
       "Relatório Comparativo de Estoque Fiscal / Real", false,
       "Não existe dados para impressão. Verifique os dados Selecionados !!", T::Produtos},
  };
  return membros;
}

const TConfigRelEstoque& ConfigRelEstoque(TMembroRelEstoque Membro) {
  for (const auto& c : MembrosRelEstoque())
    if (c.Membro == Membro) return c;
  throw std::logic_error("stock report member without configuration");
}

QStringList CamposRelEstoque(TMembroRelEstoque m) {
  QStringList v;
  for (const QString& c : QString::fromLatin1(CamposDoMembro(m)).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    if (c == QLatin1String("codes"))
      v << QStringLiteral("CDAPLICACAO") << QStringLiteral("CDFAMILIA") << QStringLiteral("CDGRUPO1")
        << QStringLiteral("CDGRUPO2") << QStringLiteral("CDGRUPO3");
    else
      v << c;
  }
  return v;
}

QString SqlRelEstoque(TMembroRelEstoque m, const TParametrosRelEstoque& p) {
  QStringList campos;
  for (const QString& c : QString::fromLatin1(CamposDoMembro(m)).split(QLatin1Char(' '), Qt::SkipEmptyParts))
    campos << Expressao(c, m, p.Agrupar);
  QString sql = QStringLiteral("SELECT ") + campos.join(QStringLiteral(", ")) +
                QStringLiteral(
                    " FROM PRODUTO P LEFT JOIN GRUPON1 G1 ON G1.CDGRUPO1 = P.CDGRUPO1 "
                    "LEFT JOIN GRUPON2 G2 ON G2.CDGRUPO2 = P.CDGRUPO2 LEFT JOIN GRUPON3 G3 ON G3.CDGRUPO3 = P.CDGRUPO3 "
                    "LEFT JOIN APLICACAO AP ON AP.CDAPLICACAO = P.CDAPLICACAO "
                    "LEFT JOIN FAMILIA FA ON FA.CDFAMILIA = P.CDFAMILIA ");
  if (m == TMembroRelEstoque::PrecoCustoVenda)
    sql += QStringLiteral("LEFT JOIN FORNECEDOR FO ON FO.CDFORNECEDOR = P.CDFORNECEDOR ");
  if (m == TMembroRelEstoque::ATirarNota) sql += QString::fromUtf8(kVendaATirarNota);
  sql += m == TMembroRelEstoque::Desabilitados ? QStringLiteral("WHERE P.HABILITADO = 'N'")
                                               : QStringLiteral("WHERE P.HABILITADO = 'S'");
  const QString cond = Condicao(m, p);
  if (!cond.isEmpty()) sql += QStringLiteral(" AND ") + cond;
  return sql + Ordem(m, p);
}

void CarregaRelEstoque(plat::ClientDataSet& Linhas, TMembroRelEstoque m, const TParametrosRelEstoque& p) {
  Linhas.Close();
  Linhas.SetCommandText(SqlRelEstoque(m, p));
  if (m == TMembroRelEstoque::UltData) Linhas.ParamByName(QStringLiteral("PDATA")) = p.Data;
  if (m == TMembroRelEstoque::ATirarNota) {
    Linhas.ParamByName(QStringLiteral("PDATAPED")) = p.Data;
    Linhas.ParamByName(QStringLiteral("PDATAOS")) = p.Data;
  }
  Linhas.Open();
}

TSomasRelEstoque CalculaTotais(plat::ClientDataSet& Linhas, TMembroRelEstoque m) {
  TSomasRelEstoque s;
  if (!Linhas.Active()) return s;
  const auto marca = Linhas.GetBookmark();
  Linhas.DisableControls();
  const bool precos = m == TMembroRelEstoque::PrecoCustoVenda || m == TMembroRelEstoque::PrecoVenda;
  for (Linhas.First(); !Linhas.Eof(); Linhas.Next()) {
    ++s.Quantidade;
    const Decimal est = Linhas.FieldByName(QStringLiteral("ESTOQUE")).AsDecimal();
    if (precos) {
      s.Venda = s.Venda + Linhas.FieldByName(QStringLiteral("PRECOVENDA")).AsDecimal() * est;
      s.Peso = s.Peso + Linhas.FieldByName(QStringLiteral("PESOLIQ")).AsDecimal() * est;
    }
    if (m == TMembroRelEstoque::PrecoCustoVenda) {
      s.Custo = s.Custo + Linhas.FieldByName(QStringLiteral("PRECOCUSTO")).AsDecimal() * est;
      s.Compra = s.Compra + Linhas.FieldByName(QStringLiteral("VALORCOMPRA")).AsDecimal() * est;
    }
    if (m == TMembroRelEstoque::Simplificado) {
      s.Estoque = s.Estoque + est;
      s.PesoTotal = s.PesoTotal + Linhas.FieldByName(QStringLiteral("PESOTOTAL")).AsDecimal();
    }
  }
  if (Linhas.BookmarkValid(marca)) Linhas.GotoBookmark(marca);
  Linhas.EnableControls();
  return s;
}

QString NumeroSimplesRelEstoque(const Decimal& v) {
  QString t = QString::fromStdString(v.toString());
  if (t.contains(QLatin1Char('.'))) {
    while (t.endsWith(QLatin1Char('0'))) t.chop(1);
    if (t.endsWith(QLatin1Char('.'))) t.chop(1);
  }
  t.replace(QLatin1Char('.'), QLatin1Char(','));
  return t == QLatin1String("-0") ? QStringLiteral("0") : t;
}

QString TextoTotaisRelEstoque(TMembroRelEstoque m, const TSomasRelEstoque& s, bool Tonelagem) {
  const auto moeda = [](const Decimal& v) { return plat::formatMask(v, QStringLiteral("##,#0.00")); };
  switch (m) {
    case TMembroRelEstoque::PrecoCustoVenda:
      if (Tonelagem)
        return QStringLiteral("TONELAGEM = ") + NumeroSimplesRelEstoque(s.Peso) +
               QStringLiteral("Kg      TOTAL PREÇO CUSTO  R$ ") + moeda(s.Custo) +
               QStringLiteral("       TOTAL PREÇO VENDA  R$ ") + moeda(s.Venda);
      return QStringLiteral(" QNT = ") + QString::number(s.Quantidade) +
             QStringLiteral("        TOTAL PREÇO CUSTO   R$ ") + moeda(s.Custo) +
             QStringLiteral("        TOTAL PREÇO VENDA    R$ ") + moeda(s.Venda) +
             QStringLiteral("       TOTAL VALOR DE COMPRA:  R$ ") + moeda(s.Compra);
    case TMembroRelEstoque::PrecoVenda:
      if (Tonelagem)
        return QStringLiteral("TONELAGEM = ") + NumeroSimplesRelEstoque(s.Peso) +
               QStringLiteral("Kg                         TOTAL PREÇO VENDA    R$ ") + moeda(s.Venda);
      return QStringLiteral("  QNT = ") + QString::number(s.Quantidade) +
             QStringLiteral("                  TOTAL PREÇO VENDA   R$ ") + moeda(s.Venda);
    case TMembroRelEstoque::Simplificado:
      return QStringLiteral(" ESTOQUE TOTAL: ") + NumeroSimplesRelEstoque(s.Estoque) +
             QStringLiteral("              PESO TOTAL: ") + NumeroSimplesRelEstoque(s.PesoTotal);
    case TMembroRelEstoque::ATirarNota:
      return TextoTotalProdutos(s.Quantidade);
    default:
      return QString();
  }
}

QDate InicioComparativoEstoque(plat::Connection& c) {
  const auto r = c.queryOne(
      "SELECT FIRST 1 DATAGEROUSINTEGRA FROM INVENTARIO WHERE GEROUSINTEGRA = 'S' ORDER BY DATAGERACAO DESC");
  return r ? (*r)[0].asDate() : QDate();
}

QString TextoTotalProdutos(int Quantidade) {
  return QStringLiteral("TOTAL DE PRODUTOS: ") + QString::number(Quantidade) + QStringLiteral("        ");
}
