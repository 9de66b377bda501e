// SPDX-FileCopyrightText: The Punktblick authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "design.h"

#include <QRect>
#include <QString>

#include <string_view>

// The window's design in Qt's types.

constexpr QRect toQRect(design::PixelRect r)
{
    return QRect(r.left, r.top, r.width, r.height);
}

inline QString toQString(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}
