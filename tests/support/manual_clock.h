// SPDX-FileCopyrightText: The Punktblick authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/clock.h"

#include <utility>
#include <vector>

// A clock that moves only when a test says so. Alarms ring the moment advance() reaches them,
// so timed displays end exactly when the test decides; one set for a moment already past rings
// at the next advance(), as a timer of 0 ms rings at the event loop's next turn.
class ManualClock final : public Clock
{
public:
    explicit ManualClock(double start = 1000.0) : now_(start) {}

    double seconds() const override { return now_; }

    void alarm(double at, Token token, std::function<void()> ring) override
    {
        alarms_.push_back({at, std::move(token), std::move(ring)});
    }

    // With frames held, the window shows a change only at the next showFrame(), as a browser's
    // page does at its next animation frame; else at once, as the desktop does.
    void whenShown(Token token, std::function<void(double)> shown) override
    {
        if (!holdFrames) {
            shown(now_);
            return;
        }
        frames_.push_back({std::move(token), std::move(shown)});
    }

    void showFrame()
    {
        std::vector<Frame> waiting = std::move(frames_);
        frames_.clear();
        for (Frame &f : waiting) {
            if (!f.token.expired())
                f.shown(now_);
        }
    }

    bool holdFrames = false;

    void advance(double seconds)
    {
        now_ += seconds;
        std::vector<Alarm> due;
        std::vector<Alarm> later;
        for (Alarm &a : alarms_) {
            if (!a.token.expired())
                (a.at <= now_ ? due : later).push_back(std::move(a));
        }
        alarms_ = std::move(later);
        for (Alarm &a : due) {
            if (!a.token.expired())
                a.ring();
        }
    }

    int pendingAlarms() const
    {
        int live = 0;
        for (const Alarm &a : alarms_)
            live += a.token.expired() ? 0 : 1;
        return live;
    }

private:
    struct Alarm
    {
        double at;
        Token token;
        std::function<void()> ring;
    };
    struct Frame
    {
        Token token;
        std::function<void(double)> shown;
    };

    double now_;
    std::vector<Alarm> alarms_;
    std::vector<Frame> frames_;
};
