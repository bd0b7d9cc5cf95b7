/*
 * Builds the queries behind the customer history and sums their totals from one table of list
 * definitions, so that a list and its sum share the same FROM and WHERE text. Definicao picks an
 * entry by enum value; SqlListaHistorico joins its columns, origin and order, while Soma puts its
 * sum column over the same origin. TotaisHistoricoCliente runs those sums and adds one query over
 * the orders. The remaining functions need no database: they format a total, write the heading
 * lines of a sheet, and turn the ticked positions of the choice dialog into sheets or printed
 * sections.
 */
#include "norvane/customers_products/U_HistoricoCliente.h"

#include <string>

#include "platform/db/Connection.h"

namespace {

// Each list: its columns, the rows it takes (FROM ... WHERE on :PCDCLIENTE), its order, and the
// column its total sums over the same rows (none: the list has no total of its own).
struct TDefinicaoLista {
  const char* Colunas;
  // Starts with a space, because it is appended directly to the column list or to the closing
  // bracket of SUM(...).
  const char* Origem;
  // An empty text leaves the list unordered, as for Cliente, which is read by its key.
  const char* Ordem;
  const char* Soma;
};

// The customer's orders that count as purchases: every one not returned.
#define NAO_DEVOLVIDO " AND (PV.DEVOLVIDO <> 'S' OR PV.DEVOLVIDO IS NULL)"

// Ends inside the WHERE, so that a list can append its own " AND ..." for paid or unpaid. Notes
// tied to a FATURA are left out here; the macro below reads the documents that hang from FATURA.
#define NOTAS_CLIENTE " FROM NOTA N WHERE N.CDCLIENTE = :PCDCLIENTE AND N.CDFATURA IS NULL"
// The IS NULL arm is needed because in SQL a NULL compared with <> 'S' is not true: without it,
// rows whose flag was not filled in would vanish from the list and from its total.
#define DUPLICATAS_CLIENTE                                                                  \
  " FROM DUPLICATADAFATURA D JOIN FATURA F ON F.CDFATURA = D.CDFATURA"                     \
  " WHERE F.CDCLIENTE = :PCDCLIENTE AND (D.DPL_PEDIDO_A_VISTA <> 'S' OR D.DPL_PEDIDO_A_VISTA IS NULL)"
#define CHEQUES_CLIENTE                                                                     \
  " FROM CHEQUE CH LEFT JOIN BANCO B ON B.CDBANCO = CH.CDBANCO"                            \
  " LEFT JOIN SITUACAOCHEQUE S ON S.CDSITUACAO = CH.CDSITUACAO WHERE CH.CDCLIENTE = :PCDCLIENTE"
// Gives one row per instalment of a credit payment, so P.VALORTOTAL repeats on each of them. That
// is why the totals sum PC.VALOR: three instalments of 100 give 300, where a P.VALORTOTAL of 300
// summed over the same rows would give 900.
#define CARTOES_CLIENTE                                                                     \
  " FROM PARCELASCARTAO PC JOIN PAGAMENTOSACARTAO P ON P.CDPAGAMENTOACARTAO = PC.CDPAGAMENTOACARTAO" \
  " WHERE P.CDCLIENTE = :PCDCLIENTE AND P.CREDITODEBITO = 'C'"
// The bank and the situation both name their text DESCRICAO; the aliases keep the two columns
// apart in the result.
#define COLUNAS_CHEQUE                                                                      \
  "B.DESCRICAO AS BANCO, S.DESCRICAO AS SITUACAO, CH.DATAVENCIMENTO, CH.NUMERO, CH.CONTA, CH.AGENCIA," \
  " CH.VALOR, CH.DATARECEBIMENTO, CH.PORTADOR, CH.ALINEA, CH.OBSERVACAO, CH.EMITENTE, CH.DTDEVOLUCAO"

// The entries are found by position, so they must stand in the order of TListaHistorico. A list
// added or moved in the enum needs the same change here, or a caller gets another list's query.
const TDefinicaoLista& Definicao(TListaHistorico Lista) {
  static const TDefinicaoLista listas[] = {
      // Cliente
      {"CDCLIENTE, NOME, CPF_CNPJ, ENDERECO, BAIRRO, CIDADE, ESTADO, CEP, LIMITECREDITO, DTCADASTRO, DTULTIMOMOV, OBS",
       " FROM CLIENTE WHERE CDCLIENTE = :PCDCLIENTE", "", nullptr},
      // Produtos: the lines of the orders not returned.
      {"I.CDPEDIDOVENDA, P.DESCRICAO, PV.DATA, I.VALORUNITARIO, I.QUANTIDADE, I.VALORTOTAL, I.DESCONTO, I.VALORCDESC",
       " FROM ITENSPEDIDOVENDA I JOIN PEDIDOVENDA PV ON PV.CDPEDIDOVENDA = I.CDPEDIDOVENDA"
       " JOIN PRODUTO P ON P.CDPRODUTO = I.CDPRODUTO WHERE PV.CDCLIENTE = :PCDCLIENTE" NAO_DEVOLVIDO,
       " ORDER BY PV.DATA, PV.CDPEDIDOVENDA, I.CDITEMPEDIDOVENDA", "I.VALORCDESC"},
      // ComprasDoCliente: every order with an employee and a form of payment, returned or not.
      {"PV.CDPEDIDOVENDA AS NUMPEDIDO, PV.DATA, PV.VALORTOTALPRODUTOS AS VALORTOTAL, PV.DESCONTOTOTAL AS DESCONTO,"
       " PV.VALORCDESC, FP.DESCRICAO AS FORMA_PAGAMENTO, FU.NOME AS FUNCIONARIO",
       " FROM PEDIDOVENDA PV JOIN FUNCIONARIO FU ON FU.CDFUNC = PV.CDFUNC"
       " JOIN FORMAPAG FP ON FP.CDFORMAPAG = PV.CDFORMAPAGDITO WHERE PV.CDCLIENTE = :PCDCLIENTE",
       " ORDER BY PV.DATA, PV.CDPEDIDOVENDA", nullptr},
      // NotasReceber
      {"N.CDPEDIDOVENDA, N.VALOR, N.DTNOTA, N.FALTA, N.DTVENCIMENTO, N.CDORDEMSERVICO",
       NOTAS_CLIENTE " AND (N.PAGO <> 'S' OR N.PAGO IS NULL)", " ORDER BY N.DTNOTA, N.CDPEDIDOVENDA, N.NUMEROOS",
       "N.FALTA"},
      // DuplicatasReceber
      {"D.NUMDUPLICATA, D.VALOR, D.DTVENCIMENTO, D.FALTA",
       DUPLICATAS_CLIENTE " AND (D.PAGO = 'N' OR D.PAGO = '' OR D.PAGO IS NULL)",
       " ORDER BY D.DTVENCIMENTO, D.NUMDUPLICATA", "D.FALTA"},
      // ChequesReceber
      {COLUNAS_CHEQUE, CHEQUES_CLIENTE " AND CH.COMPENSADO = 'N'", " ORDER BY CH.DATAVENCIMENTO DESC, CH.NUMERO",
       "CH.VALOR"},
      // CartaoReceber
      {"P.VALORTOTAL, P.DATARECEBIMENTO, P.NUMPARCELAS, P.VALORPARCELA, PC.DTVENCIMENTO",
       CARTOES_CLIENTE " AND PC.LANCADO = 'N'", " ORDER BY PC.DTVENCIMENTO DESC, PC.PARCELANUM", "PC.VALOR"},
      // NotasPagas
      {"N.CDPEDIDOVENDA, N.VALOR, N.DTNOTA, N.FALTA, N.DTVENCIMENTO, N.CDORDEMSERVICO, N.DTULTPGTO",
       NOTAS_CLIENTE " AND N.PAGO = 'S'", " ORDER BY N.DTNOTA, N.CDPEDIDOVENDA, N.NUMEROOS", "N.VALOR"},
      // DuplicatasPagas
      {"D.NUMDUPLICATA, D.DTVENCIMENTO, D.VALOR, D.FALTA, D.DTULTPGTO", DUPLICATAS_CLIENTE " AND D.PAGO = 'S'",
       " ORDER BY D.DTVENCIMENTO, D.NUMDUPLICATA", "D.VALOR"},
      // ChequesPagos
      {COLUNAS_CHEQUE ", CH.DTCOMPENSADO", CHEQUES_CLIENTE " AND CH.COMPENSADO = 'S'",
       " ORDER BY CH.DATAVENCIMENTO, CH.NUMERO", "CH.VALOR"},
      // CartaoPagos
      {"P.VALORTOTAL, P.DATARECEBIMENTO, P.NUMPARCELAS, P.VALORPARCELA, PC.DTCOMPENSADO, PC.DTVENCIMENTO",
       CARTOES_CLIENTE " AND PC.LANCADO = 'S'", " ORDER BY PC.DTVENCIMENTO, PC.PARCELANUM", "PC.VALOR"},
  };
  return listas[int(Lista)];
}

// Requires a list with a sum column: Cliente and ComprasDoCliente hold a null pointer there, which
// must not be joined to a std::string. SUM over no rows gives NULL, which is returned as zero.
plat::Decimal Soma(plat::Connection& c, TListaHistorico Lista, int CdCliente) {
  const TDefinicaoLista& d = Definicao(Lista);
  const plat::Value v =
      c.scalar(std::string("SELECT SUM(") + d.Soma + ")" + d.Origem, {{"PCDCLIENTE", CdCliente}});
  return v.isNull() ? plat::Decimal() : v.asDecimal();
}

}  // namespace

// The text still holds the :PCDCLIENTE parameter, which the caller has to bind before opening it.
QString SqlListaHistorico(TListaHistorico Lista) {
  const TDefinicaoLista& d = Definicao(Lista);
  return QStringLiteral("SELECT ") + QLatin1String(d.Colunas) + QLatin1String(d.Origem) + QLatin1String(d.Ordem);
}

TTotaisHistoricoCliente TotaisHistoricoCliente(plat::Connection& c, int CdCliente) {
  using L = TListaHistorico;
  TTotaisHistoricoCliente t;
  t.SubtotalProdutos = Soma(c, L::Produtos, CdCliente);
  // The order totals do not come from the ComprasDoCliente definition, because that list also
  // shows returned orders and these sums leave them out. With orders of 100 and 50, the second one
  // returned, the list has two rows and the total is 100.
  const auto pedidos = c.queryOne(
      std::string("SELECT SUM(PV.VALORCDESC) AS VALORCDESC, SUM(PV.VALORTOTALPRODUTOS) AS BRUTO,"
                  " SUM(PV.DESCONTOTOTAL) AS DESCONTOS FROM PEDIDOVENDA PV WHERE PV.CDCLIENTE = :PCDCLIENTE" NAO_DEVOLVIDO),
      {{"PCDCLIENTE", CdCliente}});
  // A customer without orders yields NULL sums; they become zero here, so that the window has an
  // amount to show.
  auto valor = [&](const char* coluna) {
    return !pedidos || (*pedidos)[coluna].isNull() ? plat::Decimal() : (*pedidos)[coluna].asDecimal();
  };
  t.TotalFinalCompras = t.TotalComprado = valor("VALORCDESC");
  t.Subtotal = valor("BRUTO");
  t.Descontos = valor("DESCONTOS");
  t.PedidosReceber = Soma(c, L::NotasReceber, CdCliente);
  t.DuplicatasReceber = Soma(c, L::DuplicatasReceber, CdCliente);
  t.ChequesReceber = Soma(c, L::ChequesReceber, CdCliente);
  t.CartaoReceber = Soma(c, L::CartaoReceber, CdCliente);
  t.PedidosPagos = Soma(c, L::NotasPagas, CdCliente);
  t.DuplicatasPagas = Soma(c, L::DuplicatasPagas, CdCliente);
  t.ChequesPagos = Soma(c, L::ChequesPagos, CdCliente);
  t.CartaoPago = Soma(c, L::CartaoPagos, CdCliente);
  return t;
}

// For example, 1234.5 becomes "R$ 1.234,50".
QString TextoTotalHistorico(const plat::Decimal& Valor) {
  return QStringLiteral("R$ ") + QString::fromStdString(Valor.toBr(2));
}

// The group positions phContasReceber and phContasPagas have no entry in the table, so ticking a
// group alone exports nothing; its children must be ticked. With 0, 2 and 4 ticked, the result is
// the sheets of 0 and 4. A position beyond the end of Marcados counts as not ticked.
std::vector<TExportacaoHistorico> ExportacoesHistorico(const std::vector<bool>& Marcados) {
  using L = TListaHistorico;
  static const TExportacaoHistorico todas[] = {
      {phProdutosComprados, L::Produtos, QStringLiteral("PRODUTOS COMPRADOS")},
      {phComprasDoCliente, L::ComprasDoCliente, QStringLiteral("COMPRAS DO CLIENTE")},
      {phReceberAPrazo, L::NotasReceber, QStringLiteral("CONTAS A RECEBER - A PRAZO")},
      {phReceberDuplicatas, L::DuplicatasReceber, QStringLiteral("CONTAS A RECEBER - DUPLICATAS")},
      {phReceberCheques, L::ChequesReceber, QStringLiteral("CONTAS A RECEBER - CHEQUES")},
      {phReceberCartoes, L::CartaoReceber, QStringLiteral("CONTAS A RECEBER - CARTÕES")},
      {phPagasAPrazo, L::NotasPagas, QStringLiteral("CONTAS PAGAS - A PRAZO")},
      {phPagasDuplicatas, L::DuplicatasPagas, QStringLiteral("CONTAS PAGAS - DUPLICATAS")},
      {phPagasCheques, L::ChequesPagos, QStringLiteral("CONTAS PAGAS - CHEQUES")},
      {phPagasCartoes, L::CartaoPagos, QStringLiteral("CONTAS PAGAS - CARTÕES")},
  };
  std::vector<TExportacaoHistorico> r;
  for (const TExportacaoHistorico& e : todas)
    if (std::size_t(e.Posicao) < Marcados.size() && Marcados[std::size_t(e.Posicao)]) r.push_back(e);
  return r;
}

// An invalid DtUltCompra, as for a customer who has not bought yet, leaves its label with nothing
// after it, so the heading keeps its four lines.
QStringList CabecalhoExportacaoHistorico(const QString& Nome, const QString& CpfCnpj, const QDate& DtUltCompra,
                                         const QDate& Hoje) {
  const QString formato = QStringLiteral("dd/MM/yyyy");
  return {QStringLiteral("DATA: ") + Hoje.toString(formato), QStringLiteral("CLIENTE: ") + Nome,
          QStringLiteral("CPF/CNPJ: ") + CpfCnpj,
          QStringLiteral("DT ULT COMPRA: ") + (DtUltCompra.isValid() ? DtUltCompra.toString(formato) : QString())};
}

// Here the groups decide and their children are ignored, the reverse of the export: with just 4
// ticked the result is empty, and with 2 ticked the receivables section is returned whatever its
// children say.
std::vector<int> SecoesImpressasHistorico(const std::vector<bool>& Marcados) {
  std::vector<int> r;
  for (int p : {int(phProdutosComprados), int(phComprasDoCliente), int(phContasReceber), int(phContasPagas)})
    if (std::size_t(p) < Marcados.size() && Marcados[std::size_t(p)]) r.push_back(p);
  return r;
}
