/*
 * Searches sales of products that carry PIS or COFINS, by order date, coupon date, invoice date or
 * coupon number, and shows the documents with their items and tax totals. LocalizarClick checks
 * the input, sets the SQL of both tables for the chosen type and opens the documents; moving
 * through them reloads the items through AfterScroll and CarregaItens. CalculaTotais writes the
 * sums into three labels, which the printout and the export reuse as text. The type number, an
 * index into the combo box, decides which SQL, parameters and key field belong together.
 */
#include "norvane/customers_products/URelProdutosVendidos.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/U_NumeroNota.h"
#include "norvane/core/UExportaExcel.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/customers_products/U_Listagens.h"
#include "norvane/customers_products/U_RelMovimentoProduto.h"
#include "platform/data/Field.h"
#include "platform/print/NumberMask.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"

REGISTRA_FORMULARIO(TFrmRelProdutosVendidos);

using plat::Decimal;

namespace {

// The position in this array is the search type used all over the window: 0 to 2 search by dates,
// 3 by coupon number, and 2 alone starts from the invoices. Reordering the texts means changing
// each test on the type.
const char* const kTipos[] = {"DATA DO PEDIDO", "DATA DO CUPOM", "DATA DA NOTA FISCAL ", "Nº DO CUPOM"};

// Used by both the document and the item queries, so that the items shown are the ones summed in
// their document. One rate above 0 is enough.
const char* const kComImposto = "(P.ALIQUOTAPIS > 0 OR P.ALIQUOTACOFINS > 0)";
const char* const kSomas =
    "CAST(SUM(I.VALORTOTAL) AS NUMERIC(15,2)) AS VALORTOTALSOPRODUTOS, "
    "CAST(SUM(COALESCE(P.ALIQUOTAPIS, 0) * I.VALORTOTAL / 100) AS NUMERIC(15,4)) AS VALORPIS, "
    "CAST(SUM(COALESCE(P.ALIQUOTACOFINS, 0) * I.VALORTOTAL / 100) AS NUMERIC(15,4)) AS VALORCOFINS";

// A coupon number as a fixed-width text of digits, so that "100" comes after "99".
QString NumeroCupom(const QString& e) { return QStringLiteral("LPAD(TRIM(%1), 18, '0')").arg(e); }


}  // namespace

// Returns one row per document, with the same column names for each type, so that the grid, the
// totals and the printout need no cases of their own. Type 2 reads the invoices and looks for
// their service order; the others read the completed service orders that have a coupon or an
// invoice number, and fetch the invoice by subquery. There FIRST 1 keeps a repeated invoice number
// from returning two rows, which a subquery used as a column may not do.
QString SqlProdutosVendidos(int Tipo) {
  // The order is matched in the ON clause of a left join, so an invoice without one keeps its row
  // with empty order columns. The date limit stops an old order with the same number from
  // matching: one dated 59 days before the invoice still joins, one dated 60 days before does not.
  if (Tipo == 2)
    return QStringLiteral(
               "SELECT N.DTEMISSAO AS DATANF, O.DATA, O.NUMEROOS, O.DTNOTA AS DTCUPOM, O.NUMCUPOM, "
               "N.NUMNOTA AS NUMNOTAGRANDE, %1, O.CDORDEMSERVICO, N.CDNOTASAIDA "
               "FROM NOTASAIDA N JOIN ITENSNOTASAIDA I ON I.CDNOTASAIDA = N.CDNOTASAIDA "
               "JOIN PRODUTO P ON P.CDPRODUTO = I.CDPRODUTO "
               "LEFT JOIN ORDEMSERVICO O ON %3 AND O.DATA > N.DTEMISSAO - 60 "
               "WHERE N.VALORTOTALNOTA > 0 AND N.DTEMISSAO BETWEEN :PDTINICIAL AND :PDTFINAL AND %2 "
               "GROUP BY N.DTEMISSAO, O.DATA, O.NUMEROOS, O.DTNOTA, O.NUMCUPOM, N.NUMNOTA, O.CDORDEMSERVICO, "
               "N.CDNOTASAIDA ORDER BY N.DTEMISSAO, %4, N.NUMNOTA")
        .arg(QLatin1String(kSomas), QLatin1String(kComImposto),
             QString::fromStdString(MesmoNumeroDeNotaSql("O.NUMNOTAGRANDE", "N.NUMNOTA")),
             QString::fromStdString(NumeroDaNotaSql("N.NUMNOTA")));
  // From here on only the condition and the sort order differ between the types; they fill %3 and
  // %4 of the shared text below.
  QString cond, ordem;
  if (Tipo == 0) {
    cond = QStringLiteral("O.DATA BETWEEN :PDTINICIAL AND :PDTFINAL");
    ordem = QStringLiteral("O.DATA");
  } else if (Tipo == 1) {
    cond = QStringLiteral("O.DTNOTA BETWEEN :PDTINICIAL AND :PDTFINAL");
    ordem = QStringLiteral("O.DTNOTA");
  } else {
    // The column and both limits go through the same padding, so comparing text gives the order of
    // the numbers: a search from 5 to 100 finds coupon 7. The CAST gives the parameters a type,
    // which they would lack as bare arguments of TRIM.
    cond = NumeroCupom(QStringLiteral("O.NUMCUPOM")) + QStringLiteral(" BETWEEN ") +
           NumeroCupom(QStringLiteral("CAST(:PCUPOMINICIAL AS VARCHAR(18))")) + QStringLiteral(" AND ") +
           NumeroCupom(QStringLiteral("CAST(:PCUPOMFINAL AS VARCHAR(18))"));
    // Sorting by the padded text lists the coupons in number order.
    ordem = NumeroCupom(QStringLiteral("O.NUMCUPOM"));
  }
  // The invoice of the order by its number (the first one, should the number repeat).
  return QStringLiteral(
             "SELECT (SELECT FIRST 1 N.DTSAIDAENTRADA FROM NOTASAIDA N WHERE %5) AS DATANF, "
             "O.DATA, O.NUMEROOS, O.DTNOTA AS DTCUPOM, O.NUMCUPOM, O.NUMNOTAGRANDE, %1, O.CDORDEMSERVICO, "
             "(SELECT FIRST 1 N.CDNOTASAIDA FROM NOTASAIDA N WHERE %5) AS CDNOTASAIDA "
             "FROM ORDEMSERVICO O JOIN ITENSORDEMSERVICO I ON I.CDORDEMSERVICO = O.CDORDEMSERVICO "
             "JOIN PRODUTO P ON P.CDPRODUTO = I.CDPRODUTO "
             "WHERE O.EFETIVADO = 'S' AND (COALESCE(O.NUMCUPOM, '') <> '' OR COALESCE(O.NUMNOTAGRANDE, '') <> '') "
             "AND %2 AND %3 "
             "GROUP BY O.DATA, O.NUMEROOS, O.DTNOTA, O.NUMCUPOM, O.NUMNOTAGRANDE, O.CDORDEMSERVICO ORDER BY %4")
      .arg(QLatin1String(kSomas), QLatin1String(kComImposto), cond, ordem,
           QString::fromStdString(MesmoNumeroDeNotaSql("N.NUMNOTA", "O.NUMNOTAGRANDE")));
}

// Invoices and service orders keep their items in different tables, so the table, the key, the
// quantity column and the sort column are all chosen by one flag. For type 2 the condition becomes
// I.CDNOTASAIDA = :PCDNOTASAIDA, otherwise I.CDORDEMSERVICO = :PCDORDEMSERVICO. The quantity is
// renamed to QUANTIDADE in both cases so that the details grid can keep a single set of columns.
QString SqlItensVendidos(int Tipo) {
  const bool nota = Tipo == 2;
  return QStringLiteral(
             "SELECT P.CDPRODUTO, P.NUMORIGINAL, P.DESCRICAO, I.%1 AS QUANTIDADE, I.VALORTOTAL AS VALORVENDA, "
             "CAST(COALESCE(P.ALIQUOTAPIS, 0) * I.VALORTOTAL / 100 AS NUMERIC(15,4)) AS VALORPIS, "
             "CAST(COALESCE(P.ALIQUOTACOFINS, 0) * I.VALORTOTAL / 100 AS NUMERIC(15,4)) AS VALORCOFINS, P.NCM "
             "FROM %2 I JOIN PRODUTO P ON P.CDPRODUTO = I.CDPRODUTO WHERE I.%3 = :%4 AND %5 ORDER BY I.%6")
      .arg(nota ? QStringLiteral("QUANT") : QStringLiteral("QUANTIDADE"),
           nota ? QStringLiteral("ITENSNOTASAIDA") : QStringLiteral("ITENSORDEMSERVICO"),
           nota ? QStringLiteral("CDNOTASAIDA") : QStringLiteral("CDORDEMSERVICO"),
           nota ? QStringLiteral("PCDNOTASAIDA") : QStringLiteral("PCDORDEMSERVICO"), QLatin1String(kComImposto),
           nota ? QStringLiteral("NUMITEM") : QStringLiteral("CDITEMORDEMSERVICO"));
}

// Builds the whole window in code and connects the signals near the end, after the widgets they
// use exist. Both tables stay closed until the first search. A null Conexao means the database of
// FrmPrincipal.
TFrmRelProdutosVendidos::TFrmRelProdutosVendidos(plat::Connection* Conexao, QWidget* parent)
    : TFrmListagem(parent),
      tb_ProdutoVendidos(Conexao ? Conexao : &FrmPrincipal->DB_Norvane, QStringLiteral("tb_ProdutoVendidos")),
      tb_itensVendidos(Conexao ? Conexao : &FrmPrincipal->DB_Norvane, QStringLiteral("tb_itensVendidos")),
      conexao_(Conexao ? Conexao : &FrmPrincipal->DB_Norvane) {
  setObjectName(QStringLiteral("FrmRelProdutosVendidos"));
  setCaption(QStringLiteral("PRODUTOS VENDIDOS"));
  resize(1000, 640);
  auto* raiz = new QVBoxLayout(this);
  auto* topo = new QHBoxLayout;
  topo->addWidget(new QLabel(QStringLiteral("Escolher Consulta"), this));
  cmb_filtro = new QComboBox(this);
  cmb_filtro->setObjectName(QStringLiteral("cmb_filtro"));
  for (const char* t : kTipos) cmb_filtro->addItem(QString::fromUtf8(t));
  // A combo box selects its first entry as soon as it is added; -1 undoes that, so the user has to
  // pick a search type and LocalizarClick can tell when none was picked.
  cmb_filtro->setCurrentIndex(-1);
  topo->addWidget(cmb_filtro);
  // Makes one group box with two labelled fields and stores the pointers in the members passed by
  // reference.
  const auto caixa = [&](QGroupBox*& g, const char* nome, QLineEdit*& a, const char* na, const char* ra, QLineEdit*& b,
                         const char* nb, const char* rb, bool data) {
    g = new QGroupBox(this);
    g->setObjectName(QString::fromLatin1(nome));
    auto* l = new QHBoxLayout(g);
    // The tuples hold the addresses of the member pointers; with the pointers themselves the new
    // fields would be stored only in the loop's copies.
    for (auto [e, n, r] : {std::tuple{&a, na, ra}, std::tuple{&b, nb, rb}}) {
      l->addWidget(new QLabel(QString::fromUtf8(r), g));
      *e = new QLineEdit(g);
      (*e)->setObjectName(QString::fromLatin1(n));
      // Only the date fields get the mask, and its slashes remain in their text even when nothing
      // was typed.
      if (data) (*e)->setInputMask(QStringLiteral("99/99/9999"));
      l->addWidget(*e);
    }
    topo->addWidget(g);
  };
  caixa(Groupboxdata, "Groupboxdata", EDItDtInicial, "EDItDtInicial", "Data Inicial", editDTFinal, "editDTFinal",
        "Data Final", true);
  caixa(GroupBoxCupom, "GroupBoxCupom", editCupomInicial, "editCupomInicial", "Nº INICIAL", editCupomFinal,
        "editCupomFinal", "Nº Final", false);
  // The coupon box starts hidden because no change signal has run yet to choose between the two
  // boxes; the dates are the default.
  GroupBoxCupom->setVisible(false);
  Bt_Localizar = NovoBotao(topo, "Bt_Localizar", "&Localizar");
  Bt_Imprimir = NovoBotao(topo, "Bt_Imprimir", "Imprimir");
  Bt_Exportar = NovoBotao(topo, "Bt_Exportar", "Exportar");
  topo->addStretch(1);
  Bt_Sair = NovoBotao(topo, "Bt_Sair", "&Sair");
  raiz->addLayout(topo);
  pn_busca = new QLabel(this);
  pn_busca->setObjectName(QStringLiteral("pn_busca"));
  raiz->addWidget(pn_busca);
  Grid = new plat::DBGrid(this);
  Grid->setObjectName(QStringLiteral("Grid"));
  // The upper grid shows the documents; the lower one is bound to tb_itensVendidos in the same way
  // and follows the current document.
  Grid->setDataSource(new plat::DataSource(&tb_ProdutoVendidos, this));
  Grid->setColumns({{QStringLiteral("DATA"), 0, QStringLiteral("DATA PEDIDO *")},
                    {QStringLiteral("NUMEROOS"), 0, QStringLiteral("Nº O.S *")},
                    {QStringLiteral("DTCUPOM"), 0, QStringLiteral("DT CUPOM *")},
                    {QStringLiteral("NUMCUPOM"), 0, QStringLiteral("Nº CUPOM *")},
                    {QStringLiteral("DATANF"), 0, QStringLiteral("DATA NF *")},
                    {QStringLiteral("NUMNOTAGRANDE"), 0, QStringLiteral("Nº NF *")},
                    {QStringLiteral("VALORTOTALSOPRODUTOS"), 0, QStringLiteral("VLR TOTAL PRODUTOS *")},
                    {QStringLiteral("VALORCOFINS"), 0, QStringLiteral("VALOR COFINS *")},
                    {QStringLiteral("VALORPIS"), 0, QStringLiteral("VALOR PIS *")}});
  MontaGradeDeBusca(raiz, Grid, pn_busca);
  raiz->addWidget(new QLabel(QStringLiteral("Detalhes"), this));
  GridDetalhes = new plat::DBGrid(this);
  GridDetalhes->setObjectName(QStringLiteral("GridDetalhes"));
  GridDetalhes->setDataSource(new plat::DataSource(&tb_itensVendidos, this));
  GridDetalhes->setColumns({{QStringLiteral("CDPRODUTO"), 0, QStringLiteral("CODIGO")},
                            {QStringLiteral("NUMORIGINAL"), 0, QStringLiteral("Nº ORIGINAL")},
                            {QStringLiteral("DESCRICAO"), 0, QStringLiteral("DESCRIÇÃO")},
                            {QStringLiteral("QUANTIDADE"), 0, QStringLiteral("QUANTIDADE")},
                            {QStringLiteral("VALORVENDA"), 0, QStringLiteral("VALOR VENDA")},
                            {QStringLiteral("VALORCOFINS"), 0, QStringLiteral("VALOR COFINS")},
                            {QStringLiteral("VALORPIS"), 0, QStringLiteral("VALOR PIS")},
                            {QStringLiteral("NCM"), 0, QStringLiteral("NCM")}});
  raiz->addWidget(GridDetalhes);
  auto* totais = new QHBoxLayout;
  Lb_TotalCofins = NovoTotal(totais, this, "Total Cofins", "Lb_TotalCofins");
  Lb_TotalPis = NovoTotal(totais, this, "Total Pis", "Lb_TotalPis");
  Lb_TotalProdutos = NovoTotal(totais, this, "Total Produtos", "Lb_TotalProdutos");
  totais->addStretch(1);
  raiz->addLayout(totais);
  connect(cmb_filtro, &QComboBox::currentIndexChanged, this, [this] { cmb_filtroChange(); });
  // The result of the search is of no use to the button, so the lambda drops it.
  connect(Bt_Localizar, &QPushButton::clicked, this, [this] { LocalizarClick(); });
  LigaBotoes(Bt_Imprimir, Bt_Exportar, Bt_Sair);
  // Each move to another document reloads its items, which is how the two grids stay in step.
  tb_ProdutoVendidos.AfterScroll = [this](plat::ClientDataSet&) { CarregaItens(); };
  AplicaSkin(this);
}

TFrmRelProdutosVendidos::~TFrmRelProdutosVendidos() {
  // The handler captures this and works on both tables, so it is removed before the teardown
  // begins; a scroll during it then calls nothing.
  tb_ProdutoVendidos.AfterScroll = nullptr;
  for (QObject* c : children())
    if (c->isWidgetType()) delete c;
}

// Shows the box that fits the chosen type and hides the other. With no type chosen the date box is
// the one shown.
void TFrmRelProdutosVendidos::cmb_filtroChange() {
  static const char* const titulos[] = {" Data do Pedido ", " Data do Cupom ", " Data da Nota Fiscal "};
  const int t = cmb_filtro->currentIndex();
  Groupboxdata->setVisible(t != 3);
  GroupBoxCupom->setVisible(t == 3);
  // titulos has entries for the three date types only, so both -1 and 3 must be kept away from it.
  if (t >= 0 && t < 3) Groupboxdata->setTitle(QString::fromLatin1(titulos[t]));
  if (t == 3) GroupBoxCupom->setTitle(QStringLiteral(" Nº Cupom "));
}

// Returns true only when the search has run. All the checks come before the tables are touched, so
// a refused search leaves the previous list, its items and its totals as they were.
bool TFrmRelProdutosVendidos::LocalizarClick() {
  const int t = cmb_filtro->currentIndex();
  static const char* const faltando[] = {"Informe a Data do Pedido ", "Informe a Data do Cupom ",
                                         "Informe a Data da Nota Fiscal e o Nº Cupom ", "Informe o Nº do Cupom "};
  if (t < 0) {
    plat::ShowWarning(QStringLiteral(" Consulta Inválida "));
    return false;
  }
  QDate inicio, fim;
  QString ci, cf;
  if (t < 3) {
    // inicio and fim are usable only after LePeriodo returns true; the text passed in is the
    // message for the chosen type.
    if (!LePeriodo(EDItDtInicial, editDTFinal, QString::fromUtf8(faltando[t]), inicio, fim)) return false;
  } else {
    ci = editCupomInicial->text().trimmed();
    cf = editCupomFinal->text().trimmed();
    if (ci.isEmpty() || cf.isEmpty()) {
      plat::ShowWarning(QString::fromUtf8(faltando[3]));
      return false;
    }
    // The limit of 18 digits matches the width to which the SQL pads the numbers and the
    // VARCHAR(18) of the parameters; a longer number could not be compared correctly.
    static const QRegularExpression digitos(QStringLiteral("^\\d{1,18}$"));
    if (!digitos.match(ci).hasMatch() || !digitos.match(cf).hasMatch()) {
      plat::ShowWarning(QStringLiteral("Nº do Cupom inválido!"));
      return false;
    }
  }
  // The type is remembered from the moment of the search, because the combo box can change
  // afterwards while the list still holds rows of the earlier type. It is set, with the SQL of the
  // items, before the documents open, since opening can already trigger a scroll.
  tipoBusca_ = t;
  tb_itensVendidos.Close();
  tb_itensVendidos.SetCommandText(SqlItensVendidos(t));
  tb_ProdutoVendidos.Close();
  // A filter left over from the previous list would otherwise hide rows of the new one.
  tb_ProdutoVendidos.SetFiltered(false);
  tb_ProdutoVendidos.SetFilter(QString());
  tb_ProdutoVendidos.SetCommandText(SqlProdutosVendidos(t));
  // The dates and the coupon limits exist only in the SQL of their own types, so the parameters
  // are set by the same division.
  if (t < 3) {
    tb_ProdutoVendidos.ParamByName(QStringLiteral("PDTINICIAL")) = inicio;
    tb_ProdutoVendidos.ParamByName(QStringLiteral("PDTFINAL")) = fim;
  } else {
    tb_ProdutoVendidos.ParamByName(QStringLiteral("PCUPOMINICIAL")) = ci;
    tb_ProdutoVendidos.ParamByName(QStringLiteral("PCUPOMFINAL")) = cf;
  }
  tb_ProdutoVendidos.Open();
  for (const char* c : {"DATANF", "DATA", "DTCUPOM"})
    tb_ProdutoVendidos.FieldByName(QString::fromLatin1(c)).SetDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  // The taxes show three decimals and the product total two, though the query keeps four for the
  // taxes.
  tb_ProdutoVendidos.FieldByName(QStringLiteral("VALORTOTALSOPRODUTOS")).SetDisplayFormat(QStringLiteral(",0.00"));
  for (const char* c : {"VALORPIS", "VALORCOFINS"})
    tb_ProdutoVendidos.FieldByName(QString::fromLatin1(c)).SetDisplayFormat(QStringLiteral(",0.000"));
  // Called directly so that the items match the first row, or are cleared for an empty result,
  // without relying on a scroll during Open.
  CarregaItens();
  CalculaTotais();
  return true;
}

// Reloads the items of the current document. It also runs from AfterScroll, so it has to cope with
// being called when no search is loaded, and then it leaves everything alone.
void TFrmRelProdutosVendidos::CarregaItens() {
  if (tipoBusca_ < 0 || !tb_ProdutoVendidos.Active()) return;
  // Closing before the test for rows means that an empty list also empties the details.
  tb_itensVendidos.Close();
  if (tb_ProdutoVendidos.IsEmpty()) return;
  // The key is the one of the table the document query starts from, so it is filled in every row.
  // The other key can be null: an invoice may have no service order, and an order may have no
  // matching invoice.
  const bool nota = tipoBusca_ == 2;
  tb_itensVendidos.ParamByName(nota ? QStringLiteral("PCDNOTASAIDA") : QStringLiteral("PCDORDEMSERVICO")) =
      tb_ProdutoVendidos.FieldByName(nota ? QStringLiteral("CDNOTASAIDA") : QStringLiteral("CDORDEMSERVICO")).AsValue();
  tb_itensVendidos.Open();
}

// Totals over the listed rows: after "&Localizar" and after a title search, so that the print and
// the export carry the totals of the rows they list.
void TFrmRelProdutosVendidos::CalculaTotais() {
  // Adds up one column of the document table and formats it as money. The finished text goes into
  // the labels and from there, unchanged, into the printout and the export.
  const auto texto = [this](const char* campo) {
    return QStringLiteral("R$ ") +
           plat::formatMask(SomaQuantidade(tb_ProdutoVendidos, QString::fromLatin1(campo)), QStringLiteral("##,#0.00"));
  };
  Lb_TotalCofins->setText(texto("VALORCOFINS"));
  Lb_TotalPis->setText(texto("VALORPIS"));
  Lb_TotalProdutos->setText(texto("VALORTOTALSOPRODUTOS"));
}

// Prints the documents, without their items, from the table as it stands. The test asks only
// whether a search is open, so a search that found no rows still passes it.
void TFrmRelProdutosVendidos::ImprimirClick() {
  if (!tb_ProdutoVendidos.Active()) {
    plat::ShowWarning(QStringLiteral("Não é possível Imprimir. Verifique os dados Selecionados !!"));
    return;
  }
  TRelatorioListagem r;
  r.Empresa = RazaoSocialEmpresa(*conexao_);
  r.Titulo = QStringLiteral("RELATORIO DE PRODUTOS VENDIDOS");
  // The widths add up to 189. The field names exist in the result of each search type, so one
  // layout serves them all.
  r.Colunas = {{QStringLiteral("DT PEDIDO"), 19, QStringLiteral("DATA")},
               {QStringLiteral("Nº OS"), 16, QStringLiteral("NUMEROOS")},
               {QStringLiteral("DT CUPOM"), 19, QStringLiteral("DTCUPOM")},
               {QStringLiteral("Nº CUPOM"), 18, QStringLiteral("NUMCUPOM")},
               {QStringLiteral("DT NF"), 19, QStringLiteral("DATANF")},
               {QStringLiteral("Nº NF"), 16, QStringLiteral("NUMNOTAGRANDE")},
               {QStringLiteral("VLR TOT PRODUTOS"), 30, QStringLiteral("VALORTOTALSOPRODUTOS"), true},
               {QStringLiteral("VLR COFINS"), 26, QStringLiteral("VALORCOFINS"), true},
               {QStringLiteral("VLR PIS"), 26, QStringLiteral("VALORPIS"), true}};
  // The closing line copies the labels, so it agrees with the totals on screen; its order follows
  // the columns: products, COFINS, PIS.
  r.Fechamento = QStringLiteral("TOTAL   ") + Lb_TotalProdutos->text() + QStringLiteral("   ") +
                 Lb_TotalCofins->text() + QStringLiteral("   ") + Lb_TotalPis->text();
  MostraImpressao(MontaRelatorioListagem(r, tb_ProdutoVendidos), r.Titulo, false, this);
}

// The dates and the coupon numbers are both written whatever the type, each pair with what its
// fields hold at the moment of the export.
QStringList TFrmRelProdutosVendidos::CabecalhoExportacao() const {
  return {QStringLiteral("Tipo Consulta: ") + cmb_filtro->currentText(),
          QStringLiteral("Data: ") + EDItDtInicial->text() + QStringLiteral(" até ") + editDTFinal->text(),
          QStringLiteral("Nº: ") + editCupomInicial->text() + QStringLiteral(" até ") + editCupomFinal->text()};
}

// The values are the label texts, with their R$ already in place, and not sums made again for the
// export.
QStringList TFrmRelProdutosVendidos::RodapeExportacao() const {
  return {QStringLiteral("Total Trodutos: ") + Lb_TotalProdutos->text(),
          QStringLiteral("Total COFINS: ") + Lb_TotalCofins->text(),
          QStringLiteral("Total PIS: ") + Lb_TotalPis->text()};
}

// Unlike printing, exporting needs at least one row.
void TFrmRelProdutosVendidos::ExportarClick() {
  if (!TemLinhas(QStringLiteral("Não Existe Itens para Exportar!"))) return;
  ExportaExcel(tb_ProdutoVendidos, ColunasExportacao, TituloExportacao(), CabecalhoExportacao(), 3, RodapeExportacao(),
               3);
}

// The title search of the base class works on the document grid; the details grid stays out of it
// because its rows depend on the current document.
plat::DataGrid* TFrmRelProdutosVendidos::GradeDaBusca() const { return Grid; }
