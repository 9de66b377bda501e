// SPDX-FileCopyrightText: The Punktblick authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "trial/window_operations.h"

#include <cstdio>
#include <string>
#include <vector>

// A window that only writes down what is done to it, one line an operation, in order, and keeps
// what the trial may read back: the answer field's text and which buttons take clicks.
class RecordingWindow final : public WindowOperations
{
public:
    static const char *name(Button button)
    {
        switch (button) {
        case Button::cmd_start:
            return "cmd_start";
        case Button::cmd_stop:
            return "cmd_stop";
        case Button::cmd_OK:
            break;
        }
        return "cmd_OK";
    }
    static const char *name(Label label)
    {
        return label == Label::lbl_richtig ? "lbl_richtig" : "lbl_Zahl";
    }

    void setEnabled(Button button, bool enabled) override
    {
        enabled_[static_cast<int>(button)] = enabled;
        note(std::string(name(button)) + (enabled ? " enabled" : " disabled"));
    }
    std::string text() const override { return text_; }
    void setText(std::string_view text) override
    {
        text_ = text;
        note("txt_Eingabe = \"" + text_ + "\"");
    }
    void setCaption(Label label, std::string_view caption) override
    {
        note(std::string(name(label)) + " = \"" + std::string(caption) + "\"");
    }
    void setTextColour(Label label, design::Rgb colour) override
    {
        char hex[16];
        std::snprintf(hex, sizeof hex, "%06x", colour & 0xFFFFFFu);
        note(std::string(name(label)) + " colour " + hex);
    }
    void clearField() override { note("Picture1 clear"); }
    void lightFirst(std::int16_t count) override
    {
        note("Picture1 light " + std::to_string(count));
    }
    void darkenFirst(std::int16_t count) override
    {
        note("Picture1 darken " + std::to_string(count));
    }

    // What a user does, for the record: typed text lands in the field without an operation.
    void type(const std::string &text) { text_ = text; }
    bool enabled(Button button) const { return enabled_[static_cast<int>(button)]; }
    void note(std::string line) { log.push_back(std::move(line)); }

    std::vector<std::string> log;

private:
    std::string text_;
    bool enabled_[3] = {true, false, false}; // as the window starts
};
