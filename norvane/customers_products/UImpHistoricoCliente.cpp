/*
 * Prints the customer history window as one of four reports, each made of one or more lists. The
 * QR_ methods only describe their lists (columns, dataset, closing totals) as TSecaoImpressa
 * values, and MontaRelatorio turns the description into a banded report. TLinhasDasSecoes flattens
 * all lists into one row source whose SECAO value is the index of the list, and the group and
 * detail bands use that index to find their columns and totals. Rows come from the window's
 * datasets and totals from its labels, so a report reflects what the window holds when it is
 * built.
 */
#include "norvane/customers_products/UImpHistoricoCliente.h"

#include <QLabel>
#include <vector>

#include "norvane/customers_products/URelHistoricoCliente.h"
#include "norvane/customers_products/U_HistoricoCliente.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/print/BandedReport.h"
#include "platform/print/LayoutOutput.h"

namespace {

const plat::LayoutFont kNormal{QStringLiteral("Arial"), 8};
const plat::LayoutFont kNegrito{QStringLiteral("Arial"), 8, true};
const plat::LayoutFont kSecao{QStringLiteral("Arial"), 10, true};
const QString kData = QStringLiteral("dd/MM/yyyy");
constexpr double kLinha = 4.5;

// A column of a list: the field, its title and its share of the line.
struct TColuna {
  const char* Campo;
  const char* Titulo;
  // Relative to the other columns of the same list, not a measure in mm: the line's width is
  // shared in the proportion Peso / sum of all Peso.
  double Peso;
  bool Direita = false;
};

// One list of a printout: its heading (none for a printout of a single list), its columns, its
// rows, and the lines that close it (label, total).
struct TSecaoImpressa {
  QString Titulo;
  std::vector<TColuna> Colunas;
  // Not owned. It is read only while TLinhasDasSecoes is being constructed; the drawing functions
  // use the copied rows.
  plat::ClientDataSet* Lista;
  std::vector<std::pair<QString, QString>> Totais;
};

// Null gives empty text rather than a zero or a default date. Every Decimal field gets two
// decimals, quantities as well as money, and timestamps lose their time of day.
QString TextoDoCampo(const plat::Field& f) {
  if (f.IsNull()) return QString();
  if (f.DataType() == plat::SqlType::Date || f.DataType() == plat::SqlType::Timestamp)
    return f.AsDate().toString(kData);
  if (f.DataType() == plat::SqlType::Decimal) return QString::fromStdString(f.AsDecimal().toBr(2));
  return f.AsString().trimmed();
}

// The rows of every list, one after the other, under a group key per list; an empty list still
// has its group (one row that prints nothing), so its heading and total show.
class TLinhasDasSecoes : public plat::RowSource {
 public:
  // Copies the texts out of the datasets, so later cursor moves cannot change the rows. Lists are
  // appended in order, which keeps the rows of one SECAO together as the grouping needs.
  explicit TLinhasDasSecoes(const std::vector<TSecaoImpressa>& Secoes) {
    for (int s = 0; s < int(Secoes.size()); ++s) {
      const TSecaoImpressa& secao = Secoes[std::size_t(s)];
      plat::ClientDataSet& ds = *secao.Lista;
      bool alguma = false;
      if (ds.Active()) {
        // The walk uses the cursor of the window's own dataset. Controls are disabled so the bound
        // grids do not follow it row by row, and must be enabled again after it; the cursor ends
        // on the first row.
        ds.DisableControls();
        for (ds.First(); !ds.Eof(); ds.Next()) {
          QStringList valores;
          for (const TColuna& c : secao.Colunas) valores << TextoDoCampo(ds.FieldByName(QString::fromLatin1(c.Campo)));
          linhas_.push_back({s, true, valores});
          alguma = true;
        }
        ds.First();
        ds.EnableControls();
      }
      // Reached for a closed list as well as for an empty one.
      if (!alguma) linhas_.push_back({s, false, {}});
    }
  }
  int rowCount() const override { return int(linhas_.size()); }
  // Answers to three kinds of name: SECAO, DADOS, and a column number written as text, so "2" is
  // the third column of that row's list. A number beyond the row's values gives an invalid
  // QVariant, as every number does for the row of an empty list.
  QVariant value(int row, const QString& field) const override {
    const TLinha& l = linhas_[std::size_t(row)];
    if (field == QLatin1String("SECAO")) return l.Secao;
    if (field == QLatin1String("DADOS")) return l.Dados;
    const int i = field.toInt();
    return i >= 0 && i < l.Valores.size() ? QVariant(l.Valores[i]) : QVariant();
  }

 private:
  struct TLinha {
    int Secao;
    bool Dados;
    QStringList Valores;
  };
  std::vector<TLinha> linhas_;
};

// The x of each column over the width, by their shares.
std::vector<double> Posicoes(const std::vector<TColuna>& Colunas, double Largura) {
  double total = 0;
  for (const TColuna& c : Colunas) total += c.Peso;
  std::vector<double> x;
  double a = 0;
  for (const TColuna& c : Colunas) {
    x.push_back(a);
    a += Largura * c.Peso / total;
  }
  // Set to the width itself, so the right edge of the last column exists as x[i + 1] and carries
  // no rounding from the sums.
  x.push_back(Largura);
  return x;
}

void LinhaDeColunas(plat::LayoutCanvas& p, const std::vector<TColuna>& Colunas, double Largura,
                    const QStringList& Textos, const plat::LayoutFont& Fonte, double y) {
  const std::vector<double> x = Posicoes(Colunas, Largura);
  // Stops at the shorter of the two lists, so missing texts leave their columns blank.
  for (std::size_t i = 0; i < Colunas.size() && int(i) < Textos.size(); ++i) {
    // A right-aligned text ends 2 mm before the next column starts, which keeps a number from
    // touching a left-aligned neighbour.
    if (Colunas[i].Direita)
      p.text({x[i + 1] - 2, y}, Textos[int(i)], Fonte, plat::HAlign::Right);
    else
      p.text({x[i], y}, Textos[int(i)], Fonte);
  }
}

}  // namespace

// Keeps referring to the window, which must outlive this object. The print time is fixed here, so
// all reports made through one object carry the same date and hour.
TFrmImpHistoricoCliente::TFrmImpHistoricoCliente(TFrmRelHistoricoCliente& Historico, QDateTime Impressao)
    : h_(Historico), impressao_(std::move(Impressao)) {}

namespace {

// A printout of the history: the page header and title block, then its lists.
plat::LayoutDocument MontaRelatorio(TFrmRelHistoricoCliente& h, const QDateTime& impressao, const QString& NomeSecao,
                                    const std::vector<TSecaoImpressa>& Secoes) {
  plat::BandedReport r(plat::PageSetup::letter().withMargins(10, 10, 10, 10));
  const QString empresa = h.Conexao().scalar("SELECT FIRST 1 RAZAOSOCIAL FROM EMPRESA").asString();
  r.pageHeader.heightMm = 12;
  r.pageHeader.draw = [empresa, impressao](plat::LayoutCanvas& p, const plat::BandInfo& b) {
    p.text({0, 4}, QStringLiteral("Data ") + impressao.date().toString(kData), kNormal);
    p.text({b.widthMm / 2, 4}, empresa, kSecao, plat::HAlign::Center);
    p.variableText({b.widthMm, 4}, QStringLiteral("Pag. {page}"), kNormal, plat::HAlign::Right);
    p.text({0, 8}, QStringLiteral("Hora ") + impressao.time().toString(QStringLiteral("HH:mm:ss")), kNormal);
    p.horizontalLine(0, b.widthMm, 10);
  };
  // The customer.
  plat::ClientDataSet& c = h.Tb_Cliente;
  // Gives empty text when the customer's dataset is closed or has no row, so the block still
  // prints its labels.
  auto campo = [&c](const char* nome) {
    return c.Active() && !c.IsEmpty() ? TextoDoCampo(c.FieldByName(QString::fromLatin1(nome))) : QString();
  };
  const std::vector<std::pair<QString, QString>> dados = {
      {QStringLiteral("CLIENTE"), campo("CDCLIENTE") + QStringLiteral(" - ") + campo("NOME")},
      {QStringLiteral("ENDEREÇO"), campo("ENDERECO")},
      {QStringLiteral("BAIRRO"), campo("BAIRRO")},
      {QStringLiteral("CIDADE"), campo("CIDADE") + (campo("ESTADO").isEmpty() ? QString() : " - " + campo("ESTADO"))},
      {QStringLiteral("CPF/CNPJ"), campo("CPF_CNPJ")},
      {QStringLiteral("DT ULTIMA COMPRA"), campo("DTULTIMOMOV")},
      {QStringLiteral("DT CADASTRO"), campo("DTCADASTRO")},
      {QStringLiteral("LITEME DE CRÉDITO"), campo("LIMITECREDITO")},
      {QStringLiteral("OBS"), campo("OBS")},
  };
  // With nine rows this is 16 + 4.5 * 9 + 2 = 58.5 mm. The rows start at 17 and leave y at 57.5,
  // so the closing line at 55.5 falls inside the band.
  r.title.heightMm = 16 + kLinha * double(dados.size()) + 2;
  r.title.draw = [NomeSecao, dados](plat::LayoutCanvas& p, const plat::BandInfo& b) {
    p.text({b.widthMm / 2, 5}, QStringLiteral("RELATÓRIO HISTÓRICO DO CLIENTE"), kSecao.sized(12), plat::HAlign::Center);
    p.text({b.widthMm / 2, 11}, NomeSecao, kSecao, plat::HAlign::Center);
    double y = 17;
    for (const auto& [rotulo, valor] : dados) {
      p.text({0, y}, rotulo + QLatin1Char(':'), kNegrito);
      p.text({35, y}, valor, kNormal);
      y += kLinha;
    }
    p.horizontalLine(0, b.widthMm, y - 2);
  };
  // The report is given the address of this object, so it has to stay alive until build() has
  // returned.
  const TLinhasDasSecoes linhas(Secoes);
  r.setRows(&linhas);
  plat::GroupBands grupo;
  // A change of SECAO closes one list and starts the next, so each list gets its own heading and
  // totals.
  grupo.field = QStringLiteral("SECAO");
  // The first list decides for all of them: a report either titles every list or none. The header
  // height is then 12.5 mm with titles and 5.5 mm without.
  const bool comTitulo = !Secoes.empty() && !Secoes.front().Titulo.isEmpty();
  grupo.header.heightMm = (comTitulo ? 7 : 0) + kLinha + 1;
  // Secoes is captured by value in these drawing functions, so they do not depend on the caller's
  // temporary vector.
  grupo.header.draw = [Secoes, comTitulo](plat::LayoutCanvas& p, const plat::BandInfo& b) {
    const TSecaoImpressa& s = Secoes[std::size_t(b.value(QStringLiteral("SECAO")).toInt())];
    double y = 0;
    if (comTitulo) {
      p.text({0, 5}, s.Titulo, kSecao);
      y = 7;
    }
    QStringList titulos;
    for (const TColuna& c : s.Colunas) titulos << QString::fromUtf8(c.Titulo);
    LinhaDeColunas(p, s.Colunas, b.widthMm, titulos, kNegrito, y + 3.5);
    p.horizontalLine(0, b.widthMm, y + kLinha + 0.5);
  };
  // The height varies with the number of closing lines: 8.5 mm for one, 13 for two, 17.5 for
  // three. The lines are drawn at 5, 9.5 and 14.
  grupo.footer.height = [Secoes](const plat::BandInfo& b) {
    const TSecaoImpressa& s = Secoes[std::size_t(b.value(QStringLiteral("SECAO")).toInt())];
    return 2 + kLinha * double(s.Totais.size()) + 2;
  };
  grupo.footer.draw = [Secoes](plat::LayoutCanvas& p, const plat::BandInfo& b) {
    const TSecaoImpressa& s = Secoes[std::size_t(b.value(QStringLiteral("SECAO")).toInt())];
    p.horizontalLine(0, b.widthMm, 1);
    double y = 5;
    for (const auto& [rotulo, total] : s.Totais) {
      p.text({b.widthMm - 40, y}, rotulo, kNegrito, plat::HAlign::Right);
      p.text({b.widthMm, y}, total, kNegrito, plat::HAlign::Right);
      y += kLinha;
    }
  };
  r.addGroup(std::move(grupo));
  // The row that stands for an empty list takes no height, so its heading is followed directly by
  // its total.
  r.detail.height = [](const plat::BandInfo& b) { return b.value(QStringLiteral("DADOS")).toBool() ? kLinha : 0.0; };
  r.detail.draw = [Secoes](plat::LayoutCanvas& p, const plat::BandInfo& b) {
    if (!b.value(QStringLiteral("DADOS")).toBool()) return;
    const TSecaoImpressa& s = Secoes[std::size_t(b.value(QStringLiteral("SECAO")).toInt())];
    QStringList valores;
    // Asks for the columns by number, in the same order in which TLinhasDasSecoes stored them from
    // Colunas.
    for (int i = 0; i < int(s.Colunas.size()); ++i) valores << b.value(QString::number(i)).toString();
    LinhaDeColunas(p, s.Colunas, b.widthMm, valores, kNormal, 3.5);
  };
  return r.build();
}

}  // namespace

// A single list with an empty Titulo, so only the report's section name is shown. The totals are
// the texts of the window's labels and are not summed here; the labels have to be up to date
// before the call.
plat::LayoutDocument TFrmImpHistoricoCliente::QR_ProdutosComprados() const {
  return MontaRelatorio(h_, impressao_, QStringLiteral("PRODUTOS COMPRADOS"),
                        {{QString(),
                          {{"CDPEDIDOVENDA", "Nº PEDIDO", 10},
                           {"DESCRICAO", "PRODUTO COMPRADO", 34},
                           {"DATA", "DATA", 11},
                           {"QUANTIDADE", "QUANT.", 9, true},
                           {"VALORUNITARIO", "VALOR UNT.", 12, true},
                           {"DESCONTO", "DESCONTO", 11, true},
                           {"VALORCDESC", "VALOR TOTAL", 13, true}},
                          &h_.Tb_Produtos,
                          {{QStringLiteral("SUBTOTAL PRODUTOS:"), h_.LB_SUBTOTALPRODUTOS->text()},
                           {QStringLiteral("TOTAL FINAL COMPRAS:"), h_.LB_TOTALFINALCOMPRAS->text()}}}});
}

// Before the discount is VALORTOTAL, printed as "SUB TOTAL"; VALORCDESC is the column printed as
// "VALOR TOTAL". The closing lines follow the same order: gross, discounts, total.
plat::LayoutDocument TFrmImpHistoricoCliente::QR_PedidosCliente() const {
  return MontaRelatorio(h_, impressao_, QStringLiteral("PEDIDOS CLIENTE"),
                        {{QString(),
                          {{"NUMPEDIDO", "N° PEDIDO", 10},
                           {"DATA", "DATA", 11},
                           {"FORMA_PAGAMENTO", "FORMA DE PGTO", 18},
                           {"VALORTOTAL", "SUB TOTAL", 12, true},
                           {"DESCONTO", "DESCONTO", 11, true},
                           {"VALORCDESC", "VALOR TOTAL", 12, true},
                           {"FUNCIONARIO", "FUNCINÁRIO RESP.", 26}},
                          &h_.Tb_ComprasDoCliente,
                          {{QStringLiteral("SUBTOTAL BRUTO:"), h_.LB_SUBTOTAL->text()},
                           {QStringLiteral("DESC TOTAL:"), h_.Lb_Descontos->text()},
                           {QStringLiteral("TOTAL:"), h_.Lb_totalComprado->text()}}}});
}

// Weights need not reach 100 and are worked out per list, so columns do not line up between lists.
// In the first one five weights of 12 give each column a fifth of the width; among the cheques
// BANCO takes 20 of 79, about a quarter. Dates flagged true are right-aligned like the amounts.
plat::LayoutDocument TFrmImpHistoricoCliente::QR_ContasReceber() const {
  const QString totais = QStringLiteral("TOTAIS:");
  return MontaRelatorio(
      h_, impressao_, QStringLiteral("CONTAS A RECEBER"),
      {{QStringLiteral("PEDIDOS E O.S"),
        {{"CDPEDIDOVENDA", "N° PEDIDO", 12},
         {"DTNOTA", "DATA", 12},
         {"VALOR", "VALOR", 12, true},
         {"FALTA", "FALTA PAGAR", 12, true},
         {"DTVENCIMENTO", "DATA VENC.", 12, true}},
        &h_.Tb_NotasReceber,
        {{totais, h_.Lb_PedidosReceber->text()}}},
       {QStringLiteral("DUPLICATAS"),
        {{"NUMDUPLICATA", "N° DUPLICATA", 12},
         {"DTVENCIMENTO", "DT VENCIMENTO", 12},
         {"VALOR", "VALOR", 12, true},
         {"FALTA", "FALTA PAGAR", 12, true}},
        &h_.Tb_DuplicatasReceber,
        {{totais, h_.Lb_DuplicatasReceber->text()}}},
       {QStringLiteral("CHEQUES"),
        {{"NUMERO", "N° CHEQUE", 10},
         {"BANCO", "BANCO", 20},
         {"VALOR", "VALOR", 11, true},
         {"DATARECEBIMENTO", "DATA RECEB.", 11, true},
         {"DATAVENCIMENTO", "DATA VENC.", 11, true},
         {"SITUACAO", "SITUAÇÃO", 16}},
        &h_.Tb_ChequesReceber,
        {{totais, h_.Lb_ChequesReceber->text()}}},
       {QStringLiteral("CARTÕES"),
        {{"DATARECEBIMENTO", "DT RECEBIMENTO", 12},
         {"DTVENCIMENTO", "DT VENCIMENTO", 12},
         {"NUMPARCELAS", "Nº PARCELA", 10, true},
         {"VALORPARCELA", "VALOR", 12, true}},
        &h_.Tb_CartaoReceber,
        {{totais, h_.Lb_CartaoReceber->text()}}}});
}

// Same four lists as the receivables, over the window's datasets of settled items, with payment or
// clearing dates added (DTULTPGTO, DTCOMPENSADO). The field names differ between lists,
// DTVENCIMENTO in three and DATAVENCIMENTO for cheques, and each must exist in its own dataset,
// since they are looked up by name for every row.
plat::LayoutDocument TFrmImpHistoricoCliente::QR_ContasPagas() const {
  const QString totais = QStringLiteral("TOTAIS:");
  return MontaRelatorio(
      h_, impressao_, QStringLiteral("CONTAS PAGAS"),
      {{QStringLiteral("PEDIDOS E O.S"),
        {{"CDPEDIDOVENDA", "N° PEDIDO", 12},
         {"DTNOTA", "DATA", 12},
         {"VALOR", "VALOR", 12, true},
         {"DTVENCIMENTO", "DATA VENC.", 12, true},
         {"DTULTPGTO", "DATA PAG.", 12, true}},
        &h_.Tb_NotasPagas,
        {{totais, h_.lb_PedidosPagos->text()}}},
       {QStringLiteral("DUPLICATAS"),
        {{"NUMDUPLICATA", "N° DUPLICATA", 12},
         {"DTVENCIMENTO", "DT VENCIMENTO", 12},
         {"VALOR", "VALOR", 12, true},
         {"DTULTPGTO", "DATA PAG.", 12, true},
         {"FALTA", "FALTA PAGAR", 12, true}},
        &h_.Tb_DuplicatasPagas,
        {{totais, h_.Lb_DuplicatasPagas->text()}}},
       {QStringLiteral("CHEQUES"),
        {{"NUMERO", "N° CHEQUE", 10},
         {"BANCO", "BANCO", 18},
         {"VALOR", "VALOR", 11, true},
         {"DATARECEBIMENTO", "DT RECEB", 11, true},
         {"DATAVENCIMENTO", "DATA VENC.", 11, true},
         {"DTCOMPENSADO", "DT COMPENS.", 11, true},
         {"SITUACAO", "SITUAÇÃO", 14}},
        &h_.Tb_ChequesPagos,
        {{totais, h_.Lb_ChequesPagos->text()}}},
       {QStringLiteral("CARTÕES"),
        {{"DATARECEBIMENTO", "DT RECEBIMENTO", 12},
         {"DTVENCIMENTO", "DT VENCIMENTO", 12},
         {"DTCOMPENSADO", "DT COMPONS.", 12},
         {"NUMPARCELAS", "Nº PARCELA", 10, true},
         {"VALORPARCELA", "VALOR", 12, true}},
        &h_.Tb_CartaoPagos,
        {{totais, h_.Lb_CartaoPago->text()}}}});
}

plat::LayoutDocument TFrmImpHistoricoCliente::Secao(int Posicao) const {
  switch (Posicao) {
    case phProdutosComprados: return QR_ProdutosComprados();
    case phComprasDoCliente: return QR_PedidosCliente();
    case phContasReceber: return QR_ContasReceber();
    // Any position other than the three above prints the paid accounts, so a new position needs
    // its own case before this one.
    default: return QR_ContasPagas();
  }
}

void TFrmImpHistoricoCliente::Visualiza(int Posicao) const {
  // The report is built anew on each call, from the rows and label texts of that moment, and
  // previewed without a parent window.
  plat::LayoutOutput::preview(Secao(Posicao), nullptr, QStringLiteral("Histórico do Cliente"));
}
