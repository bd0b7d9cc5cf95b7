/*
 * Copies twelve columns of the product dataset's current row into labels, one form row for each
 * entry of a local table. The values are read once, in the constructor, and the dataset is not
 * kept, so moving to another product later does not change an open window. The master flag decides
 * between the two cost rows and the notice label.
 */
#include "norvane/customers_products/UMostraCustoProduto.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "platform/data/ClientDataSet.h"

TFrmMostraCustoProduto::TFrmMostraCustoProduto(plat::ClientDataSet& Produto, QWidget* parent) : plat::Form(parent) {
  setObjectName(QStringLiteral("FrmMostraCustoProduto"));
  setCaption(QStringLiteral("Custos do Produto"));
  setDefaultCloseAction(plat::CloseAction::Free);
  setKeyPreview(true);
  auto* raiz = new QVBoxLayout(this);
  auto* campos = new QFormLayout;
  raiz->addLayout(campos);
  // Any value other than "S" counts as not master.
  const bool master = UsuarioMaster == QLatin1String("S");
  // The custo flag marks the rows kept for a master user; a new row needs only an entry here.
  const struct {
    const char* rotulo;
    const char* coluna;
    bool custo;
  } linhas[] = {{"P. Compra:", "PRECOCOMPRADO", false},    {"Frete:", "VALFRETECOMPRA", false},
                {"ICMS:", "VALICMSCOMPRA", false},         {"Despesas:", "VALOUTROCOMPRA", false},
                {"IPI:", "VALIPICOMPRA", false},           {"P. Custo Estque:", "PRECOCUSTO", true},
                {"Impostos:", "VALIMPOSTOVENDA", false},   {"Lucro:", "VALLUCRO", false},
                {"Preço Venda:", "PRECOVENDA", false},     {"P. Custo Real:", "PRECOCUSTOREALNOTA", true},
                {"Fornecedor:", "FORNECEDOR", false},      {"Ult. Entrada:", "ULTDTENT", false}};
  for (const auto& l : linhas) {
    plat::Field* f = Produto.FindField(QString::fromLatin1(l.coluna));
    // A column absent from the dataset, or a dataset without rows, gives an empty label.
    auto* valor = new QLabel(f && !Produto.IsEmpty() ? f->DisplayText() : QString(), this);
    // The column name doubles as the object name, which is how Campo finds the label.
    valor->setObjectName(QString::fromLatin1(l.coluna));
    auto* rotulo = new QLabel(QString::fromUtf8(l.rotulo), this);
    campos->addRow(rotulo, valor);
    // The caption and its value are hidden together, so no lone caption stays in the form. Both
    // labels still exist, and Campo still returns the value's.
    if (l.custo && !master) {
      rotulo->hide();
      valor->hide();
    }
  }
  Lb_SomenteMaster = new QLabel(QStringLiteral("Somente Usuário\nMaster"), this);
  Lb_SomenteMaster->setVisible(!master);
  raiz->addWidget(Lb_SomenteMaster);
  auto* sair = new QPushButton(QStringLiteral("&Sair"), this);
  connect(sair, &QPushButton::clicked, this, [this] { SairClick(); });
  raiz->addWidget(sair, 0, Qt::AlignRight);
  AplicaSkin(this);
}

QLabel* TFrmMostraCustoProduto::Campo(const QString& Coluna) const { return findChild<QLabel*>(Coluna); }

void TFrmMostraCustoProduto::SairClick() { close(); }

void TFrmMostraCustoProduto::formKeyPress(plat::FormKey& Key) {
  if (!Key.isEscape()) return;
  Key.handled = true;
  close();
}

void TFrmMostraCustoProduto::formClose(plat::CloseAction& Action) {
  EsvaziaVariavelDoFormulario(this);
  Action = plat::CloseAction::Free;
}
