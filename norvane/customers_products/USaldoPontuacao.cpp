/*
 * Shows a customer's remaining points by expiry date, with a total, and leads on to the redemption
 * dialog. The rows come from this dialog's own query, while the total is read from the control
 * window, which recomputes it when Mostra runs. Mostra therefore refreshes both, at start and
 * again after the redemption dialog has been called.
 */
#include "norvane/customers_products/USaldoPontuacao.h"

#include <QLabel>
#include <QPushButton>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/customers_products/U_RelatoriosFidelidade.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"

REGISTRA_FORMULARIO(TFrmSaldoPontuacao);

TFrmSaldoPontuacao::TFrmSaldoPontuacao(TFrmControleDePontuacao* Controle, QWidget* parent)
    : TDialogoPontuacao(Controle, parent), Tb_PontCliente(nullptr, QStringLiteral("Tb_PontCliente")) {
  setObjectName(QStringLiteral("FrmSaldoPontuacao"));
  setCaption(QStringLiteral("Pontuação Adquirida"));
  resize(640, 400);
  Tb_PontCliente.SetConnection(this->Controle() ? this->Controle()->Conexao() : nullptr);
  // A row expiring today still counts, and a row whose FALTA has reached 0 drops out.
  // CDPONTCLIENTE settles the order of rows that share an expiry date.
  Tb_PontCliente.SetCommandText(QStringLiteral(
      "SELECT CDPONTCLIENTE, DESCRICAO, FALTA, VENCIMENTO FROM PONTCLIENTE WHERE CDCLIENTE = :PCDCLIENTE "
      "AND VENCIMENTO >= :PDATA AND FALTA <> 0 ORDER BY VENCIMENTO, CDPONTCLIENTE"));
  Dts_PontCliente = new plat::DataSource(&Tb_PontCliente, this);
  Grid_Pontuacao = NovaGrade(QStringLiteral("Grid_Pontuacao"), Dts_PontCliente,
                             {{QStringLiteral("DESCRICAO"), 45, QStringLiteral("DESCRIÇÃO")},
                              {QStringLiteral("FALTA"), 10, QStringLiteral("PONTUAÇÃO")},
                              {QStringLiteral("VENCIMENTO"), 12, QStringLiteral("VENCIMENTO")}});
  Lb_TotalDisponivel = NovoTotal(QStringLiteral("TOTAL DE PONTOS DISPONÍVEIS"), QStringLiteral("Lb_TotalDisponivel"));
  btn_resgatar = NovoBotao(QStringLiteral("Resgatar"), QStringLiteral("btn_resgatar"), [this] { btn_resgatarClick(); });
  Imprimir = NovoBotao(QStringLiteral("Imprimir"), QStringLiteral("Imprimir"), [this] { ImprimirClick(); });
  Conclui();
  Mostra();
}

// Both objects point at Tb_PontCliente, so they are deleted here, before the member is destroyed;
// Qt's own clean-up of children would come after it.
TFrmSaldoPontuacao::~TFrmSaldoPontuacao() {
  delete Grid_Pontuacao;
  delete Dts_PontCliente;
}

// The dataset is closed before its parameters change, so that Open runs the query with the new
// customer and date. TotalizaPontuacaoCliente must precede the reading of the balance, or the
// label would show the earlier total.
void TFrmSaldoPontuacao::Mostra() {
  if (!Controle()) return;
  Tb_PontCliente.Close();
  Tb_PontCliente.ParamByName(QStringLiteral("PCDCLIENTE")) = Controle()->CdClienteAtual();
  Tb_PontCliente.ParamByName(QStringLiteral("PDATA")) = plat::Clock::Date();
  Tb_PontCliente.Open();
  Controle()->TotalizaPontuacaoCliente();
  Lb_TotalDisponivel->setText(FormataPontos(Controle()->PontosDisponiveisAtual()));
}

void TFrmSaldoPontuacao::btn_resgatarClick() {
  AbreDialogoPontuacao(QStringLiteral("TFrmResgatarPremiacao"));
  // Reloads the rows and the total once the call returns, so points spent by then no longer show
  // as available.
  Mostra();
}

void TFrmSaldoPontuacao::ImprimirClick() {
  if (Tb_PontCliente.IsEmpty()) {
    plat::ShowInformation(MensagemNaoImprime);
    return;
  }
  // The variable pontos owns the connection handed to the report as a raw pointer, so it has to
  // outlive the print call.
  const auto pontos = ConexaoDoDataSet(QStringLiteral("Tb_PontCliente"), Tb_PontCliente,
                                       {QStringLiteral("DESCRICAO"), QStringLiteral("FALTA"), QStringLiteral("VENCIMENTO")});
  ImprimeRelatorioFidelidade(QStringLiteral("FrmSaldoPontuacao.rav"),
                             {{QStringLiteral("NOME_CLIENTE"), Controle()->NomeClienteAtual()},
                              {QStringLiteral("TOTAL_DISPONIVEL"), FormataPontos(Controle()->PontosDisponiveisAtual())}},
                             {pontos.get()});
}
