#include "norvane/purchasing/UEscolheItensDevolucaoNC.h"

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
#include "norvane/customers_products/U_Listagens.h"
#include "norvane/purchasing/UDevolucaoNC.h"
#include "norvane/purchasing/U_DevolucaoNC.h"
#include "norvane/sales/UDevolucao.h"
#include "norvane/sales/U_Devolucao.h"
#include "norvane/sales/U_TelasVenda.h"
#include "platform/data/Decimal.h"
#include "platform/db/Connection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/PageControl.h"

// Opened by name, it works for the return screen open now.
static const TRegistroFormulario RegistroFormulario_TFrmEscolheItensDevolucaoNC(
    "TFrmEscolheItensDevolucaoNC", []() -> QWidget* {
      auto* d = Formulario<TFrmDevolucaoNC>(QStringLiteral("TFrmDevolucaoNC"));
      return d ? new TFrmEscolheItensDevolucaoNC(d) : nullptr;
    });

const QString MensagemMaximoItensDevolucaoNC = QStringLiteral(
    "A quantidade máxima de 20 itens por devolução foi atingida.\rCrie uma nova devolução para devolver mais itens.");

namespace {

using plat::Decimal;

// Only invoices already applied to stock, costs and prices may go back.
const char* const kNotas =
    "SELECT N.CDNOTACOMPRA, N.NUMNOTA, N.CDFORNECEDOR, F.NOME AS NOMEFORNECEDOR, N.UF, N.DTENTRADANOTA, "
    "N.VALORTOTALNOTA, N.VALORTOTALPRODUTOS, N.DESCONTO, N.QUANTITENS, N.AGRUPAR_PRODUTO, N.CDCFOP, C.CFOP "
    "FROM NOTACOMPRA N LEFT JOIN FORNECEDOR F ON F.CDFORNECEDOR = N.CDFORNECEDOR "
    "LEFT JOIN CFOP C ON C.CDCFOP = N.CDCFOP WHERE N.CORRIGIDO = 'S'";
const char* const kItens =
    "SELECT I.CDITENSNOTACOMPRA, I.QUANT, COALESCE(I.DEVOLVIDOS, 0) AS DEVOLVIDOS, I.VALORUNITARIO, I.VALORTOTAL, "
    "I.CDPRODUTO, P.DESCRICAO, P.NUMORIGINAL, P.UNIDADE, P.LOCALIZACAO, P.ESTOQUEPREVISTO FROM ITENSNOTACOMPRA I "
    "JOIN PRODUTO P ON P.CDPRODUTO = I.CDPRODUTO WHERE I.CDNOTACOMPRA = :PCDNOTACOMPRA "
    "AND COALESCE(I.DEVOLVIDOS, 0) < I.QUANT ORDER BY I.CDITENSNOTACOMPRA";

plat::Field& F(const plat::ClientDataSet& ds, const char* nome) { return ds.FieldByName(QString::fromLatin1(nome)); }
Decimal D(const plat::ClientDataSet& ds, const char* nome) { return F(ds, nome).AsDecimal(); }
QString T(const plat::ClientDataSet& ds, const char* nome) { return F(ds, nome).AsString().trimmed(); }

}  // namespace

TFrmEscolheItensDevolucaoNC::TFrmEscolheItensDevolucaoNC(TFrmDevolucaoNC* Devolucao, QWidget* parent)
    : plat::Form(parent), dev_(Devolucao) {
  setObjectName(QStringLiteral("FrmEscolheItensDevolucaoNC"));
  for (plat::ClientDataSet* ds : {&Tb_NotaCompra, &Tb_ItensNotaCompra}) ds->SetConnection(&dev_->Conexao());
  Tb_NotaCompra.SetName(QStringLiteral("Tb_NotaCompra"));
  Tb_ItensNotaCompra.SetName(QStringLiteral("Tb_ItensNotaCompra"));
  Tb_ItensNotaCompra.SetCommandText(QString::fromLatin1(kItens));
  // Moving in the invoice grid loads the current invoice's offered lines.
  Tb_NotaCompra.AfterScroll = [this](plat::ClientDataSet&) {
    lb_fornecedor->setText(QStringLiteral("FORNECEDOR: ") + T(Tb_NotaCompra, "NOMEFORNECEDOR"));
    AbreItens();
    NavegaRegistro(Primeiro, Anterior, Proximo, Ultimo, QStringLiteral("Scroll"), Tb_NotaCompra);
  };
  MontaTela();
  AplicaSkin(this);
  const bool total = dev_->TotalDevolucao();
  BT_DEVOLVER->setText(total ? QStringLiteral("Devolver Pedido") : QStringLiteral("Devolver &Item"));
  if (NotaDevolucaoAtual != 0) {
    // The return has its invoice: only that one, no searches.
    AbreLista(QStringLiteral(" AND N.CDNOTACOMPRA = :PCDNOTACOMPRA"), {{"PCDNOTACOMPRA", NotaDevolucaoAtual}},
              QStringLiteral("N.CDNOTACOMPRA"));
    for (QWidget* w : {static_cast<QWidget*>(lb_BuscaFornecedor), static_cast<QWidget*>(edit_BuscaFornecedor),
                       static_cast<QWidget*>(lb_numero), static_cast<QWidget*>(edit_numero),
                       static_cast<QWidget*>(BT_DEVOLVER)})
      w->hide();
    if (!total) PageControl1->setActivePage(TabSheet_Itens);
  } else {
    AbreLista(QStringLiteral(" AND 1 = 0"), {}, QStringLiteral("N.CDNOTACOMPRA"));
    PageControl1->setActivePage(TabSheet_Notas);
  }
}

TFrmEscolheItensDevolucaoNC::~TFrmEscolheItensDevolucaoNC() {
  Tb_NotaCompra.AfterScroll = nullptr;
  delete Grid_Notas;
  delete Grid_Itens;
  delete Dts_NotaCompra;
  delete Dts_ItensNotaCompra;
}

void TFrmEscolheItensDevolucaoNC::MontaTela() {
  setCaption(QStringLiteral("Notas de Compra"));
  setKeyPreview(true);
  auto* raiz = new QVBoxLayout(this);
  lb_tit = new QLabel(QStringLiteral("NOTAS DE COMPRA"), this);
  lb_tit->setObjectName(QStringLiteral("lb_tit"));
  lb_tit->setAlignment(Qt::AlignCenter);
  raiz->addWidget(lb_tit);
  PageControl1 = new plat::PageControl(this);
  raiz->addWidget(PageControl1, 1);

  TabSheet_Notas = new QWidget;
  auto* notas = new QVBoxLayout(TabSheet_Notas);
  auto* buscas = new QHBoxLayout;
  lb_BuscaFornecedor = new QLabel(QStringLiteral("FORNECEDOR"), TabSheet_Notas);
  buscas->addWidget(lb_BuscaFornecedor);
  edit_BuscaFornecedor = NovaCaixaTexto(TabSheet_Notas, "edit_BuscaFornecedor", 50);
  MaiusculasAoDigitar(edit_BuscaFornecedor);
  edit_BuscaFornecedor->installEventFilter(this);
  buscas->addWidget(edit_BuscaFornecedor, 1);
  lb_numero = new QLabel(QStringLiteral("NÚMERO"), TabSheet_Notas);
  buscas->addWidget(lb_numero);
  edit_numero = NovaCaixaTexto(TabSheet_Notas, "edit_numero", 8);
  buscas->addWidget(edit_numero);
  notas->addLayout(buscas);
  auto* periodo = new QHBoxLayout;
  periodo->addWidget(new QLabel(QStringLiteral("DATA INICIAL"), TabSheet_Notas));
  edit_DataInicial = NovaCaixaTexto(TabSheet_Notas, "edit_DataInicial");
  edit_DataInicial->setInputMask(QStringLiteral("99/99/9999;_"));
  periodo->addWidget(edit_DataInicial);
  periodo->addWidget(new QLabel(QStringLiteral("DATA FINAL"), TabSheet_Notas));
  edit_DataFinal = NovaCaixaTexto(TabSheet_Notas, "edit_DataFinal");
  edit_DataFinal->setInputMask(QStringLiteral("99/99/9999;_"));
  periodo->addWidget(edit_DataFinal);
  BT_PESQUISAR = NovoBotao(TabSheet_Notas, "BT_PESQUISAR", QStringLiteral("Pesquisar"));
  periodo->addWidget(BT_PESQUISAR);
  periodo->addStretch(1);
  notas->addLayout(periodo);
  Grid_Notas = new plat::DBGrid(TabSheet_Notas);
  Grid_Notas->setObjectName(QStringLiteral("Grid_Notas"));
  Dts_NotaCompra = new plat::DataSource(&Tb_NotaCompra, this);
  Grid_Notas->setDataSource(Dts_NotaCompra);
  Grid_Notas->setColumns({{QStringLiteral("NUMNOTA"), 8, QStringLiteral("Nº")},
                          {QStringLiteral("NOMEFORNECEDOR"), 35, QStringLiteral("FORNECEDOR")},
                          {QStringLiteral("UF"), 3, QStringLiteral("UF")},
                          {QStringLiteral("DTENTRADANOTA"), 10, QStringLiteral("DATA ENTRADA")},
                          {QStringLiteral("VALORTOTALNOTA"), 12, QStringLiteral("VALOR TOTAL")},
                          {QStringLiteral("QUANTITENS"), 6, QStringLiteral("ITENS")}});
  notas->addWidget(Grid_Notas, 1);
  PageControl1->addTab(TabSheet_Notas, QStringLiteral("Notas "));

  TabSheet_Itens = new QWidget;
  auto* itens = new QVBoxLayout(TabSheet_Itens);
  lb_fornecedor = new QLabel(TabSheet_Itens);
  lb_fornecedor->setObjectName(QStringLiteral("lb_fornecedor"));
  itens->addWidget(lb_fornecedor);
  Grid_Itens = new plat::DBGrid(TabSheet_Itens);
  Grid_Itens->setObjectName(QStringLiteral("Grid_Itens"));
  Dts_ItensNotaCompra = new plat::DataSource(&Tb_ItensNotaCompra, this);
  Grid_Itens->setDataSource(Dts_ItensNotaCompra);
  Grid_Itens->setColumns({{QStringLiteral("NUMORIGINAL"), 12, QStringLiteral("Nº ORIG.")},
                          {QStringLiteral("DESCRICAO"), 35, QStringLiteral("DESCRIÇÃO")},
                          {QStringLiteral("VALORUNITARIO"), 12, QStringLiteral("VL. UNIT.")},
                          {QStringLiteral("QUANT"), 10, QStringLiteral("QUANT.")},
                          {QStringLiteral("DEVOLVIDOS"), 10, QStringLiteral("DEVOLVIDOS")},
                          {QStringLiteral("VALORTOTAL"), 12, QStringLiteral("VL. TOTAL")}});
  itens->addWidget(Grid_Itens, 1);
  PageControl1->addTab(TabSheet_Itens, QStringLiteral("Itens "));

  auto* nav = new QHBoxLayout;
  Primeiro = NovoBotao(this, "Primeiro", QStringLiteral("Primeiro"));
  Anterior = NovoBotao(this, "Anterior", QStringLiteral("Anterior"));
  Proximo = NovoBotao(this, "Proximo", QStringLiteral("Próximo"));
  Ultimo = NovoBotao(this, "Ultimo", QStringLiteral("Último"));
  for (QPushButton* b : {Primeiro, Anterior, Proximo, Ultimo}) nav->addWidget(b);
  nav->addStretch(1);
  BT_DEVOLVER = NovoBotao(this, "BT_DEVOLVER", QStringLiteral("Devolver &Item"));
  nav->addWidget(BT_DEVOLVER);
  raiz->addLayout(nav);

  const std::pair<QPushButton*, const char*> navegacao[] = {
      {Primeiro, "Primeiro"}, {Anterior, "Anterior"}, {Proximo, "Proximo"}, {Ultimo, "Ultimo"}};
  for (auto [b, acao] : navegacao)
    connect(b, &QPushButton::clicked, this, [this, acao = QString::fromLatin1(acao)] {
      NavegaRegistro(Primeiro, Anterior, Proximo, Ultimo, acao, Tb_NotaCompra);
    });
  connect(BT_PESQUISAR, &QPushButton::clicked, this, [this] { BuscaPeriodo(); });
  connect(BT_DEVOLVER, &QPushButton::clicked, this, [this] { BT_DEVOLVERClick(); });
  connect(Grid_Notas, &plat::DataGrid::rowDoubleClicked, this, [this] { EscolheNota(); });
  connect(Grid_Itens, &plat::DataGrid::rowDoubleClicked, this, [this] { EscolheItem(); });
}

void TFrmEscolheItensDevolucaoNC::AbreLista(const QString& Condicao, const plat::Params& Parametros,
                                            const QString& Ordem) {
  Tb_NotaCompra.Close();
  Tb_NotaCompra.SetCommandText(QString::fromLatin1(kNotas) + Condicao + QStringLiteral(" ORDER BY ") + Ordem);
  for (const plat::Param& x : Parametros)
    Tb_NotaCompra.ParamByName(QString::fromStdString(std::string(x.name))) = x.value;
  Tb_NotaCompra.Open();
  if (Tb_NotaCompra.IsEmpty()) AbreItens();
}

void TFrmEscolheItensDevolucaoNC::AbreItens() {
  Tb_ItensNotaCompra.Close();
  Tb_ItensNotaCompra.ParamByName(QStringLiteral("PCDNOTACOMPRA")) =
      Tb_NotaCompra.IsEmpty() ? plat::Value(-1) : F(Tb_NotaCompra, "CDNOTACOMPRA").AsValue();
  Tb_ItensNotaCompra.Open();
  // The lines already in the return are not offered again (the keys are the program's integers).
  QStringList fora;
  plat::ClientDataSet& d = dev_->Tb_ItensDevolucaoNC;
  const auto marca = d.GetBookmark();
  for (d.First(); !d.Eof(); d.Next())
    fora << QStringLiteral("CDITENSNOTACOMPRA <> %1").arg(F(d, "CDITEMNOTACOMPRA").AsInteger());
  if (!d.IsEmpty()) d.GotoBookmark(marca);
  Tb_ItensNotaCompra.SetFilter(fora.join(QStringLiteral(" AND ")));
  Tb_ItensNotaCompra.SetFiltered(!fora.isEmpty());
}

void TFrmEscolheItensDevolucaoNC::BuscaFornecedor() {
  const QString texto = edit_BuscaFornecedor->text().trimmed();
  if (texto.isEmpty()) {
    edit_numero->setFocus();
    return;
  }
  AbreLista(QStringLiteral(" AND F.NOME STARTING WITH :PNOME"), {{"PNOME", texto}}, QStringLiteral("N.CDNOTACOMPRA DESC"));
  if (!Tb_NotaCompra.IsEmpty()) Grid_Notas->setFocus();
}

void TFrmEscolheItensDevolucaoNC::BuscaNumero() {
  const QString texto = edit_numero->text().trimmed();
  if (texto.isEmpty()) {
    edit_BuscaFornecedor->setFocus();
    return;
  }
  // Highest number first: a longer number of digits is the higher one.
  AbreLista(QStringLiteral(" AND N.NUMNOTA STARTING WITH :PNUMERO"), {{"PNUMERO", texto}},
            QStringLiteral("CHAR_LENGTH(TRIM(N.NUMNOTA)) DESC, N.NUMNOTA DESC"));
  if (!Tb_NotaCompra.IsEmpty()) Grid_Notas->setFocus();
}

void TFrmEscolheItensDevolucaoNC::BuscaPeriodo() {
  QDate inicio = DataDaEdicao(edit_DataInicial);
  QDate fim = DataDaEdicao(edit_DataFinal);
  if (!inicio.isValid() || !fim.isValid()) {
    plat::ShowWarning(QStringLiteral("Data inválida!"));
    return;
  }
  if (inicio > fim) {
    plat::ShowInformation(QStringLiteral("O intervalo de datas escolhido está incorreto e será corrigido."));
    std::swap(inicio, fim);
    edit_DataInicial->setText(inicio.toString(QStringLiteral("dd/MM/yyyy")));
    edit_DataFinal->setText(fim.toString(QStringLiteral("dd/MM/yyyy")));
  }
  AbreLista(QStringLiteral(" AND N.DTENTRADANOTA BETWEEN :PINICIO AND :PFIM"), {{"PINICIO", inicio}, {"PFIM", fim}},
            QStringLiteral("N.CDNOTACOMPRA"));
  if (!Tb_NotaCompra.IsEmpty()) Grid_Notas->setFocus();
}

void TFrmEscolheItensDevolucaoNC::EscolheFornecedor() {
  const int cd = EscolheDaListaPorNome(
      this, dev_->Conexao(), QStringLiteral("Fornecedores"),
      "SELECT CDFORNECEDOR, NOME FROM FORNECEDOR WHERE NOME LIKE :NOME ORDER BY NOME", edit_BuscaFornecedor->text());
  if (cd <= 0) return;
  edit_BuscaFornecedor->setText(
      dev_->Conexao().scalar("SELECT NOME FROM FORNECEDOR WHERE CDFORNECEDOR = :C", {{"C", cd}}).asString().trimmed());
}

bool TFrmEscolheItensDevolucaoNC::eventFilter(QObject* Objeto, QEvent* Evento) {
  if (Objeto == edit_BuscaFornecedor && Evento->type() == QEvent::MouseButtonDblClick) {
    EscolheFornecedor();
    return true;
  }
  return plat::Form::eventFilter(Objeto, Evento);
}

std::optional<QString> TFrmEscolheItensDevolucaoNC::PedeMotivo() {
  const auto m = plat::InputText(QStringLiteral("Motivo da Devolução"), QStringLiteral("Digite o motivo da devolução:"));
  if (!m || m->trimmed().isEmpty()) return std::nullopt;
  MotivoDevolucao = m->trimmed().left(120);
  return MotivoDevolucao;
}

void TFrmEscolheItensDevolucaoNC::TomaNota() {
  if (NotaDevolucaoAtual != 0) return;
  NotaDevolucaoAtual = int(F(Tb_NotaCompra, "CDNOTACOMPRA").AsInteger());
  NomeClienteEscolhido = T(Tb_NotaCompra, "NOMEFORNECEDOR");
  TDevolucaoNC& c = dev_->Cabecalho;
  c.CdNotaCompra = NotaDevolucaoAtual;
  c.NumNota = T(Tb_NotaCompra, "NUMNOTA");
  c.CdFornecedor = int(F(Tb_NotaCompra, "CDFORNECEDOR").AsInteger());
  c.NomeFornecedor = F(Tb_NotaCompra, "NOMEFORNECEDOR").AsString();
  c.DescontoNota = D(Tb_NotaCompra, "DESCONTO");
  c.TotalProdutosNota = D(Tb_NotaCompra, "VALORTOTALPRODUTOS");
  c.TipoEstoque = TipoEstoqueDaNotaCompra(T(Tb_NotaCompra, "AGRUPAR_PRODUTO"), T(Tb_NotaCompra, "CFOP"));
  // The invoice grid keeps only that invoice.
  AbreLista(QStringLiteral(" AND N.CDNOTACOMPRA = :PCDNOTACOMPRA"), {{"PCDNOTACOMPRA", NotaDevolucaoAtual}},
            QStringLiteral("N.CDNOTACOMPRA"));
}

void TFrmEscolheItensDevolucaoNC::AdicionaItemDevolucao(const QString& Motivo) {
  const plat::ClientDataSet& l = Tb_ItensNotaCompra;
  const Decimal resta = D(l, "QUANT") - D(l, "DEVOLVIDOS");
  const int chave = NovaChaveItemDevolucaoNC(dev_->Conexao());
  dev_->AdicionaLinha([&](plat::ClientDataSet& d) {
    F(d, "CDITEMDEVOLUCAONC").SetAsInteger(chave);
    F(d, "CDITEMNOTACOMPRA").SetValue(F(l, "CDITENSNOTACOMPRA").AsValue());
    F(d, "CDPRODUTO").SetValue(F(l, "CDPRODUTO").AsValue());
    F(d, "DESCRICAO").SetValue(F(l, "DESCRICAO").AsValue());
    F(d, "NUMORIGINAL").SetValue(F(l, "NUMORIGINAL").AsValue());
    F(d, "MOTIVO").SetAsString(Motivo);
    F(d, "QUANTIDADE").SetAsDecimal(resta);
    F(d, "QUANTANTERIOR").SetAsDecimal(resta);
    F(d, "VALORUNITCDESC").SetAsDecimal(D(l, "VALORUNITARIO"));
    F(d, "VALORCDESC").SetAsDecimal(D(l, "VALORTOTAL"));
  });
}

void TFrmEscolheItensDevolucaoNC::EscolheNota() {
  if (Tb_NotaCompra.IsEmpty()) return;
  if (!dev_->TotalDevolucao()) {
    AbreItens();
    PageControl1->setActivePage(TabSheet_Itens);
    Grid_Itens->setFocus();
    return;
  }
  // A total return: the whole invoice at once, once per opening of the picker.
  if (tomou_) return;
  TomaNota();
  const auto motivo = PedeMotivo();
  if (!motivo) return;
  tomou_ = true;
  AbreItens();
  for (Tb_ItensNotaCompra.First(); !Tb_ItensNotaCompra.Eof(); Tb_ItensNotaCompra.Next()) AdicionaItemDevolucao(*motivo);
  dev_->CalculaTotalDevolucao();
  close();
}

void TFrmEscolheItensDevolucaoNC::EscolheItem() {
  if (dev_->TotalDevolucao()) return EscolheNota();
  if (Tb_ItensNotaCompra.IsEmpty()) return;
  if (dev_->Tb_ItensDevolucaoNC.RecordCount() >= MaximoItensDevolucaoNC) {
    plat::ShowInformation(MensagemMaximoItensDevolucaoNC);
    return;
  }
  const auto motivo = PedeMotivo();
  if (!motivo) return;
  AdicionaItemDevolucao(*motivo);
  dev_->CalculaTotalDevolucao();
  TomaNota();
  // The line leaves the list; with none left the picker is done.
  AbreItens();
  if (Tb_ItensNotaCompra.IsEmpty()) close();
}

void TFrmEscolheItensDevolucaoNC::BT_DEVOLVERClick() {
  if (dev_->TotalDevolucao())
    EscolheNota();
  else if (PageControl1->activePage() == TabSheet_Itens)
    EscolheItem();
}

void TFrmEscolheItensDevolucaoNC::formKeyDown(plat::FormKey& Key) {
  QWidget* foco = QApplication::focusWidget();
  if (Key.key == Qt::Key_F9 || (Key.isEscape() && foco == edit_numero)) {
    Key.handled = true;
    close();
  } else if (Key.isEscape() && foco == BT_DEVOLVER) {
    Key.handled = true;
    PageControl1->setActivePage(TabSheet_Notas);
    edit_BuscaFornecedor->setFocus();
  } else if (Key.isEscape()) {
    Key.handled = true;
    selectNext(foco, false);
  } else if (Key.isEnter() && foco == edit_BuscaFornecedor) {
    Key.handled = true;
    BuscaFornecedor();
  } else if (Key.isEnter() && foco == edit_numero) {
    Key.handled = true;
    BuscaNumero();
  } else if (Key.isEnter() && (foco == edit_DataInicial || foco == edit_DataFinal)) {
    Key.handled = true;
    if (foco == edit_DataInicial)
      edit_DataFinal->setFocus();
    else
      BuscaPeriodo();
  } else if (Key.isEnter() && Grid_Notas->hasFocusInGrid()) {
    Key.handled = true;
    EscolheNota();
  } else if (Key.isEnter() && Grid_Itens->hasFocusInGrid()) {
    Key.handled = true;
    EscolheItem();
  }
}
