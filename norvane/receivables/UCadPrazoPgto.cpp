/*
 * Builds the payment terms form on the shared register base and guards the two terms that are
 * looked up by name. The name a row had is remembered when an alteration starts, compared when it
 * is saved, and forgotten after a finished save or a cancel. Deletion asks the same name test, but
 * on the current row.
 */
#include "norvane/receivables/UCadPrazoPgto.h"

#include "norvane/core/U_FabricaFormularios.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"

REGISTRA_FORMULARIO(TFrmCadPrazoPgto);

namespace {

QString MensagemReservado(const QString& Nome) {
  return QStringLiteral("O prazo '%1' é procurado pelas vendas por este nome: não pode ser apagado nem renomeado.").arg(Nome);
}

}  // namespace

// The comparison is exact apart from outer blanks: ' A VISTA ' is reserved, 'A vista' is not.
bool PrazoReservado(const QString& Descricao) {
  const QString d = Descricao.trimmed();
  return d == QLatin1String("A VISTA") || d == QLatin1String("A FATURAR");
}

TFrmCadPrazoPgto::TFrmCadPrazoPgto(plat::Connection* Conexao, QWidget* parent)
    : TFrmCadastroBase(Conexao, parent), Tb_PrazoPgto(TbCadastro()), Dts_PrazoPgto(DtsCadastro) {
  setObjectName(QStringLiteral("FrmCadPrazoPgto"));
  setCaption(QStringLiteral("Manutenção de Prazos Pagamento"));
  TConfiguracaoCadastro c;
  c.Tabela = QStringLiteral("PRAZOSPGTO");
  c.ColunaOrdem = QStringLiteral("QUANTPARCELAS");
  c.ColunaChave = QStringLiteral("CDPRAZO");
  c.ProcedimentoChave = QStringLiteral("INCREMENTA_PRAZOSPGTO");
  c.TextoObrigatorios = QStringLiteral("(Descrição, Valor, Quant. Parcela, Quant. Dias)");
  c.PerguntaDelecao = QStringLiteral("Deseja realmente deletar o registro ?");
  Configura(c);

  Edit_Codigo = AdicionaEditChave(QStringLiteral("CÓDIGO"));
  Edit_Descricao = AdicionaEdit(QStringLiteral("Edit_Descricao"), QStringLiteral("DESCRIÇÃO PRAZO"),
                                QStringLiteral("DESCRICAO"), 40, true);
  Edit_ValorMin = AdicionaEdit(QStringLiteral("Edit_ValorMin"), QStringLiteral("VALOR MÍNIMO"),
                               QStringLiteral("VALORMIN"), 15, true);
  Edit_QuantParcelas = AdicionaEdit(QStringLiteral("Edit_QuantParcelas"), QStringLiteral("QUANT. PARCELAS"),
                                    QStringLiteral("QUANTPARCELAS"), 6, true);
  Edit_Dias = AdicionaEdit(QStringLiteral("Edit_Dias"), QStringLiteral("QUANT. DIAS PARC."), QStringLiteral("DIAS"), 6, true);
  Grid->setColumns({{QStringLiteral("DESCRICAO"), 30, QStringLiteral("PRAZO *")},
                    {QStringLiteral("VALORMIN"), 12, QStringLiteral("VALOR MÍNIMO *")},
                    {QStringLiteral("QUANTPARCELAS"), 10, QStringLiteral("QUANT. PARCELAS *")},
                    {QStringLiteral("DIAS"), 10, QStringLiteral("QUANT. DIAS PARCELA *")}});
  FormCreate();
}

// The name has to be read before the base form starts the edit, while the field still holds the
// stored value. An empty list gives an empty name, which is not reserved.
void TFrmCadPrazoPgto::AlterarClick() {
  descricaoOriginal_ = Tb_PrazoPgto.IsEmpty() ? QString() : Tb_PrazoPgto.FieldByName("DESCRICAO").AsString();
  TFrmCadastroBase::AlterarClick();
}

void TFrmCadPrazoPgto::GravarClick() {
  // A reserved term keeps its name: the row stays in edit with what was typed.
  if (Editando() && PrazoReservado(descricaoOriginal_) &&
      Tb_PrazoPgto.FieldByName("DESCRICAO").AsString().trimmed() != descricaoOriginal_.trimmed()) {
    plat::ShowWarning(MensagemReservado(descricaoOriginal_.trimmed()));
    return;
  }
  // Reached for a reserved term only if its trimmed name is unchanged, so its amounts and days can
  // still be altered.
  TFrmCadastroBase::GravarClick();
  // Still editing after the base save means that the save did not finish; the remembered name is
  // kept so that the next attempt is checked too.
  if (!Editando()) descricaoOriginal_.clear();
}

void TFrmCadPrazoPgto::CancelarClick() {
  TFrmCadastroBase::CancelarClick();
  // Once cleared, a row added later is not compared with the name of a row altered before it.
  descricaoOriginal_.clear();
}

bool TFrmCadPrazoPgto::PodeDeletar() {
  const QString nome = Tb_PrazoPgto.FieldByName("DESCRICAO").AsString();
  if (!PrazoReservado(nome)) return true;
  plat::ShowWarning(MensagemReservado(nome.trimmed()));
  return false;
}
