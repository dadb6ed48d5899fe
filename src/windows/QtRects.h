#pragma once
// The core's two rectangles as Qt's: a QRect's right() and bottom() are its
// last pixels, as a frame's corners are, and its width() is an area's.
#include <QRect>

#include "picture/Rect.h"

inline QRect toQRect(const picture::FrameRect& frame)
{
    return QRect(QPoint(frame.Left, frame.Top), QPoint(frame.Right, frame.Bottom));
}

inline picture::FrameRect toFrameRect(const QRect& rect)
{
    return {rect.left(), rect.top(), rect.right(), rect.bottom()};
}

inline QRect toQRect(const picture::Area& area)
{
    return QRect(area.Left, area.Top, area.width(), area.height());
}

inline picture::Area toArea(const QRect& rect)
{
    return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}
