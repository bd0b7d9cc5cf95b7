#pragma once
// What the service-order windows share: the globals through which the service documents and their
// dialogs meet, the feature-switch test and the usage check of the registers of this area.
#include <QString>
#include <QWidget>
#include <functional>

namespace plat {
class ClientDataSet;
class Connection;
class Value;
}  // namespace plat

// The service document that opened a dialog or printout of the service orders (the service-order
// form sets it to itself before opening them).
extern QWidget* FrmOSChamador;
// Set by the not-registered service dialog when it posted the caller's line.
extern bool ServicoNaoCadastradoGravado;
// Raised by the not-registered service dialog while it closes, so that the caller's line checks
// do not run on the focus that comes back to it.
extern bool IgnoraValidacaoItens;
// The panel of open service orders is open.
extern bool PainelOSExibido;
// The panel of open service orders is the active window.
extern bool PainelOSAtivo;

// Whether the CONFIGUSA switch is on: its row exists and VER is 'S' (through the main window).
bool ChaveConfigUsa(const QString& NomeCampo);

// The usage check of a register: runs Sql with the key in :CODIGO; when it returns a row, the
// warning built from that first row by Mensagem and false; true when no row points at the key.
bool VerificaUsoDoRegistro(plat::Connection& Conexao, const QString& Sql, const plat::Value& Chave,
                           const std::function<QString(plat::ClientDataSet&)>& Mensagem);
