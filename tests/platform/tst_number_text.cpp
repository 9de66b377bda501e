// SPDX-FileCopyrightText: The Punktblick authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/number_text.h"
#include "support/core_test.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
// The smallest int cannot be a rounded 16-bit value, so a row that expects it can only mean "no
// answer".
constexpr int NoAnswer = std::numeric_limits<int>::min();

struct Reading
{
    const char *name;
    std::string text;
    double value;
};

// Taken together, these rows show that readNumber skips blanks anywhere, stops at a second point
// or a NUL, ignores an exponent without digits, and reads a doubled sign as 0. It also gives
// ±infinity for overflow and 0 for underflow.
void readsNumbers()
{
    const std::vector<Reading> rows = {
        {"exponent", "1e2", 100.0},
        {"exponent, signed", "25E-1", 2.5},
        {"exponent without digits", "4e", 4.0},
        {"exponent sign without digits", "4e-", 4.0},
        {"blanks inside", " 1 2 . 5 ", 12.5},
        {"second point ends it", "1.2.3", 1.2},
        {"double sign", "--1", 0.0},
        {"too large", "1e999", Inf},
        {"too large, negative", "-1e999", -Inf},
        {"too small", "1e-999", 0.0},
        {"long mantissa", std::string(400, '9'), Inf},
        {"long fraction", "0." + std::string(400, '0') + "1", 0.0},
        {"saturated exponent", "1e99999999999999999999", Inf},
        {"a NUL ends it",
         std::string("4\0"
                     "2",
                     3),
         4.0},
    };
    // CHECK_EQ compares doubles exactly, infinities included, so every row's value must come out
    // bit for bit.
    core_test::forEachRow(rows, [](const Reading &r) { CHECK_EQ(readNumber(r.text), r.value); });
}

struct Rounding
{
    const char *name;
    double value;
    int expected;
};

// A half rounds to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Because 32767.5 rounds up to
// 32768, outside 16 bits, it has no answer. -32768.5 rounds to the even -32768, which still fits.
void roundsHalvesToEven()
{
    const std::vector<Rounding> rows = {
        {"2.5", 2.5, 2},
        {"3.5", 3.5, 4},
        {"-0.5", -0.5, 0},
        {"-1.5", -1.5, -2},
        {"4.49", 4.49, 4},
        {"largest", 32767.4, 32767},
        {"rounds past largest", 32767.5, NoAnswer},
        {"smallest, half to even", -32768.5, -32768},
        {"below smallest", -32769.0, NoAnswer},
        {"infinite", Inf, NoAnswer},
        {"not a number", std::nan(""), NoAnswer},
    };
    core_test::forEachRow(rows, [](const Rounding &r) {
        const auto rounded = roundToInt16(r.value);
        // An empty optional becomes NoAnswer, so a row can expect rejection in the same int
        // column.
        CHECK_EQ(rounded ? int(*rounded) : NoAnswer, r.expected);
    });
}

void writesCounts()
{
    CHECK_EQ(int16Text(57), std::string("57"));
    CHECK_EQ(int16Text(100), std::string("100"));
    // The smallest 16-bit value is written with its sign.
    CHECK_EQ(int16Text(-32768), std::string("-32768"));
}

} // namespace

int main()
{
    return core_test::runTests({{"reads numbers", readsNumbers},
                                {"rounds halves to even", roundsHalvesToEven},
                                {"writes counts", writesCounts}});
}
