/*
 * Gathers what one customer still owes and prints it in sections: a summary, then orders,
 * duplicates, cheques and card instalments. DetalheContasReceber runs one query per kind of debt,
 * fills that kind's list and adds to its total in the same loop, so the summary agrees with the
 * rows below it. The form class owns the result and Documento writes it in a fixed order without
 * touching the database. The two local helpers in Documento, one for column positions and one for
 * rows, carry the tables.
 */
#include "norvane/receivables/UImpContasReceberCliente_Detalhe.h"

#include "norvane/receivables/U_ImpressaoFinanceiro.h"
#include "platform/db/Connection.h"

namespace {
const QString FormatoData = QStringLiteral("dd/MM/yyyy");
// QDate::toString gives an empty text for an invalid date, so such a cell stays blank.
QString Data(const QDate& d) { return d.toString(FormatoData); }
}  // namespace

// A zero or negative sum prints as "0,00": a sum of -3 is not shown as a negative charge.
QString TotalEncargo(const plat::Decimal& Valor) {
  return Valor.sign() > 0 ? Valor2(Valor) : QStringLiteral("0,00");
}

TDetalheContasReceber DetalheContasReceber(plat::Connection& c, int CdCliente) {
  TDetalheContasReceber d;
  const plat::Params p{{"C", CdCliente}};
  d.Cliente.CDCLIENTE = CdCliente;
  d.Cliente.NOME = c.scalar("SELECT NOME FROM CLIENTE WHERE CDCLIENTE = :C", p).asString();
  // In SQL a comparison with NULL is not true, so the IS NULL test is needed to keep notes whose
  // PAGO was never filled. Notes tied to an invoice are left out here; invoice debt is counted
  // through its duplicates in the next query.
  for (const plat::Record& r :
       c.query("SELECT CDPEDIDOVENDA, NUMEROOS, DTNOTA, VALOR, FALTA, DTVENCIMENTO FROM NOTA WHERE CDCLIENTE = :C"
               " AND (PAGO <> 'S' OR PAGO IS NULL) AND CDFATURA IS NULL ORDER BY DTVENCIMENTO, CDNOTA",
               p)) {
    d.Notas.push_back({int(r["CDPEDIDOVENDA"].asInt()), r["NUMEROOS"].asString(), r["DTNOTA"].asDate(),
                       r["VALOR"].asDecimal(), r["FALTA"].asDecimal(), r["DTVENCIMENTO"].asDate()});
    // Adds the open part, not the face value: a note of 100 with 40 still open adds 40.
    d.Cliente.Pedido += r["FALTA"].asDecimal();
  }
  // Charges are summed apart from the debt. They feed only the totals line of the duplicates
  // section and enter neither Duplicatas nor Debito.
  plat::Decimal juros, cartorio, outras;
  for (const plat::Record& r :
       c.query("SELECT D.DTVENCIMENTO, D.NUMDUPLICATA, D.VALOR, D.FALTA, D.JUROS, D.DESPCARTORIO, D.OUTRASDESPAS"
               " FROM DUPLICATADAFATURA D JOIN FATURA F ON F.CDFATURA = D.CDFATURA WHERE F.CDCLIENTE = :C"
               " AND (D.PAGO <> 'S' OR D.PAGO IS NULL) ORDER BY D.DTVENCIMENTO, D.NUMDUPLICATA",
               p)) {
    d.Duplicatas.push_back({r["DTVENCIMENTO"].asDate(), r["NUMDUPLICATA"].asString(), r["VALOR"].asDecimal(),
                            r["FALTA"].asDecimal(), r["JUROS"].asDecimal(), r["DESPCARTORIO"].asDecimal(),
                            r["OUTRASDESPAS"].asDecimal()});
    d.Cliente.Duplicatas += r["FALTA"].asDecimal();
    juros += r["JUROS"].asDecimal();
    cartorio += r["DESPCARTORIO"].asDecimal();
    outras += r["OUTRASDESPAS"].asDecimal();
  }
  // The left joins keep a cheque in the list, and in the total, when its bank or situation has no
  // matching row.
  for (const plat::Record& r :
       c.query("SELECT CH.DATAVENCIMENTO, CH.NUMERO, CH.AGENCIA, CH.CONTA, CH.VALOR, B.DESCRICAO AS BANCO,"
               " S.DESCRICAO AS SITUACAO FROM CHEQUE CH LEFT JOIN BANCO B ON B.CDBANCO = CH.CDBANCO"
               " LEFT JOIN SITUACAOCHEQUE S ON S.CDSITUACAO = CH.CDSITUACAO WHERE CH.CDCLIENTE = :C"
               " AND (CH.COMPENSADO <> 'S' OR CH.COMPENSADO IS NULL) ORDER BY CH.DATAVENCIMENTO, CH.CDCHEQUE",
               p)) {
    d.Cheques.push_back({r["DATAVENCIMENTO"].asDate(), r["NUMERO"].asString(), r["AGENCIA"].asString(),
                         r["CONTA"].asString(), r["VALOR"].asDecimal(), r["BANCO"].asString(), r["SITUACAO"].asString()});
    // A cheque has no open part here, so it counts in full until COMPENSADO is 'S'.
    d.Cliente.Cheque += r["VALOR"].asDecimal();
  }
  // The customer is found on the card payment, not on the instalment, hence the join. An
  // instalment counts until LANCADO is 'S'.
  for (const plat::Record& r :
       c.query("SELECT PC.DTVENCIMENTO, PC.PARCELANUM, PC.VALOR FROM PARCELASCARTAO PC JOIN PAGAMENTOSACARTAO P"
               " ON P.CDPAGAMENTOACARTAO = PC.CDPAGAMENTOACARTAO WHERE P.CDCLIENTE = :C"
               " AND (PC.LANCADO <> 'S' OR PC.LANCADO IS NULL) ORDER BY PC.DTVENCIMENTO, PC.PARCELANUM",
               p)) {
    d.Parcelas.push_back({r["DTVENCIMENTO"].asDate(), int(r["PARCELANUM"].asInt()), r["VALOR"].asDecimal()});
    d.Cliente.Cartao += r["VALOR"].asDecimal();
  }
  // Must follow the four loops, since it adds up their totals: 100, 50, 30 and 20 give 200.
  d.Cliente.Debito = d.Cliente.Pedido + d.Cliente.Duplicatas + d.Cliente.Cheque + d.Cliente.Cartao;
  d.TotalJuros = TotalEncargo(juros);
  d.TotalCartorio = TotalEncargo(cartorio);
  d.TotalOutras = TotalEncargo(outras);
  return d;
}

TFrmImpContasReceberCliente_Detalhe::TFrmImpContasReceberCliente_Detalhe(TDetalheContasReceber Dados,
                                                                         QDateTime Impressao)
    : dados_(std::move(Dados)), impressao_(std::move(Impressao)) {}

plat::LayoutDocument TFrmImpContasReceberCliente_Detalhe::Documento() const {
  TFolhaRelatorio f(QStringLiteral("Contas a Receber - Detalhado"));
  const plat::LayoutFont normal = TFolhaRelatorio::Fonte(8);
  const plat::LayoutFont negrito = TFolhaRelatorio::Fonte(8, true);
  const plat::LayoutFont secao = TFolhaRelatorio::Fonte(9, true);
  const double w = f.Largura();
  // Columns of equal width across the page for a section of n columns.
  auto colunas = [&](int n) {
    // With w = 180 and n = 6 the columns start at 0, 30, 60 and so on, each 29 wide, which leaves
    // 1 mm between neighbours. n must not be zero.
    std::vector<TColunaFolha> c;
    const double l = w / n;
    for (int i = 0; i < n; ++i) c.push_back({i * l, l - 1, plat::HAlign::Left});
    return c;
  };
  // Matches texts to columns by index, so a row must not hold more texts than c has columns.
  auto linha = [&](const std::vector<TColunaFolha>& c, const QStringList& textos, const plat::LayoutFont& fonte) {
    std::vector<std::pair<TColunaFolha, QString>> l;
    for (int i = 0; i < textos.size(); ++i) l.push_back({c[std::size_t(i)], textos[i]});
    f.Linha(l, fonte, 4.5);
  };
  // Only the title line is in the page header. Section captions and column titles are part of the
  // body and are written once, where their section starts.
  f.Cabecalho = [&](TFolhaRelatorio& p) { p.DataTituloHora(dados_.TituloPagina, impressao_); };
  const TClienteReceber& cli = dados_.Cliente;
  // 1. The customer.
  f.Centro(QStringLiteral("RELATÓRIO DE CONTAS A RECEBER - DETALHADO"), TFolhaRelatorio::Fonte(10, true), 7);
  // Six columns serve both the summary and the orders table, so a change of the count affects
  // both.
  const auto c6 = colunas(6);
  linha(c6, {QStringLiteral("CLIENTE"), QStringLiteral("PEDIDOS"), QStringLiteral("DUPLICATAS"), QStringLiteral("CHEQUES"),
             QStringLiteral(" CARTÕES"), QStringLiteral("TOTAL DÉBITO")},
        negrito);
  linha(c6, {QString::number(cli.CDCLIENTE) + QStringLiteral(" - ") + cli.NOME, Valor2(cli.Pedido), Valor2(cli.Duplicatas),
             Valor2(cli.Cheque), Valor2(cli.Cartao), Valor2(cli.Debito)},
        normal);
  f.Regua();
  // 2. Orders and service orders.
  f.Linha({{{0, w}, QStringLiteral("PEDIDOS OS EM DÉBITO")}}, secao, 6);
  linha(c6, {QStringLiteral("Nº PEDIDO"), QStringLiteral("Nº OS"), QStringLiteral("DATA"), QStringLiteral("VALOR"),
             QStringLiteral("FALTA"), QStringLiteral("VENCIMENTO")},
        negrito);
  // With no notes the loop writes nothing, but the caption and titles above still print; the other
  // sections behave the same way.
  for (const TNotaReceber& n : dados_.Notas)
    linha(c6, {QString::number(n.CDPEDIDOVENDA), n.NUMEROOS, Data(n.DTNOTA), Valor2(n.VALOR), Valor2(n.FALTA),
               Data(n.DTVENCIMENTO)},
          normal);
  f.Regua();
  // 3. Duplicates and their charges.
  const auto c7 = colunas(7);
  f.Linha({{{0, w}, QStringLiteral("DUPLICATAS EM DÉBITO")}}, secao, 6);
  linha(c7, {QStringLiteral("VENCIMENTO"), QStringLiteral("NUMERO"), QStringLiteral("VALOR"), QStringLiteral("FALTA"),
             QStringLiteral("JUROS"), QStringLiteral("DESP CART."), QStringLiteral("OUTRAS DESP.")},
        negrito);
  for (const TDuplicataReceber& d : dados_.Duplicatas)
    linha(c7, {Data(d.DTVENCIMENTO), d.NUMDUPLICATA, Valor2(d.VALOR), Valor2(d.FALTA), Valor2(d.JUROS),
               Valor2(d.DESPCARTORIO), Valor2(d.OUTRASDESPAS)},
          normal);
  // The charge totals under their columns, the caption before them.
  f.Linha({{{c7[2].X, c7[3].X + c7[3].Largura - c7[2].X, plat::HAlign::Right}, QStringLiteral("TOTAIS ENCARGOS")},
           {c7[4], dados_.TotalJuros},
           {c7[5], dados_.TotalCartorio},
           {c7[6], dados_.TotalOutras}},
          negrito, 4.5);
  f.Regua();
  // 4. Cheques to clear.
  f.Linha({{{0, w}, QStringLiteral("CHEQUES A VENCER")}}, secao, 6);
  linha(c7, {QStringLiteral("VENCIMENTO"), QStringLiteral("NUMERO"), QStringLiteral("AGÊNCIA"), QStringLiteral("CONTA"),
             QStringLiteral("VALOR"), QStringLiteral("BANCO"), QStringLiteral("SITUAÇÃO")},
        negrito);
  // No total follows these rows; the sum of the cheques stands in the customer's summary at the
  // top.
  for (const TChequeReceber& ch : dados_.Cheques)
    linha(c7, {Data(ch.DATAVENCIMENTO), ch.NUMERO, ch.AGENCIA, ch.CONTA, Valor2(ch.VALOR), ch.Banco, ch.Situacao}, normal);
  f.Regua();
  // 5. Card instalments to come.
  const auto c3 = colunas(3);
  f.Linha({{{0, w}, QStringLiteral("CARTÕES A VENCER")}}, secao, 6);
  linha(c3, {QStringLiteral("VENCIMENTO"), QStringLiteral("PARCELA"), QStringLiteral("VALOR")}, negrito);
  for (const TParcelaReceber& p : dados_.Parcelas)
    linha(c3, {Data(p.DTVENCIMENTO), QString::number(p.PARCELANUM), Valor2(p.VALOR)}, normal);
  // f ends with this method, so its document is moved out.
  return std::move(f.Documento());
}

// Each call lays the document out again, but the data and print time were fixed at construction,
// so a second preview shows the same figures.
void TFrmImpContasReceberCliente_Detalhe::Preview() const {
  MostraRelatorioFinanceiro(QStringLiteral("TFrmImpContasReceberCliente_Detalhe"), Documento());
}
