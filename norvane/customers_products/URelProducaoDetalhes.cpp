/*
 * Builds a window from a centred title, a list widget and a row of three buttons, of which only
 * Bt_Sair is connected here, to close the window.
 */
#include "norvane/customers_products/URelProducaoDetalhes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_RotinasCadastro.h"

REGISTRA_FORMULARIO(TFrmRelProducaoDetalhes);

// The connection parameter stays unnamed because nothing in the constructor queries the database.
TFrmRelProducaoDetalhes::TFrmRelProducaoDetalhes(plat::Connection*, QWidget* parent) : TFrmListagem(parent) {
  setObjectName(QStringLiteral("FrmRelProducaoDetalhes"));
  setCaption(QStringLiteral("Relatório de Produção"));
  resize(700, 500);
  auto* raiz = new QVBoxLayout(this);
  auto* titulo = new QLabel(QStringLiteral("PEDIDOS DA PRODUÇÃO DA PRODUÇÃO"), this);
  titulo->setObjectName(QStringLiteral("Pn_Titulo"));
  titulo->setAlignment(Qt::AlignCenter);
  raiz->addWidget(titulo);
  raiz->addWidget(new QLabel(QStringLiteral("Pedidos"), this));
  Lista_Pedidos = new QListWidget(this);
  Lista_Pedidos->setObjectName(QStringLiteral("Lista_Pedidos"));
  // Stretch 1 gives the list the spare height when the window grows; the title, the label and the
  // buttons keep theirs.
  raiz->addWidget(Lista_Pedidos, 1);
  auto* barra = new QHBoxLayout;
  Bt_ConfirmarProducao = NovoBotao(barra, "Bt_ConfirmarProducao", "Confirmar Produção");
  Bt_Imprimir = NovoBotao(barra, "Bt_Imprimir", "&Imprimir");
  // The stretch between the buttons keeps Bt_Sair at the right edge, apart from the other two.
  barra->addStretch(1);
  Bt_Sair = NovoBotao(barra, "Bt_Sair", "&Sair");
  raiz->addLayout(barra);
  connect(Bt_Sair, &QPushButton::clicked, this, [this] { close(); });
  AplicaSkin(this);
}

TFrmRelProducaoDetalhes::~TFrmRelProducaoDetalhes() {
  for (QObject* c : children())
    if (c->isWidgetType()) delete c;
}
