/*
 * Reads Qt's screens into Monitor records, each with its connector name, its place in device
 * pixels, its physical size in millimetres and Qt's logical place. The device place is the
 * platform screen's geometry times its pixel ratio. The real-size frame is built from the device
 * places alone, together with the kept bezel gaps.
 */
#include "platform/Monitors.h"

#include "platform/BezelGaps.h"

#include <QGuiApplication>
#include <QScreen>
#include <qpa/qplatformscreen.h>

#include <cmath>

namespace platform {

namespace {

int32_t toDevice(int logical, qreal ratio)
{
    // Rounds to the nearest whole pixel, with halves going away from zero: 333 at ratio 1.5 is
    // 499.5, which gives 500.
    return int32_t(std::lround(logical * ratio));
}

std::vector<picture::MonitorPlace> placesOf(const std::vector<Monitor>& monitors)
{
    std::vector<picture::MonitorPlace> places;
    for (const Monitor& m : monitors)
        places.push_back(m.place);
    return places;
}

}  // namespace

picture::ScreenArea monitorDeviceArea(const QScreen& screen)
{
    const QPlatformScreen* native = screen.handle();
    const QRect g = native->geometry();
    const qreal ratio = native->devicePixelRatio();
    return {toDevice(g.x(), ratio), toDevice(g.y(), ratio), toDevice(g.width(), ratio), toDevice(g.height(), ratio)};
}

std::vector<Monitor> currentMonitors()
{
    std::vector<Monitor> monitors;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect logical = screen->geometry();
        monitors.push_back({screen->name().toStdString(),
                            {monitorDeviceArea(*screen), screen->physicalSize().width(), screen->physicalSize().height()},
                            {logical.x(), logical.y(), logical.width(), logical.height()}});
    }
    return monitors;
}

std::optional<picture::RealSizeFrame> realSizeDesktopFrame()
{
    const std::vector<double> gaps = bezelGaps();
    return picture::realSizeFrame(placesOf(currentMonitors()), gaps);
}

}  // namespace platform
