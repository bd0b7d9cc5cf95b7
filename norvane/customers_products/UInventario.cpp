/*
 * Runs the stock count ("Balanço"): a master user creates, reviews, corrects and prints counts,
 * while other users get a panel for entering quantities. selecionado_ holds the key of the chosen
 * count, with 0 for none; SelecionaInventario sets it and reloads the lines through
 * RecarregaLista, which builds the query from condicao_ and ordem_. A count typed in the grid is
 * saved at once by the BeforePost and AfterPost pair, whereas edits of other columns wait in
 * memory. The panel writes each count straight to the database and keeps its own list of what was
 * typed.
 */
#include "norvane/customers_products/UInventario.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "norvane/core/UBuscaNaGrade.h"
#include "norvane/core/UCadastroBase.h"
#include "norvane/core/UExportaExcel.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_MotivoRecusa.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/customers_products/UDataNovoInventario.h"
#include "norvane/customers_products/UDataInventario.h"
#include "norvane/customers_products/UImpInventario.h"
#include "norvane/customers_products/UImpInventarioDiferenca.h"
#include "norvane/customers_products/UImpInventarioReal.h"
#include "norvane/customers_products/UTermoAbertura.h"
#include "norvane/customers_products/UImportarProduto.h"
#include "norvane/customers_products/U_Inventario.h"
#include "norvane/customers_products/U_Listagens.h"
#include "platform/data/DataSetError.h"
#include "platform/data/Field.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/print/NumberMask.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Modal.h"

using plat::Decimal;

REGISTRA_FORMULARIO(TFrmInventario);

namespace {

// The fallback when the caller passes no connection; null when the main form does not exist.
plat::Connection* ConexaoPrincipal() { return FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr; }

// Keeps NULL apart from zero, so a line not yet counted is not taken for one counted as 0.
std::optional<Decimal> Quantia(const plat::Field& f) {
  if (f.IsNull()) return std::nullopt;
  return f.AsDecimal();
}

// The classification filters of the button beside "FILTRO": menu text, group caption, table and key.
struct TFiltroClassificacao {
  const char* Item;
  const char* Legenda;
  const char* Tabela;
  const char* Chave;
};
// The order is that of the menu entries, whose index FiltroClassificacaoClick uses to find its
// row. The menu loop and that method's range test both spell out 5, so a new row means changing
// them too. Chave serves twice, as a column of the lookup table and as the field name in the
// filter on the lines, so both sides need a column of that name.
const TFiltroClassificacao kFiltros[] = {
    {"Grupo", "FILTRO (GRUPO)", "GRUPON1", "CDGRUPO1"},
    {"SubGrupo", "FILTRO (SUBGRUPO)", "GRUPON2", "CDGRUPO2"},
    {"SubGrupo N2", "FLITRO (SUBGRUPO N2)", "GRUPON3", "CDGRUPO3"},
    {"Família", "FILTRO (FAMÍLIA)", "FAMILIA", "CDFAMILIA"},
    {"Aplicação", "FILTRO (APLICAÇÃO)", "APLICACAO", "CDAPLICACAO"},
};

const QString kSemItensExportar = QStringLiteral("Não Existe Itens para Exportar!");

QPushButton* Botao(QWidget* Pai, const char* Nome, const char* Texto) {
  auto* b = new QPushButton(QString::fromUtf8(Texto), Pai);
  b->setObjectName(QString::fromLatin1(Nome));
  return b;
}

QLineEdit* Caixa(QWidget* Pai, const char* Nome, bool Maiusculas) {
  auto* e = new QLineEdit(Pai);
  e->setObjectName(QString::fromLatin1(Nome));
  if (Maiusculas)
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
      // Qt sends textEdited for typing and not for setText, so rewriting the text here does not
      // call this handler again. setText moves the cursor to the end; without the restore, a
      // letter typed in the middle of a word would throw the cursor out of place.
      const int pos = e->cursorPosition();
      e->setText(t.toUpper());
      e->setCursorPosition(pos);
    });
  return e;
}

}  // namespace

// Tb_Digitados and Tb_Exportacao get no connection because they live in memory: one is built from
// field definitions below, the other is filled at each export.
TFrmInventario::TFrmInventario(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent),
      Tb_Inventario(Conexao ? Conexao : ConexaoPrincipal(), QStringLiteral("Tb_Inventario")),
      Tb_ItensInventario(Conexao ? Conexao : ConexaoPrincipal(), QStringLiteral("Tb_ItensInventario")),
      Tb_Digitados(nullptr, QStringLiteral("Tb_Digitados")),
      Tb_Classificacao(Conexao ? Conexao : ConexaoPrincipal(), QStringLiteral("Tb_Classificacao")),
      Tb_Exportacao(nullptr, QStringLiteral("Tb_Exportacao")),
      conexao_(Conexao ? Conexao : ConexaoPrincipal()) {
  setObjectName(QStringLiteral("FrmInventario"));
  setCaption(QStringLiteral("Balanço"));
  setDefaultCloseAction(plat::CloseAction::Free);
  setKeyPreview(true);
  resize(1100, 680);
  auto* raiz = new QVBoxLayout(this);
  MontaTopo();
  // The top panel has no member of its own, so it is reached through the parent of one of its
  // buttons; MontaTopo must have run before.
  raiz->addWidget(Bt_GerarNovo->parentWidget());
  MontaRevisao();
  raiz->addWidget(Pn_Master, 1);
  MontaDigitacao();
  raiz->addWidget(Pn_Digitacao, 1);

  // The counts and the lines.
  Tb_Inventario.SetCommandText(QStringLiteral("SELECT * FROM INVENTARIO ORDER BY DATA DESC, DATAGERACAO DESC"));
  Tb_Inventario.SetUpdateTable(QStringLiteral("INVENTARIO"));
  Tb_Inventario.SetKeyFields(QStringLiteral("CDINVENTARIO"));
  Tb_ItensInventario.SetUpdateTable(QStringLiteral("ITENSINVENTARIO"));
  Tb_ItensInventario.SetKeyFields(QStringLiteral("CDITEMINVENTARIO"));
  Tb_ItensInventario.AddCalculatedField(QStringLiteral("diferenca"), plat::SqlType::Decimal, 0, 8);
  Tb_ItensInventario.AddCalculatedField(QStringLiteral("total"), plat::SqlType::Decimal, 0, 2);
  // Both results are worked out from the line's own fields and belong to no stored column. Missing
  // quantities are handed on as absent values, leaving their treatment to the two functions. For
  // one specific customer the total is taken from the fiscal cost price instead of the cost price.
  Tb_ItensInventario.OnCalcFields = [](plat::ClientDataSet& ds) {
    const bool fiscal = ClienteEspecifico == QLatin1String("QUELA_MOTI");
    ds.FieldByName(QStringLiteral("diferenca"))
        .SetAsDecimal(DiferencaInventario(Quantia(ds.FieldByName(QStringLiteral("ESTOQUEPREVISTO"))),
                                          Quantia(ds.FieldByName(QStringLiteral("PRIMEIRACONTAGEM"))),
                                          Quantia(ds.FieldByName(QStringLiteral("SEGUNDACONTAGEM")))));
    ds.FieldByName(QStringLiteral("total"))
        .SetAsDecimal(TotalInventario(
            Quantia(ds.FieldByName(QStringLiteral("ESTOQUE"))),
            Quantia(ds.FieldByName(fiscal ? QStringLiteral("PRECOCUSTOFISCAL") : QStringLiteral("PRECOCUSTO")))));
  };
  // A count, the right count or the average stock typed into the grid is saved with its line at once.
  Tb_ItensInventario.BeforePost = [this](plat::ClientDataSet& ds) {
    // BeforePost decides and AfterPost acts: the old values can be compared only before the post,
    // and the line can be saved only after it. salvarLinha_ carries the decision between the two
    // and is reset here, so each post decides afresh.
    salvarLinha_ = false;
    for (const char* c : {"PRIMEIRACONTAGEM", "SEGUNDACONTAGEM", "CONTAGEMCERTA", "ESTOQUEMEDIO"}) {
      const plat::Field& f = ds.FieldByName(QString::fromLatin1(c));
      // Empty fields and 0 pass; -1 brings the warning, and the Abort leaves the handler before
      // the line is posted.
      if (!f.IsNull() && f.AsDecimal().sign() < 0) {
        plat::ShowWarning(QStringLiteral("A quantidade contada não pode ser negativa."));
        throw plat::Abort();
      }
      // One changed field among the four is enough. A post that changes only another column, such
      // as the location, leaves the flag down and the change stays in memory.
      if (!(f.AsValue() == f.OldValue())) salvarLinha_ = true;
    }
  };
  Tb_ItensInventario.AfterPost = [this](plat::ClientDataSet& ds) {
    if (!salvarLinha_) return;
    salvarLinha_ = false;
    GravaAlteracoes(ds);
  };
  // No line is added from the grid.
  Tb_ItensInventario.BeforeInsert = [](plat::ClientDataSet&) { throw plat::Abort(); };
  Tb_ItensInventario.AfterScroll = [this](plat::ClientDataSet&) { AtualizaMovimentacao(); };

  // The list of what was typed in the entry panel. The text sizes 18, 50 and 10 are the same as
  // the maximum lengths of the panel's boxes, so change them together.
  Tb_Digitados.AddFieldDef(QStringLiteral("CDPRODUTO"), plat::SqlType::Integer);
  Tb_Digitados.AddFieldDef(QStringLiteral("NUMORIGINAL"), plat::SqlType::VarChar, 18);
  Tb_Digitados.AddFieldDef(QStringLiteral("DESCRICAO"), plat::SqlType::VarChar, 50);
  Tb_Digitados.AddFieldDef(QStringLiteral("LOCALIZACAO"), plat::SqlType::VarChar, 10);
  Tb_Digitados.AddFieldDef(QStringLiteral("PRIMEIRACONTAGEM"), plat::SqlType::Decimal, 15, 8);
  Tb_Digitados.AddFieldDef(QStringLiteral("SEGUNDACONTAGEM"), plat::SqlType::Decimal, 15, 8);
  Tb_Digitados.AddFieldDef(QStringLiteral("ESTOQUEMEDIO"), plat::SqlType::Decimal, 15, 8);
  Tb_Digitados.CreateDataSet();

  // Both texts must be set before the first load, because CarregaInventarios ends in
  // RecarregaLista, which builds the query from them.
  condicao_ = QString::fromLatin1(CondicaoInventarioNaoCorrigidos);
  ordem_ = QStringLiteral("I.CDPRODUTO");
  CarregaInventarios(-1);
  // Called after the load and after both panels are built, as it shows one and hides the other.
  AplicaPapel();
  AplicaSkin(this);
}

TFrmInventario::~TFrmInventario() {
  // The handlers captured this form, and the scroll handler writes to its labels, so they are cut
  // off before the widgets go.
  Tb_ItensInventario.AfterScroll = nullptr;
  Tb_ItensInventario.BeforePost = nullptr;
  Tb_ItensInventario.AfterPost = nullptr;
  Tb_ItensInventario.BeforeInsert = nullptr;
  for (QObject* c : children())
    if (c->isWidgetType()) delete c;
}

// ---- Building ---------------------------------------------------------------------------------

void TFrmInventario::MontaTopo() {
  auto* topo = new QWidget(this);
  topo->setObjectName(QStringLiteral("Pn_Topo"));
  auto* l = new QHBoxLayout(topo);
  Bt_GerarNovo = Botao(topo, "Bt_GerarNovo", "&Gerar Novo");
  Bt_Sair = Botao(topo, "Bt_Sair", "&Sair");
  LKP_DATA = new QComboBox(topo);
  LKP_DATA->setObjectName(QStringLiteral("LKP_DATA"));
  LKP_DATA->setMinimumContentsLength(26);
  Lb_Geracao = new QLabel(topo);
  Lb_Geracao->setObjectName(QStringLiteral("Lb_Geracao"));
  Pb_Progresso = new QProgressBar(topo);
  Pb_Progresso->setObjectName(QStringLiteral("Pb_Progresso"));
  Pb_Progresso->hide();
  l->addWidget(Bt_GerarNovo);
  l->addWidget(new QLabel(QStringLiteral("DATA DO BALANÇO"), topo));
  l->addWidget(LKP_DATA);
  l->addWidget(Lb_Geracao, 1);
  l->addWidget(Pb_Progresso, 1);
  l->addWidget(Bt_Sair);
  connect(Bt_GerarNovo, &QPushButton::clicked, this, [this] { GerarNovoClick(); });
  connect(Bt_Sair, &QPushButton::clicked, this, [this] { close(); });
  // The item's data holds the count's key. Qt sends activated only for a user's choice, so the
  // setCurrentIndex in SelecionaInventario does not lead back here.
  connect(LKP_DATA, QOverload<int>::of(&QComboBox::activated), this,
          [this](int i) { SelecionaInventario(LKP_DATA->itemData(i).toInt()); });
}

void TFrmInventario::MontaRevisao() {
  // The widgets of the review sit under this panel, so AplicaPapel can hide them in one step; the
  // menus belong to the form.
  Pn_Master = new QWidget(this);
  Pn_Master->setObjectName(QStringLiteral("Pn_Master"));
  auto* l = new QVBoxLayout(Pn_Master);
  auto* cabeca = new QHBoxLayout;
  Lb_TituloLista = new QLabel(Pn_Master);
  Lb_TituloLista->setObjectName(QStringLiteral("Lb_TituloLista"));
  Gb_Filtro = new QGroupBox(QStringLiteral("FILTRO"), Pn_Master);
  Gb_Filtro->setObjectName(QStringLiteral("Gb_Filtro"));
  auto* lf = new QHBoxLayout(Gb_Filtro);
  Bt_Filtro = Botao(Gb_Filtro, "Bt_Filtro", "...");
  LKP_Filtro = new QComboBox(Gb_Filtro);
  LKP_Filtro->setObjectName(QStringLiteral("LKP_Filtro"));
  // Stays disabled until a classification is chosen, as before that there is nothing to list.
  LKP_Filtro->setEnabled(false);
  lf->addWidget(Bt_Filtro);
  lf->addWidget(LKP_Filtro, 1);
  Menu_Filtro = new QMenu(this);
  Menu_Filtro->setObjectName(QStringLiteral("Menu_Filtro"));
  for (int i = 0; i < 5; ++i)
    Menu_Filtro->addAction(QString::fromUtf8(kFiltros[i].Item), this, [this, i] { FiltroClassificacaoClick(i); });
  Menu_Filtro->addAction(QStringLiteral("Todos"), this, [this] { FiltroClassificacaoClick(5); });
  connect(Bt_Filtro, &QPushButton::clicked, this, [this] { Menu_Filtro->popup(mapToGlobal(QPoint(320, 120))); });
  connect(LKP_Filtro, QOverload<int>::of(&QComboBox::activated), this, [this](int i) { LKP_FiltroChange(i); });
  cabeca->addWidget(Lb_TituloLista, 1);
  cabeca->addWidget(Gb_Filtro);
  l->addLayout(cabeca);
  Pn_Busca = new QLabel(Pn_Master);
  Pn_Busca->setObjectName(QStringLiteral("Pn_Busca"));
  l->addWidget(Pn_Busca);

  Grid_Itens = new plat::DBGrid(Pn_Master);
  Grid_Itens->setObjectName(QStringLiteral("Grid_Itens"));
  Grid_Itens->setDataSource(new plat::DataSource(&Tb_ItensInventario, this));
  Grid_Itens->setColumns({{QStringLiteral("CDPRODUTO"), 7, QStringLiteral("CÓDIGO *")},
                          {QStringLiteral("NUMORIGINAL"), 14, QStringLiteral("Nº ORIGINAL *")},
                          {QStringLiteral("DESCRICAO"), 30, QStringLiteral("PRODUTO *")},
                          {QStringLiteral("ESTOQUEPREVISTO"), 9, QStringLiteral("EST. DISP. *")},
                          {QStringLiteral("PRIMEIRACONTAGEM"), 9, QStringLiteral("1ª CONTAGEM")},
                          {QStringLiteral("SEGUNDACONTAGEM"), 9, QStringLiteral("2ª CONTAGEM")},
                          {QStringLiteral("CONTAGEMCERTA"), 9, QStringLiteral("CONTAGEM CERTA")},
                          {QStringLiteral("LOCALIZACAO"), 9, QStringLiteral("LOCALIZAÇÃO *")},
                          {QStringLiteral("ESTOQUE"), 9, QStringLiteral("ESTOQUE FISCAL *")},
                          {QStringLiteral("PRECOCUSTO"), 9, QStringLiteral("PREÇO CUSTO")},
                          {QStringLiteral("PRECOCUSTOFISCAL"), 9, QStringLiteral("PREÇO CUSTO FISCAL")},
                          {QStringLiteral("total"), 9, QStringLiteral("TOTAL")}});
  Grid_Itens->setCellEditing(true);
  // Columns not named here can be typed into: both counts, the right count, the location, the
  // fiscal stock and the two cost prices.
  for (const char* c : {"CDPRODUTO", "NUMORIGINAL", "DESCRICAO", "ESTOQUEPREVISTO", "total"})
    Grid_Itens->setCellReadOnly(QString::fromLatin1(c));
  // Quantities and prices take digits and one decimal comma; a letter or a minus is refused.
  Grid_Itens->setCellKeyFilter([](const QString& campo, QString& texto) {
    // The location is free text and is merely put in capitals through the texto reference. In the
    // other columns one foreign character refuses the whole text: "12,5" passes, "12a" and "-3" do
    // not.
    if (campo == QLatin1String("LOCALIZACAO")) {
      texto = texto.toUpper();
      return true;
    }
    for (QChar c : texto)
      if (!c.isDigit() && c != QLatin1Char(',') && c != QLatin1Char('.')) return false;
    return true;
  });
  connect(Grid_Itens, &plat::DataGrid::titleClicked, this, [this](const QString& c) { GridTitleClick(c); });
  Grid_Itens->setContextMenuPolicy(Qt::CustomContextMenu);
  Menu_Grade = new QMenu(this);
  Menu_Grade->setObjectName(QStringLiteral("Menu_Grade"));
  Ac_ApagarItem = Menu_Grade->addAction(QStringLiteral("Apagar este item"), this, [this] { ApagarItemClick(); });
  Ac_AtribuirCerta =
      Menu_Grade->addAction(QStringLiteral("Atribuir contagem como certa"), this, [this] { AtribuirCertaClick(); });
  Ac_AtribuirDisponivel = Menu_Grade->addAction(QStringLiteral("Atribuir Estoque Disponivel a Contagem Certa"), this,
                                                [this] { AtribuirDisponivelClick(); });
  // The entries are set each time the menu opens, because they depend on the current line and
  // cell. The column number is looked up in the grid's field list, and a missing or invalid cell
  // gives an empty name, which disables the entry that copies a count.
  connect(Menu_Grade, &QMenu::aboutToShow, this, [this] {
    Ac_ApagarItem->setEnabled(Tb_ItensInventario.Active() && !Tb_ItensInventario.IsEmpty());
    const QModelIndex atual = Grid_Itens->currentIndex();
    const QStringList campos = Grid_Itens->columnFields();
    const QString campo = atual.isValid() && atual.column() < campos.size() ? campos.at(atual.column()) : QString();
    Ac_AtribuirCerta->setEnabled(campo == QLatin1String("PRIMEIRACONTAGEM") ||
                                 campo == QLatin1String("SEGUNDACONTAGEM"));
    Ac_AtribuirDisponivel->setVisible(UsuarioMaster == QLatin1String("S"));
  });
  connect(Grid_Itens, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { Menu_Grade->popup(Grid_Itens->viewport()->mapToGlobal(p)); });
  l->addWidget(Grid_Itens, 1);

  Pn_Movimentacao = new QWidget(Pn_Master);
  Pn_Movimentacao->setObjectName(QStringLiteral("Pn_Movimentacao"));
  auto* lm = new QHBoxLayout(Pn_Movimentacao);
  lm->addWidget(new QLabel(QStringLiteral("[Movimentações] »"), Pn_Movimentacao));
  Lb_EstoqueInicial = new QLabel(Pn_Movimentacao);
  Lb_Entrada = new QLabel(Pn_Movimentacao);
  Lb_Saida = new QLabel(Pn_Movimentacao);
  Lb_EstoqueFinal = new QLabel(Pn_Movimentacao);
  for (QLabel* r : {Lb_EstoqueInicial, Lb_Entrada, Lb_Saida, Lb_EstoqueFinal}) lm->addWidget(r);
  lm->addStretch(1);
  Pn_Movimentacao->hide();
  l->addWidget(Pn_Movimentacao);

  Pn_Totais = new QLabel(Pn_Master);
  Pn_Totais->setObjectName(QStringLiteral("Pn_Totais"));
  l->addWidget(Pn_Totais);

  auto* barra = new QHBoxLayout;
  Bt_ListarContagens = Botao(Pn_Master, "Bt_ListarContagens", "&Listar Contagens ");
  Menu_Listas = new QMenu(this);
  Menu_Listas->setObjectName(QStringLiteral("Menu_Listas"));
  // The entries come from ListasInventario in its own order, and ListaClick gets the position in
  // that same list.
  const auto& listas = ListasInventario();
  for (int i = 0; i < int(listas.size()); ++i)
    Menu_Listas->addAction(QString::fromUtf8(listas[i].Item), this, [this, i] { ListaClick(i); });
  connect(Bt_ListarContagens, &QPushButton::clicked, this,
          [this] { Menu_Listas->popup(Bt_ListarContagens->mapToGlobal(QPoint(0, 0))); });
  Bt_Corrigir = Botao(Pn_Master, "Bt_Corrigir", "&Corrigir Produtos");
  Bt_BuscarNovos = Botao(Pn_Master, "Bt_BuscarNovos", "&Buscar Prod. Novos");
  Bt_Desabilitar = Botao(Pn_Master, "Bt_Desabilitar", "Desabilitar Prod.");
  Bt_Deletar = Botao(Pn_Master, "Bt_Deletar", "&Deletar o Balanço");
  Bt_Sintegra = Botao(Pn_Master, "Bt_Sintegra", "Gerar &Sintegra do Bal.");
  Bt_Exportar = Botao(Pn_Master, "Bt_Exportar", "Exportar Ecxel");
  Bt_Imprimir = Botao(Pn_Master, "Bt_Imprimir", "&Imprimir");
  Menu_Imprimir = new QMenu(this);
  Menu_Imprimir->setObjectName(QStringLiteral("Menu_Imprimir"));
  Menu_Imprimir->addAction(QStringLiteral("Impressão Completa"), this, [this] { ImpressaoCompletaClick(); });
  Menu_Imprimir->addAction(QStringLiteral("Impressão de Diferenças"), this, [this] { ImpressaoDiferencasClick(); });
  Menu_Imprimir->addAction(QStringLiteral("Impressão de Inventário"), this, [this] { ImpressaoInventarioClick(); });
  Menu_Imprimir->addAction(QStringLiteral("Termo de Abertura"), this, [this] { TermoClick(true); });
  Menu_Imprimir->addAction(QStringLiteral("Termo de Encerramento"), this, [this] { TermoClick(false); });
  connect(Bt_Imprimir, &QPushButton::clicked, this, [this] {
    // The menu opens upwards: its own height is subtracted, so its lower edge meets the top of the
    // button, which stands in the bottom bar.
    Menu_Imprimir->popup(Bt_Imprimir->mapToGlobal(QPoint(0, -Menu_Imprimir->sizeHint().height())));
  });
  connect(Bt_Corrigir, &QPushButton::clicked, this, [this] { CorrigirClick(); });
  connect(Bt_BuscarNovos, &QPushButton::clicked, this, [this] { BuscarNovosClick(); });
  connect(Bt_Desabilitar, &QPushButton::clicked, this, [this] { DesabilitarClick(); });
  connect(Bt_Deletar, &QPushButton::clicked, this, [this] { DeletarClick(); });
  connect(Bt_Sintegra, &QPushButton::clicked, this, [this] { GerarSintegraClick(); });
  connect(Bt_Exportar, &QPushButton::clicked, this, [this] { ExportarClick(); });
  for (QPushButton* b : {Bt_ListarContagens, Bt_Corrigir, Bt_BuscarNovos, Bt_Desabilitar, Bt_Deletar, Bt_Sintegra,
                         Bt_Exportar, Bt_Imprimir})
    barra->addWidget(b);
  l->addLayout(barra);
}

void TFrmInventario::MontaDigitacao() {
  Pn_Digitacao = new QWidget(this);
  Pn_Digitacao->setObjectName(QStringLiteral("Pn_Digitacao"));
  auto* l = new QVBoxLayout(Pn_Digitacao);
  auto* campos = new QHBoxLayout;
  Edit_NumOriginal = Caixa(Pn_Digitacao, "Edit_NumOriginal", true);
  Edit_Descricao = Caixa(Pn_Digitacao, "Edit_Descricao", true);
  Edit_Localizacao = Caixa(Pn_Digitacao, "Edit_Localizacao", true);
  Edit_Quantidade = Caixa(Pn_Digitacao, "Edit_Quantidade", false);
  Edit_EstoqueMedio = Caixa(Pn_Digitacao, "Edit_EstoqueMedio", false);
  Edit_NumOriginal->setMaxLength(18);
  Edit_Descricao->setMaxLength(50);
  Edit_Localizacao->setMaxLength(10);
  Lb_Localizacao = new QLabel(QStringLiteral("LOCALIZAÇÃO"), Pn_Digitacao);
  Lb_Quantidade = new QLabel(QStringLiteral("QUANTIDADE"), Pn_Digitacao);
  Lb_EstoqueMedio = new QLabel(QStringLiteral("ESTOQUE MÉDIO"), Pn_Digitacao);
  const std::pair<QLabel*, QLineEdit*> pares[] = {
      {new QLabel(QStringLiteral("Nº ORIGINAL"), Pn_Digitacao), Edit_NumOriginal},
      {new QLabel(QStringLiteral("DESCRIÇÃO"), Pn_Digitacao), Edit_Descricao},
      {Lb_Localizacao, Edit_Localizacao},
      {Lb_Quantidade, Edit_Quantidade},
      {Lb_EstoqueMedio, Edit_EstoqueMedio}};
  for (const auto& [r, e] : pares) {
    auto* c = new QVBoxLayout;
    c->addWidget(r);
    c->addWidget(e);
    // The description gets three parts of the width against one for each of the other boxes.
    campos->addLayout(c, e == Edit_Descricao ? 3 : 1);
  }
  Gb_Contagem = new QGroupBox(QStringLiteral("CONTAGEM"), Pn_Digitacao);
  Gb_Contagem->setObjectName(QStringLiteral("Gb_Contagem"));
  auto* lc = new QHBoxLayout(Gb_Contagem);
  Rb_Primeira = new QRadioButton(QStringLiteral("1ª"), Gb_Contagem);
  Rb_Primeira->setObjectName(QStringLiteral("Rb_Primeira"));
  Rb_Segunda = new QRadioButton(QStringLiteral("2ª"), Gb_Contagem);
  Rb_Segunda->setObjectName(QStringLiteral("Rb_Segunda"));
  Rb_Primeira->setChecked(true);
  lc->addWidget(Rb_Primeira);
  lc->addWidget(Rb_Segunda);
  campos->addWidget(Gb_Contagem);
  l->addLayout(campos);
  auto* botoes = new QHBoxLayout;
  Bt_Gravar = Botao(Pn_Digitacao, "Bt_Gravar", "G&ravar");
  Bt_EstoqueMedio = Botao(Pn_Digitacao, "Bt_EstoqueMedio", "&Lançar Estoque Médio");
  Lb_Aviso = new QLabel(Pn_Digitacao);
  Lb_Aviso->setObjectName(QStringLiteral("Lb_Aviso"));
  Lb_Aviso->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
  botoes->addWidget(Bt_Gravar);
  botoes->addWidget(Bt_EstoqueMedio);
  botoes->addWidget(Lb_Aviso, 1);
  l->addLayout(botoes);
  Lb_TituloDigitados = new QLabel(QStringLiteral("1ª CONTAGEM"), Pn_Digitacao);
  Lb_TituloDigitados->setObjectName(QStringLiteral("Lb_TituloDigitados"));
  l->addWidget(Lb_TituloDigitados);
  Grid_Digitados = new plat::DBGrid(Pn_Digitacao);
  Grid_Digitados->setObjectName(QStringLiteral("Grid_Digitados"));
  Grid_Digitados->setDataSource(new plat::DataSource(&Tb_Digitados, this));
  Grid_Digitados->setColumns({{QStringLiteral("NUMORIGINAL"), 14, QStringLiteral("Nº ORIGINAL")},
                              {QStringLiteral("DESCRICAO"), 30, QStringLiteral("DESCRIÇÃO")},
                              {QStringLiteral("LOCALIZACAO"), 9, QStringLiteral("LOCALIZAÇÃO")},
                              {QStringLiteral("PRIMEIRACONTAGEM"), 9, QStringLiteral("1ª CONTAGEM")},
                              {QStringLiteral("SEGUNDACONTAGEM"), 9, QStringLiteral("2ª CONTAGEM")},
                              {QStringLiteral("ESTOQUEMEDIO"), 9, QStringLiteral("ESTOQUE MÉDIO")}});
  l->addWidget(Grid_Digitados, 1);
  // The panel starts in quantity mode; EstoqueMedioClick later swaps this box with the quantity,
  // the location and the choice of count.
  Edit_EstoqueMedio->hide();
  Lb_EstoqueMedio->hide();
  // Watching one button is enough: the two share a group box and exclude each other, so choosing
  // either one toggles the first.
  connect(Rb_Primeira, &QRadioButton::toggled, this, [this](bool) {
    Lb_TituloDigitados->setText(Rb_Segunda->isChecked() ? QStringLiteral("2ª CONTAGEM") : QStringLiteral("1ª CONTAGEM"));
  });
  connect(Bt_Gravar, &QPushButton::clicked, this, [this] { GravarClick(); });
  connect(Bt_EstoqueMedio, &QPushButton::clicked, this, [this] { EstoqueMedioClick(); });
}

// Shows one of the two panels according to the UsuarioMaster global. formActivate runs it again,
// so a change of that global while the form is open takes effect the next time the form is
// activated.
void TFrmInventario::AplicaPapel() {
  const bool master = UsuarioMaster == QLatin1String("S");
  Pn_Master->setVisible(master);
  Pn_Digitacao->setVisible(!master);
  Bt_GerarNovo->setVisible(master);
  if (!master) Edit_NumOriginal->setFocus();
}

void TFrmInventario::formActivate() { AplicaPapel(); }

// ---- Counts and lines -------------------------------------------------------------------------

int TFrmInventario::CdInventarioAtual() const {
  // 0 means no count, here as in selecionado_, so the code relies on no real count having the key
  // 0.
  if (!Tb_Inventario.Active() || Tb_Inventario.IsEmpty()) return 0;
  return Tb_Inventario.FieldByName(QStringLiteral("CDINVENTARIO")).AsInteger();
}

// Only a flag of exactly "N" after trimming leaves a count open; any other text, and having no
// count at all, means closed. The trimming lets a value padded with blanks still match.
bool TFrmInventario::InventarioFechado() const {
  return CdInventarioAtual() == 0 ||
         Tb_Inventario.FieldByName(QStringLiteral("GEROUSINTEGRA")).AsString().trimmed() != QLatin1String("N");
}

// Reloads the counts and the date list, then selects one. A key of 0 or more is selected as given;
// a negative value leaves the choice to the loop. With the counts 9 ("S"), 8 ("N") and 7 ("N") in
// that order, -1 selects 8; when none is marked "N", escolhido stays 0 and no count is selected.
void TFrmInventario::CarregaInventarios(int Selecionar) {
  Tb_Inventario.Close();
  Tb_Inventario.Open();
  LKP_DATA->clear();
  int escolhido = 0;
  for (Tb_Inventario.First(); !Tb_Inventario.Eof(); Tb_Inventario.Next()) {
    const int cd = Tb_Inventario.FieldByName(QStringLiteral("CDINVENTARIO")).AsInteger();
    LKP_DATA->addItem(Tb_Inventario.FieldByName(QStringLiteral("DATA")).AsString() + QStringLiteral("  ") +
                          Tb_Inventario.FieldByName(QStringLiteral("TIPO")).AsString(),
                      cd);
    // At opening the newest count whose Sintegra inventory was not generated.
    if (Selecionar < 0 && escolhido == 0 &&
        Tb_Inventario.FieldByName(QStringLiteral("GEROUSINTEGRA")).AsString().trimmed() == QLatin1String("N"))
      escolhido = cd;
  }
  SelecionaInventario(Selecionar >= 0 ? Selecionar : escolhido);
}

// Brings the dataset, the date list, the label and the lines to the same count; 0 clears the
// selection.
void TFrmInventario::SelecionaInventario(int CdInventario) {
  if (CdInventario != 0) Tb_Inventario.Locate(QStringLiteral("CDINVENTARIO"), std::vector<plat::Value>{CdInventario});
  // The key is read back from the current row and not taken from the argument, so selecionado_
  // agrees with the row from which the date and the Sintegra flag are read.
  const int cd = CdInventario != 0 ? CdInventarioAtual() : 0;
  const int i = LKP_DATA->findData(cd);
  LKP_DATA->setCurrentIndex(cd != 0 ? i : -1);
  if (cd != 0)
    Lb_Geracao->setText(QStringLiteral("GERADO EM: ") + Tb_Inventario.FieldByName(QStringLiteral("DATAGERACAO")).AsString() +
                        QStringLiteral("  ") + Tb_Inventario.FieldByName(QStringLiteral("HORA")).AsString());
  else
    Lb_Geracao->clear();
  // Set before the two calls below: RecarregaLista binds it as the query's parameter and
  // EstadoDoInventario tests it.
  selecionado_ = cd;
  RecarregaLista();
  EstadoDoInventario();
}

// A closed count can still be viewed and printed, but its grid and delete button are disabled.
// DeletarClick tests only that a count is selected, so the rule that a closed one stays rests on
// this state.
void TFrmInventario::EstadoDoInventario() {
  const bool aberto = selecionado_ != 0 && !InventarioFechado();
  Bt_Deletar->setEnabled(aberto);
  Grid_Itens->setEnabled(aberto);
}

void TFrmInventario::CarregaItens(const QString& Condicao, const QString& Ordem) {
  condicao_ = Condicao;
  ordem_ = Ordem;
  RecarregaLista();
}

void TFrmInventario::RecarregaLista() {
  Tb_ItensInventario.Close();
  // The condition and the order go into the text itself, while the count's key is bound as a
  // parameter below, which is why the text is set first.
  Tb_ItensInventario.SetCommandText(SqlItensInventario(condicao_, ordem_));
  Tb_ItensInventario.ParamByName(QStringLiteral("PCDINVENTARIO")) = selecionado_;
  // Each reload starts unfiltered, so a classification or search filter on the dataset does not
  // survive it.
  Tb_ItensInventario.SetFilter(QString());
  Tb_ItensInventario.SetFiltered(false);
  Tb_ItensInventario.Open();
  AtualizaTotais();
  AtualizaMovimentacao();
}

// Returns the keys of the lines (CDITEMINVENTARIO), not the product codes. The walk follows the
// dataset's active filter, so the correction and the disabling act on the narrowed list and not on
// the whole count.
std::vector<int> TFrmInventario::ItensListados() {
  std::vector<int> itens;
  if (!Tb_ItensInventario.Active()) return itens;
  const plat::ClientDataSet::Bookmark b = Tb_ItensInventario.GetBookmark();
  Tb_ItensInventario.DisableControls();
  for (Tb_ItensInventario.First(); !Tb_ItensInventario.Eof(); Tb_ItensInventario.Next())
    itens.push_back(Tb_ItensInventario.FieldByName(QStringLiteral("CDITEMINVENTARIO")).AsInteger());
  // The check covers a list without rows, where there is no position to go back to.
  if (Tb_ItensInventario.BookmarkValid(b)) Tb_ItensInventario.GotoBookmark(b);
  Tb_ItensInventario.EnableControls();
  return itens;
}

// Writes the number of listed lines and, for lists that ask for it, a cost total of one of two
// kinds. It has to run after each change of the list or of its filter, because both affect the
// text.
void TFrmInventario::AtualizaTotais() {
  const int n = Tb_ItensInventario.Active() ? Tb_ItensInventario.RecordCount() : 0;
  QString texto = QStringLiteral("PRODUTOS = ") + QString::number(n);
  if (totalCusto_ && !Tb_ItensInventario.Filtered()) {
    // The database sums the whole count, knowing nothing of the dataset's filter, hence the test
    // that no filter is on. COALESCE makes a missing stock or cost count as 0: a line of 10 pieces
    // at 2.50 adds 25.00, and a line without a cost price adds nothing.
    const Decimal soma = conexao_
                             ->scalar("SELECT SUM(COALESCE(ESTOQUEPREVISTO, 0) * COALESCE(PRECOCUSTO, 0)) FROM ITENSINVENTARIO "
                                      "WHERE CDINVENTARIO = :PCDINVENTARIO",
                                      {{"PCDINVENTARIO", selecionado_}})
                             .asDecimal();
    texto += QStringLiteral("    TOTAL PREÇO DE CUSTO R$ = ") + plat::formatMask(soma, QStringLiteral("#,##0.00"));
  } else if (totalLivro_ && Tb_ItensInventario.Active()) {
    // This total adds up the calculated field of the listed lines, so unlike the query above it
    // follows an active filter.
    Decimal soma;
    const plat::ClientDataSet::Bookmark b = Tb_ItensInventario.GetBookmark();
    Tb_ItensInventario.DisableControls();
    for (Tb_ItensInventario.First(); !Tb_ItensInventario.Eof(); Tb_ItensInventario.Next())
      soma += Tb_ItensInventario.FieldByName(QStringLiteral("total")).AsDecimal();
    if (Tb_ItensInventario.BookmarkValid(b)) Tb_ItensInventario.GotoBookmark(b);
    Tb_ItensInventario.EnableControls();
    texto += QStringLiteral("    TOTAL PREÇO DE CUSTO R$ = ") + plat::formatMask(soma, QStringLiteral("#,##0.00"));
  }
  textoTotais_ = texto;
  Pn_Totais->setText(texto);
}

// Called whenever the current line changes, so the early returns matter: they avoid the database
// query for lines that have nothing to show.
void TFrmInventario::AtualizaMovimentacao() {
  if (!Tb_ItensInventario.Active() || Tb_ItensInventario.IsEmpty()) {
    Pn_Movimentacao->hide();
    return;
  }
  const auto previsto = Quantia(Tb_ItensInventario.FieldByName(QStringLiteral("ESTOQUEPREVISTO")));
  auto contagem = Quantia(Tb_ItensInventario.FieldByName(QStringLiteral("PRIMEIRACONTAGEM")));
  // The first count has priority; the second is looked at only when the first is missing.
  if (!contagem) contagem = Quantia(Tb_ItensInventario.FieldByName(QStringLiteral("SEGUNDACONTAGEM")));
  // With 10 expected, a count of 10 hides the strip and a count of 8 shows it. When the expected
  // stock itself is missing, any count is treated as a difference.
  if (!contagem || (previsto && *contagem == *previsto)) {
    Pn_Movimentacao->hide();
    return;
  }
  const TMovimentacaoInventario m =
      MovimentacaoProdutoInventario(*conexao_, Tb_ItensInventario.FieldByName(QStringLiteral("CDPRODUTO")).AsInteger());
  // The decimal's text uses a point, and the screen shows a comma: 12.5 becomes 12,5.
  auto q = [](const Decimal& d) { return QString::fromStdString(d.toString()).replace(QLatin1Char('.'), QLatin1Char(',')); };
  Lb_EstoqueInicial->setText(QStringLiteral("ESTOQUE INICIAL: ") + q(m.EstoqueInicial));
  Lb_Entrada->setText(QStringLiteral("QNT. ENTRADA: ") + q(m.Entrada));
  Lb_Saida->setText(QStringLiteral("QNT. SAIDA: ") + q(m.Saida));
  Lb_EstoqueFinal->setText(QStringLiteral("ESTOQUE FINAL: ") + q(m.EstoqueFinal));
  // Red says that the final stock from the movements differs from the expected stock, or that
  // there is no expected stock to compare; blue says that they agree.
  const bool difere = !previsto || m.EstoqueFinal != *previsto;
  Lb_EstoqueFinal->setStyleSheet(difere ? QStringLiteral("color: red") : QStringLiteral("color: blue"));
  Pn_Movimentacao->show();
}

// ---- New count --------------------------------------------------------------------------------

void TFrmInventario::GerarNovoClick() {
  TFrmDataNovoInventario dialogo(conexao_);
  if (plat::ShowModal(&dialogo) != plat::mrOk) return;
  const QDate data = dialogo.DataEscolhida;
  // A date that already has a count needs a second confirmation. Nothing has been written so far,
  // so a refusal leaves everything as it was.
  if (InventarioDaData(*conexao_, data)) {
    const QString pergunta = QStringLiteral("Já existe um balanço para a data ") + data.toString(QStringLiteral("dd/MM/yyyy")) +
                             QStringLiteral(".") + QChar(13) +
                             QStringLiteral("Deseja realmente excluí-lo e criar um novo balanço para a data?");
    if (plat::ShowConfirmation(pergunta) != plat::DialogResult::Yes) return;
  }
  Pb_Progresso->show();
  const int produtos = int(conexao_->scalar("SELECT COUNT(*) FROM PRODUTO").asInt());
  // The maximum is kept at 1 or more because a Qt progress bar with the range 0 to 0 turns into a
  // busy indicator.
  Pb_Progresso->setRange(0, std::max(1, MaximoProgressoInventario(produtos)));
  Pb_Progresso->setValue(0);
  int chave = 0;
  try {
    chave = CriaInventario(*conexao_, data, dialogo.TipoEscolhido);
  } catch (const plat::DbError& e) {
    Pb_Progresso->hide();
    plat::ShowError(QStringLiteral("O balanço não foi criado.") + QChar(13) + QString::fromStdString(e.serverMessage()));
    // The earlier selection and its list are still in place here, as they are replaced only after
    // the creation succeeds.
    return;
  }
  Pb_Progresso->setValue(Pb_Progresso->maximum());
  // The totals, the condition and the order are put back to those of the opening list before
  // CarregaInventarios, since its reload already uses them. The new key then selects the count
  // just created.
  totalCusto_ = true;
  totalLivro_ = false;
  condicao_ = QString::fromLatin1(CondicaoInventarioNaoCorrigidos);
  ordem_ = QStringLiteral("I.CDPRODUTO");
  CarregaInventarios(chave);
  Pb_Progresso->hide();
}

// ---- Lists, filter and search -----------------------------------------------------------------

void TFrmInventario::ListaClick(int Indice) {
  const auto& listas = ListasInventario();
  // An index outside the list is ignored, leaving the present list and its filters untouched.
  if (Indice < 0 || Indice >= int(listas.size())) return;
  const TListaInventario& l = listas[std::size_t(Indice)];
  Lb_TituloLista->setText(QString::fromUtf8(l.Titulo));
  // A new list starts without filter or search. The stored state, the labels and the combo are
  // cleared together, because the reload below takes the filter off the dataset and they would
  // otherwise announce one that is gone.
  ColunaFiltroClassificacao.clear();
  NomeFiltroClassificacao.clear();
  FiltroBusca.clear();
  TextoBusca.clear();
  ColunaBuscaAtiva.clear();
  Pn_Busca->clear();
  LKP_Filtro->clear();
  LKP_Filtro->setEnabled(false);
  Gb_Filtro->setTitle(QStringLiteral("FILTRO"));
  // The total flags go first, because CarregaItens ends in AtualizaTotais, which reads them.
  totalCusto_ = l.TotalDoCusto;
  totalLivro_ = l.TotalDoLivro;
  CarregaItens(QString::fromLatin1(l.Condicao), QStringLiteral("I.NUMORIGINAL"));
}

void TFrmInventario::FiltroClassificacaoClick(int Indice) {
  if (Indice < 0 || Indice >= 5) {
    ColunaFiltroClassificacao.clear();
    NomeFiltroClassificacao.clear();
    Gb_Filtro->setTitle(QStringLiteral("FILTRO"));
    LKP_Filtro->clear();
    LKP_Filtro->setEnabled(false);
    FiltroBusca.clear();
    Tb_ItensInventario.SetFilter(QString());
    Tb_ItensInventario.SetFiltered(false);
    AtualizaTotais();
    return;
  }
  const TFiltroClassificacao& f = kFiltros[Indice];
  Gb_Filtro->setTitle(QString::fromUtf8(f.Legenda));
  ColunaFiltroClassificacao = QString::fromLatin1(f.Chave);
  // The table and key names are fixed texts of this unit.
  Tb_Classificacao.Close();
  // The alias CHAVE lets the loop below read the five tables alike. For "Família" the text becomes
  // "SELECT CDFAMILIA AS CHAVE, DESCRICAO FROM FAMILIA ORDER BY DESCRICAO".
  Tb_Classificacao.SetCommandText(QStringLiteral("SELECT %1 AS CHAVE, DESCRICAO FROM %2 ORDER BY DESCRICAO")
                                      .arg(QString::fromLatin1(f.Chave), QString::fromLatin1(f.Tabela)));
  Tb_Classificacao.Open();
  LKP_Filtro->clear();
  for (Tb_Classificacao.First(); !Tb_Classificacao.Eof(); Tb_Classificacao.Next())
    LKP_Filtro->addItem(Tb_Classificacao.FieldByName(QStringLiteral("DESCRICAO")).AsString(),
                        Tb_Classificacao.FieldByName(QStringLiteral("CHAVE")).AsInteger());
  // Qt selects the first item added to an empty combo; -1 undoes that, so no value appears chosen
  // while the lines are not yet filtered by it.
  LKP_Filtro->setCurrentIndex(-1);
  LKP_Filtro->setEnabled(true);
}

void TFrmInventario::LKP_FiltroChange(int Indice) {
  if (Indice < 0 || ColunaFiltroClassificacao.isEmpty()) return;
  NomeFiltroClassificacao = LKP_Filtro->itemText(Indice);
  // Gives a text such as "CDGRUPO1 = 12", from the field chosen in the menu and the key kept in
  // the item's data. It replaces whatever FiltroBusca held, including the text of an earlier
  // search.
  FiltroBusca = ColunaFiltroClassificacao + QStringLiteral(" = ") + QString::number(LKP_Filtro->itemData(Indice).toInt());
  Tb_ItensInventario.SetFilter(FiltroBusca);
  Tb_ItensInventario.SetFiltered(true);
  // With the filter on, the whole-count cost total is no longer shown, and the number of products
  // is that of the narrowed list.
  AtualizaTotais();
}

void TFrmInventario::GridTitleClick(const QString& Campo) {
  // The column search works with the same FiltroBusca that the classification filter writes. It
  // can change which lines are listed, so the totals are worked out again.
  BuscaNaGrade(Tb_ItensInventario, Campo, ColunaBuscaAtiva, FiltroBusca, TextoBusca, Pn_Busca, Grid_Itens);
  AtualizaTotais();
}

// ---- Grid menu --------------------------------------------------------------------------------

void TFrmInventario::ApagarItemClick() {
  if (!Tb_ItensInventario.Active() || Tb_ItensInventario.IsEmpty()) return;
  if (plat::ShowConfirmation(QStringLiteral("Deseja realmente deletar este item?")) != plat::DialogResult::Yes) return;
  Tb_ItensInventario.Delete();
  // The deletion is saved at once and does not wait with the other edits of the list.
  GravaAlteracoes(Tb_ItensInventario);
  AtualizaTotais();
}

void TFrmInventario::AtribuirCertaClick() {
  if (!Tb_ItensInventario.Active() || Tb_ItensInventario.IsEmpty()) return;
  const QModelIndex atual = Grid_Itens->currentIndex();
  const QStringList campos = Grid_Itens->columnFields();
  if (!atual.isValid() || atual.column() >= campos.size()) return;
  const QString campo = campos.at(atual.column());
  // The menu entry is already disabled on other columns; the test is repeated so that a call from
  // elsewhere cannot copy, say, a price into the right count.
  if (campo != QLatin1String("PRIMEIRACONTAGEM") && campo != QLatin1String("SEGUNDACONTAGEM")) return;
  Tb_ItensInventario.Edit();
  // The value is copied as it is and not through a number, so an empty count does not become 0.
  // The Post below runs the dataset's handlers, which save the line if the right count has
  // changed.
  Tb_ItensInventario.FieldByName(QStringLiteral("CONTAGEMCERTA")).SetValue(Tb_ItensInventario.FieldByName(campo).AsValue());
  Tb_ItensInventario.Post();
}

void TFrmInventario::AtribuirDisponivelClick() {
  // The menu hides this entry from other users; the check here keeps the rule whichever way the
  // method is called.
  if (UsuarioMaster != QLatin1String("S") || !Tb_ItensInventario.Active()) return;
  Tb_ItensInventario.DisableControls();
  for (Tb_ItensInventario.First(); !Tb_ItensInventario.Eof(); Tb_ItensInventario.Next()) {
    Tb_ItensInventario.Edit();
    Tb_ItensInventario.FieldByName(QStringLiteral("CONTAGEMCERTA"))
        .SetValue(Tb_ItensInventario.FieldByName(QStringLiteral("ESTOQUEPREVISTO")).AsValue());
    salvarLinha_ = false;
    Tb_ItensInventario.Post();
  }
  Tb_ItensInventario.EnableControls();
  // The success message depends on this result: a save that reports failure ends the method
  // without it.
  if (!GravaAlteracoes(Tb_ItensInventario)) return;
  plat::ShowInformation(QStringLiteral("Parabens.Inventario Atualizados com Sucesso!"));
}

// ---- Correction, new products, disabling, deleting ---------------------------------------------

void TFrmInventario::CorrigirClick() {
  // A closed count is never corrected, even when the button is pressed, since the button itself
  // stays enabled.
  if (selecionado_ == 0 || InventarioFechado()) return;
  if (plat::ShowConfirmation(QStringLiteral("Deseja realmente corrigir os produtos contados?")) != plat::DialogResult::Yes)
    return;
  // Edits of the list still held in memory (location, fiscal stock, prices) are stored first: the
  // correction reads the lines from the database.
  if (!GravaAlteracoes(Tb_ItensInventario)) return;
  // Only the lines now listed go to the correction, so a filter or another list limits what is
  // corrected.
  const std::vector<int> itens = ItensListados();
  Pb_Progresso->setRange(0, std::max<int>(1, int(itens.size())));
  Pb_Progresso->setValue(0);
  Pb_Progresso->show();
  int corrigidos = 0;
  try {
    // The callback moves the progress bar, whose maximum is the number of lines passed.
    corrigidos = CorrigeInventario(*conexao_, selecionado_, itens, [this](int n) { Pb_Progresso->setValue(n); });
  } catch (const std::exception& e) {
    Pb_Progresso->hide();
    plat::ShowError(QStringLiteral("Nenhum produto foi corrigido.") + QChar(13) + QString::fromUtf8(e.what()));
    return;
  }
  Pb_Progresso->hide();
  // The list is read again under the same condition and order, so it shows the lines as the
  // correction left them.
  RecarregaLista();
  plat::ShowInformation(QString::number(corrigidos) + QStringLiteral(" PRODUTOS CORRIGIDOS"));
}

void TFrmInventario::BuscarNovosClick() {
  if (selecionado_ == 0) return;
  // MAIORCDPRODUTO is the mark handed to the search for new products. A count in which it is null
  // has it worked out once and saved, so the next run reads it from the row; if that save fails,
  // the search is given up.
  int maior = Tb_Inventario.FieldByName(QStringLiteral("MAIORCDPRODUTO")).AsInteger();
  if (Tb_Inventario.FieldByName(QStringLiteral("MAIORCDPRODUTO")).IsNull()) {
    maior = MaiorProdutoDoInventario(*conexao_, selecionado_);
    Tb_Inventario.Edit();
    Tb_Inventario.FieldByName(QStringLiteral("MAIORCDPRODUTO")).SetAsInteger(maior);
    if (!GravaAlteracoes(Tb_Inventario)) return;
  }
  if (!ExistemProdutosNovos(*conexao_, maior)) {
    plat::ShowInformation(QStringLiteral("Não existem produtos novos a serem adicionados ao inventário."));
    return;
  }
  const QString pergunta = QStringLiteral("Existem produtos novos a serem adicionados ao inventário.") + QChar(13) +
                           QChar(13) + QStringLiteral("Deseja adicioná-los?");
  if (plat::ShowConfirmation(pergunta) != plat::DialogResult::Yes) return;
  // The bar counts steps and not products: 1 before the insertion, 3 after it and 4 once the
  // screen is reloaded.
  Pb_Progresso->setRange(1, 4);
  Pb_Progresso->setValue(1);
  Pb_Progresso->show();
  try {
    AdicionaProdutosNovosInventario(*conexao_, selecionado_, maior);
  } catch (const plat::DbError& e) {
    Pb_Progresso->hide();
    plat::ShowError(QString::fromStdString(e.serverMessage()));
    return;
  }
  Pb_Progresso->setValue(3);
  // The counts are reloaded along with the lines, so the current row, with its mark, is also the
  // one the insertion left in the database.
  CarregaInventarios(selecionado_);
  Pb_Progresso->setValue(4);
  Pb_Progresso->hide();
}

void TFrmInventario::DesabilitarClick() {
  if (selecionado_ == 0 || InventarioFechado()) return;
  if (plat::ShowConfirmation(QStringLiteral("Deseja realmente desabilitar os produtos Selecionados?")) !=
      plat::DialogResult::Yes)
    return;
  // Asked a second time because the operation cannot be undone; either refusal leaves the products
  // as they are.
  if (plat::ShowConfirmation(QStringLiteral("Atenção!, Operação Ireversível, tem certeza que deseja desabilitar? ")) !=
      plat::DialogResult::Yes)
    return;
  try {
    // It acts on the lines now listed, so the chosen list and filter decide which products are
    // disabled.
    DesabilitaProdutosInventario(*conexao_, ItensListados());
  } catch (const plat::DbError& e) {
    plat::ShowError(QString::fromStdString(e.serverMessage()));
    return;
  }
  RecarregaLista();
}

void TFrmInventario::DeletarClick() {
  if (selecionado_ == 0) {
    plat::ShowError(QStringLiteral("O Banco de Dados está vazio!"));
    return;
  }
  if (plat::ShowConfirmation(QStringLiteral("Deseja realmente deletar este balanço?")) != plat::DialogResult::Yes) return;
  try {
    ApagaInventario(*conexao_, selecionado_);
  } catch (const plat::DbError& e) {
    plat::ShowError(QString::fromStdString(e.serverMessage()));
    return;
  }
  // The deleted key can no longer be selected, so -1 lets the reload choose the newest count still
  // open, or none.
  CarregaInventarios(-1);
}

// ---- Sintegra and export ----------------------------------------------------------------------

void TFrmInventario::GerarSintegraClick() {
  if (selecionado_ == 0) return;
  if (plat::ShowConfirmation(QStringLiteral("Deseja realmente gerar o Sintegra deste balanço?")) != plat::DialogResult::Yes)
    return;
  // These globals are the agreement with the Sintegra form: the first two tell it how to run, the
  // third brings back its result. The result is cleared first, so that a value left by an earlier
  // run is not read as success.
  SintegraModoInventario = 1;
  SintegraInventarioAutomatico = 1;
  SintegraInventarioGerado = 0;
  const QString classe = QStringLiteral("TFrmSintegraCompleto");
  QWidget* sintegra = Formulario(classe);
  if (!sintegra) {
    // A form that is already open is reused; otherwise it is created by its class name, if it is
    // available. The exits below lower the automatic flag again, so a later normal opening of that
    // form does not find it set.
    if (!FormularioDisponivel(classe)) {
      AvisaFormularioIndisponivel(classe);
      SintegraInventarioAutomatico = 0;
      return;
    }
    sintegra = CriaFormulario(classe);
  }
  if (!sintegra) {
    SintegraInventarioAutomatico = 0;
    return;
  }
  const QDate data = Tb_Inventario.FieldByName(QStringLiteral("DATA")).AsDate();
  // The period is the whole month of the count: a date of 15/02/2024 gives 01/02/2024 to
  // 29/02/2024.
  const QDate inicio(data.year(), data.month(), 1);
  const QDate fim(data.year(), data.month(), data.daysInMonth());
  // The date boxes are found by object name and set through a Qt property, so this unit needs no
  // header of that form. The names must match letter for letter, "Edit_DtIinicial" included,
  // because a box that is not found is skipped without a message.
  for (const auto& [nome, dia] : {std::pair{"Edit_DtIinicial", inicio}, std::pair{"Edit_DtFinal", fim}})
    if (QWidget* caixa = sintegra->findChild<QWidget*>(QString::fromLatin1(nome)))
      caixa->setProperty("date", dia);
  plat::ShowModal(sintegra);
  SintegraInventarioAutomatico = 0;
  // Leaving the form without a generation changes nothing in the count.
  if (SintegraInventarioGerado != 1) return;
  // The count is located again because other code ran while the form was open, and the edit must
  // fall on the selected row.
  Tb_Inventario.Locate(QStringLiteral("CDINVENTARIO"), std::vector<plat::Value>{selecionado_});
  Tb_Inventario.Edit();
  // This value closes the count: InventarioFechado becomes true, and EstadoDoInventario then
  // disables the grid and the delete button.
  Tb_Inventario.FieldByName(QStringLiteral("GEROUSINTEGRA")).SetAsString(QStringLiteral("S"));
  Tb_Inventario.FieldByName(QStringLiteral("DATAGEROUSINTEGRA")).SetValue(plat::Clock::Date());
  if (GravaAlteracoes(Tb_Inventario)) EstadoDoInventario();
}

void TFrmInventario::ExportarClick() {
  if (!Tb_ItensInventario.Active() || Tb_ItensInventario.IsEmpty()) {
    plat::ShowInformation(kSemItensExportar);
    return;
  }
  // The copy is built anew for each export, so it carries the lines as they are listed at that
  // moment.
  MontaExportacao();
  ExportaExcelTitulo(Tb_Exportacao, 10, TituloExportacao());
}

QString TFrmInventario::TituloExportacao() const {
  return QStringLiteral("INVENTÁRIO - ") +
         Tb_Inventario.FieldByName(QStringLiteral("DATA")).AsDate().toString(QStringLiteral("dd/MM/yyyy"));
}

void TFrmInventario::MontaExportacao() {
  // The sheet's headings come from the grid's titles, passed through TituloSemMarca, so renaming a
  // grid column renames it in the export too. The first and second counts are not exported, only
  // the right count.
  CopiaLinhasParaExportacao(
      Tb_ItensInventario,
      {"CDPRODUTO", "NUMORIGINAL", "DESCRICAO", "ESTOQUEPREVISTO", "ESTOQUE", "CONTAGEMCERTA", "LOCALIZACAO",
       "PRECOCUSTO", "PRECOCUSTOFISCAL", "total"},
      Tb_Exportacao, [this](const QString& c) { return TituloSemMarca(Grid_Itens->columnTitle(c)); });
}

// ---- Entry panel ------------------------------------------------------------------------------

void TFrmInventario::RecebeProduto(int CdProduto, const QString& NumOriginal, const QString& Descricao,
                                   const QString& Localizacao, const QString& EstoqueMedio) {
  // This key is what makes the choice count: NumOriginalEnter and GravarClick both take 0 as no
  // product, whatever the boxes show.
  CdProdutoEscolhido = CdProduto;
  Edit_NumOriginal->setText(NumOriginal);
  Edit_Descricao->setText(Descricao);
  Edit_Localizacao->setText(Localizacao);
  // The average stock is filled in only in its own mode; otherwise the hidden box is emptied, so
  // it holds no figure from another product.
  Edit_EstoqueMedio->setText(ModoEstoqueMedio ? EstoqueMedio : QString());
}

void TFrmInventario::NumOriginalEnter() {
  const QString texto = Edit_NumOriginal->text().trimmed();
  if (texto.isEmpty()) {
    // A blank number starts no search; the user goes on to the description.
    Edit_Descricao->setFocus();
    return;
  }
  Lb_Aviso->clear();
  const auto linhas = conexao_->query(
      "SELECT CDPRODUTO, NUMORIGINAL, DESCRICAO, LOCALIZACAO, ESTOQUEMEDIO, CORRIGIDO FROM ITENSINVENTARIO "
      "WHERE CDINVENTARIO = :PCDINVENTARIO AND NUMORIGINAL = :PNUMORIGINAL",
      {{"PCDINVENTARIO", selecionado_}, {"PNUMORIGINAL", texto}});
  // Only a single match is taken directly. None or several open the choice dialog, which receives
  // the typed text and this form.
  if (linhas.size() == 1) {
    const auto& r = linhas.front();
    RecebeProduto(int(r["CDPRODUTO"].asInt()), r["NUMORIGINAL"].asString(), r["DESCRICAO"].asString(),
                  r["LOCALIZACAO"].asString(),
                  r["ESTOQUEMEDIO"].isNull() ? QString() : QString::fromStdString(r["ESTOQUEMEDIO"].asDecimal().toBr(2, false)));
  } else {
    TFrmImportarProduto escolha(this, selecionado_, texto);
    plat::ShowModal(&escolha);
  }
  if (CdProdutoEscolhido == 0) {
    Edit_NumOriginal->clear();
    return;
  }
  // The mark is read again by product code, because a product chosen in the dialog does not bring
  // it along. The notice only informs; the count can still be typed and saved.
  const plat::Value corrigido = conexao_->scalar(
      "SELECT CORRIGIDO FROM ITENSINVENTARIO WHERE CDINVENTARIO = :PCDINVENTARIO AND CDPRODUTO = :PCDPRODUTO",
      {{"PCDINVENTARIO", selecionado_}, {"PCDPRODUTO", CdProdutoEscolhido}});
  if (corrigido.asString().trimmed() == QLatin1String("S")) Lb_Aviso->setText(QStringLiteral("ESTE PRODUTO JÁ FOI CORRIGIDO."));
  (ModoEstoqueMedio ? Edit_EstoqueMedio : Edit_Localizacao)->setFocus();
}

void TFrmInventario::GravarClick() {
  // The lambda returns nothing, which lets each check below warn and leave the method in a single
  // return statement.
  auto aviso = [](const char* m) { plat::ShowWarning(QString::fromUtf8(m)); };
  // The checks look at the box of the active mode, so the hidden one may stay empty.
  if (!ModoEstoqueMedio && Edit_Quantidade->text().trimmed().isEmpty()) return aviso("A quantidade deve ser preenchida!");
  if (ModoEstoqueMedio && Edit_EstoqueMedio->text().trimmed().isEmpty())
    return aviso("O estoque médio deve ser preenchido!");
  if (Edit_NumOriginal->text().trimmed().isEmpty()) return aviso("O Nº Original deve ser preenchido!");
  if (Edit_Descricao->text().trimmed().isEmpty()) return aviso("A descrição deve ser preenchida!");
  QString erro;
  // An unreadable quantity gives no value and puts the reason in erro, which is shown as it comes.
  const auto quantidade = LeQuantidadeContada(ModoEstoqueMedio ? Edit_EstoqueMedio->text() : Edit_Quantidade->text(), &erro);
  if (!quantidade) {
    plat::ShowWarning(erro);
    return;
  }
  // A number and a description typed by hand are not enough: without a product key there is no
  // line to receive the count.
  if (CdProdutoEscolhido == 0) {
    plat::ShowWarning(QStringLiteral("Escolha o produto pelo Nº Original."));
    return;
  }
  // The average-stock mode wins over the radio buttons, which are hidden then but keep their last
  // choice.
  const TContagemInventario contagem = ModoEstoqueMedio          ? TContagemInventario::EstoqueMedio
                                       : Rb_Segunda->isChecked() ? TContagemInventario::Segunda
                                                                 : TContagemInventario::Primeira;
  try {
    // False means that the product has no line in this count, while a database failure arrives as
    // an exception. Both leave the panel filled, so the user can correct it and try again.
    if (!GravaContagemInventario(*conexao_, selecionado_, CdProdutoEscolhido, contagem, *quantidade,
                                 Edit_NumOriginal->text().trimmed(), Edit_Descricao->text().trimmed(),
                                 Edit_Localizacao->text().trimmed())) {
      plat::ShowWarning(QStringLiteral("O produto não faz parte deste balanço."));
      return;
    }
  } catch (const plat::DbError& e) {
    plat::ShowWarning(TextoFalhaGravacao(e));
    return;
  }
  // The typed list: the product's row gets the count (a new row carries the line's first count).
  const auto linha = conexao_->queryOne(
      "SELECT PRIMEIRACONTAGEM, SEGUNDACONTAGEM, ESTOQUEMEDIO FROM ITENSINVENTARIO "
      "WHERE CDINVENTARIO = :PCDINVENTARIO AND CDPRODUTO = :PCDPRODUTO",
      {{"PCDINVENTARIO", selecionado_}, {"PCDPRODUTO", CdProdutoEscolhido}});
  // Each product has one row in the typed list: a first count of 10 followed later by a second
  // count of 9 ends up as a single row with both.
  if (Tb_Digitados.Locate(QStringLiteral("CDPRODUTO"), std::vector<plat::Value>{CdProdutoEscolhido}))
    Tb_Digitados.Edit();
  else
    Tb_Digitados.Append();
  Tb_Digitados.FieldByName(QStringLiteral("CDPRODUTO")).SetAsInteger(CdProdutoEscolhido);
  Tb_Digitados.FieldByName(QStringLiteral("NUMORIGINAL")).SetAsString(Edit_NumOriginal->text().trimmed());
  Tb_Digitados.FieldByName(QStringLiteral("DESCRICAO")).SetAsString(Edit_Descricao->text().trimmed());
  Tb_Digitados.FieldByName(QStringLiteral("LOCALIZACAO")).SetAsString(Edit_Localizacao->text().trimmed());
  if (linha) {
    // The positions follow the columns of the SELECT above. The three figures are read back from
    // the database, so the row also shows a count typed earlier or by someone else.
    Tb_Digitados.FieldByName(QStringLiteral("PRIMEIRACONTAGEM")).SetValue((*linha)[0]);
    Tb_Digitados.FieldByName(QStringLiteral("SEGUNDACONTAGEM")).SetValue((*linha)[1]);
    Tb_Digitados.FieldByName(QStringLiteral("ESTOQUEMEDIO")).SetValue((*linha)[2]);
  }
  Tb_Digitados.Post();
  // Folds the posted row into the list's base data, so no change log builds up in a dataset that
  // is not saved anywhere.
  Tb_Digitados.MergeChangeLog();
  LimpaPainel();
}

// The product's key is cleared together with the boxes; left behind, it would let the next
// quantity be saved to the previous product.
void TFrmInventario::LimpaPainel() {
  CdProdutoEscolhido = 0;
  for (QLineEdit* e : {Edit_NumOriginal, Edit_Descricao, Edit_Localizacao, Edit_Quantidade, Edit_EstoqueMedio}) e->clear();
  Lb_Aviso->clear();
  Edit_NumOriginal->setFocus();
}

void TFrmInventario::EstoqueMedioClick() {
  ModoEstoqueMedio = !ModoEstoqueMedio;
  // The caption names the mode that the next click leads to, not the one now active.
  Bt_EstoqueMedio->setText(ModoEstoqueMedio ? QStringLiteral("&Lançar Estoque Disponível")
                                            : QStringLiteral("&Lançar Estoque Médio"));
  for (QWidget* w : std::initializer_list<QWidget*>{Edit_Localizacao, Lb_Localizacao, Edit_Quantidade, Lb_Quantidade,
                                                    Gb_Contagem})
    w->setVisible(!ModoEstoqueMedio);
  Edit_EstoqueMedio->setVisible(ModoEstoqueMedio);
  Lb_EstoqueMedio->setVisible(ModoEstoqueMedio);
}

// ---- Printing ---------------------------------------------------------------------------------

bool TFrmInventario::PodeImprimir() {
  // The reports need at least one listed line, so an empty or closed list ends here with a
  // message.
  if (Tb_ItensInventario.Active() && !Tb_ItensInventario.IsEmpty()) return true;
  plat::ShowInformation(QStringLiteral("Não é possível Imprimir. Verifique os dados Selecionados !!"));
  return false;
}

void TFrmInventario::ImpressaoCompletaClick() {
  if (PodeImprimir()) TFrmImpInventario::Visualiza(*this);
}

void TFrmInventario::ImpressaoDiferencasClick() {
  if (PodeImprimir()) TFrmImpInventarioDiferenca::Visualiza(*this);
}

void TFrmInventario::ImpressaoInventarioClick() {
  if (!PodeImprimir()) return;
  if (plat::ShowWarning(QStringLiteral("Deseja realmente Imprimir o Inventário "), plat::DialogButtons::YesNo) !=
      plat::DialogResult::Yes)
    return;
  // The generation date is passed as the starting date, and an invalid answer ends the printing
  // without a message.
  const QDate data = TFrmDataInventario::Pede(Tb_Inventario.FieldByName(QStringLiteral("DATAGERACAO")).AsDate(), this);
  if (!data.isValid()) return;
  TFrmImpInventarioReal::Imprime(*this, data);
}

void TFrmInventario::TermoClick(bool Abertura) {
  // The opening and closing terms need only a selected count, so unlike the reports they do not
  // ask for listed lines.
  if (selecionado_ == 0) return;
  TFrmTermoAbertura termo(this, Abertura ? TituloTermoAbertura : TituloTermoEncerramento);
  plat::ShowModal(&termo);
}

// ---- Keys and closing -------------------------------------------------------------------------

bool TFrmInventario::TemProdutoEmEdicao() const { return EstaEditando(Tb_ItensInventario); }

// Makes Enter go forward and Escape go back through the controls. In the number box Enter searches
// for the product instead, and in the grid it moves one column right.
void TFrmInventario::formKeyDown(plat::FormKey& Key) {
  if (Key.isEnter()) {
    if (Edit_NumOriginal->hasFocus()) {
      Key.handled = true;
      NumOriginalEnter();
    } else if (Grid_Itens->hasFocusInGrid()) {
      // While a cell is being edited, Enter is left unhandled so that the cell editor receives it.
      if (!Grid_Itens->isEditingCell()) {
        Key.handled = true;
        Grid_Itens->moveToNextColumn();
      }
    } else {
      Key.handled = true;
      selectNext();
    }
  } else if (Key.isEscape()) {
    // Escape during a cell edit belongs to the editor. Elsewhere it steps back one control, and it
    // closes the form only from the date list.
    if (Grid_Itens->isEditingCell()) return;
    Key.handled = true;
    if (LKP_DATA->hasFocus())
      close();
    else
      selectNext(nullptr, false);
  }
}

// Asks only when a line of the grid is in an open edit. Yes cancels that edit and lets the form
// close; No keeps both the form and the edit.
void TFrmInventario::formCloseQuery(bool& CanClose) {
  if (!TemProdutoEmEdicao()) return;
  const QString pergunta = QStringLiteral("Os dados estão sendo alterados no momento !") + QChar(13) +
                           QStringLiteral("Deseja realmente cancelar as alterações feitas ?");
  if (plat::ShowInformation(pergunta, plat::DialogButtons::YesNo) == plat::DialogResult::Yes)
    Tb_ItensInventario.Cancel();
  else
    CanClose = false;
}

void TFrmInventario::formClose(plat::CloseAction& Action) {
  EsvaziaVariavelDoFormulario(this);
  Action = plat::CloseAction::Free;
}
