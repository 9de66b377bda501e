// SPDX-FileCopyrightText: The Punktblick authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Thousands of random events on the real window, in any order, on a driven clock: clicks on
// every control whether enabled or not, level changes, typing and pasting, Starts inside timed
// displays, the window closed mid-display. After every event the exercise's standing rules must
// hold. Each run is seeded; a failure names its seed and the events before it.

#include "support/exercise.h"
#include "trial/answer_check.h"

#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>
#include <random>
#include <type_traits>

namespace {

// Counts from a seeded engine; the load handler's seeding from the clock is ignored so that a
// run repeats exactly.
class SeededRandom final : public RandomSource
{
public:
    explicit SeededRandom(std::uint32_t seed) : engine_(seed) {}
    void seedFromClock() override {}
    float next() override { return unitInterval(static_cast<std::uint32_t>(engine_())); }

private:
    std::mt19937 engine_;
};

// Types as a keyboard would, one character a key press, whatever its script (keyClicks only
// takes Latin-1).
void typeInto(QWidget *widget, const QString &text)
{
    for (const char32_t c : text.toUcs4()) {
        const QString character = QString::fromUcs4(&c, 1);
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, character, Qt::NoModifier);
    }
}

struct Snapshot
{
    int count;
    int lit;
    QString verdict;
    QString shownCount;
    QString buttons;
    bool operator==(const Snapshot &) const = default;
};

const QStringList TypedPieces = {"4", "42", "100", "7",  ".",  "-",  " ", "5.5",  "e", "9e9",
                                 "a", ",",  "+",   "\t", "٤٢", "４", "😀", "\x01", "0"};

class RandomUse
{
public:
    RandomUse(std::uint32_t seed, int events)
        : seed_(seed), events_(events), rng_(seed), random_(seed), wait_(clock_),
          trial_(form_, random_, wait_)
    {
        form_.deliverEventsTo(trial_);
        trial_.load();
        form_.show();
    }

    // Runs the events and returns the first broken rule, or nothing.
    QString run()
    {
        QEventLoop loop;
        loop_ = &loop;
        post();
        loop.exec();
        return error_;
    }

    int eventsRun() const { return done_; }
    int deepestNesting() const { return deepest_; }

private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    void post()
    {
        QTimer::singleShot(0, &form_, [this] { step(); });
    }

    // One event. The next one is posted first: if this one opens a timed display, the next
    // runs inside it, as a user's next click would.
    void step()
    {
        if (!error_.isEmpty() || finished_)
            return;
        if (done_ >= events_) {
            finish();
            return;
        }
        post();
        ++done_;
        act();
        check();
    }

    void finish()
    {
        if (depth_ == 0) {
            finished_ = true;
            loop_->quit();
            return;
        }
        // Odd seeds close the window in mid-display; even ones let every display run out.
        if (seed_ % 2) {
            log("close");
            finished_ = true;
            form_.close();
            loop_->quit();
            return;
        }
        post();
        log("advance 5");
        clock_.advance(5);
    }

    void act()
    {
        const Snapshot before = snapshot();
        switch (pick(12)) {
        case 0:
        case 1:
            // Fewer Starts while deep in nested displays, so that they drain.
            if (depth_ > 20)
                return advance();
            return start();
        case 2:
            return clickButton(form_.cmd_stop, "Stop", before);
        case 3:
        case 4:
            return clickButton(form_.cmd_OK, "OK", before);
        case 5: {
            const int level = 1 + pick(4);
            log(QStringLiteral("level %1").arg(level));
            QTest::mouseClick(form_.levels->button(level), Qt::LeftButton);
            if (trial_.state().int_Stufe != level)
                fail(QStringLiteral("level %1 chosen, %2 held")
                         .arg(level)
                         .arg(trial_.state().int_Stufe));
            return;
        }
        case 6:
        case 7: {
            QString text;
            for (int i = 0, n = 1 + pick(3); i < n; ++i)
                text += TypedPieces[pick(int(TypedPieces.size()))];
            log("type " + text);
            if (pick(3) == 0)
                form_.txt_Eingabe->clear();
            typeInto(form_.txt_Eingabe, text);
            return;
        }
        case 8: {
            QString text;
            for (int i = 0, n = 1 + pick(6); i < n; ++i)
                text += TypedPieces[pick(int(TypedPieces.size()))];
            log("paste " + text);
            QApplication::clipboard()->setText(text);
            form_.txt_Eingabe->selectAll();
            form_.txt_Eingabe->paste();
            return;
        }
        case 9: {
            // Controls without a handler: cells, labels, the frame, the answer field.
            QWidget *targets[] = {form_.Picture1[pick(CellField::size())], form_.lbl_richtig,
                                  form_.lbl_Zahl, form_.Frame1, form_.txt_Eingabe};
            QWidget *target = targets[pick(5)];
            log("click " + target->objectName());
            QTest::mouseClick(target, Qt::LeftButton);
            if (snapshot() != before)
                fail("a click on " + target->objectName() + " changed the exercise");
            return;
        }
        default:
            return advance();
        }
    }

    void advance()
    {
        const double seconds = pick(6) == 0 ? 0.0005 * pick(10) : 0.25 * pick(21);
        log(QStringLiteral("advance %1").arg(seconds));
        clock_.advance(seconds);
    }

    void start()
    {
        const bool enabled = form_.cmd_start->isEnabled();
        const int level = trial_.state().int_Stufe;
        log(QStringLiteral("Start at level %1%2").arg(level).arg(enabled ? "" : " (disabled)"));
        const Snapshot before = snapshot();
        started_ = started_ || enabled; // a timed display's events run before the click returns
        ++depth_;
        deepest_ = std::max(deepest_, depth_);
        QTest::mouseClick(form_.cmd_start, Qt::LeftButton);
        --depth_;
        if (!enabled) {
            if (snapshot() != before)
                fail("a click on the disabled Start changed the exercise");
            return;
        }
        if (level == 1)
            levelOneOpen_ = true;
    }

    void clickButton(QPushButton *button, const QString &name, const Snapshot &before)
    {
        const bool enabled = button->isEnabled();
        log(QStringLiteral("%1%2").arg(name, enabled ? "" : " (disabled)"));
        QTest::mouseClick(button, Qt::LeftButton);
        if (!enabled) {
            if (snapshot() != before)
                fail("a click on the disabled " + name + " changed the exercise");
            return;
        }
        if (button == form_.cmd_stop) {
            levelOneOpen_ = false;
            if (litPrefix(form_.Picture1) != 0)
                fail("Stop left cells lit");
        } else {
            const auto answer = answerFromText(form_.txt_Eingabe->text().toStdString());
            const bool right = answer && *answer == trial_.state().int_Anzahl;
            if (form_.lbl_richtig->text() !=
                toQString(right ? design::RightText : design::WrongText))
                fail("verdict " + form_.lbl_richtig->text() + " for " + form_.txt_Eingabe->text());
            if (form_.lbl_Zahl->text() != QString::number(trial_.state().int_Anzahl))
                fail("count shown as " + form_.lbl_Zahl->text());
            if (form_.cmd_OK->isEnabled())
                fail("OK still enabled after a check");
        }
    }

    // The rules that hold after every event.
    void check()
    {
        const TrialState &s = trial_.state();
        const int lit = litPrefix(form_.Picture1);
        if (!started_) {
            if (s.int_Anzahl != 0)
                fail("a count before the first trial");
            if (form_.cmd_OK->isEnabled() || form_.cmd_stop->isEnabled() ||
                !form_.cmd_start->isEnabled())
                fail("buttons changed before the first trial: " + snapshot().buttons);
            return;
        }
        if (s.int_Anzahl < 1 || s.int_Anzahl > 100)
            fail(QStringLiteral("count %1").arg(s.int_Anzahl));
        if (lit != 0 && lit != s.int_Anzahl)
            fail(QStringLiteral("lit cells %1 with count %2").arg(lit).arg(s.int_Anzahl));
        if (form_.cmd_start->isEnabled() == form_.cmd_stop->isEnabled())
            fail("Start and Stop alike: " + snapshot().buttons);
        if (form_.cmd_stop->isEnabled() != levelOneOpen_)
            fail(QStringLiteral("Stop is %1 with a level-1 display %2")
                     .arg(form_.cmd_stop->isEnabled() ? "enabled" : "disabled",
                          levelOneOpen_ ? "open" : "closed"));
        const QString verdict = form_.lbl_richtig->text();
        const QRgb colour = textColour(*form_.lbl_richtig);
        if (!(verdict.isEmpty() ||
              (verdict == toQString(design::RightText) && colour == design::RightVerdict) ||
              (verdict == toQString(design::WrongText) && colour == design::WrongVerdict)))
            fail("verdict " + verdict + " in " + QString::number(colour, 16));
        if (form_.txt_Eingabe->text().size() > 3)
            fail("answer field holds " + form_.txt_Eingabe->text());
        if (form_.levels->checkedId() != s.int_Stufe)
            fail("level shown and held differ");
    }

    Snapshot snapshot() const
    {
        return {trial_.state().int_Anzahl, litPrefix(form_.Picture1), form_.lbl_richtig->text(),
                form_.lbl_Zahl->text(), buttons(form_)};
    }

    void log(const QString &event)
    {
        history_.append(QStringLiteral("%1: %2").arg(done_).arg(event));
        if (history_.size() > 12)
            history_.removeFirst();
    }

    void fail(const QString &what)
    {
        if (!error_.isEmpty())
            return;
        error_ = QStringLiteral("seed %1, event %2: %3\nlast events:\n  %4")
                     .arg(seed_)
                     .arg(done_)
                     .arg(what, history_.join("\n  "));
        form_.close(); // ends every open display, so the run unwinds
        loop_->quit();
    }

    std::uint32_t seed_;
    int events_;
    std::mt19937 rng_;
    ManualClock clock_;
    SeededRandom random_;
    Form1 form_;
    WindowTestWait wait_;
    Trial trial_;
    QEventLoop *loop_ = nullptr;
    QString error_;
    QStringList history_;
    int done_ = 0;
    int depth_ = 0;
    int deepest_ = 0;
    bool started_ = false;
    bool levelOneOpen_ = false;
    bool finished_ = false;
};

} // namespace

class RandomUseTest : public QObject
{
    Q_OBJECT

private slots:
    void rulesHold_data()
    {
        QTest::addColumn<std::uint32_t>("seed");
        // PUNKTBLICK_SEED repeats one run; otherwise a fixed set, so that CI is reproducible.
        // PUNKTBLICK_SEEDS makes the set smaller, for a package build on a shared machine.
        if (qEnvironmentVariableIsSet("PUNKTBLICK_SEED")) {
            const auto seed = qEnvironmentVariable("PUNKTBLICK_SEED").toUInt();
            QTest::addRow("seed %u", seed) << seed;
            return;
        }
        bool limited = false;
        const std::uint32_t seeds = qEnvironmentVariable("PUNKTBLICK_SEEDS").toUInt(&limited);
        for (std::uint32_t seed = 1; seed <= (limited ? seeds : 6); ++seed)
            QTest::addRow("seed %u", seed) << seed;
    }
    void rulesHold()
    {
        QFETCH(std::uint32_t, seed);
        constexpr int Events = 2000;
        RandomUse run(seed, Events);
        const QString error = run.run();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(run.eventsRun(), Events);
        // Continued displays return at once, so only nested ones show their depth here.
        if (std::is_same_v<WindowTestWait, NestedWait>)
            QVERIFY2(run.deepestNesting() >= 3, "no Start ran inside a timed display");
    }
};

QTEST_MAIN(RandomUseTest)
#include "tst_random_use.moc"
