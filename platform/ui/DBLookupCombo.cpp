/*
 * Fills a combo box from the rows of a list dataset and keeps a key for each line, so that a
 * chosen line can be written to the bound field as its key. Changes in the list lead to fill(),
 * which rebuilds lines and keys together and then selects the field's key again through
 * showField(). A user's choice travels the other way, through activated to chosen(). Two event
 * filters stand in front of the combo, one announcing an empty list and one searching by typed
 * letters, and a reactivation hook rereads the lists of a window.
 */
#include "platform/ui/DBLookupCombo.h"

#include "platform/data/SearchFold.h"

#include <QElapsedTimer>
#include <QHash>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QSet>
#include <exception>

#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormFit.h"
#include "platform/ui/LookupLists.h"

namespace plat {

namespace {

const char* const kListSource = "plat_listSource";
const char* const kEmptyHint = "plat_emptyListHint";

// Keyed by the combo's address, which is only compared and not followed; SetEmptyListAction drops
// the entry when the combo is destroyed.
QHash<const DBLookupCombo*, std::function<void()>>& emptyActions() {
  static QHash<const DBLookupCombo*, std::function<void()>> actions;
  return actions;
}

// The lookup lists of a window are read again when the window becomes active again: a register
// filled meanwhile in another window reaches the lists, and what was typed in the window stays
// (only the lists are read, each once).
void rereadLookupLists(Form* form) {
  // Several combos may share one list source; remembering the sources already met spares it a
  // second read.
  QSet<const DataSource*> read;
  for (DBLookupCombo* combo : form->findChildren<DBLookupCombo*>()) {
    DataSource* source = ListSource(combo);
    if (!source || read.contains(source)) continue;
    read.insert(source);
    try {
      RereadList(combo);
    } catch (const std::exception&) {
      // The list stays as it was read last.
    }
  }
}

// Initialising this constant registers the hook at program start; the comma expression only gives
// the call a value to store.
[[maybe_unused]] const bool kRereadRegistered = (AddReactivationHook(&rereadLookupLists), true);

// The ways the user opens a list: an empty one with a hint says it instead.
class EmptyListOpening final : public QObject {
 public:
  // Returning true swallows the event, so the empty popup stays closed. The key or button is
  // tested first because AnnounceEmptyList shows a dialog as soon as it is called.
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* combo = static_cast<DBLookupCombo*>(watched);
    bool opens = false;
    if (event->type() == QEvent::MouseButtonPress) {
      opens = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    } else if (event->type() == QEvent::KeyPress) {
      const auto* k = static_cast<QKeyEvent*>(event);
      const bool alt = k->modifiers() & Qt::AltModifier;
      // Alt+F4 is left out because it closes the window.
      opens = (k->key() == Qt::Key_F4 && !alt) || (alt && (k->key() == Qt::Key_Down || k->key() == Qt::Key_Up)) ||
              (k->key() == Qt::Key_Space && !combo->isEditable());
    }
    return opens && combo->isEnabled() && AnnounceEmptyList(combo);
  }
};

// Letters typed on the closed combo choose the first line that begins with them, accents and
// capitals aside ("sao" chooses "SÃO PAULO"), as a search typed anywhere else in the program; a
// pause longer than the keyboard's interval starts a new search. One per combo: it keeps the
// letters typed so far.
class TypedSearch final : public QObject {
 public:
  using QObject::QObject;
  // Plain printable keys are consumed even when no line matches, which keeps the combo's own
  // search from running too. Spaces and shortcuts pass on, so Space can still open the list.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    auto* combo = static_cast<DBLookupCombo*>(watched);
    const auto* k = static_cast<QKeyEvent*>(event);
    const QString text = k->text();
    if (combo->isEditable() || text.isEmpty() || !text.at(0).isPrint() || text.at(0).isSpace() ||
        (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
      return false;
    // The pause is measured from the previous key, not from the first. "s" and "a" typed quickly
    // look for "sa"; after a long pause the "a" stands alone. A repeated "s" looks for "ss", not
    // for the next line with "s".
    if (!lastKey_.isValid() || lastKey_.elapsed() > QApplication::keyboardInputInterval()) typed_.clear();
    lastKey_.start();
    typed_ += text;
    for (int i = 0; i < combo->count(); ++i) {
      if (combo->itemText(i).isEmpty() || !StartsWithForSearch(combo->itemText(i), typed_)) continue;
      if (i != combo->currentIndex()) {
        // setCurrentIndex() does not emit activated, so it is emitted by hand; without it chosen()
        // would not run and the field would keep its old key.
        combo->setCurrentIndex(i);
        emit combo->activated(i);
      }
      break;
    }
    return true;
  }

 private:
  QString typed_;
  QElapsedTimer lastKey_;
};

// The filter holds no state, so one object serves all the combos.
QObject* emptyListOpening() {
  static QPointer<EmptyListOpening> filter;
  if (!filter) filter = new EmptyListOpening;
  return filter;
}

}  // namespace

void SetEmptyListHint(DBLookupCombo* combo, const QString& hint) { combo->setProperty(kEmptyHint, hint); }

QString EmptyListHint(const DBLookupCombo* combo) { return combo->property(kEmptyHint).toString(); }

void SetEmptyListAction(DBLookupCombo* combo, std::function<void()> action) {
  // Connected only for a combo's first action; replacing the action later must not stack up
  // another cleanup.
  if (!emptyActions().contains(combo))
    QObject::connect(combo, &QObject::destroyed, [combo] { emptyActions().remove(combo); });
  emptyActions().insert(combo, std::move(action));
}

bool ListIsEmpty(const DBLookupCombo* combo) {
  // A single blank line is the one fill() adds for "no value", so it does not count as content.
  return combo->count() == 0 || (combo->count() == 1 && combo->itemText(0).isEmpty());
}

// False lets the caller go on and open the list: there are rows, or nothing was set to say. True
// means the user was told, even if the offer to register was declined.
bool AnnounceEmptyList(DBLookupCombo* combo) {
  if (!ListIsEmpty(combo)) return false;
  const QString hint = EmptyListHint(combo);
  const std::function<void()> action = emptyActions().value(combo);
  if (hint.isEmpty() && !action) return false;
  if (!action)
    ShowInformation(hint);
  else if (AskYesNo((hint.isEmpty() ? QString() : hint + QLatin1Char('\n')) + QStringLiteral("Deseja cadastrar agora?")))
    action();
  return true;
}

DataSource* ListSource(const DBLookupCombo* combo) {
  return qobject_cast<DataSource*>(combo->property(kListSource).value<QObject*>());
}

void RereadList(DBLookupCombo* combo) {
  DataSource* source = ListSource(combo);
  if (!source || !source->isActive()) return;
  ClientDataSet* ds = source->dataSet();
  // Only a dataset at rest is refreshed: one being edited or holding unsaved changes keeps them,
  // and one without command text is left as it is.
  if (!ds || ds->State() != DataSetState::Browse || ds->UpdatesPending() || ds->CommandText().trimmed().isEmpty()) return;
  ds->Refresh();
}

DBLookupCombo::DBLookupCombo(QWidget* parent) : QComboBox(parent), link_(new FieldDataLink(this)) {
  installEventFilter(emptyListOpening());
  // Qt runs the filter installed last first, so the typed search sees a key before the empty list
  // check.
  installEventFilter(new TypedSearch(this));
  connect(link_, &FieldDataLink::reload, this, &DBLookupCombo::showField);
  connect(this, &QComboBox::activated, this, &DBLookupCombo::chosen);
}

void DBLookupCombo::setLookup(DataSource* listSource, const QString& keyField, const QString& displayField) {
  if (list_) disconnect(list_, nullptr, this, nullptr);
  list_ = listSource;
  // ListSource() is a free function and cannot reach list_, so the source is also kept as a
  // property.
  setProperty(kListSource, QVariant::fromValue<QObject*>(listSource));
  keyField_ = keyField;
  displayField_ = displayField;
  if (list_) {
    connect(list_, &DataSource::notified, this, [this](DataEvent e, const Field*, int) {
      // Moving the list's cursor or editing a field in it does not rebuild the lines.
      if (e != DataEvent::Scrolled && e != DataEvent::StateChanged && e != DataEvent::FieldChanged) fill();
    });
    connect(list_, &DataSource::dataSetChanged, this, &DBLookupCombo::fill);
  }
  fill();
}

void DBLookupCombo::setAllowClear(bool on) {
  allowClear_ = on;
  fill();
}

// keys_[i] must belong to line i, so both are cleared and filled in step. loading_ holds off
// chosen() meanwhile.
void DBLookupCombo::fill() {
  loading_ = true;
  clear();
  keys_.clear();
  if (allowClear_) {
    addItem(QString());
    keys_.emplace_back();
  }
  if (list_ && list_->isActive()) {
    ClientDataSet* ds = list_->dataSet();
    Field* key = ds->FindField(keyField_);
    Field* disp = ds->FindField(displayField_);
    if (key && disp) {
      const int rows = ds->DisplayRowCount();
      for (int r = 0; r < rows; ++r) {
        if (ds->IsInsertRow(r)) continue;
        keys_.push_back(ds->DisplayValue(r, key->Index()));
        addItem(ds->DisplayTextAt(r, disp->Index()));
      }
    }
  }
  loading_ = false;
  showField();
}

Value DBLookupCombo::keyValue() const {
  const int i = currentIndex();
  return i >= 0 && size_t(i) < keys_.size() ? keys_[size_t(i)] : Value();
}

// The first equal key wins. A key missing from the list selects no line (-1) and leaves the field
// untouched.
void DBLookupCombo::setKeyValue(const Value& key) {
  int found = -1;
  for (size_t i = 0; i < keys_.size(); ++i)
    if (keys_[i] == key) {
      found = int(i);
      break;
    }
  loading_ = true;
  setCurrentIndex(found);
  loading_ = false;
}

void DBLookupCombo::showField() {
  if (!link_->bound()) return;
  Field* f = link_->field();
  setKeyValue(f ? f->AsValue() : Value());
}

void DBLookupCombo::chosen(int index) {
  if (loading_ || !link_->field() || index < 0 || size_t(index) >= keys_.size()) return;
  // A refused write puts the combo back on the row's key.
  if (!link_->write(keys_[size_t(index)])) showField();
}

}  // namespace plat
