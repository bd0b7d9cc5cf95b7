/*
 * Edits billing terms that fall on a day of the month, a weekday or the month's end. The two
 * combos are not bound to the dataset: MostraOpcoes copies the current row into them when the data
 * source notifies, and the close-up slots write the user's choice back and clear the rival
 * options. The escrevendo_ flag keeps the first from running in the middle of the second. Saving
 * picks up a typed weekday and refuses a term with no option before the base takes over.
 */
#include "norvane/customers_products/UCadPrazo.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/customers_products/U_CadastrosAuxiliares.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"

REGISTRA_FORMULARIO(TFrmCadPrazo);

TFrmCadPrazo::TFrmCadPrazo(plat::Connection* Conexao, QWidget* parent)
    : TFrmCadastroBase(Conexao, parent), Tb_Prazo(TbCadastro()), Dts_Prazo(DtsCadastro) {
  setObjectName(QStringLiteral("FrmCadPrazo"));
  setCaption(QStringLiteral("Manutenção de Prazos"));
  TConfiguracaoCadastro c = ConfiguracaoClassificacaoCliente(
      QStringLiteral("PRAZOS"), QStringLiteral("CDPRAZO"), QStringLiteral("PRAZO"),
      QStringLiteral("SELECT C.NOME FROM PRAZOCLI P JOIN CLIENTE C ON C.CDCLIENTE = P.CDCLIENTE "
                     "WHERE P.CDPRAZO = :CODIGO ORDER BY C.CDCLIENTE"),
      PrefixoRecusaCliente, QString(QChar(13)), QStringLiteral("está vinculado a este Prazo!"));
  c.TextoObrigatorios = QStringLiteral("Descrição e Dia do Mês ou da Semana");
  Configura(c);
  Edit_Codigo = AdicionaEditChave(QStringLiteral("CÓDIGO"));
  Edit_Descricao = AdicionaEdit(QStringLiteral("Edit_Descricao"), QStringLiteral("DESCRIÇÃO DO PRAZO"), QStringLiteral("DESCRICAO"), 50, true);

  auto* grupo = new QGroupBox(QStringLiteral("ESCOLHA SOMENTE UMA DAS OPÇÕES"), this);
  grupo->setObjectName(QStringLiteral("GroupBox1"));
  auto* v = new QVBoxLayout(grupo);
  Cbox_mes = new QComboBox(grupo);
  Cbox_mes->setObjectName(QStringLiteral("Cbox_mes"));
  // The empty first line makes index and day equal: item 10 reads "10". MostraOpcoes and
  // Cbox_mesCloseUp use the index as the day and depend on this.
  Cbox_mes->addItem(QString());
  for (int d = 1; d <= 31; ++d) Cbox_mes->addItem(QString::number(d));
  Cbox_Semana = new QComboBox(grupo);
  Cbox_Semana->setObjectName(QStringLiteral("Cbox_Semana"));
  Cbox_Semana->setEditable(true);
  Cbox_Semana->addItems({QString(), QStringLiteral("SEGUNDA-FEIRA"), QStringLiteral("TERÇA-FEIRA"), QStringLiteral("QUARTA-FEIRA"),
                         QStringLiteral("QUINTA-FEIRA"), QStringLiteral("SEXTA-FEIRA"), QStringLiteral("SÁBADO"), QStringLiteral("DOMINGO")});
  CBox_FimMes = new plat::DBCheckBox(QStringLiteral("FINAL DE MÊS"), grupo);
  CBox_FimMes->setObjectName(QStringLiteral("CBox_FimMes"));
  CBox_FimMes->setDataSource(DtsCadastro);
  CBox_FimMes->setDataField(QStringLiteral("FINALMES"));
  v->addWidget(new QLabel(QStringLiteral("DIA DO MÊS"), grupo));
  v->addWidget(Cbox_mes);
  v->addWidget(new QLabel(QStringLiteral("DIA DA SEMANA"), grupo));
  v->addWidget(Cbox_Semana);
  v->addWidget(CBox_FimMes);
  AdicionaControle(QString(), grupo, false);

  // Qt emits activated and clicked for the user's actions and not for setCurrentIndex or
  // setChecked, so resetting a list in code does not start the slot of another option.
  connect(Cbox_mes, QOverload<int>::of(&QComboBox::activated), this, [this](int) { Cbox_mesCloseUp(); });
  connect(Cbox_Semana, QOverload<int>::of(&QComboBox::activated), this, [this](int) { Cbox_SemanaCloseUp(); });
  connect(CBox_FimMes, &QCheckBox::clicked, this, [this](bool) { CBox_FimMesClick(); });
  connect(DtsCadastro, &plat::DataSource::notified, this, [this](plat::DataEvent, const plat::Field*, int) {
    if (!escrevendo_) MostraOpcoes();
  });

  Grid->setColumns({{QStringLiteral("DESCRICAO"), 40, QStringLiteral("DESCRIÇÃO *")},
                    {QStringLiteral("PRAZO"), 8, QStringLiteral("DIA DO MÊS *")},
                    {QStringLiteral("SEMANAL"), 18, QStringLiteral("DIA DA SEMANA *")},
                    {QStringLiteral("FINALMES"), 8, QStringLiteral("FINAL DE MÊS *"), true}});
  FormCreate();
  MostraOpcoes();
}

void TFrmCadPrazo::MostraOpcoes() {
  if (!Tb_Prazo.Active() || Tb_Prazo.IsEmpty()) {
    Cbox_mes->setCurrentIndex(0);
    Cbox_Semana->setCurrentIndex(0);
    return;
  }
  const plat::Field& dia = Tb_Prazo.FieldByName(QStringLiteral("PRAZO"));
  // A null day selects the empty line, and values outside the list are held to its ends: 40 shows
  // as 31, -2 as the empty line. The field itself is not changed.
  Cbox_mes->setCurrentIndex(dia.IsNull() ? 0 : qBound(0, dia.AsInteger(), 31));
  const QString semana = Tb_Prazo.FieldByName(QStringLiteral("SEMANAL")).AsString();
  // An empty weekday matches the empty first line. A stored text that is not in the list gives -1
  // and is shown as it stands in the editable line.
  const int i = Cbox_Semana->findText(semana);
  if (i >= 0)
    Cbox_Semana->setCurrentIndex(i);
  else
    Cbox_Semana->setEditText(semana);
}

void TFrmCadPrazo::Cbox_mesCloseUp() {
  if (!Editando()) return;
  escrevendo_ = true;
  const int dia = Cbox_mes->currentIndex();
  Tb_Prazo.FieldByName(QStringLiteral("PRAZO")).SetValue(dia > 0 ? plat::Value(static_cast<long long>(dia)) : plat::Value());
  Tb_Prazo.FieldByName(QStringLiteral("SEMANAL")).SetValue(plat::Value());
  Tb_Prazo.FieldByName(QStringLiteral("FINALMES")).SetAsString(QStringLiteral("N"));
  Cbox_Semana->setCurrentIndex(0);
  escrevendo_ = false;
}

void TFrmCadPrazo::Cbox_SemanaCloseUp() {
  if (!Editando()) return;
  escrevendo_ = true;
  const QString semana = Cbox_Semana->currentText();
  Tb_Prazo.FieldByName(QStringLiteral("SEMANAL")).SetValue(semana.isEmpty() ? plat::Value() : plat::Value(semana));
  Tb_Prazo.FieldByName(QStringLiteral("PRAZO")).SetValue(plat::Value());
  Tb_Prazo.FieldByName(QStringLiteral("FINALMES")).SetAsString(QStringLiteral("N"));
  Cbox_mes->setCurrentIndex(0);
  escrevendo_ = false;
}

// Only ticking acts; removing the tick leaves day and weekday alone. FINALMES is not written here,
// as the box is bound to that column.
void TFrmCadPrazo::CBox_FimMesClick() {
  if (!Editando() || !CBox_FimMes->isChecked()) return;
  escrevendo_ = true;
  Tb_Prazo.FieldByName(QStringLiteral("PRAZO")).SetValue(plat::Value());
  Tb_Prazo.FieldByName(QStringLiteral("SEMANAL")).SetValue(plat::Value());
  Cbox_mes->setCurrentIndex(0);
  Cbox_Semana->setCurrentIndex(0);
  escrevendo_ = false;
}

void TFrmCadPrazo::GravarClick() {
  // An empty description skips these checks and goes straight to the base save.
  if (Editando() && !ControleVazio(Edit_Descricao)) {
    // A weekday typed into the list without choosing it counts as chosen.
    const QString semana = Cbox_Semana->currentText().trimmed().toUpper();
    // For example, "sexta-feira" becomes "SEXTA-FEIRA" and, if SEMANAL holds something else, goes
    // through Cbox_SemanaCloseUp, which also clears a day or month-end chosen earlier.
    if (!semana.isEmpty() && Tb_Prazo.FieldByName(QStringLiteral("SEMANAL")).AsString() != semana) {
      Cbox_Semana->setEditText(semana);
      Cbox_SemanaCloseUp();
    }
    const bool semOpcao = Tb_Prazo.FieldByName(QStringLiteral("PRAZO")).IsNull() &&
                          Tb_Prazo.FieldByName(QStringLiteral("SEMANAL")).AsString().isEmpty() && !CBox_FimMes->isChecked();
    if (semOpcao) {
      if (FrmPrincipal) FrmPrincipal->AvisoCamposObrigatorios(Configuracao().TextoObrigatorios);
      return;
    }
  }
  TFrmCadastroBase::GravarClick();
}
