// SPDX-FileCopyrightText: The Punktblick authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "wait.h"

#include <functional>
#include <vector>

class Clock;
class QEventLoop;

// The desktop's wait: a local event loop inside the handler, which serves the window's events
// and lets the process sleep between them until the deadline. An event served in it may begin a
// wait of its own, whose loop runs inside this one; the outer loop goes on when it has returned.
class NestedWait final : public Wait
{
public:
    explicit NestedWait(Clock &clock) : clock_(clock) {}
    NestedWait(const NestedWait &) = delete;
    NestedWait &operator=(const NestedWait &) = delete;

    void after(double deadline, std::function<void()> then) override;
    // A desktop window system draws a handler's changes while the handler waits where it stands,
    // so the length counts from now.
    void afterShown(double length, std::function<void()> then) override;
    void cancelAll() override;

private:
    // False when the waits were cancelled meanwhile.
    bool serveEventsUntil(double deadline);

    Clock &clock_;
    std::vector<QEventLoop *> loops_;
    bool cancelled_ = false;
};
