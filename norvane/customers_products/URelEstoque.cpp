/*
 * Runs a family of stock reports in one window, where the member given at construction decides
 * which controls exist and how the first load happens. LocalizarClick validates the date, saves
 * the choices in inicio_, agrupar_ and entradaMenor_, loads Tb_Relatorio and reapplies the product
 * filter. AtualizaTotais then gets the totals from a background statement, or from the rows when a
 * filter is on, and both ways end in MostraTotais. Printing and exporting call AguardaTotais
 * before they read the total texts. In the comparison, CarregaDetalhes follows the current row
 * while the detail panel is open.
 */
#include "norvane/customers_products/URelEstoque.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "norvane/core/UBuscaNaGrade.h"
#include "norvane/core/UCadastroBase.h"
#include "norvane/core/UExportaExcel.h"
#include "norvane/core/USplash.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/customers_products/U_Listagens.h"
#include "norvane/customers_products/U_RelatoriosEstoque.h"
#include "platform/data/Field.h"
#include "platform/sys/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"

namespace {

const QStringList kCodigos{QStringLiteral("CDAPLICACAO"), QStringLiteral("CDFAMILIA"), QStringLiteral("CDGRUPO1"),
                           QStringLiteral("CDGRUPO2"), QStringLiteral("CDGRUPO3")};

// The label of a row's field (the spreadsheet's column header): its title in the member's full grid,
// or the field's own title when the grid does not show it.
QString RotuloDoCampo(TMembroRelEstoque m, const QString& c) {
  // Searches the full column set even when the basic grid is on screen, so a field has the same
  // label in both. Case is ignored here.
  for (const TColunaRelEstoque& col : ColunasGradeRelEstoque(m, false))
    if (col.Campo.compare(c, Qt::CaseInsensitive) == 0) return TituloSemMarca(col.Titulo);
  // Keys are in capitals because the lookup converts the name first: "PesoLiq" becomes "PESOLIQ"
  // and gives "PESO LÍQ.". A name found in neither place is returned unchanged.
  static const std::map<QString, QString> titulos{
      {"APLICACAO", "APLICAÇÃO"}, {"PRECOCUSTO", "PREÇO CUSTO"}, {"PRECOVENDA", "PREÇO VENDA"},
      {"PESOLIQ", "PESO LÍQ."}, {"PESOBRUTO", "PESO UNIT."}, {"PESOTOTAL", "PESO TOTAL"},
      {"ESTOQUEFISCAL", "ESTOQUE FISCAL"}, {"DIFESTOQUE", "DIFERENÇA"}, {"ESTMIN", "EST.MIN"},
      {"ESTIDEAL", "EST.IDEAL"}, {"MARCA", "MARCA"}, {"CDPRODUTO", "CODIGO"}, {"LOCALIZACAO", "LOCALIZAÇÃO"},
      {"FAMILIA", "FAMILIA"}, {"SUBGRUPO", "SUB-GRUPO"}, {"SUBGRUPON2", "SUB-GRUPON2"}};
  const auto it = titulos.find(c.toUpper());
  return it == titulos.end() ? c : it->second;
}

// The flag selects the member's basic set when true and its full set when false; the order of that
// set is kept.
std::vector<plat::GridColumn> ColunasDaGrade(TMembroRelEstoque m, bool basica) {
  std::vector<plat::GridColumn> v;
  for (const TColunaRelEstoque& c : ColunasGradeRelEstoque(m, basica)) v.push_back({c.Campo, 0, c.Titulo});
  return v;
}

// A list of the comparison's detail panel: its caption and grid over the dataset.
plat::DBGrid* ListaDeDetalhe(QWidget* pai, QBoxLayout* l, const char* titulo, const char* nome,
                             plat::ClientDataSet& ds, bool os) {
  auto* coluna = new QVBoxLayout;
  coluna->addWidget(new QLabel(QString::fromUtf8(titulo), pai));
  auto* g = new plat::DBGrid(pai);
  g->setObjectName(QString::fromLatin1(nome));
  g->setDataSource(new plat::DataSource(&ds, pai));
  // Only the first column depends on os. The other five use the same field names, so both
  // statements of SqlVendaATirarNota have to return DATA, FORMAPAGAMENTO, QUANTIDADEITENS,
  // VALORCDESC and NOMECLIENTE.
  g->setColumns({{os ? QStringLiteral("CDORDEMSERVICO") : QStringLiteral("CDPEDIDOVENDA"), 0,
                  os ? QStringLiteral("Nº OS") : QStringLiteral("Nº  PEDIDO")},
                 {QStringLiteral("DATA"), 0, QStringLiteral("DATA")},
                 {QStringLiteral("FORMAPAGAMENTO"), 0, os ? QStringLiteral("FORMA PAG") : QStringLiteral("FORMA PAG.")},
                 {QStringLiteral("QUANTIDADEITENS"), 0, QStringLiteral("QUANT. ITENS")},
                 {QStringLiteral("VALORCDESC"), 0, QStringLiteral("VALOR")},
                 {QStringLiteral("NOMECLIENTE"), 0, QStringLiteral("CLIENTE")}});
  coluna->addWidget(g, 1);
  l->addLayout(coluna, 1);
  return g;
}

const char* const kTituloDetalhes = "   VENDA A TIRAR NOTA";

// Gives an invalid date when the text does not fit the format or the day does not exist, such as
// 31/02/2024; the caller has to test isValid().
QDate LeData(const QString& t) { return QDate::fromString(t.trimmed(), QStringLiteral("dd/MM/yyyy")); }

}  // namespace

// Controls a member does not use stay null (Edit_Data, RB_EntradaMenor, CB_agrupar, Bt_Localizar,
// the detail panel), so the other methods test them before use. The datasets are initialised
// before conexao_, as the class declares them first, and therefore repeat its null test.
TFrmRelEstoque::TFrmRelEstoque(TMembroRelEstoque Membro, plat::Connection* Conexao, QWidget* parent)
    : TFrmListagem(parent),
      Tb_Relatorio(Conexao ? Conexao : &FrmPrincipal->DB_Norvane, QStringLiteral("Tb_Relatorio")),
      Tb_Pedidos(Conexao ? Conexao : &FrmPrincipal->DB_Norvane, QStringLiteral("Tb_Pedidos")),
      Tb_OS(Conexao ? Conexao : &FrmPrincipal->DB_Norvane, QStringLiteral("Tb_OS")),
      conexao_(Conexao ? Conexao : &FrmPrincipal->DB_Norvane),
      membro_(Membro) {
  const TConfigRelEstoque& cfg = ConfigRelEstoque(Membro);
  // Drops the first character of the class name: "TFrmX" gives the object name "FrmX". The form
  // factory is given the full name.
  setObjectName(QString::fromLatin1(cfg.Formulario).mid(1));
  setCaption(Membro == TMembroRelEstoque::ATirarNota ? QStringLiteral("ESTOQUE A TIRAR NOTA")
                                                     : QString::fromUtf8(cfg.TituloImpressao));
  resize(1000, 620);
  // Set before any load, because the searches started at the end of this constructor already use
  // it for the totals text.
  Tonelagem = ClienteEspecifico == QLatin1String("FALGORIVANTERA");
  auto* raiz = new QVBoxLayout(this);
  if (Membro == TMembroRelEstoque::ATirarNota) {
    auto* titulo = new QLabel(QStringLiteral("Comparativo Estoque Fiscal / Real"), this);
    titulo->setObjectName(QStringLiteral("lb_tit"));
    titulo->setAlignment(Qt::AlignCenter);
    raiz->addWidget(titulo);
  }
  auto* barra = new QHBoxLayout;
  if (Membro == TMembroRelEstoque::UltData || Membro == TMembroRelEstoque::ATirarNota) {
    auto* rotulo = new QLabel(Membro == TMembroRelEstoque::ATirarNota ? QStringLiteral("DATA INICIAL")
                                                                       : QStringLiteral("Data"),
                              this);
    barra->addWidget(rotulo);
    // One box serves both members that have a date; only its object name differs. LocalizarClick
    // takes its presence as the sign that a date is required.
    Edit_Data = new QLineEdit(this);
    Edit_Data->setObjectName(Membro == TMembroRelEstoque::ATirarNota ? QStringLiteral("Edit_DataBusInicio")
                                                                      : QStringLiteral("Edit_Data"));
    Edit_Data->setInputMask(QStringLiteral("99/99/9999"));
    barra->addWidget(Edit_Data);
  }
  if (Membro == TMembroRelEstoque::UltData) {
    RB_EntradaMenor = new QRadioButton(QStringLiteral("Entrada Menor"), this);
    RB_EntradaMenor->setObjectName(QStringLiteral("RB_EntradaMenor"));
    // Not kept in a member: Qt makes radio buttons with the same parent exclusive, so
    // RB_EntradaMenor being unchecked already means this choice.
    auto* saida = new QRadioButton(QStringLiteral("Saída Menor"), this);
    saida->setChecked(true);
    barra->addWidget(RB_EntradaMenor);
    barra->addWidget(saida);
  }
  if (cfg.Localizar) {
    Bt_Localizar = NovoBotao(barra, "Bt_Localizar", "Localizar");
    connect(Bt_Localizar, &QPushButton::clicked, this, [this] { LocalizarClick(); });
  }
  Bt_Filtro = NovoBotao(barra, "Bt_Filtro", "Filtro");
  Bt_Imprimir = NovoBotao(barra, "Bt_Imprimir", "Imprimir");
  Bt_Exportar = NovoBotao(barra, "Bt_Exportar", "Exportar");
  barra->addStretch(1);
  Bt_Sair = NovoBotao(barra, "Bt_Sair", "&Sair");
  raiz->addLayout(barra);
  auto* painel = new QHBoxLayout;
  pn_filtro = new QLabel(this);
  pn_filtro->setObjectName(QStringLiteral("pn_filtro"));
  painel->addWidget(pn_filtro, 1);
  if (cfg.Localizar) {
    CB_agrupar = new QCheckBox(QStringLiteral("Agrupar Produtos"), this);
    CB_agrupar->setObjectName(QStringLiteral("CB_agrupar"));
    painel->addWidget(CB_agrupar);
  }
  raiz->addLayout(painel);

  // Both grids share one data source, so they show the same rows and current record whichever of
  // them is visible.
  auto* fonte = new plat::DataSource(&Tb_Relatorio, this);
  GRID = new plat::DBGrid(this);
  GRID->setObjectName(QStringLiteral("GRID"));
  GRID->setDataSource(fonte);
  GRID->setColumns(ColunasDaGrade(Membro, false));
  Grid1 = new plat::DBGrid(this);
  Grid1->setObjectName(QStringLiteral("Grid1"));
  Grid1->setDataSource(fonte);
  Grid1->setColumns(ColunasDaGrade(Membro, true));
  // The basic grid is never used for the comparison. FrmPrincipal may be null when a connection
  // was passed in, and the full grid is then shown without reading the setting.
  const bool basicas = Membro != TMembroRelEstoque::ATirarNota && FrmPrincipal &&
                       FrmPrincipal->LeConfigUsa(QStringLiteral("Relatorios_estoque_Grids_Basicas")) == QLatin1String("S");
  grade_ = basicas ? Grid1 : GRID;
  GRID->setVisible(!basicas);
  Grid1->setVisible(basicas);
  if (basicas) raiz->addWidget(GRID);
  // The search helper receives the visible grid. The other one is added to the layout directly,
  // where Qt gives a hidden widget no space.
  MontaGradeDeBusca(raiz, basicas ? Grid1 : GRID, pn_filtro);
  if (!basicas) raiz->addWidget(Grid1);
  if (Membro == TMembroRelEstoque::ATirarNota) {
    pn_detalhes = new QWidget(this);
    pn_detalhes->setObjectName(QStringLiteral("pn_detalhes"));
    auto* painelDetalhes = new QVBoxLayout(pn_detalhes);
    painelDetalhes->setContentsMargins(0, 0, 0, 0);
    pn_tit = new QPushButton(pn_detalhes);
    pn_tit->setObjectName(QStringLiteral("pn_tit"));
    pn_tit->setFlat(true);
    pn_tit->setFixedHeight(20);
    painelDetalhes->addWidget(pn_tit);
    auto* listas = listasDetalhes_ = new QWidget(pn_detalhes);
    listas->setObjectName(QStringLiteral("pn_listas"));
    auto* l = new QHBoxLayout(listas);
    l->setContentsMargins(0, 0, 0, 0);
    Grid_Pedidos = ListaDeDetalhe(listas, l, "PEDIDOS", "Grid_Pedidos", Tb_Pedidos, false);
    Grid_OS = ListaDeDetalhe(listas, l, "OS", "Grid_OS", Tb_OS, true);
    painelDetalhes->addWidget(listas, 1);
    raiz->addWidget(pn_detalhes);
    connect(pn_tit, &QPushButton::clicked, this, [this] { pn_titClick(); });
    // Collapsed at opening.
    detalhesAbertos_ = true;
    // pn_titClick inverts the flag, so setting it to true first makes this call collapse the
    // panel. Height, title and alignment are thus set by the same code as a click, and no detail
    // list is read.
    pn_titClick();
    // Moving to another row reloads the details only while the panel is open. The ControlsDisabled
    // test prevents two queries per row when code walks the list with its controls disabled.
    Tb_Relatorio.AfterScroll = [this](plat::ClientDataSet& ds) {
      if (detalhesAbertos_ && !ds.ControlsDisabled()) CarregaDetalhes();
    };
  }
  Pn_total = new QLabel(this);
  Pn_total->setObjectName(QStringLiteral("Pn_total"));
  raiz->addWidget(Pn_total);
  connect(Bt_Filtro, &QPushButton::clicked, this, [this] { FiltroClick(); });
  LigaBotoes(Bt_Imprimir, Bt_Exportar, Bt_Sair);
  // With an input mask, Qt emits returnPressed only once the input is complete, so Enter on a
  // half-typed date does nothing.
  if (Edit_Data)
    connect(Edit_Data, &QLineEdit::returnPressed, this, [this] { LocalizarClick(); });
  AplicaSkin(this);

  // The members without "Localizar" load at once; "Data Alteração" from today minus 30 days; the
  // comparison from the last stock count whose Sintegra inventory was generated (empty without one).
  if (Membro == TMembroRelEstoque::UltData) {
    // Written in dd/MM/yyyy because LocalizarClick reads the date back from the box through
    // LeData. On 15/03/2024 the box starts at 14/02/2024.
    Edit_Data->setText(plat::Clock::Date().addDays(-30).toString(QStringLiteral("dd/MM/yyyy")));
    LocalizarClick();
  } else if (Membro == TMembroRelEstoque::ATirarNota) {
    const QDate inicio = InicioComparativoEstoque(*conexao_);
    if (inicio.isValid()) {
      Edit_Data->setText(inicio.toString(QStringLiteral("dd/MM/yyyy")));
      LocalizarClick();
    }
  } else if (!cfg.Localizar) {
    LocalizarClick();
  }
}

TFrmRelEstoque::~TFrmRelEstoque() {
  // The callback of the totals writes to this window and its label, so the statement is cancelled
  // before the widgets go.
  totais_.cancel();
  // The handler uses Tb_Pedidos and Tb_OS, which are destroyed before Tb_Relatorio because they
  // are declared after it.
  Tb_Relatorio.AfterScroll = nullptr;
  for (QObject* c : children())
    if (c->isWidgetType()) delete c;
}

// The date is checked before anything is stored or loaded, so a refused search keeps the previous
// list together with the choices that produced it.
bool TFrmRelEstoque::LocalizarClick() {
  TParametrosRelEstoque p;
  p.Agrupar = CB_agrupar && CB_agrupar->isChecked();
  if (Edit_Data) {
    const QString texto = Edit_Data->text();
    // The mask keeps its slashes in the text, so an untouched box reads "//" and not empty.
    // Removing them separates a missing date from an invalid one, which has its own message.
    if (QString(texto).remove(QLatin1Char('/')).trimmed().isEmpty()) {
      plat::ShowWarning(QStringLiteral("Digite a Data"));
      return false;
    }
    p.Data = LeData(texto);
    if (!p.Data.isValid()) {
      plat::ShowWarning(QStringLiteral("Data inválida!"));
      return false;
    }
    p.EntradaMenor = RB_EntradaMenor && RB_EntradaMenor->isChecked();
  }
  // Saved because the totals statement and the detail lists run later and must match the loaded
  // list, while the user may already have changed the controls. Members without a date box store a
  // null date.
  inicio_ = p.Data;
  agrupar_ = p.Agrupar;
  entradaMenor_ = p.EntradaMenor;
  // The comparison reads its sums behind the wait box.
  struct TEspera {
    bool ativa;
    // Closing the box in a destructor covers every way out, including an exception during the
    // load. It stays up until the method ends, so it also covers the totals call and the detail
    // lists.
    ~TEspera() {
      if (ativa) FechaSplash();
    }
  } espera{membro_ == TMembroRelEstoque::ATirarNota};
  if (espera.ativa) MostraSplash(QStringLiteral("Aguarde ..."));
  CarregaRelEstoque(Tb_Relatorio, membro_, p);
  // A new load keeps the filter chosen earlier. This has to come before AtualizaTotais, which
  // picks its way of summing by whether the list is filtered.
  AplicaFiltroProdutoNaLista(Tb_Relatorio, FiltroProduto);
  for (int i = 0; i < Tb_Relatorio.FieldCount(); ++i) {
    plat::Field& f = Tb_Relatorio.Fields(i);
    f.SetDisplayLabel(RotuloDoCampo(membro_, f.FieldName()));
    // Case matters in this test, unlike in the label lookup: PRECOCUSTO and PRECOVENDA match the
    // prefix and show two decimals, as VALORCOMPRA does.
    if (f.FieldName().startsWith(QLatin1String("PRECO")) || f.FieldName() == QLatin1String("VALORCOMPRA"))
      f.SetDisplayFormat(QStringLiteral(",0.00"));
  }
  AtualizaTotais();
  // CarregaDetalhes compares with a product code or 0, so -1 forces a new read even when the same
  // product is current; the start date may have changed.
  produtoDetalhes_ = -1;
  if (detalhesAbertos_) CarregaDetalhes();
  return true;
}

void TFrmRelEstoque::pn_titClick() {
  detalhesAbertos_ = !detalhesAbertos_;
  pn_detalhes->setFixedHeight(detalhesAbertos_ ? 211 : 20);
  listasDetalhes_->setVisible(detalhesAbertos_);
  pn_tit->setText(detalhesAbertos_ ? QString::fromUtf8(kTituloDetalhes)
                                   : QString::fromUtf8(kTituloDetalhes) + QStringLiteral(" ««"));
  pn_tit->setStyleSheet(detalhesAbertos_ ? QStringLiteral("text-align: center;") : QStringLiteral("text-align: left;"));
  if (detalhesAbertos_) {
    // Expanding rereads the lists even if the product is the one loaded before the panel was
    // collapsed.
    produtoDetalhes_ = -1;
    CarregaDetalhes();
  }
}

// The lists of the current product, read again only when the product changed since the last read.
void TFrmRelEstoque::CarregaDetalhes() {
  // 0 stands for no current row. The field is read only when the list is open and has rows.
  const int produto = Tb_Relatorio.Active() && !Tb_Relatorio.IsEmpty()
                          ? Tb_Relatorio.FieldByName(QStringLiteral("CDPRODUTO")).AsInteger()
                          : 0;
  if (produto == produtoDetalhes_) return;
  produtoDetalhes_ = produto;
  for (plat::ClientDataSet* ds : {&Tb_Pedidos, &Tb_OS}) {
    ds->Close();
    // Without a product both lists are left closed, so the rows of the previous product disappear.
    if (produto == 0) continue;
    ds->SetCommandText(SqlVendaATirarNota(ds == &Tb_OS));
    // The loop sets the same two parameters for orders and service orders, so both statements must
    // contain PCDPRODUTO and PDATA.
    ds->ParamByName(QStringLiteral("PCDPRODUTO")) = produto;
    ds->ParamByName(QStringLiteral("PDATA")) = inicio_;
    ds->Open();
    ds->FieldByName(QStringLiteral("VALORCDESC")).SetDisplayFormat(QStringLiteral(",0.00"));
    ds->FieldByName(QStringLiteral("DATA")).SetDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  }
}

void TFrmRelEstoque::AtualizaTotais() {
  const TConfigRelEstoque& cfg = ConfigRelEstoque(membro_);
  if (cfg.Totais == TTotaisRelEstoque::Nenhum) return;
  // An earlier statement is dropped first, so its late result cannot replace the totals of the new
  // list, and the flag is cleared so that AguardaTotais does not wait for it.
  totais_.cancel();
  totaisEmFalta_ = false;
  // Without an in-memory filter the totals come from their own statement, so the list reads only
  // the rows it shows; it runs in the background, the panel showing its captions with no values
  // until it is in. A filter has no statement and its rows are summed as they are read.
  if (Tb_Relatorio.Active() && !Tb_Relatorio.Filtered()) {
    totaisEmFalta_ = true;
    // Uses the choices saved by LocalizarClick rather than the controls, so the sums cover the
    // same rows as the list on screen.
    const auto [sql, params] = SqlSomasRelEstoque(membro_, {agrupar_, inicio_, entradaMenor_});
    totais_.start(*conexao_, sql, params, this,
                  [this](const plat::Record& r) { MostraTotais(SomasDoRegistroRelEstoque(membro_, r)); },
                  plat::Application::reportError, Tb_Relatorio.ReadMoment());
    // Emptied so that the totals of the previous list cannot be shown or printed as those of the
    // new one.
    textoTotais_ = resumoImpressao_ = QString();
    Pn_total->setText(TextoTotaisRelEstoque(membro_, Tonelagem));
    return;
  }
  // Reached with a filter on or with the list closed. The sum is made at once, so nothing is
  // pending on return.
  MostraTotais(CalculaTotais(Tb_Relatorio, membro_));
}

// Both ways of summing end here, and clearing the flag is what tells AguardaTotais that the texts
// are ready.
void TFrmRelEstoque::MostraTotais(const TSomasRelEstoque& somas) {
  totaisEmFalta_ = false;
  textoTotais_ = TextoTotaisRelEstoque(membro_, somas, Tonelagem);
  Pn_total->setText(textoTotais_);
  // The printout's summary: the totals text, or for the simplified table its two sums.
  resumoImpressao_ = membro_ == TMembroRelEstoque::Simplificado
                         ? QStringLiteral("TOTAIS:    ") + NumeroSimplesRelEstoque(somas.Estoque) +
                               QStringLiteral("    ") + NumeroSimplesRelEstoque(somas.PesoTotal)
                         : textoTotais_;
}

// Returns at once when no statement is pending, as with a filtered list or a member that has no
// totals.
void TFrmRelEstoque::AguardaTotais() {
  if (totaisEmFalta_) totais_.wait();
}

// A changed filter changes the rows to be summed, and may also move the totals between the
// background statement and the sum in memory. If the choice returns false, the present totals
// stand.
void TFrmRelEstoque::FiltroClick() {
  if (EscolheFiltroProduto(*conexao_, Tb_Relatorio, FiltroProduto, TextoFiltroProduto, pn_filtro)) AtualizaTotais();
}

void TFrmRelEstoque::ImprimirClick() {
  const TConfigRelEstoque& cfg = ConfigRelEstoque(membro_);
  if (!TemLinhas(QString::fromUtf8(cfg.MensagemSemLinhas))) return;
  TRelatorioListagem r;
  r.Empresa = RazaoSocialEmpresa(*conexao_);
  r.Titulo = QString::fromUtf8(cfg.TituloImpressao);
  r.Subtitulos << pn_filtro->text();
  if (membro_ == TMembroRelEstoque::UltData)
    r.Subtitulos << QStringLiteral("DT MOVIMENTAÇÃO <  ") + Edit_Data->text();
  r.Paisagem = cfg.Paisagem;
  r.TamanhoFonte = 7;
  r.Colunas = ColunasImpressaoRelEstoque(membro_, ClienteEspecifico == QLatin1String("QUELA_MOTI"));
  // Must come before the summary is read, since resumoImpressao_ is empty while the background
  // statement is running.
  AguardaTotais();
  r.Fechamento = resumoImpressao_;
  MostraImpressao(MontaRelatorioListagem(r, Tb_Relatorio), QString::fromUtf8(cfg.TituloImpressao), false, this);
}

QStringList TFrmRelEstoque::CabecalhoExportacao() const {
  // The day of the export, not the date the report was searched with.
  return {QStringLiteral("Data: ") + plat::Clock::Date().toString(QStringLiteral("dd/MM/yyyy")),
          QStringLiteral("Filtro: ") + pn_filtro->text()};
}

void TFrmRelEstoque::ExportarClick() {
  if (!TemLinhas(QStringLiteral("Não Existe Itens para Exportar!"))) return;
  const TConfigRelEstoque& cfg = ConfigRelEstoque(membro_);
  const QStringList cabecalho = CabecalhoExportacao();
  QStringList rodape;
  AguardaTotais();
  // Only this member exports its totals, so the footer has one line or none. The text is read
  // after the wait because it is empty until the totals arrive.
  if (membro_ == TMembroRelEstoque::PrecoCustoVenda) rodape << textoTotais_;
  ExportaExcel(Tb_Relatorio, cfg.ColunasExportacao, QString::fromUtf8(cfg.TituloExportacao), cabecalho,
               int(cabecalho.size()), rodape, int(rodape.size()));
}

// Returns the grid chosen in the constructor, so the search works on the columns the user sees.
plat::DataGrid* TFrmRelEstoque::GradeDaBusca() const { return grade_; }


void RegistraRelatoriosEstoque() {
  for (const TConfigRelEstoque& c : MembrosRelEstoque()) {
    const TMembroRelEstoque m = c.Membro;
    // The member is captured by value because the lambda outlives the loop. It passes no
    // connection, so FrmPrincipal must exist by the time the factory creates the window.
    RegistraFormulario(QString::fromLatin1(c.Formulario), [m] { return new TFrmRelEstoque(m); });
  }
}

namespace {
// The comma expression runs the registration during static initialisation; the constant's value
// carries no information.
const bool kRegistrados = (RegistraRelatoriosEstoque(), true);
}
