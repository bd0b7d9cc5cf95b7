/*
 * Shared helpers of the service documents: checks that answer yes or no, a temporary change of
 * theme, and openers of other windows. Registers and pickers are found or created by class name,
 * and the registers are driven through methods called by name, so their types need not be known
 * here. Modal windows are held in a QPointer and freed after they close; the customer register is
 * neither run modally nor freed here.
 */
#include "norvane/service_orders/U_RotinasServico.h"

#include <QPointer>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/service_orders/UItensUtilizandoEstoqueMedio.h"
#include "platform/ui/Modal.h"

#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Dialogs.h"

QWidget* FrmOSChamador = nullptr;
bool ServicoNaoCadastradoGravado = false;
bool IgnoraValidacaoItens = false;
bool PainelOSExibido = false;
bool PainelOSAtivo = false;

// Without a main window a switch reads as off.
bool ChaveConfigUsa(const QString& NomeCampo) {
  return FrmPrincipal && FrmPrincipal->LeConfigUsa(NomeCampo) == QLatin1String("S");
}

bool VerificaUsoDoRegistro(plat::Connection& Conexao, const QString& Sql, const plat::Value& Chave,
                           const std::function<QString(plat::ClientDataSet&)>& Mensagem) {
  plat::ClientDataSet consulta(&Conexao, QStringLiteral("Q_CONSULTA"));
  consulta.SetCommandText(Sql);
  consulta.ParamByName(QStringLiteral("CODIGO")) = Chave;
  consulta.Open();
  if (consulta.IsEmpty()) return true;
  plat::ShowWarning(Mensagem(consulta));
  return false;
}

void AplicaSkinOrcamentoOS(QWidget* Form, plat::Connection& Conexao, const std::function<void()>& Extra) {
  plat::ClientDataSet* doUsuario = TemaAtual();
  plat::ClientDataSet linha2(&Conexao, QStringLiteral("Q_Skin2"));
  linha2.SetCommandText(QStringLiteral("SELECT * FROM SKIN WHERE CDSKIN=:PCDSKIN"));
  linha2.ParamByName(QStringLiteral("PCDSKIN")) = plat::Value(2);
  linha2.Open();
  if (!linha2.IsEmpty()) DefineTemaAtual(&linha2);
  // Puts the user's theme back even when AplicaSkin or Extra throws. Being declared after linha2
  // it is destroyed first, so the current theme no longer points at linha2 when that dataset goes.
  struct Volta {
    plat::ClientDataSet* tema;
    ~Volta() { DefineTemaAtual(tema); }
  } volta{doUsuario};
  AplicaSkin(Form);
  if (Extra) Extra();
}

bool MostraEscolha(const QString& Classe) {
  QPointer<QWidget> picker = Formulario(Classe);
  if (!picker) picker = CriaFormulario(Classe);
  if (!picker) {
    AvisaFormularioIndisponivel(Classe);
    return false;
  }
  plat::ShowModal(picker);
  // A window can be destroyed while it closes; the QPointer is then null and a second delete is
  // avoided.
  if (picker) delete picker.data();
  return true;
}

void AbreCadastroCliente(int CdCliente, const QString& NomeDigitado) {
  if (!FrmPrincipal) return;
  FrmPrincipal->Cadastro_de_ClientesClick();
  QWidget* cad = Formulario(QStringLiteral("TFrmCadCliente"));
  if (!cad) return;
  plat::ClientDataSet* c = DataSetPublicado(cad, QStringLiteral("Tb_Cliente"));
  if (CdCliente > 0) {
    if (c) {
      c->Close();
      c->SetCommandText(QStringLiteral("SELECT * FROM CLIENTE WHERE CDCLIENTE = :PCDCLIENTE"));
      c->ParamByName(QStringLiteral("PCDCLIENTE")) = plat::Value(CdCliente);
      c->Open();
    }
    ChamaMetodo(cad, "AlterarClick");
    return;
  }
  ChamaMetodo(cad, "AdicionarClick");
  if (c) {
    // A field can be set only while the dataset is editing or inserting, so one still in Browse is
    // put into edit first.
    if (c->State() == plat::DataSetState::Browse) c->Edit();
    c->FieldByName(QStringLiteral("NOME")).SetAsString(NomeDigitado.trimmed());
  }
}

void CadastraNovoServico() {
  const QString classe = QStringLiteral("TFrmCadServico");
  // A register already open is left alone; going on would end in deleting a window the user may be
  // working in.
  if (Formulario(classe) || !FormularioDisponivel(classe)) return;
  QPointer<QWidget> w = CriaFormulario(classe);
  if (!w) return;
  ChamaMetodo(w, "AdicionarClick");
  plat::ShowModal(w);
  if (w) delete w.data();
}

void MostraItensEstoqueMedio(plat::Connection& Conexao, plat::ClientDataSet& l) {
  if (!l.Active()) return;
  // Posted before the walk, so that the line being edited is listed with its current values.
  if (EstaEditando(l)) l.Post();
  auto* lista = new TFrmItensUtilizandoEstoqueMedio(&Conexao);
  QPointer<QWidget> w = lista;
  const auto marca = l.GetBookmark();
  for (l.First(); !l.Eof(); l.Next())
    if (l.FieldByName(QStringLiteral("TIPOESTOQUE")).AsString().trimmed() == QLatin1String("M")) lista->AdicionaLinha(l);
  // The walk ends past the last line, so the user is taken back to the one he was on.
  if (l.BookmarkValid(marca)) l.GotoBookmark(marca);
  plat::ShowModal(w);
  if (w) delete w.data();
}
