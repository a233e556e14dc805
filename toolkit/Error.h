// toolkit::Error, the exception whose message the user is shown.
#pragma once

#include <stdexcept>
#include <string>

namespace toolkit {

// The one exception type our code raises for the user to see: its message is
// shown as it stands in the application's message box.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

} // namespace toolkit
