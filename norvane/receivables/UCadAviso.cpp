/*
 * Builds the window for unbilled notices on top of the shared register base. The constructor
 * points the base at AVISO, adds customer and term lookups, and lays out the entry fields, the
 * grid and its popup menu. The list query sets what the window works on: the emptiness test, the
 * marks and the bulk delete all see just the rows it returned. A mark is the text S in
 * MONTAFATURA; it is toggled in the dataset, read by the bulk delete and put back to N whenever
 * the notice itself is saved.
 */
#include "norvane/receivables/UCadAviso.h"

#include <QAction>
#include <QMenu>

#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "platform/ui/DBCurrencyEdit.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Panel.h"

REGISTRA_FORMULARIO(TFrmCadAviso);

// Tb_Aviso is bound to the base's own register dataset, so what the base does to its current row
// happens to the same object the methods here use. FormCreate comes last, once the query, fields,
// grid columns and menu are in place.
TFrmCadAviso::TFrmCadAviso(plat::Connection* Conexao, QWidget* parent)
    : TFrmCadastroBase(Conexao, parent),
      Tb_Aviso(TbCadastro()),
      Tb_Cliente(NovoDataSet(QStringLiteral("Tb_Cliente"))),
      Tb_Prazo(NovoDataSet(QStringLiteral("Tb_Prazo"))) {
  setObjectName(QStringLiteral("FrmCadAviso"));
  setCaption(QStringLiteral("Manutenção de Avisos"));
  // A window of its own beside the frame, not a child window.
  setWindowFlags(Qt::Tool);
  setProperty("JanelaFerramenta", true);
  TConfiguracaoCadastro c;
  c.Tabela = QStringLiteral("AVISO");
  c.ColunaOrdem = QStringLiteral("DTFATURA");
  c.ColunaChave = QStringLiteral("CDAVISO");
  // The sequence that INSEREAVISO takes its keys from too: a typed notice never takes its key.
  c.ProcedimentoChave = QStringLiteral("INCREMENTA_AVISO");
  c.PerguntaDelecao = QStringLiteral("Deseja realmente deletar este Aviso ???");
  c.CancelaAoNaoDeletar = true;
  Configura(c);
  // A notice with FALTA 1.00 is left out and one with 1.01 is listed. A null FALTA fails the
  // comparison, so it is left out too.
  Tb_Aviso.SetCommandText(
      QStringLiteral("SELECT * FROM AVISO WHERE CDFATURA IS NULL AND FALTA > 1 ORDER BY DTFATURA"));
  Tb_Aviso.SetUpdateTable(QStringLiteral("AVISO"));
  Tb_Aviso.SetKeyFields(QStringLiteral("CDAVISO"));
  Tb_Cliente.SetCommandText(QStringLiteral("SELECT CDCLIENTE, NOME FROM CLIENTE ORDER BY NOME"));
  Tb_Prazo.SetCommandText(QStringLiteral("SELECT * FROM PRAZOS ORDER BY DESCRICAO"));
  // A notice stores only the codes CDCLIENTE and CDPRAZO. These two lookup fields supply the
  // texts, and the grid columns nome and prazo below refer to them by these names.
  Tb_Aviso.AddLookupField(QStringLiteral("nome"), QStringLiteral("CDCLIENTE"), &Tb_Cliente, QStringLiteral("CDCLIENTE"),
                          QStringLiteral("NOME"), plat::SqlType::VarChar, 80);
  Tb_Aviso.AddLookupField(QStringLiteral("prazo"), QStringLiteral("CDPRAZO"), &Tb_Prazo, QStringLiteral("CDPRAZO"),
                          QStringLiteral("DESCRICAO"), plat::SqlType::VarChar, 40);
  plat::DataSource* clientes = NovaFonte(Tb_Cliente);
  plat::DataSource* prazos = NovaFonte(Tb_Prazo);

  // Each combo has two sources: the chosen code is bound to the notice through DtsCadastro, while
  // the choices come from the customer or term list.
  LKP_NOME = new plat::DBLookupCombo;
  LKP_NOME->setObjectName(QStringLiteral("LKP_NOME"));
  LKP_NOME->setDataSource(DtsCadastro);
  LKP_NOME->setDataField(QStringLiteral("CDCLIENTE"));
  LKP_NOME->setLookup(clientes, QStringLiteral("CDCLIENTE"), QStringLiteral("NOME"));
  AdicionaControle(QStringLiteral("CLIENTE"), LKP_NOME, false, 40);
  LKP_PRAZO = new plat::DBLookupCombo;
  LKP_PRAZO->setObjectName(QStringLiteral("LKP_PRAZO"));
  LKP_PRAZO->setDataSource(DtsCadastro);
  LKP_PRAZO->setDataField(QStringLiteral("CDPRAZO"));
  LKP_PRAZO->setLookup(prazos, QStringLiteral("CDPRAZO"), QStringLiteral("DESCRICAO"));
  AdicionaControle(QStringLiteral("PRAZO"), LKP_PRAZO, false, 40);
  EDIT_VALOR = new plat::DBCurrencyEdit;
  EDIT_VALOR->setObjectName(QStringLiteral("EDIT_VALOR"));
  EDIT_VALOR->setDataSource(DtsCadastro);
  EDIT_VALOR->setDataField(QStringLiteral("VALOR"));
  AdicionaControle(QStringLiteral("VALOR"), EDIT_VALOR, false, 12);
  DTP_DATA = new plat::DBDateEdit;
  DTP_DATA->setObjectName(QStringLiteral("DTP_DATA"));
  DTP_DATA->setDataSource(DtsCadastro);
  DTP_DATA->setDataField(QStringLiteral("DTFATURA"));
  AdicionaControle(QStringLiteral("DATA"), DTP_DATA, false, 10);
  EDIT_FALTA = new plat::DBCurrencyEdit;
  EDIT_FALTA->setObjectName(QStringLiteral("EDIT_FALTA"));
  EDIT_FALTA->setDataSource(DtsCadastro);
  EDIT_FALTA->setDataField(QStringLiteral("FALTA"));
  AdicionaControle(QStringLiteral("FALTA"), EDIT_FALTA, false, 12);
  DefinePrimeiroCampo(LKP_NOME);

  // The box stands for MONTAFATURA, the S or N that MarcaAviso switches and the bulk delete tests.
  plat::GridColumn apagar{QStringLiteral("MONTAFATURA"), 8, QStringLiteral("APAGAR *")};
  apagar.checkBox = true;
  Grid->setObjectName(QStringLiteral("dbgrid2"));
  Grid->setColumns({{QStringLiteral("nome"), 30, QStringLiteral("CLIENTE *")},
                    {QStringLiteral("DTFATURA"), 12, QStringLiteral("DATA FAT/COBRANÇA *")},
                    {QStringLiteral("VALOR"), 12, QStringLiteral("VALOR *")},
                    {QStringLiteral("FALTA"), 12, QStringLiteral("FALTA *")},
                    {QStringLiteral("prazo"), 25, QStringLiteral("DESCRIÇÃO DO PRAZO *")},
                    apagar});
  auto* menu = new QMenu(Grid);
  APAGARESTEAVISO1 = menu->addAction(QStringLiteral("APAGAR ESTE AVISO"));
  APAGARAVISOSMARCADOS1 = menu->addAction(QStringLiteral("APAGAR AVISOS MARCADOS"));
  Grid->setContextMenuPolicy(Qt::CustomContextMenu);
  // Qt gives a scroll area's menu position in viewport coordinates, so it is mapped from the
  // viewport and not from the grid itself.
  connect(Grid, &QWidget::customContextMenuRequested, this,
          [this, menu](const QPoint& p) { menu->popup(Grid->viewport()->mapToGlobal(p)); });
  connect(APAGARESTEAVISO1, &QAction::triggered, this, [this] { DeletarClick(); });
  connect(APAGARAVISOSMARCADOS1, &QAction::triggered, this, [this] { APAGARAVISOSMARCADOS1Click(); });
  FormCreate();
}

void TFrmCadAviso::AbreTabelasAuxiliares() {
  Tb_Cliente.Open();
  Tb_Prazo.Open();
  // The list was opened before the customers and terms it shows the names of: read it again.
  Tb_Aviso.Close();
  Tb_Aviso.Open();
}

// Answers for the filtered list: if AVISO holds nothing but billed notices, this is still true.
bool TFrmCadAviso::ListaVazia() const { return Tb_Aviso.IsEmpty(); }

// Stops on an empty list before the base starts an edit that would have no row to work on.
void TFrmCadAviso::AlterarClick() {
  if (Tb_Aviso.IsEmpty()) {
    plat::ShowError(QStringLiteral("Banco de dados vazio!"));
    return;
  }
  TFrmCadastroBase::AlterarClick();
}

// Checks the fields, clears the mark, saves, then reads the list again. If GravaCadastro returns
// false the method ends there, with the entry panel still enabled so the user can go on from what
// was typed.
void TFrmCadAviso::GravarClick() {
  // Customer, term, value and date are required; what is still open may stay empty.
  bool falta = false;
  for (const char* campo : {"CDCLIENTE", "CDPRAZO", "VALOR", "DTFATURA"})
    falta = falta || Tb_Aviso.FieldByName(QString::fromLatin1(campo)).IsNull();
  if (falta) {
    // The main window may not exist; the warning is then shown from here.
    if (FrmPrincipal)
      FrmPrincipal->AvisoCamposObrigatorios(QString());
    else
      plat::ShowWarning(QStringLiteral("Preencha os campos! ()"));
    LKP_NOME->setFocus();
    return;
  }
  Tb_Aviso.FieldByName(QStringLiteral("MONTAFATURA")).SetAsString(QStringLiteral("N"));
  if (!GravaCadastro()) return;
  Tb_Aviso.Refresh();
  // The list is ordered by DTFATURA, so this lands on the latest billing day, which need not be
  // the notice just saved.
  Tb_Aviso.Last();
  Painel_Dados->setEnabled(false);
  EstadoNavegacao();
}

// Switches S to N and anything else, a null mark included, to S. The change is posted to the
// dataset without a call to GravaAlteracoes.
void TFrmCadAviso::MarcaAviso() {
  if (!Tb_Aviso.Active() || Tb_Aviso.IsEmpty()) return;
  plat::Field& marca = Tb_Aviso.FieldByName(QStringLiteral("MONTAFATURA"));
  Tb_Aviso.Edit();
  marca.SetAsString(marca.AsString() == QLatin1String("S") ? QStringLiteral("N") : QStringLiteral("S"));
  Tb_Aviso.Post();
}

void TFrmCadAviso::GridDblClick() { MarcaAviso(); }

// The rows leave the dataset one by one and GravaAlteracoes then writes the deletions together.
// Controls are disabled during the walk so the grid does not follow each step.
void TFrmCadAviso::APAGARAVISOSMARCADOS1Click() {
  Tb_Aviso.DisableControls();
  Tb_Aviso.First();
  while (!Tb_Aviso.Eof()) {
    // The loop relies on Delete leaving the following row current, so Next is called just for rows
    // that stay. With marks S, S, N it deletes twice and then steps once; a Next after each Delete
    // would pass over the second S.
    if (Tb_Aviso.FieldByName(QStringLiteral("MONTAFATURA")).AsString() == QLatin1String("S"))
      Tb_Aviso.Delete();
    else
      Tb_Aviso.Next();
  }
  Tb_Aviso.EnableControls();
  GravaAlteracoes(Tb_Aviso);
  Tb_Aviso.Close();
  Tb_Aviso.Open();
}

// F5 and F6 are taken here only while nothing is being edited and neither Ctrl nor Alt is held;
// otherwise the base gets the key. F6 is marked handled with no action, which keeps it from the
// base.
void TFrmCadAviso::formKeyDown(plat::FormKey& Key) {
  if (!Editando() && !(Key.modifiers & (Qt::ControlModifier | Qt::AltModifier))) {
    if (Key.key == Qt::Key_F5) {
      Key.handled = true;
      MarcaAviso();
      return;
    }
    if (Key.key == Qt::Key_F6) {
      Key.handled = true;
      return;
    }
  }
  TFrmCadastroBase::formKeyDown(Key);
}

// The caption is read before the base runs its closing code, because the window list item is found
// by that text. The item is removed only if the base left the action at Free, so a close that ends
// differently keeps it.
void TFrmCadAviso::formClose(plat::CloseAction& Action) {
  const QString titulo = caption();
  TFrmCadastroBase::formClose(Action);
  // The tool window's own item of the window list (a child window's goes with the base).
  if (Action == plat::CloseAction::Free && FrmPrincipal && !isMdiChild()) FrmPrincipal->RemoveItemJanela(titulo);
}
