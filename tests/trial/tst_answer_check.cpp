// SPDX-FileCopyrightText: The Punktblick authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/core_test.h"
#include "trial/answer_check.h"

#include <clocale>
#include <limits>
#include <string>
#include <vector>

namespace {

// This value stands for an empty result from answerFromText, so one integer column can hold both
// outcomes.
constexpr int NoAnswer = std::numeric_limits<int>::min();

struct Typed
{
    const char *name;
    std::string text; // UTF-8, as the window gives it
    int answer;
};

// The rows show that halves round to even (4.5 gives 4, 5.5 gives 6), that reading stops at the
// first character that cannot continue a number, and that text with no number gives 0. The only
// empty result is an exponent whose value does not fit in 16 bits.
const std::vector<Typed> TypedAnswers = {
    {"plain", "42", 42},
    {"largest count", "100", 100},
    {"half down to even", "4.5", 4},
    {"half up to even", "5.5", 6},
    {"2.5", "2.5", 2},
    {"-.5", "-.5", 0},
    {"leading blanks", "  7", 7},
    {"blank inside", "4 2", 42},
    {"plus", "+42", 42},
    {"minus", "-42", -42},
    {"leading point", ".9", 1},
    {"trailing point", "42.", 42},
    {"decimal comma ends the number", "4,5", 4},
    {"letters after digits", "12a", 12},
    {"letters first", "a12", 0},
    {"empty", "", 0},
    {"only blanks", "   ", 0},
    {"lone sign", "-", 0},
    {"lone point", ".", 0},
    {"punctuation", "!?#", 0},
    {"Arabic-Indic digits", "\u0664\u0662", 0},
    {"full-width digits", "\uFF14\uFF12", 0},
    {"superscript two", "\u00B2", 0},
    {"emoji", "\U0001F600", 0},
    {"control character",
     "\x01"
     "5",
     0},
    {"tab before", "\t9", 9},
    // The field's limit may cut a character in half.
    {"half a character", "4.\xF0\x9F", 4},
    {"exponent", "1e2", 100},
    {"exponent beyond 16 bits", "9e9", NoAnswer},
    {"negative exponent", "5e-", 5},
};

void readsTypedAnswers()
{
    core_test::forEachRow(TypedAnswers, [](const Typed &t) {
        const auto read = answerFromText(t.text);
        CHECK_EQ(read ? int(*read) : NoAnswer, t.answer);
    });
}

// A program's locale may write "4,5"; the typed point must still be a decimal point.
void readsTypedAnswersInGermanLocale()
{
    // setlocale returns null when the locale is not installed, so the test fails with a hint
    // instead of passing without having switched.
    const char *german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    if (!german) {
        CHECK(!"the de_DE.UTF-8 locale is missing: run the set-up (scripts/setup)");
        return;
    }
    // This confirms that the comma really is the decimal point, so that reading "4.5" as 4 in the
    // rows proves the typed point is read without regard to the locale.
    CHECK_EQ(std::localeconv()->decimal_point[0], ',');
    readsTypedAnswers();
    // Going back to "C" leaves the process as the other tests expect it.
    std::setlocale(LC_NUMERIC, "C");
}

} // namespace

int main()
{
    return core_test::runTests(
        {{"reads typed answers", readsTypedAnswers},
         {"reads typed answers in a German locale", readsTypedAnswersInGermanLocale}});
}
