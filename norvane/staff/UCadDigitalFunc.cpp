/*
 * Enrols one fingerprint in a row of the employee register's own Tb_BiometriaFunc. The constructor
 * appends the row, the finger buttons write its description, a successful reading fills
 * DigitalCadastro, and saving posts the row and closes. Closing by any other way cancels the row,
 * so the register's dataset is not left in the middle of an insert.
 */
#include "norvane/staff/UCadDigitalFunc.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/customers_products/UCadDigital.h"
#include "norvane/staff/UCadFuncionario.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Modal.h"

// Created by name, the dialog attaches to the employee register found by name. With none,
// cadastro_ is null and the constructor appends no row.
static const TRegistroFormulario registroCadDigitalFunc("TFrmCadDigitalFunc", [] {
  return new TFrmCadDigitalFunc(Formulario<TFrmCadFuncionario>(QStringLiteral("TFrmCadFuncionario")));
});

TFrmCadDigitalFunc::TFrmCadDigitalFunc(TFrmCadFuncionario* Cadastro, QWidget* parent)
    : plat::Form(parent), cadastro_(Cadastro) {
  setObjectName(QStringLiteral("FrmCadDigitalFunc"));
  setCaption(QStringLiteral("Cadastro de Impressão Digital de Funcionário"));
  setKeyPreview(true);
  setDefaultCloseAction(plat::CloseAction::Free);
  auto* raiz = new QVBoxLayout(this);
  auto* grupo = new QGroupBox(QStringLiteral("DEDO"), this);
  auto* dedos = new QHBoxLayout(grupo);
  auto* escolha = new QButtonGroup(this);
  // Each entry ties a button member to its caption and to the text stored in DESCRICAO, so "Médio"
  // on screen is saved as "MÉDIO".
  const struct {
    QRadioButton* TFrmCadDigitalFunc::*membro;
    const char* texto;
    const char* guardado;
  } opcoes[] = {{&TFrmCadDigitalFunc::Rb_Polegar, "Polegar", "POLEGAR"},
                {&TFrmCadDigitalFunc::Rb_Indicador, "Indicador", "INDICADOR"},
                {&TFrmCadDigitalFunc::Rb_Medio, "Médio", "MÉDIO"},
                {&TFrmCadDigitalFunc::Rb_Anelar, "Anelar", "ANELAR"},
                {&TFrmCadDigitalFunc::Rb_Minimo, "Mínimo", "MÍNIMO"}};
  for (const auto& o : opcoes) {
    QRadioButton* r = new QRadioButton(QString::fromUtf8(o.texto), grupo);
    this->*o.membro = r;
    escolha->addButton(r);
    dedos->addWidget(r);
    const QString guardado = QString::fromUtf8(o.guardado);
    connect(r, &QRadioButton::toggled, this, [this, guardado](bool marcado) {
      // Changing the finger toggles two buttons, and only the one being checked may write. After
      // the post the row must no longer be touched.
      if (!marcado || !cadastro_ || postado_) return;
      plat::ClientDataSet& d = cadastro_->Tb_BiometriaFunc;
      if (EstaEditando(d)) d.FieldByName(QStringLiteral("DESCRICAO")).SetAsString(guardado);
    });
  }
  raiz->addWidget(grupo);
  const TControlesLeitura c = MontaControlesLeitura(this, raiz);
  ImgAtencao = c.ImgAtencao;
  LbAtencao = c.LbAtencao;
  Bt_LerDigital = c.Bt_LerDigital;
  BTSalvar = c.BTSalvar;
  BT_Cancelar = c.BT_Cancelar;
  connect(Bt_LerDigital, &QPushButton::clicked, this, [this] { Bt_LerDigitalClick(); });
  connect(BTSalvar, &QPushButton::clicked, this, [this] { BTSalvarClick(); });

  // A new fingerprint row of the employee, the thumb until another finger is chosen.
  if (cadastro_) {
    plat::ClientDataSet& d = cadastro_->Tb_BiometriaFunc;
    d.Append();
    // The provisional key only tells the row apart within the register's cache until the real one
    // is given.
    d.FieldByName(QStringLiteral("CDBIOMETRIAFUNC")).SetAsInteger(cadastro_->ProximaChaveProvisoriaDigital());
    d.FieldByName(QStringLiteral("CDFUNC")).SetValue(cadastro_->Tb_Funcionario.FieldByName(QStringLiteral("CDFUNC")).AsValue());
    d.FieldByName(QStringLiteral("DESCRICAO")).SetAsString(QStringLiteral("POLEGAR"));
  }
  // Checked after the row exists, so the toggled handler writes the same "POLEGAR" into it.
  Rb_Polegar->setChecked(true);
  AplicaSkin(this);
}

void TFrmCadDigitalFunc::Bt_LerDigitalClick() {
  // The flag records that a reading succeeded; BTSalvarClick posts nothing without it.
  if (LeDigitalDoCadastro(LbAtencao, ImgAtencao, DigitalCadastro)) LeituraEfetuada = true;
}

void TFrmCadDigitalFunc::BTSalvarClick() {
  if (!LeituraEfetuada || !cadastro_) {
    SaiDoCadastroSemLeitura(this);
    return;
  }
  plat::ClientDataSet& d = cadastro_->Tb_BiometriaFunc;
  if (!EstaEditando(d)) return;
  d.FieldByName(QStringLiteral("DEDO")).SetValue(plat::Value(DigitalCadastro));
  d.Post();
  // Set before close(), so that formClose does not take the saved row for an abandoned one.
  postado_ = true;
  close();
}

// cadastro_ is a QPointer and turns null if the register is destroyed first, so the row is touched
// only while its dataset exists.
void TFrmCadDigitalFunc::formClose(plat::CloseAction& Action) {
  // A row that was not posted is dropped.
  if (cadastro_ && !postado_ && EstaEditando(cadastro_->Tb_BiometriaFunc)) cadastro_->Tb_BiometriaFunc.Cancel();
  EsvaziaVariavelDoFormulario(this);
  Action = plat::CloseAction::Free;
}
