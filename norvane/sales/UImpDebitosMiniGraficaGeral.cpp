// The customer's debit statement on the roll: see UImpDebitosMiniGraficaGeral.h.
#include "norvane/sales/UImpDebitosMiniGraficaGeral.h"

#include <QDateTime>
#include <QImage>
#include <QPrintPreviewDialog>

#include "norvane/sales/UFastVenda.h"
#include "platform/db/Connection.h"
#include "platform/print/BandedReport.h"
#include "platform/print/LayoutOutput.h"
#include "platform/print/RowSource.h"
#include "platform/sys/Clock.h"
#include "platform/ui/Modal.h"

namespace {

const plat::LayoutFont kFonte{QStringLiteral("Arial"), 7};
const plat::LayoutFont kNegrito = kFonte.withBold();
constexpr double kLinha = 3.6;

QString Reais(const plat::Decimal& v) { return QString::fromStdString(v.toBr(2)); }
QString Data(const QVariant& v) { return v.toDate().isValid() ? v.toDate().toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

plat::Decimal Soma(plat::ClientDataSet& ds, const char* campo) {
  return ds.Active() && !ds.IsEmpty() ? ds.FieldByName(QString::fromLatin1(campo)).AsDecimal() : plat::Decimal();
}

}  // namespace

plat::LayoutDocument TFrmImpDebitosMiniGraficaGeral::MontaDebitos(TFrmFastVenda& v) {
  plat::BandedReport r(plat::PageSetup::custom(70.61, 500).withMargins(2, 2, 2, 2));
  // The lines of both sections, one detail band each: a section title, its column titles, its rows.
  auto linhas = std::make_shared<plat::TableRows>(QStringList{QStringLiteral("K"), QStringLiteral("A"), QStringLiteral("B"),
                                                              QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("E")});
  linhas->addRow({QStringLiteral("T"), QStringLiteral("PEDIDOS EM DÉBITO"), {}, {}, {}, {}});
  linhas->addRow({QStringLiteral("H"), QStringLiteral("DATA"), QStringLiteral("HORA"), QStringLiteral("PEDIDO/OS"),
                  QStringLiteral("VALOR"), QStringLiteral("DEPEND")});
  auto& n = v.Tb_PedidosEmDebito_Cleinte;
  if (n.Active())
    for (n.First(); !n.Eof(); n.Next())
      linhas->addRow({QStringLiteral("L"), Data(n.FieldByName(QStringLiteral("DTNOTA")).AsValue().asDate()),
                      n.FieldByName(QStringLiteral("HORA")).AsValue().asTime().toString(QStringLiteral("hh:mm")),
                      n.FieldByName(QStringLiteral("PEDIDO")).AsString().trimmed(),
                      Reais(n.FieldByName(QStringLiteral("FALTA")).AsDecimal()),
                      n.FieldByName(QStringLiteral("DEPEND")).AsString().trimmed()});
  linhas->addRow({QStringLiteral("T"), QStringLiteral("DUPLICATAS EM DÉBITO"), {}, {}, {}, {}});
  linhas->addRow({QStringLiteral("H"), QStringLiteral("VENCIMENTO"), QStringLiteral("DUPLICATA"), QStringLiteral("VALOR"),
                  QStringLiteral("FALTA"), {}});
  auto& d = v.Tb_DuplicEmDebito_Cleinte;
  if (d.Active())
    for (d.First(); !d.Eof(); d.Next())
      linhas->addRow({QStringLiteral("L"), Data(d.FieldByName(QStringLiteral("DTVENCIMENTO")).AsValue().asDate()),
                      d.FieldByName(QStringLiteral("NUMDUPLICATA")).AsString().trimmed(),
                      Reais(d.FieldByName(QStringLiteral("VALOR")).AsDecimal()),
                      Reais(d.FieldByName(QStringLiteral("FALTA")).AsDecimal()), {}});
  r.setRows(linhas.get());

  const auto empresa = v.Conexao().queryOne("SELECT FIRST 1 NOMEFANTASIA, TELEFONE, FOTO FROM EMPRESA");
  const QString fantasia = empresa ? (*empresa)[0].asString().trimmed() : QString();
  const QString telefone = empresa ? (*empresa)[1].asString().trimmed() : QString();
  QImage logo;
  if (empresa && !(*empresa)[2].isNull()) logo.loadFromData((*empresa)[2].asBytes());
  const TFrmFastVenda::TClienteImpressao c = v.ClienteImpressao;
  const QString agora = plat::Clock::Date().toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ') +
                        plat::Clock::Time().toString(QStringLiteral("hh:mm"));
  r.title.heightMm = 14 + 6 * kLinha;
  r.title.draw = [=](plat::LayoutCanvas& p, const plat::BandInfo& b) {
    if (!logo.isNull()) p.image(QRectF(0, 0, 14, 12), logo);
    p.text({b.widthMm / 2 + 7, 4}, fantasia, kNegrito.sized(8), plat::HAlign::Center);
    p.text({b.widthMm / 2 + 7, 8}, telefone, kFonte, plat::HAlign::Center);
    const std::pair<QString, QString> campos[] = {
        {QStringLiteral("DATA:"), agora},          {QStringLiteral("CLIENTE:"), c.Nome},
        {QStringLiteral("FONE:"), c.Fone},         {QStringLiteral("CPF/CNPJ:"), c.CpfCnpj},
        {QStringLiteral("END:"), c.Endereco},      {QStringLiteral("BAIRRO:"), c.Bairro + QStringLiteral("  CIDADE: ") + c.Cidade}};
    double y = 16;
    for (const auto& [rotulo, valor] : campos) {
      p.text({0, y}, rotulo, kNegrito);
      p.text({15, y}, valor, kFonte);
      y += kLinha;
    }
  };
  r.detail.heightMm = kLinha + 0.6;
  r.detail.draw = [](plat::LayoutCanvas& p, const plat::BandInfo& b) {
    const QString k = b.value(QStringLiteral("K")).toString();
    auto t = [&](const char* f) { return b.value(QString::fromLatin1(f)).toString(); };
    if (k == QLatin1String("T")) {
      p.text({0, kLinha}, t("A"), kNegrito.sized(8));
      return;
    }
    const plat::LayoutFont& f = k == QLatin1String("H") ? kNegrito : kFonte;
    const double x[] = {0, 15, 27, 43, 55};
    const char* campos[] = {"A", "B", "C", "D", "E"};
    for (int i = 0; i < 5; ++i) p.text({x[i], kLinha}, t(campos[i]), f);
  };
  const plat::Decimal pedidos = Soma(v.Q_SOMAPedidosEmDebito, "TOTAL_PEDIDO");
  const plat::Decimal duplicatas = Soma(v.Q_SOMADUPLICEmDebito, "TOTAL_DUPLICATA");
  r.summary.heightMm = 6 * kLinha;
  r.summary.draw = [=](plat::LayoutCanvas& p, const plat::BandInfo& b) {
    p.text({0, kLinha}, QStringLiteral("PEDIDOS EM DÉBITO:"), kNegrito);
    p.text({b.widthMm, kLinha}, Reais(pedidos), kFonte, plat::HAlign::Right);
    p.text({0, 2 * kLinha}, QStringLiteral("DUPLICATAS EM DÉBITO:"), kNegrito);
    p.text({b.widthMm, 2 * kLinha}, Reais(duplicatas), kFonte, plat::HAlign::Right);
    p.text({0, 3 * kLinha}, QStringLiteral("DÉBITO TOTAL:"), kNegrito);
    p.text({b.widthMm, 3 * kLinha}, QStringLiteral("R$ ") + Reais(pedidos + duplicatas), kNegrito, plat::HAlign::Right);
    p.text({b.widthMm / 2, 4.5 * kLinha}, QStringLiteral("-------- SISTEMA NORVANE --------"), kFonte, plat::HAlign::Center);
    p.text({b.widthMm / 2, 5.5 * kLinha}, QStringLiteral("NÃO É DOCUMENTO FISCAL"), kFonte, plat::HAlign::Center);
  };
  return r.build();
}

void TFrmImpDebitosMiniGraficaGeral::Visualiza(TFrmFastVenda& Venda) {
  const plat::LayoutDocument doc = MontaDebitos(Venda);
  QPrintPreviewDialog* previa = plat::LayoutOutput::createPreview(doc, &Venda, QStringLiteral("Impressão de Pedido"));
  plat::ShowModal(previa);
  delete previa;
}
