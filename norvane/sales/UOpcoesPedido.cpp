// "Opções": see UOpcoesPedido.h.
#include "norvane/sales/UOpcoesPedido.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/USplash.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/sales/UFastVenda.h"
#include "norvane/sales/U_TelasVenda.h"

REGISTRA_FORMULARIO(TFrmOpcoesPedido);

TFrmOpcoesPedido::TFrmOpcoesPedido(QWidget* parent) : plat::Form(parent) {
  setObjectName(QStringLiteral("FrmOpcoesPedido"));
  setCaption(QStringLiteral("Opções"));
  setDefaultCloseAction(plat::CloseAction::Free);
  auto* raiz = new QVBoxLayout(this);
  // Each call appends its button to the one vertical layout, so the order of the calls below is
  // the order on screen.
  auto botao = [this, raiz](const char* nome, const char* texto) {
    QPushButton* b = NovoBotao(this, nome, QString::fromUtf8(texto));
    raiz->addWidget(b);
    return b;
  };
  bt_Biometria = botao("bt_Biometria", "Busca por Biometria              Ctrl + F10");
  bt_Recebimento = botao("bt_Recebimento", "Recebimento                           Ctrl + F12");
  bt_ConsultaProdutos = botao("bt_ConsultaProdutos", "Consulta de Produtos                Ctrl + C");
  bt_DevolucaoTotal = botao("bt_DevolucaoTotal", "Devolução Total                          Ctrl + D");
  bt_DevolucaoParcial = botao("bt_DevolucaoParcial", "Devolução Parcial                       Ctrl + E");
  bt_Reimpressao = botao("bt_Reimpressao", "Reimpressão de Pedido            Crtl + I");
  bt_Historico = botao("bt_Historico", "Histórico do Cliente");
  bt_Debitos = botao("bt_Debitos", "Débitos do Cliente");
  bt_Etiqueta = botao("bt_Etiqueta", "Etiqueta para Entrega");
  // Only the key is kept here, without Ctrl. A new shortcut button needs a row in this table,
  // since without one its click does nothing.
  const std::pair<QPushButton*, int> atalhos[] = {{bt_Biometria, Qt::Key_F10},       {bt_Recebimento, Qt::Key_F12},
                                                  {bt_ConsultaProdutos, Qt::Key_C},   {bt_DevolucaoTotal, Qt::Key_D},
                                                  {bt_DevolucaoParcial, Qt::Key_E},   {bt_Reimpressao, Qt::Key_I}};
  // The init capture copies the key into each button's own lambda; the table itself is local and
  // is gone when the constructor ends.
  for (auto [b, tecla] : atalhos) connect(b, &QPushButton::clicked, this, [this, t = tecla] { Atalho(t); });
  // The three customer buttons look the quick sale up at the click, not when the dialog is built,
  // so a quick sale that no longer exists simply gives no action.
  connect(bt_Debitos, &QPushButton::clicked, this, [] {
    if (TFrmFastVenda* v = FrmFastVenda()) v->ImprimeDebitosCliente();
  });
  connect(bt_Historico, &QPushButton::clicked, this, [] {
    if (TFrmFastVenda* v = FrmFastVenda()) v->HistoricoClienteClick();
  });
  connect(bt_Etiqueta, &QPushButton::clicked, this, [] {
    if (TFrmFastVenda* v = FrmFastVenda()) v->btn_etiquetaClick();
  });
}

TFrmOpcoesPedido::~TFrmOpcoesPedido() { EsvaziaVariavelDoFormulario(this); }

// The state is worked out again at each show. isVisibleTo(v) tells whether the button would show
// with the quick sale visible, so a quick sale that is itself hidden at that moment does not
// disable anything.
void TFrmOpcoesPedido::showEvent(QShowEvent* event) {
  plat::Form::showEvent(event);
  TFrmFastVenda* v = FrmFastVenda();
  bt_Historico->setEnabled(v && v->btn_historico->isVisibleTo(v));
  bt_Debitos->setEnabled(v && v->btn_debitos->isVisibleTo(v));
  bt_Etiqueta->setEnabled(v && v->btn_etiqueta->isVisibleTo(v));
}

// The key is stored before close(), so whatever runs on closing already finds it.
void TFrmOpcoesPedido::Atalho(int Tecla) {
  AtalhoPendente = Tecla;
  close();
}

// F9 and Esc close without touching AtalhoPendente, so no shortcut is left behind by them.
void TFrmOpcoesPedido::formKeyDown(plat::FormKey& Key) {
  if (Key.key == Qt::Key_F9 || Key.isEscape()) {
    Key.handled = true;
    close();
  }
}

void TFrmOpcoesPedido::formClose(plat::CloseAction& Action) {
  FechaSplash();
  Action = plat::CloseAction::Free;
}
