// SPDX-FileCopyrightText: The Punktblick authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "steady_clock.h"

#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

double SteadyClock::seconds() const
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void SteadyClock::alarm(double at, Token token, std::function<void()> ring)
{
    // A timer with no object to cancel it: it stays armed, and rings nothing once the token has
    // gone.
    const auto after = [&token, &ring](int ms) {
        QTimer::singleShot(ms, Qt::PreciseTimer, [token, ring = std::move(ring)] {
            if (!token.expired())
                ring();
        });
    };
    const double remainingMs = (at - seconds()) * 1000.0;
    if (remainingMs <= 0) {
        after(0);
        return;
    }
    // Qt's precise timers run about 0.1 % slow: a four-second timer wakes some 4 ms late. A long
    // wait therefore wakes a little early and sets a new alarm for the rest; the last stretch is
    // short, so its error is tiny. It is rounded up to whole milliseconds, so the alarm may ring
    // a little late but never early, and a display is never cut short.
    if (remainingMs > ShortWaitMs) {
        const double earlyMs =
            std::min(remainingMs * 0.99, double(std::numeric_limits<int>::max()));
        ring = [this, at, token, ring = std::move(ring)]() mutable {
            alarm(at, token, std::move(ring));
        };
        after(static_cast<int>(earlyMs));
        return;
    }
    after(static_cast<int>(std::ceil(remainingMs)));
}
