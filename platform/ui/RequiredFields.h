#pragma once
// The required fields of a window. Each is a control with the caption the messages name it by;
// adding it puts the green "*" on its label (the label of its row in a form layout, or the label
// whose buddy it is). The check names only the empty ones, by their captions and in the order they
// were added, and puts the focus on the first of them, bringing its tab page to the front. A
// lookup whose list has no row adds to the message which register to fill (its empty-list hint).
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

class QLabel;

namespace plat {

// The colour of the required-field mark.
inline constexpr const char* kRequiredMarkColor = "#008000";

// A caption as a label shows it: the text, and the green "*" when the field is required.
QString RequiredCaption(const QString& text, bool required);

// The label that captions a control: the label of its row in a form layout, else a label whose
// buddy it is; null when none.
QLabel* CaptionLabelOf(QWidget* control);

// Puts the "*" on the control's label (or takes it away); nothing when the control has none.
void MarkRequired(QWidget* control, bool required = true);

// Whether the control shows nothing: an empty text, an edit mask with nothing typed, a date edit
// without a date, a combo with no choice.
bool IsBlank(const QWidget* control);

// Gives the control the focus, first bringing to the front every tab page it is on.
void FocusControl(QWidget* control);

class RequiredFields {
 public:
  // A test of its own for a field (its row's value rather than what the control shows).
  using EmptyTest = std::function<bool()>;

  // Adds a field, required from now on; its label gets the "*" unless `markLabel` is false (a
  // field whose mark stands beside it).
  void add(QWidget* control, const QString& caption, EmptyTest isEmpty = {}, bool markLabel = true);
  // Forgets every field (their labels keep what they show).
  void clear() { items_.clear(); }
  // A field required only under a setting: the "*" follows.
  void setRequired(QWidget* control, bool required);
  bool isRequired(const QWidget* control) const;

  // The captions of the required fields that are empty, in order.
  QStringList missing() const;
  // The first of them; null when none.
  QWidget* firstMissing() const;
  // For each empty lookup whose list has no row, the hint of where its register is.
  QStringList emptyListHints() const;
  // What a message says of them: the captions ("IPI, ICMS"), then the hints, one a line.
  QString missingText() const;
  // True when no required field is empty; otherwise the focus goes to the first empty one.
  bool check() const;

 private:
  struct Item {
    QPointer<QWidget> control;
    QString caption;
    EmptyTest isEmpty;
    bool required = true;
    bool markLabel = true;
  };
  bool empty(const Item& i) const;
  std::vector<Item> items_;
};

}  // namespace plat
