/*
 * Produces the receipt of a payment in two forms from one TDadosRecibo. LeDadosRecibo fills it
 * from the stored receipt, the company row and the settled items. TFrmImpRecibo::Monta turns it
 * into a banded A4 document that Visualiza previews, while TFrmImpReciboRDprint::Monta writes it
 * by row and column for ImprimeReciboTexto. That last function changes the program's printer for
 * the job and sets the former one again, so its steps depend on their order.
 */
#include "norvane/receivables/UImpRecibo.h"

#include <QPrintPreviewDialog>

#include "norvane/core/UConfigImpressora.h"
#include "norvane/core/U_Globais.h"
#include "platform/db/Connection.h"
#include "platform/print/BandedReport.h"
#include "platform/print/LayoutCanvas.h"
#include "platform/print/LayoutOutput.h"
#include "platform/print/PrinterSetupDialog.h"
#include "platform/print/TextPrintJob.h"
#include "platform/sys/Clock.h"
#include "platform/ui/Modal.h"

using plat::Decimal;

namespace {
const plat::LayoutFont kTitulo{QStringLiteral("Arial"), 14, true};
const plat::LayoutFont kNegrito{QStringLiteral("Arial"), 9, true};
const plat::LayoutFont kTexto{QStringLiteral("Arial"), 9};
// Mask for the amounts of the text receipt; the page receipt formats its amounts through V.
const QString kMascara = QStringLiteral("##,#0.00");
const QString kSeparador = QStringLiteral(" ----------------------------------------");

QString V(const Decimal& v) { return QString::fromStdString(v.toBr(2)); }
// An unset date prints as an empty cell.
QString Dt(const QDate& d) { return d.isValid() ? d.toString("dd/MM/yyyy") : QString(); }

// A row of texts at the given columns (millimetres).
void Linha(plat::LayoutCanvas& c, double y, const std::vector<double>& Colunas, const QStringList& Textos,
           const plat::LayoutFont& Fonte) {
  // Stops at the shorter of the two lists, so a text without a column of its own is dropped
  // silently; a new caption needs a new column position too.
  for (int i = 0; i < Textos.size() && i < int(Colunas.size()); ++i) c.text({Colunas[std::size_t(i)], y}, Textos[i], Fonte);
}
}  // namespace

// Orders 120 and 135 with a service-order note between them give "120 |  | 135". A single
// service-order note gives an empty text, and the text receipt then leaves out its orders line.
QString TDadosRecibo::TextoPedidos() const {
  QStringList t;
  for (const auto& n : Notas) t << n.Pedido;
  return Notas.empty() ? QString() : t.join(QStringLiteral(" | "));
}

QString TDadosRecibo::TextoDuplicatas() const {
  QStringList t;
  for (const auto& d : Duplicatas) t << d.Numero;
  return t.join(QStringLiteral(" | "));
}

// Fields are read by their position in the SELECT, so the column lists and the indexes must change
// together. A company or receipt that is not found raises no error here: its fields keep their
// defaults, and the items are still filled from Liquidados.
TDadosRecibo LeDadosRecibo(plat::Connection& Conexao, int CdRecebimento, const TItens& Liquidados) {
  TDadosRecibo d;
  if (const auto e = Conexao.queryOne("SELECT FIRST 1 NOMEFANTASIA, EMAIL FROM EMPRESA")) {
    d.NomeFantasia = (*e)[0].asString();
    d.Email = (*e)[1].asString();
  }
  d.Titulo = QStringLiteral("Norvane - ") + d.NomeFantasia;
  // The left joins keep the receipt when it has no matching customer or payment form.
  if (const auto r = Conexao.queryOne(
          "SELECT C.NOME, F.DESCRICAO, R.DATA, R.HORA, R.VALORSEMACERTO, R.DESCONTO, R.JUROS, R.VALORTOTAL"
          " FROM RECEBIMENTO R LEFT JOIN CLIENTE C ON C.CDCLIENTE = R.CDCLIENTE"
          " LEFT JOIN FORMAPAG F ON F.CDFORMAPAG = R.CDFORMAPAG WHERE R.CDRECEBIMENTO = :R",
          {{"R", CdRecebimento}})) {
    d.Cliente = (*r)[0].asString();
    d.FormaPag = (*r)[1].asString();
    d.Data = (*r)[2].asDate();
    d.Hora = (*r)[3].asTime();
    d.ValorSemAcerto = (*r)[4].asDecimal();
    d.Desconto = (*r)[5].asDecimal();
    d.Juros = (*r)[6].asDecimal();
    d.ValorTotal = (*r)[7].asDecimal();
  }
  for (const auto& i : Liquidados) {
    // Type 'N' is a note; every other type is taken as a duplicate. An order number of 0 becomes
    // an empty text rather than "0".
    if (i.Tipo == 'N')
      d.Notas.push_back({i.CdPedidoVenda ? QString::number(i.CdPedidoVenda) : QString(), i.NumeroOS, i.DtNota, i.Valor,
                         i.E.Falta});
    else
      d.Duplicatas.push_back({i.NumDuplicata, i.DtVencimento, i.Valor, i.E.Falta});
  }
  return d;
}

// Sets up three bands and lets build() compose them. The drawing callbacks refer to Dados without
// copying it, which holds because build() runs before this method returns.
plat::LayoutDocument TFrmImpRecibo::Monta(const TDadosRecibo& Dados, const QDateTime& Impressao) {
  plat::BandedReport r(plat::PageSetup::a4().withMargins(15, 12, 15, 12));
  r.pageHeader.heightMm = 12;
  r.pageHeader.draw = [&Dados, Impressao](plat::LayoutCanvas& c, const plat::BandInfo& b) {
    c.text({0, 6}, QStringLiteral("Data ") + Impressao.date().toString("dd/MM/yyyy"), kTexto);
    c.text({b.widthMm / 2, 6}, Dados.Titulo, kNegrito.sized(11), plat::HAlign::Center);
    c.text({b.widthMm, 6}, QStringLiteral("Hora ") + Impressao.time().toString("hh:mm:ss"), kTexto, plat::HAlign::Right);
    c.horizontalLine(0, b.widthMm, 9);
  };
  // Seven positions for the seven captions and values of the receipt, used by both rows so that
  // they stay aligned.
  const std::vector<double> cab{0, 55, 80, 115, 135, 155, 170};
  r.title.heightMm = 40;
  r.title.draw = [&Dados, cab](plat::LayoutCanvas& c, const plat::BandInfo& b) {
    c.text({b.widthMm / 2, 8}, QStringLiteral("RECIBO DE PAGAMENTO"), kTitulo, plat::HAlign::Center);
    Linha(c, 17, cab, {"CLIENTE", "DATA", "FORMA PAG.", "VALOR", "DESCONTOS", "JUROS", "TOTAL"}, kNegrito);
    Linha(c, 22, cab,
          {Dados.Cliente, Dt(Dados.Data), Dados.FormaPag, V(Dados.ValorSemAcerto), V(Dados.Desconto), V(Dados.Juros),
           V(Dados.ValorTotal)},
          kTexto);
    c.text({b.widthMm / 2, 30}, QStringLiteral("<----------------- DETALHES ----------------->"), kNegrito,
           plat::HAlign::Center);
    c.text({0, 37}, QStringLiteral("PEDIDOS/O.S."), kNegrito);
  };
  // The items as the summary: notes, then duplicates; a part without items takes no room.
  const std::vector<double> colN{0, 30, 60, 95, 130};
  const std::vector<double> colD{0, 40, 80, 120};
  const double linha = 5;
  // These heights must match the steps in the drawing below. The 7 is the caption row at 5 plus a
  // gap of 2; the 12 has 5 more for the "DUPLICATAS" heading. Three notes and two duplicates give
  // 7 + 15 = 22 and 12 + 10 = 22, so the band is 46 high and the last duplicate sits at 44.
  const double altNotas = Dados.Notas.empty() ? 0 : 7 + linha * double(Dados.Notas.size());
  const double altDupl = Dados.Duplicatas.empty() ? 0 : 12 + linha * double(Dados.Duplicatas.size());
  r.summary.heightMm = altNotas + altDupl + 2;
  r.summary.draw = [&Dados, colN, colD, altNotas, linha](plat::LayoutCanvas& c, const plat::BandInfo&) {
    double y = 5;
    if (!Dados.Notas.empty()) {
      Linha(c, y, colN, {"Nº PEDIDO", "Nº O.S", "DATA", "VALOR", "FALTA"}, kNegrito);
      y += 2;
      for (const auto& n : Dados.Notas) {
        y += linha;
        Linha(c, y, colN, {n.Pedido, n.OS, Dt(n.Data), V(n.Valor), V(n.Falta)}, kTexto);
      }
    }
    if (!Dados.Duplicatas.empty()) {
      // Starts from the height reserved for the notes: with three notes the heading is at 27,
      // without notes at 5.
      y = altNotas + 5;
      c.text({0, y}, QStringLiteral("DUPLICATAS "), kNegrito);
      y += 5;
      Linha(c, y, colD, {"NUMERO", "VENCIMENTO", "VALOR", "FALTA"}, kNegrito);
      y += 2;
      for (const auto& d : Dados.Duplicatas) {
        y += linha;
        Linha(c, y, colD, {d.Numero, Dt(d.Vencimento), V(d.Valor), V(d.Falta)}, kTexto);
      }
    }
  };
  return r.build();
}

void TFrmImpRecibo::Visualiza(const TDadosRecibo& Dados, QWidget* Pai) {
  // Stamped with the present moment, not with the receipt's own date and time. The document is
  // declared before the dialog and outlives it, as the dialog is deleted first.
  const plat::LayoutDocument doc = Monta(Dados, plat::Clock::Now());
  QPrintPreviewDialog* previa = plat::LayoutOutput::createPreview(doc, Pai, Dados.Titulo);
  plat::ShowModal(previa);
  delete previa;
}

// Writes at fixed rows down to the list of settled items; everything after it is placed relative
// to K, the row of the duplicates. With orders K is 14, the amounts take rows 18 to 21 and the
// last mark is on row 31; without orders all of this moves up by one.
void TFrmImpReciboRDprint::Monta(plat::TextDocument& d, const TDadosRecibo& Dados, const QString& Operador) {
  const int L = 1, C = 1;
  const plat::TextStyle expandido{plat::Pitch::Expanded};
  const plat::TextStyle doze{plat::Pitch::Cpi12};
  const plat::TextStyle negrito = plat::TextStyle::boldText();
  d.writeCentered(L, C + 20, Dados.NomeFantasia, expandido);
  d.write(L + 1, C, Dados.Email);  // centred on the first column: it starts there
  d.write(L + 2, C, kSeparador, doze);
  d.write(L + 3, C + 9, QStringLiteral(" COMPROVANTE DE PAGAMENTO"), negrito);
  d.write(L + 4, C, kSeparador, doze);
  d.write(L + 6, C,
          QStringLiteral("DATA: ") + Dt(Dados.Data) + QStringLiteral("    HORA: ") + Dados.Hora.toString("hh:mm:ss"));
  // Operator and customer are cut to 28 characters, which keeps these lines within 39 columns with
  // their labels.
  d.write(L + 8, C, QStringLiteral("OPER.   : ") + Operador.left(28));
  d.write(L + 9, C, QStringLiteral(" CLIENTE : ") + Dados.Cliente.left(28), negrito);
  d.write(L + 11, C, QStringLiteral("Pagamento efetuado referente a:"));
  const QString pedidos = Dados.TextoPedidos(), dupls = Dados.TextoDuplicatas();
  int K = L + 12;
  if (!pedidos.isEmpty()) {
    d.write(L + 12, C, QStringLiteral("PEDIDO(S): ") + pedidos);
    K = L + 13;
  }
  // K has already moved down if the orders were printed, so the two lists never share a row.
  // Without duplicates the row stays blank.
  if (!dupls.isEmpty()) d.write(K, C, QStringLiteral("DUPLICATA(S): ") + dupls);
  d.write(K + 2, C, kSeparador, doze);
  d.write(K + 3, C, QStringLiteral("FORMA PAG: ") + Dados.FormaPag);
  // Holds pointers into Dados, which outlives the loop, so no amount is copied. The order here is
  // the printed order, and four rows fill K + 4 to K + 7, right up to the closing lines at K + 8;
  // a fifth amount would need those moved.
  const std::pair<const char*, const Decimal*> valores[] = {
      {"VALOR: ", &Dados.ValorSemAcerto}, {"DESCONTOS: ", &Dados.Desconto}, {"JUROS: ", &Dados.Juros},
      {"TOTAL: ", &Dados.ValorTotal}};
  int l = K + 4;
  for (const auto& [rotulo, valor] : valores) {
    const QString r = QString::fromLatin1(rotulo);
    d.write(l, C, r);
    // The number starts right after its label: "VALOR: " has 7 characters, so its amount starts at
    // column 8, and that of "DESCONTOS: " at column 12.
    d.writeNumber(l, C + int(r.size()), *valor, kMascara);
    ++l;
  }
  d.write(K + 8, C, QStringLiteral("-----------< Sistema NORVANE >-----------"), doze);
  d.write(K + 9, C, QStringLiteral(" Este Documento e seu comprovante de pagamento!"), doze);
  // The last thing written, eight rows below the closing sentence.
  d.write(K + 17, C, QStringLiteral("."));
}

bool ImprimeReciboTexto(const TDadosRecibo& Dados, QWidget* Pai) {
  // Must be read before the printer is changed, since this is the name set again at the end.
  const QString anterior = ImpressoraPadrao();
  const QString recibo = ImpressoraDoDocumento(QStringLiteral("RECIBO"));
  if (!recibo.isEmpty()) DefineImpressoraPadrao(recibo);
  plat::TextPageSettings pagina;
  pagina.lines = 50;
  pagina.columns = 80;
  pagina.linesPerInch = 6;
  pagina.transliterate = true;
  pagina.model = plat::printerModelFromCode(ModoMiniImpressora());
  pagina.title = QStringLiteral("Recibo");
  plat::TextPrintJob job(pagina);
  job.setPreview(false);
  bool impresso = false;
  // The printer, or the preview or a PDF where the workstation has none.
  auto* configuracao = new plat::PrinterSetupDialog(ImpressoraPadrao(), Pai, pagina.title);
  const int resposta = plat::ShowModal(configuracao);
  // The choices have to be applied to the job before the dialog is deleted.
  if (resposta == QDialog::Accepted) configuracao->applyTo(job);
  delete configuracao;
  if (resposta == QDialog::Accepted) {
    // The receipt is written only after the setup was accepted; a cancelled dialog goes straight
    // to putting the printer back.
    TFrmImpReciboRDprint::Monta(job.document(), Dados, NomeUsuarioLogado);
    try {
      job.close(Pai);
      impresso = true;
    } catch (...) {
      // When closing the job fails, the former printer is set again before the error goes on to
      // the caller.
      DefineImpressoraPadrao(anterior);
      throw;
    }
  }
  // Reached after printing and after cancelling alike. If no receipt printer was named, this sets
  // the same printer once more.
  DefineImpressoraPadrao(anterior);
  return impresso;
}
