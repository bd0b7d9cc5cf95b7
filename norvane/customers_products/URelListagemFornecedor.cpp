/*
 * Builds the supplier window around a single query, run once in the constructor; nothing here
 * reads the list again while the window is open. The grid, the printout and the export all start
 * from that window's Tb_Fornecedor, with the export going through Tb_Exportacao, which has no
 * connection and is refilled by MontaExportacao before each export.
 */
#include "norvane/customers_products/URelListagemFornecedor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/UBuscaNaGrade.h"
#include "norvane/core/UCadastroBase.h"
#include "norvane/core/UExportaExcel.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/customers_products/UImpRelListagemFornecedores.h"
#include "norvane/customers_products/U_Listagens.h"
#include "platform/data/Field.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"

REGISTRA_FORMULARIO(TFrmRelListagemFornecedor);

// The connection isn't kept in a member, as only Tb_Fornecedor uses it. Without one given, the
// main window's connection serves.
TFrmRelListagemFornecedor::TFrmRelListagemFornecedor(plat::Connection* Conexao, QWidget* parent)
    : TFrmListagem(parent),
      Tb_Fornecedor(Conexao ? Conexao : &FrmPrincipal->DB_Norvane, QStringLiteral("Tb_Fornecedor")),
      Tb_Exportacao(nullptr, QStringLiteral("Tb_Exportacao")) {
  setObjectName(QStringLiteral("FrmRelListagemFornecedor"));
  setCaption(QStringLiteral("Listagem de Fornecedor"));
  resize(1100, 620);
  auto* raiz = new QVBoxLayout(this);
  auto* titulo = new QLabel(QStringLiteral("LISTAGEM DE FORNECEDOR"), this);
  titulo->setObjectName(QStringLiteral("Pn_Titulo"));
  raiz->addWidget(titulo);
  auto* barra = new QHBoxLayout;
  Bt_Imprimir = NovoBotao(barra, "Bt_Imprimir", "Imprimir");
  Bt_Exportar = NovoBotao(barra, "Bt_Exportar", "Exportar");
  barra->addStretch(1);
  Bt_Sair = NovoBotao(barra, "Bt_Sair", "&Sair");
  raiz->addLayout(barra);
  Pn_Busca = new QLabel(this);
  Pn_Busca->setObjectName(QStringLiteral("Pn_Busca"));
  raiz->addWidget(Pn_Busca);
  GRID = new plat::DBGrid(this);
  GRID->setObjectName(QStringLiteral("GRID"));
  GRID->setDataSource(new plat::DataSource(&Tb_Fornecedor, this));
  std::vector<plat::GridColumn> colunas;
  // Headings are the field names plus a mark, so CDFORNECEDOR appears as "CDFORNECEDOR *". The
  // representative's name is queried but has no column here; it appears in the export instead.
  for (const char* c : {"CDFORNECEDOR", "NOME", "CPF_CNPJ", "IE_RG", "ENDERECO", "BAIRRO", "UF", "CEP", "CIDADE", "FONE",
                        "FAX", "CONTATO", "DTCADASTRO"})
    colunas.push_back({QString::fromLatin1(c), 0, QString::fromLatin1(c) + QStringLiteral(" *")});
  GRID->setColumns(colunas);
  MontaGradeDeBusca(raiz, GRID, Pn_Busca);
  LigaBotoes(Bt_Imprimir, Bt_Exportar, Bt_Sair);

  // The left join keeps suppliers that have no representative, with a null name in that field. The
  // alias is needed because both tables have a NOME column.
  Tb_Fornecedor.SetCommandText(QStringLiteral(
      "SELECT F.CDFORNECEDOR, F.NOME, F.CPF_CNPJ, F.IE_RG, R.NOME AS NOME_REPRESENTANTE, F.ENDERECO, F.BAIRRO, F.UF, "
      "F.CEP, F.CIDADE, F.FONE, F.FAX, F.CONTATO, F.DTCADASTRO FROM FORNECEDOR F "
      "LEFT JOIN REPRESENTANTE R ON R.CDREPRESENTANTE = F.CDREPRESENTANTE ORDER BY F.NOME"));
  Tb_Fornecedor.Open();
  AplicaSkin(this);
}

TFrmRelListagemFornecedor::~TFrmRelListagemFornecedor() {
  for (QObject* c : children())
    if (c->isWidgetType()) delete c;
}

// With no rows, TemLinhas is given the message to show and the click ends before a printout is
// built.
void TFrmRelListagemFornecedor::ImprimirClick() {
  if (!TemLinhas(QStringLiteral("Não é possivel Imprimir Verifique os dados Selecionados !!"))) return;
  MostraImpressao(TFrmImpRelListagemFornecedores::Monta(*this), QStringLiteral("LISTAGEM DE FORNECEDORES"), false, this);
}

QString TFrmRelListagemFornecedor::TituloExportacao() {
  return QStringLiteral("LISTAGEM DE FORNECEDORES  - ") + plat::Clock::Date().toString(QStringLiteral("dd/MM/yyyy"));
}

// The fields differ from the grid's: NOME_REPRESENTANTE is added and DTCADASTRO left out. No title
// function is passed, unlike in the customer listing.
void TFrmRelListagemFornecedor::MontaExportacao() {
  CopiaLinhasParaExportacao(Tb_Fornecedor,
                            {"CDFORNECEDOR", "NOME", "CPF_CNPJ", "IE_RG", "NOME_REPRESENTANTE", "ENDERECO", "BAIRRO", "UF",
                             "CEP", "CIDADE", "FONE", "FAX", "CONTATO"},
                            Tb_Exportacao);
}

void TFrmRelListagemFornecedor::ExportarClick() {
  if (!TemLinhas(QStringLiteral("Não Existe Itens para Exportar!"))) return;
  MontaExportacao();
  // The 13 is the number of fields listed in MontaExportacao, written by hand, so adding or
  // removing a field there means changing it here too.
  ExportaExcelTitulo(Tb_Exportacao, 13, TituloExportacao());
}

plat::DataGrid* TFrmRelListagemFornecedor::GradeDaBusca() const { return GRID; }
