// SPDX-FileCopyrightText: The Punktblick authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "start_steps.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstddef>
#include <memory>
#include <utility>

namespace {

// A zero timer is a task of the browser's own: whatever the page has to do meanwhile (a tap, a
// frame) comes in between.
void runFrom(std::shared_ptr<std::vector<std::function<void()>>> steps, std::size_t next)
{
    if (next == steps->size())
        return;
    QTimer::singleShot(0, QCoreApplication::instance(), [steps, next] {
        (*steps)[next]();
        runFrom(steps, next + 1);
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
    runFrom(std::make_shared<std::vector<std::function<void()>>>(std::move(steps)), 0);
}
