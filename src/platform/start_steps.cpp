// SPDX-FileCopyrightText: The Punktblick authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "start_steps.h"

#include <QCoreApplication>
#include <QTimer>

#include <deque>
#include <iterator>
#include <utility>

namespace {

// The steps still to come, in their order; a chain of tasks runs them while there are any.
std::deque<std::function<void()>> &pending()
{
    static std::deque<std::function<void()>> steps;
    return steps;
}

bool chainRuns = false;

// A zero timer is a task of the browser's own: whatever the page has to do meanwhile (a tap, a
// frame) comes in between.
void runNext()
{
    if (pending().empty()) {
        chainRuns = false;
        return;
    }
    chainRuns = true;
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        const std::function<void()> step = std::move(pending().front());
        pending().pop_front();
        step();
        runNext();
    });
}

} // namespace

void StartSteps::run(std::vector<std::function<void()>> steps, Mode mode)
{
    if (mode == Mode::AtOnce) {
        for (const auto &step : steps)
            step();
        return;
    }
    // Ahead of those still to come: steps that a step runs follow it, as they would at once.
    pending().insert(pending().begin(), std::make_move_iterator(steps.begin()),
                     std::make_move_iterator(steps.end()));
    if (!chainRuns)
        runNext();
}
