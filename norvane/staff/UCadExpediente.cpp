/*
 * Edits working-hours patterns on top of the generic register: six time fields, seven day-hours
 * fields and a weekly total. The column arrays below drive the creation of the fields, and the day
 * array also drives the sum. The total is never typed; SomaCargaHoraria writes it into the row
 * whenever a day field loses focus and once more before saving. Saving checks the times, then
 * sums, then leaves the posting to the base class.
 */
#include "norvane/staff/UCadExpediente.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/staff/UPontoEletronico.h"
#include "norvane/staff/U_EntradaDecimal.h"
#include "platform/data/Decimal.h"
#include "platform/ui/DBCurrencyEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"

REGISTRA_FORMULARIO(TFrmCadExpediente);

namespace {

// Entry and exit alternate, so index / 2 is the period and index % 2 is 1 for an exit. The
// constructor's labels and Edit_Horario rely on this order.
const char* const kHorarios[6] = {"ENTRADA1", "SAIDA1", "ENTRADA2", "SAIDA2", "ENTRADA3", "SAIDA3"};
// Runs parallel to kNomesDias: the same index picks the column and its label, so the two must
// change together.
const char* const kDias[7] = {"CHDOMINGO", "CHSEGUNDA", "CHTERCA", "CHQUARTA", "CHQUINTA", "CHSEXTA", "CHSABADO"};
const char* const kNomesDias[7] = {"DOMINGO", "SEGUNDA", "TERÇA", "QUARTA", "QUINTA", "SEXTA", "SÁBADO"};

}  // namespace

TFrmCadExpediente::TFrmCadExpediente(plat::Connection* Conexao, QWidget* parent)
    : TFrmCadastroBase(Conexao, parent), Tb_Expediente(TbCadastro()) {
  setObjectName(QStringLiteral("FrmCadExpediente"));
  setCaption(QStringLiteral("Manutenção de Expediente"));
  TConfiguracaoCadastro c;
  c.Tabela = QStringLiteral("EXPEDIENTE");
  c.ColunaOrdem = QStringLiteral("DESCRICAO");
  c.ColunaChave = QStringLiteral("CDEXPEDIENTE");
  c.TextoObrigatorios = QStringLiteral("Descrição");
  c.PerguntaDelecao = QStringLiteral("Deseja realmente deletar o registro ?");
  Configura(c);

  AdicionaEditChave(QStringLiteral("CÓDIGO"));
  Edit_Descricao =
      AdicionaEdit(QStringLiteral("Edit_Descricao"), QStringLiteral("DESCRIÇÃO"), QStringLiteral("DESCRICAO"), 60, true);
  const QString periodos[3] = {QStringLiteral("PRIMEIRO PERÍODO"), QStringLiteral("SEGUNDO PERÍODO"),
                               QStringLiteral("TERCEIRO PERÍODO")};
  for (int i = 0; i < 6; ++i) {
    // For i = 3, 3 / 2 = 1 and 3 % 2 = 1 give "SEGUNDO PERÍODO - SAÍDA", matching kHorarios[3],
    // SAIDA2.
    const QString rotulo = periodos[i / 2] + (i % 2 ? QStringLiteral(" - SAÍDA") : QStringLiteral(" - ENTRADA"));
    Edit_Horario[i] = AdicionaEdit(QStringLiteral("Edit_") + QString::fromLatin1(kHorarios[i]), rotulo,
                                   QString::fromLatin1(kHorarios[i]), 8, false);
  }
  for (int d = 0; d < 7; ++d) {
    auto* e = new plat::DBCurrencyEdit;
    e->setObjectName(QStringLiteral("Edit_") + QString::fromLatin1(kDias[d]));
    e->setDataSource(DtsCadastro);
    e->setDataField(QString::fromLatin1(kDias[d]));
    PontoViraVirgula(e);
    // Sends the field's events through eventFilter, which is how leaving it updates the total.
    e->installEventFilter(this);
    AdicionaControle(QString::fromUtf8(kNomesDias[d]), e, false, 10);
    Edit_HorasDia[d] = e;
  }
  Edit_CargaHoraria = new plat::DBCurrencyEdit;
  Edit_CargaHoraria->setObjectName(QStringLiteral("Edit_CargaHoraria"));
  Edit_CargaHoraria->setDataSource(DtsCadastro);
  Edit_CargaHoraria->setDataField(QStringLiteral("CHTOTAL"));
  // Disabled because the value is derived: anything typed would be overwritten by the next sum.
  Edit_CargaHoraria->setEnabled(false);
  AdicionaControle(QStringLiteral("CARGA HORÁRIA"), Edit_CargaHoraria, false, 10);

  Grid->setColumns({{QStringLiteral("DESCRICAO"), 40, QStringLiteral("DESCRICAO")},
                    {QStringLiteral("CHTOTAL"), 12, QStringLiteral("CARGA HORÁRIA")}});
  // The cast is unchecked and relies on the base class giving this tab a vertical box layout.
  auto* consulta = static_cast<QVBoxLayout*>(TabSheet_Consulta->layout());
  consulta->addWidget(new QLabel(QStringLiteral("HORAS/DIA"), TabSheet_Consulta));
  Grid_Detalhe = new plat::DBGrid(TabSheet_Consulta);
  Grid_Detalhe->setObjectName(QStringLiteral("Grid_Detalhe"));
  // Shares the main list's source, so it needs no query or link of its own to follow the current
  // pattern.
  Grid_Detalhe->setDataSource(DtsCadastro);
  Grid_Detalhe->setColumns({{"ENTRADA1", 8, "ENTRADA 1"}, {"SAIDA1", 8, "SAÍDA 1"},   {"ENTRADA2", 8, "ENTRADA 2"},
                            {"SAIDA2", 8, "SAÍDA 2"},     {"ENTRADA3", 8, "ENTRADA 3"}, {"SAIDA3", 8, "SAÍDA 3"},
                            {"CHDOMINGO", 8, "DOMINGO"},  {"CHSEGUNDA", 8, "SEGUNDA"}, {"CHTERCA", 8, "TERÇA"},
                            {"CHQUARTA", 8, "QUARTA"},    {"CHQUINTA", 8, "QUINTA"},   {"CHSEXTA", 8, "SEXTA"},
                            {"CHSABADO", 8, "SÁBADO"}});
  consulta->addWidget(Grid_Detalhe);
  FormCreate();
}

bool TFrmCadExpediente::eventFilter(QObject* Objeto, QEvent* Evento) {
  // Leaving a day-hours field sums the week again.
  if (Evento->type() == QEvent::FocusOut) SomaCargaHoraria();
  // The sum is only a side effect; the event still goes to the base class, whose answer decides
  // whether the field receives it.
  return TFrmCadastroBase::eventFilter(Objeto, Evento);
}

// Does nothing while browsing, since fields also lose focus then and the row must not be written.
// Five days of 8 hours, 4 on Saturday and 0 on Sunday give a CHTOTAL of 44.
void TFrmCadExpediente::SomaCargaHoraria() {
  if (!Editando()) return;
  plat::Decimal total;
  for (const char* d : kDias) total += Tb_Expediente.FieldByName(QString::fromLatin1(d)).AsValue().asDecimal();
  Tb_Expediente.FieldByName(QStringLiteral("CHTOTAL")).SetValue(total);
}

// With no pattern there is no row to edit, so the base class is not called.
void TFrmCadExpediente::AlterarClick() {
  if (Tb_Expediente.IsEmpty()) {
    plat::ShowError(QStringLiteral("Banco de dados vazio!"));
    return;
  }
  TFrmCadastroBase::AlterarClick();
}

void TFrmCadExpediente::DeletarClick() {
  if (Tb_Expediente.IsEmpty()) {
    plat::ShowError(QStringLiteral("O Banco de Dados está vazio!"));
    return;
  }
  TFrmCadastroBase::DeletarClick();
}

void TFrmCadExpediente::GravarClick() {
  if (!Editando()) return;
  // Times are times: a field holding anything else is refused before anything is posted.
  for (plat::DBEdit* e : Edit_Horario) {
    // Stops at the first field refused and puts the focus there; the row stays in editing with
    // what was typed.
    if (!HoraDigitada(e->text())) {
      plat::ShowWarning(QStringLiteral("Horário inválido: ") + e->text());
      e->setFocus();
      return;
    }
  }
  // A day value saved with F7 before its field is left still counts.
  SomaCargaHoraria();
  // The base class saves the row as it stands, so CHTOTAL has to be in it by now.
  TFrmCadastroBase::GravarClick();
}
