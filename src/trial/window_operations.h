// SPDX-FileCopyrightText: The Punktblick authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "window/design.h"

#include <cstdint>
#include <string>
#include <string_view>

// What the trial may do to the window, and nothing more: every front end's window offers these,
// each in its own toolkit, and the trial reaches the window through them alone. A change holds at
// once and shows with the window's next repaint. Whatever else a front end does with a change (a
// screen reader told of a new result) it does behind the same operation.
class WindowOperations
{
public:
    enum class Button { cmd_start, cmd_stop, cmd_OK };
    enum class Label { lbl_richtig, lbl_Zahl };

    virtual ~WindowOperations() = default;

    virtual void setEnabled(Button button, bool enabled) = 0;

    // The text of txt_Eingabe, in UTF-8.
    virtual std::string text() const = 0;
    virtual void setText(std::string_view text) = 0;

    virtual void setCaption(Label label, std::string_view caption) = 0;
    virtual void setTextColour(Label label, design::Rgb colour) = 0;

    // The cell field, Picture1. Each goes through the cells in ascending order; a count of 0 or
    // less touches none, one above the field's size stops at its end.
    virtual void clearField() = 0;
    virtual void lightFirst(std::int16_t count) = 0;
    virtual void darkenFirst(std::int16_t count) = 0;
};
