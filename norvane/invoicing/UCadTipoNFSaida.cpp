/*
 * Sets up the register of calculation types and puts a guard in front of the shared alter and
 * delete actions. Both guards ask Basico about the current row; a protected row gets a warning and
 * the base class is never called, while other rows take the normal path.
 */
#include "norvane/invoicing/UCadTipoNFSaida.h"

#include "norvane/core/U_FabricaFormularios.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"

REGISTRA_FORMULARIO(TFrmCadTipoNFSaida);

const QString AvisoBasicoAlterar = QStringLiteral("Dados de Cadastro Básico. Impossivel Alterar!");
const QString AvisoBasicoDeletar = QStringLiteral("Dados de Cadastro Básico. Impossivel Deletar!");

namespace {
// Decides by the code alone, with both ends included: 3 is protected, 4 is not. An empty table
// counts as not protected, which avoids reading a field with no current row and leaves that case
// to the base class.
bool Basico(const plat::ClientDataSet& d) {
  if (d.IsEmpty()) return false;
  const int cd = d.FieldByName(QStringLiteral("CDTIPONFSAIDA")).AsInteger();
  return cd >= 1 && cd <= 3;
}
}  // namespace

TFrmCadTipoNFSaida::TFrmCadTipoNFSaida(plat::Connection* Conexao, QWidget* parent)
    : TFrmCadastroBase(Conexao, parent), Tb_TipoNFSaida(TbCadastro()) {
  setObjectName(QStringLiteral("FrmCadTipoNFSaida"));
  setCaption(QStringLiteral("Manutenção do Tipo de Cálculo Nota Fiscal Saida"));
  TConfiguracaoCadastro c;
  c.Tabela = QStringLiteral("TIPONFSAIDA");
  c.ColunaOrdem = QStringLiteral("CDTIPONFSAIDA");
  c.ColunaChave = QStringLiteral("CDTIPONFSAIDA");
  c.TextoObrigatorios = QStringLiteral(" Campos marcados com [ * ] !");
  Configura(c);
  AdicionaEditChave(QStringLiteral("CÓDIGO "));
  Edit_Descricao = AdicionaEdit(QStringLiteral("Edit_Descricao"), QStringLiteral("TIPO CÁLCULO NF SAIDA"),
                                QStringLiteral("DESCRICAO"), 30, true);
  Grid->setColumns({{QStringLiteral("DESCRICAO"), 30, QStringLiteral("TIPO DE CÁLCULO NF SAÍDA *")}});
  FormCreate();
}

void TFrmCadTipoNFSaida::AlterarClick() {
  // The check comes before the base call so that a protected row never enters edit.
  if (Basico(Tb_TipoNFSaida)) {
    plat::ShowWarning(AvisoBasicoAlterar);
    return;
  }
  TFrmCadastroBase::AlterarClick();
}

void TFrmCadTipoNFSaida::DeletarClick() {
  if (!Tb_TipoNFSaida.IsEmpty() && Basico(Tb_TipoNFSaida)) {
    plat::ShowWarning(AvisoBasicoDeletar);
    return;
  }
  TFrmCadastroBase::DeletarClick();
}
