#include "norvane/sales/UReimpressaoBase.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/sales/U_ImpressaoPedido.h"
#include "norvane/sales/U_TelasVenda.h"
#include "platform/data/Decimal.h"
#include "platform/db/BackgroundQuery.h"
#include "platform/db/Connection.h"
#include "platform/ui/Application.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/PageControl.h"

namespace {
QString L(const char* t) { return QString::fromLatin1(t); }
}  // namespace

struct TFrmReimpressaoBase::Totais {
  plat::Decimal Geral;
  plat::Decimal Marcado;
  // The documents of the list not read yet (numbers below `ate`), summed by their own statement.
  plat::Value ate;
  plat::Decimal restoGeral, restoMarcado;
  // Their statement runs in the background (again on the window's connection when it fails
  // there): the number it was asked for (null: none asked), and whether the totals shown are whole
  // (false while it runs, or when it failed on both: no value shown).
  plat::Value pedidoAte;
  bool completos = true;
  plat::BackgroundQuery consulta;
  // A new list: what the statement brought for the old one no longer counts.
  void Esquece() {
    consulta.cancel();
    ate = plat::Value();
    pedidoAte = plat::Value();
  }
};

TFrmReimpressaoBase::TFrmReimpressaoBase(const TListaReimpressao& Lista, plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent), conexao_(Conexao), lista_(Lista), totais_(std::make_unique<Totais>()) {
  setObjectName(L(Lista.Nome));
  setCaption(Lista.Titulo);
  setKeyPreview(true);
  Tb_PedidoVenda.SetName(QStringLiteral("Tb_PedidoVenda"));
  Tb_ItensPedidoVenda.SetName(QStringLiteral("Tb_ItensPedidoVenda"));
  for (plat::ClientDataSet* ds : {&Tb_PedidoVenda, &Tb_ItensPedidoVenda}) ds->SetConnection(conexao_);
  Tb_PedidoVenda.SetUpdateTable(L(Lista.Tabela));
  Tb_PedidoVenda.SetKeyFields(L(Lista.Chave));
  // A changed row of the list changes the totals.
  Tb_PedidoVenda.AfterPost = [this](plat::ClientDataSet&) {
    if (!percorrendo_) CalculaTotais();
  };

  raiz_ = new QVBoxLayout(this);
  lb_Cabecalho = new QLabel(Lista.Cabecalho, this);
  raiz_->addWidget(lb_Cabecalho);
  PageControl1 = new plat::PageControl(this);
  raiz_->addWidget(PageControl1, 1);
  // "Consulta "
  TabSheet_Consulta = new QWidget;
  consulta_ = new QVBoxLayout(TabSheet_Consulta);
  buscas_ = new QHBoxLayout;
  buscas_->addWidget(new QLabel(QStringLiteral("DATA INICIAL"), TabSheet_Consulta));
  edit_Data = NovaCaixaTexto(TabSheet_Consulta, Lista.NomeData, 10);
  // The start date is typed into its mask: the day, the month and the year, the bars given.
  edit_Data->setInputMask(QStringLiteral("00/00/0000;_"));
  buscas_->addWidget(edit_Data);
  buscas_->addWidget(new QLabel(Lista.RotuloNumero, TabSheet_Consulta));
  edit_Numero = NovaCaixaTexto(TabSheet_Consulta, Lista.NomeNumero, 9);
  MaiusculasAoDigitar(edit_Numero);
  buscas_->addWidget(edit_Numero);
  buscas_->addWidget(new QLabel(QStringLiteral("CLIENTE"), TabSheet_Consulta));
  edit_Cliente = NovaCaixaTexto(TabSheet_Consulta, Lista.NomeCliente, 60);
  MaiusculasAoDigitar(edit_Cliente);
  buscas_->addWidget(edit_Cliente, 1);
  connect(edit_Numero, &QLineEdit::returnPressed, this, [this] { BuscaPorNumero(); });
  connect(edit_Cliente, &QLineEdit::returnPressed, this, [this] { BuscaPorCliente(); });
}

TFrmReimpressaoBase::~TFrmReimpressaoBase() {
  totais_->consulta.cancel();
  FechaLista();
  delete grid_Lista;
  delete Dts_PedidoVenda;
}

void TFrmReimpressaoBase::FechaLista() {
  Tb_PedidoVenda.AfterPost = nullptr;
  Tb_PedidoVenda.AfterScroll = nullptr;
  Tb_PedidoVenda.Close();
}

plat::GridColumn TFrmReimpressaoBase::Caixa(const char* Campo, const QString& Titulo, int Largura,
                                            const QString& Marcado, const QString& Limpo) {
  plat::GridColumn c;
  c.field = L(Campo);
  c.title = Titulo;
  c.width = Largura;
  c.checkBox = true;
  c.checkedValue = Marcado;
  c.uncheckedValue = Limpo;
  return c;
}

void TFrmReimpressaoBase::MontaLista(std::vector<plat::GridColumn> Colunas,
                                     const std::function<void(QHBoxLayout*)>& Botoes) {
  cb_Todos = new QCheckBox(QStringLiteral("Marcar/Desmarcar Todos"), TabSheet_Consulta);
  cb_Todos->setObjectName(L(lista_.NomeTodos));
  buscas_->addWidget(cb_Todos);
  consulta_->addLayout(buscas_);
  grid_Lista = new plat::DBGrid(TabSheet_Consulta);
  grid_Lista->setObjectName(L(lista_.NomeGrade));
  Dts_PedidoVenda = new plat::DataSource(&Tb_PedidoVenda, this);
  grid_Lista->setDataSource(Dts_PedidoVenda);
  grid_Lista->setColumns(std::move(Colunas));
  consulta_->addWidget(grid_Lista, 1);
  lb_Total = new QLabel(TabSheet_Consulta);
  lb_Total->setObjectName(L(lista_.NomeTotais));
  consulta_->addWidget(lb_Total);
  auto* botoes = new QHBoxLayout;
  bt_Imprimir = NovoBotao(TabSheet_Consulta, lista_.NomeImprimir, lista_.TextoImprimir);
  botoes->addWidget(bt_Imprimir);
  if (Botoes) Botoes(botoes);
  botoes->addStretch(1);
  bt_Fechar = NovoBotao(TabSheet_Consulta, lista_.NomeSair, QStringLiteral("&Sair"));
  botoes->addWidget(bt_Fechar);
  consulta_->addLayout(botoes);
  PageControl1->addTab(TabSheet_Consulta, QStringLiteral("Consulta "));
  connect(cb_Todos, &QCheckBox::clicked, this, [this](bool v) { MarcarTodosClick(v); });
  connect(bt_Imprimir, &QPushButton::clicked, this, [this] { ImprimirPedidoClick(); });
  connect(bt_Fechar, &QPushButton::clicked, this, [this] { close(); });
}

QVBoxLayout* TFrmReimpressaoBase::MontaAbaItens() {
  TabSheet_Itens = new QWidget;
  abaItens_ = new QVBoxLayout(TabSheet_Itens);
  Panel_Itens = new QWidget(TabSheet_Itens);
  auto* painel = new QVBoxLayout(Panel_Itens);
  lb_Numero = Rotulo("lb_Numero");
  lb_FormaPag = Rotulo("lb_FormaPag");
  lb_Prazo = Rotulo("lb_Prazo");
  lb_SubTotal = Rotulo("lb_SubTotal");
  lb_Desconto = Rotulo("lb_Desconto");
  lb_TotalAPagar = Rotulo("lb_TotalAPagar");
  lb_Dinheiro = Rotulo("lb_Dinheiro");
  lb_Cheque = Rotulo("lb_Cheque");
  lb_APrazo = Rotulo("lb_APrazo");
  lb_Cartao = Rotulo("lb_Cartao");
  lb_CartaoParcelas = Rotulo("lb_CartaoParcelas");
  return painel;
}

QLabel* TFrmReimpressaoBase::Rotulo(const char* Nome) {
  auto* l = new QLabel(Panel_Itens);
  l->setObjectName(L(Nome));
  return l;
}

// ---- The list ---------------------------------------------------------------------------------------

void TFrmReimpressaoBase::AbreLista(const QString& Condicao, const plat::Params& Parametros, bool Vazia) {
  condicao_ = Condicao;
  parametros_ = Parametros;
  const QString alias = L(lista_.Alias);
  const QString ordem = QStringLiteral(" ORDER BY ") + (alias.isEmpty() ? QString() : alias + QLatin1Char('.')) +
                        L(lista_.Chave) + QStringLiteral(" DESC");
  percorrendo_ = true;
  Tb_PedidoVenda.Close();
  Tb_PedidoVenda.SetFiltered(false);
  Tb_PedidoVenda.SetCommandText(L(lista_.SqlColunas) + L(lista_.SqlOnde) + condicao_ + ordem);
  for (const plat::Param& x : parametros_)
    Tb_PedidoVenda.ParamByName(QString::fromStdString(std::string(x.name))) = x.value;
  totais_->Esquece();
  if (Vazia)
    Tb_PedidoVenda.OpenEmpty();
  else
    Tb_PedidoVenda.Open();
  ListaAberta();
  percorrendo_ = false;
  DepoisDeAbrir();
}

void TFrmReimpressaoBase::ReleLista() {
  Tb_PedidoVenda.CancelUpdates();
  percorrendo_ = true;
  Tb_PedidoVenda.Close();
  totais_->Esquece();
  Tb_PedidoVenda.Open();
  ListaAberta();
  percorrendo_ = false;
}

void TFrmReimpressaoBase::DepoisDeAbrir() {
  grid_Lista->setEnabled(Tb_PedidoVenda.Active() && !Tb_PedidoVenda.IsEmpty());
  MostraDocumento();
  CalculaTotais();
}

void TFrmReimpressaoBase::ReabreLinhas(std::initializer_list<plat::ClientDataSet*> Linhas, const char* Parametro) {
  const plat::Value numero = Tb_PedidoVenda.Active() && !Tb_PedidoVenda.IsEmpty()
                                 ? Tb_PedidoVenda.FieldByName(L(lista_.Chave)).AsValue()
                                 : plat::Value(0);
  for (plat::ClientDataSet* ds : Linhas) {
    ds->Close();
    ds->ParamByName(L(Parametro)) = numero;
    ds->Open();
  }
}

QString TFrmReimpressaoBase::Texto(const char* Campo) const {
  const plat::Field* f = Tb_PedidoVenda.FindField(L(Campo));
  return f ? f->AsString().trimmed() : QString();
}

void TFrmReimpressaoBase::MostraPagamentos(const QString& Tipo) {
  if (Tipo.size() < 2) return;
  const std::tuple<QChar, QLabel*, QString, const char*> paineis[] = {
      {QLatin1Char('D'), lb_Dinheiro, QStringLiteral("VL. DINHEIRO "), "VALOREMDINHEIRO"},
      {QLatin1Char('X'), lb_Cheque, QStringLiteral("VL. CHEQUE "), "VALOREMCHEQUE"},
      {QLatin1Char('N'), lb_APrazo, QStringLiteral("VL. A PRAZO "), "VALOREMNOTA"},
      {QLatin1Char('C'), lb_Cartao, QStringLiteral("VL. CARTÃO "), "VALOREMCARTAO"},
  };
  for (const auto& [letra, rotulo, texto, coluna] : paineis) {
    if (!Tipo.contains(letra)) continue;
    rotulo->setText(texto + FormataMascara(Tb_PedidoVenda.FieldByName(L(coluna)).AsDecimal()));
    rotulo->show();
  }
}

// ---- Totals and marks ------------------------------------------------------------------------------

void TFrmReimpressaoBase::PedeRestoDosTotais(const plat::Value& Ultimo) {
  const QString alias = L(lista_.Alias);
  const QString p = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
  plat::Params parametros = parametros_;
  parametros.push_back({"PULTIMO", Ultimo});
  totais_->pedidoAte = Ultimo;
  totais_->consulta.start(
      *conexao_,
      (QStringLiteral("SELECT SUM(%1VALORCDESC), SUM(IIF(%1IMPRIME = 'S', %1VALORCDESC, 0)) FROM %2").arg(p, L(lista_.Tabela)) +
       (alias.isEmpty() ? QString() : QLatin1Char(' ') + alias) + L(lista_.SqlOnde) + condicao_ +
       QStringLiteral(" AND %1%2 < :PULTIMO").arg(p, L(lista_.Chave)))
          .toStdString(),
      std::move(parametros), this, [this, Ultimo](const plat::Record& t) {
        totais_->restoGeral = t[0].asDecimal();
        totais_->restoMarcado = t[1].asDecimal();
        totais_->ate = Ultimo;
        // The rows read as they are now, with the rest that came.
        CalculaTotais();
      },
      plat::Application::reportError);
}

void TFrmReimpressaoBase::AguardaTotais() { totais_->consulta.wait(); }

void TFrmReimpressaoBase::CalculaTotais() {
  totais_->completos = true;
  totais_->Geral = plat::Decimal();
  totais_->Marcado = plat::Decimal();
  plat::ClientDataSet& l = Tb_PedidoVenda;
  if (l.Active() && !l.IsEmpty()) {
    // The rows read, as they are now (marks not saved yet included); an in-memory filter has no
    // statement of its own, so its rows are all read.
    if (l.Filtered()) l.FetchAll();
    const int valor = l.FieldByName(QStringLiteral("VALORCDESC")).Index();
    const int imprime = l.FieldByName(QStringLiteral("IMPRIME")).Index();
    const int numero = l.FieldByName(L(lista_.Chave)).Index();
    plat::Value ultimo;
    for (int r = 0; r < l.DisplayRowsRead(); ++r) {
      if (l.IsInsertRow(r)) continue;
      const plat::Decimal v = l.DisplayValue(r, valor).asDecimal();
      totais_->Geral += v;
      if (l.DisplayValue(r, imprime).asString().trimmed() == QLatin1String("S")) totais_->Marcado += v;
      ultimo = l.DisplayValue(r, numero);
    }
    // The documents still to read come after the last one read (newest first): their totals by one
    // statement in the background, asked again only when more rows were read; until it is in, the
    // totals show no value.
    if (!l.AllRowsRead() && !ultimo.isNull()) {
      if (totais_->ate == ultimo) {
        totais_->Geral += totais_->restoGeral;
        totais_->Marcado += totais_->restoMarcado;
      } else {
        totais_->completos = false;
        if (!(totais_->pedidoAte == ultimo)) PedeRestoDosTotais(ultimo);
      }
    }
  }
  lb_Total->setText(TextoTotais());
}

QString TFrmReimpressaoBase::TextoTotalGeral() const {
  return totais_->completos ? FormataMascara(totais_->Geral) : QString();
}
QString TFrmReimpressaoBase::TextoTotalMarcado() const {
  return totais_->completos ? FormataMascara(totais_->Marcado) : QString();
}
QString TFrmReimpressaoBase::TextoTotais() const {
  return QStringLiteral("TOTAL GERAL = ") + TextoTotalGeral() +
         QStringLiteral("                  TOTAL DOS PEDIDOS MARCADOS = ") + TextoTotalMarcado();
}

void TFrmReimpressaoBase::DefineNaLista(const char* Campo, const QString& Valor) {
  if (!EstaEditando(Tb_PedidoVenda)) Tb_PedidoVenda.Edit();
  Tb_PedidoVenda.FieldByName(L(Campo)).SetAsString(Valor);
  Tb_PedidoVenda.Post();
}

void TFrmReimpressaoBase::MarcaLinha(bool Marcado) {
  if (!Tb_PedidoVenda.Active() || Tb_PedidoVenda.IsEmpty()) return;
  DefineNaLista("IMPRIME", Marcado ? QStringLiteral("S") : QStringLiteral("N"));
}

void TFrmReimpressaoBase::SomaAoMarcado(const plat::Decimal& Valor) {
  totais_->Marcado += Valor;
  lb_Total->setText(TextoTotais());
}

void TFrmReimpressaoBase::MarcarTodosClick(bool Marcado) {
  if (cb_Todos->isChecked() != Marcado) cb_Todos->setChecked(Marcado);
  if (!Tb_PedidoVenda.Active() || Tb_PedidoVenda.IsEmpty()) {
    CalculaTotais();
    return;
  }
  percorrendo_ = true;
  const auto marca = Tb_PedidoVenda.GetBookmark();
  Tb_PedidoVenda.DisableControls();
  for (Tb_PedidoVenda.First(); !Tb_PedidoVenda.Eof(); Tb_PedidoVenda.Next())
    if ((Texto("IMPRIME") == QLatin1String("S")) != Marcado)
      DefineNaLista("IMPRIME", Marcado ? QStringLiteral("S") : QStringLiteral("N"));
  Tb_PedidoVenda.GotoBookmark(marca);
  Tb_PedidoVenda.EnableControls();
  percorrendo_ = false;
  // Each document counted once, whatever was marked before.
  CalculaTotais();
}

std::vector<plat::ClientDataSet::Bookmark> TFrmReimpressaoBase::LoteParaImprimir() {
  std::vector<plat::ClientDataSet::Bookmark> marcados;
  percorrendo_ = true;
  for (Tb_PedidoVenda.First(); !Tb_PedidoVenda.Eof(); Tb_PedidoVenda.Next())
    if (Texto("IMPRIME") == QLatin1String("S")) marcados.push_back(Tb_PedidoVenda.GetBookmark());
  percorrendo_ = false;
  std::vector<plat::ClientDataSet::Bookmark> lote;
  for (const auto m : marcados) {
    if (!Tb_PedidoVenda.GotoBookmark(m)) continue;
    if (Texto("JAIMPRESSO") == QLatin1String("S") &&
        !plat::AskYesNo(QStringLiteral("O Pedido Nº ") + Texto(lista_.Chave) +
                        QStringLiteral(" já foi impresso!\rDeseja imprimi-lo novamente?"))) {
      MarcaLinha(false);
      continue;
    }
    lote.push_back(m);
  }
  return lote;
}

// ---- Keys ------------------------------------------------------------------------------------------

bool TFrmReimpressaoBase::TeclaDaLista(plat::FormKey& Key, QWidget* Foco, QWidget* UltimaBusca,
                                       std::initializer_list<QWidget*> Caixas) {
  if (Key.key == Qt::Key_F11) {
    Key.handled = true;
    if (bt_Imprimir->isEnabled()) ImprimirPedidoClick();
    return true;
  }
  if (!Key.isEscape()) return false;
  Key.handled = true;
  if (Foco == grid_Lista) {
    if (EstaEditando(Tb_PedidoVenda)) Tb_PedidoVenda.Cancel();
    const QModelIndex i = grid_Lista->currentIndex();
    if (i.isValid() && i.column() > 0)
      grid_Lista->setCurrentIndex(i.siblingAtColumn(i.column() - 1));
    else
      UltimaBusca->setFocus();
  } else if (std::find(Caixas.begin(), Caixas.end(), Foco) != Caixas.end()) {
    selectNext(Foco, false);
  } else if (PageControl1->activePage() == TabSheet_Itens) {
    PageControl1->setActivePage(TabSheet_Consulta);
  } else {
    close();
  }
  return true;
}
