// SPDX-FileCopyrightText: The Punktblick authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "continued_wait.h"

#include "clock.h"

#include <cmath>
#include <limits>
#include <utility>

void ContinuedWait::after(double deadline, std::function<void()> then)
{
    if (cancelled_)
        return;
    pending_.push_back({deadline, std::move(then)});
    armInnermost();
}

void ContinuedWait::afterShown(double length, std::function<void()> then)
{
    if (cancelled_)
        return;
    // The serial lets the frame's answer find this wait again, since waits may be pushed or popped
    // before the frame comes; until then the infinite deadline keeps it from ending.
    const unsigned serial = ++serial_;
    pending_.push_back({std::numeric_limits<double>::infinity(), std::move(then), serial});
    armInnermost();
    clock_.whenShown(frames_, [this, serial, length](double shownAt) {
        for (Pending &p : pending_) {
            if (p.serial == serial) {
                p.deadline = shownAt + length;
                // Only the innermost wait holds an alarm; an outer one's deadline is checked when
                // the waits inside it end.
                if (&p == &pending_.back())
                    armInnermost();
                return;
            }
        }
    });
}

void ContinuedWait::cancelAll()
{
    cancelled_ = true;
    pending_.clear();
    // Dropping the tokens silences every alarm and frame answer already handed to the clock.
    alarm_.reset();
    frames_.reset();
}

void ContinuedWait::armInnermost()
{
    alarm_.reset();
    // An innermost wait still waiting for its frame sets no alarm, and the waits outside it wait
    // behind it.
    if (pending_.empty() || std::isinf(pending_.back().deadline))
        return;
    alarm_ = std::make_shared<char>();
    clock_.alarm(pending_.back().deadline, alarm_, [this] { resume(); });
}

void ContinuedWait::resume()
{
    while (!cancelled_ && !pending_.empty() && pending_.back().deadline <= clock_.seconds()) {
        // Moved out before popping, as the continuation may push new waits onto the vector.
        std::function<void()> then = std::move(pending_.back().then);
        pending_.pop_back();
        const std::size_t outer = pending_.size();
        then();
        // A continuation that began a wait of its own is now the innermost one.
        if (pending_.size() > outer)
            return;
    }
    if (!cancelled_)
        armInnermost();
}
