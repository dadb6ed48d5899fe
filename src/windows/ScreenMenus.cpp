/*
 * Builds two submenus under the Area menu: the current screens, relisted when it opens or when a
 * screen is added, removed, moved or changes its physical DPI, and a fixed list of wide screen
 * sizes. Each size item calls place_ with its size. Items take like_'s enabled state, and
 * followLike keeps them in step with it. A menu given to listMonitorsIn is relisted with the same
 * monitors, its items calling pick_ with the monitor's index. With two or more monitors, the list
 * also gains a desktop span, a real-size item and a bezel item that calls askBezels_ when one is
 * set.
 */
#include "ScreenMenus.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <vector>

#include "MenuCaptions.h"
#include "platform/Monitors.h"

namespace {

// Doubles each ampersand so a screen name shows as it is instead of marking an access key: "A&B"
// becomes "A&&B".
QString escaped(QString name)
{
    return name.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// A monitor as both the Area items and the wallpaper items name it: its
// size in device pixels, its connector, and its number as the access key.
QString monitorCaption(const QScreen& screen, const picture::ScreenArea& area, int number)
{
    QString caption = sizeText({area.width, area.height});
    if (!screen.name().isEmpty())
        caption += QStringLiteral(" (%1)").arg(escaped(screen.name()));
    return caption + accessKey(number);
}

}  // namespace

// Parented to the Area menu, so this object is destroyed with it.
ScreenMenus::ScreenMenus(QMenu* area, QAction* like, Place place)
    : QObject(area), like_(like), place_(std::move(place))
{
    currentScreens_ = area->addMenu(tr("現在の画面(&S)"));
    currentScreens_->menuAction()->setStatusTip(tr("接続中のﾓﾆﾀｰの画素数で範囲を指定"));
    wideScreens_ = area->addMenu(tr("ﾜｲﾄﾞ画面(&W)"));
    wideScreens_->menuAction()->setStatusTip(tr("最近の画面の大きさで範囲を指定"));

    // n numbers the wide sizes from 1 for their access keys.
    int n = 0;
    for (const picture::WideScreen& screen : picture::wideScreens)
        addSizeItem(wideScreens_, screen.size, sizeText(screen.size) + accessKey(++n),
                    tr("横縦比%1の画面の大きさで範囲を指定").arg(QLatin1String(screen.aspect)));

    // Listed once now so the submenu holds its items before it first opens.
    listCurrentScreens();
    connect(currentScreens_, &QMenu::aboutToShow, this, &ScreenMenus::listCurrentScreens);
    // A new screen is watched for its own changes before the list is rebuilt.
    connect(qApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        watch(screen);
        listCurrentScreens();
    });
    connect(qApp, &QGuiApplication::screenRemoved, this, &ScreenMenus::listCurrentScreens);
    for (QScreen* screen : QGuiApplication::screens())
        watch(screen);

    connect(like_, &QAction::enabledChanged, this, &ScreenMenus::followLike);
}

void ScreenMenus::followLike()
{
    // The bezel item is skipped: its state depends on whether monitors touch, not on like_.
    for (QMenu* menu : {currentScreens_, wideScreens_})
        for (QAction* item : menu->actions())
            if (item != bezels_)
                item->setEnabled(like_->isEnabled() && (item != realSize_ || realSizeOffered_));
}

void ScreenMenus::listMonitorsIn(QMenu* menu, Pick pick)
{
    monitorMenu_ = menu;
    pick_ = std::move(pick);
    connect(menu, &QMenu::aboutToShow, this, &ScreenMenus::listCurrentScreens);
    listCurrentScreens();
}

void ScreenMenus::onBezelItem(std::function<void()> askBezels)
{
    askBezels_ = std::move(askBezels);
}

void ScreenMenus::watch(QScreen* screen)
{
    connect(screen, &QScreen::geometryChanged, this, &ScreenMenus::listCurrentScreens);
    connect(screen, &QScreen::physicalDotsPerInchChanged, this, &ScreenMenus::listCurrentScreens);
}

void ScreenMenus::listCurrentScreens()
{
    // Clearing deletes the old items, so the pointers to them are reset before any use.
    currentScreens_->clear();
    realSize_ = nullptr;
    bezels_ = nullptr;
    if (monitorMenu_)
        monitorMenu_->clear();
    std::vector<picture::ScreenArea> monitors;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const picture::ScreenArea area = platform::monitorDeviceArea(*screen);
        // index is taken before the push, so it is zero-based while the caption numbers from one:
        // the second screen has index 1 and access key 2.
        const size_t index = monitors.size();
        monitors.push_back(area);
        const QString caption = monitorCaption(*screen, area, int(monitors.size()));
        addSizeItem(currentScreens_, {area.width, area.height}, caption, tr("このﾓﾆﾀｰの画素数で範囲を指定"));
        if (monitorMenu_)
            connect(monitorMenu_->addAction(caption), &QAction::triggered, this, [this, index] { pick_(index); });
    }
    // With fewer than two monitors there is no span, real size or bezel width to offer.
    if (monitors.size() < 2)
        return;
    const picture::FramePreset span = picture::desktopSpan(monitors);
    addSizeItem(currentScreens_, span, sizeText(span) + tr(" (ﾃﾞｽｸﾄｯﾌﾟ全体)(&D)"),
                tr("すべてのﾓﾆﾀｰを合わせたﾃﾞｽｸﾄｯﾌﾟ全体の大きさで範囲を指定"));
    addRealSizeItem();
    // The bezel item is enabled only when seams finds at least one seam between the monitors.
    addBezelItem(!picture::seams(monitors).empty());
}

// The whole desktop laid out by the monitors' physical sizes and the kept
// bezel gaps; offered only where every monitor tells its size and touches
// another.
void ScreenMenus::addRealSizeItem()
{
    const std::optional<picture::RealSizeFrame> frame = platform::realSizeDesktopFrame();
    realSizeOffered_ = frame.has_value();
    // Without a frame the item is still added, with a zero size, and shown disabled.
    realSize_ = addSizeItem(currentScreens_, frame ? frame->size : picture::FramePreset{0, 0},
                            tr("ﾃﾞｽｸﾄｯﾌﾟ全体(実寸)(&R)"),
                            tr("ﾓﾆﾀｰの実際の大きさとﾍﾞｾﾞﾙの幅で並べたﾃﾞｽｸﾄｯﾌﾟ全体の大きさで範囲を指定"));
    // realSizeOffered_ is kept so followLike holds this item disabled even when like_ becomes
    // enabled.
    realSize_->setEnabled(like_->isEnabled() && realSizeOffered_);
}

void ScreenMenus::addBezelItem(bool monitorsTouch)
{
    bezels_ = currentScreens_->addAction(tr("ﾍﾞｾﾞﾙの幅(&B)..."));
    bezels_->setStatusTip(tr("隣り合うﾓﾆﾀｰの間のﾍﾞｾﾞﾙの幅をmm単位で設定"));
    bezels_->setEnabled(monitorsTouch);
    // The item does nothing until onBezelItem has set askBezels_.
    connect(bezels_, &QAction::triggered, this, [this] {
        if (askBezels_)
            askBezels_();
    });
}

QAction* ScreenMenus::addSizeItem(QMenu* menu, picture::FramePreset size, const QString& caption, const QString& hint)
{
    QAction* item = menu->addAction(caption);
    item->setStatusTip(hint);
    // Items start in like_'s state, since followLike runs only when that state changes.
    item->setEnabled(like_->isEnabled());
    // size is captured by value, so each item keeps its own preset.
    connect(item, &QAction::triggered, this, [this, size] { place_(size); });
    return item;
}
