// SPDX-FileCopyrightText: The Punktblick authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "trial/window_operations.h"
#include "window/design.h"

#include <array>

class Trial;

// The window `Form1` in a page, made of the browser's own elements: buttons, a text field, a
// group of radio buttons, and the cells in a table. The browser draws, focuses, types and reads
// them to assistive technology itself; this only makes them, hands their events to the trial and
// offers the trial its operations.
class ElementWindow final : public WindowOperations
{
public:
    // Makes the window's elements in the page's element #window, with their places, captions and
    // colours, as a new window shows them.
    ElementWindow();
    ~ElementWindow() override;
    ElementWindow(const ElementWindow &) = delete;
    ElementWindow &operator=(const ElementWindow &) = delete;

    // From now on the page's events go to `trial`, which must outlive them.
    void deliverEventsTo(Trial &trial);

    void setEnabled(Button button, bool enabled) override;
    std::string text() const override;
    void setText(std::string_view text) override;
    void setCaption(Label label, std::string_view caption) override;
    void setTextColour(Label label, design::Rgb colour) override;
    void clearField() override;
    void lightFirst(std::int16_t count) override;
    void darkenFirst(std::int16_t count) override;

    // What the page's element `element` did: a click on a button, a level button selected.
    void handle(int element);

private:
    void paintFirst(int count, design::Rgb colour);

    std::array<int, 3> buttons_{};
    int answer_ = -1;
    std::array<int, 2> labels_{};
    std::array<int, 4> levels_{};
    std::array<int, design::CellCount> cells_{};
    // What each cell shows, so that only a change reaches the page.
    std::array<design::Rgb, design::CellCount> colours_{};
    Trial *trial_ = nullptr;
};
