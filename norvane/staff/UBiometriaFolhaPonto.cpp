#include "norvane/staff/UBiometriaFolhaPonto.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/customers_products/UBiometriaStatus.h"
#include "norvane/staff/UPontoEletronico.h"
#include "platform/db/DbError.h"
#include "platform/sys/Clock.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Modal.h"

REGISTRA_FORMULARIO(TFrmBiometriaFolhaPonto);

struct TEstadoPonto {
  int CdFunc = 0;
  QDateTime Momento;     // one reading of the clock at identification
  TExpediente Expediente;
  TFolhaPonto Hoje;
  std::optional<TFolhaPonto> Ontem;
  bool NaVespera = false;
};

namespace {

void PintaTexto(QLabel* l, const QColor& cor) {
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, cor);
  l->setPalette(p);
}

}  // namespace

TFrmBiometriaFolhaPonto::TFrmBiometriaFolhaPonto(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent),
      conexao_(Conexao ? Conexao : (FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr)),
      estado_(std::make_unique<TEstadoPonto>()) {
  setObjectName(QStringLiteral("FrmBiometriaFolhaPonto"));
  setCaption(QStringLiteral("Ponto Eletrônico"));
  setKeyPreview(true);
  setDefaultCloseAction(plat::CloseAction::Free);

  auto* raiz = new QVBoxLayout(this);
  auto* topo = new QHBoxLayout;
  lb_data = new QLabel(this);
  lb_data->setObjectName(QStringLiteral("lb_data"));
  lb_hora = new QLabel(this);
  lb_hora->setObjectName(QStringLiteral("lb_hora"));
  PintaTexto(lb_data, QColor(Qt::darkBlue));
  PintaTexto(lb_hora, QColor(Qt::darkBlue));
  topo->addWidget(lb_data);
  topo->addStretch();
  topo->addWidget(lb_hora);
  raiz->addLayout(topo);

  auto* dados = new QFormLayout;
  auto leitura = [&](const char* nome) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(nome));
    e->setReadOnly(true);
    return e;
  };
  Edit_Codigo = leitura("Edit_Codigo");
  Edit_Funcao = leitura("Edit_Funcao");
  Edit_Funcionario = leitura("Edit_Funcionario");
  dados->addRow(QStringLiteral("CÓDIGO"), Edit_Codigo);
  dados->addRow(QStringLiteral("FUNÇÃO"), Edit_Funcao);
  dados->addRow(QStringLiteral("FUNCIONÁRIO"), Edit_Funcionario);
  raiz->addLayout(dados);

  // The six punches in three rows: entry and exit of each period.
  pn_Ponto = new QWidget(this);
  pn_Ponto->setObjectName(QStringLiteral("pn_Ponto"));
  auto* grade = new QGridLayout(pn_Ponto);
  for (int c = 0; c < 6; ++c) {
    rb_Ponto[c] = new QRadioButton(NomeDoPonto(c), pn_Ponto);
    rb_Ponto[c]->setObjectName(QStringLiteral("rb_") + ColunaDoPonto(c));
    grade->addWidget(rb_Ponto[c], c % 3, c / 3);
  }
  raiz->addWidget(pn_Ponto);

  pn_Erro = new QWidget(this);
  pn_Erro->setObjectName(QStringLiteral("pn_Erro"));
  auto* erro = new QVBoxLayout(pn_Erro);
  lb_Erro = new QLabel(pn_Erro);
  lb_Erro->setWordWrap(true);
  PintaTexto(lb_Erro, QColor(Qt::red));
  bt_TentarNovamente = new QPushButton(QStringLiteral("&Tentar novamente"), pn_Erro);
  erro->addWidget(lb_Erro);
  erro->addWidget(bt_TentarNovamente);
  raiz->addWidget(pn_Erro);
  pn_Erro->hide();

  auto* botoes = new QHBoxLayout;
  bt_ok = new QPushButton(QStringLiteral("&OK"), this);
  bt_cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
  bt_ok->setEnabled(false);
  bt_cancelar->setEnabled(false);
  botoes->addStretch();
  botoes->addWidget(bt_ok);
  botoes->addWidget(bt_cancelar);
  raiz->addLayout(botoes);
  connect(bt_ok, &QPushButton::clicked, this, [this] { bt_okClick(); });
  connect(bt_cancelar, &QPushButton::clicked, this, [this] { bt_cancelarClick(); });
  connect(bt_TentarNovamente, &QPushButton::clicked, this, [this] { bt_TentarNovamenteClick(); });

  // The running clock: a UI timer, nothing waits on the UI thread.
  relogio_ = new QTimer(this);
  relogio_->setInterval(1000);
  connect(relogio_, &QTimer::timeout, this, [this] { AtualizaRelogio(); });
  relogio_->start();
  AtualizaRelogio();
}

TFrmBiometriaFolhaPonto::~TFrmBiometriaFolhaPonto() = default;

void TFrmBiometriaFolhaPonto::AtualizaRelogio() {
  lb_hora->setText(plat::Clock::Time().toString(QStringLiteral("HH:mm:ss")));
}

void TFrmBiometriaFolhaPonto::showEvent(QShowEvent* Evento) {
  plat::Form::showEvent(Evento);
  if (chamado_) return;
  chamado_ = true;
  lb_data->setText(plat::Clock::Date().toString(QStringLiteral("dd/MM/yyyy")));
  // After the window is on screen, so that the dialog opens over it.
  QTimer::singleShot(0, this, [this] { CHAMABIOMETRIA(); });
}

void TFrmBiometriaFolhaPonto::MostraErro(const QString& Texto) {
  lb_Erro->setText(Texto);
  pn_Ponto->hide();
  pn_Erro->show();
  bt_ok->setEnabled(false);
  bt_cancelar->setEnabled(true);
}

void TFrmBiometriaFolhaPonto::CHAMABIOMETRIA() {
  CdFuncionarioIdentificado = 0;
  NomeFuncionarioIdentificado.clear();
  FuncaoFuncionarioIdentificado.clear();
  if (FormularioDisponivel(QStringLiteral("TFrmBiometriaStatus"))) {
    QPointer<QWidget> w = CriaFormulario(QStringLiteral("TFrmBiometriaStatus"));
    if (w) {
      if (auto* b = qobject_cast<TFrmBiometriaStatus*>(w.data()))
        b->ModoBiometria = 5;
      else
        w->setProperty("ModoBiometria", 5);
      w->setWindowFlag(Qt::FramelessWindowHint, true);
      const QScreen* tela = screen() ? screen() : QGuiApplication::primaryScreen();
      const int largura = tela ? tela->geometry().width() : 1280;
      w->setGeometry(int(std::lround(largura / 2.0 - 182)), 351, 355, 122);
      plat::ShowModal(w);
      if (w) delete w.data();
    }
  }
  // One reading of the clock: the punch's date and time.
  estado_->Momento = plat::Clock::Now();
  estado_->CdFunc = CdFuncionarioIdentificado;
  for (QRadioButton* r : rb_Ponto) r->setEnabled(true);
  if (CdFuncionarioIdentificado < 1) {
    MostraErro(QStringLiteral("Funcionário não identificado."));
    return;
  }
  Edit_Codigo->setText(QString::number(CdFuncionarioIdentificado));
  Edit_Funcao->setText(FuncaoFuncionarioIdentificado);
  Edit_Funcionario->setText(NomeFuncionarioIdentificado);
  try {
    if (FuncionarioDemitido(*conexao_, CdFuncionarioIdentificado)) {
      estado_->CdFunc = 0;
      MostraErro(QStringLiteral("Funcionário demitido! Ponto não registrado."));
      return;
    }
  } catch (const plat::DbError& e) {
    estado_->CdFunc = 0;
    MostraErro(QString::fromStdString(e.what()));
    return;
  }
  pn_Erro->hide();
  pn_Ponto->show();
  bt_ok->setEnabled(true);
  bt_cancelar->setEnabled(true);
  SUGEREPERIODO();
}

void TFrmBiometriaFolhaPonto::INSEREPONTONAOREGISTRADOZERADO(const QDate& Data) {
  estado_->Hoje = TFolhaPonto{};
  estado_->Hoje.CdFunc = estado_->CdFunc;
  estado_->Hoje.Data = Data;
  estado_->Hoje.Dia = DiaFolhaPonto(Data);
}

void TFrmBiometriaFolhaPonto::PiscaRelogio() {
  PintaTexto(lb_data, QColor(Qt::red));
  PintaTexto(lb_hora, QColor(Qt::red));
  QPointer<TFrmBiometriaFolhaPonto> eu(this);
  QTimer::singleShot(500, this, [eu] {
    if (!eu) return;
    PintaTexto(eu->lb_data, QColor(Qt::darkBlue));
    PintaTexto(eu->lb_hora, QColor(Qt::darkBlue));
  });
}

void TFrmBiometriaFolhaPonto::SUGEREPERIODO() {
  TEstadoPonto& s = *estado_;
  const QDate hoje = s.Momento.date();
  s.Expediente = LeExpedienteDoFuncionario(*conexao_, s.CdFunc);
  if (std::optional<TFolhaPonto> f = LeFolhaPonto(*conexao_, s.CdFunc, hoje))
    s.Hoje = *f;
  else
    INSEREPONTONAOREGISTRADOZERADO(hoje);
  s.Ontem = LeFolhaPonto(*conexao_, s.CdFunc, hoje.addDays(-1));
  s.NaVespera = false;
  PiscaRelogio();
  if (!s.Expediente.Existe) {
    for (QRadioButton* r : rb_Ponto) {
      r->setAutoExclusive(false);
      r->setChecked(false);
      r->setAutoExclusive(true);
    }
    plat::ShowError(QStringLiteral("Funcionário não está vinculado a um expediente!"));
    return;
  }
  const TSugestaoPonto g = ::SUGEREPERIODO(s.Expediente, s.Hoje, s.Ontem ? &*s.Ontem : nullptr, s.Momento.time());
  s.NaVespera = g.NaVespera;
  SETAPERIODO(g.Codigo);
}

void TFrmBiometriaFolhaPonto::SETAPERIODO(int Codigo) {
  const TFolhaPonto& alvo = estado_->NaVespera && estado_->Ontem ? *estado_->Ontem : estado_->Hoje;
  const std::array<bool, 6> h = PontosHabilitados(alvo);
  for (int c = 0; c < 6; ++c) {
    rb_Ponto[c]->setAutoExclusive(false);
    rb_Ponto[c]->setChecked(false);
    rb_Ponto[c]->setAutoExclusive(true);
    rb_Ponto[c]->setEnabled(h[c]);
  }
  if (Codigo < 0 || Codigo > 5) {
    plat::ShowError(QStringLiteral("Não é possível registrar mais pontos hoje!"));
    return;
  }
  rb_Ponto[Codigo]->setChecked(true);
}

int TFrmBiometriaFolhaPonto::PontoEscolhido() const {
  for (int c = 0; c < 6; ++c)
    if (rb_Ponto[c]->isChecked() && rb_Ponto[c]->isEnabled()) return c;
  return -1;
}

QDateTime TFrmBiometriaFolhaPonto::MomentoDoPonto() const { return estado_->Momento; }

QDate TFrmBiometriaFolhaPonto::DataDoPonto() const {
  const QDate hoje = estado_->Momento.date();
  // The exit of a night period goes on yesterday's row, and only while that punch is the one chosen.
  if (estado_->NaVespera && estado_->Ontem && PontoEscolhido() >= 3 &&
      PeriodoCruzaMeiaNoite(estado_->Expediente, PontoEscolhido() - 3) &&
      estado_->Ontem->Ponto[PontoEscolhido() - 3].isValid())
    return hoje.addDays(-1);
  return hoje;
}

void TFrmBiometriaFolhaPonto::bt_okClick() {
  const int codigo = PontoEscolhido();
  if (estado_->CdFunc < 1) return;
  if (codigo < 0) {
    close();
    return;
  }
  try {
    const TResultadoPonto r =
        RegistraPonto(*conexao_, estado_->CdFunc, DataDoPonto(), codigo, estado_->Momento.time());
    if (r == TResultadoPonto::JaRegistrado) {
      plat::ShowWarning(QStringLiteral("Este ponto já foi registrado em outro terminal. Confira o ponto sugerido."));
      SUGEREPERIODO();
      return;
    }
  } catch (const plat::DbError& e) {
    plat::ShowError(QStringLiteral("Ponto não registrado: ") + QString::fromStdString(e.what()));
    return;
  }
  close();
}

void TFrmBiometriaFolhaPonto::bt_cancelarClick() { close(); }

void TFrmBiometriaFolhaPonto::bt_TentarNovamenteClick() { CHAMABIOMETRIA(); }

void TFrmBiometriaFolhaPonto::formKeyPress(plat::FormKey& Key) {
  if (!Key.isEscape()) return;
  Key.handled = true;
  close();
}
