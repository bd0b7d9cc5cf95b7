/*
 * Draws an employee's payment receipt on A4 and shows it in the preview. Imprime reads the
 * company's name and CNPJ and hands them to Monta, which places everything at fixed millimetre
 * positions inside one title band of 120 mm. The amounts arrive as finished text in
 * TRotulosRecibo, so nothing is calculated or formatted here.
 */
#include "norvane/staff/UImpReciboPgto.h"

#include "norvane/receivables/U_ImpressaoFinanceiro.h"
#include "platform/db/Connection.h"
#include "platform/print/BandedReport.h"
#include "platform/print/LayoutCanvas.h"

namespace {
const plat::LayoutFont kTexto{QStringLiteral("Arial"), 9};
const plat::LayoutFont kNegrito{QStringLiteral("Arial"), 9, true};
}  // namespace

plat::LayoutDocument TFrmImpReciboPgto::Monta(const TRotulosRecibo& r, const QString& NomeFantasia, const QString& Cnpj) {
  plat::BandedReport rel(plat::PageSetup::a4().withMargins(12, 12, 12, 12));
  rel.title.heightMm = 120;
  // The texts are captured by value, so the drawing does not depend on the caller's objects.
  rel.title.draw = [r, NomeFantasia, Cnpj](plat::LayoutCanvas& c, const plat::BandInfo& b) {
    const double faixa = 22;  // the signature strip at the right
    // The extra 2 mm are the gap before the strip. In a band 186 mm wide (A4 less two margins of
    // 12) w is 162 and the strip starts at 164.
    const double w = b.widthMm - faixa - 2;
    c.rect({0, 0, w, 28});
    c.text({3, 8}, QStringLiteral("RECIBO DE PAGAMENTO"), kNegrito.sized(14));
    c.text({w - 3, 8}, r.Mes, kNegrito.sized(11), plat::HAlign::Right);
    c.text({3, 16}, NomeFantasia + QStringLiteral("   CNPJ: ") + Cnpj, kTexto);
    c.text({3, 24}, r.Nome + QStringLiteral("   ") + r.Funcao, kNegrito);
    // The table: description, received, discounted.
    c.rect({0, 30, w, 42});
    const double colRec = w * 0.7, colDesc = w - 3;
    c.text({3, 36}, QStringLiteral("DESCRIÇÃO"), kNegrito);
    c.text({colRec, 36}, QStringLiteral("RECEBIDO"), kNegrito, plat::HAlign::Right);
    c.text({colDesc, 36}, QStringLiteral("DESCONTADO"), kNegrito, plat::HAlign::Right);
    c.horizontalLine(0, w, 38);
    const std::pair<const char*, QString> recebidos[] = {
        {"SALÁRIO", r.Salario}, {"SALÁRIO FAMÍLIA", r.SalarioFamilia}, {"COMISSÃO", r.Comissao}};
    // Rows are 6 mm apart: the three amounts received at 44, 50 and 56, the discounts at 62 and
    // the days at 68. The box ends at 72, so one more row needs a taller box and everything below
    // it moved down.
    double y = 44;
    for (const auto& [rotulo, valor] : recebidos) {
      c.text({3, y}, QString::fromUtf8(rotulo), kTexto);
      c.text({colRec, y}, valor, kTexto, plat::HAlign::Right);
      y += 6;
    }
    c.text({3, y}, QStringLiteral("DESCONTOS"), kTexto);
    c.text({colDesc, y}, r.Descontos, kTexto, plat::HAlign::Right);
    y += 6;
    c.text({3, y}, QStringLiteral("DIAS"), kTexto);
    c.text({colRec, y}, r.Dias, kTexto, plat::HAlign::Right);
    // The totals.
    c.rect({0, 74, w / 2 - 1, 16});
    // Each box stops 1 mm short of the middle, which leaves 2 mm between the two.
    c.rect({w / 2 + 1, 74, w / 2 - 1, 16});
    c.text({3, 79}, QStringLiteral("TOTAL RECEBIDO"), kNegrito);
    c.text({w / 2 - 4, 87}, r.TotalRecebido, kNegrito, plat::HAlign::Right);
    c.text({w / 2 + 4, 79}, QStringLiteral("TOTAL DESCONTADO"), kNegrito);
    c.text({w - 3, 87}, r.TotalDescontado, kNegrito, plat::HAlign::Right);
    c.rect({0, 92, w, 10});
    c.text({3, 99}, QStringLiteral("TOTAL LÍQUIDO"), kNegrito);
    c.text({w - 3, 99}, r.TotalLiquido, kNegrito.sized(11), plat::HAlign::Right);
    // The strip at 90 degrees: declaration, signature line with the name under it, date.
    const double x0 = b.widthMm - faixa;
    // The height of 102 mm is the lower edge of the net total box (92 + 10), so the strip and the
    // main block end level.
    c.rect({x0, 0, faixa, 102});
    c.rotatedText({x0 + 5, 100}, QStringLiteral("DECLARO TER RECEBIDO A IMPORTÂNCIA LÍQUIDA"), kTexto.sized(7), 90);
    c.rotatedText({x0 + 9, 100}, QStringLiteral("DISCRIMINADA NESTE RECIBO"), kTexto.sized(7), 90);
    c.verticalLine(x0 + 14, 30, 96);
    c.rotatedText({x0 + 18, 92}, r.Nome, kTexto.sized(7), 90);
    c.rotatedText({x0 + 18, 20}, QStringLiteral("DATA"), kTexto.sized(7), 90);
  };
  return rel.build();
}

void TFrmImpReciboPgto::Imprime(plat::Connection& Conexao, const TRotulosRecibo& Rotulos, QWidget* Pai) {
  QString fantasia, cnpj;
  // With no company row both texts stay empty and the receipt is still shown.
  if (const auto e = Conexao.queryOne("SELECT FIRST 1 NOMEFANTASIA, CNPJ FROM EMPRESA")) {
    fantasia = (*e)["NOMEFANTASIA"].asString();
    cnpj = (*e)["CNPJ"].asString();
  }
  MostraRelatorioFinanceiro(QStringLiteral("TFrmImpReciboPgto"), Monta(Rotulos, fantasia, cnpj), Pai);
}
