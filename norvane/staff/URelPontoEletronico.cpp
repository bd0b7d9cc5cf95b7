/*
 * Shows one employee's time clock rows for a period in a grid with totals, prints them, and lets
 * the master user correct punches and justifications. A search loads the working hours and the
 * rows into estado_, and MostraFolhas draws them and ends any editing. Saving compares each grid
 * line with the row of the same index in estado_, so the grid must keep the order of Folhas. The
 * rows in estado_ stay as they were read until the next read, which is what lets a save notice
 * changes made elsewhere.
 */
#include "norvane/staff/URelPontoEletronico.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_Principal.h"
#include "norvane/staff/UImpRelPontoEletronico.h"
#include "norvane/staff/UPontoEletronico.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/sys/Clock.h"
#include "platform/ui/Dialogs.h"

REGISTRA_FORMULARIO(TFrmRelPontoEletronico);

// What the last search read. CdFunc stays 0 until then, which keeps bt_EditarClick from opening an
// empty grid, and Folhas is the reference that a save compares the typed cells with.
struct TEstadoRelPonto {
  int CdFunc = 0;
  TExpediente Expediente;
  std::vector<TFolhaPonto> Folhas;
};

namespace {

// Grid columns: DIA, DATA, the six punches in the day's order, TOTAL, EXPEDIENTE, EXTRA/FALTA,
// JUSTIFICATIVA.
constexpr int kColunaPonto[6] = {0, 3, 1, 4, 2, 5};  // grid column 2 + i holds punch code kColunaPonto[i]
// The six punches fill columns 2 to 7, so these start at 8. They must agree with the header labels
// and the column count of Grid.
constexpr int kColTotal = 8, kColExpediente = 9, kColExtra = 10, kColJustificativa = 11;

QString Numero(const plat::Decimal& d) { return QString::fromStdString(d.toBr(2, true)); }

// An empty entry or an impossible date such as 31/02 gives an invalid QDate, which
// bt_LocalizarClick refuses.
QDate DataDigitada(const QLineEdit* e) {
  return QDate::fromString(e->text().trimmed(), QStringLiteral("dd/MM/yyyy"));
}

}  // namespace

// Without a given connection the main window's is used, and with neither conexao_ stays null. The
// employee list then holds just its blank entry, so a search stops at its first check and never
// reaches conexao_.
TFrmRelPontoEletronico::TFrmRelPontoEletronico(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent),
      conexao_(Conexao ? Conexao : (FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr)),
      estado_(std::make_unique<TEstadoRelPonto>()) {
  setObjectName(QStringLiteral("FrmRelPontoEletronico"));
  setCaption(QStringLiteral("Relatório Ponto Eletrônico"));
  setKeyPreview(true);
  setDefaultCloseAction(plat::CloseAction::Free);
  auto* raiz = new QVBoxLayout(this);
  raiz->addWidget(new QLabel(QStringLiteral("PONTO ELETRÔNICO"), this));
  auto* filtros = new QFormLayout;
  const QDate hoje = plat::Clock::Date();
  Edit_DataInicial = new QLineEdit(QDate(hoje.year(), hoje.month(), 1).toString(QStringLiteral("dd/MM/yyyy")), this);
  Edit_DataFinal = new QLineEdit(hoje.addDays(-1).toString(QStringLiteral("dd/MM/yyyy")), this);
  Cb_Funcionario = new QComboBox(this);
  // The blank entry carries code 0, so nobody is chosen at first and a search asks for an
  // employee.
  Cb_Funcionario->addItem(QString(), 0);
  if (conexao_ && conexao_->isOpen())
    for (const plat::Record& r :
         conexao_->query("SELECT CDFUNC, NOME FROM FUNCIONARIO WHERE DTDEMISSAO IS NULL ORDER BY NOME"))
      Cb_Funcionario->addItem(r[1].asString(), int(r[0].asInt()));
  filtros->addRow(QStringLiteral("DATA INICIAL"), Edit_DataInicial);
  filtros->addRow(QStringLiteral("DATA FINAL"), Edit_DataFinal);
  filtros->addRow(QStringLiteral("FUNCIONÁRIO"), Cb_Funcionario);
  raiz->addLayout(filtros);

  auto* botoes = new QHBoxLayout;
  bt_Localizar = new QPushButton(QStringLiteral("&Localizar"), this);
  bt_Imprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
  bt_Editar = new QPushButton(QStringLiteral("Editar"), this);
  bt_Salvar = new QPushButton(QStringLiteral("Salvar"), this);
  bt_Sair = new QPushButton(QStringLiteral("&Sair"), this);
  for (QPushButton* b : {bt_Localizar, bt_Imprimir, bt_Editar, bt_Salvar, bt_Sair}) botoes->addWidget(b);
  raiz->addLayout(botoes);
  // Hiding the buttons is for display; bt_EditarClick and bt_SalvarClick test the master user
  // themselves.
  const bool mestre = UsuarioMaster == QLatin1String("S");
  bt_Editar->setVisible(mestre);
  bt_Salvar->setVisible(mestre);
  // These wait for their turn: a search enables Editar, and Imprimir if it found rows, while
  // Salvar waits for Editar.
  bt_Editar->setEnabled(false);
  bt_Salvar->setEnabled(false);
  bt_Imprimir->setEnabled(false);

  Grid = new QTableWidget(0, 12, this);
  Grid->setHorizontalHeaderLabels({"DIA", "DATA", "ENTRADA 1", "SAÍDA 1", "ENTRADA 2", "SAÍDA 2", "ENTRADA 3",
                                   "SAÍDA 3", "TOTAL", "EXPEDIENTE", "EXTRA/FALTA", "JUSTIFICATIVA"});
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  raiz->addWidget(Grid);
  auto* totais = new QHBoxLayout;
  totais->addWidget(new QLabel(QStringLiteral("TOTAIS:"), this));
  lb_TotalHoras = new QLabel(this);
  lb_TotalExpediente = new QLabel(this);
  lb_TotalExtra = new QLabel(this);
  for (QLabel* l : {lb_TotalHoras, lb_TotalExpediente, lb_TotalExtra}) totais->addWidget(l);
  raiz->addLayout(totais);

  connect(bt_Localizar, &QPushButton::clicked, this, [this] { bt_LocalizarClick(); });
  connect(bt_Editar, &QPushButton::clicked, this, [this] { bt_EditarClick(); });
  connect(bt_Salvar, &QPushButton::clicked, this, [this] { bt_SalvarClick(); });
  connect(bt_Imprimir, &QPushButton::clicked, this, [this] { bt_ImprimirClick(); });
  connect(bt_Sair, &QPushButton::clicked, this, [this] { close(); });
}

// Defined here, where TEstadoRelPonto is complete, because the unique_ptr needs the whole type to
// delete it.
TFrmRelPontoEletronico::~TFrmRelPontoEletronico() = default;

bool TFrmRelPontoEletronico::EscolheFuncionario(int CdFunc) {
  // Searches by the code kept with each entry, not by name. An employee outside the list, such as
  // a dismissed one, gives false and leaves the choice as it was. No search is started.
  const int i = Cb_Funcionario->findData(CdFunc);
  if (i < 0) return false;
  Cb_Funcionario->setCurrentIndex(i);
  return true;
}

void TFrmRelPontoEletronico::bt_LocalizarClick() {
  const QDate ini = DataDigitada(Edit_DataInicial);
  const QDate fim = DataDigitada(Edit_DataFinal);
  const int cd = Cb_Funcionario->currentData().toInt();
  if (!ini.isValid() || !fim.isValid() || cd < 1) {
    plat::ShowInformation(QStringLiteral("Escolha a data inicial, a data final e o funcionário."));
    return;
  }
  if (fim < ini) {
    plat::ShowInformation(QStringLiteral("A data final é anterior à data inicial."));
    return;
  }
  try {
    estado_->CdFunc = cd;
    // The order matters: the missing days are inserted before the rows are read, so the grid gets
    // a line for each date. A period of five days with two rows stored inserts three and shows
    // five. A search therefore writes to the database too.
    estado_->Expediente = LeExpedienteDoFuncionario(*conexao_, cd);
    PreencheDiasSemFolha(*conexao_, cd, ini, fim);
    estado_->Folhas = LeFolhasDoPeriodo(*conexao_, cd, ini, fim);
  } catch (const plat::DbError& e) {
    plat::ShowError(QString::fromStdString(e.what()));
    return;
  }
  MostraFolhas();
  bt_Editar->setEnabled(true);
  bt_Imprimir->setEnabled(!estado_->Folhas.empty());
}

void TFrmRelPontoEletronico::MostraFolhas() {
  const std::vector<TFolhaPonto>& v = estado_->Folhas;
  // Each redraw leaves edit mode, so the cells match estado_ until Editar is pressed again.
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  bt_Salvar->setEnabled(false);
  Grid->setRowCount(int(v.size()));
  for (int l = 0; l < int(v.size()); ++l) {
    const TFolhaPonto& f = v[l];
    const THorasPonto h = HorasDaFolha(estado_->Expediente, f);
    auto celula = [&](int c, const QString& t, bool editavel) {
      auto* item = new QTableWidgetItem(t);
      // The edit triggers apply to the whole grid, so this flag is what keeps the weekday, the
      // date and the computed hours read-only while editing.
      if (!editavel) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
      // The grid takes ownership of the item and deletes the one it replaces, so redrawing leaks
      // nothing.
      Grid->setItem(l, c, item);
    };
    celula(0, f.Dia, false);
    celula(1, f.Data.toString(QStringLiteral("dd/MM/yyyy")), false);
    for (int i = 0; i < 6; ++i) {
      const QTime& t = f.Ponto[kColunaPonto[i]];
      // Seconds are shown because bt_SalvarClick reads this text back: 08:05:30 shown as 08:05
      // would return as 08:05:00 and count as a correction.
      celula(2 + i, t.isValid() ? t.toString(QStringLiteral("HH:mm:ss")) : QString(), true);
    }
    celula(kColTotal, Numero(h.Total), false);
    celula(kColExpediente, Numero(h.Expediente), false);
    celula(kColExtra, Numero(h.Extra), false);
    celula(kColJustificativa, f.Justificativa, true);
  }
  // The totals come from the exact seconds, not from the rounded lines: three days of 20 minutes
  // show 0.33 each but total 1.00, not 0.99.
  const THorasPonto t = TotaisDaFolha(estado_->Expediente, v);
  lb_TotalHoras->setText(Numero(t.Total));
  lb_TotalExpediente->setText(Numero(t.Expediente));
  lb_TotalExtra->setText(Numero(t.Extra));
  QPalette p = lb_TotalExtra->palette();
  // At zero the form's own color is set again, since the label may still hold the blue or red of
  // an earlier search.
  p.setColor(QPalette::WindowText, t.Extra > plat::Decimal()   ? QColor(Qt::darkBlue)
                                   : t.Extra < plat::Decimal() ? QColor(Qt::red)
                                                               : palette().color(QPalette::WindowText));
  lb_TotalExtra->setPalette(p);
}

void TFrmRelPontoEletronico::bt_EditarClick() {
  if (UsuarioMaster != QLatin1String("S") || estado_->CdFunc < 1) return;
  Grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
  bt_Salvar->setEnabled(true);
}

// Checks every line before writing anything: the first invalid time or overlong justification
// moves to its cell and ends the save, with the typed text still in the grid.
void TFrmRelPontoEletronico::bt_SalvarClick() {
  // The right is checked again: the button alone does not grant it.
  if (UsuarioMaster != QLatin1String("S")) {
    plat::ShowError(QStringLiteral("Somente o usuário master pode alterar o ponto."));
    return;
  }
  std::vector<TCorrecaoFolha> correcoes;
  for (int l = 0; l < Grid->rowCount() && l < int(estado_->Folhas.size()); ++l) {
    // Both sides start as the row that was read, so Nova keeps its key, employee and date, and
    // differs just where a cell was changed.
    TCorrecaoFolha c{estado_->Folhas[l], estado_->Folhas[l]};
    for (int i = 0; i < 6; ++i) {
      const QString texto = Grid->item(l, 2 + i) ? Grid->item(l, 2 + i)->text() : QString();
      // No value means the text is not a time and stops the save. An emptied cell is accepted as
      // an invalid QTime, which clears the punch.
      const std::optional<QTime> h = HoraDigitada(texto);
      if (!h) {
        plat::ShowWarning(QStringLiteral("Horário inválido em ") + c.Lida.Data.toString(QStringLiteral("dd/MM/yyyy")) +
                          QStringLiteral(": ") + texto);
        Grid->setCurrentCell(l, 2 + i);
        return;
      }
      c.Nova.Ponto[kColunaPonto[i]] = *h;
    }
    c.Nova.Justificativa = Grid->item(l, kColJustificativa) ? Grid->item(l, kColJustificativa)->text().trimmed() : QString();
    // Counted after trimming: 60 characters pass, 61 do not.
    if (c.Nova.Justificativa.size() > 60) {
      plat::ShowWarning(QStringLiteral("A justificativa de ") + c.Lida.Data.toString(QStringLiteral("dd/MM/yyyy")) +
                        QStringLiteral(" passa de 60 caracteres."));
      Grid->setCurrentCell(l, kColJustificativa);
      return;
    }
    // Unchanged rows are left out, so a punch recorded meanwhile on a day the master did not touch
    // does not turn the save into a conflict.
    if (c.Nova.Ponto != c.Lida.Ponto || c.Nova.Justificativa != c.Lida.Justificativa) correcoes.push_back(c);
  }
  try {
    // With nothing changed no write is made, and the rows are still read again below. After a
    // conflict the new search replaces the typed corrections, which have to be entered again on
    // the fresh rows.
    if (!correcoes.empty() && SalvaCorrecoesFolha(*conexao_, correcoes) == TResultadoCorrecao::Conflito) {
      plat::ShowWarning(QStringLiteral("O ponto foi alterado em outro terminal enquanto era editado. "
                                       "Os dados foram lidos novamente; nada foi salvo."));
      bt_LocalizarClick();
      return;
    }
  } catch (const plat::DbError& e) {
    plat::ShowError(QString::fromStdString(e.what()));
    return;
  }
  // The stored rows become the new reference; with the old ones, a second save would compare
  // against values that are no longer in the database.
  estado_->Folhas = LeFolhasDoPeriodo(*conexao_, estado_->CdFunc, DataDigitada(Edit_DataInicial),
                                      DataDigitada(Edit_DataFinal));
  MostraFolhas();
  plat::ShowInformation(QStringLiteral("Os dados foram salvos com sucesso."));
}

void TFrmRelPontoEletronico::bt_ImprimirClick() {
  if (estado_->Folhas.empty()) return;
  // Prints the rows in estado_, not the cells, so corrections typed but not yet saved do not
  // appear on paper.
  ImprimePontoEletronico(*conexao_, Cb_Funcionario->currentText(), estado_->Expediente, estado_->Folhas, this);
}

void TFrmRelPontoEletronico::formKeyPress(plat::FormKey& Key) {
  // Other keys pass on untouched, so typing in the fields and the grid works as usual.
  if (!Key.isEscape()) return;
  Key.handled = true;
  close();
}
