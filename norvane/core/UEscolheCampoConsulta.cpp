/*
 * Shows a list from which the user picks the search column by keyboard. The form creates the list
 * empty, and whoever opens it fills ListBox1. The answer leaves through OpcaoConsultaEscolhida,
 * which is not a member and so survives the form freeing itself.
 */
#include "norvane/core/UEscolheCampoConsulta.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "norvane/core/UBuscaNaGrade.h"
#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_RotinasCadastro.h"

TFrmEscolheCampoConsulta::TFrmEscolheCampoConsulta(QWidget* parent) : plat::Form(parent) {
  setObjectName(QStringLiteral("FrmEscolheCampoConsulta"));
  setCaption(QStringLiteral("Escolha a Consulta"));
  setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint);
  setDefaultCloseAction(plat::CloseAction::Free);
  setKeyPreview(true);
  auto* raiz = new QVBoxLayout(this);
  Lb_Titulo = new QLabel(QStringLiteral("CAMPO DE BUSCA"), this);
  Lb_Titulo->setObjectName(QStringLiteral("Lb_Titulo"));
  QFont negrito = Lb_Titulo->font();
  negrito.setBold(true);
  Lb_Titulo->setFont(negrito);
  raiz->addWidget(Lb_Titulo);
  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName(QStringLiteral("ListBox1"));
  ListBox1->setToolTip(QStringLiteral("Tecle <Enter> para escolher o tipo de busca"));
  ListBox1->setMinimumSize(320, 260);
  raiz->addWidget(ListBox1);
  AplicaSkin(this);
  PintaComCorDoTema({this}, QStringLiteral("CLARO"));
}

void TFrmEscolheCampoConsulta::formKeyDown(plat::FormKey& Key) {
  if (Key.isEnter()) {
    Key.handled = true;
    // A row index counted from 0, or -1 with no current line. The two lines above the columns
    // count too, so the first column is 2.
    OpcaoConsultaEscolhida = ListBox1->currentRow();
    close();
  } else if (Key.isEscape()) {
    Key.handled = true;
    // OpcaoConsultaEscolhida keeps the value it had before the form opened.
    close();
  }
}
