#pragma once
// The process-wide values that the windows of every subsystem read and write: who is logged in,
// the file paths and switches fixed at start-up, the focus colour, the pending shortcut, the
// open-invoice slots, the modes that menu commands set before they open a window, the documents
// that the panels ask the menu to open, and the customer picker's choice.
//
// Everything starts at zero, false or empty, except TipoEstoqueVenda ("D"); the main window's
// start-up sets the paths, switches and initial values, and each value's owner resets it. All of it
// lives on the user-interface thread.
#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

// ---- Login context (filled by the login dialogs; empty while access control is off) -----------

extern int CdUsuarioLogado;        // USUARIO.CDUSUARIO of the working user
extern int CdFuncLogado;           // the user's employee (USUARIO.CDFUNC); 0 = may not sell
extern QString NomeUsuarioLogado;  // USUARIO.NOME
extern QString UsuarioMaster;      // 'S' = master user
extern int CdGrupoLogado;          // the user's group; 0 when none
extern int CdSkinUsuario;          // the user's colour theme; 0 when none
extern QString VerAvisoUsuario;    // 'S' = the daily billing notices run after the menu rights

// ---- Set at start-up ---------------------------------------------------------------------------

// The focus colour of edit controls: $B0FFFF in the blue-green-red order of the settings (a light
// yellow).
extern QColor CorFoco;
// The automatic backup's command file, the access log, the Sintegra file and the NF-e folder, all
// in the program folder.
extern QString ArquivoBackupBat;
extern QString ArquivoLogAcesso;
extern QString ArquivoSintegra;
extern QString PastaNFE;
// The client-specific variant ("BRAVELO", "TOLVERINA", "QUELA_MOTI", "FALGORIVANTERA" or empty).
extern QString ClienteEspecifico;
// Loyalty points and customer relationship, on sales and on service orders (feature switches).
extern bool UsaRelacionamentoCliente;
extern bool UsaRelacionamentoClienteOS;

// ---- Main window services ----------------------------------------------------------------------

// A Ctrl shortcut of the main menu waiting to be replayed (a Qt key code such as Qt::Key_C); 0 = none.
extern int AtalhoPendente;

// The open invoice windows: ten slots handed out in order (1..10), the count handed out so far and
// the slot of the invoice now shown.
struct TNotasAbertas {
  static constexpr int MaxNotas = 10;
  QPointer<QWidget> Formulario[MaxNotas + 1];  // slots 1..10
  bool Usado[MaxNotas + 1] = {};
  int Quantidade = 0;
  int Atual = 0;
};
extern TNotasAbertas NotasAbertas;

// ---- Modes that the menu commands set before opening a window (read by that window) ------------

extern QString TipoDevolucao;       // "total" or "parcial"
extern int ModoNotaDoMenu;          // the invoice window was opened by the menu
extern int ModoNotaEditavel;        // freely editable invoice
extern int ModoNotaCupons;          // invoice of fiscal coupons
extern int ModoManutencaoNota;      // browse and edit existing outgoing invoices
extern int EntradaModoSintegra;     // 0 goods receipt, 1 maintenance of purchase invoices
extern int SintegraModoInventario;  // 0 the Sintegra file, 1 the inventory records
// The stock count's call of the Sintegra form: 1 runs the inventory generation at once and closes;
// the form sets SintegraInventarioGerado to 1 when the inventory file was written.
extern int SintegraInventarioAutomatico;
extern int SintegraInventarioGerado;
extern int FaturaEstoqueMedio;      // bill assembly on the average stock
extern int ModoConsultaProduto;     // 1 while the product picker is open for consultation
extern QString TipoEstoqueVenda;    // stock kind of the product pickers: "D", or "M" (average stock)

// ---- Documents that the panels ask the menu to open (0 = a new one) ---------------------------

extern int PainelPedidoAberto;     // sales-order number
extern int PainelOrcamentoAberto;  // quote number
extern int PainelOSAberto;         // service-order number
extern bool NovoOrcamentoPainel;   // the quote commands start a new quote

// ---- Picker results ----------------------------------------------------------------------------

// The customer chosen by the customer picker or a fingerprint (0 and empty: nothing chosen).
extern int CdClienteEscolhido;
extern QString NomeClienteEscolhido;
extern QString CpfCnpjClienteEscolhido;  // CLIENTE.CPF_CNPJ of the customer chosen in the picker
// Set by the caller before it opens the customer picker: it already holds a customer for the text.
extern bool ClienteJaInformado;
// The free-name dialog was confirmed (the quick sale reads it with NomeClienteEscolhido).
extern bool ConfirmouClienteNaoCadastrado;

// ---- Sales order ------------------------------------------------------------------------------

// Raised by the open-orders panel around the creation of an order window for an average-stock
// order: that window opens in average-stock mode.
extern bool PedidoEstoqueMedio;
// The sales-order window whose datasets the cheque dialogs work on (set by its "Cheques").
extern QPointer<QWidget> FrmPedidoAtual;

// ---- Print header -------------------------------------------------------------------------------
// The customer data that the order printouts print in their header, filled by the caller just before
// it prints (from the order's registered customer; an order without one may carry the typed name).
struct TCabecalhoImpressao {
  QString NomeCliente;
  QString NomeFantasia;
  QString Endereco;
  QString Bairro;
  QString Cidade;
  QString CpfCnpj;
  QString Fone;
  // The service-order part, filled by the service documents (empty for the sales orders):
  QString Estado;          // the customer's state
  QString Ie;              // state registration (or RG)
  QString Placa;           // the vehicle's plate
  QString Motorista;       // the first extra field: its caption, ": " and the driver
  QString Frota;           // the second extra field: its caption, ": " and the fleet
  QString Funcionario;     // the employee who created the order
  QString Aparelho;        // appliance
  QString Defeito;         // reported defect
  QString DataEntrada;     // entry and exit dates as text
  QString DataSaida;
  QString ObsImpressao;    // print remark
  void Limpa() { *this = TCabecalhoImpressao(); }
};
extern TCabecalhoImpressao CabecalhoImpressao;

namespace plat {
class Connection;
}
// Empties the print header and, for a customer code other than 0, fills it from that customer:
// name, trade name, address, district, city and CPF/CNPJ, and the phone from the customer's first
// FONE row. True when the customer was found. Then, when the name is still empty, it takes
// NomeDigitado (the typed customer of an order without a registered one).
bool CarregaCabecalhoImpressao(plat::Connection& Conexao, int CdCliente, const QString& NomeDigitado = QString());

// Clears the document-to-open codes and the mode globals (start-up).
void LimpaModosDosComandos();
// Empties the login context (a test starting again, a change of user before the new login).
void LimpaContextoLogin();
