// SPDX-FileCopyrightText: The Punktblick authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "steady_clock.h"

#include <QTimer>

#if defined(__EMSCRIPTEN__)
#include <QCoreApplication>
#include <QEvent>

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <memory>
#endif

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

#if defined(__EMSCRIPTEN__)
void SteadyClock::whenShown(Token token, std::function<void(double)> shown)
{
    // Painting waits for a posted event, and the paint asks the browser for the frame that shows
    // it. Painting now puts that request first, so a frame asked for next is the same frame, and
    // its time (when the browser began it, the same for every callback in it) is the time the
    // window showed what it holds now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    struct Request
    {
        Token token;
        std::function<void(double)> shown;
        double offset; // from the page's clock to ours, in seconds
    };
    auto *request = new Request{token, std::move(shown), seconds() - emscripten_get_now() / 1000.0};
    emscripten_request_animation_frame(
        [](double frameMs, void *data) -> EM_BOOL {
            const std::unique_ptr<Request> request(static_cast<Request *>(data));
            if (!request->token.expired())
                request->shown(frameMs / 1000.0 + request->offset);
            return EM_FALSE;
        },
        request);
}
#endif
