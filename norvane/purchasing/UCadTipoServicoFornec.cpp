#include "norvane/purchasing/UCadTipoServicoFornec.h"

#include "norvane/core/U_FabricaFormularios.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/PageControl.h"

REGISTRA_FORMULARIO(TFrmCadTipoServicoFornec);

TFrmCadTipoServicoFornec::TFrmCadTipoServicoFornec(plat::Connection* Conexao, QWidget* parent) : TFrmCadastroSimplesCompras(Conexao, parent) {
  setObjectName(QStringLiteral("FrmCadTipoServicoFornec"));
  setCaption(QStringLiteral("Manutenção do Cadastro do Tipo de Serviço dos Fornecedores"));
  TConfiguracaoCadastro c;
  c.Tabela = QStringLiteral("TIPOSERVICOFORNEC");
  c.ColunaOrdem = QStringLiteral("DESCRICAO");
  c.ColunaChave = QStringLiteral("CDTIPOSERVICOFORNEC");
  c.ProcedimentoChave = QStringLiteral("INCREMENTA_TIPOSERVICOFORNEC");
  c.TextoObrigatorios = QStringLiteral(" Campos marcados com [ * ] !");
  c.ConsultaUso = QStringLiteral("SELECT NOME FROM FORNECEDOR WHERE CDTIPOSERVICOFORNEC = :CODIGO");
  c.CampoNomeUso = QStringLiteral("NOME");
  c.PrefixoRecusa = QStringLiteral("IMPOSSÍVEL APAGAR! o Fornecedor ");
  c.SeparadorRecusa = QString(2, QChar(13));
  c.SufixoRecusa = QStringLiteral(" Está vinculada a este Tipo de Serviço!");
  Configura(c);
  ConfiguraUso(QStringLiteral("FORNECEDOR"), QString());
  AdicionaEditChave(QStringLiteral("CÓDIGO"));
  AdicionaEdit(QStringLiteral("Edit_Descricao"), QStringLiteral("DESCRIÇÃO"), QStringLiteral("DESCRICAO"), 40, true);
  Grid->setColumns({{QStringLiteral("DESCRICAO"), 40, QStringLiteral("DESCRIÇÃO *")}});
  FormCreate();
}
