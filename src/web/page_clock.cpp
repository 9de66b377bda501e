// SPDX-FileCopyrightText: The Punktblick authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "page_clock.h"

#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace {

template <typename Function> struct Request
{
    Clock::Token token;
    Function call;
};

} // namespace

double PageClock::seconds() const
{
    return emscripten_get_now() / 1000.0;
}

void PageClock::alarm(double at, Token token, std::function<void()> ring)
{
    // Rounded up to whole milliseconds: a timer may ring late, never early. If it still rings a
    // hair early, the wait finds its deadline not reached and sets another.
    const double ms = std::max(0.0, std::ceil((at - seconds()) * 1000.0));
    using Alarm = Request<std::function<void()>>;
    emscripten_set_timeout(
        [](void *data) {
            const std::unique_ptr<Alarm> alarm(static_cast<Alarm *>(data));
            if (!alarm->token.expired())
                alarm->call();
        },
        ms, new Alarm{std::move(token), std::move(ring)});
}

void PageClock::whenShown(Token token, std::function<void(double)> shown)
{
    using Frame = Request<std::function<void(double)>>;
    emscripten_request_animation_frame(
        [](double frameMs, void *data) -> EM_BOOL {
            const std::unique_ptr<Frame> frame(static_cast<Frame *>(data));
            if (!frame->token.expired())
                frame->call(frameMs / 1000.0);
            return EM_FALSE;
        },
        new Frame{std::move(token), std::move(shown)});
}
