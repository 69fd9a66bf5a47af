#pragma once
// Errors raised by the run-time pieces. Their text is what the user sees in the error box.

#include <stdexcept>
#include <string>

namespace rtl {

// A value that cannot be converted: an invalid date, a text that is no number.
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace rtl
