/*
 * Lists customer returns found by period or by order number, with the lines of the highlighted
 * return and the total value of the list. The search button turns the filter boxes into an SQL
 * condition plus parameters, and Busca opens the list with them and sums it. Moving in the list
 * fires AfterScroll, which reopens the lines for the current key, so the second grid follows the
 * first. The constructor sets that handler and builds the controls before its first Busca, which
 * needs both.
 */
#include "norvane/sales/URelDevolucao.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/sales/U_ImpressaoPedido.h"
#include "norvane/sales/U_TelasVenda.h"
#include "platform/data/Decimal.h"
#include "platform/db/Connection.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"

REGISTRA_FORMULARIO(TFrmRelDevolucao);

namespace {

// WHERE 1 = 1 lets Busca append a condition that starts with AND. The LEFT JOIN keeps a return in
// the list even when its employee row is not found.
const char* const kDevolucoes =
    "SELECT D.CDDEVOLUCAO, D.DATA, D.HORA, D.VALORTOTAL, D.NOMECLIENTE, D.CDCLIENTE, D.CDPEDIDOVENDA, F.NOME "
    "FROM DEVOLUCAO D LEFT JOIN FUNCIONARIO F ON F.CDFUNC = D.CDFUNC WHERE 1 = 1";
const char* const kItens =
    "SELECT P.NUMORIGINAL, P.DESCRICAO, I.QUANTIDADE, I.VALORCDESC, I.VALORUNITCDESC, I.MOTIVO "
    "FROM ITENSDEVOLUCAO I LEFT JOIN PRODUTO P ON P.CDPRODUTO = I.CDPRODUTO WHERE I.CDDEVOLUCAO = :PCDDEVOLUCAO "
    "ORDER BY I.CDITEMDEVOLUCAO";

// Gives the date in the box, or nothing when the text is empty or is no real date: 31/02/2024
// gives nullopt. Callers that must tell an empty box from a mistyped one have to look at the text
// as well.
std::optional<QDate> DataDe(const QLineEdit* e) {
  const QDate d = QDate::fromString(e->text().trimmed(), QStringLiteral("dd/MM/yyyy"));
  return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

}  // namespace

// Without a connection the main form's database is used, so FrmPrincipal must already exist in
// that case.
TFrmRelDevolucao::TFrmRelDevolucao(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent), conexao_(Conexao ? Conexao : &FrmPrincipal->DB_Norvane) {
  setObjectName(QStringLiteral("FrmRelDevolucao"));
  setDefaultCloseAction(plat::CloseAction::Free);
  for (plat::ClientDataSet* ds : {&Tb_Devolucao, &Tb_ItensDevolucao, &Q_Clientes}) ds->SetConnection(conexao_);
  Tb_ItensDevolucao.SetCommandText(QString::fromLatin1(kItens));
  Q_Clientes.SetCommandText(QStringLiteral("SELECT CDCLIENTE, NOME FROM CLIENTE ORDER BY NOME"));
  // Moving through the returns reloads their lines.
  Tb_Devolucao.AfterScroll = [this](plat::ClientDataSet& d) {
    // The lines are closed before the key changes and reopened after it, since the query reads its
    // parameter on opening. With no current return the key is 0.
    Tb_ItensDevolucao.Close();
    Tb_ItensDevolucao.ParamByName(QStringLiteral("PCDDEVOLUCAO")) =
        d.IsEmpty() ? plat::Value(0) : d.FieldByName(QStringLiteral("CDDEVOLUCAO")).AsValue();
    Tb_ItensDevolucao.Open();
  };
  MontaTela();
  Q_Clientes.Open();
  // A condition that is never true opens the list with no rows, so the form starts with empty
  // grids and a zero total rather than loading every return.
  Busca(QStringLiteral(" AND 1 = 0"), {});
  AplicaSkin(this);
  PintaComCorDoTema({lb_tit}, QStringLiteral("ESCURO"));
}

// The grids and the combo go first, then the data sources they point to, all while the dataset
// members still exist. Left to the base destructor, these children would be deleted after the
// datasets they refer to.
TFrmRelDevolucao::~TFrmRelDevolucao() {
  EsvaziaVariavelDoFormulario(this);
  delete Grid_Devolucao;
  delete Grid_Itens;
  delete lkp_Cliente;
  delete Dts_Devolucao;
  delete Dts_ItensDevolucao;
  delete Dts_Clientes;
}

void TFrmRelDevolucao::MontaTela() {
  setCaption(QStringLiteral("RELATORIO DE DEVOLUÇÕES"));
  setKeyPreview(true);
  auto* raiz = new QVBoxLayout(this);
  lb_tit = new QLabel(QStringLiteral("RELATÓRIO DE DEVOLUÇÕES"), this);
  lb_tit->setObjectName(QStringLiteral("lb_tit"));
  lb_tit->setAlignment(Qt::AlignCenter);
  raiz->addWidget(lb_tit);
  auto* filtros = new QHBoxLayout;
  filtros->addWidget(new QLabel(QStringLiteral("DATA INICIAL"), this));
  edit_DataInicial = NovaCaixaTexto(this, "edit_DataInicial", 10);
  filtros->addWidget(edit_DataInicial);
  filtros->addWidget(new QLabel(QStringLiteral("DATA FINAL"), this));
  edit_DataFinal = NovaCaixaTexto(this, "edit_DataFinal", 10);
  filtros->addWidget(edit_DataFinal);
  filtros->addWidget(new QLabel(QStringLiteral("CLIENTE"), this));
  lkp_Cliente = new plat::DBLookupCombo(this);
  lkp_Cliente->setObjectName(QStringLiteral("lkp_Cliente"));
  Dts_Clientes = new plat::DataSource(&Q_Clientes, this);
  lkp_Cliente->setLookup(Dts_Clientes, QStringLiteral("CDCLIENTE"), QStringLiteral("NOME"));
  // Clearing the combo is how the user gets back to a search over every customer.
  lkp_Cliente->setAllowClear(true);
  filtros->addWidget(lkp_Cliente, 1);
  filtros->addWidget(new QLabel(QStringLiteral("Nº PEDIDO"), this));
  edit_Pedido = NovaCaixaTexto(this, "edit_Pedido", 9);
  filtros->addWidget(edit_Pedido);
  bt_buscar = NovoBotao(this, "bt_buscar", QStringLiteral("&Localizar"));
  filtros->addWidget(bt_buscar);
  raiz->addLayout(filtros);
  Grid_Devolucao = new plat::DBGrid(this);
  Dts_Devolucao = new plat::DataSource(&Tb_Devolucao, this);
  Grid_Devolucao->setDataSource(Dts_Devolucao);
  Grid_Devolucao->setColumns({{QStringLiteral("NOMECLIENTE"), 40, QStringLiteral("NOME CLIENTE")},
                              {QStringLiteral("VALORTOTAL"), 12, QStringLiteral("VALOR TOTAL")},
                              {QStringLiteral("DATA"), 10, QStringLiteral("DATA")},
                              {QStringLiteral("HORA"), 8, QStringLiteral("HORA")}});
  raiz->addWidget(Grid_Devolucao, 1);
  raiz->addWidget(new QLabel(QStringLiteral("ITENS DEVOLVIDOS"), this));
  Grid_Itens = new plat::DBGrid(this);
  Dts_ItensDevolucao = new plat::DataSource(&Tb_ItensDevolucao, this);
  Grid_Itens->setDataSource(Dts_ItensDevolucao);
  Grid_Itens->setColumns({{QStringLiteral("NUMORIGINAL"), 12, QStringLiteral("N. ORIGINAL")},
                          {QStringLiteral("DESCRICAO"), 35, QStringLiteral("DESCRIÇÃO")},
                          {QStringLiteral("QUANTIDADE"), 10, QStringLiteral("QNT DEVOLVIDA")},
                          {QStringLiteral("VALORCDESC"), 12, QStringLiteral("TOTAL")},
                          {QStringLiteral("VALORUNITCDESC"), 12, QStringLiteral("UNITÁRIO")},
                          {QStringLiteral("MOTIVO"), 40, QStringLiteral("MOTIVO")}});
  raiz->addWidget(Grid_Itens, 1);
  auto* rodape = new QHBoxLayout;
  pn_Filtro = new QLabel(this);
  pn_Filtro->setObjectName(QStringLiteral("pn_Filtro"));
  pn_Total = new QLabel(this);
  pn_Total->setObjectName(QStringLiteral("pn_Total"));
  rodape->addWidget(pn_Filtro, 1);
  rodape->addWidget(pn_Total);
  bt_sair = NovoBotao(this, "bt_sair", QStringLiteral("&Sair"));
  rodape->addWidget(bt_sair);
  raiz->addLayout(rodape);
  connect(bt_buscar, &QPushButton::clicked, this, [this] { bt_buscarClick(); });
  connect(bt_sair, &QPushButton::clicked, this, [this] { close(); });
}

// Condicao is placed between WHERE 1 = 1 and ORDER BY, so it must begin with " AND", and the names
// in Parametros must be those it uses. The values are bound as parameters, not joined into the SQL
// text.
void TFrmRelDevolucao::Busca(const QString& Condicao, const plat::Params& Parametros) {
  Tb_Devolucao.Close();
  Tb_Devolucao.SetCommandText(QString::fromLatin1(kDevolucoes) + Condicao + QStringLiteral(" ORDER BY D.NOMECLIENTE"));
  for (const plat::Param& x : Parametros) Tb_Devolucao.ParamByName(QString::fromStdString(std::string(x.name))) = x.value;
  Tb_Devolucao.Open();
  plat::Decimal total;
  // Summing walks the cursor to the end, which is why the list is put back on its first row
  // afterwards.
  for (Tb_Devolucao.First(); !Tb_Devolucao.Eof(); Tb_Devolucao.Next())
    total += Tb_Devolucao.FieldByName(QStringLiteral("VALORTOTAL")).AsDecimal();
  // The lines of the first return.
  Tb_Devolucao.First();
  // An empty list has no row to move to, so the handler is called by hand; otherwise the lines of
  // the previous search could stay on screen.
  if (Tb_Devolucao.IsEmpty() && Tb_Devolucao.AfterScroll) Tb_Devolucao.AfterScroll(Tb_Devolucao);
  pn_Total->setText(QStringLiteral("TOTAL DEVOLVIDO  R$ ") + FormataMascara(total));
}

// Accepts two combinations: both dates with no order number, the customer being optional, or an
// order number with everything else blank. The rest, such as one date alone or an order number
// with a customer, ends in the message and leaves the list as it was.
void TFrmRelDevolucao::bt_buscarClick() {
  const auto inicio = DataDe(edit_DataInicial);
  const auto fim = DataDe(edit_DataFinal);
  // The shown text decides: a blank combo counts as no customer, whatever key it holds.
  const plat::Value cliente = lkp_Cliente->currentText().trimmed().isEmpty() ? plat::Value() : lkp_Cliente->keyValue();
  const QString pedido = edit_Pedido->text().trimmed();
  if (inicio && fim && pedido.isEmpty()) {
    // 1-2. The period, of every customer or of one.
    QString condicao = QStringLiteral(" AND D.DATA BETWEEN :PINICIO AND :PFIM");
    // BETWEEN includes both end dates; a start later than the end finds nothing.
    plat::Params p{{"PINICIO", *inicio}, {"PFIM", *fim}};
    if (!cliente.isNull()) {
      condicao += QStringLiteral(" AND D.CDCLIENTE = :PCDCLIENTE");
      p.push_back({"PCDCLIENTE", cliente});
    }
    Busca(condicao, p);
    pn_Filtro->setText(QStringLiteral(" DATA INICIAL = ") + edit_DataInicial->text().trimmed() +
                       QStringLiteral("    DATA FINAL = ") + edit_DataFinal->text().trimmed());
    return;
  }
  // The raw texts are tested too, so a mistyped date leads to the message instead of being ignored
  // in an order search.
  if (!inicio && !fim && edit_DataInicial->text().trimmed().isEmpty() && edit_DataFinal->text().trimmed().isEmpty() &&
      cliente.isNull() && !pedido.isEmpty()) {
    // 3. One order; a number holds digits only (any other text finds nothing).
    bool ok = true;
    for (QChar c : pedido) ok = ok && c.isDigit();
    const qlonglong n = ok ? pedido.toLongLong(&ok) : 0;
    // Text that is no usable int is searched as -1: "12a" fails the digit test, and "3000000000"
    // converts but exceeds 2147483647. The range is checked before the cast to int, which would
    // otherwise change the number.
    Busca(QStringLiteral(" AND D.CDPEDIDOVENDA = :PCDPEDIDOVENDA"),
          {{"PCDPEDIDOVENDA", ok && n <= 2147483647LL ? plat::Value(int(n)) : plat::Value(-1)}});
    return;
  }
  // 4. Any other combination.
  plat::ShowInformation(QStringLiteral("Digite a data [Inicial,Final]"));
}

void TFrmRelDevolucao::formKeyDown(plat::FormKey& Key) {
  if (Key.isEscape()) {
    Key.handled = true;
    close();
  }
}

// The window's entry is removed by caption, so the caption must still be the one it was listed
// under.
void TFrmRelDevolucao::formClose(plat::CloseAction& Action) {
  if (FrmPrincipal) FrmPrincipal->RemoveItemJanela(caption());
  Action = plat::CloseAction::Free;
}
