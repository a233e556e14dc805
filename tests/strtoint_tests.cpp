/*
 * Checks toolkit::StrToInt against two tables: texts it must accept, with the int each must give,
 * and texts it must refuse. Every refusal must throw toolkit::Error whose message quotes the text
 * exactly as passed. Each row runs under a SCOPED_TRACE carrying its name, so a failure points to
 * its case.
 */
#include "toolkit/Error.h"
#include "toolkit/StrToInt.h"

#include <gtest/gtest.h>

#include <climits>

using toolkit::StrToInt;

TEST(StrToInt, AcceptsSignedDecimalWithLeadingBlanks) {
    const struct {
        const char* name;
        const char* text;
        int value;
    } rows[] = {
        {"zero", "0", 0},
        {"plain", "123", 123},
        {"leading zeros", "007", 7},
        {"plus sign", "+42", 42},
        {"minus sign", "-30", -30},
        {"leading blanks", "   15", 15},
        {"blanks before the sign", "  -8", -8},
        {"largest", "2147483647", INT_MAX},
        {"smallest", "-2147483648", INT_MIN},
        {"many leading zeros", "0000000000002147483647", INT_MAX},
    };
    for (const auto& row : rows) {
        // Every row runs through this one source line, so only the trace's name tells the failing
        // rows apart.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(StrToInt(row.text), row.value);
    }
}

TEST(StrToInt, RefusesAnythingElseNamingTheTextAsGiven) {
    const struct {
        const char* name;
        const char* text;
    } rows[] = {
        {"empty", ""},
        {"blanks only", "   "},
        {"sign only", "-"},
        {"trailing blank", "12 "},
        {"blank after the sign", "- 5"},
        {"two signs", "+-5"},
        {"thousands separator", "1,000"},
        {"fraction", "1.5"},
        {"exponent", "1e3"},
        {"hexadecimal", "0x10"},
        {"tab before", "\t5"},
        {"letters", "abc"},
        {"one past the largest", "2147483648"},
        {"one past the smallest", "-2147483649"},
        {"huge", "99999999999999999999999999"},
        {"non-ASCII digits", "١٢"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            StrToInt(row.text);
            // Reached only when nothing is thrown; an exception of any type other than
            // toolkit::Error leaves the test and fails it.
            ADD_FAILURE() << "accepted '" << row.text << "'";
        } catch (const toolkit::Error& error) {
            // The text is quoted byte for byte, so blanks, signs and non-ASCII digits must come
            // back unchanged inside the message.
            EXPECT_EQ(std::string(error.what()),
                      "A(z) \"" + std::string(row.text) + "\" nem érvényes egész szám.");
        }
    }
}
