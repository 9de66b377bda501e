// SPDX-FileCopyrightText: The Punktblick authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "clock.h"

// The clock of a Qt front end: the system's steady clock, with alarms from Qt's timers.
class SteadyClock final : public Clock
{
public:
    double seconds() const override;
    void alarm(double at, Token token, std::function<void()> ring) override;

private:
    // Waits up to this long are left to one timer; longer ones are split.
    static constexpr double ShortWaitMs = 50;
};
