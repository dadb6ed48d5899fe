#pragma once
// Documents holding pictures, for the frame, zoom and command-state tests:
// a patterned picture, the window state a completed open leaves, the outline
// the pen should leave in the pixels, and what the view really shows on screen.
#include <QImage>
#include <QScreen>
#include <algorithm>
#include <cstring>
#include <optional>
#include <ostream>

#include "MainWindowFixture.h"
#include "picture/Bitmap.h"
#include "picture/Rect.h"

namespace picture {
inline void PrintTo(const FrameRect& r, std::ostream* out)
{
    *out << "(" << r.Left << ", " << r.Top << ")-(" << r.Right << ", " << r.Bottom << ")";
}
}  // namespace picture

namespace testdoc {

// A 24-bit picture where neighbouring pixels differ in every channel, so a
// misplaced or left-over stroke shows.
inline picture::Bitmap patterned(int32_t width, int32_t height, bool topDown = false)
{
    picture::Bitmap bitmap(width, height, 24);
    bitmap.topDown = topDown;
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* p = bitmap.row(y);
        for (int32_t x = 0; x < width; ++x, p += 3) {
            p[0] = uint8_t(x * 7 + y * 3);
            p[1] = uint8_t(x * 5 + y * 11 + 40);
            p[2] = uint8_t(x * 13 + y * 2 + 90);
        }
    }
    return bitmap;
}

// A document window as opening the file (or, with none, pasting) leaves it:
// the picture in, the client area at the picture's size, zoom 100 and the
// zoom indicator for 100.
inline DocumentWindow* documentWith(MainWindow& mainWindow, std::optional<QString> file, picture::Bitmap bitmap)
{
    DocumentWindow* doc = mainWindow.addDocument(std::move(file));
    mainWindow.showNewPicture(*doc, std::move(bitmap));
    return doc;
}

// The picture with a yellow XOR outline of the frame, by the pen's rule: four
// strokes, each covering from 2 before its lower end to 1 past its upper end
// along it and from 2 before to 1 past its line across it, each inverting red
// and green of every pixel it covers once.
inline picture::Bitmap withOutline(const picture::Bitmap& original, const picture::FrameRect& f)
{
    picture::Bitmap out = original.clone();
    auto stroke = [&](int64_t x0, int64_t x1, int64_t y0, int64_t y1) {
        for (int64_t y = std::max<int64_t>(std::min(y0, y1) - 2, 0);
             y <= std::min<int64_t>(std::max(y0, y1) + 1, out.height() - 1); ++y)
            for (int64_t x = std::max<int64_t>(std::min(x0, x1) - 2, 0);
                 x <= std::min<int64_t>(std::max(x0, x1) + 1, out.width() - 1); ++x) {
                uint8_t* p = out.row(int32_t(y)) + 3 * x;
                p[1] ^= 0xFF;
                p[2] ^= 0xFF;
            }
    };
    stroke(f.Left, f.Right, f.Top, f.Top);
    stroke(f.Right, f.Right, f.Top, f.Bottom);
    stroke(f.Right, f.Left, f.Bottom, f.Bottom);
    stroke(f.Left, f.Left, f.Bottom, f.Top);
    return out;
}

// Compares every pixel; on a difference returns its position.
inline ::testing::AssertionResult samePixels(const picture::Bitmap& a, const picture::Bitmap& b)
{
    if (a.width() != b.width() || a.height() != b.height())
        return ::testing::AssertionFailure() << "sizes differ";
    for (int32_t y = 0; y < a.height(); ++y) {
        if (std::memcmp(a.row(y), b.row(y), 3 * size_t(a.width())) == 0)
            continue;
        for (int32_t x = 0;; ++x)
            if (std::memcmp(a.row(y) + 3 * x, b.row(y) + 3 * x, 3) != 0)
                return ::testing::AssertionFailure() << "first difference at (" << x << ", " << y << ")";
    }
    return ::testing::AssertionSuccess();
}

inline QRgb colourAt(const picture::Bitmap& bitmap, int x, int y)
{
    const uint8_t* p = bitmap.row(y) + 3 * x;
    return qRgb(p[2], p[1], p[0]);
}

// What the window system was last given of the view's visible part: the
// offscreen platform's copy of the top-level window, cut to the view. Only
// repaints that really happened are in it.
inline QImage onScreen(QWidget* view, QRect* visible)
{
    QCoreApplication::processEvents();
    QWidget* window = view->window();
    const QRect part = view->visibleRegion().boundingRect();
    *visible = part;
    const QImage whole = window->screen()->grabWindow(window->winId()).toImage();
    return whole.copy(QRect(view->mapTo(window, part.topLeft()), part.size()));
}

// Every visible view pixel shows the picture pixel it stands for at the
// scale (1, 2 or 4 picture pixels a view pixel); with scaling any pixel of
// the block may be the one sampled.
inline ::testing::AssertionResult viewShows(QWidget* view, const picture::Bitmap& expected, int scale)
{
    QRect visible;
    const QImage shown = onScreen(view, &visible);
    if (visible.isEmpty())
        return ::testing::AssertionFailure() << "nothing of the view is visible";
    for (int y = 0; y < visible.height(); ++y) {
        for (int x = 0; x < visible.width(); ++x) {
            const int vx = visible.x() + x, vy = visible.y() + y;
            const QRgb colour = shown.pixel(x, y) & 0xFFFFFF;
            bool found = false;
            for (int dy = 0; dy < scale && !found; ++dy)
                for (int dx = 0; dx < scale && !found; ++dx)
                    found = (colourAt(expected, vx * scale + dx, vy * scale + dy) & 0xFFFFFF) == colour;
            if (!found)
                return ::testing::AssertionFailure() << "view pixel (" << vx << ", " << vy << ") shows "
                                                     << std::hex << colour;
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace testdoc
