// SPDX-FileCopyrightText: The Punktblick authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "page_clock.h"

#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <memory>
#include <utility>

namespace {

// Waits for the frame that an alarm rings in this long ahead: time for a slow frame rate and a
// late timer.
constexpr double FrameLeadMs = 50;

struct Alarm
{
    double atMs;
    Clock::Token token;
    std::function<void()> ring;
};

void ringInFrame(Alarm *alarm);

EM_BOOL frameBegun(double frameMs, void *data)
{
    auto *alarm = static_cast<Alarm *>(data);
    if (alarm->token.expired()) {
        delete alarm;
        return EM_FALSE;
    }
    if (frameMs < alarm->atMs) {
        ringInFrame(alarm);
        return EM_FALSE;
    }
    const std::unique_ptr<Alarm> rung(alarm);
    rung->ring();
    return EM_FALSE;
}

void ringInFrame(Alarm *alarm)
{
    emscripten_request_animation_frame(frameBegun, alarm);
}

struct Frame
{
    Clock::Token token;
    std::function<void(double)> shown;
    double changedMs; // when the change to be shown was made
};

// A browser may draw a frame after input came in under the time of the frame before (Firefox
// does): counted from that time, a display would be cut short. The frame that shows a change is
// taken to be the first that began after it; where the browser began a frame before the input
// and drew the change in it (Chromium does), that counts a display a frame longer, never
// shorter.
EM_BOOL frameShown(double frameMs, void *data)
{
    auto *frame = static_cast<Frame *>(data);
    if (frame->token.expired()) {
        delete frame;
        return EM_FALSE;
    }
    if (frameMs < frame->changedMs) {
        emscripten_request_animation_frame(frameShown, frame);
        return EM_FALSE;
    }
    const std::unique_ptr<Frame> shown(frame);
    shown->shown(frameMs / 1000.0);
    return EM_FALSE;
}

} // namespace

double PageClock::seconds() const
{
    return emscripten_get_now() / 1000.0;
}

void PageClock::alarm(double at, Token token, std::function<void()> ring)
{
    // What the page changes shows with its next frame. The alarm rings in the first frame that
    // begins at `at` or after, from its animation callback, so that a change it brings is never
    // shown by a frame that began before the moment. Until shortly before, a timer waits: frames
    // the page does not need cost a tablet's battery.
    auto *alarm = new Alarm{at * 1000.0, std::move(token), std::move(ring)};
    const double waitMs = alarm->atMs - emscripten_get_now() - FrameLeadMs;
    if (waitMs <= 0) {
        ringInFrame(alarm);
        return;
    }
    emscripten_set_timeout([](void *data) { ringInFrame(static_cast<Alarm *>(data)); }, waitMs,
                           alarm);
}

void PageClock::whenShown(Token token, std::function<void(double)> shown)
{
    emscripten_request_animation_frame(
        frameShown, new Frame{std::move(token), std::move(shown), emscripten_get_now()});
}
