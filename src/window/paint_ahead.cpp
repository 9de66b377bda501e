// SPDX-FileCopyrightText: The Punktblick authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "paint_ahead.h"

#include <QImage>
#include <QMetaObject>
#include <QSet>
#include <QWidget>

QList<QWidget *> oneOfEachKind(const QWidget &window)
{
    QList<QWidget *> controls;
    QSet<const QMetaObject *> kinds;
    for (QWidget *child : window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!kinds.contains(child->metaObject())) {
            kinds.insert(child->metaObject());
            controls.append(child);
        }
    }
    return controls;
}

void paintOffScreen(QWidget &control)
{
    // At the screen's own density and in the window's own format, so that what is readied (the
    // glyphs at their size, the style's cached pictures) is what the window's paint asks for.
    const qreal ratio = control.devicePixelRatioF();
    QImage image(control.size() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    control.render(&image);
}
