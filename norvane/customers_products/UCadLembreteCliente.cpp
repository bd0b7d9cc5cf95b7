/*
 * Keeps dated customer reminders: the list starts with today's rows and can be switched to a
 * period, while the inherited register does the editing. The base dataset, seen here as
 * Tb_Lembrete, carries the rows, and a second dataset of customers supplies the names. Altering
 * and saving check their own conditions and then hand over to the base; deletion is done
 * completely here. Grid, popup action and edits share that one dataset, so its current row is the
 * one altered or deleted.
 */
#include "norvane/customers_products/UCadLembreteCliente.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/customers_products/ULembreteAniversario.h"
#include "norvane/customers_products/U_Fidelidade.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Panel.h"

REGISTRA_FORMULARIO(TFrmCadLembreteCliente);

const QString MensagemLembreteIncompleto = QStringLiteral("[Data] ou [Lembre] Não Foram Escolhidos!");

namespace {

// Kept without a WHERE clause, because the constructor adds the one-day condition and Bt_OkClick
// the period condition to the same column list.
const char* const kLembretes =
    "SELECT L.cdlembrete,L.CdCliente,L.data,L.lembrete FROM LEMBRETE_CLIENTE L";

}  // namespace

TFrmCadLembreteCliente::TFrmCadLembreteCliente(plat::Connection* Conexao, QWidget* parent)
    : TFrmCadastroBase(Conexao, parent),
      Tb_Lembrete(TbCadastro()),
      Tb_Cliente(NovoDataSet(QStringLiteral("Tb_Cliente"))),
      Dts_Lembrete(DtsCadastro),
      Grid_Lembrete(Grid) {
  setObjectName(QStringLiteral("FrmCadLembreteCliente"));
  setCaption(QStringLiteral("Manutenção de Lembretes do Cliente"));
  setWindowFlag(Qt::Tool);
  TConfiguracaoCadastro c;
  c.Tabela = QStringLiteral("LEMBRETE_CLIENTE");
  c.ColunaOrdem = QStringLiteral("DATA");
  c.ColunaChave = QStringLiteral("CDLEMBRETE");
  c.ProcedimentoChave = QStringLiteral("INCREMENTA_LEMBRETE_CLIENTE");
  Configura(c);
  // Set after Configura, so this text is the one that stands. Its parameter is filled with today's
  // date before FormCreate is called.
  Tb_Lembrete.SetCommandText(QString::fromLatin1(kLembretes) + QStringLiteral(" WHERE L.DATA = :pDATA"));
  Tb_Lembrete.SetUpdateTable(QStringLiteral("LEMBRETE_CLIENTE"));
  Tb_Lembrete.SetKeyFields(QStringLiteral("CDLEMBRETE"));
  Tb_Lembrete.ParamByName(QStringLiteral("pDATA")) = plat::Clock::Date();
  Tb_Cliente.SetCommandText(QStringLiteral("SELECT CDCLIENTE, NOME FROM CLIENTE ORDER BY NOME"));
  // The customer's name is not in the SELECT: it is found in Tb_Cliente by CDCLIENTE, so a
  // reminder without a customer has no name to show.
  Tb_Lembrete.AddLookupField(QStringLiteral("nome_cliente"), QStringLiteral("CDCLIENTE"), &Tb_Cliente,
                             QStringLiteral("CDCLIENTE"), QStringLiteral("NOME"), plat::SqlType::VarChar, 80);

  // Consulta: the period and the list under its heading.
  auto* periodo = new QHBoxLayout;
  periodo->addWidget(new QLabel(QStringLiteral("DATA INICIAL")));
  Edit_Inicial = new plat::DBDateEdit;
  Edit_Inicial->setObjectName(QStringLiteral("Edit_Inicial"));
  periodo->addWidget(Edit_Inicial);
  periodo->addWidget(new QLabel(QStringLiteral("DATA FINAL")));
  Edit_Final = new plat::DBDateEdit;
  Edit_Final->setObjectName(QStringLiteral("Edit_Final"));
  periodo->addWidget(Edit_Final);
  Bt_Ok = new QPushButton(QStringLiteral("OK"));
  Bt_Ok->setObjectName(QStringLiteral("Bt_Ok"));
  periodo->addWidget(Bt_Ok);
  periodo->addWidget(new QLabel(QStringLiteral("LEMBRETES DO CLIENTE")));
  periodo->addStretch(1);
  if (auto* l = qobject_cast<QBoxLayout*>(Painel_Consulta1->layout())) l->addLayout(periodo);
  Grid_Lembrete->setObjectName(QStringLiteral("Grid_Lembrete"));
  Grid_Lembrete->setColumns({{QStringLiteral("CDLEMBRETE"), 8, QStringLiteral("CODIGO *")},
                             {QStringLiteral("DATA"), 12, QStringLiteral("DATA *")},
                             {QStringLiteral("LEMBRETE"), 60, QStringLiteral("LEMBRETE *")},
                             {QStringLiteral("nome_cliente"), 30, QStringLiteral("CLIENTE")}});
  APAGARESTEAVISO1 = new QAction(QStringLiteral("APAGAR ESTE AVISO"), Grid_Lembrete);
  APAGARESTEAVISO1->setObjectName(QStringLiteral("APAGARESTEAVISO1"));
  // With this policy Qt builds the context menu from the grid's own actions, so adding the action
  // is enough and no QMenu is needed.
  Grid_Lembrete->setContextMenuPolicy(Qt::ActionsContextMenu);
  Grid_Lembrete->addAction(APAGARESTEAVISO1);

  // Cadastro: the customer, the day and the text.
  LKP_NOME = NovaListaDoCadastro(QStringLiteral("LKP_NOME"), DtsCadastro, QStringLiteral("CDCLIENTE"),
                                 NovaFonte(Tb_Cliente), QStringLiteral("CDCLIENTE"), QStringLiteral("NOME"));
  AdicionaControle(QStringLiteral("CLIENTE"), LKP_NOME, false, 40);
  Edit_Data = NovaDataDoCadastro(QStringLiteral("Edit_Data"), DtsCadastro, QStringLiteral("DATA"));
  AdicionaControle(QStringLiteral("DATA"), Edit_Data, false, 12);
  Edit_Lembrete = AdicionaEdit(QStringLiteral("Edit_Lembrete"), QStringLiteral("LEMBRETE"), QStringLiteral("LEMBRETE"),
                               150, false, QString(), false);
  DefinePrimeiroCampo(LKP_NOME);

  connect(Bt_Ok, &QPushButton::clicked, this, [this] { Bt_OkClick(); });
  connect(APAGARESTEAVISO1, &QAction::triggered, this, [this] { APAGARESTEAVISO1Click(); });
  // Enter in the final date applies the period.
  connect(Edit_Final, &QLineEdit::returnPressed, this, [this] { Bt_OkClick(); });
  FormCreate();
  CentralizaNaTela(this);
}

void TFrmCadLembreteCliente::AbreTabelasAuxiliares() { Tb_Cliente.Open(); }

// Replaces the list's query with the chosen period. Both dates are checked before the dataset is
// closed, so a blank or refused date leaves the query as it was, although any filter is already
// gone. BETWEEN includes both ends: the 1st to the 3rd gives the reminders of all three days, and
// a first date later than the last gives none. The new text stays in the dataset, so the list does
// not go back to today's rows by itself.
void TFrmCadLembreteCliente::Bt_OkClick() {
  Tb_Lembrete.SetFiltered(false);
  Tb_Lembrete.SetFilter(QString());
  if (Edit_Inicial->isBlank() || Edit_Final->isBlank()) {
    plat::ShowInformation(QStringLiteral("Digite a \"Data Inicial\" e a \"Data Final\""));
    return;
  }
  QDate inicial, final_;
  if (!DataDigitada(Edit_Inicial, inicial, QString()) || !DataDigitada(Edit_Final, final_, QString())) return;
  Tb_Lembrete.Close();
  Tb_Lembrete.SetCommandText(QString::fromLatin1(kLembretes) +
                             QStringLiteral(" WHERE L.DATA BETWEEN :pDTInicial AND :pDTFinal"));
  Tb_Lembrete.ParamByName(QStringLiteral("pDTInicial")) = inicial;
  Tb_Lembrete.ParamByName(QStringLiteral("pDTFinal")) = final_;
  Tb_Lembrete.Open();
}

void TFrmCadLembreteCliente::AlterarClick() {
  if (Tb_Lembrete.IsEmpty()) {
    plat::ShowError(QStringLiteral("Banco de dados vazio!"));
    return;
  }
  TFrmCadastroBase::AlterarClick();
}

// The text is trimmed before the test, so one made of blanks counts as missing. The customer is
// not checked, since a reminder may concern none. Focus goes to the date whichever of the two is
// missing.
void TFrmCadLembreteCliente::GravarClick() {
  if (!Editando()) return;
  if (Tb_Lembrete.FieldByName(QStringLiteral("DATA")).IsNull() ||
      Tb_Lembrete.FieldByName(QStringLiteral("LEMBRETE")).AsString().trimmed().isEmpty()) {
    plat::ShowInformation(MensagemLembreteIncompleto);
    Edit_Data->setFocus();
    return;
  }
  TFrmCadastroBase::GravarClick();
}

// Does not call the base version. Answering no during an edit also cancels that edit; answering
// yes drops the unsaved changes first and then deletes the row.
void TFrmCadLembreteCliente::DeletarClick() {
  if (Tb_Lembrete.IsEmpty()) {
    plat::ShowError(MensagemBancoVazio);
    return;
  }
  if (!plat::AskYesNo(QStringLiteral("Deseja realmente deletar este Aviso ???"))) {
    if (Editando()) CancelarClick();
    return;
  }
  if (Editando()) Tb_Lembrete.Cancel();
  Tb_Lembrete.Delete();
  GravaAlteracoes(Tb_Lembrete);
  EstadoNavegacao();
}

void TFrmCadLembreteCliente::APAGARESTEAVISO1Click() { DeletarClick(); }

// While nothing is being edited, AllowChange is left as it came and the base is not asked. During
// an edit the base decides, and the rows are not read again here.
void TFrmCadLembreteCliente::PageControlChanging(bool& AllowChange) {
  if (!Editando()) {
    // The list is read again: another workstation may have added reminders.
    Tb_Lembrete.Refresh();
    return;
  }
  TFrmCadastroBase::PageControlChanging(AllowChange);
}

void TFrmCadLembreteCliente::formKeyDown(plat::FormKey& Key) {
  // Shift is not in the mask, so Shift+F6 is swallowed like plain F6, while Ctrl+F6 and Alt+F6
  // still reach the base.
  if (Key.key == Qt::Key_F6 && !(Key.modifiers & (Qt::ControlModifier | Qt::AltModifier))) return;  // no delete key
  TFrmCadastroBase::formKeyDown(Key);
}
