/*
 * Searches the lines of one stock count by the start of the original number and passes the chosen
 * line straight to the count window. The constructor already searches with the text it was given,
 * and formActivate uses that result to place the focus. Enter in the box searches again through
 * Pesquisa; OKClick calls RecebeProduto and ends with mrOk, while cancelling ends with mrCancel
 * and makes no call.
 */
#include "norvane/customers_products/UImportarProduto.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/customers_products/UInventario.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Modal.h"

// Inventario is dereferenced at once for its connection and used again in OKClick, so it must not
// be null and must outlive this dialog.
TFrmImportarProduto::TFrmImportarProduto(TFrmInventario* Inventario, int CdInventario, const QString& Texto,
                                         QWidget* parent)
    : plat::Form(parent),
      Tb_Itens(&Inventario->Conexao(), QStringLiteral("Tb_Itens")),
      inventario_(Inventario),
      cdInventario_(CdInventario) {
  setObjectName(QStringLiteral("FrmImportarProduto"));
  setCaption(QStringLiteral("Escolha o Produto"));
  setKeyPreview(true);
  resize(560, 380);
  auto* raiz = new QVBoxLayout(this);
  auto* caixa = new QHBoxLayout;
  caixa->addWidget(new QLabel(QStringLiteral("Nº ORIGINAL"), this));
  Edit_NumOriginal = new QLineEdit(this);
  Edit_NumOriginal->setObjectName(QStringLiteral("Edit_NumOriginal"));
  Edit_NumOriginal->setMaxLength(60);
  connect(Edit_NumOriginal, &QLineEdit::textEdited, this, [this](const QString& t) {
    const int pos = Edit_NumOriginal->cursorPosition();
    Edit_NumOriginal->setText(t.toUpper());
    Edit_NumOriginal->setCursorPosition(pos);
  });
  // Converted here because textEdited fires for the user's typing, not for setText.
  Edit_NumOriginal->setText(Texto.toUpper());
  caixa->addWidget(Edit_NumOriginal, 1);
  raiz->addLayout(caixa);
  Grid_Itens = new plat::DBGrid(this);
  Grid_Itens->setObjectName(QStringLiteral("Grid_Itens"));
  Grid_Itens->setDataSource(new plat::DataSource(&Tb_Itens, this));
  Grid_Itens->setColumns({{QStringLiteral("NUMORIGINAL"), 18, QStringLiteral("Nº ORIGINAL")},
                          {QStringLiteral("DESCRICAO"), 40, QStringLiteral("DESCRIÇÃO")}});
  connect(Grid_Itens, &plat::DataGrid::rowDoubleClicked, this, [this] { OKClick(); });
  raiz->addWidget(Grid_Itens, 1);
  auto* botoes = new QHBoxLayout;
  Bt_OK = new QPushButton(QStringLiteral("OK"), this);
  Bt_OK->setObjectName(QStringLiteral("Bt_OK"));
  Bt_Cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
  Bt_Cancelar->setObjectName(QStringLiteral("Bt_Cancelar"));
  connect(Bt_OK, &QPushButton::clicked, this, [this] { OKClick(); });
  connect(Bt_Cancelar, &QPushButton::clicked, this, [this] { CancelarClick(); });
  botoes->addStretch(1);
  botoes->addWidget(Bt_OK);
  botoes->addWidget(Bt_Cancelar);
  raiz->addLayout(botoes);

  // STARTING WITH takes the text literally, without LIKE's wildcards. CDPRODUTO, LOCALIZACAO and
  // ESTOQUEMEDIO are not grid columns, but OKClick reads them, so they must stay in the query.
  Tb_Itens.SetCommandText(QStringLiteral(
      "SELECT CDPRODUTO, NUMORIGINAL, DESCRICAO, LOCALIZACAO, ESTOQUEMEDIO FROM ITENSINVENTARIO "
      "WHERE CDINVENTARIO = :PCDINVENTARIO AND NUMORIGINAL STARTING WITH :PNUMORIGINAL ORDER BY NUMORIGINAL"));
  // Has to follow the box and the command text, as Pesquisa reads its prefix from the box.
  Pesquisa();
  AplicaSkin(this);
}

TFrmImportarProduto::~TFrmImportarProduto() {
  for (QObject* c : children())
    if (c->isWidgetType()) delete c;
}

void TFrmImportarProduto::Pesquisa() {
  Tb_Itens.Close();
  Tb_Itens.ParamByName(QStringLiteral("PCDINVENTARIO")) = cdInventario_;
  Tb_Itens.ParamByName(QStringLiteral("PNUMORIGINAL")) = Edit_NumOriginal->text();
  Tb_Itens.Open();
}

// With the focus in the list, the highlighted number replaces the text in the box first. So if the
// box was emptied and Enter is pressed on a line, that line is still delivered instead of product
// 0.
void TFrmImportarProduto::OKClick() {
  if (Grid_Itens->hasFocus() && !Tb_Itens.IsEmpty())
    Edit_NumOriginal->setText(Tb_Itens.FieldByName(QStringLiteral("NUMORIGINAL")).AsString());
  if (!Edit_NumOriginal->text().isEmpty() && !Tb_Itens.IsEmpty()) {
    auto campo = [this](const char* n) { return Tb_Itens.FieldByName(QString::fromLatin1(n)).AsString(); };
    inventario_->RecebeProduto(Tb_Itens.FieldByName(QStringLiteral("CDPRODUTO")).AsInteger(), campo("NUMORIGINAL"),
                               campo("DESCRICAO"), campo("LOCALIZACAO"), campo("ESTOQUEMEDIO"));
  } else {
    inventario_->RecebeProduto(0, QString(), QString(), QString(), QString());
  }
  // The result is mrOk even when product 0 was sent, so mrOk alone does not mean that a line was
  // chosen.
  setModalResult(plat::mrOk);
}

void TFrmImportarProduto::CancelarClick() { setModalResult(plat::mrCancel); }

// Enter in a filled box searches and moves to the list if it found lines; elsewhere, or with the
// box empty, it confirms. Esc works in two steps: from the list it goes back to the box, and from
// the box it cancels.
void TFrmImportarProduto::formKeyDown(plat::FormKey& Key) {
  const bool naCaixa = Edit_NumOriginal->hasFocus();
  if (Key.isEnter()) {
    Key.handled = true;
    if (naCaixa && !Edit_NumOriginal->text().isEmpty()) {
      Pesquisa();
      if (!Tb_Itens.IsEmpty()) Grid_Itens->setFocus();
    } else {
      OKClick();
    }
  } else if (Key.isEscape()) {
    Key.handled = true;
    if (naCaixa)
      CancelarClick();
    else
      Edit_NumOriginal->setFocus();
  }
}

// When the first search found nothing, the text is selected so that typing replaces it.
void TFrmImportarProduto::formActivate() {
  if (!Tb_Itens.IsEmpty()) {
    Grid_Itens->setFocus();
  } else {
    Edit_NumOriginal->setFocus();
    Edit_NumOriginal->selectAll();
  }
}
