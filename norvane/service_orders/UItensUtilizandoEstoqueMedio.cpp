/*
 * Shows the product lines of a service document in a grid that takes no typing. The dataset is
 * opened on service order 0 to get the columns of the query, and the caller then adds its lines
 * one at a time through AdicionaLinha. The added rows are posted to the client dataset and no step
 * here sends them to the database. Escape and the Sair button both close the form, which drops the
 * rows.
 */
#include "norvane/service_orders/UItensUtilizandoEstoqueMedio.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "platform/db/Connection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"

TFrmItensUtilizandoEstoqueMedio::TFrmItensUtilizandoEstoqueMedio(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent), Tb_ItensPedidoVenda(nullptr, QStringLiteral("Tb_ItensPedidoVenda")) {
  setObjectName(QStringLiteral("FrmItensUtilizandoEstoqueMedio"));
  setCaption(QStringLiteral("Itens Utilizando Estoque Médio na OS"));
  setDefaultCloseAction(plat::CloseAction::Free);
  setKeyPreview(true);
  auto* raiz = new QVBoxLayout(this);
  Grid_Itens = new plat::DBGrid(this);
  Grid_Itens->setObjectName(QStringLiteral("Grid_Itens"));
  Grid_Itens->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Dts_ItensPedidoVenda = new plat::DataSource(&Tb_ItensPedidoVenda, this);
  Grid_Itens->setDataSource(Dts_ItensPedidoVenda);
  raiz->addWidget(Grid_Itens);
  Sair = new QPushButton(QStringLiteral("&Sair"), this);
  Sair->setObjectName(QStringLiteral("Sair"));
  raiz->addWidget(Sair);
  connect(Sair, &QPushButton::clicked, this, &QWidget::close);

  // Without a connection argument the main form's is used, so FrmPrincipal must exist by then.
  Tb_ItensPedidoVenda.SetConnection(Conexao ? Conexao : &FrmPrincipal->DB_Norvane);
  Tb_ItensPedidoVenda.SetCommandText(QStringLiteral(
      "SELECT I.CDITEMORDEMSERVICO, I.CDORDEMSERVICO, I.QUANTIDADE, I.VALORUNITARIO, I.VALORTOTAL, I.CDPRODUTO, "
      "I.DESCONTO, I.VALORCDESC, I.DESCRICAO, P.NUMORIGINAL, P.LOCALIZACAO, P.UNIDADE, I.QUANTANTERIOR, I.LUCRO, "
      "I.DEVOLVIDOS, I.CADASTRADO, I.TIPOESTOQUE FROM ITENSORDEMSERVICO I JOIN PRODUTO P ON P.CDPRODUTO = I.CDPRODUTO "
      "WHERE I.CDORDEMSERVICO = :PCDORDEMSERVICO"));
  // The dataset has to be open before AdicionaLinha can append, and order 0 opens it without
  // showing a real order.
  Tb_ItensPedidoVenda.ParamByName(QStringLiteral("PCDORDEMSERVICO")) = plat::Value(0);
  Tb_ItensPedidoVenda.Open();
  Grid_Itens->setColumns({{QStringLiteral("NUMORIGINAL"), 12, QStringLiteral("Nº ORIG.")},
                          {QStringLiteral("DESCRICAO"), 30, QStringLiteral("DESCRIÇÃO")},
                          {QStringLiteral("VALORUNITARIO"), 10, QStringLiteral("VL. UNIT.")},
                          {QStringLiteral("QUANTIDADE"), 8, QStringLiteral("QUANT.")},
                          {QStringLiteral("VALORTOTAL"), 10, QStringLiteral("VL. TOTAL")},
                          {QStringLiteral("DESCONTO"), 10, QStringLiteral("DESC.")},
                          {QStringLiteral("VALORCDESC"), 10, QStringLiteral("VL. C/ DESC.")}});
  AplicaSkin(this);
}

void TFrmItensUtilizandoEstoqueMedio::AdicionaLinha(plat::ClientDataSet& Linha) {
  plat::ClientDataSet& t = Tb_ItensPedidoVenda;
  t.Append();
  // Columns are matched by name, so the caller's dataset may have other columns or another order.
  // A column the caller lacks stays as Append left it.
  for (int i = 0; i < t.FieldCount(); ++i) {
    plat::Field& f = t.Fields(i);
    if (const plat::Field* o = Linha.FindField(f.FieldName())) f.SetValue(o->AsValue());
  }
  // The product's own columns, which the caller's line does not carry.
  const plat::Value cd = Linha.FieldByName(QStringLiteral("CDPRODUTO")).AsValue();
  // AdicionaLinha asks the database for these three columns by the product code. When no product
  // has that code, as with the 0 of a typed-in line, they keep what the copy above gave them.
  if (const auto r = t.GetConnection()->queryOne(
          "SELECT NUMORIGINAL, LOCALIZACAO, UNIDADE FROM PRODUTO WHERE CDPRODUTO = :P", {{"P", cd}})) {
    t.FieldByName(QStringLiteral("NUMORIGINAL")).SetValue((*r)[0]);
    t.FieldByName(QStringLiteral("LOCALIZACAO")).SetValue((*r)[1]);
    t.FieldByName(QStringLiteral("UNIDADE")).SetValue((*r)[2]);
  }
  // Post ends the insert, so the caller can go on with the next line at once.
  t.Post();
}

void TFrmItensUtilizandoEstoqueMedio::formKeyPress(plat::FormKey& Key) {
  if (Key.isEscape()) {
    Key.handled = true;
    close();
  }
}

void TFrmItensUtilizandoEstoqueMedio::formClose(plat::CloseAction& Action) {
  Tb_ItensPedidoVenda.Close();
  Action = plat::CloseAction::Free;
}
