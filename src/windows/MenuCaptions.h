#pragma once
// How the Area menus caption their frame sizes, "1920*1080(&3)", and how
// the menus that list windows or files number their entries.
#include <QString>

#include "picture/FramePresets.h"
#include "picture/ScreenSizes.h"

// "W*H", a frame's size as the Area menus write it.
inline QString sizeText(picture::FramePreset size)
{
    return QString::fromStdString(picture::sizeCaption(size));
}

// The access key of a menu's n-th item from 1: the digits, then the
// letters; none past Z.
inline QString accessKey(int n)
{
    if (n <= 9)
        return QStringLiteral("(&%1)").arg(n);
    if (n <= 9 + 26)
        return QStringLiteral("(&%1)").arg(QChar(u'A' + (n - 10)));
    return {};
}

// The caption of a numbered entry in a list of windows or files: its number
// as the access key, then its name with any "&" kept as written.
inline QString numberedEntryCaption(int number, const QString& name)
{
    QString escaped = name;
    escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
    if (number <= 9)
        return QStringLiteral("&%1 %2").arg(number).arg(escaped);
    return QStringLiteral("%1 %2").arg(number).arg(escaped);
}
