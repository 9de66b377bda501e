// SPDX-FileCopyrightText: The Punktblick authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "display.h"

#include <functional>
#include <vector>

// Runs the program's start in steps, in their order. A page answers nothing while a step runs,
// and a slow tablet's start takes long: in a browser each step therefore runs in a task of its
// own, once the event loop runs, and the browser has its thread back between two steps.
// Elsewhere they run at once, one after the other, before this returns.
class StartSteps
{
public:
    enum class Mode {
        AtOnce, // all of them before run() returns
        Tasks,  // each from the event loop, one task after the other
    };
    // The one this platform wants.
    static constexpr Mode platformMode()
    {
        return hostWindowSystem() == WindowSystem::Browser ? Mode::Tasks : Mode::AtOnce;
    }

    // A step may run steps of its own, which come right after it: a step that makes a window
    // can so add a step for each of the window's controls.
    static void run(std::vector<std::function<void()>> steps, Mode mode = platformMode());
};
