// SPDX-FileCopyrightText: The Punktblick authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

class WindowOperations;
struct TrialState;

// The answer that typed text (UTF-8) stands for; nothing when it lies beyond what a 16-bit answer
// holds.
std::optional<std::int16_t> answerFromText(std::string_view text);

// Judges the typed answer against the lit count, shows the verdict and reveals the count. OK is
// disabled until the next Start has run.
void checkAnswer(WindowOperations &window, TrialState &state);
