#include "norvane/service_orders/U_RotinasServico.h"

#include "norvane/core/U_Principal.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Dialogs.h"

QWidget* FrmOSChamador = nullptr;
bool ServicoNaoCadastradoGravado = false;
bool IgnoraValidacaoItens = false;
bool PainelOSExibido = false;
bool PainelOSAtivo = false;

bool ChaveConfigUsa(const QString& NomeCampo) {
  return FrmPrincipal && FrmPrincipal->LeConfigUsa(NomeCampo) == QLatin1String("S");
}

bool VerificaUsoDoRegistro(plat::Connection& Conexao, const QString& Sql, const plat::Value& Chave,
                           const std::function<QString(plat::ClientDataSet&)>& Mensagem) {
  plat::ClientDataSet consulta(&Conexao, QStringLiteral("Q_CONSULTA"));
  consulta.SetCommandText(Sql);
  consulta.ParamByName(QStringLiteral("CODIGO")) = Chave;
  consulta.Open();
  if (consulta.IsEmpty()) return true;
  plat::ShowWarning(Mensagem(consulta));
  return false;
}
