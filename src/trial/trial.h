// SPDX-FileCopyrightText: The Punktblick authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "trial_state.h"

#include <cstdint>

class RandomSource;
class Wait;
class WindowOperations;

// How many seconds a level shows its cells; 0 for level 1, whose cells stay until Stop.
int displaySeconds(int level);

// The count of cells for a random value in [0, 1): 1 to 100, each equally likely.
std::int16_t drawCount(float unit);

// The exercise: the window's events come in as calls, one at a time, and the trial answers them
// through the window's operations. A front end calls a button's handler only while the button is
// enabled.
class Trial
{
public:
    Trial(WindowOperations &window, RandomSource &random, Wait &wait)
        : window_(window), random_(random), wait_(wait)
    {}
    Trial(const Trial &) = delete;
    Trial &operator=(const Trial &) = delete;

    // Once, before the window is first shown.
    void load();

    void selectLevel(int level);
    void start();
    void stop();
    void check();

    // The window is going: a display under way ends without touching it again.
    void windowClosing();

    const TrialState &state() const { return state_; }

private:
    WindowOperations &window_;
    RandomSource &random_;
    Wait &wait_;
    TrialState state_;
};
