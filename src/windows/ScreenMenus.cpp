#include "ScreenMenus.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <qpa/qplatformscreen.h>
#include <cmath>
#include <vector>

#include "MenuCaptions.h"

namespace {

QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

QString escaped(QString name)
{
    return name.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

int32_t toDevice(int logical, qreal ratio)
{
    return int32_t(std::lround(logical * ratio));
}

}  // namespace

// Qt's own geometry of a scaled screen is rounded to whole logical pixels,
// and multiplied back it can be a pixel off (1366 x 768 at 150 % would be
// 1367 x 768). The platform's screen has the monitor's geometry as the
// window system gives it: in device pixels on X11, in the compositor's
// layout at a whole scale of its own on Wayland.
picture::ScreenArea deviceArea(const QScreen& screen)
{
    const QPlatformScreen* native = screen.handle();
    const QRect g = native->geometry();
    const qreal ratio = native->devicePixelRatio();
    return {toDevice(g.x(), ratio), toDevice(g.y(), ratio), toDevice(g.width(), ratio), toDevice(g.height(), ratio)};
}

ScreenMenus::ScreenMenus(QMenu* area, QAction* like, Place place)
    : QObject(area), like_(like), place_(std::move(place))
{
    currentScreens_ = area->addMenu(text("現在の画面(&S)"));
    currentScreens_->menuAction()->setStatusTip(text("接続中のﾓﾆﾀｰの画素数で範囲を指定"));
    wideScreens_ = area->addMenu(text("ﾜｲﾄﾞ画面(&W)"));
    wideScreens_->menuAction()->setStatusTip(text("最近の画面の大きさで範囲を指定"));

    int n = 0;
    for (const picture::WideScreen& screen : picture::wideScreens)
        addSizeItem(wideScreens_, screen.size, sizeText(screen.size) + accessKey(++n),
                    text("横縦比%1の画面の大きさで範囲を指定").arg(QLatin1String(screen.aspect)));

    listCurrentScreens();
    connect(currentScreens_, &QMenu::aboutToShow, this, &ScreenMenus::listCurrentScreens);
    connect(qApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        watch(screen);
        listCurrentScreens();
    });
    connect(qApp, &QGuiApplication::screenRemoved, this, &ScreenMenus::listCurrentScreens);
    for (QScreen* screen : QGuiApplication::screens())
        watch(screen);

    connect(like_, &QAction::enabledChanged, this, [this](bool enabled) {
        for (QMenu* menu : {currentScreens_, wideScreens_})
            for (QAction* item : menu->actions())
                item->setEnabled(enabled);
    });
}

void ScreenMenus::watch(QScreen* screen)
{
    connect(screen, &QScreen::geometryChanged, this, &ScreenMenus::listCurrentScreens);
    connect(screen, &QScreen::physicalDotsPerInchChanged, this, &ScreenMenus::listCurrentScreens);
}

void ScreenMenus::listCurrentScreens()
{
    currentScreens_->clear();
    std::vector<picture::ScreenArea> monitors;
    int n = 0;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const picture::ScreenArea area = deviceArea(*screen);
        monitors.push_back(area);
        QString caption = sizeText({area.width, area.height});
        if (!screen->name().isEmpty())
            caption += QStringLiteral(" (%1)").arg(escaped(screen->name()));
        addSizeItem(currentScreens_, {area.width, area.height}, caption + accessKey(++n),
                    text("このﾓﾆﾀｰの画素数で範囲を指定"));
    }
    if (monitors.size() < 2)
        return;
    const picture::FramePreset span = picture::desktopSpan(monitors);
    addSizeItem(currentScreens_, span, sizeText(span) + text(" (ﾃﾞｽｸﾄｯﾌﾟ全体)(&D)"),
                text("すべてのﾓﾆﾀｰを合わせたﾃﾞｽｸﾄｯﾌﾟ全体の大きさで範囲を指定"));
}

QAction* ScreenMenus::addSizeItem(QMenu* menu, picture::FramePreset size, const QString& caption, const QString& hint)
{
    QAction* item = menu->addAction(caption);
    item->setStatusTip(hint);
    item->setEnabled(like_->isEnabled());
    connect(item, &QAction::triggered, this, [this, size] { place_(size); });
    return item;
}
