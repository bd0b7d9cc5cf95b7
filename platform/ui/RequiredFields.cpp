/*
 * Keeps a window's required fields in the order they were added and answers every question about
 * them by walking that list. The private empty() decides whether a field counts as missing, so the
 * captions, the hints and the focus agree. MarkRequired stores the unmarked caption and the text
 * it last wrote as properties on the label, which lets it be called repeatedly. The free functions
 * also work without a RequiredFields object.
 */
#include "platform/ui/RequiredFields.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextDocumentFragment>

#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/LookupLists.h"

namespace plat {

namespace {
const char* const kPlainCaption = "plat_plainCaption";
const char* const kMarkedText = "plat_markedText";
}  // namespace

QString RequiredCaption(const QString& text, bool required) {
  // Escaped in both cases because the label is set to rich text, where a "<" or "&" in the caption
  // would be read as markup.
  return required ? text.toHtmlEscaped() + QStringLiteral(" <span style='color:%1'>*</span>").arg(QLatin1String(kRequiredMarkColor))
                  : text.toHtmlEscaped();
}

// Climbs from the control's parent to its window and tries two ways at each level: the row of a
// form layout, then a label whose buddy is the control. The nearest match wins.
QLabel* CaptionLabelOf(QWidget* control) {
  if (!control) return nullptr;
  // The row of a form layout: the control itself, or a layout of the row holding it.
  for (QWidget* parent = control->parentWidget(); parent; parent = parent->parentWidget()) {
    if (auto* form = qobject_cast<QFormLayout*>(parent->layout())) {
      if (auto* l = qobject_cast<QLabel*>(form->labelForField(control))) return l;
      // labelForField knows only the widget or layout placed directly in the row, so a control
      // inside a nested layout is searched for row by row.
      for (int row = 0; row < form->rowCount(); ++row) {
        QLayoutItem* field = form->itemAt(row, QFormLayout::FieldRole);
        if (field && field->layout() && field->layout()->indexOf(control) >= 0)
          if (QLayoutItem* label = form->itemAt(row, QFormLayout::LabelRole))
            if (auto* l = qobject_cast<QLabel*>(label->widget())) return l;
      }
    }
    for (QLabel* l : parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
      if (l->buddy() == control) return l;
    if (parent->isWindow()) break;
  }
  return nullptr;
}

void MarkRequired(QWidget* control, bool required) {
  QLabel* label = CaptionLabelOf(control);
  if (!label) return;
  // The caption as the form set it; read again when the form changed the label since.
  QString plain = label->property(kPlainCaption).toString();
  if (plain.isEmpty() || label->text() != label->property(kMarkedText).toString()) {
    // Reduced to plain text, since RequiredCaption escapes it again and tags would otherwise show
    // as text.
    plain = label->textFormat() == Qt::RichText || Qt::mightBeRichText(label->text())
                ? QTextDocumentFragment::fromHtml(label->text()).toPlainText()
                : label->text();
    // A caption that already ends in the mark loses it, so "Nome *" becomes "Nome" and is not
    // marked twice.
    if (plain.endsWith(QLatin1String(" *"))) plain.chop(2);
    label->setProperty(kPlainCaption, plain);
  }
  label->setTextFormat(Qt::RichText);
  label->setText(RequiredCaption(plain, required));
  // Saved after setText, so the next call finds the two equal and reuses the stored caption.
  label->setProperty(kMarkedText, label->text());
}

// The more specific controls are tested before the general Qt classes, whose plain text test would
// otherwise answer for a control derived from them.
bool IsBlank(const QWidget* control) {
  if (!control) return true;
  if (auto* d = qobject_cast<const DBDateEdit*>(control)) return d->isBlank();
  if (auto* e = qobject_cast<const DBEdit*>(control))
    return e->editMask().isEmpty() ? e->text().trimmed().isEmpty() : e->editMask().isBlank(e->displayText());
  if (auto* l = qobject_cast<const QLineEdit*>(control)) return l->text().trimmed().isEmpty();
  if (auto* c = qobject_cast<const DBLookupCombo*>(control)) return c->keyValue().isNull() || c->currentText().isEmpty();
  if (auto* c = qobject_cast<const QComboBox*>(control)) return c->currentText().trimmed().isEmpty();
  // Any other kind of control counts as filled; it needs its own isEmpty test to be reported.
  return false;
}

void FocusControl(QWidget* control) {
  if (!control) return;
  // Every page it is on comes to the front, the outer ones first.
  std::vector<std::pair<QTabWidget*, QWidget*>> pages;
  // QTabWidget keeps its pages in an inner QStackedWidget, so a page is a widget whose parent is
  // that stack and whose grandparent is the tab widget.
  for (QWidget* w = control; w && !w->isWindow(); w = w->parentWidget())
    if (auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget()))
      if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget())) pages.emplace_back(tabs, w);
  // Collected from the inside out, hence the reverse walk. The pages change directly, without
  // asking a PageControl's changing handler.
  for (auto it = pages.rbegin(); it != pages.rend(); ++it) it->first->setCurrentWidget(it->second);
  control->setFocus(Qt::OtherFocusReason);
}

void RequiredFields::add(QWidget* control, const QString& caption, EmptyTest isEmpty, bool markLabel) {
  items_.push_back({control, caption, std::move(isEmpty), true, markLabel});
  if (markLabel) MarkRequired(control, true);
}

void RequiredFields::setRequired(QWidget* control, bool required) {
  bool mark = false;
  // A control may have been added more than once: every entry is updated, and the label changes if
  // at least one of them marks it.
  for (Item& i : items_)
    if (i.control == control) {
      i.required = required;
      mark = mark || i.markLabel;
    }
  if (mark) MarkRequired(control, required);
}

bool RequiredFields::isRequired(const QWidget* control) const {
  for (const Item& i : items_)
    if (i.control == control) return i.required;
  return false;
}

bool RequiredFields::empty(const Item& i) const {
  // A control destroyed meanwhile has become null and is skipped, without running its own test.
  if (!i.required || !i.control) return false;
  // The field's own test, when given, replaces IsBlank entirely.
  return i.isEmpty ? i.isEmpty() : IsBlank(i.control);
}

QStringList RequiredFields::missing() const {
  QStringList out;
  for (const Item& i : items_)
    if (empty(i)) out << i.caption;
  return out;
}

QWidget* RequiredFields::firstMissing() const {
  for (const Item& i : items_)
    if (empty(i)) return i.control;
  return nullptr;
}

// Two empty lookups with the same hint give it once, so the message does not repeat itself.
QStringList RequiredFields::emptyListHints() const {
  QStringList hints;
  for (const Item& i : items_)
    if (empty(i))
      if (auto* c = qobject_cast<const DBLookupCombo*>(i.control.data()))
        if (ListIsEmpty(c) && !EmptyListHint(c).isEmpty() && !hints.contains(EmptyListHint(c)))
          hints << EmptyListHint(c);
  return hints;
}

QString RequiredFields::missingText() const {
  QString text = missing().join(QStringLiteral(", "));
  for (const QString& h : emptyListHints()) text += QLatin1Char('\n') + h;
  return text;
}

// Although const, it moves the focus and may switch tab pages when a field is missing.
bool RequiredFields::check() const {
  QWidget* first = firstMissing();
  if (!first) return true;
  FocusControl(first);
  return false;
}

}  // namespace plat
