#pragma once
// What every data-aware control has: the link from the control to one field of its data source's
// dataset. It finds the field when the dataset opens, tells the control when to show the field's
// value again (the dataset opened, scrolled, was reloaded, the edit was cancelled, or code changed
// the field), when the control must be enabled or not (the dataset open and the field there), and
// writes the control's value into the current row, putting the dataset in edit first.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

#include "platform/ui/DataSource.h"

namespace plat {

class FieldDataLink : public QObject {
  Q_OBJECT
 public:
  // `control` is enabled and disabled with the link (see controlEnabled).
  explicit FieldDataLink(QWidget* control);

  DataSource* dataSource() const { return source_; }
  void setDataSource(DataSource* source);
  const QString& fieldName() const { return fieldName_; }
  void setFieldName(const QString& name);

  // Whether the control is bound at all (a data source or a field name given); an unbound
  // control is a plain control whose value the program sets.
  bool bound() const { return source_ || !fieldName_.isEmpty(); }
  // The field on the open dataset; null while inactive or when the dataset has no such field.
  Field* field() const;
  bool active() const { return field() != nullptr; }
  // The control may change the value (active, field not read-only, dataset editable).
  bool canModify() const;
  bool editing() const { return source_ && source_->isEditing(); }

  // Puts the dataset in edit (autoEdit) so the user may type; false when it cannot.
  bool edit();
  // Writes the value into the current row (edit first). False when the link is inactive or the
  // dataset cannot edit; a value the field refuses throws as the field does. The control is not
  // told to show the value again for its own write.
  bool write(const Value& value);
  bool writeText(const QString& text);
  // Puts back a value the field had (an entry refused): written only when the field holds another.
  void writeBack(const Value& value);

  // Whether the link itself wants the control enabled (false while inactive). The control is
  // disabled and enabled by the link; a control disabled by the form stays disabled, whether the
  // form disabled it before or after the dataset opened.
  bool controlEnabled() const { return active(); }

  // Sets the control's read-only flag ("readOnly" property): read-only when the field cannot be
  // changed, or when the form made the control read-only. The form's choice holds in every state
  // of the dataset; the controls call this instead of setting the flag themselves.
  void applyReadOnly();

 signals:
  // Show the field's value again.
  void reload();
  // The link became active or inactive, or the dataset's state changed (browse / edit).
  void stateChanged();

 private:
  bool store(const std::function<void(Field&)>& set);
  void onNotified(DataEvent event, const Field* field, int row);
  void refresh();
  void applyEnabled();
  bool eventFilter(QObject* watched, QEvent* event) override;

  QPointer<QWidget> control_;
  QPointer<DataSource> source_;
  QString fieldName_;
  bool writing_ = false;
  bool disabledByLink_ = false;
  bool settingControl_ = false;  // the link itself is changing the control's flags
  bool readOnlyByForm_ = false;
};

}  // namespace plat
