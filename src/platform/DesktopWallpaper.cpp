/*
 * Provides the helpers the desktop settings classes share: setWallpaper orders the two writes,
 * failPlacement raises the single error they report, and the path helpers use GLib.
 */
#include "DesktopWallpaper.h"

#include <glib.h>

#include <memory>

#include "picture/Error.h"

namespace platform {

void setWallpaper(DesktopSettings& settings, const std::string& path, bool tiled)
{
    settings.writePlacement(tiled);
    // setPicture always runs first; its refusal throws only for a real picture file, so a missing
    // path passes silently.
    if (!settings.setPicture(path) && isPictureFile(path))
        failPlacement("the desktop did not take the picture");
}

void failPlacement(std::string reason)
{
    throw picture::Error(picture::ErrorKind::Unsupported, std::string(picture::messages::wallpaperSettingFailed),
                         std::move(reason));
}

bool isPictureFile(const std::string& path)
{
    return g_path_is_absolute(path.c_str()) && g_file_test(path.c_str(), G_FILE_TEST_IS_REGULAR);
}

std::string fileUri(const std::string& path)
{
    std::unique_ptr<gchar, decltype(&g_free)> uri(g_filename_to_uri(path.c_str(), nullptr, nullptr), g_free);
    return uri ? std::string(uri.get()) : std::string();
}

}  // namespace platform
