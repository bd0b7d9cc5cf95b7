/*
 * Builds the common face of the login dialogs and routes a click on the picture and Enter in the
 * password to the derived class's Image3Click. The constructor lays out heading, fields and
 * confirm picture and leaves the corpo_ layout below them for the derived dialog to fill;
 * formKeyDown decides by the focused field what Enter and Esc do.
 */
#include "norvane/core/U_LoginBase.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include "norvane/core/U_Principal.h"
#include "platform/ui/DBEdit.h"

namespace {

// The confirm picture: a key in the program's blue.
QPixmap FiguraConfirma() {
  QPixmap px(44, 44);
  // A new pixmap has undefined contents, and the circle leaves the corners uncovered.
  px.fill(Qt::transparent);
  QPainter p(&px);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x1F, 0x4E, 0x8C));
  p.drawEllipse(QRectF(1, 1, 42, 42));
  p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(16, 22), 6, 6);
  p.drawLine(QPointF(22, 22), QPointF(34, 22));
  p.drawLine(QPointF(30, 22), QPointF(30, 27));
  p.drawLine(QPointF(34, 22), QPointF(34, 26));
  return px;
}

plat::DBEdit* EditDeAcesso(const char* Nome, int Tamanho, QWidget* Pai) {
  auto* e = new plat::DBEdit(Pai);
  e->setObjectName(QString::fromLatin1(Nome));
  e->setCharCase(plat::CharCase::Upper);
  e->setMaxLength(Tamanho);
  return e;
}

}  // namespace

TFrm_LoginBase::TFrm_LoginBase(plat::Connection* Conexao, const QString& Titulo, const QString& RotuloLogin,
                               const QString& RotuloSenha, int TamanhoSenha, bool EscFecha, QWidget* parent)
    : plat::Form(parent), conexao_(Conexao ? Conexao : (FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr)),
      escFecha_(EscFecha) {
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(22, 16, 22, 12);
  auto* titulo = new QLabel(Titulo, this);
  titulo->setObjectName(QStringLiteral("lb_Titulo"));
  QFont f = titulo->font();
  f.setPointSize(18);
  f.setBold(true);
  titulo->setFont(f);
  raiz->addWidget(titulo);

  auto* campos = new QGridLayout;
  campos->setHorizontalSpacing(10);
  E_Usuario = EditDeAcesso("E_Usuario", 10, this);
  E_Senha = EditDeAcesso("E_Senha", TamanhoSenha, this);
  E_Senha->setEchoMode(QLineEdit::Password);
  campos->addWidget(new QLabel(RotuloLogin, this), 0, 0);
  campos->addWidget(E_Usuario, 0, 1);
  campos->addWidget(new QLabel(RotuloSenha, this), 1, 0);
  campos->addWidget(E_Senha, 1, 1);
  Image3 = new QToolButton(this);
  Image3->setObjectName(QStringLiteral("Image3"));
  Image3->setIcon(QIcon(FiguraConfirma()));
  Image3->setIconSize(QSize(44, 44));
  Image3->setAutoRaise(true);
  // Without focus of its own, a click leaves the cursor in the edit, and formKeyDown goes on
  // seeing the field the user was in.
  Image3->setFocusPolicy(Qt::NoFocus);
  Image3->setToolTip(QStringLiteral("Confirmar"));
  campos->addWidget(Image3, 0, 2, 2, 1);
  raiz->addSpacing(6);
  raiz->addLayout(campos);
  corpo_ = new QVBoxLayout;
  raiz->addLayout(corpo_);
  raiz->addStretch(1);
  // The call is virtual and happens after construction, so it reaches the derived dialog's check.
  connect(Image3, &QToolButton::clicked, this, [this] { Image3Click(); });
  E_Usuario->setFocus();
}

TFrm_LoginBase::~TFrm_LoginBase() = default;

// The order of the tests matters: Esc in E_Senha is taken before escFecha_ is looked at, so from
// the password a closing dialog needs two presses, one back to E_Usuario and one to close. Enter
// in E_Usuario is not marked handled here.
void TFrm_LoginBase::formKeyDown(plat::FormKey& Key) {
  QWidget* foco = focusWidget();
  if (Key.isEnter() && foco == E_Senha) {
    Key.handled = true;
    Image3Click();
  } else if (Key.isEscape() && foco == E_Senha) {
    Key.handled = true;
    E_Usuario->setFocus();
  } else if (Key.isEscape() && escFecha_) {
    Key.handled = true;
    close();
  }
}
