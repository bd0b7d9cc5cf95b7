#include "norvane/core/U_Globais.h"

int CdUsuarioLogado = 0;
int CdFuncLogado = 0;
QString NomeUsuarioLogado;
QString UsuarioMaster;
int CdGrupoLogado = 0;
int CdSkinUsuario = 0;
QString VerAvisoUsuario;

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
