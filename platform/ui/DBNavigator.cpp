/*
 * Builds a bar of buttons and turns each click into either the button's own handler or an action
 * on the dataset behind the source. Notifications from the source lead to updateEnabled(), which
 * works out every button's state afresh, but only while automatic enabling is on. The source is
 * held weakly, so both paths check that it exists and is active before touching the dataset.
 */
#include "platform/ui/DBNavigator.h"

#include <QHBoxLayout>

#include "platform/ui/Dialogs.h"

namespace plat {

NavButton::NavButton(NavAction action, QWidget* parent) : QToolButton(parent), action_(action) {
  setToolButtonStyle(Qt::ToolButtonTextOnly);
  setAutoRaise(false);
  // A click leaves the focus in the edit being typed in, so its focus-out handling does not run
  // before the action.
  setFocusPolicy(Qt::NoFocus);
  setMinimumWidth(64);
  setMinimumHeight(28);
}

// Only the palette's Disabled group changes; an enabled caption keeps its colours.
void NavButton::setDisabledCaptionColors(const QColor& highlight, const QColor& shade) {
  QPalette p = palette();
  p.setColor(QPalette::Disabled, QPalette::ButtonText, highlight);
  p.setColor(QPalette::Disabled, QPalette::Light, shade);
  setPalette(p);
}

DBNavigator::DBNavigator(QWidget* parent) : QWidget(parent), layout_(new QHBoxLayout(this)) {
  layout_->setContentsMargins(2, 2, 2, 2);
  layout_->setSpacing(2);
  layout_->addStretch(1);
}

void DBNavigator::setDataSource(DataSource* source) {
  if (source_) disconnect(source_, nullptr, this, nullptr);
  source_ = source;
  if (source_) {
    connect(source_, &DataSource::notified, this, [this] { updateEnabled(); });
    connect(source_, &DataSource::dataSetChanged, this, &DBNavigator::updateEnabled);
  }
  updateEnabled();
}

NavButton* DBNavigator::addButton(NavAction action, const QString& name, const QString& caption, const QString& hint) {
  auto* b = new NavButton(action, this);
  b->setObjectName(name);
  b->setText(caption);
  b->setToolTip(hint);
  // The last layout item is the stretch that pushes the buttons to the left, so a new one goes
  // just before it: with only the stretch there, count is 1 and the index 0.
  layout_->insertWidget(layout_->count() - 1, b);
  buttons_.push_back(b);
  connect(b, &QToolButton::clicked, this, [this, b] {
    // The handler is looked up at click time, so it may be set or replaced after the button was
    // added.
    if (b->onClick_)
      b->onClick_();
    else
      runAction(b->action_);
  });
  updateEnabled();
  return b;
}

void DBNavigator::addStandardButtons() {
  addButton(NavAction::First, "Primeiro", "Primeiro", "Primeiro registro");
  addButton(NavAction::Prior, "Anterior", "Anterior", "Registro anterior");
  addButton(NavAction::Next, "Proximo", "Próximo", "Próximo registro");
  addButton(NavAction::Last, "Ultimo", "Último", "Último registro");
  addButton(NavAction::Insert, "Inserir", "Inserir", "Inserir registro");
  addButton(NavAction::Delete, "Deletar", "Deletar", "Apagar registro");
  addButton(NavAction::Edit, "Alterar", "Alterar", "Alterar registro");
  addButton(NavAction::Post, "Gravar", "Gravar", "Gravar alterações");
  addButton(NavAction::Cancel, "Cancelar", "Cancelar", "Cancelar alterações");
  addButton(NavAction::Refresh, "Atualizar", "Atualizar", "Atualizar dados");
}

NavButton* DBNavigator::button(const QString& name) const {
  for (NavButton* b : buttons_)
    if (b->objectName() == name) return b;
  return nullptr;
}

NavButton* DBNavigator::button(NavAction action) const {
  for (NavButton* b : buttons_)
    if (b->action() == action) return b;
  return nullptr;
}

// Switching it off leaves the buttons as they last were.
void DBNavigator::setAutoEnable(bool on) {
  autoEnable_ = on;
  updateEnabled();
}

void DBNavigator::runAction(NavAction action) {
  if (!source_ || !source_->isActive()) return;
  ClientDataSet& ds = *source_->dataSet();
  switch (action) {
    case NavAction::First: ds.First(); break;
    case NavAction::Prior: ds.Prior(); break;
    case NavAction::Next: ds.Next(); break;
    case NavAction::Last: ds.Last(); break;
    case NavAction::Insert: ds.Insert(); break;
    case NavAction::Delete:
      // Emptiness is tested first, so no question is asked when there is nothing to delete.
      if (!ds.IsEmpty() && AskYesNo(QStringLiteral("Confirma deleção do registro ?"))) ds.Delete();
      break;
    case NavAction::Edit: ds.Edit(); break;
    case NavAction::Post:
      // Post and Cancel do nothing unless an edit is open, so running them from code at another
      // time is harmless.
      if (source_->isEditing()) ds.Post();
      break;
    case NavAction::Cancel:
      if (source_->isEditing()) ds.Cancel();
      break;
    case NavAction::Refresh: ds.Refresh(); break;
    case NavAction::Custom: break;
  }
}

void DBNavigator::updateEnabled() {
  if (!autoEnable_) return;
  const bool active = source_ && source_->isActive();
  const bool editing = active && source_->isEditing();
  ClientDataSet* ds = active ? source_->dataSet() : nullptr;
  // A missing dataset counts as empty. The cases below rely on this: !empty comes before ds->Bof()
  // and ds->Eof(), so a null ds is not followed.
  const bool empty = !ds || ds->IsEmpty();
  for (NavButton* b : buttons_) {
    bool on = active;
    switch (b->action()) {
      case NavAction::First:
      // On the first row of several, First and Prior go grey while Next and Last stay on; during
      // an edit all four are off, so the row must be posted or cancelled first.
      case NavAction::Prior: on = active && !editing && !empty && !ds->Bof(); break;
      case NavAction::Next:
      case NavAction::Last: on = active && !editing && !empty && !ds->Eof(); break;
      case NavAction::Insert: on = active && !editing; break;
      case NavAction::Delete:
      case NavAction::Edit: on = active && !editing && !empty; break;
      case NavAction::Post:
      case NavAction::Cancel: on = editing; break;
      case NavAction::Refresh: on = active && !editing; break;
      // Skips setEnabled() below, leaving the form's own buttons to the form.
      case NavAction::Custom: continue;
    }
    b->setEnabled(on);
  }
}

}  // namespace plat
