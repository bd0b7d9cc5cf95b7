/*
 * Lists the prizes a customer can afford and redeems the selected one. Mostra is the centre: it
 * has the control window recompute the points, uses the balance as a query parameter and reopens
 * the list, both at start and after a redemption attempt. Moving through the rows updates the cost
 * label through the dataset's AfterScroll. The redemption itself is done by ResgataPremiacao,
 * whose result decides between a refusal message and the printed receipt.
 */
#include "norvane/customers_products/UResgatarPremiacao.h"

#include <QLabel>
#include <QPushButton>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/customers_products/U_Fidelidade.h"
#include "norvane/customers_products/U_RelatoriosFidelidade.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"

// The balance dialog opens this one by its class name written as a string, so renaming the class
// means changing that string too.
REGISTRA_FORMULARIO(TFrmResgatarPremiacao);

const QString MensagemPremiacaoIndisponivel = QStringLiteral("Esta premiação não está mais disponível para resgate!");

TFrmResgatarPremiacao::TFrmResgatarPremiacao(TFrmControleDePontuacao* Controle, QWidget* parent)
    : TDialogoPontuacao(Controle, parent), Tb_PontPremiacao(nullptr, QStringLiteral("Tb_PontPremiacao")) {
  setObjectName(QStringLiteral("FrmResgatarPremiacao"));
  setCaption(QStringLiteral("Resgatar Premiação"));
  resize(640, 420);
  // The parameter Controle hides the method of the same name, hence the "this->". Without a
  // control window the connection stays null, and Mostra returns before opening the query.
  Tb_PontPremiacao.SetConnection(this->Controle() ? this->Controle()->Conexao() : nullptr);
  // Both limits are inclusive: a prize valid until today is still listed, and with 100 points a
  // prize costing 100 appears while one costing 101 does not. The cheapest comes first.
  Tb_PontPremiacao.SetCommandText(QStringLiteral(
      "SELECT CDPONTPREMIACAO, DESCRICAO, PONTUACAO, VALIDADE FROM PONTPREMIACAO WHERE HABILITADO = 'S' "
      "AND VALIDADE >= :PDATA AND PONTUACAO <= :PPONTUACAO ORDER BY PONTUACAO, DESCRICAO"));
  Tb_PontPremiacao.AfterScroll = [this](plat::ClientDataSet&) { Tb_PontPremiacaoAfterScroll(); };
  Dts_PontPremiacao = new plat::DataSource(&Tb_PontPremiacao, this);
  Grid_Premiacao = NovaGrade(QStringLiteral("Grid_Premiacao"), Dts_PontPremiacao,
                             {{QStringLiteral("DESCRICAO"), 45, QStringLiteral("DESCRIÇÃO")},
                              {QStringLiteral("PONTUACAO"), 10, QStringLiteral("PONTUAÇÃO")},
                              {QStringLiteral("VALIDADE"), 12, QStringLiteral("VALIDADE")}});
  Lb_PontuacaoDisponivel = NovoTotal(QStringLiteral("PONTUAÇÃO DISPONÍVEL"), QStringLiteral("Lb_PontuacaoDisponivel"));
  Lb_PontuacaoAResgatar = NovoTotal(QStringLiteral("PONTUAÇÃO A RESGATAR"), QStringLiteral("Lb_PontuacaoAResgatar"));
  btn_resgatar =
      NovoBotao(QStringLiteral("Resgatar Premiação"), QStringLiteral("btn_resgatar"), [this] { btn_resgatarClick(); });
  Imprimir = NovoBotao(QStringLiteral("Imprimir"), QStringLiteral("Imprimir"), [this] { ImprimirClick(); });
  Conclui();
  // Kept last because Mostra writes to both total labels and opens the dataset the grid shows, so
  // these must already exist.
  Mostra();
}

// The handler is removed first so that tearing down the dataset cannot call back into this object.
// The grid and then its data source go next, while Tb_PontPremiacao is still alive; left to Qt,
// they would be deleted by the base class after the dataset member was gone.
TFrmResgatarPremiacao::~TFrmResgatarPremiacao() {
  Tb_PontPremiacao.AfterScroll = nullptr;
  delete Grid_Premiacao;
  delete Dts_PontPremiacao;
}

void TFrmResgatarPremiacao::Mostra() {
  if (!Controle()) return;
  // The total is recomputed before it is read, since the balance read next goes both to the label
  // and to the query's cost limit.
  Controle()->TotalizaPontuacaoCliente();
  const long long disponivel = Controle()->PontosDisponiveisAtual();
  Lb_PontuacaoDisponivel->setText(FormataPontos(disponivel));
  Tb_PontPremiacao.Close();
  Tb_PontPremiacao.ParamByName(QStringLiteral("PDATA")) = plat::Clock::Date();
  Tb_PontPremiacao.ParamByName(QStringLiteral("PPONTUACAO")) = disponivel;
  Tb_PontPremiacao.Open();
  // Called directly so that the cost label is also brought up to date when the reopened list has
  // no rows.
  Tb_PontPremiacaoAfterScroll();
}

void TFrmResgatarPremiacao::Tb_PontPremiacaoAfterScroll() {
  Lb_PontuacaoAResgatar->setText(
      Tb_PontPremiacao.Active() && !Tb_PontPremiacao.IsEmpty()
          ? FormataPontos(Tb_PontPremiacao.FieldByName(QStringLiteral("PONTUACAO")).AsLargeInt())
          : QString());
}

// Does nothing without a control window or with a customer code of 0. The balance is compared
// again with the selected row's cost, as the list reflects the balance at the last Mostra: with 80
// points left, a listed prize of 100 ends in the insufficient points message.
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
  // The refresh comes before the result is examined, so refusals update the list too. It may also
  // change the current row, which is why the message and the receipt below take the prize from r
  // and not from the dataset.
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
  // The local variable owns the report's data connection and must stay alive during the print
  // call, which receives just the raw pointer.
  const auto premios = ConexaoDoDataSet(QStringLiteral("Tb_PontPremiacao"), Tb_PontPremiacao,
                                        {QStringLiteral("DESCRICAO"), QStringLiteral("PONTUACAO"), QStringLiteral("VALIDADE")});
  ImprimeRelatorioFidelidade(QStringLiteral("FrmResgatarPremiacao.rav"),
                             {{QStringLiteral("NOME_CLIENTE"), Controle()->NomeClienteAtual()},
                              {QStringLiteral("TOTAL_DISPONIVEL"), FormataPontos(Controle()->PontosDisponiveisAtual())}},
                             {premios.get()});
}
