/*
 * Shared routines of the data windows: saving cached changes, explaining refusals, record buttons,
 * colours, fixed lists, opening history and closed documents, and a pick list. The saves over
 * several datasets pass through AplicaEmUmaTransacao, which posts open edits, applies them in one
 * unit and only reports the outcome. Its callers decide what follows a refusal: GravaAlteracoes
 * warns and drops the cached changes, while GravaDataSetsEmUmaTransacao warns and keeps them.
 * AplicaSkin reads the shared theme pointer, so DefineTemaAtual has to run first for it to have an
 * effect.
 */
#include "norvane/core/U_RotinasCadastro.h"

#include <QEvent>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTabBar>
#include <QVBoxLayout>

#include <functional>

#include "norvane/core/U_Cores.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_MotivoRecusa.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/USplash.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Colors.h"
#include "platform/ui/DBNavigator.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/Modal.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Panel.h"

// The opening of every refusal; the true reason follows it on the same line (U_MotivoRecusa).
const QString MensagemFalhaGravacao = QStringLiteral("Não foi possível completar a operação!");

bool EstaEditando(const plat::ClientDataSet& DataSet) {
  return DataSet.State() == plat::DataSetState::Edit || DataSet.State() == plat::DataSetState::Insert;
}

// A null pointer counts as not editing.
bool EstaEditando(const plat::ClientDataSet* DataSet) { return DataSet && EstaEditando(*DataSet); }

// A row changed elsewhere is tested first because it brings its own message. Otherwise the codes
// are wrapped in a DbError without text, just to use its classification, and a refusal that fits
// none of the cases keeps the message of the result.
QString MotivoFalhaGravacao(const plat::ApplyResult& Resultado) {
  if (Resultado.changedElsewhere) return Resultado.message;
  const plat::DbError erro("", Resultado.sqlCode, Resultado.gdsCodes);
  if (erro.isUniqueViolation()) return QStringLiteral("Já existe um registro com este código ou com este valor, que não pode se repetir.");
  if (erro.isForeignKeyViolation()) return QStringLiteral("O registro está ligado a outros registros do Banco de Dados.");
  if (erro.isTruncation()) return QStringLiteral("Um texto é mais longo do que o campo permite.");
  if (erro.isTransliteration())
    return QStringLiteral("Um texto tem caractere que o Banco de Dados não aceita (somente os caracteres do Latin-1).");
  if (erro.isUpdateConflict()) return QStringLiteral("O registro está sendo alterado por outro usuário neste momento.");
  return Resultado.message;
}

// Undoes the cached changes of every open dataset in the list, not just those of the one that
// refused, so what the user typed is gone when the warning appears.
void AvisaFalhaGravacao(const plat::ApplyResult& Resultado, const std::vector<plat::ClientDataSet*>& DataSets,
                        plat::ClientDataSet* Recusou) {
  // The reason is worked out on the rows as they were sent, before they are undone.
  std::vector<const plat::ClientDataSet*> onde;
  // The refusing dataset goes first, and the loop then skips it so that it is not listed twice.
  if (Recusou) onde.push_back(Recusou);
  for (plat::ClientDataSet* d : DataSets)
    if (d != Recusou) onde.push_back(d);
  const QString texto = TextoFalhaGravacao(Resultado, onde);
  for (plat::ClientDataSet* d : DataSets)
    if (d && d->Active()) d->CancelUpdates();
  // Brings in the values the other user stored. It follows CancelUpdates, so the old cached
  // changes are dropped before the rows are read again.
  if (Resultado.changedElsewhere && Recusou && Recusou->Active()) Recusou->Refresh();
  plat::ShowWarning(texto);
}

// Returns true as well when nothing was pending. An edit still open is posted first, since
// UpdatesPending is asked only afterwards.
bool GravaAlteracoes(plat::ClientDataSet& DataSet) {
  if (EstaEditando(DataSet)) DataSet.Post();
  if (!DataSet.UpdatesPending()) return true;
  const plat::ApplyResult r = DataSet.ApplyUpdates();
  if (r.ok()) return true;
  AvisaFalhaGravacao(r, {&DataSet}, &DataSet);
  return false;
}

// Neither warns nor cancels anything: the result names the dataset that refused, or none when the
// unit was committed. A DbError thrown by ChavesNovas or by the commit is not caught here and
// leaves the loop without a second try.
TResultadoGravacao AplicaEmUmaTransacao(plat::Connection& Conexao, const std::vector<plat::ClientDataSet*>& DataSets,
                                        const std::function<void()>& ChavesNovas) {
  for (plat::ClientDataSet* d : DataSets)
    if (EstaEditando(d)) d->Post();
  // At most two tries, the second only for a repeated key and only when ChavesNovas can supply
  // others. Example: a duplicate at tentativa 1 runs the loop again with new keys; a duplicate at
  // tentativa 2 is returned to the caller.
  for (int tentativa = 1;; ++tentativa) {
    TResultadoGravacao g;
    {
      // The inner block ends the scope before the retry test, so a refused unit is rolled back
      // before the next try opens its own.
      plat::TransactionScope unidade(Conexao);
      // Runs inside the unit and before any dataset is applied, so the rows are sent with the keys
      // set here and its database work is undone with the rest.
      if (ChavesNovas) ChavesNovas();
      for (plat::ClientDataSet* d : DataSets) {
        if (!d->Active()) continue;  // a closed dataset holds no change
        g.Resultado = d->ApplyUpdates();
        if (!g.Resultado.ok()) {
          g.Recusou = d;
          break;
        }
      }
      // Also reached when every dataset is closed; the work of ChavesNovas is then committed
      // alone.
      if (!g.Recusou) {
        unidade.commit();
        return g;
      }
    }  // refused: the whole unit is undone, the datasets keep their cached changes
    const bool chaveRepetida = plat::DbError("", g.Resultado.sqlCode, g.Resultado.gdsCodes).isUniqueViolation();
    if (!ChavesNovas || !chaveRepetida || tentativa > 1) return g;
  }
}

// After a refusal the cached changes of all the listed datasets are cancelled; a caller that wants
// to let the user correct and save again needs GravaDataSetsEmUmaTransacao.
bool GravaAlteracoes(plat::Connection& Conexao, const std::vector<plat::ClientDataSet*>& DataSets,
                     const std::function<void()>& ChavesNovas) {
  const TResultadoGravacao g = AplicaEmUmaTransacao(Conexao, DataSets, ChavesNovas);
  if (g.ok()) return true;
  AvisaFalhaGravacao(g.Resultado, DataSets, g.Recusou);
  return false;
}

// On failure the cached changes stay in the datasets, so the same save can be repeated after a
// correction. Database errors thrown on the way end in the same kind of warning and a false
// result.
bool GravaDataSetsEmUmaTransacao(plat::Connection& Conexao, const std::vector<plat::ClientDataSet*>& DataSets,
                                 const std::function<void(plat::Connection&)>& Antes) {
  const std::vector<const plat::ClientDataSet*> onde(DataSets.begin(), DataSets.end());
  try {
    std::function<void()> antes;
    // Antes takes the place of ChavesNovas, so a repeated key makes it run a second time, after
    // its first database work was rolled back; what it changes in memory must bear that. Without
    // Antes the function stays empty and there is no second try.
    if (Antes) antes = [&] { Antes(Conexao); };
    const TResultadoGravacao g = AplicaEmUmaTransacao(Conexao, DataSets, antes);
    if (g.ok()) return true;
    plat::ShowWarning(TextoFalhaGravacao(g.Resultado, onde));
  } catch (const plat::DbError& e) {
    // A statement or the commit refused: the unit was rolled back.
    plat::ShowWarning(TextoFalhaGravacao(e, onde));
  }
  return false;
}

// Moves the cursor as Acao says and sets the four buttons to match the new position. With no row
// or a single one it returns at once and leaves the buttons as they were; an unknown Acao also
// changes nothing.
void NavegaRegistro(QWidget* BtPrimeiro, QWidget* BtAnterior, QWidget* BtProximo, QWidget* BtUltimo,
                    const QString& Acao, plat::ClientDataSet& DataSet) {
  if (DataSet.RecordCount() <= 1) return;
  // The first flag governs the two backward buttons, the second the two forward ones. Example:
  // "Ultimo" calls estados(true, false), which leaves first and previous on, next and last off.
  auto estados = [&](bool primeiros, bool ultimos) {
    BtPrimeiro->setEnabled(primeiros);
    BtAnterior->setEnabled(primeiros);
    BtProximo->setEnabled(ultimos);
    BtUltimo->setEnabled(ultimos);
  };
  if (Acao == QLatin1String("Primeiro")) {
    if (!DataSet.Bof()) DataSet.First();
    estados(false, true);
  } else if (Acao == QLatin1String("Anterior")) {
    if (!DataSet.Bof()) DataSet.Prior();
    if (DataSet.Bof())
      estados(false, true);
    else
      estados(true, true);
  } else if (Acao == QLatin1String("Proximo")) {
    if (!DataSet.Eof()) DataSet.Next();
    if (DataSet.Eof())
      estados(true, false);
    else
      estados(true, true);
  } else if (Acao == QLatin1String("Ultimo")) {
    if (!DataSet.Eof()) DataSet.Last();
    estados(true, false);
  } else if (Acao == QLatin1String("Scroll")) {
    // "Scroll" moves nothing: it only brings the buttons in line with a cursor that was moved by
    // other means.
    if (DataSet.Bof())
      estados(false, true);
    else if (DataSet.Eof())
      estados(true, false);
    else
      estados(true, true);
  }
}

namespace {

// Borrowed, not owned: whoever sets it keeps the dataset alive, or sets null before it goes. While
// it is null AplicaSkin does nothing.
plat::ClientDataSet* temaAtual = nullptr;

// The form a widget belongs to: its nearest parent that is a form or a window.
QWidget* DonoDe(QWidget* w) {
  // The search starts at the parent, so a form is not its own owner, and stops at the nearest form
  // even when that one is embedded in a larger window.
  for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
    if (qobject_cast<plat::Form*>(p) || p->isWindow()) return p;
  return nullptr;
}

}  // namespace

void DefineTemaAtual(plat::ClientDataSet* Tema) { temaAtual = Tema; }

plat::ClientDataSet* TemaAtual() { return temaAtual; }

// Paints the form and the controls that belong to it from the theme row. Without a form or an open
// theme dataset the colours stay as they are.
void AplicaSkin(QWidget* Form) {
  plat::ClientDataSet* tema = temaAtual;
  if (!Form || !tema || !tema->Active()) return;
  // Each colour is converted when first needed, as the theme row stands now.
  QHash<QString, QColor> lidas;
  // The cache lives for one call only, so a theme changed later shows at the next AplicaSkin.
  auto cor = [&](const char* coluna) {
    const QString c = QString::fromLatin1(coluna);
    auto it = lidas.constFind(c);
    if (it != lidas.constEnd()) return *it;
    const QColor v = TextoParaCor(tema->FieldByName(c).AsString());
    lidas.insert(c, v);
    return v;
  };
  static const QColor clSkyBlue = TextoParaCor(QStringLiteral("clSkyBlue"));
  static const QColor clNavy = TextoParaCor(QStringLiteral("clNavy"));
  static const QColor realce = TextoParaCor(QStringLiteral("$FFEFE0"));
  static const QColor sombra = TextoParaCor(QStringLiteral("$CB8B64"));

  const QList<QWidget*> componentes = Form->findChildren<QWidget*>();
  for (QWidget* w : componentes) {
    // findChildren also returns the controls of forms nested in this one; they are left to a call
    // for their own form.
    if (DonoDe(w) != Form) continue;
    plat::SetWindowColor(Form, cor("ESCURO"));

    if (auto* g = qobject_cast<plat::DBGrid*>(w)) {
      g->setTitleColor(cor("ESCURO"));
      g->setTitleFontColor(cor("TITULOGRID"));
      g->setBackgroundColor(cor("CLARO"));
      g->setFontColor(cor("TEXTOGRID"));
      g->setCurrentRowColor(cor("LINHA_ATIVA_GRID"));
      g->setAlternateRowColor(cor("LINHA_ALTERNADA_GRID"));
      g->setLineColor(clSkyBlue);
      g->setFixedLineColor(clNavy);
      g->setHighlightColor(realce);
      g->setShadowColor(sombra);
    }
    if (auto* g = qobject_cast<plat::StandardDBGrid*>(w)) {
      g->setTitleColor(cor("ESCURO"));
      g->setTitleFontColor(cor("TITULOGRID"));
      g->setFontColor(cor("TEXTOGRID"));
      g->setBackgroundColor(cor("TITULOGRID"));
    }
    if (auto* p = qobject_cast<plat::Panel*>(w)) {
      plat::SetWindowColor(p, cor("CLARO"));
      p->setFrameShadow(QFrame::Plain);
    }
    if (auto* n = qobject_cast<plat::DBNavigator*>(w)) plat::SetWindowColor(n, cor("MEDIO"));
    if (auto* b = qobject_cast<plat::NavButton*>(w)) b->setDisabledCaptionColors(Qt::black, Qt::white);
    if (auto* pc = qobject_cast<plat::PageControl*>(w)) {
      QFont f = pc->tabBar()->font();
      f.setBold(true);
      pc->tabBar()->setFont(f);
    }
    // A tab sheet: a page of a tab control.
    if (QWidget* pilha = w->parentWidget()) {
      // A page sits inside an inner container of the tab control, hence the step to the
      // grandparent. indexOf gives -1 for a widget that is not a page, and such a widget is
      // skipped.
      if (auto* pc = qobject_cast<plat::PageControl*>(pilha->parentWidget())) {
        const int i = pc->indexOf(w);
        if (i >= 0) pc->setPageHighlighted(i, true);
      }
    }
  }
}

// Builds an in-memory list with no query behind it. The two fields are defined here, before
// CreateDataSet, so the dataset should arrive without definitions of its own.
void PreencheListaFixa(plat::ClientDataSet& Lista, const std::vector<std::pair<QString, QString>>& Itens) {
  Lista.AddFieldDef(QStringLiteral("CODIGO"), plat::SqlType::VarChar, 20);
  Lista.AddFieldDef(QStringLiteral("DESCRICAO"), plat::SqlType::VarChar, 40);
  Lista.CreateDataSet();
  for (const auto& [codigo, descricao] : Itens) {
    Lista.Append();
    Lista.FieldByName(QStringLiteral("CODIGO")).SetAsString(codigo);
    Lista.FieldByName(QStringLiteral("DESCRICAO")).SetAsString(descricao);
    Lista.Post();
  }
  // Folds the appended rows into the base data, so the list does not count as having changes to
  // apply.
  Lista.MergeChangeLog();
  Lista.First();
}

void AbreHistoricoCliente(int CdCliente, const QString& NomeCliente, bool Maximizada) {
  const QString classe = QStringLiteral("TFrmRelHistoricoCliente");
  // The client travels through these two globals, since neither the creation nor RecarregaCliente
  // receives it as an argument; they must be set before either.
  CdClienteEscolhido = CdCliente;
  NomeClienteEscolhido = NomeCliente;
  QWidget* historico = Formulario(classe);
  if (!historico) {
    if (!FormularioDisponivel(classe)) {
      AvisaFormularioIndisponivel(classe);
      return;
    }
    MostraSplash(QStringLiteral("Aguarde ..."));
    historico = CriaFormulario(classe);
    FechaSplash();
    if (!historico) return;
  } else {
    // The slot is called by its name as text, so renaming it in the window breaks the reload
    // without a compile error.
    QMetaObject::invokeMethod(historico, "RecarregaCliente");
  }
  if (FrmPrincipal)
    FrmPrincipal->MostraFilha(historico, Maximizada);
  else
    historico->showNormal();
  historico->raise();
}

namespace {

// A new window of closed documents (opened by Abre, as the menu opens it) gets the number in its
// "edit_numero", searches it (the slot Busca) and shows the document (gridPedidoVendasDblClick).
void AbreDocumentoEncerrado(const QString& classe, const std::function<void()>& Abre, const char* Busca, int Numero) {
  MostraSplash(QStringLiteral("Aguarde ..."));
  // Remembers a window that was already open. If Abre brings back that same one, no new window
  // came up, and the number is not forced into a document the user may be working on.
  const QPointer<QWidget> anterior = Formulario(classe);
  Abre();
  const QPointer<QWidget> documento = Formulario(classe);
  // A refused window (Tag -1) was closed by the menu and goes at the next turn of the event loop.
  if (!documento || documento == anterior || documento->isHidden() || TagDoFormulario(documento) == -1) {
    FechaSplash();
    return;
  }
  if (auto* numero = documento->findChild<QLineEdit*>(QStringLiteral("edit_numero"))) {
    numero->setText(QString::number(Numero));
    QMetaObject::invokeMethod(documento, Busca);
    // Tested again because the search may have closed the window; the QPointer is null once it is
    // destroyed.
    if (documento) QMetaObject::invokeMethod(documento, "gridPedidoVendasDblClick");
  }
  FechaSplash();
}

}  // namespace

// The slot names given here and below are matched letter by letter, including case:
// "Edit_numeroKeyPress" for sales, "EDIT_NUMEROKeyPress" for service orders. Without a main window
// nothing opens and the call ends quietly.
void AbrePedidoEncerrado(int CdPedidoVenda) {
  AbreDocumentoEncerrado(
      QStringLiteral("TFrmPedidoVenda"), [] { if (FrmPrincipal) FrmPrincipal->Pedidos_EncerradosClick(); },
      "Edit_numeroKeyPress", CdPedidoVenda);
}

void AbreOrdemServicoEncerrada(int CdOrdemServico) {
  AbreDocumentoEncerrado(
      QStringLiteral("TFrmOrdemServico"),
      [] { if (FrmPrincipal) FrmPrincipal->ExecutaMenu(QStringLiteral("Ordens_Servico_Encerradas")); },
      "EDIT_NUMEROKeyPress", CdOrdemServico);
}

namespace {
// Takes Enter on the list it watches as the choice of the current line.
class TEnterEscolhe : public QObject {
 public:
  explicit TEnterEscolhe(std::function<void()> Escolhe) : escolhe_(std::move(Escolhe)) {}
  bool eventFilter(QObject* Objeto, QEvent* Evento) override {
    if (Evento->type() == QEvent::KeyPress) {
      const int tecla = static_cast<QKeyEvent*>(Evento)->key();
      // Qt reports the main key as Key_Return and the keypad one as Key_Enter.
      if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
        escolhe_();
        // Swallows the key, so the list does not act on it as well.
        return true;
      }
    }
    return QObject::eventFilter(Objeto, Evento);
  }

 private:
  std::function<void()> escolhe_;
};
}  // namespace

// Shows the rows of Sql in a modal list and returns the integer in the first column of the chosen
// one, or 0 when the list is closed without a choice or is empty. Sql must have a parameter NOME
// and put the key first.
int EscolheDaListaPorNome(QWidget* Pai, plat::Connection& Conexao, const QString& Titulo, const std::string& Sql,
                          const QString& Texto) {
  plat::Form lista(Pai);
  lista.setCaption(Titulo);
  plat::ClientDataSet linhas(&Conexao, QStringLiteral("Tb_Lista"));
  linhas.SetCommandText(QString::fromStdString(Sql));
  // The text becomes the beginning of a LIKE pattern: "Silva " gives "Silva%", and an empty text
  // gives "%".
  linhas.ParamByName(QStringLiteral("NOME")) = Texto.trimmed() + QLatin1Char('%');
  linhas.Open();
  auto* fonte = new plat::DataSource(&linhas, &lista);
  auto* l = new QVBoxLayout(&lista);
  auto* grade = new plat::DataGrid(&lista);
  grade->setObjectName(QStringLiteral("Grid_Lista"));
  grade->setDataSource(fonte);
  grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
  l->addWidget(grade);
  int escolhido = 0;
  // Captures locals by reference, which holds because ShowModal returns only after the list is
  // closed.
  auto escolhe = [&] {
    if (!linhas.IsEmpty()) escolhido = int(linhas.Fields(0).AsInteger());
    lista.setModalResult(1);
  };
  QObject::connect(grade, &plat::DataGrid::rowDoubleClicked, &lista, escolhe);
  // Enter on the list chooses its line as the double click does (it does not move to the next
  // control), so the keyboard alone picks.
  lista.setEnterMovesFocus(false);
  TEnterEscolhe enter(escolhe);
  grade->installEventFilter(&enter);
  plat::ShowModal(&lista);
  // The filter is a local object that is destroyed before the grid, so it is taken off once the
  // dialog ends.
  grade->removeEventFilter(&enter);
  return escolhido;
}

// Asks the Firebird catalogue, which stores unquoted names in capitals, hence toUpper; a name
// created in quotes with small letters is not found. Views are listed there too and also give
// true.
bool TabelaExiste(plat::Connection& Conexao, const QString& Tabela) {
  return !Conexao
              .scalar("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :PTABELA",
                      {{"PTABELA", Tabela.toUpper()}})
              .isNull();
}
