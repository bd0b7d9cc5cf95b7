/*
 * Keeps the billing places, with the bank picked by name. One bank list feeds two things: the
 * combo, which stores CDBANCO, and the lookup column that shows the bank's name in the grid.
 * Because that column does not belong to LOCALCOBRANCA, a click on its title takes a search path
 * of its own, while the other titles go to the base.
 */
#include "norvane/customers_products/UCadLocalCobranca.h"

#include <QMenu>

#include "norvane/core/UBuscaNaGrade.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/customers_products/U_CadastrosAuxiliares.h"
#include "norvane/receivables/UCadBanco.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Panel.h"

REGISTRA_FORMULARIO(TFrmCadLocalCobranca);

namespace {
// Names the lookup field, its grid column and the title that GridTitleButtonClick tests, so the
// three cannot drift apart.
const QString kNomeBanco = QStringLiteral("NOMEBANCO");
}  // namespace

TFrmCadLocalCobranca::TFrmCadLocalCobranca(plat::Connection* Conexao, QWidget* parent)
    : TFrmCadastroBase(Conexao, parent),
      Tb_LocalCobranca(TbCadastro()),
      Dts_LocalCobranca(DtsCadastro),
      Tb_Banco(NovoDataSet(QStringLiteral("Tb_Banco"))) {
  setObjectName(QStringLiteral("FrmCadLocalCobranca"));
  setCaption(QStringLiteral("Manutenção de Local de Cobrança"));
  Tb_Banco.SetCommandText(QStringLiteral("SELECT CDBANCO, DESCRICAO FROM BANCO ORDER BY DESCRICAO"));
  Tb_LocalCobranca.AddLookupField(kNomeBanco, QStringLiteral("CDBANCO"), &Tb_Banco, QStringLiteral("CDBANCO"),
                                  QStringLiteral("DESCRICAO"), plat::SqlType::VarChar, 50);
  // The query lists the customers that use the place, with :CODIGO standing for its key and the
  // lowest customer code first. The required-fields text is set on the returned structure, which
  // has to happen before Configura receives it.
  TConfiguracaoCadastro c = ConfiguracaoClassificacaoCliente(
      QStringLiteral("LOCALCOBRANCA"), QStringLiteral("CDLOCALCOBRANCA"), QStringLiteral("CIDADE"),
      QStringLiteral("SELECT NOME FROM CLIENTE WHERE CDLOCALCOBRANCA = :CODIGO ORDER BY CDCLIENTE"), PrefixoRecusaCliente,
      QString(QChar(13)), QStringLiteral("está vinculado a este Local de Cobrança!"));
  c.TextoObrigatorios = QStringLiteral("Preencha campos com *");
  Configura(c);
  Edit_Codigo = AdicionaEditChave(QStringLiteral("CÓDIGO"));
  Edit_Cidade = AdicionaEdit(QStringLiteral("Edit_Cidade"), QStringLiteral("CIDADE"), QStringLiteral("CIDADE"), 50, true);
  // The branch: four digits, the dash and the check digit on screen; the five digits stored.
  Edit_Agencia = AdicionaEdit(QStringLiteral("Edit_Agencia"), QStringLiteral("AGÊNCIA"), QStringLiteral("AGENCIA"), 10, true,
                              QStringLiteral("9999-9;0;_"), false);
  Lkp_Banco = new plat::DBLookupCombo(this);
  Lkp_Banco->setObjectName(QStringLiteral("Lkp_Banco"));
  Lkp_Banco->setToolTip(QStringLiteral("ESCOLHA O BANCO"));
  Lkp_Banco->setDataSource(DtsCadastro);
  Lkp_Banco->setDataField(QStringLiteral("CDBANCO"));
  Lkp_Banco->setLookup(NovaFonte(Tb_Banco), QStringLiteral("CDBANCO"), QStringLiteral("DESCRICAO"));
  Lkp_Banco->setAllowClear(false);  // a bank once chosen is not emptied with a key
  AdicionaControle(QStringLiteral("BANCO"), Lkp_Banco, false, 40);
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  MenuItem4 = PopupMenu1->addAction(QStringLiteral("Cadastrar Banco"));
  MenuItem4->setObjectName(QStringLiteral("MenuItem4"));
  connect(MenuItem4, &QAction::triggered, this, [this] { MenuItem4Click(); });
  Lkp_Banco->setContextMenuPolicy(Qt::CustomContextMenu);
  // The signal gives the point in the combo's own coordinates, whereas popup expects screen
  // coordinates; without mapToGlobal the menu would open away from the mouse.
  connect(Lkp_Banco, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PopupMenu1->popup(Lkp_Banco->mapToGlobal(p)); });
  Grid->setColumns({{QStringLiteral("CIDADE"), 30, QStringLiteral("CIDADE *")},
                    {kNomeBanco, 30, QStringLiteral("NOME DO BANCO *")},
                    {QStringLiteral("AGENCIA"), 10, QStringLiteral("AGÊNCIA *")}});
  FormCreate();
}

void TFrmCadLocalCobranca::AbreTabelasAuxiliares() { Tb_Banco.Open(); }

// Tb_Banco is handed over because both the combo and the grid's bank name read from it.
void TFrmCadLocalCobranca::MenuItem4Click() { CadastraBancoPorDialogo(Tb_Banco); }

void TFrmCadLocalCobranca::GridTitleButtonClick(const QString& Campo) {
  if (Campo != kNomeBanco) {
    TFrmCadastroBase::GridTitleButtonClick(Campo);
    return;
  }
  QString base;
  // The search goes through DESCRICAO of Tb_Banco, and CDBANCO ties a bank to the rows of
  // Tb_LocalCobranca; that column has the same name on both sides, hence the repetition.
  BuscaNaGradeLookup(Tb_LocalCobranca, Tb_Banco, Campo,
                     {QStringLiteral("DESCRICAO"), QStringLiteral("CDBANCO"), QStringLiteral("CDBANCO")}, ColunaBuscaAtiva, base,
                     base, Painel_Dados, Grid);
}
