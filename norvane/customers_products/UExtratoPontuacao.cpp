/*
 * Shows one customer's points and redemptions in two grids, with totals taken from the control
 * window, and lets the user redeem, print or delete from there. Controle() supplies the customer,
 * the connection and the totals, so this dialog computes no sums itself. Mostra is the single
 * reload path: it runs at construction, after the redemption dialog returns and after a deletion.
 * Deleting needs UsuarioMaster equal to "S" and a points row that no redemption item refers to.
 */
#include "norvane/customers_products/UExtratoPontuacao.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/customers_products/U_RelatoriosFidelidade.h"
#include "platform/db/Connection.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"

REGISTRA_FORMULARIO(TFrmExtratoPontuacao);

const QString MensagemPontuacaoResgatadaNaoApaga =
    QStringLiteral("Esta pontuação já foi utilizada em um resgate de premiação e não pode ser deletada!");

TFrmExtratoPontuacao::TFrmExtratoPontuacao(TFrmControleDePontuacao* Controle, QWidget* parent)
    : TDialogoPontuacao(Controle, parent),
      Tb_PontCliente(nullptr, QStringLiteral("Tb_PontCliente")),
      Tb_PontRecuperado(nullptr, QStringLiteral("Tb_PontRecuperado")) {
  setObjectName(QStringLiteral("FrmExtratoPontuacao"));
  setCaption(QStringLiteral("Extrato de Pontuação"));
  resize(760, 520);
  // Without a control window both datasets get a null connection; Mostra then returns before
  // opening them, and the dialog comes up with empty grids.
  plat::Connection* conexao = this->Controle() ? this->Controle()->Conexao() : nullptr;
  Tb_PontCliente.SetConnection(conexao);
  Tb_PontRecuperado.SetConnection(conexao);
  // The comparison is >=, so points that expire on the very day of PDATA are still listed.
  // CDPONTCLIENTE as second sort key gives rows of the same date a fixed order.
  Tb_PontCliente.SetCommandText(QStringLiteral(
      "SELECT CDPONTCLIENTE, DATA, DESCRICAO, PONTUACAO, FALTA, RECUPERADA, VENCIMENTO FROM PONTCLIENTE "
      "WHERE CDCLIENTE = :PCDCLIENTE AND VENCIMENTO >= :PDATA ORDER BY DATA, CDPONTCLIENTE"));
  // Rows are deleted through this dataset, so it is told which table its changes belong to. The
  // redemptions dataset is only read here and gets no such table.
  Tb_PontCliente.SetUpdateTable(QStringLiteral("PONTCLIENTE"));
  Tb_PontRecuperado.SetCommandText(QStringLiteral(
      "SELECT CDPONTRECUPERADO, DATA, DESCRICAO, PONTUACAO FROM PONTRECUPERADO WHERE CDCLIENTE = :PCDCLIENTE "
      "ORDER BY DATA, CDPONTRECUPERADO"));
  Dts_PontCliente = new plat::DataSource(&Tb_PontCliente, this);
  Dts_PontRecuperado = new plat::DataSource(&Tb_PontRecuperado, this);

  // Built apart from the other columns because its checkBox flag has to be set before it joins the
  // list: RECUPERADA is shown as a tick instead of its raw value.
  plat::GridColumn util{QStringLiteral("RECUPERADA"), 6, QStringLiteral("UTIL.")};
  util.checkBox = true;
  Grid_Pontuacao = NovaGrade(QStringLiteral("Grid_Pontuacao"), Dts_PontCliente,
                             {{QStringLiteral("DATA"), 16, QStringLiteral("DATA")},
                              {QStringLiteral("DESCRICAO"), 40, QStringLiteral("DESCRICAO")},
                              {QStringLiteral("PONTUACAO"), 8, QStringLiteral("PONTOS")},
                              {QStringLiteral("FALTA"), 8, QStringLiteral("FALTA")},
                              util,
                              {QStringLiteral("VENCIMENTO"), 12, QStringLiteral("VENCIMENTO")}},
                             2);
  // Routes the grid's context-menu event to eventFilter, which opens the delete menu.
  Grid_Pontuacao->installEventFilter(this);
  Grid_Recuperado = NovaGrade(QStringLiteral("Grid_Recuperado"), Dts_PontRecuperado,
                              {{QStringLiteral("DATA"), 12, QStringLiteral("DATA")},
                               {QStringLiteral("DESCRICAO"), 50, QStringLiteral("DESCRICAO")},
                               {QStringLiteral("PONTUACAO"), 8, QStringLiteral("PONTOS")}});
  Lb_TotalDisponivel = NovoTotal(QStringLiteral("TOTAL DE PONTOS DISPONÍVEIS"), QStringLiteral("Lb_TotalDisponivel"));
  Lb_TotalResgatado = NovoTotal(QStringLiteral("TOTAL DE PONTOS RESGATADOS"), QStringLiteral("Lb_TotalResgatado"));
  btn_resgatar = NovoBotao(QStringLiteral("Resgatar"), QStringLiteral("btn_resgatar"), [this] { btn_resgatarClick(); });
  Imprimir = NovoBotao(QStringLiteral("Imprimir"), QStringLiteral("Imprimir"), [this] { ImprimirClick(); });

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  DeletarPontuao1 = PopupMenu1->addAction(QStringLiteral("Deletar Pontuação        "));
  DeletarPontuao1->setObjectName(QStringLiteral("DeletarPontuao1"));
  connect(DeletarPontuao1, &QAction::triggered, this, &TFrmExtratoPontuacao::DeletarPontuao1Click);
  Conclui();
  // Has to come after the two total labels and both commands are set up, since Mostra opens the
  // datasets and writes into the labels.
  Mostra();
  PopupMenu1Popup();
}

// The datasets are members and die before the base class deletes child objects, so the grids go
// first, then their sources, while the datasets still exist.
TFrmExtratoPontuacao::~TFrmExtratoPontuacao() {
  delete Grid_Pontuacao;
  delete Grid_Recuperado;
  delete Dts_PontCliente;
  delete Dts_PontRecuperado;
}

// Reads the current customer afresh on each call and closes both datasets before binding, so the
// new parameter values take effect on the next Open.
void TFrmExtratoPontuacao::Mostra() {
  if (!Controle()) return;
  const int cliente = Controle()->CdClienteAtual();
  Tb_PontCliente.Close();
  Tb_PontCliente.ParamByName(QStringLiteral("PCDCLIENTE")) = cliente;
  Tb_PontCliente.ParamByName(QStringLiteral("PDATA")) = plat::Clock::Date();
  Tb_PontCliente.Open();
  Tb_PontRecuperado.Close();
  Tb_PontRecuperado.ParamByName(QStringLiteral("PCDCLIENTE")) = cliente;
  Tb_PontRecuperado.Open();
  // The totals must be recalculated before the two labels read them; otherwise they would show the
  // figures from before a redemption or deletion.
  Controle()->TotalizaPontuacaoCliente();
  Lb_TotalDisponivel->setText(FormataPontos(Controle()->PontosDisponiveisAtual()));
  Lb_TotalResgatado->setText(FormataPontos(Controle()->PontosRecuperadosAtual()));
}

// Reloads whatever the outcome of the redemption dialog, so a cancelled redemption costs only a
// repeated query.
void TFrmExtratoPontuacao::btn_resgatarClick() {
  AbreDialogoPontuacao(QStringLiteral("TFrmResgatarPremiacao"));
  Mostra();
}

// Refuses only when both lists are empty. A customer with points but no redemptions, or the
// reverse, still gets a report.
void TFrmExtratoPontuacao::ImprimirClick() {
  if (Tb_PontCliente.IsEmpty() && Tb_PontRecuperado.IsEmpty()) {
    plat::ShowInformation(MensagemNaoImprime);
    return;
  }
  // The two wrappers are held in locals because the report receives only the raw pointers from
  // get(); they have to stay alive until that call returns.
  const auto pontos = ConexaoDoDataSet(QStringLiteral("Tb_PontCliente"), Tb_PontCliente,
                                       {QStringLiteral("DATA"), QStringLiteral("DESCRICAO"), QStringLiteral("PONTUACAO"),
                                        QStringLiteral("FALTA"), QStringLiteral("RECUPERADA"), QStringLiteral("VENCIMENTO")});
  const auto resgates = ConexaoDoDataSet(QStringLiteral("Tb_PontRecuperado"), Tb_PontRecuperado,
                                         {QStringLiteral("DATA"), QStringLiteral("DESCRICAO"), QStringLiteral("PONTUACAO")});
  ImprimeRelatorioFidelidade(QStringLiteral("FrmExtratoPontuacao.rav"),
                             {{QStringLiteral("NOME_CLIENTE"), Controle()->NomeClienteAtual()},
                              {QStringLiteral("TOTAL_DISPONIVEL"), FormataPontos(Controle()->PontosDisponiveisAtual())},
                              {QStringLiteral("TOTAL_RESGATADO"), FormataPontos(Controle()->PontosRecuperadosAtual())}},
                             {pontos.get(), resgates.get()});
}

// Called once at construction and again before each opening of the menu, so the action follows the
// value UsuarioMaster has at that moment.
void TFrmExtratoPontuacao::PopupMenu1Popup() { DeletarPontuao1->setEnabled(UsuarioMaster == QLatin1String("S")); }

// Repeats the master-user test instead of relying on the disabled menu item, because this is a
// public slot that can be called directly. An empty list also ends here, before a current row is
// read.
void TFrmExtratoPontuacao::DeletarPontuao1Click() {
  if (UsuarioMaster != QLatin1String("S") || Tb_PontCliente.IsEmpty()) return;
  if (!plat::AskYesNo(QStringLiteral("Tem certeza que deseja deletar esta pontuação?"), plat::DialogKind::Information))
    return;
  // A row a redemption consumed stays with that redemption.
  const int codigo = Tb_PontCliente.FieldByName(QStringLiteral("CDPONTCLIENTE")).AsInteger();
  // One matching redemption item is enough to refuse. The test asks the database rather than the
  // RECUPERADA column on screen, which dates from the last reload.
  if (Controle()->Conexao()->queryOne("SELECT 1 FROM PONTITENSRECUPERADO WHERE CDPONTCLIENTE = :PCDPONTCLIENTE",
                                      {{"PCDPONTCLIENTE", codigo}})) {
    plat::ShowWarning(MensagemPontuacaoResgatadaNaoApaga);
    return;
  }
  // The row is removed from the dataset first, then GravaAlteracoes is given the dataset to save
  // the change. Mostra afterwards rereads rows and totals, so the screen shows what the database
  // holds.
  Tb_PontCliente.Delete();
  GravaAlteracoes(Tb_PontCliente);
  Mostra();
}

bool TFrmExtratoPontuacao::eventFilter(QObject* Objeto, QEvent* Evento) {
  if (Objeto == Grid_Pontuacao && Evento->type() == QEvent::ContextMenu) {
    PopupMenu1Popup();
    PopupMenu1->exec(static_cast<QContextMenuEvent*>(Evento)->globalPos());
    // Returning true stops the event, so the grid does not also react to the right click.
    // Everything else goes on to the base class.
    return true;
  }
  return TDialogoPontuacao::eventFilter(Objeto, Evento);
}
