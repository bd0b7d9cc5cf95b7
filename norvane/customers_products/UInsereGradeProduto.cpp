/*
 * Shows a product's grid rows either for editing or for picking one. The caller sets
 * ModoEdicaoGrade before the dialog is first shown, because showEvent does the mode's setup once.
 * Editing works directly on the product form's own dataset through Grade, while picking opens a
 * private query. A pick goes back to the caller through globals that the constructor resets; an
 * edit is compared with the product's stock on the way out, and formClose undoes the read-only
 * state put on the shared dataset.
 */
#include "norvane/customers_products/UInsereGradeProduto.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/customers_products/UCadProduto.h"
#include "norvane/customers_products/USubRegistroProduto.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"

REGISTRA_FORMULARIO(TFrmInsereGradeProduto);

TFrmInsereGradeProduto::TFrmInsereGradeProduto(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent),
      Tb_ProdutoGrade(Conexao ? Conexao : (FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr), QStringLiteral("Tb_ProdutoGrade")) {
  setObjectName(QStringLiteral("FrmInsereGradeProduto"));
  setCaption(QStringLiteral("Grade de Produtos"));
  setDefaultCloseAction(plat::CloseAction::Free);
  setKeyPreview(true);
  resize(520, 360);
  // The result globals are reset here, so a dialog left without a choice gives the caller code 0
  // and empty texts, not an earlier pick.
  CdGradeEscolhida = 0;
  GradeProdutoEscolhido.clear();
  NumOriginalGradeEscolhida.clear();
  auto* raiz = new QVBoxLayout(this);
  Lb_Produto = new QLabel(this);
  raiz->addWidget(Lb_Produto);
  GRID = new plat::StandardDBGrid(this);
  GRID->setObjectName(QStringLiteral("GRID"));
  raiz->addWidget(GRID, 1);
  auto* botoes = new QHBoxLayout;
  Bt_Remover = new QPushButton(QStringLiteral("&Remover"), this);
  Bt_Salvar = new QPushButton(QStringLiteral("&OK"), this);
  Bt_cancelar = new QPushButton(QStringLiteral("&Sair"), this);
  botoes->addStretch(1);
  for (QPushButton* b : {Bt_Remover, Bt_Salvar, Bt_cancelar}) botoes->addWidget(b);
  raiz->addLayout(botoes);
  connect(Bt_Remover, &QPushButton::clicked, this, [this] { Bt_RemoverClick(); });
  connect(Bt_Salvar, &QPushButton::clicked, this, [this] { Bt_SalvarClick(); });
  connect(Bt_cancelar, &QPushButton::clicked, this, [this] { Bt_cancelarClick(); });
  // A double click means OK only when picking; in edit mode this handler does nothing.
  connect(GRID, &plat::DataGrid::rowDoubleClicked, this, [this] {
    if (ModoEdicaoGrade == 0) Bt_SalvarClick();
  });
  AplicaSkin(this);
}

TFrmInsereGradeProduto::~TFrmInsereGradeProduto() {
  for (QObject* c : children())
    if (c->isWidgetType()) delete c;
}

void TFrmInsereGradeProduto::showEvent(QShowEvent* Event) {
  plat::Form::showEvent(Event);
  // A dialog hidden and shown again must not repeat the setup, which would create another data
  // source and reopen the query.
  if (ativado_) return;
  ativado_ = true;
  const bool edicao = ModoEdicaoGrade == 1;
  Bt_Remover->setVisible(edicao);
  Bt_Salvar->setVisible(!edicao);
  if (edicao) {
    produto_ = FrmCadProduto();
    // Without a product form the grid stays unbound and Grade still points at the dialog's own
    // unopened dataset; Bt_cancelarClick then closes without the stock check.
    if (!produto_) return;
    Grade = &produto_->Tb_ProdutoGrade;
    plat::ClientDataSet& p = produto_->Tb_Produto;
    Lb_Produto->setText(p.FieldByName(QStringLiteral("DESCRICAO")).AsString() + QLatin1Char(' ') +
                        p.FieldByName(QStringLiteral("PRECOVENDA")).DisplayText() + QLatin1Char(' ') +
                        p.FieldByName(QStringLiteral("ESTOQUEPREVISTO")).DisplayText());
  } else {
    setCaption(QStringLiteral("Escolha de Produto"));
    Tb_ProdutoGrade.SetCommandText(QStringLiteral("SELECT * FROM PRODUTOGRADE WHERE CDPRODUTO = :PCDPRODUTO ORDER BY TIPO"));
    Tb_ProdutoGrade.ParamByName(QStringLiteral("PCDPRODUTO")) = CdProdutoGrade;
    Tb_ProdutoGrade.Open();
  }
  // Grade has its final target only at this point, which is why the grid is bound here and not in
  // the constructor.
  GRID->setDataSource(new plat::DataSource(Grade, this));
  GRID->setColumns({{QStringLiteral("NUMORIGINAL"), 20, QStringLiteral("NUM ORIGINAL")},
                    {QStringLiteral("TIPO"), 20, QStringLiteral("TIPO")},
                    {QStringLiteral("QUANTIDADE"), 10, QStringLiteral("QUANT")}});
  // The stock of a row is typed only by a master user while the stock may be typed.
  const bool quantidade = edicao && UsuarioMaster == QLatin1String("S") && FrmPrincipal &&
                          FrmPrincipal->LeConfigUsa(QStringLiteral("Produto_Estoque_mexe")) == QLatin1String("S");
  // The flag sits on a field of the dataset behind Grade, which in edit mode belongs to the
  // product form and outlives this dialog.
  if (Grade->Active()) Grade->FieldByName(QStringLiteral("QUANTIDADE")).SetReadOnly(!quantidade);
  GRID->setCellEditing(edicao);
  GRID->setCellCharCase(plat::CharCase::Upper);
}

void TFrmInsereGradeProduto::Bt_RemoverClick() {
  GRID->closeCellEditor();
  if (Grade->IsEmpty()) return;
  Grade->Cancel();
  // Tested again because cancelling a row that was just being added can leave the grid empty.
  if (!Grade->IsEmpty()) Grade->Delete();
}

void TFrmInsereGradeProduto::Bt_SalvarClick() {
  if (Grade->IsEmpty()) return;
  CdGradeEscolhida = Grade->FieldByName(QStringLiteral("CDGRADE")).AsInteger();
  GradeProdutoEscolhido = Grade->FieldByName(QStringLiteral("TIPO")).AsString();
  NumOriginalGradeEscolhida = Grade->FieldByName(QStringLiteral("NUMORIGINAL")).AsString();
  // With ModoConsultaProduto 1 the dialog stays open after the choice; the globals are already
  // filled by then.
  if (ModoConsultaProduto != 1) close();
}

void TFrmInsereGradeProduto::Bt_cancelarClick() {
  // A pick has no stock to compare, and neither has an edit without its product form, so both
  // leave at once.
  if (ModoEdicaoGrade != 1 || !produto_) {
    close();
    return;
  }
  // The rows must add up to the product's available stock, or the grid is switched off.
  GRID->closeCellEditor();
  // The row still being typed is posted first, otherwise its quantity would be missing from the
  // sum.
  if (EstaEditando(*Grade)) Grade->Post();
  plat::Decimal soma;
  const plat::ClientDataSet::Bookmark aqui = Grade->GetBookmark();
  Grade->DisableControls();
  for (Grade->First(); !Grade->Eof(); Grade->Next()) soma += Grade->FieldByName(QStringLiteral("QUANTIDADE")).AsDecimal();
  Grade->GotoBookmark(aqui);
  Grade->EnableControls();
  plat::ClientDataSet& p = produto_->Tb_Produto;
  // Rows of 3, 4 and 5 add up to 12: with ESTOQUEPREVISTO 12 the dialog just closes, with 15 the
  // question appears, and No keeps the dialog open for correction.
  if (soma != p.FieldByName(QStringLiteral("ESTOQUEPREVISTO")).AsDecimal()) {
    if (!plat::AskYesNo(QStringLiteral("A Quantidade de itens na Grade deve ser igual ao Estoque do Produto!") +
                            QString(2, QChar(13)) + QStringLiteral("Deseja sair e desabilitar a Grade deste produto?"),
                        plat::DialogKind::Information))
      return;
    // The flag goes into the product's open edit and is not posted here, so it is kept or dropped
    // together with the rest of that edit.
    if (!EstaEditando(p)) p.Edit();
    p.FieldByName(QStringLiteral("HABILITAGRADE")).SetAsString(QStringLiteral("N"));
  }
  close();
}

void TFrmInsereGradeProduto::formKeyPress(plat::FormKey& Key) {
  if (Key.isEscape()) {
    Key.handled = true;
    Bt_cancelarClick();
  } else if (Key.isEnter() && GRID->hasFocusInGrid()) {
    Key.handled = true;
    // In edit mode Enter leaves through the same stock check as Escape; when picking it chooses
    // the current row.
    if (ModoEdicaoGrade == 1)
      Bt_cancelarClick();
    else
      Bt_SalvarClick();
  }
}

void TFrmInsereGradeProduto::formClose(plat::CloseAction& Action) {
  // The pointer comparison singles out the product form's dataset, whose field must be writable
  // again once this dialog is gone.
  if (Grade->Active() && Grade != &Tb_ProdutoGrade) Grade->FieldByName(QStringLiteral("QUANTIDADE")).SetReadOnly(false);
  GradePelaVendaRapida = false;
  EsvaziaVariavelDoFormulario(this);
  Action = plat::CloseAction::Free;
}
