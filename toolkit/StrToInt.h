// StrToInt, the conversion of the property panel's texts to integers.
#pragma once

#include <string>

namespace toolkit {

// Text to integer as the property panel's fields need it: optional leading
// blanks, an optional sign, then decimal digits, inside the signed 32-bit
// range. Anything else raises toolkit::Error
// "A(z) "TEXT" nem érvényes egész szám.", with the text as given.
int StrToInt(const std::string& text);

} // namespace toolkit
