/*
 * Builds the telephone book form on top of TFrmCadastroBase: the constructor gives the base its
 * table configuration, adds the bound edits and places a name search above the grid. The search
 * works on the base's own dataset, so a match moves the same record the grid and the edits show.
 * The key and activation handlers take only the cases special to this form and pass the rest to
 * the base class.
 */
#include "norvane/core/UCadAgenda.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "norvane/core/U_FabricaFormularios.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/EditMask.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Panel.h"

REGISTRA_FORMULARIO(TFrmCadAgenda);


// Tb_Agenda is a reference to the base's dataset, not a second one, so moving or changing it acts
// directly on the register.
TFrmCadAgenda::TFrmCadAgenda(plat::Connection* Conexao, QWidget* parent)
    : TFrmCadastroBase(Conexao, parent), Tb_Agenda(TbCadastro()), Dts_Agenda(DtsCadastro) {
  setObjectName(QStringLiteral("FrmCadAgenda"));
  setCaption(QStringLiteral("Cadastro de Agenda Telefônica"));
  TConfiguracaoCadastro c;
  c.Tabela = QStringLiteral("AGENDA");
  c.ColunaOrdem = QStringLiteral("NOME");
  c.ColunaChave = QStringLiteral("CDAGENDA");
  c.ProcedimentoChave = QStringLiteral("INCREMENTA_AGENDA");
  c.TextoObrigatorios = QStringLiteral("O nome não pode ser vazio!");
  Configura(c);

  AdicionaEditChave(QStringLiteral("CÓDIGO"));
  Edit_nome = AdicionaEdit(QStringLiteral("Edit_nome"), QStringLiteral("NOME"), QStringLiteral("NOME"), 50, true);
  Edit_Telefone = AdicionaEdit(QStringLiteral("Edit_Telefone"), QStringLiteral("TELEFONE"), QStringLiteral("TELEFONE"), 13,
                               false, plat::PhoneMask(false));
  Edit_Telefone1 = AdicionaEdit(QStringLiteral("Edit_Telefone1"), QStringLiteral("TELEFONE(1)"),
                                QStringLiteral("TELEFONE1"), 13, false, plat::PhoneMask(false));
  Edit_Celular = AdicionaEdit(QStringLiteral("Edit_Celular"), QStringLiteral("CELULAR"), QStringLiteral("CELULAR"), 13,
                              false, plat::PhoneMask(false));
  Edit_Contato = AdicionaEdit(QStringLiteral("Edit_Contato"), QStringLiteral("CONTATO"), QStringLiteral("PESSOACONTATO"),
                              20, false);
  Edit_OBS = AdicionaEdit(QStringLiteral("Edit_OBS"), QStringLiteral("OBSERVAÇÕES"), QStringLiteral("OBS"), 60, false);

  Grid->setColumns({{QStringLiteral("NOME"), 40, QStringLiteral("NOME *")},
                    {QStringLiteral("TELEFONE"), 13, QStringLiteral("TELEFONE *")},
                    {QStringLiteral("TELEFONE1"), 10, QStringLiteral("TELEFONE(1) *")}});

  // The name search above the grid.
  auto* busca = new QWidget(TabSheet_Consulta);
  auto* lb = new QHBoxLayout(busca);
  lb->setContentsMargins(0, 0, 0, 0);
  lb->addWidget(new QLabel(QStringLiteral("BUSCA POR NOME"), busca));
  EDIT_BUSCANOME = new plat::DBEdit(busca);
  EDIT_BUSCANOME->setObjectName(QStringLiteral("EDIT_BUSCANOME"));
  EDIT_BUSCANOME->setCharCase(plat::CharCase::Upper);
  lb->addWidget(EDIT_BUSCANOME, 1);
  // Index 1 makes the box the second item of the page's vertical layout; the cast skips this when
  // the page has another kind of layout.
  if (auto* l = qobject_cast<QVBoxLayout*>(TabSheet_Consulta->layout())) l->insertWidget(1, busca);
  // textChanged also fires when code sets the text, so a change made by the program moves the grid
  // just as typing does.
  connect(EDIT_BUSCANOME, &QLineEdit::textChanged, this, [this](const QString& t) { EDIT_BUSCANOMEChange(t); });

  FormCreate();
}

void TFrmCadAgenda::EDIT_BUSCANOMEChange(const QString& Texto) {
  // The box turns typing into capitals, so the case-insensitive flag is what lets "MAR" reach a
  // name stored as "Maria"; the partial key flag lets those three letters be enough.
  Tb_Agenda.Locate(QStringLiteral("NOME"), plat::Value(Texto), plat::loCaseInsensitive | plat::loPartialKey);
}

void TFrmCadAgenda::formKeyDown(plat::FormKey& Key) {
  if (Key.isEnter() && !(Key.modifiers & (Qt::ControlModifier | Qt::AltModifier))) {
    QWidget* foco = focusWidget();
    if (foco == EDIT_BUSCANOME) {
      Key.handled = true;
      Grid->setFocus();
      return;
    }
    // Outside editing, Enter here falls through to the base class. Answering No still consumes the
    // key and leaves the record in edit.
    if (foco == Edit_OBS && Editando()) {
      Key.handled = true;
      if (plat::AskYesNo(QStringLiteral("Gravar ?"))) GravarClick();
      return;
    }
  }
  TFrmCadastroBase::formKeyDown(Key);
}

void TFrmCadAgenda::formKeyPress(plat::FormKey& Key) {
  if (Key.isEscape()) {
    QWidget* foco = focusWidget();
    if (foco == EDIT_BUSCANOME) {
      Key.handled = true;
      if (plat::AskYesNo(QStringLiteral("Deseja Realmente Sair ?"))) close();
      return;
    }
    if (foco == Grid) {
      Key.handled = true;
      EDIT_BUSCANOME->setFocus();
      return;
    }
  }
  TFrmCadastroBase::formKeyPress(Key);
}

// The search box takes the focus only while browsing; during an edit the base decides, so
// returning to the form does not pull the user out of the record.
void TFrmCadAgenda::formActivate() {
  if (Editando())
    TFrmCadastroBase::formActivate();
  else
    EDIT_BUSCANOME->setFocus();
}
