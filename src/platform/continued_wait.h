// SPDX-FileCopyrightText: The Punktblick authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "wait.h"

#include <functional>
#include <memory>
#include <vector>

class Clock;

// The wait of a window system whose handlers must return before anything is drawn, as a browser's
// page: after() returns at once and its continuation runs later from the clock's alarm. Waits
// under way form a stack; only the innermost can end, and one whose deadline passed while an
// inner one ran ends right after it, with no event between them, as nested event loops would
// unwind.
class ContinuedWait final : public Wait
{
public:
    explicit ContinuedWait(Clock &clock) : clock_(clock) {}
    ContinuedWait(const ContinuedWait &) = delete;
    ContinuedWait &operator=(const ContinuedWait &) = delete;

    void after(double deadline, std::function<void()> then) override;
    void afterShown(double length, std::function<void()> then) override;
    void cancelAll() override;

private:
    struct Pending
    {
        double deadline; // infinite until the frame that begins it is known
        std::function<void()> then;
        unsigned serial = 0;
    };
    void armInnermost();
    void resume();

    Clock &clock_;
    // Waits under way, the innermost last.
    std::vector<Pending> pending_;
    // The innermost wait's alarm rings only while this lives; replacing it cancels the alarm.
    std::shared_ptr<const void> alarm_;
    // Frames asked for are answered only while this lives.
    std::shared_ptr<const void> frames_ = std::make_shared<char>();
    unsigned serial_ = 0;
    bool cancelled_ = false;
};
