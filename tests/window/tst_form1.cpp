// SPDX-FileCopyrightText: The Punktblick authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/exercise.h"
#include "support/script.h"
#include "window/program_icon.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>

using design::TwipRect;

// Registers TwipRect with Qt's meta-type system so that QTest::addColumn<TwipRect> and QFETCH can
// store and read it in the data rows.
Q_DECLARE_METATYPE(TwipRect)

class Form1Test : public QObject
{
    Q_OBJECT

private slots:
    // The window's construction has already loaded the trial: the random source was seeded exactly
    // once, level 1 is chosen with no count drawn, and only Start is enabled.
    void freshWindowIsReady()
    {
        Exercise ex{1};
        Form1 &f = ex.form;
        QCOMPARE(f.windowTitle(), QStringLiteral("Punktblick"));
        QVERIFY(f.lbl_richtig->text().isEmpty());
        QVERIFY(f.lbl_Zahl->text().isEmpty());
        QVERIFY(f.txt_Eingabe->text().isEmpty());
        QVERIFY(f.Option1->isChecked());
        QVERIFY(f.cmd_start->isEnabled());
        QVERIFY(!f.cmd_stop->isEnabled());
        QVERIFY(!f.cmd_OK->isEnabled());
        QCOMPARE(ex.trial.state().int_Stufe, 1);
        QCOMPARE(ex.trial.state().int_Anzahl, 0);
        QCOMPARE(ex.random.seeded, 1);
        // None of the three buttons may be default or auto-default, so none is given a default
        // button's role when Return is pressed.
        for (auto *b : {f.cmd_start, f.cmd_stop, f.cmd_OK})
            QVERIFY(!b->isDefault() && !b->autoDefault());
    }

    // Expected places in twips. At 15 twips per pixel, the start button's left edge of 5880 twips
    // is 392 pixels.
    void controlsStandWhereTheyBelong_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<TwipRect>("twips");
        QTest::newRow("start") << "cmd_start" << TwipRect{5880, 720, 1332, 612};
        QTest::newRow("stop") << "cmd_stop" << TwipRect{5880, 1560, 1332, 612};
        QTest::newRow("answer") << "txt_Eingabe" << TwipRect{5880, 2640, 732, 492};
        QTest::newRow("OK") << "cmd_OK" << TwipRect{6840, 2640, 732, 492};
        QTest::newRow("verdict") << "lbl_richtig" << TwipRect{5880, 3600, 1692, 492};
        QTest::newRow("count") << "lbl_Zahl" << TwipRect{5880, 4320, 1692, 492};
        QTest::newRow("frame") << "Frame1" << TwipRect{720, 4800, 4212, 852};
        QTest::newRow("level 1") << "Option1" << TwipRect{1080, 5160, 492, 252};
        QTest::newRow("level 2") << "Option2" << TwipRect{1920, 5160, 492, 252};
        QTest::newRow("level 3") << "Option3" << TwipRect{2760, 5160, 492, 252};
        QTest::newRow("level 4") << "Option4" << TwipRect{3600, 5160, 492, 252};
    }
    void controlsStandWhereTheyBelong()
    {
        QFETCH(QString, name);
        QFETCH(TwipRect, twips);
        Exercise ex{1};
        auto *widget = ex.form.findChild<QWidget *>(name);
        QVERIFY(widget);
        QCOMPARE(widget->parentWidget(), &ex.form);
        // geometry() is relative to the parent widget, and the parent has just been checked to be
        // the form, so these are form coordinates.
        const QRect px = widget->geometry();
        // Within half a pixel of the exact twip position, in both directions.
        QVERIFY2(std::abs(px.x() * 15 - twips.left) <= 7 && std::abs(px.y() * 15 - twips.top) <= 7,
                 qPrintable(QStringLiteral("%1,%2").arg(px.x()).arg(px.y())));
        // A tolerance of 7 twips is just under half a pixel (7.5). For example, a width of 1332
        // twips is 88.8 pixels, so 89 pixels (1335 twips) passes.
        QVERIFY(std::abs(px.width() * 15 - twips.width) <= 7);
        QVERIFY(std::abs(px.height() * 15 - twips.height) <= 7);
    }

    void clientAreaHasItsSize()
    {
        Exercise ex{1};
        // The client area is 582 by 423 pixels. Equal minimum and maximum sizes make the window
        // fixed, and the maximize button is left out to match.
        QCOMPARE(ex.form.size(), QSize(582, 423));
        QCOMPARE(ex.form.minimumSize(), ex.form.maximumSize());
        const Qt::WindowFlags flags = ex.form.windowFlags();
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(flags & Qt::WindowMinimizeButtonHint && flags & Qt::WindowCloseButtonHint);
    }

    void levelButtonsStandInFrontOfTheFrame()
    {
        Exercise ex{1};
        // childAt returns the topmost child under the point. If the frame were stacked above the
        // level buttons, it would return Frame1 here.
        const QPoint inside = ex.form.Option3->geometry().center();
        QCOMPARE(ex.form.childAt(inside), ex.form.Option3);
    }

    void tabOrderFollowsTheForm()
    {
        Exercise ex{1};
        QStringList expected;
        // All 100 cells come first in the chain, then the controls. Option1 follows Option4, not
        // Option2.
        for (int i = 0; i < 100; ++i)
            expected << QStringLiteral("Picture1_%1").arg(i);
        expected << "cmd_start"
                 << "cmd_stop"
                 << "Option2"
                 << "Option3"
                 << "Option4"
                 << "Option1"
                 << "txt_Eingabe"
                 << "cmd_OK";
        QStringList chain;
        QWidget *w = ex.form.Picture1[0];
        // Walks the whole focus ring once, from the first cell back to it, keeping only widgets
        // that accept Tab focus. Labels and the frame therefore drop out, and the last two checks
        // confirm that.
        do {
            if (w->focusPolicy() & Qt::TabFocus)
                chain << w->objectName();
            w = w->nextInFocusChain();
        } while (w != ex.form.Picture1[0]);
        QCOMPARE(chain, expected);
        QCOMPARE(ex.form.lbl_richtig->focusPolicy(), Qt::NoFocus);
        QCOMPARE(ex.form.Frame1->focusPolicy(), Qt::NoFocus);
    }

    void coloursAreSet()
    {
        Exercise ex{1};
        Form1 &f = ex.form;
        QCOMPARE(background(f), design::WindowColour);
        QCOMPARE(background(*f.Frame1), design::WindowColour);
        QCOMPARE(background(*f.lbl_richtig), design::Black);
        QCOMPARE(textColour(*f.lbl_richtig), qRgb(255, 0, 0));
        QCOMPARE(background(*f.lbl_Zahl), design::Black);
        QCOMPARE(textColour(*f.lbl_Zahl), qRgb(255, 128, 255));
        // Without autoFillBackground, the palette's background would not be painted for these
        // widgets, and background() would not match the colour that is shown.
        for (QWidget *w : {static_cast<QWidget *>(&f), static_cast<QWidget *>(f.lbl_Zahl)})
            QVERIFY(w->autoFillBackground());
    }

    // The level frame is an etched line, shadow outside and light inside, that leaves a gap for
    // its title; the title must show whole and clear of the level buttons.
    void levelFrameIsEtchedWithItsTitleInTheLine()
    {
        Exercise ex{1};
        EtchedGroupBox *frame = ex.form.Frame1;
        const QRect title = frame->titleRect();
        QCOMPARE(frame->title(), QStringLiteral("Schwierigkeit"));
        // The title must lie inside the frame's left edge and stay clear of its two-pixel right
        // edge.
        QVERIFY(title.left() > 0 && title.right() < frame->width() - 2);
        // Option1->y() - frame->y() is the level button's top in frame coordinates. The title has
        // to end above it.
        QVERIFY(title.bottom() < ex.form.Option1->y() - frame->y());
        const QImage picture = frame->grab().toImage();
        const auto at = [&](int x, int y) { return picture.pixel(x, y); };
        const QRgb shadow = frame->palette().color(QPalette::Dark).rgb();
        const QRgb light = frame->palette().color(QPalette::Light).rgb();
        // The etched line runs through the middle of the title. With a 16-pixel title in a
        // 57-pixel frame, line is 8 and middle is (8 + 57) / 2 = 32.
        const int line = title.height() / 2;
        const int middle = (line + frame->height()) / 2;
        QCOMPARE(at(0, middle), shadow);
        QCOMPARE(at(1, middle), light);
        QCOMPARE(at(frame->width() / 2, frame->height() - 2), shadow);
        QCOMPARE(at(frame->width() / 2, frame->height() - 1), light);
        // Four pixels left of the title the line is still drawn. One pixel left of it lies the
        // gap, which shows the window colour.
        QCOMPARE(at(title.left() - 4, line), shadow);
        QCOMPARE(at(title.left() - 1, line), design::WindowColour);
    }

    // The substitute face must be there, and the longest texts must show whole in their labels.
    void resultTextsFitTheirLabels_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("right") << toQString(design::RightText);
        QTest::newRow("wrong") << toQString(design::WrongText);
        QTest::newRow("count") << QStringLiteral("100");
    }
    void resultTextsFitTheirLabels()
    {
        QFETCH(QString, text);
        Exercise ex{1};
        for (QWidget *w : {static_cast<QWidget *>(ex.form.lbl_richtig),
                           static_cast<QWidget *>(ex.form.lbl_Zahl)}) {
            // QFontInfo reports the face actually matched, not the one requested. The family check
            // therefore fails if the substitute font is not installed.
            const QFontInfo info(w->font());
            QCOMPARE(info.family(), QStringLiteral("Liberation Sans"));
            QVERIFY(info.bold());
            QCOMPARE(w->font().pointSizeF(), 15.6);
            const QFontMetrics metrics(w->font());
            // The text must fit the width inside the label's frame and margins, not the label's
            // outer width.
            QVERIFY2(metrics.horizontalAdvance(text) <= w->contentsRect().width(),
                     qPrintable(QString::number(metrics.horizontalAdvance(text))));
            QVERIFY(metrics.height() <= w->contentsRect().height());
        }
    }

    // The installed theme icon where there is one, else the copy built in.
    void programIconIsTheInstalledOne()
    {
        // The built-in copy holds four sizes. A 48-pixel request must still yield a 48 by 48
        // pixmap.
        QCOMPARE(builtInProgramIcon().availableSizes().size(), 4);
        QCOMPARE(programIcon().pixmap(48).size(), QSize(48, 48));

        QTemporaryDir data;
        const QString apps = data.filePath(QStringLiteral("icons/hicolor/16x16/apps"));
        QVERIFY(QDir().mkpath(apps));
        // A solid red 16-pixel icon under a temporary data directory, named as the installed theme
        // icon. A red centre pixel can only come from this file.
        QImage red(16, 16, QImage::Format_ARGB32);
        red.fill(Qt::red);
        QVERIFY(red.save(apps + QStringLiteral("/de.punktblick.Punktblick.png")));
        const QByteArray home = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
        const QImage shown = programIcon().pixmap(16).toImage();
        // The environment is restored before the comparison, so a failing check does not leave
        // XDG_DATA_HOME pointing at the temporary directory.
        qputenv("XDG_DATA_HOME", home);
        QCOMPARE(shown.pixel(8, 8), QColor(Qt::red).rgb());
    }

    void answerFieldTakesThreeCharacters()
    {
        Exercise ex{1};
        QLineEdit *field = ex.form.txt_Eingabe;
        // The field's three-character limit applies to typed keys and to pasted text alike.
        QTest::keyClicks(field, QStringLiteral("1234"));
        QCOMPARE(field->text(), QStringLiteral("123"));
        field->clear();
        QApplication::clipboard()->setText(QStringLiteral("98765"));
        field->paste();
        QCOMPARE(field->text(), QStringLiteral("987"));
        QCOMPARE(field->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    }

    // The trial through the window's own controls: clicks reach it only while a button is
    // enabled, and what it does shows in the widgets.
    void levelOneTrialByClicks_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<QRgb>("colour");
        QTest::newRow("right") << "42"
                               << "Richtig !!!" << qRgb(0, 192, 0);
        QTest::newRow("one off") << "41"
                                 << "Falsch !!!" << qRgb(255, 0, 0);
        // A trailing point still reads as 42. An empty field or letters count as wrong, not as an
        // error.
        QTest::newRow("rounded to right") << "42."
                                          << "Richtig !!!" << qRgb(0, 192, 0);
        QTest::newRow("empty") << ""
                               << "Falsch !!!" << qRgb(255, 0, 0);
        QTest::newRow("letters") << "abc"
                                 << "Falsch !!!" << qRgb(255, 0, 0);
        // The field's limit can cut a surrogate pair in half (found by fuzzing).
        QTest::newRow("half a surrogate pair")
            << (QStringLiteral("42") + QChar(0xD83D)) << "Richtig !!!" << qRgb(0, 192, 0);
    }
    void levelOneTrialByClicks()
    {
        QFETCH(QString, typed);
        QFETCH(QString, verdict);
        QFETCH(QRgb, colour);
        // The two Starts in this test draw 42 and then 7.
        Exercise ex{42, 7};
        Form1 &f = ex.form;
        // Text left in the field beforehand shows that Start empties it.
        f.txt_Eingabe->setText("12");
        click(f.cmd_start);
        QCOMPARE(litPrefix(f.Picture1), 42);
        // Read from the checks throughout: upper case marks an enabled button, in the order start,
        // stop, OK.
        QCOMPARE(buttons(f), QStringLiteral("sTO"));
        QVERIFY(f.txt_Eingabe->text().isEmpty());
        // Start is disabled while a level-1 trial runs. The click is ignored, and no second count
        // (7) is drawn.
        click(f.cmd_start); // refused until Stop
        QCOMPARE(ex.trial.state().int_Anzahl, 42);

        f.txt_Eingabe->setText(typed);
        click(f.cmd_OK);
        QCOMPARE(f.lbl_richtig->text(), verdict);
        QCOMPARE(textColour(*f.lbl_richtig), colour);
        QCOMPARE(f.lbl_Zahl->text(), QStringLiteral("42"));
        QCOMPARE(buttons(f), QStringLiteral("sTo"));
        // Checking the answer leaves the cells lit. Only Stop darkens them.
        QCOMPARE(litPrefix(f.Picture1), 42);

        click(f.cmd_stop);
        QCOMPARE(litPrefix(f.Picture1), 0);
        QCOMPARE(buttons(f), QStringLiteral("Sto"));
        click(f.cmd_start);
        QCOMPARE(litPrefix(f.Picture1), 7);
        QVERIFY(f.lbl_richtig->text().isEmpty());
        QVERIFY(f.lbl_Zahl->text().isEmpty());
    }

    void timedDisplayByClicks()
    {
        Exercise ex{23};
        Form1 &f = ex.form;
        click(f.Option4);
        QCOMPARE(ex.trial.state().int_Stufe, 4);
        Script script;
        // Each step runs while the previous one's display is waiting. At 0.999 s the level-4
        // display is still lit, and the last 0.001 s reaches its one-second end.
        script.then([&] { click(f.cmd_start); })
            .then([&] {
                QCOMPARE(litPrefix(f.Picture1), 23);
                QCOMPARE(buttons(f), QStringLiteral("Sto"));
                ex.clock.advance(0.999);
            })
            .then([&] {
                QCOMPARE(litPrefix(f.Picture1), 23);
                ex.clock.advance(0.001);
            });
        QVERIFY(script.run([&] { f.close(); }));
        QCOMPARE(litPrefix(f.Picture1), 0);
        // After a timed display ends, Start is enabled again and OK stays enabled for an answer.
        QCOMPARE(buttons(f), QStringLiteral("StO"));
    }

    // Closing during a display ends the wait at once; the suspended Start leaves the window
    // alone afterwards.
    void closingDuringDisplayEndsTheWait()
    {
        Exercise ex{64};
        Form1 &f = ex.form;
        QSignalSpy closing(&f, &Form1::closing);
        click(f.Option2);
        Script script;
        script.then([&] { click(f.cmd_start); }).then([&] { f.close(); });
        QVERIFY(script.run([] {}));
        QCOMPARE(closing.count(), 1);
        // The suspended Start does not darken the cells after the close, and its alarm is gone, so
        // nothing is pending.
        QCOMPARE(litPrefix(f.Picture1), 64);
        QCOMPARE(buttons(f), QStringLiteral("Sto"));
        QCOMPARE(ex.clock.pendingAlarms(), 0);
    }

    // The same inside the application's own loop: closing the last window during a nested
    // display must let exec() return, not leave a windowless process waiting.
    void closingDuringDisplayEndsTheApplication()
    {
        Exercise ex{64, 12};
        Form1 &f = ex.form;
        click(f.Option2);
        // Three zero-delay timers fire in order. The second Start runs inside the first display's
        // wait, and the close comes while both are waiting.
        QTimer::singleShot(0, &f, [&] { click(f.cmd_start); });
        QTimer::singleShot(0, &f, [&] { click(f.cmd_start); });
        QTimer::singleShot(0, &f, [&] { f.close(); });
        // exec() returns 0 only if both waits end when the last window closes. Otherwise the test
        // would hang here.
        QCOMPARE(QApplication::exec(), 0);
        QCOMPARE(ex.clock.pendingAlarms(), 0);
    }
};

// Creates the QApplication the widgets need, then runs each private slot, with its data rows where
// present.
QTEST_MAIN(Form1Test)
#include "tst_form1.moc"
