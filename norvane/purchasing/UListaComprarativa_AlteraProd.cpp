/*
 * Shows one product of the price comparison list and stores a corrected sale price for it. The
 * constructor builds the form, fills the descriptive fields from one query and puts the caller's
 * price in the only editable field. SalvarClick validates that text, asks whether the product
 * leaves the list and hands both answers to GravaCorrecaoProduto. The results behind Gravado,
 * PrecoGravado and RetiradoDaLista change only after that write returns, so a caller reads them
 * once the dialog has closed.
 */
#include "norvane/purchasing/UListaComprarativa_AlteraProd.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_MotivoRecusa.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/purchasing/UListaComparativa.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/Dialogs.h"

// When the query finds no product, the descriptive fields stay empty. The sale price still
// appears, because it comes from the PrecoVenda argument and not from PRODUTO.
TFrmListaComprarativa_AlteraProd::TFrmListaComprarativa_AlteraProd(plat::Connection* Conexao, int CdProduto,
                                                                   const plat::Decimal& PrecoVenda, QWidget* parent)
    : plat::Form(parent), conexao_(Conexao), cdProduto_(CdProduto) {
  setObjectName(QStringLiteral("FrmListaComprarativa_AlteraProd"));
  setCaption(QStringLiteral("Alteração de Produto"));
  setKeyPreview(true);
  auto* raiz = new QVBoxLayout(this);
  auto* dados = new QGroupBox(QStringLiteral("Dados"), this);
  auto* f = new QFormLayout(dados);
  // Adds one labelled row to the form and returns its edit, so that each member pointer is set
  // where its label is given. The last argument makes the field read-only.
  const auto campo = [&](const QString& rotulo, const char* nome, bool leitura) {
    auto* e = new QLineEdit(dados);
    e->setObjectName(QString::fromLatin1(nome));
    e->setReadOnly(leitura);
    f->addRow(rotulo, e);
    return e;
  };
  edit_NumOriginal = campo(QStringLiteral("Nº ORIGINAL"), "edit_NumOriginal", true);
  edit_Produto = campo(QStringLiteral("PRODUTO"), "edit_Produto", true);
  edit_Grupo = campo(QStringLiteral("GRUPO"), "edit_Grupo", true);
  edit_Unidade = campo(QStringLiteral("UNID"), "edit_Unidade", true);
  edit_PrecoMinimoHbl = campo(QStringLiteral("PREÇO MINIMO HABILIT."), "edit_PrecoMinimoHbl", true);
  edit_DescontoClienteHbl = campo(QStringLiteral("DESCONTO CLIENTE HABILIT."), "edit_DescontoClienteHbl", true);
  edit_PrecoCusto = campo(QStringLiteral("PREÇO CUSTO"), "edit_PrecoCusto", true);
  edit_PrecoMinimo = campo(QStringLiteral("PREÇO MÍNIMO"), "edit_PrecoMinimo", true);
  edit_PrecoVenda = campo(QStringLiteral("PREÇO VENDA"), "edit_PrecoVenda", false);
  raiz->addWidget(dados);
  auto* botoes = new QHBoxLayout;
  botoes->addStretch(1);
  bt_Salvar = new QPushButton(QStringLiteral("Salvar"), this);
  bt_Salvar->setObjectName(QStringLiteral("bt_Salvar"));
  bt_Cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
  bt_Cancelar->setObjectName(QStringLiteral("bt_Cancelar"));
  botoes->addWidget(bt_Salvar);
  botoes->addWidget(bt_Cancelar);
  raiz->addLayout(botoes);

  // The product as it stands now, the line's price to correct.
  if (conexao_)
    if (const auto p = conexao_->queryOne(
            "SELECT P.NUMORIGINAL, P.DESCRICAO, G.DESCRICAO AS GRUPO, P.UNIDADE, P.PRECOMINIMOHBL, "
            "P.DESCONTOCLIENTEHBL, P.PRECOCUSTO, P.PRECOMINIMO FROM PRODUTO P "
            "LEFT JOIN GRUPON1 G ON G.CDGRUPO1 = P.CDGRUPO1 WHERE P.CDPRODUTO = :PCDPRODUTO",
            {{"PCDPRODUTO", CdProduto}})) {
      // The indexes follow the column order of the SELECT, so a column added or moved there must
      // be matched here. The LEFT JOIN keeps a product whose group is missing.
      edit_NumOriginal->setText((*p)[0].asString());
      edit_Produto->setText((*p)[1].asString());
      edit_Grupo->setText((*p)[2].asString());
      edit_Unidade->setText((*p)[3].asString());
      edit_PrecoMinimoHbl->setText((*p)[4].asString());
      edit_DescontoClienteHbl->setText((*p)[5].asString());
      edit_PrecoCusto->setText(QString::fromStdString((*p)[6].asDecimal().toBr(2)));
      edit_PrecoMinimo->setText(QString::fromStdString((*p)[7].asDecimal().toBr(2)));
    }
  edit_PrecoVenda->setText(QString::fromStdString(PrecoVenda.toBr(2, false)));
  connect(bt_Salvar, &QPushButton::clicked, this, [this] { SalvarClick(); });
  connect(bt_Cancelar, &QPushButton::clicked, this, [this] { close(); });
  AplicaSkin(this);
}

// Returns true only when the correction was stored; every refusal leaves the dialog open with the
// typed price intact.
bool TFrmListaComprarativa_AlteraProd::SalvarClick() {
  const std::optional<plat::Decimal> preco = plat::Decimal::parseBr(edit_PrecoVenda->text().trimmed().toStdString());
  if (!preco || preco->isZero()) {
    plat::ShowInformation(QStringLiteral("Entre com preco de venda!"));
    edit_PrecoVenda->setFocus();
    return false;
  }
  const plat::DialogResult r =
      plat::ShowConfirmation(QStringLiteral("Deseja retirar este produto da lista?"), plat::DialogButtons::YesNoCancel);
  // Cancel has to leave before the write, since below this point any answer other than Yes counts
  // as keeping the product in the list.
  if (r == plat::DialogResult::Cancel) return false;
  try {
    GravaCorrecaoProduto(*conexao_, cdProduto_, *preco, r == plat::DialogResult::Yes);
  } catch (const plat::DbError& e) {
    // The result fields have not been touched yet, so Gravado() stays false and the user can press
    // "Salvar" again.
    plat::ShowWarning(TextoFalhaGravacao(e));
    return false;
  }
  gravado_ = true;
  preco_ = *preco;
  retirado_ = r == plat::DialogResult::Yes;
  setModalResult(1);
  close();
  return true;
}

// Esc leaves by the same route as "Cancelar", with nothing stored. Enter moves to the next control
// instead of saving.
void TFrmListaComprarativa_AlteraProd::formKeyPress(plat::FormKey& Key) {
  if (Key.isEscape()) {
    Key.handled = true;
    close();
  } else if (Key.isEnter()) {
    Key.handled = true;
    selectNext();
  }
}
