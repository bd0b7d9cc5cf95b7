/*
 * Captures a fingerprint in a modal dialog and, on closing, keeps it or looks up its owner.
 * IniciaLeitor starts the reader once, the template is expected in DigitalCapturada, and formClose
 * picks the work by ModoBiometria, which the caller must therefore set before the dialog closes.
 * Results go into global variables because the dialog is freed on closing. The flags iniciado_ and
 * fechando_ make sure that a started reader is stopped once, by formClose or by the destructor.
 */
#include "norvane/customers_products/UBiometriaStatus.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <set>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/customers_products/UMultDig.h"
#include "norvane/customers_products/uGrFingerBiblioteca.h"
#include "platform/biometrics/FingerprintTemplate.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Modal.h"

QByteArray DigitalLida;
int CdDependenteIdentificado = 0;
QString NomeDependenteIdentificado;
int CdFuncionarioIdentificado = 0;
QString NomeFuncionarioIdentificado;
QString FuncaoFuncionarioIdentificado;

REGISTRA_FORMULARIO(TFrmBiometriaStatus);

// conexao_ stays null when there is neither a Conexao nor a FrmPrincipal; capturing still works
// then, and the identifying methods check for it.
TFrmBiometriaStatus::TFrmBiometriaStatus(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent), conexao_(Conexao ? Conexao : (FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr)) {
  setObjectName(QStringLiteral("FrmBiometriaStatus"));
  setCaption(QStringLiteral("Biometria"));
  setKeyPreview(true);
  setDefaultCloseAction(plat::CloseAction::Free);
  resize(320, 420);
  auto* raiz = new QVBoxLayout(this);
  image = new QLabel(this);
  image->setObjectName(QStringLiteral("image"));
  image->setMinimumSize(256, 256);
  raiz->addWidget(image, 1);
  // Each entry pairs a member pointer with its object name and text, so the loop below can create
  // the label and store it in the right member.
  const struct {
    QLabel* TFrmBiometriaStatus::*membro;
    const char* nome;
    const char* texto;
  } figuras[] = {{&TFrmBiometriaStatus::img_atencao, "img_atencao", "!"},
                 {&TFrmBiometriaStatus::img_info, "img_info", "i"},
                 {&TFrmBiometriaStatus::img_busca, "img_busca", "?"},
                 {&TFrmBiometriaStatus::img_sucesso, "img_sucesso", "OK"}};
  for (const auto& f : figuras) {
    this->*f.membro = new QLabel(QString::fromLatin1(f.texto), this);
    (this->*f.membro)->setObjectName(QString::fromLatin1(f.nome));
    raiz->addWidget(this->*f.membro);
  }
  lb_msg = new QLabel(this);
  lb_msg->setObjectName(QStringLiteral("lb_msg"));
  raiz->addWidget(lb_msg);
  // Creation: the capture buffer and the results of this dialog reset.
  BufferCaptura = QByteArray(10000, '\0');
  // Clearing these here means that a dialog closed without a match leaves 0 and empty names, not
  // the result of an earlier one.
  CdDependenteIdentificado = 0;
  NomeClienteEscolhido.clear();
  NomeDependenteIdentificado.clear();
  CdFuncionarioIdentificado = 0;
  NomeFuncionarioIdentificado.clear();
  FuncaoFuncionarioIdentificado.clear();
  AplicaSkin(this);
}

TFrmBiometriaStatus::~TFrmBiometriaStatus() {
  // A dialog destroyed without closing still stops its run.
  if (iniciado_ && !fechando_) FinalizaGrFinger();
  EsvaziaVariavelDoFormulario(this);
}

void TFrmBiometriaStatus::MostraStatus(QLabel* Figura, const QString& Mensagem) {
  for (QLabel* f : {img_atencao, img_info, img_busca, img_sucesso}) f->setVisible(f == Figura);
  lb_msg->setText(Mensagem);
  // repaint draws at once, whereas update would only queue the drawing. The callers go on to start
  // or stop the reader, and the message would otherwise appear after that work.
  repaint();
}

// Activation and showing both lead to IniciaLeitor; whichever comes first starts the reader and
// the other finds iniciado_ set.
void TFrmBiometriaStatus::formActivate() { IniciaLeitor(); }

void TFrmBiometriaStatus::showEvent(QShowEvent* Evento) {
  plat::Form::showEvent(Evento);
  IniciaLeitor();
}

void TFrmBiometriaStatus::IniciaLeitor() {
  if (iniciado_ || fechando_) return;
  // Set before the reader is started, so that a further activation during the start, for instance
  // after an error message, does not start it again.
  iniciado_ = true;
  MostraStatus(img_atencao, QStringLiteral("Iniciando leitor biométrico. Aguarde."));
  const int codigo = InicializaGrFinger(this);
  if (codigo < 0) MostraErroGrFinger(codigo);
  MostraStatus(img_info, QStringLiteral("Coloque a digital e aguarde a captura."));
}

void TFrmBiometriaStatus::formKeyPress(plat::FormKey& Key) {
  if (!Key.isEscape()) return;
  Key.handled = true;
  close();
}

void TFrmBiometriaStatus::formClose(plat::CloseAction& Action) {
  if (fechando_) return;
  // Set before any message can appear. It turns away a second close, keeps IniciaLeitor from
  // restarting the reader when the dialog is activated again, and tells the destructor that the
  // reader is dealt with here.
  fechando_ = true;
  MostraStatus(img_atencao, QStringLiteral("Finalizando leitor biométrico."));
  // The mode's work runs while the reader is still started and the buffer still filled; both are
  // released afterwards.
  switch (ModoBiometria) {
    case 1: DigitalLida = DigitalCapturada; break;
    case 2: IdentificaDependente(); break;
    case 5: IdentificaFuncionario(); break;
    default: break;
  }
  // On every path: the reader stopped, the buffer released, the dialog freed.
  if (iniciado_) FinalizaGrFinger();
  BufferCaptura.clear();
  EsvaziaVariavelDoFormulario(this);
  Action = plat::CloseAction::Free;
}

// Compares the template with the stored rows one by one, so the time grows with the table until
// Maximo matches are found. A dependant with two matching rows appears twice in the result. Maximo
// is expected to be at least 1, as the limit is tested after an entry is added.
std::vector<int> DependentesDaDigital(plat::Connection& Conexao, const QByteArray& Digital, int Maximo) {
  std::vector<int> encontrados;
  for (const plat::Record& r : Conexao.query("SELECT COD_DEP, DEDO FROM BIOMETRIA")) {
    const QByteArray dedo = r["DEDO"].asBytes();
    if (dedo.size() > 10000) continue;  // never written by the program: not copied, not compared
    if (plat::bio::ComparaTemplates(Digital, dedo) != plat::bio::kDigitalCorresponde) continue;
    encontrados.push_back(int(r["COD_DEP"].asInt()));
    if (int(encontrados.size()) >= Maximo) break;
  }
  return encontrados;
}

void TFrmBiometriaStatus::IdentificaDependente() {
  if (plat::bio::ValidaTemplate(DigitalCapturada) < 0 || !conexao_) {
    plat::ShowError(QStringLiteral("Erro ao comparar digital."));
    return;
  }
  const std::vector<int> encontrados = DependentesDaDigital(*conexao_, DigitalCapturada, MaximoCorrespondencias);
  if (encontrados.empty()) {
    plat::ShowError(QStringLiteral("Impressão Digital Não Encontrada!"));
    return;
  }
  MostraImagemDigital(true, -1);
  // The count is of rows, not of people: COD 7 matched by two rows gives 7, 7 and takes the list
  // path below, where it is reduced to one entry.
  if (encontrados.size() == 1) {
    CdDependenteIdentificado = encontrados.front();
    const std::optional<plat::Record> r = conexao_->queryOne(
        "SELECT D.COD_CLIENTE, D.NOME, C.NOME AS NOMECLIENTE FROM DEPENDENTE D "
        "JOIN CLIENTE C ON D.COD_CLIENTE = C.CDCLIENTE WHERE D.COD = :PCOD",
        {{"PCOD", CdDependenteIdentificado}});
    // If the joined query finds no row, the customer becomes 0 and the names empty, while
    // CdDependenteIdentificado keeps the matched code.
    CdClienteEscolhido = r ? int((*r)["COD_CLIENTE"].asInt()) : 0;
    NomeClienteEscolhido = r ? (*r)["NOMECLIENTE"].asString() : QString();
    NomeDependenteIdentificado = r ? (*r)["NOME"].asString() : QString();
    return;
  }
  plat::ShowInformation(QStringLiteral("Multiplos Cadastros de Dependência forma encontrados. Escolha um Cliente."));
  // The set removes repeated codes and sorts them: 9, 4, 9 becomes 4, 9.
  const std::set<int> unicos(encontrados.begin(), encontrados.end());
  // QPointer turns null if the list dialog frees itself on closing, so the delete below runs only
  // when the object still exists.
  QPointer<TFrmMultDig> lista = new TFrmMultDig(conexao_, std::vector<int>(unicos.begin(), unicos.end()));
  plat::ShowModal(lista);
  if (lista) delete lista.data();
}

// Unlike the search for dependants, this one stops at the first match and offers no choice between
// several.
void TFrmBiometriaStatus::IdentificaFuncionario() {
  if (plat::bio::ValidaTemplate(DigitalCapturada) < 0 || !conexao_) {
    plat::ShowError(QStringLiteral("Erro ao comparar digital."));
    return;
  }
  for (const plat::Record& r : conexao_->query("SELECT CDFUNC, DEDO FROM BIOMETRIAFUNC")) {
    const QByteArray dedo = r["DEDO"].asBytes();
    if (dedo.size() > 10000) continue;
    if (plat::bio::ComparaTemplates(DigitalCapturada, dedo) != plat::bio::kDigitalCorresponde) continue;
    // The first row in database order wins.
    CdFuncionarioIdentificado = int(r["CDFUNC"].asInt());
    MostraImagemDigital(true, -1);
    // The LEFT JOIN still returns the employee, and so the name, when no FUNCAO row belongs to
    // him.
    const std::optional<plat::Record> f = conexao_->queryOne(
        "SELECT F.NOME, C.FUNCAO FROM FUNCIONARIO F LEFT JOIN FUNCAO C ON C.CDFUNCAO = F.CDFUNCAO WHERE F.CDFUNC = :PCDFUNC",
        {{"PCDFUNC", CdFuncionarioIdentificado}});
    NomeFuncionarioIdentificado = f ? (*f)["NOME"].asString() : QString();
    FuncaoFuncionarioIdentificado = f ? (*f)["FUNCAO"].asString() : QString();
    return;
  }
  // Reached only when no row matched, because a match returns from inside the loop.
  plat::ShowError(QStringLiteral("Impressão Digital Não Encontrada!"));
}
