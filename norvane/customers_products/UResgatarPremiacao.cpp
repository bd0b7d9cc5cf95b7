#include "norvane/customers_products/UResgatarPremiacao.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/customers_products/U_Fidelidade.h"
#include "norvane/customers_products/U_RelatoriosFidelidade.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"

REGISTRA_FORMULARIO(TFrmResgatarPremiacao);

const QString MensagemPremiacaoIndisponivel = QStringLiteral("Esta premiação não está mais disponível para resgate!");

TFrmResgatarPremiacao::TFrmResgatarPremiacao(TFrmControleDePontuacao* Controle, QWidget* parent)
    : TDialogoPontuacao(Controle, parent), Tb_PontPremiacao(nullptr, QStringLiteral("Tb_PontPremiacao")) {
  setObjectName(QStringLiteral("FrmResgatarPremiacao"));
  setCaption(QStringLiteral("Resgatar Premiação"));
  resize(640, 420);
  Tb_PontPremiacao.SetConnection(this->Controle() ? this->Controle()->Conexao() : nullptr);
  Tb_PontPremiacao.SetCommandText(QStringLiteral(
      "SELECT CDPONTPREMIACAO, DESCRICAO, PONTUACAO, VALIDADE FROM PONTPREMIACAO WHERE HABILITADO = 'S' "
      "AND VALIDADE >= :PDATA AND PONTUACAO <= :PPONTUACAO ORDER BY PONTUACAO, DESCRICAO"));
  Tb_PontPremiacao.AfterScroll = [this](plat::ClientDataSet&) { Tb_PontPremiacaoAfterScroll(); };
  Dts_PontPremiacao = new plat::DataSource(&Tb_PontPremiacao, this);
  auto* raiz = new QVBoxLayout(this);
  Grid_Premiacao = new plat::DBGrid(this);
  Grid_Premiacao->setObjectName(QStringLiteral("Grid_Premiacao"));
  Grid_Premiacao->setDataSource(Dts_PontPremiacao);
  Grid_Premiacao->setColumns({{QStringLiteral("DESCRICAO"), 45, QStringLiteral("DESCRIÇÃO")},
                              {QStringLiteral("PONTUACAO"), 10, QStringLiteral("PONTUAÇÃO")},
                              {QStringLiteral("VALIDADE"), 12, QStringLiteral("VALIDADE")}});
  raiz->addWidget(Grid_Premiacao, 1);
  auto* totais = new QHBoxLayout;
  totais->addWidget(new QLabel(QStringLiteral("PONTUAÇÃO DISPONÍVEL")));
  Lb_PontuacaoDisponivel = new QLabel(this);
  Lb_PontuacaoDisponivel->setObjectName(QStringLiteral("Lb_PontuacaoDisponivel"));
  totais->addWidget(Lb_PontuacaoDisponivel);
  totais->addWidget(new QLabel(QStringLiteral("PONTUAÇÃO A RESGATAR")));
  Lb_PontuacaoAResgatar = new QLabel(this);
  Lb_PontuacaoAResgatar->setObjectName(QStringLiteral("Lb_PontuacaoAResgatar"));
  totais->addWidget(Lb_PontuacaoAResgatar);
  totais->addStretch(1);
  raiz->addLayout(totais);
  auto* botoes = new QHBoxLayout;
  btn_resgatar = new QPushButton(QStringLiteral("Resgatar Premiação"), this);
  btn_resgatar->setObjectName(QStringLiteral("btn_resgatar"));
  Imprimir = new QPushButton(QStringLiteral("Imprimir"), this);
  Imprimir->setObjectName(QStringLiteral("Imprimir"));
  botoes->addWidget(btn_resgatar);
  botoes->addWidget(Imprimir);
  raiz->addLayout(botoes);
  connect(btn_resgatar, &QPushButton::clicked, this, &TFrmResgatarPremiacao::btn_resgatarClick);
  connect(Imprimir, &QPushButton::clicked, this, &TFrmResgatarPremiacao::ImprimirClick);
  Conclui(botoes);
  Mostra();
}

TFrmResgatarPremiacao::~TFrmResgatarPremiacao() {
  Tb_PontPremiacao.AfterScroll = nullptr;
  delete Grid_Premiacao;
  delete Dts_PontPremiacao;
}

void TFrmResgatarPremiacao::Mostra() {
  if (!Controle()) return;
  Controle()->TotalizaPontuacaoCliente();
  const long long disponivel = Controle()->PontosDisponiveisAtual();
  Lb_PontuacaoDisponivel->setText(FormataPontos(disponivel));
  Tb_PontPremiacao.Close();
  Tb_PontPremiacao.ParamByName(QStringLiteral("PDATA")) = plat::Clock::Date();
  Tb_PontPremiacao.ParamByName(QStringLiteral("PPONTUACAO")) = disponivel;
  Tb_PontPremiacao.Open();
  Tb_PontPremiacaoAfterScroll();
}

void TFrmResgatarPremiacao::Tb_PontPremiacaoAfterScroll() {
  Lb_PontuacaoAResgatar->setText(
      Tb_PontPremiacao.Active() && !Tb_PontPremiacao.IsEmpty()
          ? FormataPontos(Tb_PontPremiacao.FieldByName(QStringLiteral("PONTUACAO")).AsLargeInt())
          : QString());
}

void TFrmResgatarPremiacao::btn_resgatarClick() {
  TFrmControleDePontuacao* c = Controle();
  if (!c || !c->CdClienteAtual()) return;
  // No prize listed: the points cover none.
  if (Tb_PontPremiacao.IsEmpty() ||
      c->PontosDisponiveisAtual() < Tb_PontPremiacao.FieldByName(QStringLiteral("PONTUACAO")).AsLargeInt()) {
    plat::ShowInformation(MensagemPontuacaoInsuficiente);
    return;
  }
  if (!plat::AskYesNo(PerguntaResgate, plat::DialogKind::Information)) return;
  const TResgate r = ResgataPremiacao(*c->Conexao(), c->CdClienteAtual(),
                                      Tb_PontPremiacao.FieldByName(QStringLiteral("CDPONTPREMIACAO")).AsInteger());
  Mostra();
  switch (r.Situacao) {
    case TSituacaoResgate::PontuacaoInsuficiente: plat::ShowInformation(MensagemPontuacaoInsuficiente); return;
    case TSituacaoResgate::PremiacaoIndisponivel: plat::ShowInformation(MensagemPremiacaoIndisponivel); return;
    case TSituacaoResgate::Resgatado: break;
  }
  plat::ShowInformation(MensagemPremiacaoResgatada(r.Descricao, r.Pontuacao));
  ImprimeRelatorioFidelidade(QStringLiteral("FrmResgateDePremiacao.rav"),
                             {{QStringLiteral("PREMIACAO_RECUPERADA"), r.Descricao},
                              {QStringLiteral("PONTUACAO_RECUPERADA"), QString::number(r.Pontuacao)},
                              {QStringLiteral("DATA"), r.Data.toString(QStringLiteral("dd/MM/yyyy"))},
                              {QStringLiteral("NOME_CLIENTE"), c->NomeClienteAtual()}},
                             {});
}

void TFrmResgatarPremiacao::ImprimirClick() {
  if (Tb_PontPremiacao.IsEmpty()) {
    plat::ShowInformation(MensagemNaoImprime);
    return;
  }
  const auto premios = ConexaoDoDataSet(QStringLiteral("Tb_PontPremiacao"), Tb_PontPremiacao,
                                        {QStringLiteral("DESCRICAO"), QStringLiteral("PONTUACAO"), QStringLiteral("VALIDADE")});
  ImprimeRelatorioFidelidade(QStringLiteral("FrmResgatarPremiacao.rav"),
                             {{QStringLiteral("NOME_CLIENTE"), Controle()->NomeClienteAtual()},
                              {QStringLiteral("TOTAL_DISPONIVEL"), FormataPontos(Controle()->PontosDisponiveisAtual())}},
                             {premios.get()});
}
