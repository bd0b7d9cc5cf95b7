/*
 * Sets up the maintenance window for EMPRESA_CONTASAPAGAR, with a code, a required description and
 * a search by name, all added before FormCreate runs.
 */
#include "norvane/purchasing/UCadEmpresaPag.h"

#include "norvane/core/U_FabricaFormularios.h"
#include "platform/ui/DataGrid.h"

REGISTRA_FORMULARIO(TFrmCadEmpresaPag);

TFrmCadEmpresaPag::TFrmCadEmpresaPag(plat::Connection* Conexao, QWidget* parent) : TFrmCadastroBase(Conexao, parent) {
  setObjectName(QStringLiteral("FrmCadEmpresaPag"));
  setCaption(QStringLiteral("Cadastro de Empresa Pagadora"));
  TConfiguracaoCadastro c;
  c.Tabela = QStringLiteral("EMPRESA_CONTASAPAGAR");
  c.ColunaOrdem = QStringLiteral("DESCRICAO");
  c.ColunaChave = QStringLiteral("CDEMPRESA");
  // The key procedure is deliberately not one of the company's own: companies and master payables
  // draw from the same series, and a separate one would let their codes coincide.
  c.ProcedimentoChave = QStringLiteral("INCREMENTA_APAGARMASTER");
  c.TextoObrigatorios = QStringLiteral("O nome não pode ser vazio!");
  c.PerguntaDelecao = QStringLiteral("Deseja realmente deletar o registro ???");
  Configura(c);
  AdicionaEditChave(QStringLiteral("CODIGO"));
  AdicionaEdit(QStringLiteral("Edit_Descricao"), QStringLiteral("DESCRIÇÃO"), QStringLiteral("DESCRICAO"), 50, true);
  Grid->setColumns({{QStringLiteral("DESCRICAO"), 50, QStringLiteral("DESCRIÇÃO *")}});
  Edit_Busca = AdicionaBuscaPorNome(QStringLiteral("DESCRICAO"));
  FormCreate();
}
