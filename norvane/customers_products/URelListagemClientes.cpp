/*
 * Builds the customer window and keeps its list in step with the salesman box. ListaClientes is
 * the one place that reads the list: the constructor, VendedorEscolhido and VendedorSaida go
 * through it. It fills fones_ with a query of its own and then opens Tb_Cliente, whose calculated
 * fields fone1 to fone3 are looked up in fones_ by customer code. Printing is handed the window
 * itself, while exporting first copies the listed rows into Tb_Exportacao, a dataset without a
 * connection.
 */
#include "norvane/customers_products/URelListagemClientes.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/UBuscaNaGrade.h"
#include "norvane/core/UCadastroBase.h"
#include "norvane/core/UExportaExcel.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/customers_products/UImpRelListagemClientes.h"
#include "norvane/customers_products/U_Listagens.h"
#include "platform/data/Field.h"
#include "platform/db/Connection.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"

REGISTRA_FORMULARIO(TFrmRelListagemClientes);

namespace {

// Stops before WHERE and ORDER BY because ListaClientes appends one of two endings. CDFUNC is
// selected although neither the grid nor the export shows it.
const char* const kColunasCliente =
    "SELECT C.CDCLIENTE, C.NOME, C.PRAZOPGTO, C.PRAZOPEDIDO, C.LIMITECREDITO, C.SITUACAO, C.CIDADE, C.CPF_CNPJ, "
    "C.ENDERECO, C.BAIRRO, C.ESTADO, C.CEP, C.DTCADASTRO, C.CDFUNC FROM CLIENTE C";

// The order here is the column order of the export. MontaExportacao asks the grid for the title of
// a field by its name, so a field added here needs a grid column too.
const QStringList kCamposExportados = {"CDCLIENTE", "NOME",   "PRAZOPGTO", "PRAZOPEDIDO", "LIMITECREDITO", "SITUACAO",
                                       "CIDADE",    "CPF_CNPJ", "ENDERECO", "BAIRRO",      "ESTADO",        "CEP",
                                       "DTCADASTRO", "fone1",  "fone2",     "fone3"};

}  // namespace

// The datasets repeat the fallback to the main window's connection instead of using conexao_,
// because conexao_ is declared after them and so has no value yet when they are initialised.
TFrmRelListagemClientes::TFrmRelListagemClientes(plat::Connection* Conexao, QWidget* parent)
    : TFrmListagem(parent),
      Tb_Cliente(Conexao ? Conexao : &FrmPrincipal->DB_Norvane, QStringLiteral("Tb_Cliente")),
      Tb_Funcionario(Conexao ? Conexao : &FrmPrincipal->DB_Norvane, QStringLiteral("Tb_Funcionario")),
      Tb_Exportacao(nullptr, QStringLiteral("Tb_Exportacao")),
      conexao_(Conexao ? Conexao : &FrmPrincipal->DB_Norvane) {
  setObjectName(QStringLiteral("FrmRelListagemClientes"));
  setCaption(QStringLiteral("Listagem de Clientes"));
  resize(1100, 620);
  auto* raiz = new QVBoxLayout(this);
  auto* titulo = new QLabel(QStringLiteral("LISTAGEM DE CLIENTES"), this);
  titulo->setObjectName(QStringLiteral("Pn_Titulo"));
  raiz->addWidget(titulo);
  auto* barra = new QHBoxLayout;
  barra->addWidget(new QLabel(QStringLiteral("VENDEDOR:"), this));
  LKP_VENDEDOR = new QComboBox(this);
  LKP_VENDEDOR->setObjectName(QStringLiteral("LKP_VENDEDOR"));
  LKP_VENDEDOR->setEditable(true);
  // Text typed into the box must not become an item, since an item made that way would carry no
  // salesman code.
  LKP_VENDEDOR->setInsertPolicy(QComboBox::NoInsert);
  barra->addWidget(LKP_VENDEDOR, 1);
  Bt_Imprimir = NovoBotao(barra, "Bt_Imprimir", "Imprimir");
  Bt_Exportar = NovoBotao(barra, "Bt_Exportar", "Exportar");
  Bt_Sair = NovoBotao(barra, "Bt_Sair", "&Sair");
  raiz->addLayout(barra);
  Pn_Busca = new QLabel(this);
  Pn_Busca->setObjectName(QStringLiteral("Pn_Busca"));
  raiz->addWidget(Pn_Busca);
  GRID = new plat::DBGrid(this);
  GRID->setObjectName(QStringLiteral("GRID"));
  GRID->setDataSource(new plat::DataSource(&Tb_Cliente, this));
  GRID->setColumns({{QStringLiteral("CDCLIENTE"), 7, QStringLiteral("CÓDIGO *")},
                    {QStringLiteral("NOME"), 34, QStringLiteral("NOME DO CLIENTE *")},
                    {QStringLiteral("PRAZOPGTO"), 6, QStringLiteral("PRAZO PGTO *")},
                    {QStringLiteral("PRAZOPEDIDO"), 6, QStringLiteral("PRAZO PEDIDO *")},
                    {QStringLiteral("LIMITECREDITO"), 10, QStringLiteral("LIMITE CREDITO")},
                    {QStringLiteral("SITUACAO"), 9, QStringLiteral("SITUAÇÃO *")},
                    {QStringLiteral("CIDADE"), 16, QStringLiteral("CIDADE *")},
                    {QStringLiteral("CPF_CNPJ"), 16, QStringLiteral("CPF/CNPJ *")},
                    {QStringLiteral("ENDERECO"), 24, QStringLiteral("ENDEREÇO *")},
                    {QStringLiteral("BAIRRO"), 14, QStringLiteral("BAIRRO *")},
                    {QStringLiteral("ESTADO"), 4, QStringLiteral("ESTADO *")},
                    {QStringLiteral("CEP"), 8, QStringLiteral("CEP *")},
                    {QStringLiteral("DTCADASTRO"), 10, QStringLiteral("DTCADASTRO *")},
                    {QStringLiteral("fone1"), 14, QStringLiteral("FONE 1")},
                    {QStringLiteral("fone2"), 14, QStringLiteral("FONE 2")},
                    {QStringLiteral("fone3"), 14, QStringLiteral("FONE 3")}});
  MontaGradeDeBusca(raiz, GRID, Pn_Busca);
  LigaBotoes(Bt_Imprimir, Bt_Exportar, Bt_Sair);
  // The activated signal comes only from a choice by the user, not from setCurrentIndex, so code
  // that moves the index itself has to call ListaClientes as well.
  connect(LKP_VENDEDOR, QOverload<int>::of(&QComboBox::activated), this, [this](int i) { VendedorEscolhido(i); });
  connect(LKP_VENDEDOR->lineEdit(), &QLineEdit::editingFinished, this, [this] { VendedorSaida(); });

  // The telephones of a customer, from those read with the list.
  for (const char* f : {"fone1", "fone2", "fone3"})
    Tb_Cliente.AddCalculatedField(QString::fromLatin1(f), plat::SqlType::VarChar, 14);
  // Runs with fones_ already filled for the list being opened. A customer without telephones gets
  // an empty list from the hash, and the missing positions become empty text: with two numbers,
  // fone1 and fone2 are filled and fone3 is blank.
  Tb_Cliente.OnCalcFields = [this](plat::ClientDataSet& ds) {
    const QStringList& fones = fones_[ds.FieldByName(QStringLiteral("CDCLIENTE")).AsInteger()];
    for (int i = 0; i < 3; ++i)
      ds.FieldByName(QStringLiteral("fone%1").arg(i + 1)).SetAsString(i < fones.size() ? fones.at(i) : QString());
  };
  Tb_Funcionario.SetCommandText(QStringLiteral("SELECT CDFUNC, NOME FROM FUNCIONARIO ORDER BY NOME"));
  Tb_Funcionario.Open();
  // The blank first item carries code 0, which ListaClientes takes as no filter. VendedorSaida
  // relies on it being at index 0.
  LKP_VENDEDOR->addItem(QString(), 0);
  for (Tb_Funcionario.First(); !Tb_Funcionario.Eof(); Tb_Funcionario.Next())
    LKP_VENDEDOR->addItem(Tb_Funcionario.FieldByName(QStringLiteral("NOME")).AsString(),
                          Tb_Funcionario.FieldByName(QStringLiteral("CDFUNC")).AsInteger());
  LKP_VENDEDOR->setCurrentIndex(0);
  // The first load comes after the calculated fields and their handler are set up, so that the
  // opened dataset already has the telephone columns the grid names.
  ListaClientes(0);
  AplicaSkin(this);
}

TFrmRelListagemClientes::~TFrmRelListagemClientes() {
  // The handler reads fones_, which is declared after Tb_Cliente and therefore destroyed before
  // it. Dropping the handler first keeps the dataset from calling into a hash that is gone.
  Tb_Cliente.OnCalcFields = nullptr;
  for (QObject* c : children())
    if (c->isWidgetType()) delete c;
}

// Telephones are read before the customers because the calculated fields need them. One query for
// all of them replaces a query per customer, and it uses the same salesman filter as the list.
void TFrmRelListagemClientes::ListaClientes(int CdFunc) {
  // The telephones of every customer, in the order they were entered.
  fones_.clear();
  // FONE rows are matched to a salesman only through CLIENTE, hence the join in the filtered form.
  // Ordering by CDFONE within a customer decides which numbers are kept below.
  const std::string sqlFones = CdFunc != 0
                                   ? "SELECT F.CDCLIENTE, F.FONE FROM FONE F JOIN CLIENTE C ON C.CDCLIENTE = F.CDCLIENTE "
                                     "WHERE C.CDFUNC = :PCDFUNC ORDER BY F.CDCLIENTE, F.CDFONE"
                                   : "SELECT F.CDCLIENTE, F.FONE FROM FONE F ORDER BY F.CDCLIENTE, F.CDFONE";
  plat::Params p;
  if (CdFunc != 0) p.push_back({"PCDFUNC", CdFunc});
  for (const auto& r : conexao_->query(sqlFones, p)) {
    QStringList& l = fones_[int(r[0].asInt())];
    // Rows past the third are read but dropped: a customer with five numbers keeps the three with
    // the lowest CDFONE.
    if (l.size() < 3) l << r[1].asString();
  }
  Tb_Cliente.Close();
  Tb_Cliente.SetCommandText(QString::fromLatin1(kColunasCliente) +
                            (CdFunc != 0 ? QStringLiteral(" WHERE C.CDFUNC = :PCDFUNC ORDER BY C.NOME")
                                         : QStringLiteral(" ORDER BY C.NOME")));
  // Bound only when the text above contains PCDFUNC; the unfiltered text has no such parameter.
  if (CdFunc != 0) Tb_Cliente.ParamByName(QStringLiteral("PCDFUNC")) = CdFunc;
  Tb_Cliente.Open();
  Tb_Cliente.FieldByName(QStringLiteral("LIMITECREDITO")).SetDisplayFormat(QStringLiteral(",0.00"));
  for (const QString& c : GRID->columnFields()) Tb_Cliente.FieldByName(c).SetDisplayLabel(TituloSemMarca(GRID->columnTitle(c)));
}

// Both a negative index and the blank item end up as 0, which lists all customers.
void TFrmRelListagemClientes::VendedorEscolhido(int Indice) {
  ListaClientes(Indice < 0 ? 0 : LKP_VENDEDOR->itemData(Indice).toInt());
}

// Runs when editing ends, by Enter or by leaving the box. Text that isn't blank changes nothing
// here, so a name typed without choosing an item leaves the current list as it is.
void TFrmRelListagemClientes::VendedorSaida() {
  if (LKP_VENDEDOR->currentText().trimmed().isEmpty()) {
    LKP_VENDEDOR->setCurrentIndex(0);
    ListaClientes(0);
  }
}

void TFrmRelListagemClientes::ImprimirClick() {
  if (!TemLinhas(QStringLiteral("Não é possivel Imprimir Verifique os dados Selecionados !!"))) return;
  MostraImpressao(TFrmImpRelListagemClientes::Monta(*this), QStringLiteral("LISTAGEM DE CLIENTES"), false, this);
}

QString TFrmRelListagemClientes::TituloExportacao() {
  return QStringLiteral("LISTAGEM DE CLIENTES  - ") + plat::Clock::Date().toString(QStringLiteral("dd/MM/yyyy"));
}

// The export takes its headings from the grid, passed through the same TituloSemMarca as the
// display labels set in ListaClientes.
void TFrmRelListagemClientes::MontaExportacao() { CopiaLinhasParaExportacao(Tb_Cliente, kCamposExportados, Tb_Exportacao, [this](const QString& c) { return TituloSemMarca(GRID->columnTitle(c)); }); }

// Tb_Exportacao is refilled on each click, so the export follows the salesman chosen at that
// moment. The column count comes from kCamposExportados and needs no change when a field is added
// there.
void TFrmRelListagemClientes::ExportarClick() {
  if (!TemLinhas(QStringLiteral("Não Existe Itens para Exportar!"))) return;
  MontaExportacao();
  ExportaExcelTitulo(Tb_Exportacao, int(kCamposExportados.size()), TituloExportacao());
}

// Defined here because the header only forward-declares DBGrid, and converting it to the DataGrid
// pointer needs the full type.
plat::DataGrid* TFrmRelListagemClientes::GradeDaBusca() const { return GRID; }
