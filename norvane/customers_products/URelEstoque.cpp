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
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/customers_products/U_Listagens.h"
#include "norvane/customers_products/U_RelatoriosEstoque.h"
#include "platform/data/Field.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"

namespace {

const QStringList kCodigos{QStringLiteral("CDAPLICACAO"), QStringLiteral("CDFAMILIA"), QStringLiteral("CDGRUPO1"),
                           QStringLiteral("CDGRUPO2"), QStringLiteral("CDGRUPO3")};

// The column titles of the rows' fields; "*" marks a column searched by a title click.
QString TituloDoCampo(TMembroRelEstoque m, const QString& c) {
  static const std::map<QString, QString> titulos{
      {"NUMORIGINAL", "N. ORIGINAL *"}, {"CDPRODUTO", "CODIGO *"}, {"DESCRICAO", "PRODUTO *"},
      {"UNIDADE", "UNIDADE *"}, {"ESTOQUE", "ESTOQUE *"}, {"ESTMIN", "EST.MIN *"}, {"ESTIDEAL", "EST.IDEAL"},
      {"ULTDTENT", "ULT DT ENT *"}, {"ULTDTSAIDA", "ULT DT SAIDA *"}, {"FAMILIA", "FAMILIA"}, {"GRUPO", "GRUPO"},
      {"SUBGRUPO", "SUB-GRUPO"}, {"SUBGRUPON2", "SUB-GRUPON2"}, {"APLICACAO", "APLICAÇÃO"},
      {"LOCALIZACAO", "LOCALIZAÇÃO"}, {"MARCA", "MARCA"}, {"PRECOCUSTO", "PREÇO CUSTO *"},
      {"PRECOVENDA", "PREÇO VENDA *"}, {"PRECOMINIMO", "PREÇO MINIMO *"}, {"VALORCOMPRA", "VALOR DE COMPRA"},
      {"PRECOMINIMOHBL", "PREÇO MINIMO HBL"}, {"DESCONTOCLIENTEHBL", "DESCONTO CLIENTE HBL"},
      {"FORNECEDOR", "FORNECEDOR *"}, {"PESOLIQ", "PESO LÍQ."}, {"PESOBRUTO", "PESO UNIT."},
      {"PESOTOTAL", "PESO TOTAL *"}, {"ESTOQUEFISCAL", "ESTOQUE FISCAL"}, {"DIFESTOQUE", "DIFERENÇA"},
      {"ESTOQUEPREVISTO", "ESTOQUE DISP *"}, {"ESTMEDIO", "EST. MÉDIO *"}, {"ESTAEMITIRNOTA", "EST EMITIR NOTA *"},
      {"ESTAEMITIRNOTA_PEDAVISTA", "EST EMITIR NOTA (A VISTA) *"}};
  if (m == TMembroRelEstoque::ATirarNota && c == QLatin1String("ESTOQUE")) return QStringLiteral("ESTOQUE FISCAL *");
  if (m == TMembroRelEstoque::Todos && c == QLatin1String("ESTOQUE")) return QStringLiteral("ESTOQUE DISP *");
  const auto it = titulos.find(c.toUpper());
  return it == titulos.end() ? c : it->second;
}

// The fields of the basic grid: the identifying and stock columns, the member's prices and weights,
// group, location and brand.
bool NaGradeBasica(const QString& c) {
  static const QStringList fora{QStringLiteral("FAMILIA"), QStringLiteral("SUBGRUPO"), QStringLiteral("SUBGRUPON2"),
                                QStringLiteral("APLICACAO")};
  return !fora.contains(c);
}

QDate LeData(const QString& t) { return QDate::fromString(t.trimmed(), QStringLiteral("dd/MM/yyyy")); }

}  // namespace

TFrmRelEstoque::TFrmRelEstoque(TMembroRelEstoque Membro, plat::Connection* Conexao, QWidget* parent)
    : TFrmListagem(parent),
      Tb_Relatorio(Conexao ? Conexao : &FrmPrincipal->DB_Norvane, QStringLiteral("Tb_Relatorio")),
      conexao_(Conexao ? Conexao : &FrmPrincipal->DB_Norvane),
      membro_(Membro) {
  const TConfigRelEstoque& cfg = ConfigRelEstoque(Membro);
  setObjectName(QString::fromLatin1(cfg.Formulario).mid(1));
  setCaption(Membro == TMembroRelEstoque::ATirarNota ? QStringLiteral("ESTOQUE A TIRAR NOTA")
                                                     : QString::fromUtf8(cfg.TituloImpressao));
  resize(1000, 620);
  Tonelagem = ClienteEspecifico == QLatin1String("FALGORIVANTERA");
  auto* raiz = new QVBoxLayout(this);
  auto* barra = new QHBoxLayout;
  if (Membro == TMembroRelEstoque::UltData || Membro == TMembroRelEstoque::ATirarNota) {
    auto* rotulo = new QLabel(Membro == TMembroRelEstoque::ATirarNota ? QStringLiteral("DATA INICIAL")
                                                                       : QStringLiteral("Data"),
                              this);
    barra->addWidget(rotulo);
    Edit_Data = new QLineEdit(this);
    Edit_Data->setObjectName(Membro == TMembroRelEstoque::ATirarNota ? QStringLiteral("Edit_DataBusInicio")
                                                                      : QStringLiteral("Edit_Data"));
    Edit_Data->setInputMask(QStringLiteral("99/99/9999"));
    barra->addWidget(Edit_Data);
  }
  if (Membro == TMembroRelEstoque::UltData) {
    RB_EntradaMenor = new QRadioButton(QStringLiteral("Entrada Menor"), this);
    RB_EntradaMenor->setObjectName(QStringLiteral("RB_EntradaMenor"));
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

  std::vector<plat::GridColumn> completa, basica;
  for (const QString& c : CamposRelEstoque(Membro)) {
    if (kCodigos.contains(c)) continue;
    completa.push_back({c.toUpper(), 0, TituloDoCampo(Membro, c)});
    if (NaGradeBasica(c)) basica.push_back({c.toUpper(), 0, TituloDoCampo(Membro, c)});
  }
  auto* fonte = new plat::DataSource(&Tb_Relatorio, this);
  GRID = new plat::DBGrid(this);
  GRID->setObjectName(QStringLiteral("GRID"));
  GRID->setDataSource(fonte);
  GRID->setColumns(completa);
  Grid1 = new plat::DBGrid(this);
  Grid1->setObjectName(QStringLiteral("Grid1"));
  Grid1->setDataSource(fonte);
  Grid1->setColumns(basica);
  const bool basicas = Membro != TMembroRelEstoque::ATirarNota && FrmPrincipal &&
                       FrmPrincipal->LeConfigUsa(QStringLiteral("Relatorios_estoque_Grids_Basicas")) == QLatin1String("S");
  grade_ = basicas ? Grid1 : GRID;
  GRID->setVisible(!basicas);
  Grid1->setVisible(basicas);
  if (basicas) raiz->addWidget(GRID);
  MontaGradeDeBusca(raiz, basicas ? Grid1 : GRID, pn_filtro);
  if (!basicas) raiz->addWidget(Grid1);
  Pn_total = new QLabel(this);
  Pn_total->setObjectName(QStringLiteral("Pn_total"));
  raiz->addWidget(Pn_total);
  connect(Bt_Filtro, &QPushButton::clicked, this, [this] { FiltroClick(); });
  LigaBotoes(Bt_Imprimir, Bt_Exportar, Bt_Sair);
  if (Edit_Data)
    connect(Edit_Data, &QLineEdit::returnPressed, this, [this] { LocalizarClick(); });
  AplicaSkin(this);

  // The members without "Localizar" load at once; "Data Alteração" from today minus 30 days; the
  // comparison from the last stock count whose Sintegra inventory was generated (empty without one).
  if (Membro == TMembroRelEstoque::UltData) {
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
  for (QObject* c : children())
    if (c->isWidgetType()) delete c;
}

bool TFrmRelEstoque::LocalizarClick() {
  TParametrosRelEstoque p;
  p.Agrupar = CB_agrupar && CB_agrupar->isChecked();
  if (Edit_Data) {
    const QString texto = Edit_Data->text();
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
  CarregaRelEstoque(Tb_Relatorio, membro_, p);
  AplicaFiltroProdutoNaLista(Tb_Relatorio, FiltroProduto);
  for (int i = 0; i < Tb_Relatorio.FieldCount(); ++i) {
    plat::Field& f = Tb_Relatorio.Fields(i);
    f.SetDisplayLabel(TituloSemMarca(TituloDoCampo(membro_, f.FieldName())));
    if (f.FieldName().startsWith(QLatin1String("PRECO")) || f.FieldName() == QLatin1String("VALORCOMPRA"))
      f.SetDisplayFormat(QStringLiteral(",0.00"));
  }
  AtualizaTotais();
  return true;
}

void TFrmRelEstoque::AtualizaTotais() {
  const TConfigRelEstoque& cfg = ConfigRelEstoque(membro_);
  if (cfg.Totais == TTotaisRelEstoque::Nenhum) return;
  textoTotais_ = TextoTotaisRelEstoque(membro_, CalculaTotais(Tb_Relatorio, membro_), Tonelagem);
  Pn_total->setText(textoTotais_);
}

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
  // The columns of the visible grid, as many as fit across the page.
  const double largura = cfg.Paisagem ? 277 : 190;
  double usado = 0;
  const plat::DBGrid* grade = grade_;
  for (const QString& c : grade->columnFields()) {
    const double l = c == QLatin1String("DESCRICAO") ? 50 : 18;
    if (usado + l > largura) break;
    usado += l;
    const plat::Field& f = Tb_Relatorio.FieldByName(c);
    const bool numero = f.FieldName().startsWith(QLatin1String("EST")) || f.FieldName().startsWith(QLatin1String("PRECO")) ||
                        f.FieldName().startsWith(QLatin1String("PESO"));
    r.Colunas.push_back({TituloSemMarca(grade->columnTitle(c)), l, c, numero});
  }
  r.Fechamento = textoTotais_;
  MostraImpressao(MontaRelatorioListagem(r, Tb_Relatorio), QString::fromUtf8(cfg.TituloImpressao), false, this);
}

QStringList TFrmRelEstoque::CabecalhoExportacao() const {
  return {QStringLiteral("Data: ") + plat::Clock::Date().toString(QStringLiteral("dd/MM/yyyy")),
          QStringLiteral("Filtro: ") + pn_filtro->text()};
}

void TFrmRelEstoque::ExportarClick() {
  if (!TemLinhas(QStringLiteral("Não Existe Itens para Exportar!"))) return;
  const TConfigRelEstoque& cfg = ConfigRelEstoque(membro_);
  const QStringList cabecalho = CabecalhoExportacao();
  QStringList rodape;
  if (membro_ == TMembroRelEstoque::PrecoCustoVenda) rodape << textoTotais_;
  ExportaExcel(Tb_Relatorio, cfg.ColunasExportacao, QString::fromUtf8(cfg.TituloExportacao), cabecalho,
               int(cabecalho.size()), rodape, int(rodape.size()));
}

plat::DataGrid* TFrmRelEstoque::GradeDaBusca() const { return grade_; }

void RegistraRelatoriosEstoque() {
  for (const TConfigRelEstoque& c : MembrosRelEstoque()) {
    const TMembroRelEstoque m = c.Membro;
    RegistraFormulario(QString::fromLatin1(c.Formulario), [m] { return new TFrmRelEstoque(m); });
  }
}

namespace {
const bool kRegistrados = (RegistraRelatoriosEstoque(), true);
}
