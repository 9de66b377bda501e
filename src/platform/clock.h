// SPDX-FileCopyrightText: The Punktblick authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>
#include <memory>

// Elapsed time in seconds, and alarms on the same time line. Displays are measured with it;
// tests put a clock of their own in its place to drive time without sleeping.
//
// Whoever sets an alarm or asks for a frame keeps it alive with a token of its own (any shared
// object) and hands the clock a weak reference: once the token is gone, nothing rings, so a wait
// that ended early leaves nothing behind.
class Clock
{
public:
    using Token = std::weak_ptr<const void>;

    virtual ~Clock() = default;

    // Seconds since an arbitrary origin; never goes back, not even when the time of day does.
    virtual double seconds() const = 0;

    // Calls `ring` from the event loop once seconds() has reached `at`, while `token` lives.
    virtual void alarm(double at, Token token, std::function<void()> ring) = 0;

    // Calls `shown` with the time of the first frame that shows the window as it is now, while
    // `token` lives. Where the window system draws at once, that is now, and the call comes
    // before this returns; a browser draws only with its next animation frame.
    virtual void whenShown(Token token, std::function<void(double)> shown)
    {
        (void)token;
        shown(seconds());
    }
};
