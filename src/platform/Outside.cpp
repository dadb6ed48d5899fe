#include "platform/Outside.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>

#include "platform/DesktopChoice.h"
#include "platform/ErrorBox.h"
#include "platform/SystemClipboard.h"

namespace platform {

namespace {

// The connected monitors' connector names ("HDMI-1").
std::vector<std::string> monitorNames()
{
    std::vector<std::string> names;
    for (const QScreen* screen : QGuiApplication::screens())
        names.push_back(screen->name().toStdString());
    return names;
}

}  // namespace

Outside realOutside()
{
    return {
        .executeDialog = executeFileDialog,
        .showError = showErrorBox,
        .handToTextViewer = handToTextViewer,
        .clipboardPicture = takeClipboardPicture,
        .setClipboardImage = [](const QImage& image) { QGuiApplication::clipboard()->setImage(image); },
        .desktopSettings = [] { return openDesktopSettings(monitorNames()); },
    };
}

}  // namespace platform
