#pragma once
// The exceptions of the dataset layer.
#include <exception>
#include <stdexcept>
#include <string>

namespace plat {

// A refused dataset operation (a closed dataset, a field that does not exist, a value that does not
// fit the field, a filter that does not parse). The text is the one shown to the user.
class DataSetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Thrown by an event handler (BeforePost, BeforeDelete, ...) to stop the operation it guards
// without a message: the operation leaves the dataset as it was and the exception reaches the
// caller, whose error handler shows nothing for it.
class Abort : public std::exception {
 public:
  const char* what() const noexcept override { return "Operação cancelada"; }
};

}  // namespace plat
