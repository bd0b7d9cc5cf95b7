/*
 * Gives the shared variables their storage and starting values, and holds the functions that fill
 * or reset groups of them. Windows pass information by setting a variable that another window
 * reads later, so a value left over from one command can change what the next one does. The two
 * reset functions put the command modes and the login context back to their empty state, and
 * CarregaCabecalhoImpressao fills the print header from the database.
 */
#include "norvane/core/U_Globais.h"

#include "platform/db/Connection.h"

int CdUsuarioLogado = 0;
int CdFuncLogado = 0;
QString NomeUsuarioLogado;
QString UsuarioMaster;
int CdGrupoLogado = 0;
int CdSkinUsuario = 0;
QString VerAvisoUsuario;

// A default QColor is invalid, so there is no usable colour here until one is assigned.
QColor CorFoco;
QString ArquivoBackupBat;
QString ArquivoLogAcesso;
QString ArquivoSintegra;
QString PastaNFE;
QString ClienteEspecifico;
bool UsaRelacionamentoCliente = false;
bool UsaRelacionamentoClienteOS = false;

int AtalhoPendente = 0;
TNotasAbertas NotasAbertas;

QString TipoDevolucao;
int ModoNotaDoMenu = 0;
int ModoNotaEditavel = 0;
int ModoNotaCupons = 0;
int ModoManutencaoNota = 0;
int EntradaModoSintegra = 0;
int SintegraModoInventario = 0;
int SintegraInventarioAutomatico = 0;
int SintegraInventarioGerado = 0;
int FaturaEstoqueMedio = 0;
int ModoConsultaProduto = 0;
QString TipoEstoqueVenda = QStringLiteral("D");

int PainelPedidoAberto = 0;
int PainelOrcamentoAberto = 0;
int PainelOSAberto = 0;
bool NovoOrcamentoPainel = false;

int CdClienteEscolhido = 0;
QString NomeClienteEscolhido;
QString CpfCnpjClienteEscolhido;
bool ClienteJaInformado = false;
bool ConfirmouClienteNaoCadastrado = false;
bool PedidoEstoqueMedio = false;
QPointer<QWidget> FrmPedidoAtual;
TCabecalhoImpressao CabecalhoImpressao;

bool CarregaCabecalhoImpressao(plat::Connection& Conexao, int CdCliente, const QString& NomeDigitado) {
  // This empties the service-order fields too, so a service document must fill them after this
  // call.
  CabecalhoImpressao.Limpa();
  bool achou = false;
  if (CdCliente != 0) {
    // The columns are read by position below, so the SELECT list and the indexes must change
    // together.
    const auto c = Conexao.queryOne(
        "SELECT NOME, NOMEFANTASIA, ENDERECO, BAIRRO, CIDADE, CPF_CNPJ FROM CLIENTE WHERE CDCLIENTE = :PCDCLIENTE",
        {{"PCDCLIENTE", CdCliente}});
    if (c) {
      achou = true;
      CabecalhoImpressao.NomeCliente = (*c)[0].asString();
      CabecalhoImpressao.NomeFantasia = (*c)[1].asString();
      CabecalhoImpressao.Endereco = (*c)[2].asString();
      CabecalhoImpressao.Bairro = (*c)[3].asString();
      CabecalhoImpressao.Cidade = (*c)[4].asString();
      CabecalhoImpressao.CpfCnpj = (*c)[5].asString();
      // The first of the customer's phones, in the order they were written.
      const auto f = Conexao.queryOne("SELECT FIRST 1 FONE FROM FONE WHERE CDCLIENTE = :PCDCLIENTE ORDER BY CDFONE",
                                      {{"PCDCLIENTE", CdCliente}});
      if (f) CabecalhoImpressao.Fone = (*f)[0].asString();
    }
  }
  // This also covers a registered customer whose name is blank: the typed name is used and the
  // result is still true. With code 0 no query runs and the result is false.
  if (CabecalhoImpressao.NomeCliente.isEmpty()) CabecalhoImpressao.NomeCliente = NomeDigitado;
  return achou;
}

// SintegraInventarioAutomatico, SintegraInventarioGerado and TipoEstoqueVenda are not reset here
// and keep their values.
void LimpaModosDosComandos() {
  TipoDevolucao.clear();
  ModoNotaDoMenu = 0;
  ModoNotaEditavel = 0;
  ModoNotaCupons = 0;
  ModoManutencaoNota = 0;
  EntradaModoSintegra = 0;
  SintegraModoInventario = 0;
  FaturaEstoqueMedio = 0;
  ModoConsultaProduto = 0;
  PainelPedidoAberto = 0;
  PainelOrcamentoAberto = 0;
  PainelOSAberto = 0;
  NovoOrcamentoPainel = false;
}

void LimpaContextoLogin() {
  CdUsuarioLogado = 0;
  CdFuncLogado = 0;
  NomeUsuarioLogado.clear();
  UsuarioMaster.clear();
  CdGrupoLogado = 0;
  CdSkinUsuario = 0;
  VerAvisoUsuario.clear();
}
