// SPDX-FileCopyrightText: The Punktblick authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/start_steps.h"

#include <QCoreApplication>
#include <QString>
#include <QTest>
#include <QTimer>

#include <vector>

class StartStepsTest : public QObject
{
    Q_OBJECT

private slots:
    // Every step runs once, in order, and the steps that a step runs come right after it. Run
    // as tasks, none runs before the event loop does, and work that a step queues comes before
    // the next step: the page answers between two steps.
    void stepsInOrder_data()
    {
        QTest::addColumn<StartSteps::Mode>("mode");
        QTest::addColumn<int>("ranBeforeReturn");
        QTest::addColumn<std::vector<QString>>("order");
        QTest::newRow("at once") << StartSteps::Mode::AtOnce << 3
                                 << std::vector<QString>{"first", "inner", "second", "queued"};
        QTest::newRow("tasks") << StartSteps::Mode::Tasks << 0
                               << std::vector<QString>{"first", "queued", "inner", "second"};
    }
    void stepsInOrder()
    {
        QFETCH(StartSteps::Mode, mode);
        QFETCH(int, ranBeforeReturn);
        QFETCH(std::vector<QString>, order);
        std::vector<QString> log;
        StartSteps::run({[&] {
                             log.push_back("first");
                             QTimer::singleShot(0, [&] { log.push_back("queued"); });
                             StartSteps::run({[&] { log.push_back("inner"); }}, mode);
                         },
                         [&] { log.push_back("second"); }},
                        mode);
        QCOMPARE(int(log.size()), ranBeforeReturn);
        QTRY_COMPARE(log.size(), order.size());
        QCoreApplication::processEvents();
        QCOMPARE(log, order);
    }
};

QTEST_GUILESS_MAIN(StartStepsTest)
#include "tst_start_steps.moc"
