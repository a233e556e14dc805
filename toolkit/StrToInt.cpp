// StrToInt: blanks, a sign and decimal digits within 32 bits, or an error.

#include "toolkit/StrToInt.h"

#include "toolkit/Error.h"

#include <cstdint>
#include <limits>

namespace toolkit {

int StrToInt(const std::string& text) {
    const auto invalid = [&] { return Error("A(z) \"" + text + "\" nem érvényes egész szám."); };
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size())
        throw invalid();
    // Accumulate the magnitude in 64 bits and stop as soon as it leaves the
    // 32-bit range, so any number of digits is safe.
    std::int64_t magnitude = 0;
    const std::int64_t limit = negative ? -std::int64_t{std::numeric_limits<int>::min()}
                                        : std::int64_t{std::numeric_limits<int>::max()};
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            throw invalid();
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > limit)
            throw invalid();
    }
    return static_cast<int>(negative ? -magnitude : magnitude);
}

} // namespace toolkit
