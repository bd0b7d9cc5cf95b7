/*
 * Runs insert, save, cancel and delete for small registers whose save keeps the typed values when
 * the database refuses it. The configuration comes first: Configura and ConfiguraUso store the key
 * column, the use query and the messages that the click methods read later. A save posts the row
 * locally, applies it in one transaction, and then either returns to navigation or reopens the row
 * for correction. A delete asks the user, then looks for a row using the record, and only then
 * removes it.
 */
#include "norvane/purchasing/UCadastroSimplesCompras.h"

#include "norvane/core/U_MotivoRecusa.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/purchasing/U_CadastrosCompras.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Panel.h"

void TFrmCadastroSimplesCompras::ConfiguraUso(const QString& TabelaUso, const QString& MensagemRecusa) {
  tabelaUso_ = TabelaUso;
  mensagemRecusa_ = MensagemRecusa;
}

void TFrmCadastroSimplesCompras::ConfiguraAtributoDoFornecedor(const QString& Tabela, const QString& Chave,
                                                              const QString& SufixoRecusa) {
  TConfiguracaoCadastro c;
  c.Tabela = Tabela;
  c.ColunaOrdem = QStringLiteral("DESCRICAO");
  c.ColunaChave = Chave;
  c.ProcedimentoChave = QStringLiteral("INCREMENTA_") + Tabela;
  c.TextoObrigatorios = QStringLiteral(" Campos marcados com [ * ] !");
  // The column name is put into the text because a name cannot be bound; :CODIGO stays a parameter
  // and receives the key of the current row in DeletarClick.
  c.ConsultaUso = QStringLiteral("SELECT NOME FROM FORNECEDOR WHERE %1 = :CODIGO").arg(Chave);
  c.CampoNomeUso = QStringLiteral("NOME");
  c.PrefixoRecusa = QStringLiteral("IMPOSSÍVEL APAGAR! o Fornecedor ");
  c.SeparadorRecusa = QString(2, QChar(13));
  c.SufixoRecusa = SufixoRecusa;
  Configura(c);
  ConfiguraUso(QStringLiteral("FORNECEDOR"), QString());
  AdicionaEditChave(QStringLiteral("CÓDIGO"));
  AdicionaEdit(QStringLiteral("Edit_Descricao"), QStringLiteral("DESCRIÇÃO"), QStringLiteral("DESCRICAO"), 40, true);
  Grid->setColumns({{QStringLiteral("DESCRICAO"), 40, QStringLiteral("DESCRIÇÃO *")}});
}

void TFrmCadastroSimplesCompras::AdicionarClick() {
  if (!chaveDigitada_) {
    TFrmCadastroBase::AdicionarClick();
    return;
  }
  Painel_Dados->setEnabled(true);
  PageControl->setActivePage(TabSheet_MANUTENCAO);
  TbCadastro().Insert();
  EstadoEdicao();
  if (isMdiChild() && PrimeiroCampo()) PrimeiroCampo()->setFocus();
}

// Required fields are checked before Post, so an incomplete row stays in edit with the focus on
// the first empty one. Post ends the edit, which is why the refused path has to call Edit again.
void TFrmCadastroSimplesCompras::GravarClick() {
  if (!Editando()) return;
  for (QWidget* campo : CamposObrigatorios()) {
    if (ControleVazio(campo)) {
      if (FrmPrincipal) FrmPrincipal->AvisoCamposObrigatorios(Configuracao().TextoObrigatorios);
      campo->setFocus();
      return;
    }
  }
  TbCadastro().Post();
  const TResultadoGravacao g = AplicaEmUmaTransacao(*Conexao(), {&TbCadastro()});
  if (g.ok()) {
    EstadoNavegacao();
    return;
  }
  if (g.Resultado.changedElsewhere) {
    AvisaFalhaGravacao(g.Resultado, {&TbCadastro()}, g.Recusou);
    EstadoNavegacao();
    return;
  }
  // Nothing stored: the typed values come back in edit for correction.
  plat::ShowWarning(mensagemRecusa_.isEmpty() ? TextoFalhaGravacao(g.Resultado)
                                              : mensagemRecusa_);
  TbCadastro().Edit();
  if (PrimeiroCampo()) PrimeiroCampo()->setFocus();
}

void TFrmCadastroSimplesCompras::CancelarClick() {
  // Cancel drops only the edit in progress; CancelUpdates also drops a change already posted by a
  // save that the database refused.
  TbCadastro().Cancel();
  TbCadastro().CancelUpdates();
  EstadoNavegacao();
}

void TFrmCadastroSimplesCompras::DeletarClick() {
  if (TbCadastro().IsEmpty()) {
    plat::ShowError(MensagemBancoVazio);
    return;
  }
  if (!plat::AskYesNo(PerguntaDeletaRegistro)) return;
  const TConfiguracaoCadastro& c = Configuracao();
  const QString uso = PrimeiroUso(*Conexao(), tabelaUso_, c.ConsultaUso,
                                  TbCadastro().FieldByName(c.ColunaChave).AsValue(), c.CampoNomeUso);
  if (!uso.isEmpty()) {
    plat::ShowWarning(c.PrefixoRecusa + uso + c.SeparadorRecusa + c.SufixoRecusa);
    return;
  }
  TbCadastro().Delete();
  GravaAlteracoes(*Conexao(), {&TbCadastro()});
}
