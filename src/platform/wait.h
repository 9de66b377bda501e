// SPDX-FileCopyrightText: The Punktblick authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>

// How a handler waits for a moment on the clock while the window keeps serving its events, so
// that it repaints and answers clicks. Waits nest: an event served during one wait may begin
// another, and the outer wait ends only after the inner one has, at once if its own deadline
// passed meanwhile. Whether the handler itself returns meanwhile is the implementation's affair
// (a nested event loop does not return, a continued wait does); the window sees the same effects
// in the same order.
class Wait
{
public:
    virtual ~Wait() = default;

    // Calls `then` once the clock has reached `deadline` and every wait begun meanwhile has
    // ended; never once the waits are cancelled.
    virtual void after(double deadline, std::function<void()> then) = 0;

    // As after(), with the deadline `length` seconds after the first frame that shows the window
    // as it is now: what a person sees lasts the length, however late the frame comes.
    virtual void afterShown(double length, std::function<void()> then) = 0;

    // Ends every wait under way without its continuation and refuses new ones: the window is
    // closing, and no handler may touch it again.
    virtual void cancelAll() = 0;
};
