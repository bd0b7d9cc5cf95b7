/*
 * Turns one date into three or four month-day strings and lists the customers whose birth date
 * falls on one of them. The constructor builds the controls, puts the current date in the edit and
 * runs the same search as the OK button, so the list is already filled when construction ends and
 * ListaVazia can be asked before the window is shown. A search goes from DataDigitada to
 * DiasDeAniversario and then to the four parameters of the query. A date that is refused leaves
 * the previous list in place.
 */
#include "norvane/customers_products/ULembreteAniversario.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/UBuscaNaGrade.h"
#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"

REGISTRA_FORMULARIO(TFrmLembreteAniversario);

namespace {

const QString kCaption = QStringLiteral("Manutenção de Lembretes do Cliente");

// Both parts are zero-padded, so 7 March gives "03-07", the same text the query builds with LPAD;
// the two formats must change together.
QString MesDia(const QDate& d) { return d.toString(QStringLiteral("MM-dd")); }

plat::Connection* ConexaoPrincipal() { return FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr; }

}  // namespace

// The first three entries keep the order day before, date, day after, because Bt_OkClick reads
// them by index. For 2023-02-28 the result is 02-27, 02-28, 03-01, 02-29; for 2024-02-28 it is
// 02-27, 02-28, 02-29, with no fourth entry.
QStringList DiasDeAniversario(const QDate& Data) {
  QStringList dias;
  bool vinteENove = false;
  for (int i = -1; i <= 1; ++i) {
    const QDate d = Data.addDays(i);
    dias << MesDia(d);
    // The leap test uses the year of the day being looked at, so 27 February and 1 March of a
    // common year bring in "02-29" as well.
    if (d.month() == 2 && d.day() == 28 && !QDate::isLeapYear(d.year())) vinteENove = true;
  }
  if (vinteENove) dias << QStringLiteral("02-29");
  return dias;
}

// Data is left untouched when the edit is blank but is overwritten with the invalid date in the
// second case, so callers may use it only after true.
bool DataDigitada(const plat::DBDateEdit* Edit, QDate& Data, const QString& Vazio) {
  if (Edit->isBlank()) {
    plat::ShowInformation(Vazio);
    return false;
  }
  Data = Edit->date();
  if (!Data.isValid()) {
    plat::ShowWarning(QStringLiteral("\"%1\" não é uma data válida!").arg(Edit->text()));
    return false;
  }
  return true;
}

// A connection passed in wins over the main form's; with neither, the dataset gets a null
// connection.
TFrmLembreteAniversario::TFrmLembreteAniversario(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent), Tb_Aniversariantes(Conexao ? Conexao : ConexaoPrincipal(), QStringLiteral("Tb_Aniversariantes")) {
  setObjectName(QStringLiteral("FrmLembreteAniversario"));
  setCaption(kCaption);
  setWindowFlag(Qt::Tool);
  setDefaultCloseAction(plat::CloseAction::Free);
  setKeyPreview(true);
  setEnterMovesFocus(true);
  resize(760, 420);
  // Comparing month and day as text takes the year out of the test. The four names here are the
  // ones Bt_OkClick fills before each opening.
  Tb_Aniversariantes.SetCommandText(QStringLiteral(
      "SELECT NOME, DTNASCIMENTO, ENDERECO, BAIRRO, CIDADE, EMAIL FROM CLIENTE WHERE DTNASCIMENTO IS NOT NULL AND "
      "LPAD(EXTRACT(MONTH FROM DTNASCIMENTO), 2, '0') || '-' || LPAD(EXTRACT(DAY FROM DTNASCIMENTO), 2, '0') "
      "IN (:dia_anterior, :dia_atual, :dia_posterior, :dia_bissexto) ORDER BY NOME"));
  Dts_Aniversariantes = new plat::DataSource(&Tb_Aniversariantes, this);

  auto* raiz = new QVBoxLayout(this);
  auto* topo = new QHBoxLayout;
  topo->addWidget(new QLabel(QStringLiteral("DATA")));
  Edit_Data = new plat::DBDateEdit(this);
  Edit_Data->setObjectName(QStringLiteral("Edit_Data"));
  topo->addWidget(Edit_Data);
  Bt_Ok = new QPushButton(QStringLiteral("OK"), this);
  Bt_Ok->setObjectName(QStringLiteral("Bt_Ok"));
  topo->addWidget(Bt_Ok);
  topo->addStretch(1);
  raiz->addLayout(topo);
  auto* titulo = new QLabel(QStringLiteral("ANIVERSÁRIANTES"), this);
  titulo->setObjectName(QStringLiteral("Lb_Titulo"));
  raiz->addWidget(titulo);
  Grid_Aniversariantes = new plat::DBGrid(this);
  Grid_Aniversariantes->setObjectName(QStringLiteral("Grid_Aniversariantes"));
  Grid_Aniversariantes->setDataSource(Dts_Aniversariantes);
  Grid_Aniversariantes->setColumns({{QStringLiteral("NOME"), 35, QStringLiteral("NOME *")},
                                    {QStringLiteral("DTNASCIMENTO"), 12, QStringLiteral("NASCIMENTO")},
                                    {QStringLiteral("ENDERECO"), 30, QStringLiteral("ENDEREÇO")},
                                    {QStringLiteral("BAIRRO"), 15, QStringLiteral("BAIRRO")},
                                    {QStringLiteral("CIDADE"), 15, QStringLiteral("CIDADE")},
                                    {QStringLiteral("EMAIL"), 25, QStringLiteral("E-MAIL")}});
  raiz->addWidget(Grid_Aniversariantes, 1);
  Sair = new QPushButton(QStringLiteral("&Sair"), this);
  Sair->setObjectName(QStringLiteral("Sair"));
  raiz->addWidget(Sair, 0, Qt::AlignRight);
  connect(Bt_Ok, &QPushButton::clicked, this, [this] { Bt_OkClick(); });
  connect(Sair, &QPushButton::clicked, this, [this] { SairClick(); });

  // FormCreate: today's birthdays.
  Edit_Data->setDate(plat::Clock::Date());
  Bt_OkClick();
  AplicaSkin(this);
  CentralizaNaTela(this);
}

// The grid and the data source are child objects, which the base class would delete only after the
// member Tb_Aniversariantes is gone. Deleting them here, the grid first, means neither outlives
// what it points to.
TFrmLembreteAniversario::~TFrmLembreteAniversario() {
  delete Grid_Aniversariantes;
  delete Dts_Aniversariantes;
}

void TFrmLembreteAniversario::Bt_OkClick() {
  QDate data;
  if (!DataDigitada(Edit_Data, data, QStringLiteral("Digite a \"Data\" "))) return;
  const QStringList dias = DiasDeAniversario(data);
  // The dataset is closed first so that Open runs the query again with the new days.
  Tb_Aniversariantes.Close();
  Tb_Aniversariantes.ParamByName(QStringLiteral("dia_anterior")) = dias[0];
  Tb_Aniversariantes.ParamByName(QStringLiteral("dia_atual")) = dias[1];
  Tb_Aniversariantes.ParamByName(QStringLiteral("dia_posterior")) = dias[2];
  // With only three days the fourth parameter is null. A null inside IN matches no row, so the
  // same SQL serves both cases.
  Tb_Aniversariantes.ParamByName(QStringLiteral("dia_bissexto")) = dias.size() > 3 ? plat::Value(dias[3]) : plat::Value();
  Tb_Aniversariantes.Open();
}

void TFrmLembreteAniversario::SairClick() { close(); }

void TFrmLembreteAniversario::formKeyDown(plat::FormKey& Key) {
  if (Key.ctrl() && Key.key == Qt::Key_B && Grid_Aniversariantes->isVisible()) {
    Key.handled = true;
    EscolheColunaBusca(Grid_Aniversariantes, ColunaBuscaAtiva);
  }
}

void TFrmLembreteAniversario::formKeyPress(plat::FormKey& Key) {
  if (!Key.isEscape()) return;
  Key.handled = true;
  close();
}

// The main form may not exist, hence the test before its window list is touched.
void TFrmLembreteAniversario::formClose(plat::CloseAction& Action) {
  if (FrmPrincipal) FrmPrincipal->RemoveItemJanela(caption());
  EsvaziaVariavelDoFormulario(this);
  Action = plat::CloseAction::Free;
}
