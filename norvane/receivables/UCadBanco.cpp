/*
 * Sets up the banks register by filling in a configuration for the shared register base and adding
 * a code field and a name field. The form adds no behaviour of its own beyond that setup. A
 * separate function opens the register from other windows and then refreshes the bank list they
 * hold.
 */
#include "norvane/receivables/UCadBanco.h"

#include "norvane/core/U_FabricaFormularios.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/PageControl.h"

REGISTRA_FORMULARIO(TFrmCadBanco);

TFrmCadBanco::TFrmCadBanco(plat::Connection* Conexao, QWidget* parent)
    : TFrmCadastroBase(Conexao, parent), Tb_Banco(TbCadastro()), Dts_Banco(DtsCadastro) {
  setObjectName(QStringLiteral("FrmCadBanco"));
  setCaption(QStringLiteral("Cadastro de Banco"));
  TConfiguracaoCadastro c;
  c.Tabela = QStringLiteral("BANCO");
  c.ColunaOrdem = QStringLiteral("DESCRICAO");
  c.ColunaChave = QStringLiteral("CDBANCO");
  c.ProcedimentoChave = QStringLiteral("INCREMENTA_BANCO");
  c.TextoObrigatorios = QStringLiteral("Campos marcados com *");
  // The deletion check looks for cheques by the bank's key. With a cheque numbered 123 the refusal
  // reads "Impossível apagar! Banco usado no cheque Nº 123 !".
  c.ConsultaUso = QStringLiteral("select numero from cheque where cdbanco= :cdbanco");
  c.ParametroUso = QStringLiteral("cdbanco");
  c.CampoNomeUso = QStringLiteral("NUMERO");
  c.PrefixoRecusa = QStringLiteral("Impossível apagar! Banco usado no cheque Nº ");
  c.SufixoRecusa = QStringLiteral(" !");
  c.PerguntaDelecao = QStringLiteral("Deseja realmente deletar o registro ?");
  Configura(c);

  Edit_Codigo = AdicionaEditChave(QStringLiteral("CÓDIGO"));
  Edit_Descricao = AdicionaEdit(QStringLiteral("Edit_Descricao"), QStringLiteral("NOME DO BANCO"),
                                QStringLiteral("DESCRICAO"), 50, true);
  Grid->setColumns({{QStringLiteral("DESCRICAO"), 50, QStringLiteral("NOME DO BANCO *")}});
  PageControl->setTabText(0, QStringLiteral("Consulta"));
  PageControl->setTabText(1, QStringLiteral("Cadastro  "));
  FormCreate();
}

void CadastraBancoPorDialogo(plat::ClientDataSet& ListaBancos) {
  // The text must stay equal to the class name registered above. On false the caller's list is
  // left as it is, with its current row.
  if (!InsereRegistroPorDialogo(QStringLiteral("TFrmCadBanco"))) return;
  ListaBancos.Close();
  ListaBancos.Open();
}
