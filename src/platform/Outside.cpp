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
        .clipboardPicture = [] { return readClipboardPicture(QGuiApplication::clipboard()->mimeData()); },
        .setClipboardImage = [](const QImage& image) { QGuiApplication::clipboard()->setImage(image); },
        .desktopSettings = [] { return std::make_unique<GioDesktopSettings>(); },
    };
}

}  // namespace platform
