#include "norvane/sales/UEscolheItensDevolucao.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/receivables/U_CaixaDiario.h"
#include "norvane/sales/UDevolucao.h"
#include "norvane/sales/UImportarCliente.h"
#include "norvane/sales/U_Devolucao.h"
#include "norvane/sales/U_TelasVenda.h"
#include "platform/data/Decimal.h"
#include "platform/db/Connection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Modal.h"
#include "platform/ui/PageControl.h"

namespace {

using plat::Decimal;

const char* const kPedidos =
    "SELECT P.CDPEDIDOVENDA, P.CDCLIENTE, P.NOMECLIENTE, P.VALORTOTAL, P.DESCONTO, P.VALORCDESC, "
    "P.VALORTOTALPRODSEMPMIN, P.VELHO, P.JAIMPRESSONOTA, P.JAIMPRESSONOTAGRANDE, P.QUANTIDADEITENS, P.DATA, P.HORA, "
    "F.NOME AS NOMEFUNC, FP.DESCRICAO AS FORMAPAG FROM PEDIDOVENDA P "
    "LEFT JOIN FUNCIONARIO F ON F.CDFUNC = P.CDFUNC AND F.DTDEMISSAO IS NULL "
    "LEFT JOIN FORMAPAG FP ON FP.CDFORMAPAG = P.CDFORMAPAG "
    "WHERE P.EFETIVADO = 'S' AND P.DEVOLVIDO IS NULL";
const char* const kItens =
    "SELECT I.CDITEMPEDIDOVENDA, I.CDPRODUTO, I.CDPRODUTOGRADE, I.NUMORIGINAL, I.DESCRICAO, I.VALORUNITARIO, "
    "I.QUANTIDADE, I.DEVOLVIDOS, I.VALORTOTAL, I.DESCONTO, I.VALORCDESC, PR.PRECOMINIMO, PR.PRECOMINIMOHBL "
    "FROM ITENSPEDIDOVENDA I JOIN PRODUTO PR ON PR.CDPRODUTO = I.CDPRODUTO "
    "WHERE I.CDPEDIDOVENDA = :PCDPEDIDOVENDA AND I.QUANTIDADE > 0 ORDER BY I.CDITEMPEDIDOVENDA";

plat::Field& F(const plat::ClientDataSet& ds, const char* nome) { return ds.FieldByName(QString::fromLatin1(nome)); }
Decimal D(const plat::ClientDataSet& ds, const char* nome) { return F(ds, nome).AsDecimal(); }
QString T(const plat::ClientDataSet& ds, const char* nome) { return F(ds, nome).AsString().trimmed(); }

}  // namespace

TFrmEscolheItensDevolucao::TFrmEscolheItensDevolucao(TFrmDevolucao* Devolucao, QWidget* parent)
    : plat::Form(parent), dev_(Devolucao) {
  setObjectName(QStringLiteral("FrmEscolheItensDevolucao"));
  for (plat::ClientDataSet* ds : {&Tb_PedidoVenda, &Tb_ItensPedidoVenda}) ds->SetConnection(&dev_->Conexao());
  Tb_PedidoVenda.SetName(QStringLiteral("Tb_PedidoVenda"));
  Tb_ItensPedidoVenda.SetName(QStringLiteral("Tb_ItensPedidoVenda"));
  Tb_ItensPedidoVenda.SetCommandText(QString::fromLatin1(kItens));
  Tb_PedidoVenda.AfterScroll = [this](plat::ClientDataSet&) {
    lb_cliente->setText(QStringLiteral("CLIENTE: ") + T(Tb_PedidoVenda, "NOMECLIENTE"));
    lb_vendedor->setText(QStringLiteral("VENDEDOR: ") + T(Tb_PedidoVenda, "NOMEFUNC"));
  };
  MontaTela();
  AplicaSkin(this);
  const bool total = dev_->TotalDevolucao();
  BT_DEVOLVER->setText(total ? QStringLiteral("Devolver Pedido") : QStringLiteral("Devolver &Item"));
  if (CdPedidoDevolucao != 0) {
    // The return has its order: only that one, no searches.
    AbreLista(QStringLiteral(" AND P.CDPEDIDOVENDA = :PNUMERO"), {{"PNUMERO", CdPedidoDevolucao}});
    for (QWidget* w : {static_cast<QWidget*>(lb_BuscaCliente), static_cast<QWidget*>(edit_BuscaCliente),
                       static_cast<QWidget*>(lb_numero), static_cast<QWidget*>(edit_numero),
                       static_cast<QWidget*>(BT_DEVOLVER)})
      w->hide();
    if (!total) {
      AbreItens();
      PageControl1->setActivePage(TabSheet_Itens);
    }
  } else {
    AbreLista(QString(), {});
    PageControl1->setActivePage(TabSheet_Consulta);
  }
}

TFrmEscolheItensDevolucao::~TFrmEscolheItensDevolucao() {
  delete Grid_Pedidos;
  delete Grid_Itens;
  delete Dts_PedidoVenda;
  delete Dts_ItensPedidoVenda;
}

QString TFrmEscolheItensDevolucao::Config(const char* Coluna) {
  return dev_->Conexao()
      .scalar(std::string("SELECT ") + Coluna + " FROM CONFIGURACAO ROWS 1")
      .asString()
      .trimmed();
}

void TFrmEscolheItensDevolucao::MontaTela() {
  setCaption(QStringLiteral("Pedidos"));
  setKeyPreview(true);
  auto* raiz = new QVBoxLayout(this);
  PageControl1 = new plat::PageControl(this);
  raiz->addWidget(PageControl1, 1);
  TabSheet_Consulta = new QWidget;
  auto* consulta = new QVBoxLayout(TabSheet_Consulta);
  auto* buscas = new QHBoxLayout;
  lb_BuscaCliente = new QLabel(QStringLiteral("CLIENTE"), TabSheet_Consulta);
  buscas->addWidget(lb_BuscaCliente);
  edit_BuscaCliente = NovaCaixaTexto(TabSheet_Consulta, "edit_BuscaCliente", 60);
  MaiusculasAoDigitar(edit_BuscaCliente);
  buscas->addWidget(edit_BuscaCliente, 1);
  edit_BuscaCliente->installEventFilter(this);
  lb_numero = new QLabel(QStringLiteral("NÚMERO"), TabSheet_Consulta);
  buscas->addWidget(lb_numero);
  edit_numero = NovaCaixaTexto(TabSheet_Consulta, "edit_numero", 9);
  buscas->addWidget(edit_numero);
  consulta->addLayout(buscas);
  Grid_Pedidos = new plat::DBGrid(TabSheet_Consulta);
  Grid_Pedidos->setObjectName(QStringLiteral("Grid_Pedidos"));
  Dts_PedidoVenda = new plat::DataSource(&Tb_PedidoVenda, this);
  Grid_Pedidos->setDataSource(Dts_PedidoVenda);
  Grid_Pedidos->setColumns({{QStringLiteral("CDPEDIDOVENDA"), 8, QStringLiteral("Nº")},
                            {QStringLiteral("NOMECLIENTE"), 35, QStringLiteral("NOME DO CLIENTE")},
                            {QStringLiteral("NOMEFUNC"), 20, QStringLiteral("FUNCIONÁRIO")},
                            {QStringLiteral("FORMAPAG"), 15, QStringLiteral("FORMA PAG.")},
                            {QStringLiteral("VALORTOTAL"), 12, QStringLiteral("VL. TOTAL")},
                            {QStringLiteral("DESCONTO"), 10, QStringLiteral("DESC.")},
                            {QStringLiteral("VALORCDESC"), 12, QStringLiteral("VL. C/ DESC.")},
                            {QStringLiteral("QUANTIDADEITENS"), 6, QStringLiteral("ITENS")},
                            {QStringLiteral("DATA"), 10, QStringLiteral("DATA")},
                            {QStringLiteral("HORA"), 8, QStringLiteral("HORA")}});
  consulta->addWidget(Grid_Pedidos, 1);
  PageControl1->addTab(TabSheet_Consulta, QStringLiteral("Consulta"));

  TabSheet_Itens = new QWidget;
  auto* itens = new QVBoxLayout(TabSheet_Itens);
  auto* cab = new QHBoxLayout;
  lb_cliente = new QLabel(TabSheet_Itens);
  lb_cliente->setObjectName(QStringLiteral("lb_cliente"));
  lb_vendedor = new QLabel(TabSheet_Itens);
  lb_vendedor->setObjectName(QStringLiteral("lb_vendedor"));
  cab->addWidget(lb_cliente, 1);
  cab->addWidget(lb_vendedor, 1);
  itens->addLayout(cab);
  Grid_Itens = new plat::DBGrid(TabSheet_Itens);
  Grid_Itens->setObjectName(QStringLiteral("Grid_Itens"));
  Dts_ItensPedidoVenda = new plat::DataSource(&Tb_ItensPedidoVenda, this);
  Grid_Itens->setDataSource(Dts_ItensPedidoVenda);
  Grid_Itens->setColumns({{QStringLiteral("NUMORIGINAL"), 12, QStringLiteral("Nº ORIG.")},
                          {QStringLiteral("DESCRICAO"), 35, QStringLiteral("DESCRIÇÃO")},
                          {QStringLiteral("VALORUNITARIO"), 12, QStringLiteral("VL. UNIT.")},
                          {QStringLiteral("QUANTIDADE"), 10, QStringLiteral("QUANT.")},
                          {QStringLiteral("DEVOLVIDOS"), 10, QStringLiteral("DEVOLVIDOS")},
                          {QStringLiteral("VALORTOTAL"), 12, QStringLiteral("VL. TOTAL")},
                          {QStringLiteral("DESCONTO"), 10, QStringLiteral("DESC.")},
                          {QStringLiteral("VALORCDESC"), 12, QStringLiteral("VL. C/ DESC.")}});
  itens->addWidget(Grid_Itens, 1);
  auto* nav = new QHBoxLayout;
  Primeiro = NovoBotao(TabSheet_Itens, "Primeiro", QStringLiteral("Primeiro"));
  Anterior = NovoBotao(TabSheet_Itens, "Anterior", QStringLiteral("Anterior"));
  Proximo = NovoBotao(TabSheet_Itens, "Proximo", QStringLiteral("Próximo"));
  Ultimo = NovoBotao(TabSheet_Itens, "Ultimo", QStringLiteral("Último"));
  Sair = NovoBotao(TabSheet_Itens, "Sair", QStringLiteral("Sair"));
  for (QPushButton* b : {Primeiro, Anterior, Proximo, Ultimo, Sair}) nav->addWidget(b);
  itens->addLayout(nav);
  PageControl1->addTab(TabSheet_Itens, QStringLiteral("Itens"));
  BT_DEVOLVER = NovoBotao(this, "BT_DEVOLVER", QStringLiteral("Devolver &Item"));
  raiz->addWidget(BT_DEVOLVER);

  const std::pair<QPushButton*, const char*> navegacao[] = {
      {Primeiro, "Primeiro"}, {Anterior, "Anterior"}, {Proximo, "Proximo"}, {Ultimo, "Ultimo"}};
  for (auto [b, acao] : navegacao)
    connect(b, &QPushButton::clicked, this, [this, acao = QString::fromLatin1(acao)] {
      NavegaRegistro(Primeiro, Anterior, Proximo, Ultimo, acao, Tb_ItensPedidoVenda);
    });
  connect(Sair, &QPushButton::clicked, this, [this] { close(); });
  connect(BT_DEVOLVER, &QPushButton::clicked, this, [this] { BT_DEVOLVERClick(); });
  connect(Grid_Pedidos, &plat::DataGrid::rowDoubleClicked, this, [this] { EscolhePedido(); });
  connect(Grid_Itens, &plat::DataGrid::rowDoubleClicked, this, [this] { EscolheItem(); });
  // Changing the tab runs the refusal rules of the current order.
  PageControl1->setChangingHandler([this](bool& pode) {
    if (PageControl1->activePage() != TabSheet_Consulta) return;
    pode = !Tb_PedidoVenda.IsEmpty() && PodeDevolverPedido();
    if (pode) AbreItens();
  });
}

void TFrmEscolheItensDevolucao::AbreLista(const QString& Condicao, const plat::Params& Parametros) {
  QString sql = QString::fromLatin1(kPedidos) + Condicao;
  plat::Params p = Parametros;
  // Not older than the return period before the open cash day; with no open day, no limit.
  if (const auto dia = CaixaAberto(dev_->Conexao())) {
    const int prazo = Config("PRAZODEVOLUCAO").toInt();
    sql += QStringLiteral(" AND P.DATA >= :PDATALIMITE");
    p.push_back({"PDATALIMITE", dia->addDays(-prazo)});
  }
  sql += QStringLiteral(" ORDER BY P.CDPEDIDOVENDA DESC");
  Tb_PedidoVenda.Close();
  Tb_PedidoVenda.SetCommandText(sql);
  for (const plat::Param& x : p) Tb_PedidoVenda.ParamByName(QString::fromStdString(std::string(x.name))) = x.value;
  Tb_PedidoVenda.Open();
}

void TFrmEscolheItensDevolucao::AbreItens() {
  Tb_ItensPedidoVenda.Close();
  Tb_ItensPedidoVenda.ParamByName(QStringLiteral("PCDPEDIDOVENDA")) = F(Tb_PedidoVenda, "CDPEDIDOVENDA").AsValue();
  Tb_ItensPedidoVenda.Open();
  // The lines already in the return are not offered again (the keys are the program's integers).
  QStringList fora;
  plat::ClientDataSet& d = dev_->Tb_ItensDevolucao;
  const auto marca = d.GetBookmark();
  for (d.First(); !d.Eof(); d.Next())
    fora << QStringLiteral("CDITEMPEDIDOVENDA <> %1").arg(F(d, "CDITEMPEDIDOVENDA").AsInteger());
  if (!d.IsEmpty()) d.GotoBookmark(marca);
  Tb_ItensPedidoVenda.SetFilter(fora.join(QStringLiteral(" AND ")));
  Tb_ItensPedidoVenda.SetFiltered(!fora.isEmpty());
}

void TFrmEscolheItensDevolucao::BuscaCliente() {
  const QString texto = edit_BuscaCliente->text().trimmed();
  if (texto.isEmpty()) {
    edit_numero->setFocus();
    return;
  }
  AbreLista(QStringLiteral(" AND P.NOMECLIENTE STARTING WITH :PNOME"), {{"PNOME", texto}});
  if (!Tb_PedidoVenda.IsEmpty()) Grid_Pedidos->setFocus();
}

void TFrmEscolheItensDevolucao::EscolheCliente() {
  const QString digitado = edit_BuscaCliente->text();
  if (EscolheClienteImportar(digitado, false, false, &dev_->Conexao()) > 0) edit_BuscaCliente->setText(NomeClienteEscolhido);
}

bool TFrmEscolheItensDevolucao::eventFilter(QObject* Objeto, QEvent* Evento) {
  if (Objeto == edit_BuscaCliente && Evento->type() == QEvent::MouseButtonDblClick) {
    EscolheCliente();
    return true;
  }
  return plat::Form::eventFilter(Objeto, Evento);
}

void TFrmEscolheItensDevolucao::BuscaNumero() {
  const QString texto = edit_numero->text().trimmed();
  if (texto.isEmpty()) {
    edit_BuscaCliente->setFocus();
    return;
  }
  // Only digits make an order number: any other text searches nothing.
  bool ok = !texto.isEmpty();
  for (QChar c : texto) ok = ok && c.isDigit();
  const qlonglong numero = ok ? texto.toLongLong(&ok) : 0;
  if (!ok || numero > 2147483647LL) return;
  AbreLista(QStringLiteral(" AND P.CDPEDIDOVENDA = :PNUMERO"), {{"PNUMERO", int(numero)}});
  if (!Tb_PedidoVenda.IsEmpty()) Grid_Pedidos->setFocus();
}

bool TFrmEscolheItensDevolucao::PodeDevolverPedido() {
  if (Tb_PedidoVenda.IsEmpty()) return false;
  const TSituacaoPagamento s = SituacaoPagamentoPedido(dev_->Conexao(), int(F(Tb_PedidoVenda, "CDPEDIDOVENDA").AsInteger()));
  const QStringList recusas = RecusasDevolucao(s, T(Tb_PedidoVenda, "JAIMPRESSONOTA") == QLatin1String("S"),
                                               T(Tb_PedidoVenda, "JAIMPRESSONOTAGRANDE") == QLatin1String("S"));
  for (const QString& r : recusas) plat::ShowInformation(r);
  return recusas.isEmpty();
}

std::optional<QString> TFrmEscolheItensDevolucao::PedeMotivo() {
  const auto m = plat::InputText(QStringLiteral("Motivo da Devolução"), QStringLiteral("Digite o motivo da devolução:"));
  if (!m || m->trimmed().isEmpty()) return std::nullopt;
  MotivoDevolucao = m->trimmed().left(120);
  return MotivoDevolucao;
}

void TFrmEscolheItensDevolucao::TomaPedido() {
  if (CdPedidoDevolucao != 0) return;
  CdPedidoDevolucao = int(F(Tb_PedidoVenda, "CDPEDIDOVENDA").AsInteger());
  NomeClienteEscolhido = T(Tb_PedidoVenda, "NOMECLIENTE");
  dev_->CdPedidoVenda = CdPedidoDevolucao;
  dev_->CdCliente = int(F(Tb_PedidoVenda, "CDCLIENTE").AsInteger());
  dev_->NomeCliente = F(Tb_PedidoVenda, "NOMECLIENTE").AsString();
  dev_->TipoEstoque = T(Tb_PedidoVenda, "VELHO") == QLatin1String("O") ? QLatin1Char('M') : QLatin1Char('D');
}

void TFrmEscolheItensDevolucao::IncluiItemNaDevolucao(const QString& Motivo) {
  const plat::ClientDataSet& l = Tb_ItensPedidoVenda;
  plat::ClientDataSet& d = dev_->Tb_ItensDevolucao;
  TPedidoRateio pedido{D(Tb_PedidoVenda, "DESCONTO"), D(Tb_PedidoVenda, "VALORTOTAL"),
                       D(Tb_PedidoVenda, "VALORTOTALPRODSEMPMIN")};
  TLinhaRateio linha{D(l, "VALORCDESC"), D(l, "QUANTIDADE"),
                     T(l, "PRECOMINIMOHBL") == QLatin1String("S") && !D(l, "PRECOMINIMO").isZero()};
  const Decimal unitario = ValorUnitarioDevolvido(pedido, linha, Config("DESC_GERAL_PED_TODOS_ITENS") == QLatin1String("S"));
  d.Append();
  F(d, "CDITEMDEVOLUCAO").SetAsInteger(NovaChaveItemDevolucao(dev_->Conexao()));
  F(d, "CDITEMPEDIDOVENDA").SetValue(F(l, "CDITEMPEDIDOVENDA").AsValue());
  F(d, "CDPRODUTO").SetValue(F(l, "CDPRODUTO").AsValue());
  F(d, "CDPRODUTOGRADE").SetValue(F(l, "CDPRODUTOGRADE").AsValue());
  F(d, "DESCRICAO").SetValue(F(l, "DESCRICAO").AsValue());
  F(d, "NUMORIGINAL").SetValue(F(l, "NUMORIGINAL").AsValue());
  F(d, "MOTIVO").SetAsString(Motivo);
  F(d, "QUANTIDADE").SetAsDecimal(linha.QUANTIDADE);
  F(d, "QUANTANTERIOR").SetAsDecimal(linha.QUANTIDADE);
  F(d, "VALORUNITCDESC").SetAsDecimal(unitario);
  F(d, "VALORCDESC").SetAsDecimal(ValorDevolvido(linha.QUANTIDADE, unitario));
  d.Post();
}

void TFrmEscolheItensDevolucao::EscolhePedido() {
  if (Tb_PedidoVenda.IsEmpty() || !PodeDevolverPedido()) return;
  if (!dev_->TotalDevolucao()) {
    AbreItens();
    PageControl1->setActivePage(TabSheet_Itens);
    Grid_Itens->setFocus();
    return;
  }
  // A total return: the whole order at once, once per picker.
  if (tomou_) return;
  const auto motivo = PedeMotivo();
  if (!motivo) return;
  tomou_ = true;
  TomaPedido();
  AbreItens();
  for (Tb_ItensPedidoVenda.First(); !Tb_ItensPedidoVenda.Eof(); Tb_ItensPedidoVenda.Next()) IncluiItemNaDevolucao(*motivo);
  dev_->TotalizaDevolucao();
  close();
}

void TFrmEscolheItensDevolucao::EscolheItem() {
  if (dev_->TotalDevolucao()) return EscolhePedido();
  if (Tb_ItensPedidoVenda.IsEmpty()) return;
  const auto motivo = PedeMotivo();
  if (!motivo) return;
  IncluiItemNaDevolucao(*motivo);
  dev_->TotalizaDevolucao();
  TomaPedido();
  // The line leaves the list; the order's count shown goes down by one (display only).
  AbreItens();
  if (Tb_PedidoVenda.State() == plat::DataSetState::Browse && !Tb_PedidoVenda.IsEmpty()) {
    Tb_PedidoVenda.Edit();
    F(Tb_PedidoVenda, "QUANTIDADEITENS").SetAsInteger(std::max<qlonglong>(0, F(Tb_PedidoVenda, "QUANTIDADEITENS").AsInteger() - 1));
    Tb_PedidoVenda.Post();
    Tb_PedidoVenda.MergeChangeLog();
  }
  if (Tb_ItensPedidoVenda.IsEmpty()) close();
}

void TFrmEscolheItensDevolucao::BT_DEVOLVERClick() {
  if (dev_->TotalDevolucao())
    EscolhePedido();
  else if (PageControl1->activePage() == TabSheet_Itens)
    EscolheItem();
}

void TFrmEscolheItensDevolucao::formKeyDown(plat::FormKey& Key) {
  QWidget* foco = QApplication::focusWidget();
  if (Key.isEscape() || Key.key == Qt::Key_F9) {
    Key.handled = true;
    close();
  } else if (Key.isEnter() && foco == edit_BuscaCliente) {
    Key.handled = true;
    BuscaCliente();
  } else if (Key.isEnter() && foco == edit_numero) {
    Key.handled = true;
    BuscaNumero();
  } else if (Key.isEnter() && foco == Grid_Pedidos) {
    Key.handled = true;
    EscolhePedido();
  } else if (Key.isEnter() && foco == Grid_Itens) {
    Key.handled = true;
    EscolheItem();
  }
}
