/*
 * Draws the correction letter at fixed millimetre positions, from the letterhead down to the
 * acknowledgement strip, using the values the caller put in the members. Relatorio builds the page
 * and Visualiza shows it. The upper blocks have fixed heights that were fitted to each other, so
 * moving or enlarging one means checking the next; from the closing texts on, the position flows
 * with the height of the text above.
 */
#include "norvane/invoicing/UImpCorreNotaFiscal.h"

#include "norvane/invoicing/UimpNotaFiscal_QReport.h"
#include "platform/print/LayoutCanvas.h"
#include "platform/print/LayoutOutput.h"
#include "platform/print/PageSetup.h"

namespace {

const plat::LayoutFont kTexto{QStringLiteral("Arial"), 9};
const plat::LayoutFont kNegrito{QStringLiteral("Arial"), 9, true};
const plat::LayoutFont kPequena{QStringLiteral("Arial"), 7};

}  // namespace

// An item's place in the list is its code: Relatorio prints index + 1, so inserting or reordering
// entries changes the codes of those that follow. The list is built at the first call and then
// shared by reference.
const QStringList& ItensCartaCorrecao() {
  static const QStringList itens{
      QStringLiteral("RAZÃO SOCIAL"),         QStringLiteral("ENDEREÇO"),
      QStringLiteral("MUNICIPIO"),            QStringLiteral("ESTADO"),
      QStringLiteral("Nº CGC/CPF"),           QStringLiteral("Nº INSC - ESTADUAL"),
      QStringLiteral("NATUREZA OPERAÇÃO"),    QStringLiteral("COD. FISCAL OPERAÇÃO"),
      QStringLiteral("VIA TRANSPORTES"),      QStringLiteral("DATA EMISSÃO"),
      QStringLiteral("DATA SAIDA/ENTRADA"),   QStringLiteral("UNIDADE (PRODUTO)"),
      QStringLiteral("QUANTIDADE (PRODUTO)"), QStringLiteral("DESCRIÇÃO (PRODUTO)"),
      QStringLiteral("PREÇO UNITARIO"),       QStringLiteral("VALOR DO PRODUTO"),
      QStringLiteral("CLASSIFICAÇÃO FISCAL"), QStringLiteral("ALIQUOTA DO IPI"),
      QStringLiteral("VALOR DO IPI"),         QStringLiteral("BASE CALCULO DO IPI"),
      QStringLiteral("VALOR TOTAL DA NOTA"),  QStringLiteral("ALIQUOTA DO ICMS"),
      QStringLiteral("BASE CALCULO DO ICMS"), QStringLiteral("VALOR DO ICMS"),
      QStringLiteral("NOME TRANSPORTADOR"),   QStringLiteral("END - TRANSPORTADOR"),
      QStringLiteral("TERMO INSENSÃO IPI"),   QStringLiteral("TERMO INSENSÃO ICMS"),
      QStringLiteral("PESO BRUTO/LIQUIDO"),   QStringLiteral("VOLUMES/MARCA/Nº/QTD"),
      QStringLiteral("RASURAS"),              QStringLiteral("FRETE - VALOR"),
      QStringLiteral("VALOR DO CRÉDITO"),     QStringLiteral("NUMERO DO CHASSIS"),
      QStringLiteral("MODELO DO VEICULO"),    QStringLiteral("RESERVA DE DOMINIO")};
  return itens;
}

plat::LayoutDocument TFrmImpCorreNotaFiscal::Relatorio() const {
  const plat::PageSetup setup = plat::PageSetup::a4().withMargins(15, 12, 15, 12);
  plat::LayoutDocument doc(setup);
  plat::LayoutCanvas c = doc.newPage().translated({15, 12});
  // The 210 mm of A4 less the two side margins of 15; positions below are relative to the
  // translated corner.
  const double w = 180;
  c.text({0, 6},
         CidadeEmpresa + QStringLiteral("-") + UFEmpresa + QStringLiteral(", ") +
             DataImpressao.toString(QStringLiteral("dd/MM/yyyy")),
         kTexto);
  c.text({0, 16}, QStringLiteral("A(o)"), kTexto);
  c.text({0, 21}, Cliente, kNegrito);
  c.text({0, 26}, LinhaEndereco, kTexto);
  c.text({0, 31}, LinhaCidade, kTexto);
  c.text({0, 40}, QStringLiteral("REF.: Conferência de Documento Fiscal e Comunicação de Incorreções."), kNegrito);
  c.text({0, 48}, QStringLiteral("Prezado( s )  Senhor(es),"), kTexto);
  // Without a valid issue date the text after "de" stays blank and the sentence goes on.
  c.text({0, 55},
         QStringLiteral("Nossa Nota Fiscal nº: ") + NumNota + QStringLiteral("   Série: ") + Serie + QStringLiteral("   de ") +
             (Emissao.isValid() ? Emissao.toString(QStringLiteral("dd/MM/yyyy")) : QString()) +
             QStringLiteral(", em atendimento às disposições da legislação fiscal"),
         kTexto);
  c.textBox(QRectF(0, 57, w, 10),
            QStringLiteral("comunicamos que a Nota Fiscal em referência contém a(s) irregularidades(s) que abaixo "
                           "apontamos, cuja correção solicitamos providenciar(em):"),
            kTexto);
  // The list in three columns of twelve.
  double y = 72;
  // The headings use the same 60 mm step as the items below, so both must change together.
  for (int coluna = 0; coluna < 3; ++coluna) {
    const double x = coluna * 60;
    c.text({x, y}, QStringLiteral("COD"), kNegrito);
    c.text({x + 9, y}, QStringLiteral("ESPECIFICAÇÕES"), kNegrito);
  }
  const QStringList& itens = ItensCartaCorrecao();
  for (int i = 0; i < itens.size(); ++i) {
    // Integer division fills a column downwards before starting the next. Item i = 13 lands in
    // column 1 (x = 60) on its second row, y = 72 + 4.5 x 2 = 81, with code "14". A 37th item
    // would start at x = 180, outside the page width used here.
    const double x = (i / 12) * 60;
    const double yy = y + 4.5 * (i % 12 + 1);
    c.text({x, yy}, QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0')), kPequena);
    c.text({x + 9, yy}, itens[i], kPequena);
  }
  // Thirteen rows of 4.5 mm, the heading and twelve items, plus 2 mm: the frame runs from 68 to
  // 128.5, clear of the next one, which starts at 132.
  c.rect(QRectF(-1, y - 4, w + 2, 4.5 * 13 + 2));
  // The corrections box.
  y = 136;
  // Room for the heading and eight rows: the frame ends at 132 + 54 = 186, and the line under the
  // eighth row falls at 136 + 48 + 1.5 = 185.5.
  c.rect(QRectF(-1, y - 4, w + 2, 6 + 6 * 8));
  c.text({0, y}, QStringLiteral("ITEM"), kNegrito);
  c.text({20, y}, QStringLiteral("RETIFICAÇÕES A SEREM FEITAS"), kNegrito);
  // Stops at eight rows, the number the frame holds; further corrections are not printed.
  for (std::size_t i = 0; i < Correcoes.size() && i < 8; ++i) {
    const double yy = y + 6 * double(i + 1);
    c.text({0, yy}, Correcoes[i].first, kTexto);
    c.text({20, yy}, Correcoes[i].second, kTexto);
    c.horizontalLine(-1, w + 1, yy + 1.5, plat::LayoutPen{});
  }
  y = 196;
  // The height returned by textBox moves y on, so the postscript and the signature follow the text
  // above instead of standing at fixed positions.
  y += c.textBox(QRectF(0, y, w, 15),
                 QStringLiteral("Para evitar-se de qualquer sanção fiscal, solicitamos acusarem o recebimento desta, na "
                                "copia que a acmopanha, devendo a via de V.Sa.(s) ficar arquivada juntamente com a nota "
                                "fiscal em questão."),
                 kTexto) + 2;
  y += c.textBox(QRectF(0, y, w, 10),
                 QStringLiteral("P.S.: Pelo mesmo motivo solicitamos a gentileza de nos devolver (em) a segunda via "
                                "devidamente protocolada."),
                 kTexto) + 4;
  c.text({0, y + 3}, QStringLiteral("Sem outro para o momento, subscrevemo-nos,"), kTexto);
  c.text({0, y + 9}, QStringLiteral("Cordialmente,"), kTexto);
  c.horizontalLine(100, w, y + 20);
  // 140 is the middle of the signature line, which runs from 100 to 180.
  c.text({140, y + 24}, QStringLiteral("(Assinatura)"), kTexto, plat::HAlign::Center);
  // The acknowledgement strip.
  const double f = y + 32;
  // Two boxes of 88 mm with 4 mm between them: 0 to 88 and 92 to 180.
  c.rect(QRectF(0, f, w / 2 - 2, 18));
  c.rect(QRectF(w / 2 + 2, f, w / 2 - 2, 18));
  c.text({2, f + 4}, QStringLiteral("Local / Data"), kPequena);
  c.text({w / 2 + 4, f + 4}, QStringLiteral("Carimbo / Assinatura"), kPequena);
  return doc;
}

void TFrmImpCorreNotaFiscal::Visualiza(QWidget* Pai) const {
  VisualizaLayout(Relatorio(), Pai, QStringLiteral("Carta Correção Nota Fiscal"));
}
