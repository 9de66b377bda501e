// SPDX-FileCopyrightText: The Punktblick authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "element_window.h"

#include "trial/trial.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

// The page's side, src/web/elements.js.
extern "C" {
int pb_make(int kind, int left, int top, int width, int height, const char *caption, int row);
void pb_enable(int element, int enabled);
void pb_check(int element);
void pb_limit(int element, int characters);
void pb_set_text(int element, const char *text);
int pb_text_size(int element);
void pb_read_text(int element, char *buffer, int size);
void pb_colour(int element, int background, int text);
void pb_window(int width, int height, int background);
void pb_design(const char *name, const char *value);
void pb_describe(int element, const char *description);
void pb_ready();
}

namespace {

enum Kind { PushButton, AnswerField, ResultLabel, GroupBox, LevelButton, Cell };

// The one window whose elements the page's events name.
ElementWindow *eventWindow = nullptr;

// Turns the twip rectangle into pixels and copies the caption into a string, so the page gets a
// NUL-ended text; the number returned is the one by which later calls and punktblick_event name
// the element.
int make(Kind kind, design::TwipRect twips, std::string_view caption, int row = 0)
{
    const design::PixelRect r = design::pixels(twips);
    const std::string text(caption);
    return pb_make(kind, r.left, r.top, r.width, r.height, text.c_str(), row);
}

int colour(design::Rgb rgb)
{
    return static_cast<int>(rgb);
}

void describe(int element, std::string_view description)
{
    pb_describe(element, std::string(description).c_str());
}

// Keeps only the low 24 bits and prints them as six hex digits: '#', six digits and the
// terminating NUL fill the eight bytes exactly, so 0x1a2b3c becomes "#1a2b3c".
std::string cssColour(design::Rgb rgb)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(rgb) & 0xffffffu);
    return text;
}

// The page takes lengths as CSS text, so twips become pixels with "px" appended.
void designPixels(const char *name, int twips)
{
    pb_design(name, (std::to_string(design::pixels(twips)) + "px").c_str());
}

} // namespace

// Every event of the page's window, by the number of the element it happened to.
extern "C" EMSCRIPTEN_KEEPALIVE void punktblick_event(int element)
{
    // Events that come before any window exists, or after the last one is gone, are dropped.
    if (eventWindow)
        eventWindow->handle(element);
}

ElementWindow::ElementWindow()
{
    // The newest window takes the page's events from the start, before any element exists to send
    // one.
    eventWindow = this;
    std::string families;
    // Each family is quoted and followed by a comma, with sans-serif last as the fallback:
    // families A and B give "\"A\", \"B\", sans-serif".
    for (const char *family : design::ResultFontFamilies)
        families += '"' + std::string(family) + "\", ";
    pb_design("result-face", (families + "sans-serif").c_str());
    pb_design("result-size", (std::to_string(design::ResultFontPoints) + "pt").c_str());
    designPixels("title-indent", design::FrameTitleIndent);
    designPixels("title-gap", design::FrameTitleGap);
    designPixels("focus-margin", design::CellFocusMargin);
    pb_design("untouched-cell", cssColour(design::UntouchedCell).c_str());
    pb_window(design::pixels(design::ClientWidth), design::pixels(design::ClientHeight),
              colour(design::WindowColour));

    // In the keyboard's order: the cells in reading order, Start, Stop, the levels, the answer,
    // OK; the labels take no focus.
    for (int i = 0; i < design::CellCount; ++i) {
        const auto index = static_cast<std::size_t>(i);
        // Cell names count from 1. The row is the integer quotient of the index by CellsPerRow, so
        // the first CellsPerRow cells form row 0, and so on.
        cells_[index] =
            make(Cell, design::cell(i), std::string(design::CellName) + ' ' + std::to_string(i + 1),
                 i / design::CellsPerRow);
        colours_[index] = design::UntouchedCell;
    }
    // Untouched from the page's style: one colour set instead of a hundred.
    paintFirst(1, design::DarkCell);
    buttons_[0] = make(PushButton, design::StartButton, design::StartCaption);
    buttons_[1] = make(PushButton, design::StopButton, design::StopCaption);
    const int group = make(GroupBox, design::LevelFrame, design::LevelCaption);
    pb_colour(group, colour(design::WindowColour), 0);
    for (int level = 1; level <= 4; ++level)
        levels_[static_cast<std::size_t>(level - 1)] =
            make(LevelButton, design::levelButton(level), std::to_string(level));
    // Level 1 starts checked, as Trial::load starts at level 1.
    pb_check(levels_[0]);
    answer_ = make(AnswerField, design::AnswerField, design::AnswerName);
    describe(answer_, design::AnswerDescription);
    pb_limit(answer_, design::AnswerLength);
    buttons_[2] = make(PushButton, design::OkButton, design::OkCaption);
    labels_[0] = make(ResultLabel, design::VerdictLabel, design::VerdictName);
    pb_colour(labels_[0], colour(design::Black), colour(design::WrongVerdict));
    labels_[1] = make(ResultLabel, design::CountLabel, design::CountName);
    describe(labels_[1], design::CountDescription);
    pb_colour(labels_[1], colour(design::Black), colour(design::CountText));

    // Stop and OK stay off until the first Start, and a front end calls handlers only for enabled
    // buttons.
    setEnabled(Button::cmd_stop, false);
    setEnabled(Button::cmd_OK, false);
    // Called once every element has been made and set.
    pb_ready();
}

ElementWindow::~ElementWindow()
{
    // Only the window that still holds the events clears them, so destroying an older window
    // leaves a newer one receiving events.
    if (eventWindow == this)
        eventWindow = nullptr;
}

void ElementWindow::deliverEventsTo(Trial &trial)
{
    trial_ = &trial;
}

void ElementWindow::handle(int element)
{
    // Events before deliverEventsTo has run reach no trial and are ignored.
    if (!trial_)
        return;
    // buttons_ was filled as Start, Stop, OK, the order of the Button enum, which setEnabled
    // relies on when it casts a Button to an index.
    if (element == buttons_[0])
        trial_->start();
    else if (element == buttons_[1])
        trial_->stop();
    else if (element == buttons_[2])
        trial_->check();
    // Level button index i selects level i + 1.
    for (std::size_t i = 0; i < levels_.size(); ++i) {
        if (element == levels_[i])
            trial_->selectLevel(static_cast<int>(i) + 1);
    }
}

void ElementWindow::setEnabled(Button button, bool enabled)
{
    pb_enable(buttons_[static_cast<std::size_t>(button)], enabled);
}

std::string ElementWindow::text() const
{
    // The page is asked for the size first. The result is read up to the first NUL byte in the
    // buffer.
    const int size = pb_text_size(answer_);
    std::vector<char> buffer(static_cast<std::size_t>(size));
    pb_read_text(answer_, buffer.data(), size);
    return buffer.data();
}

void ElementWindow::setText(std::string_view text)
{
    pb_set_text(answer_, std::string(text).c_str());
}

void ElementWindow::setCaption(Label label, std::string_view caption)
{
    // labels_[0] is the verdict and labels_[1] the count, the order of lbl_richtig and lbl_Zahl.
    pb_set_text(labels_[static_cast<std::size_t>(label)], std::string(caption).c_str());
}

void ElementWindow::setTextColour(Label label, design::Rgb rgb)
{
    pb_colour(labels_[static_cast<std::size_t>(label)], 0, colour(rgb));
}

void ElementWindow::clearField()
{
    // Darkens the whole field, so a cell lit by any earlier Start goes dark.
    paintFirst(design::CellCount, design::DarkCell);
}

void ElementWindow::lightFirst(std::int16_t count)
{
    paintFirst(count, design::LitCell);
}

void ElementWindow::darkenFirst(std::int16_t count)
{
    paintFirst(count, design::DarkCell);
}

void ElementWindow::paintFirst(int count, design::Rgb rgb)
{
    // A count above CellCount stops at the field's end, and a count of 0 or less leaves the loop
    // empty: with a count of -3, last is -3 and no cell is touched.
    const int last = std::min(count, design::CellCount);
    for (int i = 0; i < last; ++i) {
        const auto index = static_cast<std::size_t>(i);
        // Cells already showing the colour are skipped, so darkening after a clear sends nothing
        // to the page.
        if (colours_[index] == rgb)
            continue;
        colours_[index] = rgb;
        pb_colour(cells_[index], colour(rgb), 0);
    }
}
