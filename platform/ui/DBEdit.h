#pragma once
// The data-aware edit: one line showing a field of the current row, with the field's edit mask
// ("999.999.999-99;1;_") and letter case (upper-case edits). It shows the field's display text
// while it has no focus and the editable text while it has; what the user types is written into
// the current row at once (the dataset goes into edit), so a save pressed while the edit still has
// the focus saves what is on the screen. Only a value the field takes is written: a masked text
// whose required positions are not all filled, or a text the field refuses ("-" in a number),
// leaves the row with the value it had before the entry began, and leaving the edit with it says
// so and shows that value again. A telephone mask takes 10 or 11 digits (EditMask::variants): the
// edit turns to the mobile's mask when an eleventh digit is typed after a full number, and back
// when a digit is taken away. A character typed with the cursor beyond the part of a mask typed so
// far goes to its first empty position. Unbound (no data source), it is a plain edit with a mask.
#include <QLineEdit>
#include <optional>
#include <vector>

#include "platform/ui/EditMask.h"
#include "platform/ui/FieldDataLink.h"

namespace plat {

enum class CharCase { Normal, Upper, Lower };

class DBEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit DBEdit(QWidget* parent = nullptr);

  FieldDataLink* link() const { return link_; }
  void setDataSource(DataSource* source) { link_->setDataSource(source); }
  void setDataField(const QString& field) { link_->setFieldName(field); }
  QString dataField() const { return link_->fieldName(); }

  // The system's mask notation (see EditMask); empty for none.
  void setEditMask(const QString& mask);
  const EditMask& editMask() const { return mask_; }
  void setCharCase(CharCase c);
  CharCase charCase() const { return case_; }

  // The value as it would be stored (mask applied), whatever is bound.
  QString value() const;
  void setValue(const QString& stored);

 protected:
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void showField();
  void edited(const QString& text);
  void useMask(int index);
  bool growMask(const QString& typed);
  void shrinkMask();
  void restoreEntry();

  FieldDataLink* link_;
  std::vector<EditMask> masks_;  // the masks the edit takes, smallest first
  int current_ = 0;
  EditMask mask_;                // the one in use
  std::optional<Value> entry_;   // the row's value when the entry being typed began
  CharCase case_ = CharCase::Normal;
  bool loading_ = false;
  QString pendingError_;  // why the text on the screen could not be written
};

}  // namespace plat
