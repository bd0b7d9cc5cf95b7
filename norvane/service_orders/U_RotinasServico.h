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

// Colours a window of the service-order quote from skin row 2 of SKIN (read for the moment,
// "SELECT * FROM SKIN WHERE CDSKIN=:PCDSKIN"): AplicaSkin, then Extra (the labels and panels the
// window paints from the row's colours); afterwards the user's own skin row is the current theme
// again. Without row 2 the user's colours stay.
void AplicaSkinOrcamentoOS(QWidget* Form, plat::Connection& Conexao, const std::function<void()>& Extra = {});

// What the service documents (the order and the quote) open the same way:
// a picker of the form factory (the open one, else a new one) shown modally and freed; false when
// this version has no such picker (after the factory's information box);
bool MostraEscolha(const QString& Classe);
// the customer register on the document's registered customer (narrowed to him and altered), or on
// a new customer named as typed;
void AbreCadastroCliente(int CdCliente, const QString& NomeDigitado);
// the service register on a new service, modal, when it is not open already;
void CadastraNovoServico();
// the product lines taken from the average stock ('M'), in their list (Ctrl+F10).
void MostraItensEstoqueMedio(plat::Connection& Conexao, plat::ClientDataSet& Linhas);
