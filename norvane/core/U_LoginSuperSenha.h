#pragma once
// The supervisor gate "Acesso Restrito ": operations of every subsystem that the working user may
// not do alone (selling to a blocked customer, a discount above the limit, changing a closed order
// or cash day, reversing a bill, authorising a payable ...) go on only when a supervisor types a
// login and a personal supervisor password here. The supervisor must have the supervisor password
// active, be enabled, and hold the right for this action (USUARIOSUPERSENHA.PERMITE 'S'); the
// authorisation is written to HISTORICOACESSO with the authorising user. The working user's login
// context is not touched: the supervisor authorises without logging in.
//
// Calling protocol (PedeSuperSenha does all of it): set AcaoSuperSenha, ObsSuperSenha and
// MsgSuperSenha (a customer-credit caller also CdClienteSituacao); when CONFIGURACAO.USABLOQ_SUPERSENHA
// is not 'S' nothing is asked or logged and the operation goes on; otherwise the gate is shown modally
// and the caller reads LiberadoSuperSenha (and CdUsuarioAutorizador where it records who authorised).
//
// An authorisation is valid for the one action that asked for it: the caller uses it with
// UsaLiberacaoSuperSenha, which puts LiberadoSuperSenha back to false, and with the gate switched off
// no caller is left authorised.
#include <QString>

#include "norvane/core/U_LoginBase.h"

class QFrame;
class QLabel;

// ---- The gate's inputs and results (user-interface thread) --------------------------------------
extern int AcaoSuperSenha;           // CDACAO of the action to authorise
extern QString MsgSuperSenha;        // the reason shown; empty: the action's name is shown
extern QString ObsSuperSenha;        // the case description written to HISTORICOACESSO.OBS
extern QString NomeAcaoSuperSenha;   // ACAOSUPERSENHA.ACAO of the action (set by the gate)
extern bool LiberadoSuperSenha;      // the action is authorised
extern int CdUsuarioAutorizador;     // CDUSUARIO of the user who authorised
extern int CdClienteSituacao;        // the customer whose situation "Mostrar Detalhes" shows

// The texts of the refusals.
extern const QString MensagemSemPermissaoSuperSenha;  // "Este Usuário não tem permissão para efetuar esta ação !!!"

// True when CONFIGURACAO.USABLOQ_SUPERSENHA is 'S' (read from the main window's settings row).
bool UsaSuperSenha();
// The same switch read from CONFIGURACAO on the given connection (windows that work without a main window).
bool UsaSuperSenha(plat::Connection& Conexao);

// Takes the authorisation for the action about to be done: returns LiberadoSuperSenha and puts it back
// to false, so the next guarded action asks again.
bool UsaLiberacaoSuperSenha();

// The whole calling protocol for one action; true when the operation may go on (the gate switched
// off, or a supervisor authorised it - then CdUsuarioAutorizador names who). LiberadoSuperSenha is
// false when it returns. CdCliente above 0 marks a customer-credit caller: with a message the gate is
// enlarged and offers "Mostrar Detalhes" for that customer. Sempre: the gate is shown whatever the
// switch (the callers that ask even with the gate switched off). Conexao: the connection the switch is
// read from and the gate works on; none: the main window's settings row and connection.
bool PedeSuperSenha(int Acao, const QString& Obs, const QString& Msg = QString(), int CdCliente = 0,
                    bool Sempre = false, plat::Connection* Conexao = nullptr);

class TFrm_LoginSuperSenha : public TFrm_LoginBase {
  Q_OBJECT
 public:
  explicit TFrm_LoginSuperSenha(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

  QFrame* pn_msgerro;
  QLabel* lb_msgerro;
  QLabel* lb_MostrarDetalhes;
  QLabel* lb_MostrarDetalhes2;

  // The gate check.
  void Image3Click() override;
  // The customer-credit caller's enlargement for a message: left edge at half of (main window
  // width minus dialog width), height 250, the message panel at 160 and 90 high, and the link
  // "Mostrar Detalhes" shown at 38 in the panel.
  void AmpliaParaCliente(int LarguraPrincipal);
  // "Mostrar Detalhes": the customer's situation (TFrmDetalhesContasAtraso), modally.
  void lb_MostrarDetalhesClick();

  // Inserts one HISTORICOACESSO row (APAGAR 'N') through a parameterised insert.
  static void GravaHistoricoAcesso(plat::Connection& Conexao, int CdUsuario, const QString& Acao, const QString& Obs,
                                   const QDateTime& Data);

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormActivate();
  bool ativado_ = false;
};
