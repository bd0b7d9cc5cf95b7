/*
 * Puts a supervisor's approval in front of an action. PedeSuperSenha places the request in
 * globals, shows the dialog modally and returns the answer; the dialog looks up the action's name
 * when first shown, checks login, supervisor password and the right for that action, writes a
 * history row and sets LiberadoSuperSenha. The globals carry the request in and the result out, so
 * they must be set before the dialog is shown, and the release is cleared as it is read.
 */
#include "norvane/core/U_LoginSuperSenha.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Login.h"
#include "norvane/core/U_Principal.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Modal.h"

int AcaoSuperSenha = 0;
QString MsgSuperSenha;
QString ObsSuperSenha;
QString NomeAcaoSuperSenha;
bool LiberadoSuperSenha = false;
int CdUsuarioAutorizador = 0;
int CdClienteSituacao = 0;

const QString MensagemSemPermissaoSuperSenha = QStringLiteral("Este Usuário não tem permissão para efetuar esta ação !!!");

namespace {

REGISTRA_FORMULARIO(TFrm_LoginSuperSenha);

QLabel* Link(const QString& Nome, QWidget* Pai) {
  auto* l = new QLabel(QStringLiteral("Mostrar Detalhes"), Pai);
  l->setObjectName(Nome);
  l->setCursor(Qt::PointingHandCursor);
  QFont f = l->font();
  f.setUnderline(true);
  l->setFont(f);
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, Qt::blue);
  l->setPalette(p);
  l->hide();
  return l;
}

}  // namespace

bool UsaSuperSenha() {
  if (!FrmPrincipal || !FrmPrincipal->Tb_Configuracao.Active()) return false;
  return FrmPrincipal->Tb_Configuracao.FieldByName(QStringLiteral("USABLOQ_SUPERSENHA")).AsString() == QLatin1String("S");
}

bool UsaSuperSenha(plat::Connection& Conexao) {
  return Conexao.scalar("SELECT FIRST 1 USABLOQ_SUPERSENHA FROM CONFIGURACAO").asString() == QLatin1String("S");
}

// Reading consumes the release, so the same approval is not found again by a later call.
bool UsaLiberacaoSuperSenha() {
  const bool liberado = LiberadoSuperSenha;
  LiberadoSuperSenha = false;
  return liberado;
}

bool PedeSuperSenha(int Acao, const QString& Obs, const QString& Msg, int CdCliente, bool Sempre,
                    plat::Connection* Conexao) {
  AcaoSuperSenha = Acao;
  ObsSuperSenha = Obs;
  MsgSuperSenha = Msg;
  // Zero means no customer and keeps the earlier CdClienteSituacao.
  if (CdCliente > 0) CdClienteSituacao = CdCliente;
  LiberadoSuperSenha = false;
  // On this path true is returned while LiberadoSuperSenha stays false, so callers go by the
  // return value. With Sempre the setting is not even read.
  if (!Sempre && !(Conexao ? UsaSuperSenha(*Conexao) : UsaSuperSenha())) return true;  // nothing asked, nothing logged
  // The dialog may free itself on closing (CloseAction::Free); the QPointer then turns null and
  // the delete below is skipped.
  QPointer<TFrm_LoginSuperSenha> gate = new TFrm_LoginSuperSenha(Conexao);
  if (CdCliente > 0 && !Msg.isEmpty() && FrmPrincipal) gate->AmpliaParaCliente(FrmPrincipal->width());
  plat::ShowModal(gate);
  if (gate) delete gate.data();
  return UsaLiberacaoSuperSenha();
}

TFrm_LoginSuperSenha::TFrm_LoginSuperSenha(plat::Connection* Conexao, QWidget* parent)
    : TFrm_LoginBase(Conexao, QStringLiteral("Acesso Restrito"), QStringLiteral("LOGIN"), QStringLiteral("SUPER SENHA"),
                     50, true, parent) {
  setObjectName(QStringLiteral("Frm_LoginSuperSenha"));
  setCaption(QStringLiteral("Acesso Restrito "));
  setDefaultCloseAction(plat::CloseAction::Free);
  setFixedSize(479, 198);
  pn_msgerro = new QFrame(this);
  pn_msgerro->setObjectName(QStringLiteral("pn_msgerro"));
  pn_msgerro->setFrameShape(QFrame::StyledPanel);
  pn_msgerro->setGeometry(8, 133, 463, 58);
  lb_msgerro = new QLabel(pn_msgerro);
  lb_msgerro->setObjectName(QStringLiteral("lb_msgerro"));
  lb_msgerro->setWordWrap(true);
  lb_msgerro->setAlignment(Qt::AlignCenter);
  QFont f = lb_msgerro->font();
  f.setBold(true);
  lb_msgerro->setFont(f);
  QPalette p = lb_msgerro->palette();
  p.setColor(QPalette::WindowText, QColor(0xC0, 0x00, 0x00));
  lb_msgerro->setPalette(p);
  lb_msgerro->setGeometry(4, 2, 455, 34);
  lb_MostrarDetalhes = Link(QStringLiteral("lb_MostrarDetalhes"), pn_msgerro);
  lb_MostrarDetalhes2 = Link(QStringLiteral("lb_MostrarDetalhes2"), pn_msgerro);
  // A QLabel has no clicked signal, so eventFilter watches the labels' mouse events.
  for (QLabel* l : {lb_MostrarDetalhes, lb_MostrarDetalhes2}) l->installEventFilter(this);
  // FormCreate.
  LiberadoSuperSenha = false;
}

// Makes room for the details link: the panel at 160 with height 90 ends exactly at the new height
// of 250. A main window 1279 wide puts the 479 wide dialog at x = 400.
void TFrm_LoginSuperSenha::AmpliaParaCliente(int LarguraPrincipal) {
  setFixedHeight(250);
  move((LarguraPrincipal - width()) / 2, y());
  pn_msgerro->setGeometry(8, 160, 463, 90);
  lb_msgerro->setGeometry(4, 2, 455, 34);
  lb_MostrarDetalhes->move((pn_msgerro->width() - lb_MostrarDetalhes->sizeHint().width()) / 2, 38);
  lb_MostrarDetalhes->show();
}

// Runs the lookup on the first show only; by then the caller has to have set the request globals.
void TFrm_LoginSuperSenha::showEvent(QShowEvent* event) {
  TFrm_LoginBase::showEvent(event);
  if (!ativado_) FormActivate();
}

void TFrm_LoginSuperSenha::FormActivate() {
  ativado_ = true;
  NomeAcaoSuperSenha = Conexao()
                           .scalar("SELECT ACAO FROM ACAOSUPERSENHA WHERE CDACAO = :PCDACAO", {{"PCDACAO", AcaoSuperSenha}})
                           .asString();
  lb_msgerro->setText(MsgSuperSenha.isEmpty() ? NomeAcaoSuperSenha : MsgSuperSenha);
}

void TFrm_LoginSuperSenha::Image3Click() {
  // Covers a check run before the dialog was ever shown, since the history row needs the action's
  // name.
  if (!ativado_) FormActivate();
  // 1. The supervisor: its login, its active supervisor password.
  plat::ClientDataSet usuarios(&Conexao(), QStringLiteral("Q_SuperSenha"));
  usuarios.SetCommandText(QStringLiteral(
      "SELECT CDUSUARIO, SUPERSENHA FROM USUARIO WHERE LOGIN = :PLOGIN AND ATIVASUPERSENHA = 'S' AND HABILITADO = 'S' "
      "ORDER BY CDUSUARIO"));
  if (!LocalizaUsuarioPorSenha(usuarios, E_Usuario->text(), E_Senha->text(), QStringLiteral("SUPERSENHA"))) {
    plat::ShowWarning(MensagemLoginIncorreto);
    return;
  }
  const int supervisor = usuarios.FieldByName(QStringLiteral("CDUSUARIO")).AsInteger();
  // 2. Its right for this action.
  if (Conexao()
          .scalar("SELECT 1 FROM USUARIOSUPERSENHA WHERE CDUSUARIO = :PCDUSUARIO AND CDACAO = :PCDACAO AND PERMITE = 'S'",
                  {{"PCDUSUARIO", supervisor}, {"PCDACAO", AcaoSuperSenha}})
          .isNull()) {
    // A row with PERMITE 'S' for this user and action is required; no row and any other value are
    // refused alike, and the dialog stays open for another supervisor.
    plat::ShowWarning(MensagemSemPermissaoSuperSenha);
    return;
  }
  // 3. The history row; 4. authorised.
  GravaHistoricoAcesso(Conexao(), supervisor, NomeAcaoSuperSenha, ObsSuperSenha, plat::Clock::Now());
  // Set after the history insert, so an exception there leaves the action unapproved.
  LiberadoSuperSenha = true;
  CdUsuarioAutorizador = supervisor;
  close();
}

void TFrm_LoginSuperSenha::GravaHistoricoAcesso(plat::Connection& Conexao, int CdUsuario, const QString& Acao,
                                                const QString& Obs, const QDateTime& Data) {
  Conexao.execute(
      "INSERT INTO HISTORICOACESSO (CDUSUARIO, DATA, ACAO, OBS, APAGAR) VALUES (:PCDUSUARIO, :PDATA, :PACAO, :POBS, 'N')",
      {{"PCDUSUARIO", CdUsuario}, {"PDATA", Data}, {"PACAO", Acao}, {"POBS", Obs}});
}

// An existing details form is reused and a new one is created only if the factory has it;
// otherwise the user is told and the gate stays as it is.
void TFrm_LoginSuperSenha::lb_MostrarDetalhesClick() {
  const QString classe = QStringLiteral("TFrmDetalhesContasAtraso");
  QWidget* detalhes = Formulario(classe);
  if (!detalhes) {
    if (!FormularioDisponivel(classe)) {
      AvisaFormularioIndisponivel(classe);
      return;
    }
    detalhes = CriaFormulario(classe);
  }
  plat::ShowModal(detalhes);
}

// Reacts to the release of any mouse button and returns true, so the label does not process that
// event itself.
bool TFrm_LoginSuperSenha::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == lb_MostrarDetalhes || watched == lb_MostrarDetalhes2) && event->type() == QEvent::MouseButtonRelease) {
    lb_MostrarDetalhesClick();
    return true;
  }
  return TFrm_LoginBase::eventFilter(watched, event);
}
