// SPDX-FileCopyrightText: The Punktblick authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "trial.h"

#include "answer_check.h"
#include "platform/random_source.h"
#include "platform/wait.h"
#include "window_operations.h"

#include <algorithm>
#include <cmath>

using Button = WindowOperations::Button;
using Label = WindowOperations::Label;

int displaySeconds(int level)
{
    switch (level) {
    case 2:
        return 4;
    case 3:
        return 2;
    case 4:
        return 1;
    default:
        return 0;
    }
}

std::int16_t drawCount(float unit)
{
    // Clamped so that even a faulty random source cannot make the cell loops leave the field.
    const double count = std::floor(static_cast<double>(unit) * 100.0) + 1.0;
    return static_cast<std::int16_t>(std::clamp(count, 1.0, 100.0));
}

void Trial::load()
{
    random_.seedFromClock();
    state_.int_Stufe = 1;
}

void Trial::selectLevel(int level)
{
    state_.int_Stufe = static_cast<std::int16_t>(level);
}

void Trial::start()
{
    window_.clearField();
    window_.setCaption(Label::lbl_richtig, {});
    window_.setCaption(Label::lbl_Zahl, {});
    window_.setText({});

    state_.int_Anzahl = drawCount(random_.next());
    window_.lightFirst(state_.int_Anzahl);

    if (state_.int_Stufe == 1) {
        window_.setEnabled(Button::cmd_start, false);
        window_.setEnabled(Button::cmd_stop, true);
        window_.setEnabled(Button::cmd_OK, true);
        return;
    }
    // A Start served during the display may have lit other cells: its end darkens those that are
    // lit then.
    wait_.afterShown(displaySeconds(state_.int_Stufe), [this] {
        window_.darkenFirst(state_.int_Anzahl);
        window_.setEnabled(Button::cmd_OK, true);
    });
}

void Trial::stop()
{
    window_.darkenFirst(state_.int_Anzahl);
    window_.setEnabled(Button::cmd_start, true);
    window_.setEnabled(Button::cmd_stop, false);
}

void Trial::check()
{
    checkAnswer(window_, state_);
}

void Trial::windowClosing()
{
    wait_.cancelAll();
}
