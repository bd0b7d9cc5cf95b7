/*
 * Shows one duplicate of a bill in four edits and hands it to the billing routines to be stored or
 * deleted. The constructor copies the duplicate and fixes, through Apagar, which of the two the
 * single button does for as long as the window lives. Both paths leave their result in Gravado,
 * and the button closes the window only when that is true, so a refused operation stays on screen
 * with what was typed.
 */
#include "norvane/invoicing/UInserAltEstornarDuplicatas.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/U_Biblioteca.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"

TFrmInserAltEstornarDuplicatas::TFrmInserAltEstornarDuplicatas(plat::Connection* Conexao, int CdFatura,
                                                               const TEdicaoDuplicata& Duplicata, bool Apagar, bool Master,
                                                               QWidget* parent)
    : plat::Form(parent), conexao_(Conexao), cdFatura_(CdFatura), duplicata_(Duplicata), apagar_(Apagar) {
  setObjectName(QStringLiteral("FrmInserAltEstornarDuplicatas"));
  setCaption(QStringLiteral("Inserir/Alterar/Estornar Duplicatas"));
  setDefaultCloseAction(plat::CloseAction::Free);
  setEnterMovesFocus(true);
  auto* raiz = new QVBoxLayout(this);
  auto* f = new QFormLayout;
  auto edit = [this, f](QLineEdit*& e, const char* nome, const char* rotulo, const QString& texto) {
    e = new QLineEdit(texto, this);
    e->setObjectName(QString::fromLatin1(nome));
    f->addRow(QString::fromUtf8(rotulo), e);
  };
  edit(EDIT_NUMDUPLICATA, "EDIT_NUMDUPLICATA", "Nº DUPLICATA", Duplicata.NumDuplicata);
  EDIT_NUMDUPLICATA->setReadOnly(true);
  edit(EDIT_VENCIMENTO, "EDIT_VENCIMENTO", "VENCIMENTO:", Duplicata.Vencimento.toString(QStringLiteral("dd/MM/yyyy")));
  edit(EDIT_VALOR, "EDIT_VALOR", "VALOR:", FormataValor(Duplicata.Valor, 2));
  edit(EDIT_FALTA, "EDIT_FALTA", "FALTA:", FormataValor(Duplicata.Falta, 2));
  // A duplicate with CdDuplicata 0 opens both amounts to every user; with a CdDuplicata of 15,
  // say, they open only when Master is true.
  for (QLineEdit* e : {EDIT_VALOR, EDIT_FALTA}) {
    e->setToolTip(QStringLiteral("Alteração liberada para usuário master"));
    e->setEnabled(Master || Duplicata.CdDuplicata == 0);
  }
  // Has to follow the loop above, which would otherwise enable the value again for a master user.
  if (Apagar) {
    EDIT_VALOR->setEnabled(false);
    EDIT_VENCIMENTO->setEnabled(false);
  }
  raiz->addLayout(f);
  Lb_Deletar = new QLabel(QStringLiteral("Se Deseja Realmente Deletar Duplicata acima,\nClique em Gravar!"), this);
  Lb_Deletar->setVisible(Apagar);
  raiz->addWidget(Lb_Deletar);
  Bt_GravarAlteracaesDuplicata = new QPushButton(QStringLiteral("Gravar"), this);
  raiz->addWidget(Bt_GravarAlteracaesDuplicata);
  connect(Bt_GravarAlteracaesDuplicata, &QPushButton::clicked, this,
          &TFrmInserAltEstornarDuplicatas::Bt_GravarAlteracaesDuplicataClick);
  AplicaSkin(this);
}

bool TFrmInserAltEstornarDuplicatas::DeletarDuplicata() {
  Gravado = ApagaDuplicata(*conexao_, cdFatura_, duplicata_);
  return Gravado;
}

void TFrmInserAltEstornarDuplicatas::Bt_GravarAlteracaesDuplicataClick() {
  if (apagar_) {
    if (DeletarDuplicata()) close();
    return;
  }
  // Starting from a copy keeps the fields that have no edit here, and duplicata_ stays as it was
  // opened when GravaDuplicata refuses.
  TEdicaoDuplicata e = duplicata_;
  e.Vencimento = QDate::fromString(EDIT_VENCIMENTO->text().trimmed(), QStringLiteral("dd/MM/yyyy"));
  e.Valor = TextoParaValor(EDIT_VALOR->text());
  e.Falta = TextoParaValor(EDIT_FALTA->text());
  Gravado = GravaDuplicata(*conexao_, cdFatura_, e);
  if (Gravado) close();
}
