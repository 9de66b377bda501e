// SPDX-FileCopyrightText: The Punktblick authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The exercise's scenarios against the trial alone: a window that writes down every operation, a
// hand-driven clock, chosen counts. The order of the operations is what is checked. Built twice:
// with the continued wait and no Qt, as the trial runs in a page, and with the nested one, whose
// displays wait inside the handler, as on the desktop; both must give the same record.

#include "support/manual_clock.h"
#include "support/recording_window.h"
#include "support/scripted_random.h"
#include "support/tested_wait.h"
#include "trial/trial.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;
using Button = WindowOperations::Button;

Lines operator+(Lines a, const Lines &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// What a Start does before it branches on the level.
Lines started(int count)
{
    return {"Picture1 clear", "lbl_richtig = \"\"", "lbl_Zahl = \"\"", "txt_Eingabe = \"\"",
            "Picture1 light " + std::to_string(count)};
}
const Lines LevelOneShown = {"cmd_start disabled", "cmd_stop enabled", "cmd_OK enabled"};
Lines displayEnded(int count)
{
    return {"Picture1 darken " + std::to_string(count), "cmd_OK enabled"};
}
Lines stopped(int count)
{
    return {"Picture1 darken " + std::to_string(count), "cmd_start enabled", "cmd_stop disabled"};
}
Lines verdict(bool right, int count)
{
    return {"cmd_OK disabled", right ? "lbl_richtig colour 00c000" : "lbl_richtig colour ff0000",
            right ? "lbl_richtig = \"Richtig !!!\"" : "lbl_richtig = \"Falsch !!!\"",
            "lbl_Zahl = \"" + std::to_string(count) + "\""};
}

struct Scenario
{
    const char *name;
    std::vector<int> counts;    // drawn by the Starts, in order
    Lines events;               // "level N", "Start", "Stop", "type X", "OK", "advance S", "close"
    Lines record;               // each event as "> event", then the operations it caused
    double clockStart = 1000.0; // seconds
};

const std::vector<Scenario> Scenarios = {
    {"level 1: Start, a refused Start, Stop, Start",
     {42, 7},
     {"Start", "Start", "Stop", "Start"},
     Lines{"> Start"} + started(42) + LevelOneShown + Lines{"> Start (disabled)", "> Stop"} +
         stopped(42) + Lines{"> Start"} + started(7) + LevelOneShown},
    {"level 1: an answer beside the lit cells, OK refused until the next Start",
     {42},
     {"Start", "type 42", "OK", "OK", "Stop", "type 41", "OK"},
     Lines{"> Start"} + started(42) + LevelOneShown + Lines{"> type 42", "> OK"} +
         verdict(true, 42) + Lines{"> OK (disabled)", "> Stop"} + stopped(42) +
         Lines{"> type 41", "> OK (disabled)"}},
    {"level 1: a wrong answer, then one too large for 16 bits",
     {42, 42},
     {"Start", "type 41", "OK", "Stop", "Start", "type 9e9", "OK"},
     Lines{"> Start"} + started(42) + LevelOneShown + Lines{"> type 41", "> OK"} +
         verdict(false, 42) + Lines{"> Stop"} + stopped(42) + Lines{"> Start"} + started(42) +
         LevelOneShown + Lines{"> type 9e9", "> OK"} + verdict(false, 42)},
    {"level 2 ends by itself after 4 s",
     {23},
     {"level 2", "Start", "advance 3.999", "advance 0.001"},
     Lines{"> level 2", "> Start"} + started(23) + Lines{"> advance 3.999", "> advance 0.001"} +
         displayEnded(23)},
    {"level 3 ends by itself after 2 s",
     {23},
     {"level 3", "Start", "advance 1.999", "advance 0.001"},
     Lines{"> level 3", "> Start"} + started(23) + Lines{"> advance 1.999", "> advance 0.001"} +
         displayEnded(23)},
    {"level 4 ends by itself after 1 s",
     {100},
     {"level 4", "Start", "advance 0.999", "advance 0.001"},
     Lines{"> level 4", "> Start"} + started(100) + Lines{"> advance 0.999", "> advance 0.001"} +
         displayEnded(100)},
    {"a display across midnight",
     {23},
     {"level 2", "Start", "advance 3.999", "advance 0.001"},
     Lines{"> level 2", "> Start"} + started(23) + Lines{"> advance 3.999", "> advance 0.001"} +
         displayEnded(23),
     86398.0},
    // The inner display takes its own four seconds; the outer one then finds its deadline passed
    // and ends straight after it.
    {"Start inside a level-2 display, level unchanged",
     {40, 80},
     {"level 2", "Start", "advance 1", "Start", "advance 3", "advance 1"},
     Lines{"> level 2", "> Start"} + started(40) + Lines{"> advance 1", "> Start"} + started(80) +
         Lines{"> advance 3", "> advance 1"} + displayEnded(80) + displayEnded(80)},
    // The inner display takes one second; the outer one waits out the rest of its own four.
    {"Start inside a level-2 display, switched to level 4",
     {40, 15},
     {"level 2", "Start", "advance 1", "level 4", "Start", "advance 1", "advance 1.5",
      "advance 0.5"},
     Lines{"> level 2", "> Start"} + started(40) + Lines{"> advance 1", "> level 4", "> Start"} +
         started(15) + Lines{"> advance 1"} + displayEnded(15) +
         Lines{"> advance 1.5", "> advance 0.5"} + displayEnded(15)},
    {"level 1 started inside a timed display",
     {40, 33},
     {"level 3", "Start", "level 1", "Start", "advance 2", "Stop"},
     Lines{"> level 3", "> Start"} + started(40) + Lines{"> level 1", "> Start"} + started(33) +
         LevelOneShown + Lines{"> advance 2"} + displayEnded(33) + Lines{"> Stop"} + stopped(33)},
    {"OK during a display, left enabled by an unanswered trial",
     {5, 17},
     {"Start", "Stop", "level 2", "Start", "type 17", "OK", "advance 4", "type 16", "OK"},
     Lines{"> Start"} + started(5) + LevelOneShown + Lines{"> Stop"} + stopped(5) +
         Lines{"> level 2", "> Start"} + started(17) + Lines{"> type 17", "> OK"} +
         verdict(true, 17) + Lines{"> advance 4"} + displayEnded(17) + Lines{"> type 16", "> OK"} +
         verdict(false, 17)},
    {"the window closing during a display",
     {64},
     {"level 2", "Start", "close", "advance 5"},
     Lines{"> level 2", "> Start"} + started(64) + Lines{"> close", "> advance 5"}},
    {"the window closing during nested displays; no wait begins after it",
     {64, 12},
     {"level 2", "Start", "Start", "close", "advance 5", "Start"},
     Lines{"> level 2", "> Start"} + started(64) + Lines{"> Start"} + started(12) +
         Lines{"> close", "> advance 5", "> Start"} + started(12)},
};

// Plays the scenario's events on a new trial and returns what the window saw.
Lines play(const Scenario &scenario)
{
    ManualClock clock(scenario.clockStart);
    ScriptedRandom random(scenario.counts);
    RecordingWindow window;
    TestedWait wait(clock);
    Trial trial(window, random, wait);
    trial.load();

    const auto click = [&](Button button, const std::string &event, void (Trial::*handler)()) {
        if (!window.enabled(button)) {
            window.note("> " + event + " (disabled)");
            return;
        }
        window.note("> " + event);
        (trial.*handler)();
    };
    std::vector<std::function<void()>> events;
    for (const std::string &event : scenario.events) {
        const auto space = event.find(' ');
        const std::string verb = event.substr(0, space);
        const std::string argument = space == std::string::npos ? "" : event.substr(space + 1);
        events.push_back([&, event, verb, argument] {
            if (verb == "Start")
                return click(Button::cmd_start, event, &Trial::start);
            if (verb == "Stop")
                return click(Button::cmd_stop, event, &Trial::stop);
            if (verb == "OK")
                return click(Button::cmd_OK, event, &Trial::check);
            window.note("> " + event);
            if (verb == "level")
                trial.selectLevel(std::stoi(argument));
            else if (verb == "type")
                window.type(argument);
            else if (verb == "advance")
                clock.advance(std::stod(argument));
            else if (verb == "close")
                trial.windowClosing();
            else
                CHECK(!"an event the table does not know");
        });
    }
    CHECK(runEvents(events, [&] { trial.windowClosing(); }));
    CHECK_EQ(clock.pendingAlarms(), 0);
    return window.log;
}

void scenarios()
{
    core_test::forEachRow(Scenarios, [](const Scenario &s) { CHECK_EQ(play(s), s.record); });
}

void loadSeedsOnceAndChoosesLevelOne()
{
    ScriptedRandom random({1});
    RecordingWindow window;
    ManualClock clock;
    TestedWait wait(clock);
    Trial trial(window, random, wait);
    trial.selectLevel(3);
    trial.load();
    CHECK_EQ(random.seeded, 1);
    CHECK_EQ(int(trial.state().int_Stufe), 1);
    CHECK_EQ(int(trial.state().int_Anzahl), 0);
    CHECK(window.log.empty());
}

} // namespace

int main(int argc, char *argv[])
{
    return runTestsWithWait(
        argc, argv,
        {{"scenarios", scenarios},
         {"load seeds once and chooses level 1", loadSeedsOnceAndChoosesLevelOne}});
}
