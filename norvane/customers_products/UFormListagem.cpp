/*
 * Common plumbing for list windows, built on two virtuals: Lista() gives the dataset and
 * GradeDaBusca() the grid that the search, key and close code works on. MontaGradeDeBusca and
 * LigaBotoes connect signals to lambdas that reach those virtuals at click time. AposBusca runs
 * after a title-click search, so a derived window can refresh what depends on the rows.
 */
#include "norvane/customers_products/UFormListagem.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "norvane/core/UBuscaNaGrade.h"
#include "norvane/core/UCadastroBase.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"

TFrmListagem::TFrmListagem(QWidget* parent) : plat::Form(parent) {
  setDefaultCloseAction(plat::CloseAction::Free);
  setKeyPreview(true);
}

QPushButton* TFrmListagem::NovoBotao(QBoxLayout* Barra, const char* Nome, const char* Texto) {
  auto* b = new QPushButton(QString::fromUtf8(Texto), this);
  b->setObjectName(QString::fromLatin1(Nome));
  if (Barra) Barra->addWidget(b);
  return b;
}

void TFrmListagem::MontaGradeDeBusca(QBoxLayout* Raiz, plat::DataGrid* Grade, QWidget* Painel) {
  connect(Grade, &plat::DataGrid::titleClicked, this, [this, Grade, Painel](const QString& Campo) {
    // The search gets local copies, so whatever it does to them, FiltroProduto and
    // TextoFiltroProduto stay the base of the next title click.
    QString filtro = FiltroProduto;
    QString texto = TextoFiltroProduto;
    BuscaNaGrade(Lista(), Campo, ColunaBuscaAtiva, filtro, texto, Painel, Grade);
    AposBusca();
  });
  Raiz->addWidget(Grade, 1);
  Raiz->addWidget(new QLabel(QStringLiteral("<Ctrl + B> Efetuar Busca"), this));
}

void TFrmListagem::LigaBotoes(QPushButton* Imprimir, QPushButton* Exportar, QPushButton* Sair) {
  // Only Imprimir may be null; Exportar and Sair are connected without a check.
  if (Imprimir) connect(Imprimir, &QPushButton::clicked, this, [this] { ImprimirClick(); });
  connect(Exportar, &QPushButton::clicked, this, [this] { ExportarClick(); });
  connect(Sair, &QPushButton::clicked, this, [this] { close(); });
}

bool TFrmListagem::TemLinhas(const QString& Mensagem) {
  plat::ClientDataSet& l = Lista();
  if (l.Active() && !l.IsEmpty()) return true;
  plat::ShowInformation(Mensagem);
  return false;
}

void TFrmListagem::formKeyDown(plat::FormKey& Key) {
  if (Key.isEscape()) {
    // While a cell is being edited, Esc is left unhandled and the window stays open.
    if (GradeDaBusca() && GradeDaBusca()->isEditingCell()) return;
    Key.handled = true;
    close();
  } else if (Key.ctrl() && Key.key == Qt::Key_B) {
    Key.handled = true;
    EscolheColunaBusca(GradeDaBusca(), ColunaBuscaAtiva);
  }
}

void TFrmListagem::formClose(plat::CloseAction& Action) {
  Lista().Close();
  EsvaziaVariavelDoFormulario(this);
  Action = plat::CloseAction::Free;
}
