/*
 * Gathers what a sales-order printout shows, formats it and delivers the finished document.
 * LePedidoImpressao copies the current order row and its line datasets into a plain
 * TPedidoImpressao, querying the database for the names, missing units and instalments. The small
 * text functions then turn amounts, quantities and instalments into printable strings. EnviaTexto
 * and EnviaLayout are the way out: each hands the document to the destination set for the whole
 * process, if there is one, and otherwise to the printer or preview. The customer's open debts and
 * the delivery label are read straight from the database, without the order datasets.
 */
#include "norvane/sales/U_ImpressaoPedido.h"

#include <algorithm>

#include "norvane/core/U_Globais.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_Relatorios.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/print/LayoutCanvas.h"
#include "platform/print/LayoutDocument.h"
#include "platform/print/LayoutOutput.h"
#include "platform/print/NumberMask.h"
#include "platform/print/PrinterLookup.h"
#include "platform/print/ReportProject.h"
#include "platform/print/TextDocument.h"
#include "platform/print/TextPrintJob.h"

namespace {

// A dataset without the column yields an empty string instead of an error, so orders and lines
// whose queries select different columns can go through the same reader.
QString Texto(plat::ClientDataSet& ds, const char* campo) {
  const plat::Field* f = ds.FindField(QString::fromLatin1(campo));
  return f ? f->AsString() : QString();
}
// A missing column yields a default Decimal, so the caller cannot tell it from a column that holds
// that same value.
plat::Decimal Valor(plat::ClientDataSet& ds, const char* campo) {
  const plat::Field* f = ds.FindField(QString::fromLatin1(campo));
  return f ? f->AsDecimal() : plat::Decimal();
}
// The 0 given for a missing column works as "no key" further on: a CDPRODUTO of 0 skips the unit
// lookup and a CDRECEBIMENTO of 0 skips the card query.
int Inteiro(plat::ClientDataSet& ds, const char* campo) {
  const plat::Field* f = ds.FindField(QString::fromLatin1(campo));
  return f ? int(f->AsInteger()) : 0;
}

// The rows of a lines dataset, from the first, with the row it was on restored.
std::vector<TLinhaImpressao> LeLinhas(plat::ClientDataSet& ds, bool Cadastrado) {
  std::vector<TLinhaImpressao> linhas;
  // Leaves before the bookmark is taken, so a closed or empty dataset is not moved and its
  // controls are not touched.
  if (!ds.Active() || ds.IsEmpty()) return linhas;
  const plat::ClientDataSet::Bookmark marca = ds.GetBookmark();
  // The walk below moves the dataset's own cursor, so the controls bound to it are held still
  // meanwhile. A return added inside the loop would have to restore the row and enable the
  // controls first.
  ds.DisableControls();
  for (ds.First(); !ds.Eof(); ds.Next()) {
    TLinhaImpressao l;
    l.Cadastrado = Cadastrado;
    l.CdProduto = Inteiro(ds, "CDPRODUTO");
    l.NumOriginal = Texto(ds, "NUMORIGINAL");
    l.Descricao = Texto(ds, "DESCRICAO");
    // The quantity is kept twice: here as the field's text, and below as a Decimal for
    // calculation.
    l.Quantidade = Texto(ds, "QUANTIDADE");
    l.QuantidadeValor = Valor(ds, "QUANTIDADE");
    l.Localizacao = Texto(ds, "LOCALIZACAO");
    l.Unidade = Texto(ds, "UNIDADE");
    l.Marca = Texto(ds, "MARCA");
    l.QuantidadeEmb = Texto(ds, "QUANTIDADEEMB");
    l.ValorUnitario = Valor(ds, "VALORUNITARIO");
    l.DescontoUnit = Valor(ds, "DESCONTOUNIT");
    l.ValorUnitarioCDesc = Valor(ds, "VALORUNITARIOCDESC");
    l.ValorTotal = Valor(ds, "VALORTOTAL");
    // Must follow the reading of ValorTotal, which stands in for VALORCDESC on a typed line: with
    // a total of 30,00 its discounted total is 30,00 too.
    l.ValorCDesc = Cadastrado ? Valor(ds, "VALORCDESC") : l.ValorTotal;
    if (!Cadastrado) l.ValorUnitarioCDesc = l.ValorUnitario;  // typed lines carry no discount
    linhas.push_back(std::move(l));
  }
  // The row is restored before the controls are enabled, so that they come back on the row the
  // user had selected.
  ds.GotoBookmark(marca);
  ds.EnableControls();
  return linhas;
}

// Built on first use and handed out by reference, so the setter assigns through it and EnviaTexto
// tests the same object. It stays empty until a destination is set.
TDestinoTexto& DestinoTexto() {
  static TDestinoTexto d;
  return d;
}
TDestinoLayout& DestinoLayout() {
  static TDestinoLayout d;
  return d;
}

}  // namespace

// Works on the row the order dataset stands on. A closed or empty dataset gives back a default
// TPedidoImpressao without any query, so a caller can recognise it by the order number not being
// filled.
TPedidoImpressao LePedidoImpressao(plat::Connection& Conexao, plat::ClientDataSet& Pedido, plat::ClientDataSet* Itens,
                                   plat::ClientDataSet* NaoCad, TFormaPagImpressa Forma) {
  TPedidoImpressao p;
  if (!Pedido.Active() || Pedido.IsEmpty()) return p;
  p.CdPedidoVenda = Inteiro(Pedido, "CDPEDIDOVENDA");
  p.CdCliente = Inteiro(Pedido, "CDCLIENTE");
  p.NomeCliente = Texto(Pedido, "NOMECLIENTE");
  p.Data = Pedido.FieldByName(QStringLiteral("DATA")).AsDate();
  p.Hora = Pedido.FieldByName(QStringLiteral("HORA")).AsTime();
  p.Placa = Texto(Pedido, "PLACA");
  p.NomeDependente = Texto(Pedido, "NOMEDEPENDENTE");
  p.Observacao = Texto(Pedido, "OBSERVACAO");
  p.ValorTotal = Valor(Pedido, "VALORTOTAL");
  p.ValorTotalProdutos = Valor(Pedido, "VALORTOTALPRODUTOS");
  p.Desconto = Valor(Pedido, "DESCONTO");
  p.DescontoProdutos = Valor(Pedido, "DESCONTOPRODUTOS");
  p.DescontoTotal = Valor(Pedido, "DESCONTOTOTAL");
  p.ValorCDesc = Valor(Pedido, "VALORCDESC");
  p.ValorEmDinheiro = Valor(Pedido, "VALOREMDINHEIRO");
  p.ValorEmCheque = Valor(Pedido, "VALOREMCHEQUE");
  p.ValorEmCartao = Valor(Pedido, "VALOREMCARTAO");
  p.ValorEmNota = Valor(Pedido, "VALOREMNOTA");
  p.ValorEmTroco = Valor(Pedido, "VALOREMTROCO");
  p.PesoTotalBruto = Valor(Pedido, "PESOTOTALBRUTO");
  p.PesoTotalLiq = Valor(Pedido, "PESOTOTALLIQ");
  p.NomeFunc = Conexao.scalar("SELECT NOME FROM FUNCIONARIO WHERE CDFUNC = :P", {{"P", Inteiro(Pedido, "CDFUNC")}}).asString();
  // Forma only chooses which column of the order supplies the code; both codes are looked up in
  // the same FORMAPAG table.
  const int forma = Inteiro(Pedido, Forma == TFormaPagImpressa::CdFormaPagDito ? "CDFORMAPAGDITO" : "CDFORMAPAG");
  p.FormaPag = Conexao.scalar("SELECT DESCRICAO FROM FORMAPAG WHERE CDFORMAPAG = :P", {{"P", forma}}).asString();
  // A null dataset leaves its list empty. The flag tells LeLinhas whether the lines carry discount
  // columns of their own.
  if (Itens) p.Itens = LeLinhas(*Itens, true);
  if (NaoCad) p.NaoCadastrados = LeLinhas(*NaoCad, false);
  // A line chosen since the lines were read has no unit of its own: the product's.
  for (TLinhaImpressao& l : p.Itens)
    if (l.Unidade.trimmed().isEmpty() && l.CdProduto > 0)
      l.Unidade = Conexao.scalar("SELECT UNIDADE FROM PRODUTO WHERE CDPRODUTO = :P", {{"P", l.CdProduto}}).asString().trimmed();
  // Needs CdPedidoVenda already filled above, since the notes are found by it; an order without a
  // receipt still gets its notes.
  p.Parcelas = LeParcelasImpressao(Conexao, Inteiro(Pedido, "CDRECEBIMENTO"), p.CdPedidoVenda);
  return p;
}

// Card instalments come first, then notes. Each half is skipped when its key is not above 0, so
// either can be printed without the other.
std::vector<TParcelaImpressao> LeParcelasImpressao(plat::Connection& Conexao, int CdRecebimento, int CdPedidoVenda) {
  std::vector<TParcelaImpressao> parcelas;
  if (CdRecebimento > 0) {
    // The LEFT JOIN keeps a payment that has no PARCELASCARTAO rows; it then comes back once with
    // columns 4 to 6 null, which the fallbacks below rely on. Ordering by payment first keeps the
    // instalments of one card together.
    for (const plat::Record& r : Conexao.query(
             "SELECT P.CREDITODEBITO, P.NUMPARCELAS, P.VALORPARCELA, P.DATARECEBIMENTO, X.PARCELANUM, X.DTVENCIMENTO, "
             "X.VALOR FROM PAGAMENTOSACARTAO P LEFT JOIN PARCELASCARTAO X ON X.CDPAGAMENTOACARTAO = P.CDPAGAMENTOACARTAO "
             "WHERE P.CDRECEBIMENTO = :PCDRECEBIMENTO ORDER BY P.CDPAGAMENTOACARTAO, X.PARCELANUM",
             {{"PCDRECEBIMENTO", CdRecebimento}})) {
      TParcelaImpressao x;
      // Trimmed because a fixed-width column pads its value with blanks. Whatever is not "D"
      // prints as credit.
      x.Tipo = r[0].asString().trimmed() == QLatin1String("D") ? QStringLiteral("CARTÃO DE DÉBITO")
                                                               : QStringLiteral("CARTÃO DE CRÉDITO");
      x.De = int(r[1].asInt());
      // A card payment stored without its instalment rows prints as one line of its figures.
      x.Numero = r[4].isNull() ? x.De : int(r[4].asInt());
      // The fallbacks are the payment's own receipt date and instalment value. A payment of 3
      // instalments without rows thus gives one entry, numbered 3/3, with the value of a single
      // instalment.
      x.Vencimento = r[5].isNull() ? r[3].asDate() : r[5].asDate();
      x.Valor = r[6].isNull() ? r[2].asDecimal() : r[6].asDecimal();
      parcelas.push_back(x);
    }
  }
  if (CdPedidoVenda > 0) {
    const std::vector<plat::Record> notas =
        Conexao.query("SELECT DTVENCIMENTO, VALOR FROM NOTA WHERE CDPEDIDOVENDA = :PCDPEDIDOVENDA ORDER BY DTVENCIMENTO, CDNOTA",
                      {{"PCDPEDIDOVENDA", CdPedidoVenda}});
    // Notes have no stored instalment number, so it is their place by due date: three notes print
    // as 1/3, 2/3 and 3/3. CDNOTA breaks ties, which keeps the numbering the same from one
    // printout to the next.
    for (std::size_t i = 0; i < notas.size(); ++i) {
      TParcelaImpressao x;
      x.Tipo = QStringLiteral("NOTA");
      x.Numero = int(i) + 1;
      x.De = int(notas.size());
      x.Vencimento = notas[i][0].asDate();
      x.Valor = notas[i][1].asDecimal();
      parcelas.push_back(x);
    }
  }
  return parcelas;
}

// A negative Largura means no limit. Otherwise the kind is shortened and the number kept whole: in
// 12 columns, "CARTÃO DE CRÉDITO" with 1/3 keeps 12 - 4 = 8 characters of the kind and gives
// "CARTÃO D 1/3". When the width is less than the number itself, the number alone is returned and
// exceeds it.
QString LegendaParcela(const TParcelaImpressao& x, int Largura) {
  const QString numero = x.De > 0 ? QStringLiteral(" %1/%2").arg(x.Numero).arg(x.De) : QString();
  if (Largura < 0) return x.Tipo + numero;
  return x.Tipo.left(std::max(0, Largura - int(numero.size()))).trimmed() + numero;
}

QString TextoParcela(const TParcelaImpressao& x) {
  QString t = LegendaParcela(x);
  if (x.Vencimento.isValid()) t += QStringLiteral("  VENC. ") + x.Vencimento.toString(QStringLiteral("dd/MM/yyyy"));
  return t + QStringLiteral("  R$ ") + QString::fromStdString(x.Valor.toBr(2, true));
}

QString LinhaParcela(const TParcelaImpressao& x, int Largura) {
  // The amount right-aligned in 9 (up to "99.999,99") with a blank before it; the date in 10 with
  // a blank before it; the kind and number in what is left.
  const QString valor = FormataMascara(x.Valor);
  // An amount of 9 characters or more widens its column to its length plus 1, so it never touches
  // the date; the caption gives up that space.
  const QString fimValor = valor.rightJustified(std::max<qsizetype>(9, valor.size() + 1), QLatin1Char(' '));
  const QString data = x.Vencimento.isValid() ? x.Vencimento.toString(QStringLiteral("dd/MM/yyyy")) : QString(10, ' ');
  // With Largura 40 and an amount of 8 characters: 40 - 9 - 10 - 1 leaves 20 for the caption, and
  // 20 + 1 + 10 + 9 fills the line. The floor of 0 means a Largura below 20 gives a line longer
  // than asked.
  const int legenda = std::max(0, Largura - int(fimValor.size()) - int(data.size()) - 1);
  // The last argument of leftJustified cuts a caption that is still too long, such as a number
  // wider than its space, so the date and amount columns stay in place.
  return LegendaParcela(x, legenda).leftJustified(legenda, QLatin1Char(' '), true) + QLatin1Char(' ') + data + fimValor;
}

// 33 lines at 6 per inch make a page 5.5 inches high, half of an 11-inch form, and 99 columns at
// 12 per inch take 8.25 inches. Changing one figure without its pair changes the physical size.
plat::TextPageSettings PaginaTextoPedido() {
  plat::TextPageSettings s;
  s.lines = 33;
  s.columns = 99;
  s.linesPerInch = 6;
  s.defaultPitch = plat::Pitch::Cpi12;
  s.model = plat::PrinterModel::Epson;
  s.transliterate = true;
  s.title = QStringLiteral("IMPRESSÃO DE PEDIDOS");
  s.previewCaption = QStringLiteral("IMPRESSÃO DE PEDIDOS - NORVANE");
  return s;
}

// Uses the company with the lowest CDEMPRESA. The columns are read by position, so the SELECT list
// and the indexes below must change together. Without a company row every field keeps its default.
TEmpresaImpressao LeEmpresaImpressao(plat::Connection& Conexao) {
  TEmpresaImpressao e;
  const auto r = Conexao.queryOne(
      "SELECT FIRST 1 NOMEFANTASIA, TELEFONE, FAX, RAZAOSOCIAL, CNPJ, CIDADE, FOTO FROM EMPRESA ORDER BY CDEMPRESA");
  if (!r) return e;
  e.NomeFantasia = (*r)[0].asString();
  e.Telefone = (*r)[1].asString();
  e.Fax = (*r)[2].asString();
  e.RazaoSocial = (*r)[3].asString();
  e.Cnpj = (*r)[4].asString();
  e.Cidade = (*r)[5].asString();
  const QByteArray foto = (*r)[6].asBytes();
  if (!foto.isEmpty()) e.Foto.loadFromData(foto);
  return e;
}

TOpcoesImpressaoPedido LeOpcoesImpressaoPedido() {
  TOpcoesImpressaoPedido o;
  o.QuelaMoti = ClienteEspecifico == QLatin1String("QUELA_MOTI");
  // Without the main form the two configured options keep their defaults; the option above comes
  // from a global and is set either way.
  if (!FrmPrincipal) return o;
  o.UsaPlaca = FrmPrincipal->LeConfigUsa(QStringLiteral("Pedido_Venda_UsaPlaca")) == QLatin1String("S");
  o.TituloCompleto = FrmPrincipal->LeConfigUsa(QStringLiteral("Imprime_Pedido_Titulo_Completo")) == QLatin1String("S");
  return o;
}

QString FormataMascara(const plat::Decimal& Valor) { return plat::formatMask(Valor, MascaraValor); }

// Gives the shortest text of the value at its own scale, with a decimal comma: 2.500 becomes "2,5"
// and 3.00 becomes "3".
QString TextoDecimal(const plat::Decimal& Valor) {
  QString t = QString::fromStdString(Valor.toFixed(Valor.scale()));
  // Zeros are removed only after a decimal point; without this test a whole 100 would shrink to
  // "1".
  if (t.contains(QLatin1Char('.'))) {
    while (t.endsWith(QLatin1Char('0'))) t.chop(1);
    // When all the decimals were zeros the point is left at the end, as in "3.", and goes too.
    if (t.endsWith(QLatin1Char('.'))) t.chop(1);
  }
  return t.replace(QLatin1Char('.'), QLatin1Char(','));
}

// A blank unit adds no trailing space: "2" with "UN" gives "2 UN", and with blanks gives "2".
QString QuantidadeComUnidade(const QString& Quantidade, const QString& Unidade) {
  const QString u = Unidade.trimmed();
  return u.isEmpty() ? Quantidade : Quantidade + QLatin1Char(' ') + u;
}

// Packs the amounts that are not zero into the first slots, leaving no gaps: cheque 50 and card 30
// with no cash or credit fill slots 0 and 1, and the rest stay empty. Rolo selects only the
// captions, not the order.
TFormasPagamentoImpressas PreencheFormasPagamento(const plat::Decimal& Dinheiro, const plat::Decimal& Cheque,
                                                  const plat::Decimal& APrazo, const plat::Decimal& Cartao, bool Rolo) {
  TFormasPagamentoImpressas pares;
  // The order of this table is the printed order. The result needs one slot for each entry, so a
  // kind added here also needs room in TFormasPagamentoImpressas.
  const std::pair<const plat::Decimal*, QString> kinds[] = {
      {&Dinheiro, Rolo ? QStringLiteral("VL. DINHEIRO:") : QStringLiteral("VL. EM DINHEIRO")},
      {&Cheque, Rolo ? QStringLiteral("VL. CHEQUE:") : QStringLiteral("VL. EM CHEQUE")},
      {&APrazo, Rolo ? QStringLiteral("VL. PRAZO:") : QStringLiteral("VL. À PRAZO")},
      {&Cartao, Rolo ? QStringLiteral("VL. CARTÃO:") : QStringLiteral("VL. EM CARTÃO")},
  };
  std::size_t livre = 0;
  for (const auto& [valor, legenda] : kinds) {
    if (valor->isZero()) continue;
    pares[livre].Legenda = legenda;
    pares[livre].Valor = QStringLiteral("R$ ") + FormataMascara(*valor);
    ++livre;
  }
  return pares;
}

void CaixaDeTexto(plat::LayoutCanvas& Canvas, double X, double Y, double W, double H, const QString& Texto,
                  const plat::LayoutFont& Fonte, plat::HAlign Alinhamento) {
  plat::TextOptions o;
  o.align = Alinhamento;
  o.valign = plat::VAlign::Middle;
  Canvas.textBox(QRectF(X, Y, W, H), Texto, Fonte, o);
}

// ---- Where a printout goes -----------------------------------------------------------------------

void DefineDestinoTexto(TDestinoTexto Destino) { DestinoTexto() = std::move(Destino); }
// Replaces the destination for every later EnviaLayout call; an empty one brings back the normal
// preview and printing.
void DefineDestinoLayout(TDestinoLayout Destino) { DestinoLayout() = std::move(Destino); }

// A destination that is set takes over completely: it receives the document, the output mode and
// the printer name as given, and no print job is created.
void EnviaTexto(const plat::TextDocument& Doc, TSaidaImpressao Saida, const QString& Impressora) {
  if (DestinoTexto()) {
    DestinoTexto()(Doc, Saida, Impressora);
    return;
  }
  plat::TextPrintJob job(Doc.settings());
  // The job starts from the document's own page settings, then takes its content; the preview
  // choice and the printer also have to be in place before close().
  job.document() = Doc;
  job.setPreview(Saida == TSaidaImpressao::Previa);
  // A name that matches no printer leaves the default printer.
  job.setPrinter(plat::PrinterLookup::find(Impressora).value_or(QString()));
  job.close();
}

// Legenda reaches only the preview or a destination that was set; direct printing does not use it.
void EnviaLayout(const plat::LayoutDocument& Doc, TSaidaImpressao Saida, const QString& Legenda) {
  if (DestinoLayout()) {
    DestinoLayout()(Doc, Saida, Legenda);
    return;
  }
  if (Saida == TSaidaImpressao::Previa)
    plat::LayoutOutput::preview(Doc, nullptr, Legenda);
  else
    plat::LayoutOutput::print(Doc);
}

// ---- The customer's debts ---------------------------------------------------------------------------

namespace {

// The open notes without a bill: of sales orders (with the order's dependant) and of service
// orders (with the service order's number and no dependant), by date and time.
const char* const kPedidosEmDebito =
    "SELECT N.DTNOTA, N.HORA, CAST(N.CDPEDIDOVENDA AS VARCHAR(12)) AS PEDIDO, N.FALTA, V.NOMEDEPENDENTE AS DEPEND "
    "FROM NOTA N JOIN PEDIDOVENDA V ON V.CDPEDIDOVENDA = N.CDPEDIDOVENDA WHERE N.CDCLIENTE = :PCDCLIENTE AND "
    "(N.PAGO <> 'S' OR N.PAGO IS NULL) AND N.FALTA > 0 AND N.CDFATURA IS NULL "
    "UNION ALL SELECT N.DTNOTA, N.HORA, CAST(N.NUMEROOS AS VARCHAR(12)), N.FALTA, CAST('' AS VARCHAR(60)) FROM NOTA N "
    "WHERE N.CDCLIENTE = :PCDCLIENTE AND N.CDORDEMSERVICO IS NOT NULL AND N.CDPEDIDOVENDA IS NULL AND "
    "(N.PAGO <> 'S' OR N.PAGO IS NULL) AND N.FALTA > 0 AND N.CDFATURA IS NULL ORDER BY 1, 2";
// The open duplicates of the customer's bills, not paid at sight, by due date and number.
const char* const kDuplicatasEmDebito =
    "SELECT D.DTVENCIMENTO, D.NUMDUPLICATA, D.VALOR, D.FALTA FROM DUPLICATADAFATURA D JOIN FATURA F ON "
    "F.CDFATURA = D.CDFATURA WHERE F.CDCLIENTE = :PCDCLIENTE AND (D.PAGO = 'N' OR D.PAGO IS NULL) AND "
    "(D.DPL_PEDIDO_A_VISTA <> 'S' OR D.DPL_PEDIDO_A_VISTA IS NULL) ORDER BY D.DTVENCIMENTO, D.NUMDUPLICATA";
// What the customer still owes on notes without a bill (TOTAL_PEDIDO).
const char* const kSomaPedidosEmDebito =
    "SELECT COALESCE(SUM(FALTA), 0) AS TOTAL_PEDIDO FROM NOTA WHERE CDCLIENTE = :PCDCLIENTE AND "
    "(PAGO <> 'S' OR PAGO IS NULL) AND CDFATURA IS NULL";
// What the customer still owes on those duplicates (TOTAL_DUPLICATA).
const char* const kSomaDuplicatasEmDebito =
    "SELECT COALESCE(SUM(D.FALTA), 0) AS TOTAL_DUPLICATA FROM DUPLICATADAFATURA D JOIN FATURA F ON "
    "F.CDFATURA = D.CDFATURA WHERE F.CDCLIENTE = :PCDCLIENTE AND (D.PAGO = 'N' OR D.PAGO IS NULL) AND "
    "(D.DPL_PEDIDO_A_VISTA <> 'S' OR D.DPL_PEDIDO_A_VISTA IS NULL)";

}  // namespace

// Both lists and both totals share one parameter set, so the four statements must keep the same
// parameter name. A customer without debts gets empty lists and totals of 0, through the COALESCE.
TDebitosCliente SelecionaDebitosCliente(plat::Connection& Conexao, int CdCliente) {
  TDebitosCliente d;
  const plat::Params p{{"PCDCLIENTE", CdCliente}};
  // Columns are taken by position, the same in both halves of the UNION. Both order numbers are
  // cast to text there, so a sales order and a service order can share Numero.
  for (const auto& r : Conexao.query(kPedidosEmDebito, p)) {
    TDebitoPedido x;
    x.Data = r[0].asDate();
    x.Hora = r[1].asTime();
    x.Numero = r[2].asString().trimmed();
    x.Falta = r[3].asDecimal();
    x.Dependente = r[4].asString().trimmed();
    d.Pedidos.push_back(std::move(x));
  }
  for (const auto& r : Conexao.query(kDuplicatasEmDebito, p)) {
    TDebitoDuplicata x;
    x.Vencimento = r[0].asDate();
    x.Numero = r[1].asString().trimmed();
    x.Valor = r[2].asDecimal();
    x.Falta = r[3].asDecimal();
    d.Duplicatas.push_back(std::move(x));
  }
  // The totals come from their own queries, not from adding up the lists. This one has no FALTA >
  // 0 condition and does not ask for a sales or service order, so it can count notes that the list
  // above leaves out.
  d.TotalPedidos = Conexao.scalar(kSomaPedidosEmDebito, p).asDecimal();
  d.TotalDuplicatas = Conexao.scalar(kSomaDuplicatasEmDebito, p).asDecimal();
  return d;
}

// ---- Delivery label ---------------------------------------------------------------------------------

QHash<QString, QString> ParametrosEtiquetaEntrega(plat::Connection& Conexao, int CdCliente, int NumPedido,
                                                  const QString& NomeCliente) {
  // Every key is filled even when the customer or the phones are not found; the text is then
  // empty, so the report still receives each parameter.
  QHash<QString, QString> p;
  p[QStringLiteral("NUMPEDIDO")] = QString::number(NumPedido);
  p[QStringLiteral("CLIENTE")] = NomeCliente;
  const auto c = Conexao.queryOne(
      "SELECT ENDERECO, ENDER_NUMERO, BAIRRO, CEP, CIDADE, PONTORF, APELIDO FROM CLIENTE WHERE CDCLIENTE = :P",
      {{"P", CdCliente}});
  QString endereco, referencia, apelido;
  if (c) {
    // Reads a column of the customer row by its place in the SELECT above, trimmed so that a blank
    // value counts as empty in the tests below.
    auto t = [&](int i) { return (*c)[i].asString().trimmed(); };
    // The parts are joined as street, number - district - postal code, city.
    endereco = t(0) + QStringLiteral(", ") + t(1) + QStringLiteral(" - ") + t(2) + QStringLiteral(" - ") + t(3) +
               QStringLiteral(", ") + t(4);
    // The brackets and the label belong to the value, so a customer without a reference point
    // prints nothing here rather than an empty "(REFERÊNCIA: )". The nickname below follows the
    // same rule.
    if (!t(5).isEmpty()) referencia = QStringLiteral("(REFERÊNCIA: ") + t(5) + ')';
    if (!t(6).isEmpty()) apelido = QStringLiteral("(APELIDO: ") + t(6) + ')';
  }
  QString telefone;
  const auto fones = Conexao.query("SELECT FIRST 2 FONE FROM FONE WHERE CDCLIENTE = :P ORDER BY CDFONE", {{"P", CdCliente}});
  if (!fones.empty()) telefone = fones[0][0].asString().trimmed();
  // A second phone goes in the same parameter after four blanks; the query returns two at most,
  // the lowest CDFONE first.
  if (fones.size() > 1) telefone += QStringLiteral("    ") + fones[1][0].asString().trimmed();
  p[QStringLiteral("ENDERECO")] = endereco;
  p[QStringLiteral("REFERENCIA")] = referencia;
  p[QStringLiteral("TELEFONE")] = telefone;
  p[QStringLiteral("APELIDO")] = apelido;
  return p;
}

// The map's keys are used as the report's parameter names, so renaming one in
// ParametrosEtiquetaEntrega means renaming it in the report file as well. The report is loaded,
// then given its parameters, then run, and the label is sent as a preview rather than straight to
// the printer.
void ImprimeEtiquetaEntrega(const QHash<QString, QString>& Parametros) {
  plat::ReportProject projeto;
  CarregaRelatorio(projeto, ArquivoEtiquetaEntrega);
  for (auto it = Parametros.begin(); it != Parametros.end(); ++it) projeto.setParameter(it.key(), it.value());
  EnviaLayout(projeto.run(), TSaidaImpressao::Previa, QStringLiteral("Etiqueta"));
}
