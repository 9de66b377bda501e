// SPDX-FileCopyrightText: The Punktblick authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The portable core's tests are plain C++, so that they build and run wherever the core does,
// with no Qt at all. A test is a function; CHECK and CHECK_EQ report a failure with its place and
// go on. A table's rows each carry a name, which a failure names too. runTests() ends with the
// line test runners read: "N passed, N failed".

#include <cstdio>
#include <initializer_list>
#include <sstream>
#include <string>
#include <type_traits>

namespace core_test {

struct Progress
{
    const char *test = "";
    const char *row = nullptr;
    int failures = 0;
};

inline Progress &progress()
{
    static Progress p;
    return p;
}

template <typename T> std::string shown(const T &value)
{
    std::ostringstream out;
    if constexpr (std::is_convertible_v<T, std::string_view>) {
        out << '"' << std::string_view(value) << '"';
    } else if constexpr (requires { value.begin(); }) {
        out << '\n';
        for (const auto &item : value)
            out << "      " << shown(item) << '\n';
    } else if constexpr (std::is_integral_v<T>) {
        out << static_cast<long long>(value);
    } else {
        out << value;
    }
    return out.str();
}

inline void fail(const char *file, int line, const std::string &what)
{
    Progress &p = progress();
    ++p.failures;
    std::printf("FAIL! %s%s%s: %s\n   at %s:%d\n", p.test, p.row ? " / " : "", p.row ? p.row : "",
                what.c_str(), file, line);
}

template <typename A, typename E>
void checkEqual(const A &actual, const E &expected, const char *expression, const char *file,
                int line)
{
    if (!(actual == expected))
        fail(file, line,
             std::string(expression) + "\n   actual: " + shown(actual) +
                 "\n   expected: " + shown(expected));
}

// Runs `check` for every row of `rows`, each under its name.
template <typename Rows, typename Check> void forEachRow(const Rows &rows, Check check)
{
    for (const auto &row : rows) {
        progress().row = row.name;
        check(row);
    }
    progress().row = nullptr;
}

struct Test
{
    const char *name;
    void (*run)();
};

inline int runTests(std::initializer_list<Test> tests)
{
    int passed = 0;
    int failed = 0;
    for (const Test &test : tests) {
        progress().test = test.name;
        const int before = progress().failures;
        test.run();
        (progress().failures == before ? passed : failed) += 1;
    }
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}

} // namespace core_test

#define CHECK(condition) ((condition) ? void() : core_test::fail(__FILE__, __LINE__, #condition))
#define CHECK_EQ(actual, expected)                                                                 \
    core_test::checkEqual((actual), (expected), #actual, __FILE__, __LINE__)
