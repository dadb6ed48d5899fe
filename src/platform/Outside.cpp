#include "platform/Outside.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

#include "platform/ErrorBox.h"

namespace platform {

Outside realOutside()
{
    return {
        .executeDialog = executeFileDialog,
        .showError = showErrorBox,
        .startDetached = startDetached,
        .clipboardImage = [] { return QGuiApplication::clipboard()->image(); },
        .setClipboardImage = [](const QImage& image) { QGuiApplication::clipboard()->setImage(image); },
        .desktopSettings = [] { return std::make_unique<GioDesktopSettings>(); },
    };
}

}  // namespace platform
