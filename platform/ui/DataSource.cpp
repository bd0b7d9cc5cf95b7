/*
 * Keeps one listener on the bound dataset and re-emits its notifications while enabled. The weak
 * pointer taken beside ds_ tells whether the dataset still exists, so later calls test live()
 * first.
 */
#include "platform/ui/DataSource.h"

namespace plat {

DataSource::DataSource(ClientDataSet* dataSet, QObject* parent) : QObject(parent) { setDataSet(dataSet); }

DataSource::~DataSource() {
  if (live() && listener_) ds_->RemoveListener(listener_);
}

void DataSource::setDataSet(ClientDataSet* dataSet) {
  // Compared with live(), so a new dataset at the address of a destroyed one is still taken.
  if (dataSet == live()) return;
  if (live() && listener_) ds_->RemoveListener(listener_);
  listener_ = 0;
  ds_ = dataSet;
  lifetime_ = ds_ ? ds_->Lifetime() : std::weak_ptr<const void>();
  if (ds_)
    listener_ = ds_->AddListener([this](const DataSetNotification& n) {
      // Tested per notification: disabling leaves the listener registered.
      if (enabled_) emit notified(n.event, n.field, n.row);
    });
  emit dataSetChanged();
}

void DataSource::setEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  emit dataSetChanged();
}

bool DataSource::isActive() const { return enabled_ && live() && ds_->Active(); }

DataSetState DataSource::state() const { return live() ? ds_->State() : DataSetState::Inactive; }

bool DataSource::isEditing() const {
  const DataSetState s = state();
  return s == DataSetState::Edit || s == DataSetState::Insert;
}

bool DataSource::edit() {
  if (!isActive()) return false;
  if (isEditing()) return true;
  if (!autoEdit_) return false;
  ds_->Edit();
  return isEditing();
}

}  // namespace plat
