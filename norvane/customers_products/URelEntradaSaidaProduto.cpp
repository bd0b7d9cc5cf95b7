/*
 * Searches the stock entries and exits of one product over a period, shows them in two grids with
 * their totals and hands the result to a print preview. The constructor builds the window from a
 * TConfigEntradaSaida, so reports differ through that structure and their own MontaImpressao.
 * LocalizarClick does the loading: it checks the inputs, records the product in produto_, fills
 * Tb_Entrada and Tb_Saida and writes the total labels. ImprimirClick refuses to run until both
 * datasets are open, so a successful search has to come first.
 */
#include "norvane/customers_products/URelEntradaSaidaProduto.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/customers_products/U_Listagens.h"
#include "norvane/customers_products/U_RelatoriosEstoque.h"
#include "platform/data/Field.h"
#include "platform/db/Connection.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"

namespace {

// Keeps the order of the configured list, so the grid shows its columns in the sequence the report
// gives.
std::vector<plat::GridColumn> ColunasDaGrade(const std::vector<TColunaMovimento>& colunas) {
  std::vector<plat::GridColumn> v;
  for (const auto& c : colunas) v.push_back({c.Campo, 0, c.Titulo});
  return v;
}

// The mask fixes the shape, not the date: 99/99/2024 can be typed. Judging the value is left to
// LePeriodo when the search runs.
QLineEdit* NovaData(QWidget* pai, const char* nome) {
  auto* e = new QLineEdit(pai);
  e->setObjectName(QString::fromLatin1(nome));
  e->setInputMask(QStringLiteral("99/99/9999"));
  return e;
}


// The lists are read-only: a row inserted into one is dropped at once.
void SoLeitura(plat::ClientDataSet& ds) {
  ds.AfterInsert = [](plat::ClientDataSet& d) { d.Cancel(); };
}

}  // namespace

// The datasets are declared before conexao_ and so are initialised first, which is why each
// repeats the null test instead of reading conexao_. A null Conexao needs FrmPrincipal to exist
// already. config_ is a reference, not a copy, so the caller's configuration must outlive the
// window.
TFrmRelEntradaSaida::TFrmRelEntradaSaida(const TConfigEntradaSaida& Config, plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent),
      Tb_Produto(Conexao ? Conexao : &FrmPrincipal->DB_Norvane, QStringLiteral("Tb_Produto")),
      Tb_Entrada(Conexao ? Conexao : &FrmPrincipal->DB_Norvane, QStringLiteral("Tb_Entrada")),
      Tb_Saida(Conexao ? Conexao : &FrmPrincipal->DB_Norvane, QStringLiteral("Tb_Saida")),
      config_(Config),
      conexao_(Conexao ? Conexao : &FrmPrincipal->DB_Norvane) {
  setObjectName(QString::fromLatin1(Config.Nome));
  setCaption(QString::fromUtf8(Config.Caption));
  setDefaultCloseAction(plat::CloseAction::Free);
  setKeyPreview(true);
  resize(1000, 600);
  auto* raiz = new QVBoxLayout(this);
  auto* filtro = new QGridLayout;
  filtro->addWidget(new QLabel(QStringLiteral("PRODUTO"), this), 0, 0);
  filtro->addWidget(new QLabel(QStringLiteral("DATA INICIAL"), this), 0, 1);
  filtro->addWidget(new QLabel(QStringLiteral("DATA FINAL"), this), 0, 2);
  // COALESCE is needed because joining a null with || makes the whole text null, which would leave
  // ESCOLHA empty for a product without NUMORIGINAL. With DESCRICAO "PORCA", no NUMORIGINAL and
  // CDPRODUTO 12, the entry still shows "PORCA", an empty original number and "CÓDIGO: 12".
  Tb_Produto.SetCommandText(QStringLiteral(
      "SELECT CDPRODUTO, DESCRICAO, NUMORIGINAL, DESCRICAO || '   Nº ORIGINAL: ' || COALESCE(NUMORIGINAL, '') || "
      "'   CÓDIGO: ' || CDPRODUTO AS ESCOLHA FROM PRODUTO WHERE HABILITADO = 'S' ORDER BY DESCRICAO"));
  Tb_Produto.Open();
  LKP_PRODUTO = new plat::DBLookupCombo(this);
  LKP_PRODUTO->setObjectName(QStringLiteral("LKP_PRODUTO"));
  LKP_PRODUTO->setToolTip(QStringLiteral("Escolha o Produto"));
  LKP_PRODUTO->setLookup(new plat::DataSource(&Tb_Produto, this), QStringLiteral("CDPRODUTO"), QStringLiteral("ESCOLHA"));
  LKP_PRODUTO->setCurrentIndex(0);
  filtro->addWidget(LKP_PRODUTO, 1, 0);
  edit_DTINICIAL = NovaData(this, "edit_DTINICIAL");
  EDIT_DTFINAL = NovaData(this, "EDIT_DTFINAL");
  filtro->addWidget(edit_DTINICIAL, 1, 1);
  filtro->addWidget(EDIT_DTFINAL, 1, 2);
  filtro->setColumnStretch(0, 1);
  raiz->addLayout(filtro);
  auto* barra = new QHBoxLayout;
  // Buttons enter the bar in the order of the calls, so the stretch added between "Imprimir" and
  // "&Sair" pushes the latter to the right edge.
  const auto botao = [&](const char* nome, const char* texto) {
    auto* b = new QPushButton(QString::fromUtf8(texto), this);
    b->setObjectName(QString::fromLatin1(nome));
    barra->addWidget(b);
    return b;
  };
  Bt_Localizar = botao("Bt_Localizar", "&Localizar");
  Bt_Imprimir = botao("Bt_Imprimir", "Imprimir");
  barra->addStretch(1);
  Bt_Sair = botao("Bt_Sair", "&Sair");
  raiz->addLayout(barra);

  auto* divisor = new QSplitter(Qt::Horizontal, this);
  // Builds one side of the splitter. The grid is the return value, so the total label goes back
  // through the reference to its member pointer; it stays blank until LocalizarClick writes the
  // sum.
  const auto lista = [&](const char* titulo, const char* nome, plat::ClientDataSet& ds,
                         const std::vector<TColunaMovimento>& colunas, QLabel*& total, const char* nomeTotal,
                         const char* textoTotal) {
    auto* painel = new QWidget(divisor);
    auto* v = new QVBoxLayout(painel);
    v->addWidget(new QLabel(QString::fromUtf8(titulo), painel));
    auto* grade = new plat::DBGrid(painel);
    grade->setObjectName(QString::fromLatin1(nome));
    grade->setDataSource(new plat::DataSource(&ds, this));
    grade->setColumns(ColunasDaGrade(colunas));
    v->addWidget(grade, 1);
    auto* linha = new QHBoxLayout;
    linha->addWidget(new QLabel(QString::fromUtf8(textoTotal), painel));
    total = new QLabel(painel);
    total->setObjectName(QString::fromLatin1(nomeTotal));
    linha->addWidget(total, 1);
    v->addLayout(linha);
    divisor->addWidget(painel);
    SoLeitura(ds);
    return grade;
  };
  Grid_Entrada = lista("ENTRADA", "Grid_Entrada", Tb_Entrada, Config.GradeEntrada, Pn_TotalEntrada, "Pn_TotalEntrada",
                       "TOTAL ENTRADA");
  Grid_Saida = lista("SAÍDA", "Grid_Saida", Tb_Saida, Config.GradeSaida, Pn_TotalSaida, "Pn_TotalSaida", "TOTAL SAÍDA");
  raiz->addWidget(divisor, 1);
  connect(Bt_Localizar, &QPushButton::clicked, this, [this] { LocalizarClick(); });
  connect(Bt_Imprimir, &QPushButton::clicked, this, [this] { ImprimirClick(); });
  connect(Bt_Sair, &QPushButton::clicked, this, [this] { close(); });
  AplicaSkin(this);
}

TFrmRelEntradaSaida::~TFrmRelEntradaSaida() {
  for (QObject* c : children())
    if (c->isWidgetType()) delete c;
}

// Only sets the lookup's key. The lists keep their rows until LocalizarClick runs.
void TFrmRelEntradaSaida::EscolheProduto(int CdProduto) { LKP_PRODUTO->setKeyValue(plat::Value(CdProduto)); }

// Both checks come before the first change, so a refused search leaves the lists, the totals and
// produto_ as the previous search set them.
bool TFrmRelEntradaSaida::LocalizarClick() {
  const plat::Value produto = LKP_PRODUTO->keyValue();
  QDate inicio, fim;
  if (produto.isNull()) {
    plat::ShowWarning(QString::fromUtf8(config_.MensagemFaltando));
    return false;
  }
  if (!LePeriodo(edit_DTINICIAL, EDIT_DTFINAL, QString::fromUtf8(config_.MensagemFaltando), inicio, fim)) return false;
  // Kept apart from the lookup so that the printout names the product that was loaded, even if
  // another one is picked afterwards.
  produto_ = int(produto.asInt());
  CarregaMovimentoProduto(Tb_Entrada, Tb_Saida, config_.Acabado, produto_, inicio, fim);
  const QString subtraido = QString::fromLatin1(config_.TipoSubtraido);
  // The entry sum also receives the kind that counts against the total; the exit sum has no such
  // kind.
  Pn_TotalEntrada->setText(
      NumeroSimplesRelEstoque(SomaQuantidade(Tb_Entrada, QStringLiteral("QUANTENTRADA"), subtraido)));
  Pn_TotalSaida->setText(NumeroSimplesRelEstoque(SomaQuantidade(Tb_Saida, QStringLiteral("QUANTSAIDA"))));
  return true;
}

// Takes the totals from the labels, so the printout carries the same text as the screen, and reads
// the product's description again by produto_. If the query finds no product, its description and
// original number print as empty text.
TImpressaoMovimento TFrmRelEntradaSaida::DadosImpressao() const {
  TImpressaoMovimento r;
  r.Empresa = RazaoSocialEmpresa(*conexao_);
  r.Titulo = QString::fromUtf8(config_.TituloImpressao);
  const auto p = conexao_->queryOne("SELECT DESCRICAO, NUMORIGINAL FROM PRODUTO WHERE CDPRODUTO = :P", {{"P", produto_}});
  // The + operators bind before <<, so exactly two lines are appended: the product line and the
  // period line.
  r.Linhas << QStringLiteral("PRODUTO: ") + (p ? (*p)[0].asString() : QString()) + QStringLiteral("   Nº ORIGINAL: ") +
                  (p ? (*p)[1].asString() : QString())
           << QStringLiteral("PERIODO: ") + edit_DTINICIAL->text() + QStringLiteral(" A ") + EDIT_DTFINAL->text();
  r.TotalEntrada = QStringLiteral("TOTAL ENTRADA:  ") + Pn_TotalEntrada->text();
  r.TotalSaida = QStringLiteral("TOTAL SAIDA:  ") + Pn_TotalSaida->text();
  return r;
}

void TFrmRelEntradaSaida::ImprimirClick() {
  // Tests that the lists were loaded, not that they have rows: a search that found no movement can
  // still be printed.
  if (!Tb_Entrada.Active() || !Tb_Saida.Active()) {
    plat::ShowWarning(QStringLiteral("Não é possível Imprimir. Verifique os dados Selecionados !!"));
    return;
  }
  MostraImpressao(MontaImpressao(), QString::fromUtf8(config_.TituloImpressao), false, this);
}

void TFrmRelEntradaSaida::formKeyDown(plat::FormKey& Key) {
  if (Key.isEscape()) {
    Key.handled = true;
    close();
  }
}

// Closes the two movement lists and asks for the same close action the constructor set as default.
// Tb_Produto is not closed here.
void TFrmRelEntradaSaida::formClose(plat::CloseAction& Action) {
  Tb_Entrada.Close();
  Tb_Saida.Close();
  EsvaziaVariavelDoFormulario(this);
  Action = plat::CloseAction::Free;
}
