// SPDX-FileCopyrightText: The Punktblick authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "answer_check.h"

#include "platform/number_text.h"
#include "trial_state.h"
#include "window/design.h"
#include "window_operations.h"

#include <string>

std::optional<std::int16_t> answerFromText(std::string_view text)
{
    return roundToInt16(readNumber(text));
}

void checkAnswer(WindowOperations &window, TrialState &state)
{
    using Label = WindowOperations::Label;
    window.setEnabled(WindowOperations::Button::cmd_OK, false);

    // An answer too large for 16 bits cannot be the count: it is judged wrong like text that is
    // no number, and is kept as 0.
    const std::optional<std::int16_t> answer = answerFromText(window.text());
    state.int_Antwort = answer.value_or(0);
    const bool right = answer && *answer == state.int_Anzahl;

    window.setTextColour(Label::lbl_richtig, right ? design::RightVerdict : design::WrongVerdict);
    window.setCaption(Label::lbl_richtig, right ? design::RightText : design::WrongText);
    window.setCaption(Label::lbl_Zahl, int16Text(state.int_Anzahl));
}
