#include "norvane/sales/UReimpressaoBase.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>
#include <unordered_map>

#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/sales/U_ImpressaoPedido.h"
#include "norvane/sales/U_TelasVenda.h"
#include "platform/data/Decimal.h"
#include "platform/db/BackgroundQuery.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Application.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Progress.h"

namespace {
QString L(const char* t) { return QString::fromLatin1(t); }
}  // namespace

struct TFrmReimpressaoBase::Totais {
  plat::Decimal Geral;
  plat::Decimal Marcado;
  // The sums of the whole list as it was read (the moment of its rows: ClientDataSet::ReadMoment):
  // every document, the marked ones and how many are marked, by one statement in the background
  // (again on the window's connection when it fails there); until it is in the totals show no
  // value (completos false, also when it failed on both).
  bool temSomas = false, pedidas = false;
  plat::Decimal somaGeral, somaMarcada;
  std::int64_t quantasMarcadas = 0;
  bool completos = true;
  // "Marcar/Desmarcar Todos": the mark every document of the list has now (the rows not read yet
  // get it as they are read), unless changed one by one afterwards.
  std::optional<bool> marcaGeral;
  // Documents whose mark was changed one by one since the list was read (or since the mark of all):
  // their value, the mark they had then and the one they have now.
  struct Mudanca {
    plat::Decimal valor;
    bool antes = false, agora = false;
  };
  std::unordered_map<QString, Mudanca> mudadas;
  // Rows read that came marked from the database (to know whether marked documents remain unread).
  std::int64_t marcadasLidas = 0;
  plat::BackgroundQuery consulta;
  // A new list: what the statement brought for the old one no longer counts.
  void Esquece() {
    consulta.cancel();
    temSomas = pedidas = false;
    marcaGeral.reset();
    mudadas.clear();
    marcadasLidas = 0;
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
  // An edit given up: the mark is as it was.
  Tb_PedidoVenda.AfterCancel = [this](plat::ClientDataSet&) {
    if (percorrendo_ || Tb_PedidoVenda.IsEmpty()) return;
    const auto m = totais_->mudadas.find(Texto(lista_.Chave));
    if (m != totais_->mudadas.end()) m->second.agora = Texto("IMPRIME") == QLatin1String("S");
    CalculaTotais();
  };
  // Each row as it comes from the database: counted when it comes marked, and given the mark of
  // all when there is one.
  Tb_PedidoVenda.OnRowRead = [this](std::vector<plat::Value>& v) {
    const plat::Field* f = Tb_PedidoVenda.FindField(QStringLiteral("IMPRIME"));
    if (!f || f->IsCalculated() || f->IsLookup() || std::size_t(f->Index()) >= v.size()) return;
    plat::Value& marca = v[std::size_t(f->Index())];
    if (marca.asString().trimmed() == QLatin1String("S")) ++totais_->marcadasLidas;
    if (totais_->marcaGeral) marca = plat::Value(*totais_->marcaGeral ? QStringLiteral("S") : QStringLiteral("N"));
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
  ordem_ = QStringLiteral(" ORDER BY ") + (alias.isEmpty() ? QString() : alias + QLatin1Char('.')) +
           L(lista_.Chave) + QStringLiteral(" DESC");
  const QString& ordem = ordem_;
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

void TFrmReimpressaoBase::OrdenaPelaColuna(const QString& Campo) {
  const plat::Field* f = Tb_PedidoVenda.FindField(Campo);
  if (!f || !Tb_PedidoVenda.Active()) return;
  if (f->IsCalculated() || f->IsLookup()) {
    plat::ShowWarning(QStringLiteral("Não é possível ordenar por esta Coluna!"));
    return;
  }
  // Asked of the database: the list read again in the column's order (its position in the select
  // list), newest first among equals; the rows read and the marks given one by one stay as saved.
  const QString alias = L(lista_.Alias);
  ordem_ = QStringLiteral(" ORDER BY ") + QString::number(f->Index() + 1) + QStringLiteral(", ") +
           (alias.isEmpty() ? QString() : alias + QLatin1Char('.')) + L(lista_.Chave) + QStringLiteral(" DESC");
  Tb_PedidoVenda.SetCommandText(L(lista_.SqlColunas) + L(lista_.SqlOnde) + condicao_ + ordem_);
  for (const plat::Param& x : parametros_)
    Tb_PedidoVenda.ParamByName(QString::fromStdString(std::string(x.name))) = x.value;
  percorrendo_ = true;
  Tb_PedidoVenda.Close();
  totais_->Esquece();
  Tb_PedidoVenda.Open();
  ListaAberta();
  percorrendo_ = false;
  DepoisDeAbrir();
}

void TFrmReimpressaoBase::DepoisDeAbrir() {
  grid_Lista->setEnabled(Tb_PedidoVenda.Active() && !Tb_PedidoVenda.IsEmpty());
  // A mark ticked in the grid counts at once, before the row is left.
  if (plat::Field* f = Tb_PedidoVenda.Active() ? Tb_PedidoVenda.FindField(QStringLiteral("IMPRIME")) : nullptr)
    f->OnChange = [this](plat::Field& m) {
      if (percorrendo_ || Tb_PedidoVenda.IsEmpty()) return;
      MarcaMudou(m.AsString().trimmed() == QLatin1String("S"), m.OldValue().asString().trimmed() == QLatin1String("S"));
      CalculaTotais();
    };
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

void TFrmReimpressaoBase::PedeSomas() {
  const QString alias = L(lista_.Alias);
  const QString p = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
  totais_->pedidas = true;
  totais_->consulta.start(
      *conexao_,
      (QStringLiteral("SELECT SUM(%1VALORCDESC), SUM(IIF(%1IMPRIME = 'S', %1VALORCDESC, 0)), "
                      "SUM(IIF(%1IMPRIME = 'S', 1, 0)) FROM %2")
           .arg(p, L(lista_.Tabela)) +
       (alias.isEmpty() ? QString() : QLatin1Char(' ') + alias) + L(lista_.SqlOnde) + condicao_)
          .toStdString(),
      parametros_, this,
      [this](const plat::Record& t) {
        totais_->somaGeral = t[0].asDecimal();
        totais_->somaMarcada = t[1].asDecimal();
        totais_->quantasMarcadas = t[2].isNull() ? 0 : t[2].asInt();
        totais_->temSomas = true;
        CalculaTotais();
      },
      plat::Application::reportError, Tb_PedidoVenda.ReadMoment());
}

void TFrmReimpressaoBase::AguardaTotais() { totais_->consulta.wait(); }

void TFrmReimpressaoBase::MarcaMudou(bool Agora, bool Antes) {
  const QString chave = Texto(lista_.Chave);
  auto it = totais_->mudadas.find(chave);
  if (it == totais_->mudadas.end()) {
    Totais::Mudanca m;
    m.valor = Tb_PedidoVenda.FieldByName(QStringLiteral("VALORCDESC")).AsDecimal();
    m.antes = totais_->marcaGeral ? *totais_->marcaGeral : Antes;
    it = totais_->mudadas.emplace(chave, m).first;
  }
  it->second.agora = Agora;
}

void TFrmReimpressaoBase::CalculaTotais() {
  totais_->completos = true;
  totais_->Geral = plat::Decimal();
  totais_->Marcado = plat::Decimal();
  plat::ClientDataSet& l = Tb_PedidoVenda;
  if (l.Active() && !l.IsEmpty()) {
    if (l.Filtered() || l.AllRowsRead()) {
      // Every row is in memory (an in-memory filter has no statement of its own, so its rows are
      // all read): the rows as they are now, marks not saved yet included.
      if (l.Filtered()) l.FetchAll();
      const int valor = l.FieldByName(QStringLiteral("VALORCDESC")).Index();
      const int imprime = l.FieldByName(QStringLiteral("IMPRIME")).Index();
      for (int r = 0; r < l.DisplayRowsRead(); ++r) {
        if (l.IsInsertRow(r)) continue;
        const plat::Decimal v = l.DisplayValue(r, valor).asDecimal();
        totais_->Geral += v;
        if (l.DisplayValue(r, imprime).asString().trimmed() == QLatin1String("S")) totais_->Marcado += v;
      }
    } else if (!totais_->temSomas) {
      // Rows still to read: the sums of the whole list as it was read come from their statement.
      totais_->completos = false;
      if (!totais_->pedidas) PedeSomas();
    } else {
      // The list as it was read, with the marks changed since: no row needs to be read for it.
      totais_->Geral = totais_->somaGeral;
      totais_->Marcado = totais_->marcaGeral ? (*totais_->marcaGeral ? totais_->somaGeral : plat::Decimal())
                                             : totais_->somaMarcada;
      for (const auto& [chave, m] : totais_->mudadas) {
        if (m.agora == m.antes) continue;
        if (m.agora)
          totais_->Marcado += m.valor;
        else
          totais_->Marcado -= m.valor;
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
  // The rows read get the mark here; the rows not read yet get it as they are read, so the list is
  // not read for it. Each document counted once, whatever was marked before.
  if (EstaEditando(Tb_PedidoVenda)) Tb_PedidoVenda.Post();
  totais_->marcaGeral = Marcado;
  totais_->mudadas.clear();
  percorrendo_ = true;
  const auto marca = Tb_PedidoVenda.GetBookmark();
  Tb_PedidoVenda.DisableControls();
  const int imprime = Tb_PedidoVenda.FieldByName(QStringLiteral("IMPRIME")).Index();
  const int lidas = Tb_PedidoVenda.DisplayRowsRead();
  for (int r = 0; r < lidas; ++r) {
    if ((Tb_PedidoVenda.DisplayValue(r, imprime).asString().trimmed() == QLatin1String("S")) == Marcado) continue;
    Tb_PedidoVenda.GotoDisplayRow(r);
    DefineNaLista("IMPRIME", Marcado ? QStringLiteral("S") : QStringLiteral("N"));
  }
  Tb_PedidoVenda.GotoBookmark(marca);
  Tb_PedidoVenda.EnableControls();
  percorrendo_ = false;
  CalculaTotais();
}

bool TFrmReimpressaoBase::DesmarcaOsNaoLidos() {
  if (!Tb_PedidoVenda.Active() || Tb_PedidoVenda.AllRowsRead()) return true;
  // The documents of the list not read yet lose their stored marks in one statement (those read
  // were saved with the list).
  const QString alias = L(lista_.Alias);
  const QString p = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
  try {
    plat::TransactionScope t(*conexao_);
    conexao_->execute((QStringLiteral("UPDATE %1").arg(L(lista_.Tabela)) + (alias.isEmpty() ? QString() : QLatin1Char(' ') + alias) +
                       QStringLiteral(" SET IMPRIME = 'N'") + L(lista_.SqlOnde) + condicao_ +
                       QStringLiteral(" AND %1IMPRIME = 'S'").arg(p))
                          .toStdString(),
                      parametros_);
    t.commit();
    return true;
  } catch (const plat::DbError& e) {
    plat::ShowError(QString::fromUtf8(e.what()));
    return false;
  }
}

bool TFrmReimpressaoBase::HaMarcadasPorLer() const {
  const plat::ClientDataSet& l = Tb_PedidoVenda;
  if (!l.Active() || l.AllRowsRead()) return false;
  if (totais_->marcaGeral) return *totais_->marcaGeral;
  // Without a mark of all, the rows not read yet are marked only as stored: the whole list's count
  // of them against those already read.
  if (!totais_->temSomas) totais_->consulta.wait();
  return !totais_->temSomas || totais_->quantasMarcadas > totais_->marcadasLidas;
}

std::vector<plat::ClientDataSet::Bookmark> TFrmReimpressaoBase::LoteParaImprimir() {
  std::vector<plat::ClientDataSet::Bookmark> marcados;
  plat::ClientDataSet& l = Tb_PedidoVenda;
  if (EstaEditando(l)) l.Post();
  percorrendo_ = true;
  const int imprime = l.FieldByName(QStringLiteral("IMPRIME")).Index();
  const auto atual = l.GetBookmark();
  // The marked documents among the rows read; the rest of the list is read only while marked
  // documents remain in it (a mark of all, or marks stored before), past a second with a progress
  // box that can stop it.
  plat::Progress progresso(this, QStringLiteral("Procurando os pedidos marcados ..."));
  bool parar = false;
  for (int r = 0;; ++r) {
    if (r >= l.DisplayRowsRead()) {
      if (parar || !HaMarcadasPorLer() || !progresso.step(r)) break;
      l.DisableControls();
      const int novas = l.FetchMore();
      l.EnableControls();
      if (novas <= 0 && r >= l.DisplayRowsRead()) break;
    }
    if (r >= l.DisplayRowsRead()) break;
    if (l.IsInsertRow(r)) continue;
    if (l.DisplayValue(r, imprime).asString().trimmed() != QLatin1String("S")) continue;
    l.GotoDisplayRow(r);
    marcados.push_back(l.GetBookmark());
  }
  l.GotoBookmark(atual);
  percorrendo_ = false;
  std::vector<plat::ClientDataSet::Bookmark> lote;
  for (const auto m : marcados) {
    if (!l.GotoBookmark(m)) continue;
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
