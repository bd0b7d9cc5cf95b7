/*
 * Reads a romaneio from the database into a plain structure and lays it out as a list of bills,
 * with the payments under each bill and the totals by payment form at the end. LeRomaneioImpressao
 * does the reading and calls PagamentosDaFatura for each bill; Monta then works on that structure
 * without touching the database. The page header, the row indexes, the issue line and the credit
 * line are separate functions, free of the bills layout, that Monta puts together. Band heights
 * are computed apart from the drawing, so both must follow the same steps.
 */
#include "norvane/sales/UImpRomaneio.h"

#include "norvane/sales/U_ImpressaoPedido.h"
#include "platform/db/Connection.h"
#include "platform/print/BandedReport.h"
#include "platform/print/LayoutCanvas.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/ProgramFolder.h"

namespace {

using plat::Decimal;
using plat::HAlign;

const plat::LayoutFont kTexto{QStringLiteral("Arial"), 8};
const plat::LayoutFont kNegrito{QStringLiteral("Arial"), 8, true};
// Line pitch in millimetres, used both to compute the band heights and to advance y while drawing;
// the two stay in step because they share it.
const double kLinha = 4.2;

// Columns of the bills layout (left edges, or right edges of the right-aligned ones).
const double kCliente = 0, kCidade = 62, kBairro = 98, kFaturaDir = 142, kValorDir = 165, kPgto = 168, kObs = 186;

// An invalid date gives an empty text, so a date that was not filled in prints as a blank.
QString Data(const QDate& D) { return D.isValid() ? D.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

// Receipts that paid a duplicate of the bill :F, with a form of the kind :K.
const char* const kRecebimentosDaFatura =
    "FROM RECEBIMENTO R JOIN FORMAPAG P ON P.CDFORMAPAG = R.CDFORMAPAG WHERE P.TIPO CONTAINING :K AND EXISTS "
    "(SELECT 1 FROM ITENSRECEBIMENTO I JOIN DUPLICATADAFATURA D ON D.CDDUPLICATADAFATURA = I.CDDUPLICATADAFATURA "
    "WHERE I.CDRECEBIMENTO = R.CDRECEBIMENTO AND D.CDFATURA = :F)";

}  // namespace

// Collects the payments in four groups: cash, card, cheques and BOLETO. Each group is sorted by
// its own date, but the whole list is not, so a later cash receipt still comes before an earlier
// cheque. A bill without matches gives an empty list.
std::vector<TPagamentoRomaneio> PagamentosDaFatura(plat::Connection& Conexao, int CdFatura) {
  std::vector<TPagamentoRomaneio> r;
  const std::string recebimentos = kRecebimentosDaFatura;
  // Coluna is joined into the SQL because a column name cannot be a bound parameter; it must
  // remain a literal from this code, as in the two calls below. Kind and the bill's key are bound.
  auto porRecebimento = [&](const char* Tipo, const char* Kind, const char* Coluna) {
    for (const plat::Record& l : Conexao.query(
             "SELECT R.DATA, R." + std::string(Coluna) + " AS VALOR " + recebimentos + " ORDER BY R.DATA, R.CDRECEBIMENTO",
             {{"K", QString::fromLatin1(Kind)}, {"F", CdFatura}}))
      r.push_back({QString::fromLatin1(Tipo), QString(), l["DATA"].asDate(), l["VALOR"].asDecimal()});
  };
  porRecebimento("DINHEIRO", "D", "VALOREMDINHEIRO");
  porRecebimento("CARTAO", "C", "VALOREMCARTAO");
  // Cheques are listed one by one with their own due date and value, not as one sum per receipt,
  // so a receipt with three cheques gives three entries.
  for (const plat::Record& l : Conexao.query(
           "SELECT C.DATAVENCIMENTO, C.VALOR FROM CHEQUE C WHERE C.CDRECEBIMENTO IN (SELECT R.CDRECEBIMENTO " +
               recebimentos + ") ORDER BY C.DATAVENCIMENTO, C.CDCHEQUE",
           {{"K", QStringLiteral("X")}, {"F", CdFatura}}))
    r.push_back({QStringLiteral("CHEQUE"), QString(), l["DATAVENCIMENTO"].asDate(), l["VALOR"].asDecimal()});
  // The EXISTS depends on the bill alone, not on the duplicate D: if a note of the bill comes from
  // an order whose payment form has an N in TIPO, all duplicates of the bill are listed, otherwise
  // none. They carry due dates and, unlike the other groups, a number.
  for (const plat::Record& l : Conexao.query(
           "SELECT D.NUMDUPLICATA, D.DTVENCIMENTO, D.VALOR FROM DUPLICATADAFATURA D WHERE D.CDFATURA = :F AND EXISTS "
           "(SELECT 1 FROM NOTA N JOIN PEDIDOVENDA V ON V.CDPEDIDOVENDA = N.CDPEDIDOVENDA JOIN FORMAPAG P ON "
           "P.CDFORMAPAG = V.CDFORMAPAGDITO WHERE N.CDFATURA = :F AND P.TIPO CONTAINING 'N') "
           "ORDER BY D.DTVENCIMENTO, D.CDDUPLICATADAFATURA",
           {{"F", CdFatura}}))
    r.push_back({QStringLiteral("BOLETO"), l["NUMDUPLICATA"].asString(), l["DTVENCIMENTO"].asDate(), l["VALOR"].asDecimal()});
  return r;
}

// Runs four queries of its own and four more for each bill, so a romaneio with 10 bills costs 44.
TRomaneioImpressao LeRomaneioImpressao(plat::Connection& Conexao, int CdRomaneio) {
  TRomaneioImpressao r;
  r.CdRomaneio = CdRomaneio;
  // The LEFT JOIN keeps a romaneio without a vehicle; an inner join would make it look as if it
  // did not exist.
  const std::optional<plat::Record> m = Conexao.queryOne(
      "SELECT R.*, V.MODELO, V.PLACA FROM ROMANEIO R LEFT JOIN VEICULOROMANEIO V ON V.CDVEICULO = R.CDVEICULO "
      "WHERE R.CDROMANEIO = :P",
      {{"P", CdRomaneio}});
  // With an unknown number the result holds just that number and empty lists. There is no error,
  // so a caller that must tell the difference has to check for itself.
  if (!m) return r;
  const plat::Record& c = *m;
  r.DtMontagem = c["DTMONTAGEM"].asDate();
  r.DtCarregamento = c["DTCARREGAMENTO"].asDate();
  r.Veiculo = c["MODELO"].asString();
  r.Placa = c["PLACA"].asString();
  r.Motorista = c["MOTORISTA"].asString();
  r.Ajudante = c["AJUDANTE"].asString();
  r.Conferente = c["CONFERENTE"].asString();
  r.Obs = c["OBS"].asString();
  // The counts are kept as text so that a null can be printed as a blank instead of a number.
  r.QuantFaturas = c["QUANTFATURAS"].isNull() ? QString() : c["QUANTFATURAS"].asString();
  r.QuantItens = c["QUANTITENS"].isNull() ? QString() : c["QUANTITENS"].asString();
  r.Valor = c["VALOR"].asDecimal();
  r.PesoLiqTotal = c["PESOLIQTOTAL"].asDecimal();
  r.PesoBrutoTotal = c["PESOBRUTOTOTAL"].asDecimal();
  // The values are pushed by position, so their order must follow the fields of the bill's
  // structure. A bill whose customer is not found is still listed, thanks to the LEFT JOIN.
  for (const plat::Record& f : Conexao.query(
           "SELECT F.CDFATURA, F.NUMERO, F.VALOR, F.FORMAPAG_PEDIDO, C.NOME, C.CIDADE, C.BAIRRO FROM FATURA F "
           "LEFT JOIN CLIENTE C ON C.CDCLIENTE = F.CDCLIENTE WHERE F.CDROMANEIO = :P ORDER BY F.NUMERO, F.DTMONTAGEM",
           {{"P", CdRomaneio}}))
    r.Faturas.push_back({f["NOME"].asString(), f["CIDADE"].asString(), f["BAIRRO"].asString(), f["NUMERO"].asString(),
                         f["VALOR"].asDecimal(), f["FORMAPAG_PEDIDO"].asString(),
                         PagamentosDaFatura(Conexao, int(f["CDFATURA"].asInt()))});
  // Sums the bills' own values by the payment form written on them, not the payments collected
  // above. Bills of 100 and 50 with one form and 30 with another give two totals, 150 and 30.
  for (const plat::Record& t : Conexao.query(
           "SELECT FORMAPAG_PEDIDO, SUM(VALOR) AS TOTAL FROM FATURA WHERE CDROMANEIO = :P GROUP BY FORMAPAG_PEDIDO "
           "ORDER BY FORMAPAG_PEDIDO",
           {{"P", CdRomaneio}}))
    r.TotaisPorFormaPag.emplace_back(t["FORMAPAG_PEDIDO"].asString(), t["TOTAL"].asDecimal());
  for (const plat::Record& i : Conexao.query(
           "SELECT NUMORIGINAL, DESCRICAO, QUANT, VALORTOTAL, PESOLIQ, PESOBRUTO FROM ITENSROMANEIO WHERE CDROMANEIO = :P "
           "ORDER BY CDITENSROMANEIO",
           {{"P", CdRomaneio}}))
    r.Itens.push_back({i["NUMORIGINAL"].asString(), i["DESCRICAO"].asString(), i["QUANT"].asString(),
                       i["VALORTOTAL"].asDecimal(), i["PESOLIQ"].asDecimal(), i["PESOBRUTO"].asDecimal()});
  return r;
}

// The site is read from the INI file in the program's folder; the address given here is used when
// the key is absent.
QString LinhaCreditoRomaneio() {
  const plat::IniFile ini(plat::ProgramFile(QStringLiteral("NORVANE.INI")));
  return QStringLiteral("Sistema Norvane ERP - ") +
         ini.readString(QStringLiteral("SISTEMA"), QStringLiteral("SITE"), QStringLiteral("www.norvane.com.br"));
}

// Returns a report with just its page header set; the caller adds the other bands and the rows.
// The header data is captured by value because the report outlives this call.
plat::BandedReport RelatorioRomaneio(const TCabecalhoRomaneio& Cabecalho) {
  plat::BandedReport r(plat::PageSetup::letter().withMargins(10, 10, 10, 10));
  r.pageHeader.heightMm = 12;
  r.pageHeader.draw = [Cabecalho](plat::LayoutCanvas& Canvas, const plat::BandInfo& b) {
    const double Largura = b.widthMm;
    Canvas.text({Largura / 2, 5}, Cabecalho.Titulo, kNegrito.sized(11), HAlign::Center);
    Canvas.text({Largura - 22, 4}, QStringLiteral("Data"), kTexto);
    Canvas.text({Largura, 4}, Cabecalho.Impressao.date().toString(QStringLiteral("dd/MM/yyyy")), kTexto, HAlign::Right);
    Canvas.text({Largura - 22, 8}, QStringLiteral("Hora"), kTexto);
    Canvas.text({Largura, 8}, Cabecalho.Impressao.time().toString(QStringLiteral("hh:mm:ss")), kTexto, HAlign::Right);
    Canvas.horizontalLine(0, Largura, 10);
  };
  return r;
}

// Builds rows that hold nothing but the indexes 0 to Quantidade - 1. setRows takes an address, so
// the caller must keep the returned object in a variable until the report is built.
plat::TableRows IndicesDasLinhas(std::size_t Quantidade) {
  plat::TableRows linhas({QStringLiteral("I")});
  for (std::size_t i = 0; i < Quantidade; ++i) linhas.addRow({int(i)});
  return linhas;
}

void DesenhaEmissaoRomaneio(plat::LayoutCanvas& Canvas, double Largura, double Y, const TRomaneioImpressao& Romaneio) {
  Canvas.text({0, Y}, QStringLiteral("DATA EMISSÃO:"), kNegrito);
  Canvas.text({26, Y}, Data(Romaneio.DtMontagem), kTexto);
  Canvas.text({Largura - 22, Y}, QStringLiteral("Nº ROMANEIO:"), kNegrito, HAlign::Right);
  Canvas.text({Largura, Y}, QString::number(Romaneio.CdRomaneio), kTexto, HAlign::Right);
}

plat::LayoutDocument TFrmImpRomaneio::Monta(const TRomaneioImpressao& Romaneio) const {
  plat::BandedReport r = RelatorioRomaneio(Cabecalho);
  // The callbacks capture copies of this data, so they do not depend on how long the caller's
  // object lives.
  const TRomaneioImpressao rom = Romaneio;
  r.title.heightMm = 15;
  r.title.draw = [rom](plat::LayoutCanvas& c, const plat::BandInfo& b) {
    DesenhaEmissaoRomaneio(c, b.widthMm, 4, rom);
    c.text({0, 8.5}, QStringLiteral("DATA DO CARREGAMENTO:"), kNegrito);
    c.text({42, 8.5}, Data(rom.DtCarregamento), kTexto);
    c.text({0, 13}, QStringLiteral("VEÍCULO:"), kNegrito);
    c.text({16, 13}, rom.Veiculo, kTexto);
    c.text({80, 13}, QStringLiteral("PLACA:"), kNegrito);
    c.text({93, 13}, rom.Placa, kTexto);
  };
  r.columnHeader.heightMm = 6;
  r.columnHeader.draw = [](plat::LayoutCanvas& c, const plat::BandInfo& b) {
    c.text({kCliente, 4}, QStringLiteral("CLIENTE"), kNegrito);
    c.text({kCidade, 4}, QStringLiteral("CIDADE"), kNegrito);
    c.text({kBairro, 4}, QStringLiteral("BAIRRO"), kNegrito);
    c.text({kFaturaDir, 4}, QStringLiteral("FATURA"), kNegrito, HAlign::Right);
    c.text({kValorDir, 4}, QStringLiteral("VALOR"), kNegrito, HAlign::Right);
    c.text({kPgto, 4}, QStringLiteral("PGTO"), kNegrito);
    c.text({kObs, 4}, QStringLiteral("OBS"), kNegrito);
    c.horizontalLine(0, b.widthMm, 5.5);
  };
  const plat::TableRows linhas = IndicesDasLinhas(rom.Faturas.size());
  r.setRows(&linhas);
  // One line for the bill, one for each payment and 1.5 mm for the dotted rule. With two payments
  // that is 4.2 x 3 + 1.5 = 14.1 mm: the last text is at 3.3 + 8.4 = 11.7 and the rule at 13.6.
  r.detail.height = [rom](const plat::BandInfo& b) {
    return kLinha * double(1 + rom.Faturas[std::size_t(b.value(QStringLiteral("I")).toInt())].Pagamentos.size()) + 1.5;
  };
  r.detail.draw = [rom](plat::LayoutCanvas& c, const plat::BandInfo& b) {
    const TFaturaRomaneio& f = rom.Faturas[std::size_t(b.value(QStringLiteral("I")).toInt())];
    double y = 3.3;
    // These texts are placed at a point, with no box to hold them, so they are cut by number of
    // characters to keep them from running into the next column.
    c.text({kCliente, y}, f.Cliente.left(34), kTexto);
    c.text({kCidade, y}, f.Cidade.left(20), kTexto);
    c.text({kBairro, y}, f.Bairro.left(18), kTexto);
    c.text({kFaturaDir, y}, f.Numero, kTexto, HAlign::Right);
    c.text({kValorDir, y}, FormataMascara(f.Valor), kTexto, HAlign::Right);
    c.text({kPgto, y}, f.FormaPag.left(10), kTexto);
    // Payments reuse the bill's columns: the kind under the city, date and value under the bill's
    // number and value. The duplicate's number ends 20 mm before the date's right edge, leaving
    // room for the date.
    for (const TPagamentoRomaneio& p : f.Pagamentos) {
      y += kLinha;
      c.text({kCidade, y}, p.Tipo, kTexto);
      if (!p.NumDuplicata.isEmpty()) c.text({kFaturaDir - 20, y}, p.NumDuplicata, kTexto, HAlign::Right);
      c.text({kFaturaDir, y}, Data(p.Data), kTexto, HAlign::Right);
      c.text({kValorDir, y}, FormataMascara(p.Valor), kTexto, HAlign::Right);
    }
    c.horizontalLine(0, b.widthMm, b.heightMm - 0.5, plat::LayoutPen::dotted(0.2));
  };
  // Read before the callback is set up, so drawing does not open the INI file.
  const QString credito = LinhaCreditoRomaneio();
  // Follows the steps of y in the drawing below. With three payment forms the band is 12 + 12.6 +
  // 34 = 58.6 mm; the observation box then ends at 53.9 and the credit line stands at 57.1. A line
  // added below needs its height added here.
  r.summary.height = [rom](const plat::BandInfo&) { return 12 + kLinha * double(rom.TotaisPorFormaPag.size()) + 34; };
  r.summary.draw = [rom, credito](plat::LayoutCanvas& c, const plat::BandInfo& b) {
    double y = 5;
    c.text({0, y}, QStringLiteral("FORMAS DE PAGAMENTO:"), kNegrito);
    y += kLinha + 0.5;
    c.text({0, y}, QStringLiteral("FORMA PAGAMENTO"), kNegrito);
    c.text({80, y}, QStringLiteral("TOTAL"), kNegrito, HAlign::Right);
    for (const auto& [forma, total] : rom.TotaisPorFormaPag) {
      y += kLinha;
      c.text({0, y}, forma, kTexto);
      c.text({80, y}, FormataMascara(total), kTexto, HAlign::Right);
    }
    y += 3;
    c.horizontalLine(0, b.widthMm, y);
    y += 5;
    c.text({0, y}, QStringLiteral("QUANT FATURAS:"), kNegrito);
    c.text({28, y}, rom.QuantFaturas, kTexto);
    c.text({120, y}, QStringLiteral("MOTORISTA:"), kNegrito);
    c.text({142, y}, rom.Motorista, kTexto);
    y += kLinha + 0.5;
    c.text({0, y}, QStringLiteral("VALOR TOTAL:"), kNegrito);
    c.text({28, y}, FormataMascara(rom.Valor), kTexto);
    c.text({120, y}, QStringLiteral("AJUDANTE:"), kNegrito);
    c.text({142, y}, rom.Ajudante, kTexto);
    y += kLinha + 0.5;
    c.text({120, y}, QStringLiteral("CONFERENTE:"), kNegrito);
    c.text({142, y}, rom.Conferente, kTexto);
    y += kLinha + 1;
    c.text({0, y}, QStringLiteral("OBS:"), kNegrito);
    plat::TextOptions o;
    o.wrap = true;
    // The text is copied first because replace() changes the string in place and the captured data
    // is const here. Line breaks and runs of spaces become single spaces, so that the observation
    // makes the most of the 12 mm box.
    c.textBox(QRectF(10, y - 3, b.widthMm - 10, 12), QString(rom.Obs).replace(QLatin1Char('\n'), QLatin1Char(' ')).simplified(),
              kTexto, o);
    c.text({b.widthMm, b.heightMm - 1.5}, credito, kTexto.sized(7), HAlign::Right);
  };
  return r.build();
}
