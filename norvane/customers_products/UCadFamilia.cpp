/*
 * Edits the product families by configuring TFrmCadastroBase, with no behaviour of its own beyond
 * the constructor. The configuration goes to Configura before the controls are added, and
 * FormCreate comes last.
 */
#include "norvane/customers_products/UCadFamilia.h"

#include "norvane/core/U_FabricaFormularios.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataGrid.h"

REGISTRA_FORMULARIO(TFrmCadFamilia);

TFrmCadFamilia::TFrmCadFamilia(plat::Connection* Conexao, QWidget* parent)
    : TFrmCadastroBase(Conexao, parent), Tb_Familia(TbCadastro()), Dts_Familia(DtsCadastro) {
  setObjectName(QStringLiteral("FrmCadFamilia"));
  setCaption(QStringLiteral("Manutenção de Família de Produto"));
  TConfiguracaoCadastro c;
  c.Tabela = QStringLiteral("FAMILIA");
  c.ColunaOrdem = QStringLiteral("DESCRICAO");
  c.ColunaChave = QStringLiteral("CDFAMILIA");
  c.TextoObrigatorios = QStringLiteral("Campos marcados com *");
  // A product row returned for the family's code is what blocks the deletion, and its DESCRICAO
  // supplies the product name for the refusal.
  c.ConsultaUso = QStringLiteral("SELECT DESCRICAO FROM PRODUTO WHERE CDFAMILIA = :CODIGO");
  c.PrefixoRecusa = QStringLiteral("IMPOSSIVEL APAGAR! o Produto ");
  // Two carriage returns, where the discount register uses one.
  c.SeparadorRecusa = QString(2, QChar(13));
  c.SufixoRecusa = QStringLiteral(" Está vinculado a esta Família !");
  Configura(c);

  Edit_Codigo = AdicionaEditChave(QStringLiteral("CÓDIGO"));
  Edit_Descricao = AdicionaEdit(QStringLiteral("Edit_Descricao"), QStringLiteral("NOME DA FAMÍLIA"),
                                QStringLiteral("DESCRICAO"), 50, true);
  Grid->setColumns({{QStringLiteral("DESCRICAO"), 50, QStringLiteral("NOME DA FAMÍLIA *")}});
  FormCreate();
}
