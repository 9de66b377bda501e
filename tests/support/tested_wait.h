// SPDX-FileCopyrightText: The Punktblick authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The wait a test build runs with, and how it runs a user's events one after the other. The
// portable build takes the continued wait, which needs no Qt; the build with
// PUNKTBLICK_NESTED_WAITS takes the desktop's nested one, inside an application's event loop.

#include "support/core_test.h"

#include <functional>
#include <initializer_list>
#include <vector>

#if defined(PUNKTBLICK_NESTED_WAITS)
#include "platform/nested_wait.h"
#include "support/script.h"

#include <QCoreApplication>

using TestedWait = NestedWait;

// Each event is posted before the one before it runs, so that an event that opens a wait leaves
// the next one to run inside it, as a user's next click would. False when they had not all
// returned after ten seconds; `close` must then end every wait.
inline bool runEvents(const std::vector<std::function<void()>> &events,
                      const std::function<void()> &close)
{
    Script script;
    for (const auto &event : events)
        script.then(event);
    return script.run(close);
}

inline int runTestsWithWait(int argc, char *argv[], std::initializer_list<core_test::Test> tests)
{
    QCoreApplication app(argc, argv);
    return core_test::runTests(tests);
}
#else
#include "platform/continued_wait.h"

using TestedWait = ContinuedWait;

// A continued wait returns at once: each event simply follows the one before.
inline bool runEvents(const std::vector<std::function<void()>> &events,
                      const std::function<void()> &)
{
    for (const auto &event : events)
        event();
    return true;
}

inline int runTestsWithWait(int, char *[], std::initializer_list<core_test::Test> tests)
{
    return core_test::runTests(tests);
}
#endif
