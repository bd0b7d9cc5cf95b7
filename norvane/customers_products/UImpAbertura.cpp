/*
 * Lays out a one-page term for the inventory book from the caller's data and the EMPRESA row with
 * the lowest CDEMPRESA. Monta first turns everything into plain strings, then draws them in a
 * single title band, moving a running y down the page.
 */
#include "norvane/customers_products/UImpAbertura.h"

#include "norvane/core/U_Biblioteca.h"
#include "platform/db/Connection.h"
#include "platform/print/BandedReport.h"
#include "platform/print/LayoutCanvas.h"

namespace {

const plat::LayoutFont kFonte{QStringLiteral("Arial"), 11};
const plat::LayoutFont kTitulo{QStringLiteral("Arial"), 16, true};

}  // namespace

plat::LayoutDocument TFrmImpAbertura::Monta(plat::Connection& Conexao, const TDadosTermoInventario& t) {
  const auto e = Conexao.queryOne(
      "SELECT FIRST 1 RAZAOSOCIAL, ENDERECO, NUMERO, CIDADE, UF, INSCRICAOESTADUAL, CNPJ, JUCEB, DATAFUNDACAO "
      "FROM EMPRESA ORDER BY CDEMPRESA");
  // Takes the column's position in the SELECT above, so reordering that list means renumbering the
  // calls. Without a company row it gives empty text, and the term still prints with its labels.
  auto campo = [&e](int i) { return e ? (*e)[std::size_t(i)].asString() : QString(); };
  const QDate fundacao = e ? (*e)[8].asDate() : QDate();
  const QString cidade = campo(3);
  const QStringList frase = {
      QStringLiteral("Contém este livro ") + t.QuantFolhas + QStringLiteral(" folhas eletronicamente numeradas  de ") +
          t.PaginaInicial + QStringLiteral(" a ") + t.PaginaFinal,
      QStringLiteral("e servirá para  o lançamento das operações do"),
      QStringLiteral(" do estabelecimento do contribuinte abaixo identificado:")};
  // The last entry joins JUCEB and the founding date with two spaces, and leaves the date out when
  // it is not valid.
  const std::vector<std::pair<QString, QString>> empresa = {
      {QStringLiteral("Nome..:"), campo(0)},
      {QStringLiteral("Endereço.:"), campo(1)},
      {QStringLiteral("Numero.: "), campo(2)},
      {QStringLiteral("Municipio.:"), cidade},
      {QStringLiteral("Estado.:"), campo(4)},
      {QStringLiteral("Inscrição Estadual:"), campo(5)},
      {QStringLiteral("CNPJ:"), campo(6)},
      {QStringLiteral("JUCEB..:"),
       campo(7) + (fundacao.isValid() ? QStringLiteral("  ") + fundacao.toString(QStringLiteral("dd/MM/yyyy")) : QString())},
  };
  const QString local = cidade + QStringLiteral(", ") + DataPorExtenso(t.Data);

  plat::BandedReport r(plat::PageSetup::a4().withMargins(20, 20, 20, 20));
  r.title.heightMm = 200;
  r.title.draw = [=](plat::LayoutCanvas& p, const plat::BandInfo& b) {
    p.text({b.widthMm / 2, 15}, t.Titulo, kTitulo, plat::HAlign::Center);
    // Positions in mm: the three sentence lines fall at 40, 47 and 54, the eight company rows run
    // from 67 to 116, the book number is at 129, the place and date at 149, the signature line at
    // 174 and its caption at 179. That stays within the 200 mm band; extra rows push all that
    // follows down by 7 each.
    double y = 40;
    for (const QString& l : frase) {
      p.text({0, y}, l, kFonte);
      y += 7;
    }
    y += 6;
    for (const auto& [rotulo, valor] : empresa) {
      p.text({0, y}, rotulo, kFonte.withBold());
      p.text({45, y}, valor, kFonte);
      y += 7;
    }
    y += 6;
    p.text({0, y}, QStringLiteral("LIVRO Nº ") + t.NumLivro, kFonte.withBold());
    y += 20;
    p.text({b.widthMm / 2, y}, local, kFonte, plat::HAlign::Center);
    y += 25;
    p.horizontalLine(b.widthMm / 2 - 60, b.widthMm / 2 + 60, y);
    p.text({b.widthMm / 2, y + 5}, QStringLiteral("(assinatura do contribuinte ou representante legal)"), kFonte,
           plat::HAlign::Center);
  };
  return r.build();
}
