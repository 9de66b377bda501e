// SPDX-FileCopyrightText: The Punktblick authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/random_source.h"
#include "support/core_test.h"
#include "trial/trial.h"

#include <array>
#include <chrono>
#include <thread>
#include <vector>

namespace {

// One table row: a value as a random source hands it out, and the count drawCount must make of it,
// including values outside [0, 1) that a faulty source might give.
struct Draw
{
    const char *name;
    float unit;
    int count;
};

void countsCoverTheField()
{
    // The rows pin each count to a slice 0.01 wide: 0.5 gives 51 and 0.0100001 gives 2, so the
    // count is the slice's index plus one, while 1.0 and negative values are held to 100 and 1.
    const std::vector<Draw> rows = {
        {"lowest bits", unitInterval(0), 1},
        {"highest bits", unitInterval(0xFFFFFFFFu), 100},
        {"just below a step", 0.0099999f, 1},
        {"just above a step", 0.0100001f, 2},
        {"middle", 0.5f, 51},
        {"largest float below 1", 0x1.fffffep-1f, 100},
        {"faulty source, 1.0", 1.0f, 100},
        {"faulty source, negative", -0.5f, 1},
    };
    core_test::forEachRow(rows, [](const Draw &d) { CHECK_EQ(int(drawCount(d.unit)), d.count); });
}

void unitIntervalNeverReachesOne()
{
    CHECK(unitInterval(0xFFFFFFFFu) < 1.0f);
    // Both inputs must give the same float, so the lowest eight bits of the source's word make no
    // difference to the result.
    CHECK_EQ(unitInterval(0xFFFFFF00u), unitInterval(0xFFFFFFFFu));
    CHECK_EQ(unitInterval(0), 0.0f);
}

// 100 000 draws: every count occurs, none outside 1..100, and a chi-square test with 99 degrees
// of freedom stays below its 0.1 % critical value (148.2).
void countsAreUniform()
{
    ClockSeededRandom random;
    // A fixed seed makes the chi-square result repeat from run to run.
    random.seed(20261208);
    constexpr int Draws = 100000;
    // 102 slots let a count index its slot directly; slot 0 and slot 101 stay unused.
    std::array<int, 102> seen{};
    for (int i = 0; i < Draws; ++i) {
        const int count = drawCount(random.next());
        if (count < 1 || count > 100) {
            // This check always fails and reports the stray count, and the return stops the test
            // before seen is indexed out of range.
            CHECK_EQ(count, 1);
            return;
        }
        ++seen[static_cast<std::size_t>(count)];
    }
    // 100 000 draws over 100 counts expects 1000 of each.
    const double expected = Draws / 100.0;
    double chiSquare = 0;
    for (int count = 1; count <= 100; ++count) {
        CHECK(seen[static_cast<std::size_t>(count)] > 0);
        const double d = seen[static_cast<std::size_t>(count)] - expected;
        chiSquare += d * d / expected;
    }
    CHECK(chiSquare < 148.2);
}

void seedingFromTheClockVariesTheSequence()
{
    ClockSeededRandom a;
    ClockSeededRandom b;
    a.seedFromClock();
    // The sleep keeps the two clock seeds from being taken in the same instant.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    b.seedFromClock();
    bool differ = false;
    for (int i = 0; i < 8; ++i)
        differ = (a.next() != b.next()) || differ;
    CHECK(differ);
}

} // namespace

int main()
{
    return core_test::runTests(
        {{"counts cover the field", countsCoverTheField},
         {"unit interval never reaches one", unitIntervalNeverReachesOne},
         {"counts are uniform", countsAreUniform},
         {"seeding from the clock varies the sequence", seedingFromTheClockVariesTheSequence}});
}
