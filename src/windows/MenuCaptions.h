#pragma once
// How the Area menus caption their frame sizes: "1920*1080(&3)".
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
