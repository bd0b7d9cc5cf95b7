/*
 * Builds the service form on the shared register base, shaped by configuration switches that are
 * read first because they decide labels, required fields, hidden rows and grid columns. The active
 * service types in Tb_Tipo feed the type combo and two lookup fields that bring the type's
 * description and percentage into the service rows. Searching by those fields goes through the
 * type table, and a type added from the combo's menu reloads the list.
 */
#include "norvane/service_orders/UCadServico.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>

#include "norvane/core/UBuscaNaGrade.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/service_orders/U_RotinasServico.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Panel.h"

REGISTRA_FORMULARIO(TFrmCadServico);

namespace {
// Names of the lookup fields added to Tb_Servico. The constructor and GridTitleButtonClick must
// use the same names, or a title click would be taken for an ordinary column.
const QString kDescTipo = QStringLiteral("desctipo");
const QString kPorcentagem = QStringLiteral("porcentagem");
}  // namespace

TFrmCadServico::TFrmCadServico(plat::Connection* Conexao, QWidget* parent)
    : TFrmCadastroBase(Conexao, parent), Tb_Servico(TbCadastro()), Tb_Tipo(NovoDataSet(QStringLiteral("Tb_Tipo"))) {
  setObjectName(QStringLiteral("FrmCadServico"));
  setCaption(QStringLiteral("Manutenção de Serviço"));
  // The switches, in their order: the price per metre overrides the required price.
  ObrigaValor = ChaveConfigUsa(QStringLiteral("Cadastro_servico_Obriga_valor"));
  ServicoPorMetro = ChaveConfigUsa(QStringLiteral("Cadastro_Servico_USA_SERVICO_POR_METRO"));
  // With both switches on, the field is labelled "VL. METRO" and may be left empty. This has to
  // happen before Edit_Valor is created, since ObrigaValor is passed to it there.
  if (ServicoPorMetro) ObrigaValor = false;
  VerTipo = ChaveConfigUsa(QStringLiteral("Cadastro_servico_Ver_tipo_servico"));
  ObrigaTipo = ChaveConfigUsa(QStringLiteral("Cadastro_servico_Obriga_Tipo"));
  VerPorcentagem = ChaveConfigUsa(QStringLiteral("Cadastro_servico_Ver_porcentagem"));

  TConfiguracaoCadastro c;
  c.Tabela = QStringLiteral("SERVICO");
  c.ColunaOrdem = QStringLiteral("DESCRICAO");
  c.ColunaChave = QStringLiteral("CDSERVICO");
  c.ProcedimentoChave = QStringLiteral("INCREMENTA_SERVICO");
  c.SaidaProcedimentoChave = QStringLiteral("ID");
  c.TextoObrigatorios = QStringLiteral("Campos marcados com *");
  // Only unpaid commissions (PAGO = 'N') count, so a service whose commissions are all paid gives
  // no row here. EXISTS yields one row for each performed service, however many commissions it
  // has.
  c.ConsultaUso = QStringLiteral(
      "SELECT S.CDSERVICOEFETUADO FROM SERVICOSEFETUADOS S WHERE S.CDSERVICO = :CODIGO AND EXISTS "
      "(SELECT 1 FROM COMISSAOSERVICOEFETUADO C WHERE C.CDSERVICOEFETUADO = S.CDSERVICOEFETUADO AND C.PAGO = 'N')");
  c.CampoNomeUso.clear();
  c.PrefixoRecusa = QStringLiteral("Impossivel Apagar!, Existe Comissão não paga deste serviço ");
  c.RecusaComoErro = true;
  Configura(c);

  // The type's description and percentage, from the active types: a service of a type made
  // inactive shows an empty type.
  Tb_Tipo.SetCommandText(QStringLiteral("SELECT CDTIPO, DESCRICAO, PORCENTAGEM FROM TIPO WHERE ATIVO = 'S' ORDER BY DESCRICAO"));
  // Both fields are found by matching the service's CDTIPO in Tb_Tipo, so they follow the type and
  // are not typed in.
  Tb_Servico.AddLookupField(kDescTipo, QStringLiteral("CDTIPO"), &Tb_Tipo, QStringLiteral("CDTIPO"),
                            QStringLiteral("DESCRICAO"), plat::SqlType::VarChar, 50);
  Tb_Servico.AddLookupField(kPorcentagem, QStringLiteral("CDTIPO"), &Tb_Tipo, QStringLiteral("CDTIPO"),
                            QStringLiteral("PORCENTAGEM"), plat::SqlType::Decimal);

  AdicionaEditChave(QStringLiteral("CÓDIGO "));
  Edit_Descricao = AdicionaEdit(QStringLiteral("Edit_Descricao"), QStringLiteral("DESCRIÇÃO "), QStringLiteral("DESCRICAO"), 50, true);
  Edit_Valor = AdicionaEdit(QStringLiteral("Edit_Valor"), ServicoPorMetro ? QStringLiteral("VL. METRO") : QStringLiteral("VALOR"),
                            QStringLiteral("VALOR"), 15, ObrigaValor, QString(), false);
  Lkp_Tipo = new plat::DBLookupCombo(this);
  Lkp_Tipo->setObjectName(QStringLiteral("Lkp_Tipo"));
  Lkp_Tipo->setDataSource(DtsCadastro);
  Lkp_Tipo->setDataField(QStringLiteral("CDTIPO"));
  Lkp_Tipo->setLookup(NovaFonte(Tb_Tipo), QStringLiteral("CDTIPO"), QStringLiteral("DESCRICAO"));
  AdicionaControle(QStringLiteral("TIPO DE SERVIÇO"), Lkp_Tipo, ObrigaTipo, 40);
  CadastrarTipoServico = new QAction(QStringLiteral("Cadastrar Tipo Serviço"), Lkp_Tipo);
  CadastrarTipoServico->setObjectName(QStringLiteral("CadastrarTipoServico"));
  Lkp_Tipo->setContextMenuPolicy(Qt::ActionsContextMenu);
  Lkp_Tipo->addAction(CadastrarTipoServico);
  connect(CadastrarTipoServico, &QAction::triggered, this, &TFrmCadServico::CadastrarTipoServicoClick);
  Edit_Porcentagem = AdicionaEdit(QStringLiteral("Edit_Porcentagem"), QStringLiteral("PORCENTAGEM"), kPorcentagem, 10, false,
                                  QString(), false);
  Edit_Porcentagem->setEnabled(false);  // the chosen type's, shown only

  // A hidden control hides its label too (the label is the control's neighbour in the grid).
  auto escondeLinha = [this](QWidget* Controle) {
    Controle->setVisible(false);
    // Reaches the grid layout as the first item of the parent's layout. If that item is not a
    // grid, the cast gives null and only the control itself is hidden.
    if (auto* grade = qobject_cast<QGridLayout*>(Controle->parentWidget()->layout()->itemAt(0)->layout())) {
      const int i = grade->indexOf(Controle);
      int linha = 0, coluna = 0, a = 0, l = 0;
      if (i >= 0) {
        // The position is needed for its row: the label is the widget in column 0 of that same
        // row. The two span values are filled in but not used.
        grade->getItemPosition(i, &linha, &coluna, &a, &l);
        if (QLayoutItem* r = grade->itemAtPosition(linha, 0); r && r->widget()) r->widget()->setVisible(false);
      }
    }
  };
  if (!VerTipo) escondeLinha(Lkp_Tipo);
  if (!VerPorcentagem) escondeLinha(Edit_Porcentagem);

  std::vector<plat::GridColumn> colunas{{QStringLiteral("DESCRICAO"), 40, QStringLiteral("DESCRIÇÃO *")},
                                        {QStringLiteral("VALOR"), 13, QStringLiteral("VALOR *")}};
  // Under pricing per metre the grid shows only description and price. This depends on that switch
  // alone, not on the one that shows the type combo.
  if (!ServicoPorMetro) colunas.push_back({kDescTipo, 30, QStringLiteral("TIPO SERVIÇO *")});
  Grid->setColumns(colunas);
  FormCreate();
}

void TFrmCadServico::AbreTabelasAuxiliares() { Tb_Tipo.Open(); }

// The base handles the double click first; the focus moves only if the form is then in edit mode.
// It goes to the type combo, or to the description when the configuration hid that combo.
void TFrmCadServico::GridDblClick() {
  TFrmCadastroBase::GridDblClick();
  if (!Editando()) return;
  if (Lkp_Tipo->isVisibleTo(this))
    Lkp_Tipo->setFocus();
  else
    Edit_Descricao->setFocus();
}

void TFrmCadServico::GridTitleButtonClick(const QString& Campo) {
  // The text shown in these columns comes from TIPO, so the search needs the real column there and
  // the CDTIPO link. A click on "desctipo" searches DESCRICAO in Tb_Tipo; other columns take the
  // base's route.
  if (Campo == kDescTipo || Campo == kPorcentagem) {
    const TCampoLookup lookup{Campo == kDescTipo ? QStringLiteral("DESCRICAO") : QStringLiteral("PORCENTAGEM"),
                              QStringLiteral("CDTIPO"), QStringLiteral("CDTIPO")};
    BuscaNaGradeLookup(Tb_Servico, Tb_Tipo, Campo, lookup, ColunaBuscaAtiva, filtroBase_, textoBase_, Painel_Dados, Grid);
    return;
  }
  TFrmCadastroBase::GridTitleButtonClick(Campo);
}

void TFrmCadServico::CadastrarTipoServicoClick() {
  InsereRegistroPorDialogo(QStringLiteral("TFrmCadTipo"));
  // The new type can be chosen at once.
  Tb_Tipo.Close();
  // Opening again runs the query afresh, and it still selects only ATIVO = 'S', so a type saved as
  // inactive does not appear in the combo.
  Tb_Tipo.Open();
}
