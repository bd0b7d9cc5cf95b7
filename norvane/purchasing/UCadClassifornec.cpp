#include "norvane/purchasing/UCadClassifornec.h"

#include "norvane/core/U_FabricaFormularios.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/PageControl.h"

REGISTRA_FORMULARIO(TFrmCadClassifornec);

TFrmCadClassifornec::TFrmCadClassifornec(plat::Connection* Conexao, QWidget* parent) : TFrmCadastroSimplesCompras(Conexao, parent) {
  setObjectName(QStringLiteral("FrmCadClassifornec"));
  setCaption(QStringLiteral("Manutenção do Cadastro da Classificação dos Fornecedores"));
  TConfiguracaoCadastro c;
  c.Tabela = QStringLiteral("CLASSIFORNEC");
  c.ColunaOrdem = QStringLiteral("DESCRICAO");
  c.ColunaChave = QStringLiteral("CDCLASSIFORNEC");
  c.ProcedimentoChave = QStringLiteral("INCREMENTA_CLASSIFORNEC");
  c.TextoObrigatorios = QStringLiteral(" Campos marcados com [ * ] !");
  c.ConsultaUso = QStringLiteral("SELECT NOME FROM FORNECEDOR WHERE CDCLASSIFORNEC = :CODIGO");
  c.CampoNomeUso = QStringLiteral("NOME");
  c.PrefixoRecusa = QStringLiteral("IMPOSSÍVEL APAGAR! o Fornecedor ");
  c.SeparadorRecusa = QString(2, QChar(13));
  c.SufixoRecusa = QStringLiteral(" Está vinculada a esta Classificação!");
  Configura(c);
  ConfiguraUso(QStringLiteral("FORNECEDOR"), QString());
  AdicionaEditChave(QStringLiteral("CÓDIGO"));
  AdicionaEdit(QStringLiteral("Edit_Descricao"), QStringLiteral("DESCRIÇÃO"), QStringLiteral("DESCRICAO"), 40, true);
  Grid->setColumns({{QStringLiteral("DESCRICAO"), 40, QStringLiteral("DESCRIÇÃO *")}});
  FormCreate();
}

void TFrmCadClassifornec::formActivate() {
  if (Editando()) PageControl->setActivePage(TabSheet_MANUTENCAO);
  TFrmCadastroSimplesCompras::formActivate();
}
