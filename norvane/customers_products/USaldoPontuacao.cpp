#include "norvane/customers_products/USaldoPontuacao.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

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
  Tb_PontCliente.SetCommandText(QStringLiteral(
      "SELECT CDPONTCLIENTE, DESCRICAO, FALTA, VENCIMENTO FROM PONTCLIENTE WHERE CDCLIENTE = :PCDCLIENTE "
      "AND VENCIMENTO >= :PDATA AND FALTA <> 0 ORDER BY VENCIMENTO, CDPONTCLIENTE"));
  Dts_PontCliente = new plat::DataSource(&Tb_PontCliente, this);
  auto* raiz = new QVBoxLayout(this);
  Grid_Pontuacao = new plat::DBGrid(this);
  Grid_Pontuacao->setObjectName(QStringLiteral("Grid_Pontuacao"));
  Grid_Pontuacao->setDataSource(Dts_PontCliente);
  Grid_Pontuacao->setColumns({{QStringLiteral("DESCRICAO"), 45, QStringLiteral("DESCRIÇÃO")},
                              {QStringLiteral("FALTA"), 10, QStringLiteral("PONTUAÇÃO")},
                              {QStringLiteral("VENCIMENTO"), 12, QStringLiteral("VENCIMENTO")}});
  raiz->addWidget(Grid_Pontuacao, 1);
  auto* total = new QHBoxLayout;
  total->addWidget(new QLabel(QStringLiteral("TOTAL DE PONTOS DISPONÍVEIS")));
  Lb_TotalDisponivel = new QLabel(this);
  Lb_TotalDisponivel->setObjectName(QStringLiteral("Lb_TotalDisponivel"));
  total->addWidget(Lb_TotalDisponivel);
  total->addStretch(1);
  raiz->addLayout(total);
  auto* botoes = new QHBoxLayout;
  btn_resgatar = new QPushButton(QStringLiteral("Resgatar"), this);
  btn_resgatar->setObjectName(QStringLiteral("btn_resgatar"));
  Imprimir = new QPushButton(QStringLiteral("Imprimir"), this);
  Imprimir->setObjectName(QStringLiteral("Imprimir"));
  botoes->addWidget(btn_resgatar);
  botoes->addWidget(Imprimir);
  raiz->addLayout(botoes);
  connect(btn_resgatar, &QPushButton::clicked, this, &TFrmSaldoPontuacao::btn_resgatarClick);
  connect(Imprimir, &QPushButton::clicked, this, &TFrmSaldoPontuacao::ImprimirClick);
  Conclui(botoes);
  Mostra();
}

TFrmSaldoPontuacao::~TFrmSaldoPontuacao() {
  delete Grid_Pontuacao;
  delete Dts_PontCliente;
}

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
  Mostra();
}

void TFrmSaldoPontuacao::ImprimirClick() {
  if (Tb_PontCliente.IsEmpty()) {
    plat::ShowInformation(MensagemNaoImprime);
    return;
  }
  const auto pontos = ConexaoDoDataSet(QStringLiteral("Tb_PontCliente"), Tb_PontCliente,
                                       {QStringLiteral("DESCRICAO"), QStringLiteral("FALTA"), QStringLiteral("VENCIMENTO")});
  ImprimeRelatorioFidelidade(QStringLiteral("FrmSaldoPontuacao.rav"),
                             {{QStringLiteral("NOME_CLIENTE"), Controle()->NomeClienteAtual()},
                              {QStringLiteral("TOTAL_DISPONIVEL"), FormataPontos(Controle()->PontosDisponiveisAtual())}},
                             {pontos.get()});
}
