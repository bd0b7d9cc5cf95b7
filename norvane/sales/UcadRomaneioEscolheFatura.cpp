#include "norvane/sales/UcadRomaneioEscolheFatura.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/U_Biblioteca.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/sales/URomaneio.h"
#include "platform/db/Connection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"

REGISTRA_FORMULARIO(TFrmcadRomaneioEscolheFatura);

int CdRomaneioAtual = 0;

TFrmcadRomaneioEscolheFatura::TFrmcadRomaneioEscolheFatura(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent), conexao_(Conexao) {
  setObjectName(QStringLiteral("FrmcadRomaneioEscolheFatura"));
  setCaption(QStringLiteral("Escolha de Faturas"));
  setEnterMovesFocus(true);
  Tb_Fatura.SetConnection(&Banco());
  Tb_Fatura.SetCommandText(QStringLiteral(
      "SELECT F.CDFATURA, F.NUMERO, F.CDCLIENTE, F.VALOR, F.DTMONTAGEM, F.ACAO, F.CDROMANEIO, C.NOME AS NOMECLIENTE "
      "FROM FATURA F LEFT JOIN CLIENTE C ON C.CDCLIENTE = F.CDCLIENTE WHERE F.CDROMANEIO IS NULL OR F.CDROMANEIO = "
      ":PCDROMANEIO ORDER BY F.NUMERO, F.DTMONTAGEM"));
  dts_ = new plat::DataSource(&Tb_Fatura, this);
  auto* v = new QVBoxLayout(this);
  v->addWidget(new QLabel(QStringLiteral("Escolha as Faturas para o Romaneio"), this));
  v->addWidget(new QLabel(QStringLiteral("FATURAS"), this));
  Grid_Pedido = new plat::DataGrid(this);
  Grid_Pedido->setObjectName(QStringLiteral("Grid_Pedido"));
  Grid_Pedido->setDataSource(dts_);
  Grid_Pedido->setColumns({{QStringLiteral("ACAO"), 4, QStringLiteral(" -- "), true},
                           {QStringLiteral("NUMERO"), 10, QStringLiteral("Nº FATURA")},
                           {QStringLiteral("DTMONTAGEM"), 10, QStringLiteral("DATA")},
                           {QStringLiteral("NOMECLIENTE"), 30, QStringLiteral("CLIENTE")},
                           {QStringLiteral("VALOR"), 12, QStringLiteral("VALOR")}});
  v->addWidget(Grid_Pedido);
  CK_MarcaTodos = new QCheckBox(QStringLiteral("Marcar/Desmarcar Todos"), this);
  connect(CK_MarcaTodos, &QCheckBox::clicked, this, &TFrmcadRomaneioEscolheFatura::CK_MarcaTodosClick);
  v->addWidget(CK_MarcaTodos);
  auto* h = new QHBoxLayout;
  h->addWidget(new QLabel(QStringLiteral("TOTAL:    R$"), this));
  Lb_Total = new QLabel(this);
  Lb_Total->setObjectName(QStringLiteral("Lb_Total"));
  h->addWidget(Lb_Total);
  auto* salvar = new QPushButton(QStringLiteral("&SALVAR"), this);
  connect(salvar, &QPushButton::clicked, this, [this] { bt_salvarClick(); });
  auto* cancelar = new QPushButton(QStringLiteral("&CANCELAR"), this);
  connect(cancelar, &QPushButton::clicked, this, &TFrmcadRomaneioEscolheFatura::Bt_cancelarClick);
  h->addWidget(salvar);
  h->addWidget(cancelar);
  v->addLayout(h);
}

plat::Connection& TFrmcadRomaneioEscolheFatura::Banco() const {
  return conexao_ ? *conexao_ : FrmPrincipal->DB_Norvane;
}

void TFrmcadRomaneioEscolheFatura::FormActivate() {
  Tb_Fatura.Close();
  Tb_Fatura.SetParam(QStringLiteral("PCDROMANEIO"), CdRomaneioAtual);
  Tb_Fatura.Open();
  CalculaTotal();
}

void TFrmcadRomaneioEscolheFatura::CalculaTotal() {
  const plat::ClientDataSet::Bookmark atual = Tb_Fatura.GetBookmark();
  plat::Decimal total;
  for (Tb_Fatura.First(); !Tb_Fatura.Eof(); Tb_Fatura.Next())
    if (Tb_Fatura.FieldByName(QStringLiteral("ACAO")).AsString() == QLatin1String("S"))
      total += Tb_Fatura.FieldByName(QStringLiteral("VALOR")).AsValue().asDecimal();
  if (Tb_Fatura.BookmarkValid(atual)) Tb_Fatura.GotoBookmark(atual);
  Lb_Total->setText(FormataValor(total, 2).trimmed());
}

void TFrmcadRomaneioEscolheFatura::FiltraTodos() {
  Tb_Fatura.SetFiltered(false);
  CalculaTotal();
}

void TFrmcadRomaneioEscolheFatura::FiltraCliente(int CdCliente) {
  Tb_Fatura.SetFilter(QStringLiteral("CDCLIENTE = %1").arg(CdCliente));
  Tb_Fatura.SetFiltered(true);
  CalculaTotal();
}

void TFrmcadRomaneioEscolheFatura::FiltraNumero(int Numero) {
  Tb_Fatura.SetFilter(QStringLiteral("NUMERO = %1").arg(Numero));
  Tb_Fatura.SetFiltered(true);
  CalculaTotal();
}

void TFrmcadRomaneioEscolheFatura::Marca(bool Sim) {
  if (Tb_Fatura.IsEmpty()) return;
  Tb_Fatura.Edit();
  Tb_Fatura.FieldByName(QStringLiteral("ACAO")).SetAsString(Sim ? QStringLiteral("S") : QStringLiteral("N"));
  Tb_Fatura.Post();
}

void TFrmcadRomaneioEscolheFatura::Marcar_PedidoClick() {
  Marca(true);
  CalculaTotal();
}

void TFrmcadRomaneioEscolheFatura::Desmarcar_PedidoClick() {
  Marca(false);
  CalculaTotal();
}

void TFrmcadRomaneioEscolheFatura::CK_MarcaTodosClick() {
  for (Tb_Fatura.First(); !Tb_Fatura.Eof(); Tb_Fatura.Next()) Marca(CK_MarcaTodos->isChecked());
  CalculaTotal();
}

bool TFrmcadRomaneioEscolheFatura::bt_salvarClick() {
  // The save always considers every marked bill and every bill of this manifest, whatever the
  // filter shows.
  Tb_Fatura.SetFiltered(false);
  std::vector<TFaturaEscolha> lista;
  for (Tb_Fatura.First(); !Tb_Fatura.Eof(); Tb_Fatura.Next())
    lista.push_back({Tb_Fatura.FieldByName(QStringLiteral("CDFATURA")).AsInteger(),
                     Tb_Fatura.FieldByName(QStringLiteral("ACAO")).AsString() == QLatin1String("S"),
                     Tb_Fatura.FieldByName(QStringLiteral("CDROMANEIO")).AsInteger() == CdRomaneioAtual &&
                         !Tb_Fatura.FieldByName(QStringLiteral("CDROMANEIO")).IsNull(),
                     Tb_Fatura.FieldByName(QStringLiteral("VALOR")).AsValue().asDecimal(),
                     Tb_Fatura.FieldByName(QStringLiteral("NUMERO")).AsInteger()});
  try {
    GravaEscolhaFaturas(Banco(), CdRomaneioAtual, lista);
  } catch (const ERomaneio& e) {
    if (e.Mensagem() == MensagemEscolhaAlgumaFatura)
      plat::ShowInformation(e.Mensagem());
    else
      plat::ShowWarning(e.Mensagem());
    CalculaTotal();
    return false;
  }
  close();
  return true;
}

void TFrmcadRomaneioEscolheFatura::Bt_cancelarClick() {
  if (Tb_Fatura.State() == plat::DataSetState::Edit) Tb_Fatura.Cancel();
  close();
}
