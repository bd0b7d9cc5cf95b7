#pragma once
// The modal forms of a test. Each expected modal form is scripted in order with a function that
// drives it (fills its fields, presses its buttons); the form closes when the function returns.
// A modal form that the script did not expect fails the test and is closed at once (its result
// is then mrCancel unless it closed with another). Constructing it puts it in force; destroying it
// restores the previous handler and fails the test for scripted forms that never came.
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>

#include "platform/ui/Modal.h"

class QWidget;

namespace plat::test {

class ModalScript {
 public:
  using Driver = std::function<void(QWidget* form)>;

  ModalScript();
  ~ModalScript();
  ModalScript(const ModalScript&) = delete;
  ModalScript& operator=(const ModalScript&) = delete;

  // The next modal form is driven by `driver`.
  ModalScript& then(Driver driver);
  // The next modal form must be of class T (a failure otherwise); `driver` gets it as a T*.
  template <class T>
  ModalScript& then(std::function<void(T*)> driver) {
    return then([d = std::move(driver)](QWidget* w) {
      T* t = qobject_cast<T*>(w);
      if (!t) {
        failWrongClass(w, T::staticMetaObject.className());
        return;
      }
      d(t);
    });
  }

  int pending() const { return int(script_.size()); }
  // Class names of the modal forms shown, in order.
  const QStringList& shown() const { return shown_; }

 private:
  static void failWrongClass(QWidget* w, const char* expected);
  void run(QWidget* form);
  std::deque<Driver> script_;
  QStringList shown_;
  ModalHandler previous_;
};

}  // namespace plat::test
