// Checks toolkit::StrToInt on arbitrary text against a plain reading of its
// contract: blanks, an optional sign, digits, inside the signed 32-bit range.

#include "toolkit/Error.h"
#include "toolkit/StrToInt.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& text) {
    std::fprintf(stderr, "strtoint_fuzzer: %s for '%s'\n", what.c_str(), text.c_str());
    std::abort();
}

// The value the text stands for, worked out by counting significant digits
// rather than by watching for overflow.
std::optional<std::int64_t> Expected(const std::string& text) {
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string::npos)
        return std::nullopt;
    const bool negative = text[i] == '-';
    if (text[i] == '-' || text[i] == '+')
        ++i;
    if (i == text.size() || text.find_first_not_of("0123456789", i) != std::string::npos)
        return std::nullopt;
    const std::size_t first = text.find_first_not_of('0', i);
    const std::string digits = first == std::string::npos ? "0" : text.substr(first);
    if (digits.size() > 10)
        return std::nullopt;
    const std::int64_t magnitude = std::stoll(digits);
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::int64_t> expected = Expected(text);
    try {
        const int value = toolkit::StrToInt(text);
        if (!expected)
            Fail("accepted as " + std::to_string(value), text);
        if (value != *expected)
            Fail("read as " + std::to_string(value) + ", not " + std::to_string(*expected), text);
        const std::string written = std::to_string(value);
        if (toolkit::StrToInt(written) != value)
            Fail("did not read back " + written, text);
    } catch (const toolkit::Error& error) {
        if (expected)
            Fail("refused instead of " + std::to_string(*expected), text);
        // what() is a C string: it ends at the first NUL of the text.
        const std::string message = "A(z) \"" + text + "\" nem érvényes egész szám.";
        if (error.what() != std::string(message.c_str()))
            Fail(std::string("refused with \"") + error.what() + "\"", text);
    }
    return 0;
}
