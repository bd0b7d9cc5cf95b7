/*
 * Builds a promissory note as a drawn A4 page and shows it in the preview. PreencheDoPedido turns
 * an order's amounts and dates into label texts, Monta places those labels on the slip, and Mostra
 * sends the result to the preview. The labels are the only state between these steps, so they must
 * be filled before Monta or Mostra is called; an empty label leaves its caption without a value.
 */
#include "norvane/sales/UImpNotaPromissoria.h"

#include "norvane/core/U_Biblioteca.h"
#include "norvane/core/U_Globais.h"
#include "norvane/sales/U_ImpressaoPedido.h"
#include "platform/print/LayoutCanvas.h"

namespace {
const plat::LayoutFont kFonte{QStringLiteral("Arial"), 10};
}

void TFrmImpNotaPromissoria::PreencheDoPedido(plat::Connection& Conexao, const QString& Numero,
                                              const plat::Decimal& ValorEmNota, const QDate& Data,
                                              const QDate& Vencimento) {
  const TEmpresaImpressao empresa = LeEmpresaImpressao(Conexao);
  QRVencimento = DataPorExtenso(Vencimento);
  QRNumero = Numero;
  // The figures and the words of the amount are both made from ValorEmNota, so they cannot come
  // from different values.
  QRValor = FormataValor(ValorEmNota, 2);
  QREmitente = CabecalhoImpressao.NomeCliente;
  QRCpf = CabecalhoImpressao.CpfCnpj;
  QRcidade = CabecalhoImpressao.Cidade;
  QREndereco = CabecalhoImpressao.Endereco;
  QREmpresa = empresa.RazaoSocial;
  QR_cpfempresa = empresa.Cnpj;
  QR_valorExtenso = ValorPorExtenso(ValorEmNota);
  // Place and date are one string, kept apart by 73 blanks; a longer city name therefore pushes
  // the date to the right.
  QRlocal = empresa.Cidade + QString(73, QLatin1Char(' ')) + DataPorExtenso(Data);
}

plat::LayoutDocument TFrmImpNotaPromissoria::Monta() const {
  plat::LayoutDocument doc(plat::PageSetup::a4().withMargins(10, 10, 10, 10));
  doc.setTitle(QStringLiteral("Nota Promissória"));
  // Shifts the origin to the margin corner, so the coordinates below count from the slip's corner;
  // w is the 210 mm of A4 less two margins of 10 mm.
  plat::LayoutCanvas c = doc.newPage().translated({10, 10});
  const double w = 190;
  c.rect(QRectF(0, 0, w, 100), plat::LayoutPen::solid(0.5), QColor(), 2);
  plat::TextOptions meio;
  meio.valign = plat::VAlign::Middle;
  plat::TextOptions quebra;
  // Used for the promise text alone, whose length varies with the company name and the amount in
  // words; its box is 24 mm high.
  quebra.wrap = true;
  c.textBox(QRectF(4, 3, 80, 8), QStringLiteral("NOTA PROMISSÓRIA Nº ") + QRNumero, kFonte.withBold().sized(12), meio);
  c.textBox(QRectF(86, 3, 60, 8), QStringLiteral("Vencimento: ") + QRVencimento, kFonte, meio);
  plat::TextOptions direita = meio;
  direita.align = plat::HAlign::Right;
  // The frame ends at 148 + 38 = 186 mm, the same right edge as the boxes that start at 4 and are
  // w - 8 wide.
  c.rect(QRectF(148, 3, 38, 8), plat::LayoutPen::solid(0.3));
  c.textBox(QRectF(149, 3, 36, 8), QStringLiteral("R$ ") + QRValor, kFonte.withBold().sized(11), direita);
  c.textBox(QRectF(4, 15, w - 8, 24),
            QStringLiteral("No vencimento acima pagarei por esta única via de NOTA PROMISSÓRIA a ") + QREmpresa +
                QStringLiteral(", CPF/CNPJ ") + QR_cpfempresa + QStringLiteral(", ou à sua ordem, a quantia de ") +
                QR_valorExtenso + QStringLiteral(" em moeda corrente deste país."),
            kFonte, quebra);
  c.textBox(QRectF(4, 41, w - 8, 6), QStringLiteral("Pagável em ") + QRcidade, kFonte, meio);
  c.textBox(QRectF(4, 49, w - 8, 6), QStringLiteral("Emitente: ") + QREmitente, kFonte.withBold(), meio);
  c.textBox(QRectF(4, 55, w - 8, 6), QStringLiteral("CPF/CNPJ: ") + QRCpf, kFonte, meio);
  c.textBox(QRectF(4, 61, w - 8, 6), QStringLiteral("Endereço: ") + QREndereco, kFonte, meio);
  c.textBox(QRectF(4, 71, w - 8, 6), QRlocal, kFonte, meio);
  c.horizontalLine(100, w - 6, 90, plat::LayoutPen::solid(0.3));
  c.textBox(QRectF(100, 91, w - 106, 5), QStringLiteral("Assinatura do Emitente"), kFonte.sized(8), meio);
  return doc;
}

void TFrmImpNotaPromissoria::Mostra() const { EnviaLayout(Monta(), TSaidaImpressao::Previa, QStringLiteral("Nota Promissória")); }
