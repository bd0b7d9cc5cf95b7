/*
 * Runs one of two queries over SIMILARIDADE, shows the rows in a grid and hands the picked row
 * back through two variables outside the class. CarregaSimilares has to run before the dialog is
 * shown, since the constructor opens no dataset. Enter on a grid row writes
 * ProdutoSimilarEscolhido and NumOriginalProdutoEscolhido and closes; Esc writes neither, so they
 * keep what the caller put there.
 */
#include "norvane/customers_products/UEscolheSimilaridade.h"

#include <QVBoxLayout>

#include "norvane/core/UBuscaNaGrade.h"
#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"

REGISTRA_FORMULARIO(TFrmEscolheSimilaridade);

namespace {
// The LEFT JOIN keeps a similar number whose product is not found; its product columns are then
// null. The trailing space matters because the WHERE clause is appended directly.
const char* const kSelecionaSimilares =
    "SELECT S.NUMORIGINAL, P.NUMORIGINAL AS ORIGINAL, S.CDPRODUTO, P.DESCRICAO, P.CDGRUPO1, P.CDGRUPO2, "
    "P.CDGRUPO3, P.CDFAMILIA, P.CDAPLICACAO "
    "FROM SIMILARIDADE S LEFT JOIN PRODUTO P ON P.CDPRODUTO = S.CDPRODUTO ";
}

TFrmEscolheSimilaridade::TFrmEscolheSimilaridade(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent),
      Tb_similaridade(Conexao ? Conexao : (FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr),
                      QStringLiteral("Tb_similaridade")) {
  setObjectName(QStringLiteral("FrmEscolheSimilaridade"));
  setCaption(QStringLiteral("Similaridade"));
  setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint);
  setDefaultCloseAction(plat::CloseAction::Free);
  setKeyPreview(true);
  resize(620, 360);
  Dts_similaridade = new plat::DataSource(&Tb_similaridade, this);
  auto* raiz = new QVBoxLayout(this);
  Grid = new plat::DBGrid(this);
  Grid->setObjectName(QStringLiteral("Grid"));
  Grid->setDataSource(Dts_similaridade);
  Grid->setColumns({{QStringLiteral("NUMORIGINAL"), 10, QStringLiteral("SIMILARIDADE")},
                    {QStringLiteral("ORIGINAL"), 10, QStringLiteral("Nº ORIGINAL")},
                    {QStringLiteral("CDPRODUTO"), 8, QStringLiteral("CD PRODUTO")},
                    {QStringLiteral("DESCRICAO"), 50, QStringLiteral("PRODUTO")}});
  raiz->addWidget(Grid);
  PublicaDataSet(this, QStringLiteral("Tb_similaridade"), &Tb_similaridade);
  AplicaSkin(this);
  PintaComCorDoTema({this}, QStringLiteral("CLARO"));
}

// Tb_similaridade is a member, destroyed before the base class deletes child widgets. Left to Qt's
// parent cleanup, the grid would outlive its dataset.
TFrmEscolheSimilaridade::~TFrmEscolheSimilaridade() {
  delete Grid;  // the grid and its source go before the dataset they show
  delete Dts_similaridade;
}

// The comparison with "Num" is case-sensitive. "Num" with "123%" gives NUMORIGINAL LIKE '123%';
// other modes with "57" give CDPRODUTO = 57.
void TFrmEscolheSimilaridade::CarregaSimilares(const QString& Numero, const QString& Filtro, const QString& Modo) {
  const QString onde = Modo == QLatin1String("Num") ? QStringLiteral("WHERE S.NUMORIGINAL LIKE :NUM")
                                                    : QStringLiteral("WHERE S.CDPRODUTO = :NUM");
  Tb_similaridade.Close();
  Tb_similaridade.SetCommandText(QString::fromLatin1(kSelecionaSimilares) + onde);
  Tb_similaridade.ParamByName(QStringLiteral("NUM")) = Numero;
  Tb_similaridade.Open();
  Tb_similaridade.SetFilter(Filtro);
  Tb_similaridade.SetFiltered(true);
  Tb_similaridade.SetIndexFieldNames(QStringLiteral("NUMORIGINAL"));
}

void TFrmEscolheSimilaridade::formKeyDown(plat::FormKey& Key) {
  if (Key.isEscape()) {
    Key.handled = true;
    close();
  } else if (Key.isEnter() && focusWidget() == Grid) {
    Key.handled = true;
    // Enter on an empty grid is consumed but leaves the dialog open.
    if (Tb_similaridade.IsEmpty()) return;
    ProdutoSimilarEscolhido = Tb_similaridade.FieldByName(QStringLiteral("CDPRODUTO")).AsInteger();
    NumOriginalProdutoEscolhido = Tb_similaridade.FieldByName(QStringLiteral("NUMORIGINAL")).AsString();
    close();
  }
}

void TFrmEscolheSimilaridade::showEvent(QShowEvent* event) {
  plat::Form::showEvent(event);
  CentralizaNaTela(this);
  // formKeyDown accepts Enter only while the grid has the focus, so the user can pick at once.
  Grid->setFocus();
}
