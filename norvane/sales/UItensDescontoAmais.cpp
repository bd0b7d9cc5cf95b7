/*
 * Lists order lines with their discount, the discount each could take and the difference between
 * the two. The rows live in a dataset without a database connection, created in the constructor
 * and filled by AdicionaItem one line at a time; which lines go in is the caller's decision. One
 * window is kept in the form registry under Classe: Instancia returns it or creates it, and
 * closing takes it out.
 */
#include "norvane/sales/UItensDescontoAmais.h"

#include <QVBoxLayout>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/sales/UCalculoPedido.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"

using plat::Decimal;
using plat::SqlType;

namespace {
const QString Classe = QStringLiteral("TFrmItensDescontoAmais");
const QString FormatoDinheiro = QStringLiteral("#,##0.00");
}  // namespace

TFrmItensDescontoAmais* TFrmItensDescontoAmais::Existente() { return Formulario<TFrmItensDescontoAmais>(Classe); }

// The new window is registered here, not in the constructor, so one built directly with new is not
// found by Existente.
TFrmItensDescontoAmais* TFrmItensDescontoAmais::Instancia() {
  if (TFrmItensDescontoAmais* F = Existente()) return F;
  auto* F = new TFrmItensDescontoAmais();
  DefineFormulario(Classe, F);
  return F;
}

TFrmItensDescontoAmais::TFrmItensDescontoAmais(QWidget* parent) : plat::Form(parent) {
  setObjectName(QStringLiteral("FrmItensDescontoAmais"));
  setCaption(QStringLiteral("Itens com Desconto Não Aceito ou Acima do Permitido"));
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
  setDefaultCloseAction(plat::CloseAction::Free);

  // The lines of the order joined with their product, as the order's line dataset has them, plus
  // the two discount figures of the dialog.
  itens_ = new plat::ClientDataSet(nullptr, QStringLiteral("Tb_ItensDesconto"));
  itens_->AddFieldDef(QStringLiteral("CDITEMPEDIDOVENDA"), SqlType::Integer);
  itens_->AddFieldDef(QStringLiteral("CDPEDIDOVENDA"), SqlType::Integer);
  itens_->AddFieldDef(QStringLiteral("CDPRODUTO"), SqlType::Integer);
  itens_->AddFieldDef(QStringLiteral("NUMORIGINAL"), SqlType::VarChar, 30);
  itens_->AddFieldDef(QStringLiteral("DESCRICAO"), SqlType::VarChar, 60);
  itens_->AddFieldDef(QStringLiteral("VALORUNITARIO"), SqlType::Decimal, 15, 8);
  itens_->AddFieldDef(QStringLiteral("QUANTIDADE"), SqlType::Decimal, 15, 8);
  itens_->AddFieldDef(QStringLiteral("VALORTOTAL"), SqlType::Decimal, 15, 2);
  itens_->AddFieldDef(QStringLiteral("DESCONTO"), SqlType::Decimal, 15, 2);
  itens_->AddFieldDef(QStringLiteral("VALORCDESC"), SqlType::Decimal, 15, 2);
  itens_->AddFieldDef(QStringLiteral("DESCONTOLIMITEINFERIOR"), SqlType::Decimal, 15, 8);
  itens_->AddFieldDef(QStringLiteral("DESCONTOEXCEDIDO"), SqlType::Decimal, 15, 8);
  fonte_ = new plat::DataSource(itens_, this);

  auto* Raiz = new QVBoxLayout(this);
  Grid_Itens = new plat::DataGrid(this);
  Grid_Itens->setObjectName(QStringLiteral("Grid_Itens"));
  Grid_Itens->setDataSource(fonte_);
  Grid_Itens->setColumns({{QStringLiteral("NUMORIGINAL"), 10, QStringLiteral("Nº ORIG.")},
                          {QStringLiteral("DESCRICAO"), 30, QStringLiteral("DESCRIÇÃO")},
                          {QStringLiteral("VALORUNITARIO"), 10, QStringLiteral("VL. UNIT.")},
                          {QStringLiteral("QUANTIDADE"), 8, QStringLiteral("QUANT.")},
                          {QStringLiteral("VALORTOTAL"), 10, QStringLiteral("VL. TOTAL")},
                          {QStringLiteral("DESCONTO"), 9, QStringLiteral("DESC.")},
                          {QStringLiteral("VALORCDESC"), 10, QStringLiteral("VL. C/ DESC.")},
                          {QStringLiteral("DESCONTOLIMITEINFERIOR"), 10, QStringLiteral("DESC. CLIENTE")},
                          {QStringLiteral("DESCONTOEXCEDIDO"), 10, QStringLiteral("DESC. EXCEDIDO")}});
  AbreItens();
  Raiz->addWidget(Grid_Itens);
  AplicaSkin(this);
}

TFrmItensDescontoAmais::~TFrmItensDescontoAmais() {
  // formClose has already cleared the entry when the window was closed, and another window may
  // have been registered since; only an entry that is still this one is cleared.
  if (Existente() == this) DefineFormulario(Classe, nullptr);
  // The grid goes before the rows it shows.
  delete Grid_Itens;
  // fonte_ is a child of the form and would otherwise be destroyed after this body, when itens_ is
  // already gone, so it is deleted by hand between the grid and the dataset.
  delete fonte_;
  fonte_ = nullptr;
  delete itens_;
}

// Builds the dataset from its field definitions; the formats come after CreateDataSet because they
// are set on the created fields. They change only the display: VALORUNITARIO keeps its eight
// decimals in the row.
void TFrmItensDescontoAmais::AbreItens() {
  itens_->Close();
  itens_->CreateDataSet();
  for (const char* Dinheiro :
       {"VALORUNITARIO", "VALORTOTAL", "DESCONTO", "VALORCDESC", "DESCONTOLIMITEINFERIOR", "DESCONTOEXCEDIDO"})
    itens_->FieldByName(QString::fromLatin1(Dinheiro)).SetDisplayFormat(FormatoDinheiro);
}

void TFrmItensDescontoAmais::AdicionaItem(int CdPedidoVenda, const TLinhaPedido& Linha, const QString& NumOriginal,
                                          const Decimal& PisoDaLinha) {
  const Decimal Quantidade = Linha.QUANTIDADE.value_or(Decimal());
  const Decimal Desconto = Linha.DESCONTO.value_or(Decimal());
  // PisoDaLinha is a price per unit, and the limit is the discount that would bring the line down
  // to it. For 10 units with VALORTOTAL 100.00 and a floor of 9.20 the limit is 100.00 - 92.00 =
  // 8.00; a discount of 12.00 then exceeds it by 4.00. A missing quantity counts as 0, which makes
  // the limit the whole VALORTOTAL.
  const Decimal LimiteInferior = Linha.VALORTOTAL - ACentavos(Quantidade * PisoDaLinha);
  itens_->Append();
  itens_->FieldByName(QStringLiteral("CDITEMPEDIDOVENDA")).SetAsInteger(Linha.CDITEMPEDIDOVENDA);
  itens_->FieldByName(QStringLiteral("CDPEDIDOVENDA")).SetAsInteger(CdPedidoVenda);
  itens_->FieldByName(QStringLiteral("CDPRODUTO")).SetAsInteger(Linha.CDPRODUTO);
  itens_->FieldByName(QStringLiteral("NUMORIGINAL")).SetAsString(NumOriginal);
  itens_->FieldByName(QStringLiteral("DESCRICAO")).SetAsString(Linha.DESCRICAO);
  itens_->FieldByName(QStringLiteral("VALORUNITARIO")).SetAsDecimal(Linha.VALORUNITARIO.value_or(Decimal()));
  itens_->FieldByName(QStringLiteral("QUANTIDADE")).SetAsDecimal(Quantidade);
  itens_->FieldByName(QStringLiteral("VALORTOTAL")).SetAsDecimal(Linha.VALORTOTAL);
  itens_->FieldByName(QStringLiteral("DESCONTO")).SetAsDecimal(Desconto);
  itens_->FieldByName(QStringLiteral("VALORCDESC")).SetAsDecimal(Linha.VALORCDESC.value_or(Decimal()));
  itens_->FieldByName(QStringLiteral("DESCONTOLIMITEINFERIOR")).SetAsDecimal(LimiteInferior);
  // The figure is not clamped: a discount below the limit gives a negative value.
  itens_->FieldByName(QStringLiteral("DESCONTOEXCEDIDO")).SetAsDecimal(Desconto - LimiteInferior);
  itens_->Post();
}

// Appending leaves the cursor on the line just added, so this belongs after the last AdicionaItem,
// to show the list from its top.
void TFrmItensDescontoAmais::VaiParaOPrimeiro() { itens_->First(); }

void TFrmItensDescontoAmais::formKeyPress(plat::FormKey& Key) {
  if (!Key.isEscape()) return;
  Key.handled = true;
  close();
}

void TFrmItensDescontoAmais::formClose(plat::CloseAction& Action) {
  EsvaziaVariavelDoFormulario(this);
  // Clearing the entry on close makes the next Instancia build a new window with an empty list
  // instead of returning the one being freed.
  DefineFormulario(Classe, nullptr);
  Action = plat::CloseAction::Free;
}
