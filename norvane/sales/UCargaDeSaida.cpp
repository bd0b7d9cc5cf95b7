#include "norvane/sales/UCargaDeSaida.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/sales/UCargaSaidaGravacao.h"
#include "platform/db/Connection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"

REGISTRA_FORMULARIO(TFrmCargaDeSaida);

TFrmCargaDeSaida::TFrmCargaDeSaida(plat::Connection* Conexao, QWidget* parent) : plat::Form(parent), conexao_(Conexao) {
  setObjectName(QStringLiteral("FrmCargaDeSaida"));
  setCaption(QStringLiteral("Saída de Carga"));
  Tb_CargaSaida.SetConnection(&Banco());
  Tb_CargaSaida.SetCommandText(QStringLiteral(
      "SELECT C.*, R.NOME AS NOMERESPONSAVEL, F.NOME AS NOMECONFERENTE FROM CARGASAIDA C "
      "LEFT JOIN FUNCIONARIO R ON R.CDFUNC = C.CDRESPONSAVEL LEFT JOIN FUNCIONARIO F ON F.CDFUNC = C.CDCONFERENTE "
      "WHERE C.DATA BETWEEN :PINICIAL AND :PFINAL ORDER BY C.DATA, C.CDCARGASAIDA"));
  dts_ = new plat::DataSource(&Tb_CargaSaida, this);
  auto* v = new QVBoxLayout(this);
  auto* h = new QHBoxLayout;
  v->addLayout(h);
  h->addWidget(new QLabel(QStringLiteral("INICIAL"), this));
  Edit_DataInicial = new QDateEdit(QDate::currentDate(), this);
  h->addWidget(Edit_DataInicial);
  h->addWidget(new QLabel(QStringLiteral("FINAL"), this));
  Edit_DataFinal = new QDateEdit(QDate::currentDate(), this);
  h->addWidget(Edit_DataFinal);
  for (QDateEdit* e : {Edit_DataInicial, Edit_DataFinal}) {
    e->setCalendarPopup(true);
    e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  }
  auto* pesquisar = new QPushButton(QStringLiteral("&Pesquisar"), this);
  connect(pesquisar, &QPushButton::clicked, this, &TFrmCargaDeSaida::PesquisarClick);
  h->addWidget(pesquisar);
  Grid_Carga = new plat::DataGrid(this);
  Grid_Carga->setObjectName(QStringLiteral("Grid_Carga"));
  Grid_Carga->setDataSource(dts_);
  Grid_Carga->setColumns({{QStringLiteral("NUM_CARGA"), 10, QStringLiteral("Nº CARGA *")},
                          {QStringLiteral("DATA"), 10, QStringLiteral("DATA *")},
                          {QStringLiteral("NOMECONFERENTE"), 25, QStringLiteral("CONFERENTE *")},
                          {QStringLiteral("NOMERESPONSAVEL"), 25, QStringLiteral("RESPONSÁVEL*")},
                          {QStringLiteral("OBS"), 30, QStringLiteral("OBS *")}});
  v->addWidget(Grid_Carga);
  auto* deletar = new QPushButton(QStringLiteral("&Deletar"), this);
  connect(deletar, &QPushButton::clicked, this, &TFrmCargaDeSaida::DeletarClick);
  v->addWidget(deletar);
  PesquisarClick();
}

plat::Connection& TFrmCargaDeSaida::Banco() const { return conexao_ ? *conexao_ : FrmPrincipal->DB_Norvane; }

void TFrmCargaDeSaida::PesquisarClick() {
  Tb_CargaSaida.Close();
  Tb_CargaSaida.SetParam(QStringLiteral("PINICIAL"), Edit_DataInicial->date());
  Tb_CargaSaida.SetParam(QStringLiteral("PFINAL"), Edit_DataFinal->date());
  Tb_CargaSaida.Open();
}

void TFrmCargaDeSaida::DeletarClick() {
  if (Tb_CargaSaida.IsEmpty()) {
    plat::ShowError(QStringLiteral("O Banco de Dados está vazio!"));
    return;
  }
  if (!plat::AskYesNo(QStringLiteral("Deseja realmente deletar esta Saída de Carga?"))) return;
  try {
    ApagaCargaSaida(Banco(), Tb_CargaSaida.FieldByName(QStringLiteral("CDCARGASAIDA")).AsInteger());
  } catch (const std::exception& e) {
    plat::ShowError(QString::fromUtf8(e.what()));
  }
  PesquisarClick();
}

void TFrmCargaDeSaida::formClose(plat::CloseAction& Action) {
  Action = plat::CloseAction::Free;
  DefineFormulario(QStringLiteral("TFrmCargaDeSaida"), nullptr);
}
