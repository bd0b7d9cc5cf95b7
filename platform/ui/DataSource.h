#pragma once
// The data source: what binds the data-aware controls, grids and navigators of a form to one
// client dataset. It follows the dataset's notifications and passes them on as a Qt signal; when
// the dataset changes or closes, every bound control follows. `autoEdit` (on by default) lets a
// control put the dataset in edit when the user starts typing into it. The dataset must outlive
// the source, or be taken from it first (setDataSet(nullptr)). A form keeps it as a member declared
// after its dataset (so it goes first); the controls bound to it may outlive it: they then show
// nothing. A source that outlives its dataset anyway (a dialog deleted after the form that owned
// the dataset) sees it gone and lets it be.
#include <QObject>

#include "platform/data/ClientDataSet.h"

namespace plat {

class DataSource : public QObject {
  Q_OBJECT
 public:
  explicit DataSource(ClientDataSet* dataSet = nullptr, QObject* parent = nullptr);
  ~DataSource() override;

  ClientDataSet* dataSet() const { return live(); }
  void setDataSet(ClientDataSet* dataSet);

  bool autoEdit() const { return autoEdit_; }
  void setAutoEdit(bool on) { autoEdit_ = on; }
  // While disabled, the bound controls show nothing and do not follow.
  bool enabled() const { return enabled_; }
  void setEnabled(bool on);

  // The dataset is open and the source enabled.
  bool isActive() const;
  DataSetState state() const;
  bool isEditing() const;

  // Puts the dataset in edit when it browses and autoEdit allows; true when it is (now) in edit or
  // insert.
  bool edit();

 signals:
  // Every notification of the dataset; `field` and `row` as the dataset gave them.
  void notified(plat::DataEvent event, const plat::Field* field, int row);
  // The dataset was set, unset, enabled or disabled: controls show it again.
  void dataSetChanged();

 private:
  // The dataset, or null once it has been destroyed.
  ClientDataSet* live() const { return ds_ && !lifetime_.expired() ? ds_ : nullptr; }

  ClientDataSet* ds_ = nullptr;
  std::weak_ptr<const void> lifetime_;
  int listener_ = 0;
  bool autoEdit_ = true;
  bool enabled_ = true;
};

}  // namespace plat
