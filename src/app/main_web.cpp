// SPDX-FileCopyrightText: The Punktblick authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The page's start: the window made of the browser's elements, the trial on it, and back to the
// browser. From then on the page's events call the trial, and its displays are continued from
// the browser's timers and frames: a page's handler cannot wait where it stands.

#include "platform/continued_wait.h"
#include "platform/random_source.h"
#include "trial/trial.h"
#include "web/element_window.h"
#include "web/page_clock.h"

int main()
{
    // They live as long as the page: main returns, the runtime stays.
    static PageClock clock;
    static ClockSeededRandom random;
    static ContinuedWait wait(clock);
    static ElementWindow window;
    static Trial trial(window, random, wait);
    window.deliverEventsTo(trial);
    trial.load();
    return 0;
}
