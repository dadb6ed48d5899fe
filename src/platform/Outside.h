#pragma once
// Everything the main window needs from outside the program, in one place,
// so that tests can stand in for the desktop.
#include <functional>
#include <memory>
#include <string>

#include "platform/ClipboardImage.h"
#include "platform/DesktopWallpaper.h"
#include "platform/FileDialog.h"
#include "platform/HelpLauncher.h"

class QImage;
class QObject;
class QWidget;

namespace platform {

struct Outside {
    // Runs an open or save dialog; see executeFileDialog.
    std::function<bool(QWidget* parent, FileDialog& dialog)> executeDialog;
    // Shows a finished error text (full stop already applied) in the error box.
    std::function<void(QWidget* parent, const QString& text)> showError;
    // Hands a help text to the desktop's viewer, calling notHanded where it
    // cannot be handed over; see handToTextViewer.
    std::function<void(QObject* owner, const ProcessLaunch& launch, std::function<void()> notHanded)>
        handToTextViewer;

    // --- the clipboard and the desktop (copy, paste, wallpaper) ---
    // What the system clipboard offers Paste; see clipboardOffer.
    std::function<ClipboardOffer()> clipboardOffer = {};
    // Replaces everything the system clipboard holds with the picture.
    std::function<void(const QImage& image)> setClipboardImage = {};
    // The desktop's wallpaper settings, opened for one command.
    std::function<std::unique_ptr<DesktopSettings>()> desktopSettings = {};

    // --- the wallpaper across every monitor ---
    // The picture file (in the file system's encoding) across all monitors,
    // with the bezel gaps kept; see spanWallpaper. Throws the setting error.
    std::function<void(const std::string& path)> spanWallpaper = {};
    // The picture file centred on monitor `monitor` (an index into
    // QGuiApplication::screens()), the others keeping theirs; see
    // setMonitorWallpaper. Throws the setting error.
    std::function<void(const std::string& path, size_t monitor)> monitorWallpaper = {};
};

// The real desktop: Qt's dialogs and message box, detached processes, the
// system clipboard and the desktop's background settings.
Outside realOutside();

}  // namespace platform
