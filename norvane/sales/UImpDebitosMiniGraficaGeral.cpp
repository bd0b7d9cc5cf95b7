// The customer's debit statement on the roll: see UImpDebitosMiniGraficaGeral.h.
#include "norvane/sales/UImpDebitosMiniGraficaGeral.h"

#include <QDateTime>
#include <QImage>

#include "norvane/core/U_Globais.h"
#include "platform/print/BandedReport.h"
#include "platform/print/RowSource.h"
#include "platform/sys/Clock.h"

namespace {

const plat::LayoutFont kFonte{QStringLiteral("Arial"), 7};
// Derived from kFonte, so it has to stay below it: within a file, such constants get their values
// in the order they are declared.
const plat::LayoutFont kNegrito = kFonte.withBold();
constexpr double kLinha = 3.6;

QString Reais(const plat::Decimal& v) { return QString::fromStdString(v.toBr(2)); }
// A date that is not set gives an empty cell.
QString Data(const QDate& v) { return v.isValid() ? v.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

}  // namespace

// Both sections go through one row source and one detail band. Column K tells the band how to draw
// a row: T is a section title, H the column titles, L a debt. The title and column rows are added
// outside the loops, which is why a customer without debts still gets both headings. The rows must
// be added in printing order.
plat::LayoutDocument TFrmImpDebitosMiniGraficaGeral::MontaDebitos(const TDebitosCliente& Debitos,
                                                                   const TEmpresaImpressao& Empresa,
                                                                   const TCabecalhoImpressao& Cabecalho) {
  plat::BandedReport r(plat::PageSetup::custom(70.61, 500).withMargins(2, 2, 2, 2));
  // The lines of both sections, one detail band each: a section title, its column titles, its rows.
  auto linhas = std::make_shared<plat::TableRows>(QStringList{QStringLiteral("K"), QStringLiteral("A"), QStringLiteral("B"),
                                                              QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("E")});
  linhas->addRow({QStringLiteral("T"), QStringLiteral("PEDIDOS EM DÉBITO"), {}, {}, {}, {}});
  linhas->addRow({QStringLiteral("H"), QStringLiteral("DATA"), QStringLiteral("HORA"), QStringLiteral("PEDIDO/OS"),
                  QStringLiteral("VALOR"), QStringLiteral("DEPEND")});
  for (const TDebitoPedido& n : Debitos.Pedidos)
    linhas->addRow({QStringLiteral("L"), Data(n.Data), n.Hora.toString(QStringLiteral("hh:mm")), n.Numero, Reais(n.Falta),
                    n.Dependente});
  linhas->addRow({QStringLiteral("T"), QStringLiteral("DUPLICATAS EM DÉBITO"), {}, {}, {}, {}});
  // Only four columns are used here, so E stays empty; the cells of a row must keep the order of
  // its titles.
  linhas->addRow({QStringLiteral("H"), QStringLiteral("VENCIMENTO"), QStringLiteral("DUPLICATA"), QStringLiteral("VALOR"),
                  QStringLiteral("FALTA"), {}});
  for (const TDebitoDuplicata& d : Debitos.Duplicatas)
    linhas->addRow({QStringLiteral("L"), Data(d.Vencimento), d.Numero, Reais(d.Valor), Reais(d.Falta), {}});
  // The report gets a plain pointer while linhas keeps the ownership, so linhas has to live until
  // build() has run.
  r.setRows(linhas.get());

  const QString fantasia = Empresa.NomeFantasia.trimmed();
  const QString telefone = Empresa.Telefone.trimmed();
  const QImage logo = Empresa.Foto;
  const TCabecalhoImpressao c = Cabecalho;
  // Taken once, before any drawing, so the statement carries a single print time.
  const QString agora = plat::Clock::Date().toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ') +
                        plat::Clock::Time().toString(QStringLiteral("hh:mm"));
  // The six fields start at 16 mm and advance by 3.6 mm, which puts the last one at 34 mm within a
  // band of 14 + 6 * 3.6 = 35.6 mm. A seventh field needs a higher band.
  r.title.heightMm = 14 + 6 * kLinha;
  r.title.draw = [=](plat::LayoutCanvas& p, const plat::BandInfo& b) {
    if (!logo.isNull()) p.image(QRectF(0, 0, 14, 12), logo);
    // Half the width plus 7 mm is the middle of the space to the right of the 14 mm logo. The
    // position is the same when there is no logo.
    p.text({b.widthMm / 2 + 7, 4}, fantasia, kNegrito.sized(8), plat::HAlign::Center);
    p.text({b.widthMm / 2 + 7, 8}, telefone, kFonte, plat::HAlign::Center);
    const std::pair<QString, QString> campos[] = {
        {QStringLiteral("DATA:"), agora},          {QStringLiteral("CLIENTE:"), c.NomeCliente},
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
    // A section title has text in A alone and is drawn without the column grid.
    if (k == QLatin1String("T")) {
      p.text({0, kLinha}, t("A"), kNegrito.sized(8));
      return;
    }
    const plat::LayoutFont& f = k == QLatin1String("H") ? kNegrito : kFonte;
    // Left edges in millimetres of cells A to E, shared by both sections, so a change for one
    // section moves the other too.
    const double x[] = {0, 15, 27, 43, 55};
    const char* campos[] = {"A", "B", "C", "D", "E"};
    for (int i = 0; i < 5; ++i) p.text({x[i], kLinha}, t(campos[i]), f);
  };
  // The sums come ready in Debitos and are not added up from the rows above; whoever fills the
  // record must keep the two in agreement.
  const plat::Decimal pedidos = Debitos.TotalPedidos;
  const plat::Decimal duplicatas = Debitos.TotalDuplicatas;
  // The last text line sits at 5.5 * 3.6 = 19.8 mm in a band of 21.6 mm.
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

// The customer's name and address come from the shared print header and the debts from Debitos, so
// the header has to be loaded for the same customer before this call.
void TFrmImpDebitosMiniGraficaGeral::Visualiza(plat::Connection& Conexao, const TDebitosCliente& Debitos) {
  EnviaLayout(MontaDebitos(Debitos, LeEmpresaImpressao(Conexao), CabecalhoImpressao), TSaidaImpressao::Previa,
              QStringLiteral("Impressão de Pedido"));
}
