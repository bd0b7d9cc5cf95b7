/*
 * Lets the user attach mechanics to one service line and detach them, working directly on the
 * order window's tb_FuncionariosServico; its own dataset holds just the mechanics on offer. A
 * choice in the lookup goes to AdicionaMecanico and a removal to RemoveMecanico, and both are
 * followed by MontaFiltro, so that the lookup again leaves out whoever is on the line. The order
 * window is held by plain pointer and has to outlive this form. Without an order the widgets are
 * built but no data is opened, and the handlers that need the order return at once.
 */
#include "norvane/service_orders/UFuncionariosServico.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/service_orders/UOrdemServico.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"

TFrmFuncionariosServico* FrmFuncionariosServico = nullptr;

// The factory passes no arguments, so a window created by this name takes its order from
// FrmOSMecanicos, which must be set before then.
static const TRegistroFormulario RegistroFuncionariosServico("TFrmFuncionariosServico",
                                                             [] { return new TFrmFuncionariosServico(); });

namespace {
bool EmEdicao(plat::ClientDataSet& ds) {
  return ds.State() == plat::DataSetState::Edit || ds.State() == plat::DataSetState::Insert;
}
}  // namespace

// The order is chosen once, here: a later change of FrmOSMecanicos does not reach a window already
// open.
TFrmFuncionariosServico::TFrmFuncionariosServico(TFrmOrdemServico* Ordem, QWidget* parent)
    : plat::Form(parent), Tb_Funcionario(nullptr, QStringLiteral("Tb_Funcionario")), ordem_(Ordem ? Ordem : FrmOSMecanicos) {
  setObjectName(QStringLiteral("FrmFuncionariosServico"));
  setCaption(QStringLiteral("Funcionários do Serviço"));
  setDefaultCloseAction(plat::CloseAction::Free);
  setKeyPreview(true);
  FrmFuncionariosServico = this;

  auto* raiz = new QVBoxLayout(this);
  auto* cabecalho = new QHBoxLayout;
  cabecalho->addWidget(new QLabel(QStringLiteral("SERVIÇO:"), this));
  DescricaoServico = new QLabel(this);
  DescricaoServico->setObjectName(QStringLiteral("DescricaoServico"));
  DescricaoServico->setAutoFillBackground(true);
  cabecalho->addWidget(DescricaoServico, 1);
  raiz->addLayout(cabecalho);

  GridMecanicos = new plat::DBGrid(this);
  GridMecanicos->setObjectName(QStringLiteral("GridMecanicos"));
  // In-place editing is off, so the grid cannot change a row past AdicionaMecanico and
  // RemoveMecanico.
  GridMecanicos->setEditTriggers(QAbstractItemView::NoEditTriggers);
  GridMecanicos->setSelectionBehavior(QAbstractItemView::SelectRows);
  raiz->addWidget(GridMecanicos);
  PopupMenu1 = new QMenu(this);
  ApagarEsteFuncionario = PopupMenu1->addAction(QStringLiteral("Apagar Este Funcionário"));
  ApagarEsteFuncionario->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
  GridMecanicos->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(GridMecanicos, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PopupMenu1->popup(GridMecanicos->viewport()->mapToGlobal(p)); });
  connect(ApagarEsteFuncionario, &QAction::triggered, this, &TFrmFuncionariosServico::ApagarEsteFuncionarioClick);

  auto* escolha = new QHBoxLayout;
  Lb_Funcionario = new QLabel(QStringLiteral("FUNCIONÁRIO"), this);
  Lb_Funcionario->setAutoFillBackground(true);
  escolha->addWidget(Lb_Funcionario);
  EDIT_VENDEDOR = new plat::DBLookupCombo(this);
  EDIT_VENDEDOR->setObjectName(QStringLiteral("EDIT_VENDEDOR"));
  EDIT_VENDEDOR->setAllowClear(false);
  Dts_Funcionario = new plat::DataSource(&Tb_Funcionario, this);
  EDIT_VENDEDOR->setLookup(Dts_Funcionario, QStringLiteral("CDFUNC"), QStringLiteral("APELIDO"));
  escolha->addWidget(EDIT_VENDEDOR, 1);
  raiz->addLayout(escolha);
  // Qt emits activated for a choice by the user, not for setCurrentIndex, so the reset in
  // MontaFiltro does not call the handler again.
  connect(EDIT_VENDEDOR, &QComboBox::activated, this, &TFrmFuncionariosServico::EDIT_VENDEDORCloseUp);

  Sair = new QPushButton(QStringLiteral("Sair"), this);
  Sair->setObjectName(QStringLiteral("Sair"));
  raiz->addWidget(Sair);
  connect(Sair, &QPushButton::clicked, this, &TFrmFuncionariosServico::SairClick);

  Dts_Mecanicos = nullptr;
  if (!ordem_) return;
  // 1. The mechanics on offer, the line's rows, the exclusion of those already on the line.
  Tb_Funcionario.SetConnection(&ordem_->Conexao());
  // The inner join leaves out an employee whose function has no FUNCAO row. The order is by NOME
  // while the box shows APELIDO, so the visible list can look unsorted.
  Tb_Funcionario.SetCommandText(QStringLiteral(
      "SELECT F.APELIDO, F.NOME, F.CDFUNC FROM FUNCIONARIO F JOIN FUNCAO C ON C.CDFUNCAO = F.CDFUNCAO "
      "WHERE F.DTDEMISSAO IS NULL AND C.TIPO = 'ME' ORDER BY F.NOME"));
  Tb_Funcionario.Open();
  Dts_Mecanicos = new plat::DataSource(&ordem_->tb_FuncionariosServico, this);
  GridMecanicos->setDataSource(Dts_Mecanicos);
  GridMecanicos->setColumns({{QStringLiteral("apelidofunc"), 30, QStringLiteral("FUNCIONÁRIO")}});
  plat::ClientDataSet& l = ordem_->tb_ServicosPedidoVenda;
  if (l.Active() && !l.IsEmpty()) DescricaoServico->setText(l.FieldByName(QStringLiteral("DESCRICAO")).AsString());
  MontaFiltro();
  AplicaSkin(this);
  PintaComCorDoTema({DescricaoServico}, QStringLiteral("ESCURO"));
  PintaComCorDoTema({Lb_Funcionario}, QStringLiteral("CLARO"));
}

TFrmFuncionariosServico::~TFrmFuncionariosServico() {
  // When a second window was built before this one goes, the global already names the second and
  // must stay.
  if (FrmFuncionariosServico == this) FrmFuncionariosServico = nullptr;
}

// Rebuilds the exclusion from the rows on the line: mechanics 4 and 9 give "(cdfunc <> 4 ) AND
// (cdfunc <> 9 )". No rows give an empty text, and filtering is switched off. It must run after
// every addition or removal.
void TFrmFuncionariosServico::MontaFiltro() {
  QStringList termos;
  if (ordem_) {
    plat::ClientDataSet& m = ordem_->tb_FuncionariosServico;
    if (m.Active()) {
      // The loop moves the cursor of a dataset shared with the grid and the order window; the
      // bookmark puts it back on the row the user had selected.
      const auto marca = m.GetBookmark();
      for (m.First(); !m.Eof(); m.Next())
        termos << QStringLiteral("(cdfunc <> ") + QString::number(m.FieldByName(QStringLiteral("CDFUNC")).AsInteger()) +
                      QStringLiteral(" )");
      if (m.BookmarkValid(marca)) m.GotoBookmark(marca);
    }
  }
  FiltroExclusao = termos.join(QStringLiteral(" AND "));
  Tb_Funcionario.SetFilter(FiltroExclusao);
  Tb_Funcionario.SetFiltered(!FiltroExclusao.isEmpty());
  // The mechanic just chosen may now be filtered out, so the box must not keep pointing at an
  // entry.
  EDIT_VENDEDOR->setCurrentIndex(-1);
}

void TFrmFuncionariosServico::formActivate() {
  plat::Form::formActivate();
  EDIT_VENDEDOR->setFocus();
}

void TFrmFuncionariosServico::EDIT_VENDEDORCloseUp() {
  if (!ordem_) return;
  const plat::Value cd = EDIT_VENDEDOR->keyValue();
  if (cd.isNull()) return;
  // 2. The chosen mechanic joins the current service line.
  ordem_->AdicionaMecanico(int(cd.asInt()));
  MontaFiltro();
  // Focus stays in the box so that several mechanics can be added one after another.
  EDIT_VENDEDOR->setFocus();
}

void TFrmFuncionariosServico::ApagarEsteFuncionarioClick() {
  if (!ordem_) return;
  plat::ClientDataSet& m = ordem_->tb_FuncionariosServico;
  // 3. Removing the grid's current mechanic.
  if (!m.Active() || m.IsEmpty()) {
    plat::ShowError(QStringLiteral("Banco de dados vazio!"));
    return;
  }
  if (!plat::AskYesNo(QStringLiteral("Deseja apagar o funcionário selecionado?"), plat::DialogKind::Warning)) return;
  // The code comes from the dataset's current row, which is why MontaFiltro has to restore the
  // cursor.
  ordem_->RemoveMecanico(m.FieldByName(QStringLiteral("CDFUNC")).AsInteger());
  MontaFiltro();
}

void TFrmFuncionariosServico::SairClick() { close(); }

// Enter steps forward through the controls and Esc steps back, closing the window once the focus
// is in the lookup box. Ctrl+Del acts only while the grid has the focus.
void TFrmFuncionariosServico::formKeyDown(plat::FormKey& Key) {
  if (Key.ctrl() && Key.key == Qt::Key_Delete && focusWidget() == GridMecanicos) {
    ApagarEsteFuncionarioClick();
    Key.handled = true;
  } else if (Key.isEnter()) {
    selectNext(focusWidget(), true);
    Key.handled = true;
  } else if (Key.isEscape()) {
    if (focusWidget() == EDIT_VENDEDOR)
      close();
    else
      selectNext(focusWidget(), false);
    Key.handled = true;
  }
}

void TFrmFuncionariosServico::formCloseQuery(bool& CanClose) {
  // 4. A row still being typed into the order's cache: keep it or drop it.
  if (!ordem_ || !EmEdicao(ordem_->tb_FuncionariosServico)) return;
  if (!plat::AskYesNo(QStringLiteral("Os dados estão sendo alterados no momento !\rDeseja realmente CANCELAR AS ALTERAÇÕES feitas ?"),
                      plat::DialogKind::Information)) {
    CanClose = false;
    return;
  }
  // Only the row still in edit is dropped; mechanics already posted stay in the order's cache.
  ordem_->tb_FuncionariosServico.Cancel();
}

void TFrmFuncionariosServico::formClose(plat::CloseAction& Action) {
  // Just the window's own dataset is closed; the rows of the line belong to the order window.
  Tb_Funcionario.Close();
  Action = plat::CloseAction::Free;
}
