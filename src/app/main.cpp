// SPDX-FileCopyrightText: The Punktblick authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/bundled_fonts.h"
#include "platform/continued_wait.h"
#include "platform/display.h"
#include "platform/nested_wait.h"
#include "platform/random_source.h"
#include "platform/start_steps.h"
#include "platform/steady_clock.h"
#include "trial/trial.h"
#include "web/web.h"
#include "window/form1.h"
#include "window/paint_ahead.h"
#include "window/program_icon.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

// A page's handler cannot wait where it stands: the browser draws nothing until it returns.
std::unique_ptr<Wait> platformWait(Clock &clock)
{
    if (hostWindowSystem() == WindowSystem::Browser)
        return std::make_unique<ContinuedWait>(clock);
    return std::make_unique<NestedWait>(clock);
}

} // namespace

int main(int argc, char *argv[])
{
    if (!displayAvailable(hostWindowSystem(), argc, argv,
                          [](const char *name) { return std::getenv(name); })) {
        std::fprintf(stderr, "%s\n", noDisplayMessage());
        return 1;
    }

    prepareForPage();
    QApplication app(argc, argv);
    nameProgram();

    SteadyClock clock;
    ClockSeededRandom random;
    const std::unique_ptr<Wait> wait = platformWait(clock);
    // The window lives until main returns: a handler suspended in a timed display when the
    // window closes must still find it there while it unwinds.
    std::optional<Form1> form;
    std::optional<Trial> trial;
    // In a page, the bundled face is read, the window built, polished (every control's style and
    // size settled), shown, its controls drawn once ahead, and the window painted, in tasks of
    // their own, each after the browser has had its thread back: a slow tablet's page keeps
    // answering while the program starts. The face has a task of its own because the
    // application object's is the longest of the start.
    StartSteps::run({addBundledFonts, [&] { form.emplace(); },
                     [&] {
                         trial.emplace(*form, random, *wait);
                         form->deliverEventsTo(*trial);
                         trial->load();
                     },
                     [&] { form->ensurePolished(); },
                     [&] {
                         // The face's engine made and its shaping run ahead: the first paint, which
                         // draws these words, is that much shorter.
                         for (const auto *button : form->findChildren<QAbstractButton *>())
                             QFontMetrics(button->font()).horizontalAdvance(button->text());
                     },
                     [&] {
                         // A page's window has no frame to show an icon in, and the page brings its
                         // own: reading the icon there would only hold up the start.
                         if (hostWindowSystem() != WindowSystem::Browser)
                             showProgramIconAfterFirstFrame(*form);
                         // Shown without painting: the first paint follows in a frame of its own,
                         // not in the task that shows the window.
                         form->setUpdatesEnabled(false);
                         form->show();
                     },
                     [&] {
                         joinPage(*form);
                         std::vector<std::function<void()>> ahead;
                         for (QWidget *control : oneOfEachKind(*form))
                             ahead.emplace_back([control] { paintOffScreen(*control); });
                         StartSteps::run(std::move(ahead));
                     },
                     [&] { form->setUpdatesEnabled(true); }});
    return app.exec();
}
