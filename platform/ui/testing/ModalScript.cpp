/*
 * Plays the user at modal forms: the handler installed by the constructor passes each form to
 * run(), which notes its class and gives it to the oldest waiting driver.
 */
#include "platform/ui/testing/ModalScript.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace plat::test {

ModalScript::ModalScript() {
  previous_ = SetModalHandler([this](QWidget* form) { run(form); });
}

ModalScript::~ModalScript() {
  // The installed handler captures this object, so it must be replaced before the object goes.
  SetModalHandler(std::move(previous_));
  if (!script_.empty()) ADD_FAILURE() << script_.size() << " scripted modal form(s) never shown";
}

ModalScript& ModalScript::then(Driver driver) {
  script_.push_back(std::move(driver));
  return *this;
}

void ModalScript::failWrongClass(QWidget* w, const char* expected) {
  ADD_FAILURE() << "modal form of class " << w->metaObject()->className() << " shown, expected " << expected;
}

void ModalScript::run(QWidget* form) {
  shown_ << QString::fromLatin1(form->metaObject()->className());
  if (script_.empty()) {
    ADD_FAILURE() << "unexpected modal form " << form->metaObject()->className() << " \""
                  << form->windowTitle().toStdString() << "\"";
    return;
  }
  Driver d = std::move(script_.front());
  // Taken off before the driver runs, so a modal form opened by the driver itself gets the next
  // one.
  script_.pop_front();
  d(form);
}

}  // namespace plat::test
