// SPDX-FileCopyrightText: The Punktblick authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/clock.h"

// The page's clock: the browser's own (performance.now()), and its animation frames, which begin
// the moments the window shows a change: alarms ring in them, and a change shows with the next.
class PageClock final : public Clock
{
public:
    double seconds() const override;
    void alarm(double at, Token token, std::function<void()> ring) override;
    // The first frame after a handler shows what it changed; its time, the same for every
    // callback in it, is when the browser began it.
    void whenShown(Token token, std::function<void(double)> shown) override;
};
