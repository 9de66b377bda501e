// SPDX-FileCopyrightText: The Punktblick authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>

class QWidget;

// The first paint of a kind of control is its slowest: its style's code and the faces' glyphs
// are readied then, which in a browser means the code compiled on the page's thread. A window
// whose controls have each been drawn once ahead, one kind at a time, paints its first frame in
// a short task.

// One control of each kind among the window's own children, in the window's order.
QList<QWidget *> oneOfEachKind(const QWidget &window);

// Draws the control once into an image that nobody sees, as its screen would show it.
void paintOffScreen(QWidget &control);
