// The one error type of the program: an English message shown by the error box.
#pragma once
#include <stdexcept>
#include <string>

namespace vcl {

class Exception : public std::runtime_error {
public:
  explicit Exception(const std::string& Message) : std::runtime_error(Message) {}
  std::string Message() const { return what(); }
};

// A file could not be opened, read or written.
class EInOutError : public Exception {
public:
  using Exception::Exception;
};

} // namespace vcl
