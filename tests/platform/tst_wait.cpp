// SPDX-FileCopyrightText: The Punktblick authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Both ways of waiting give the same effects in the same order; only whether the handler has
// returned meanwhile differs. Built once with each, as the trial's scenarios are.

#include "support/manual_clock.h"
#include "support/tested_wait.h"

#include <string>
#include <vector>

#if defined(PUNKTBLICK_NESTED_WAITS)
#include "platform/steady_clock.h"
#endif

namespace {

using Log = std::vector<std::string>;

void servesEventsUntilTheDeadline()
{
    ManualClock clock;
    TestedWait wait(clock);
    Log log;
    CHECK(runEvents({[&] { wait.after(clock.seconds() + 4, [&] { log.push_back("ended"); }); },
                     [&] {
                         log.push_back("event served");
                         clock.advance(3.999);
                     },
                     [&] {
                         log.push_back("still waiting");
                         clock.advance(0.001);
                     }},
                    [&] { wait.cancelAll(); }));
    CHECK_EQ(log, (Log{"event served", "still waiting", "ended"}));
}

// The outer wait goes on only when the inner one has ended: at once when its own deadline passed
// meanwhile, else at that deadline.
struct Nesting
{
    const char *name;
    double outerSeconds;
    Log afterInnerDeadline;
};

void nestedWaitsUnwindInOrder()
{
    const std::vector<Nesting> rows = {
        {"outer deadline passed", 1.0, {"inner", "outer"}},
        {"outer deadline later", 6.0, {"inner"}},
    };
    core_test::forEachRow(rows, [](const Nesting &n) {
        ManualClock clock;
        TestedWait wait(clock);
        Log log;
        Log seenAfterInner;
        CHECK(runEvents(
            {[&] { wait.after(clock.seconds() + n.outerSeconds, [&] { log.push_back("outer"); }); },
             [&] { wait.after(clock.seconds() + 4, [&] { log.push_back("inner"); }); },
             [&] { clock.advance(4); },
             [&] {
                 seenAfterInner = log;
                 clock.advance(2);
             }},
            [&] { wait.cancelAll(); }));
        CHECK_EQ(seenAfterInner, n.afterInnerDeadline);
        CHECK_EQ(log, (Log{"inner", "outer"}));
    });
}

void cancellingEndsEveryWaitAndRefusesNewOnes()
{
    ManualClock clock;
    TestedWait wait(clock);
    int ended = 0;
    CHECK(runEvents({[&] { wait.after(clock.seconds() + 4, [&] { ++ended; }); },
                     [&] { wait.after(clock.seconds() + 2, [&] { ++ended; }); },
                     [&] { wait.cancelAll(); }, [&] { clock.advance(5); }},
                    [] {}));
    wait.after(clock.seconds(), [&] { ++ended; });
    wait.afterShown(1, [&] { ++ended; });
    clock.advance(5);
    CHECK_EQ(ended, 0);
    CHECK_EQ(clock.pendingAlarms(), 0);
}

#if defined(PUNKTBLICK_NESTED_WAITS)
// The real clock's alarm may be late but must never end a wait early. Short waits take one timer;
// the longer ones are split into an early wake and the rest.
void steadyClockNeverEndsEarly()
{
    SteadyClock clock;
    TestedWait wait(clock);
    for (const double seconds : {0.0203, 0.0203, 0.001, 0.0503, 0.1207}) {
        const double deadline = clock.seconds() + seconds;
        bool ended = false;
        wait.after(deadline, [&] { ended = clock.seconds() >= deadline; });
        CHECK(ended);
    }
}
#else
// Where a change shows only with a later frame, as in a browser, a wait counts from that frame,
// and one begun inside it from its own.
void waitsCountFromTheFrameThatShowsThem()
{
    ManualClock clock;
    clock.holdFrames = true;
    TestedWait wait(clock);
    Log log;
    wait.afterShown(4, [&] { log.push_back("outer"); });
    clock.advance(0.5);
    clock.showFrame();
    wait.afterShown(1, [&] { log.push_back("inner"); });
    clock.advance(0.25);
    clock.showFrame();
    clock.advance(0.75);
    CHECK_EQ(log, Log{});
    clock.advance(0.25);
    CHECK_EQ(log, Log{"inner"});
    clock.advance(2.625);
    CHECK_EQ(log, Log{"inner"});
    clock.advance(0.125);
    CHECK_EQ(log, (Log{"inner", "outer"}));
}
#endif

} // namespace

int main(int argc, char *argv[])
{
    return runTestsWithWait(argc, argv, {
        {"serves events until the deadline", servesEventsUntilTheDeadline},
            {"nested waits unwind in order", nestedWaitsUnwindInOrder},
            {"cancelling ends every wait and refuses new ones",
             cancellingEndsEveryWaitAndRefusesNewOnes},
#if defined(PUNKTBLICK_NESTED_WAITS)
            {"the steady clock never ends a wait early", steadyClockNeverEndsEarly},
#else
            {"waits count from the frame that shows them", waitsCountFromTheFrameThatShowsThem},
#endif
    });
}
