/*
 * Maintains a table of commission rates through the shared register window. One constructor takes
 * a record with the table, key and deletion-check texts, so another rate register can reuse the
 * same controls by delegating to it. The base class runs the add and alter actions, and the
 * overrides here then stamp the current date on the row while it is open for input.
 */
#include "norvane/customers_products/UCadComissaoProduto.h"

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataGrid.h"

REGISTRA_FORMULARIO(TFrmCadComissaoProduto);

// The usage query selects the products that carry the rate bound to :CODIGO, and its DESCRICAO
// column supplies the name shown in the refusal.
TFrmCadComissaoProduto::TFrmCadComissaoProduto(plat::Connection* Conexao, QWidget* parent)
    : TFrmCadComissaoProduto({QStringLiteral("FrmCadComissaoProduto"), QStringLiteral("Manutenção de Comissão de Produto"),
                              QStringLiteral("COMISSAOPRODUTO"), QStringLiteral("CDCOMISSAOPROD"),
                              QStringLiteral("SELECT DESCRICAO FROM PRODUTO WHERE CDCOMISSAOPROD = :CODIGO"),
                              QStringLiteral("DESCRICAO"), QStringLiteral("IMPOSSIVEL APAGAR! o Produto ")},
                             Conexao, parent) {}

// Both members are aliases of the base's dataset and data source, so a change through either name
// reaches the same row.
TFrmCadComissaoProduto::TFrmCadComissaoProduto(const TRegistroDeComissao& r, plat::Connection* Conexao, QWidget* parent)
    : TFrmCadastroBase(Conexao, parent), Tb_ComissaoProduto(TbCadastro()), Dts_ComissaoProduto(DtsCadastro) {
  setObjectName(r.ObjectName);
  setCaption(r.Caption);
  TConfiguracaoCadastro c;
  c.Tabela = r.Tabela;
  c.ColunaOrdem = QStringLiteral("DESCRICAO");
  c.ColunaChave = r.ColunaChave;
  c.TextoObrigatorios = QStringLiteral("Campos marcados com *");
  c.ConsultaUso = r.ConsultaUso;
  c.CampoNomeUso = r.CampoNomeUso;
  c.PrefixoRecusa = r.PrefixoRecusa;
  c.SeparadorRecusa = QString(2, QChar(13));
  c.SufixoRecusa = QStringLiteral(" Está vinculado a esta Comissão !");
  Configura(c);

  Edit_Codigo = AdicionaEditChave(QStringLiteral("CÓDIGO "));
  Edit_Descricao = AdicionaEdit(QStringLiteral("Edit_Descricao"), QStringLiteral("DESCRIÇÃO DA COMISSÃO"),
                                QStringLiteral("DESCRICAO"), 50, true);
  Edit_Porcentagem = AdicionaEdit(QStringLiteral("Edit_Porcentagem"), QStringLiteral("PORCENTAGEM"),
                                  QStringLiteral("PORCENTAGEM"), 15, true);
  Edit_Data = AdicionaEdit(QStringLiteral("Edit_Data"), QStringLiteral("DATA INÍCIO"), QStringLiteral("DATA"), 10, false);
  CB_Ativo = new plat::DBCheckBox(QStringLiteral("ATIVO"));
  CB_Ativo->setObjectName(QStringLiteral("CB_Ativo"));
  CB_Ativo->setDataSource(DtsCadastro);
  CB_Ativo->setDataField(QStringLiteral("ATIVO"));
  AdicionaControle(QString(), CB_Ativo, false);

  // Built apart from the others because its checkBox flag has to be set before the column list is
  // handed to the grid.
  plat::GridColumn ativo{QStringLiteral("ATIVO"), 6, QStringLiteral("ATIVO *")};
  ativo.checkBox = true;
  Grid->setColumns({{QStringLiteral("DESCRICAO"), 50, QStringLiteral("DESCRIÇÃO DA COMISSÃO *")},
                    {QStringLiteral("PORCENTAGEM"), 12, QStringLiteral("PORCENTAGEM *")},
                    {QStringLiteral("DATA"), 10, QStringLiteral("DATA *")},
                    ativo});
  FormCreate();
  // Set by the register, never typed (after the opening, which enables the bound edits).
  Edit_Data->setEnabled(false);
}

// Needs the dataset in insert or edit state, since it writes to the current row.
void TFrmCadComissaoProduto::DataDeHoje() {
  Tb_ComissaoProduto.FieldByName(QStringLiteral("DATA")).SetAsDate(plat::Clock::Date());
}

void TFrmCadComissaoProduto::AdicionarClick() {
  TFrmCadastroBase::AdicionarClick();
  DataDeHoje();
}

void TFrmCadComissaoProduto::AlterarClick() {
  TFrmCadastroBase::AlterarClick();
  // The base may return without entering edit, and writing the date then would fail. Once in edit,
  // the previous start date is overwritten.
  if (EstaEditando(Tb_ComissaoProduto)) DataDeHoje();
}
