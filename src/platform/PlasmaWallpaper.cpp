#include "PlasmaWallpaper.h"

#include "platform/SessionBus.h"

namespace platform {

namespace {

// The image plugin's fill modes.
constexpr int centred = 6;
constexpr int tiled = 3;

// Switches every desktop to the image plugin, then runs `body` with `d` the desktop.
std::string forEveryDesktop(const std::string& body)
{
    return "var all = desktops();\n"
           "for (var i = 0; i < all.length; ++i) {\n"
           "    var d = all[i];\n"
           "    d.wallpaperPlugin = \"org.kde.image\";\n"
           "    d.currentConfigGroup = Array(\"Wallpaper\", \"org.kde.image\", \"General\");\n" +
           body + "}\n";
}

// A script's string literal. A URI holds no quotes or backslashes, but the
// script must stay a script whatever it is given.
std::string quoted(const std::string& text)
{
    std::string literal = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            literal += '\\';
        literal += c;
    }
    return literal + "\"";
}

}  // namespace

PlasmaWallpaper::PlasmaWallpaper(std::string busAddress) : busAddress_(std::move(busAddress)) {}

std::string PlasmaWallpaper::placementScript(bool tiledPlacement)
{
    return forEveryDesktop("    d.writeConfig(\"FillMode\", " + std::to_string(tiledPlacement ? tiled : centred) +
                           ");\n");
}

// The image plugin reloads only when the value changes: it is emptied first,
// so that a file saved over the one shown appears.
std::string PlasmaWallpaper::pictureScript(const std::string& uri)
{
    return forEveryDesktop("    d.writeConfig(\"Image\", \"\");\n"
                           "    d.writeConfig(\"Image\", " + quoted(uri) + ");\n");
}

bool PlasmaWallpaper::evaluate(const std::string& script)
{
    SessionBus bus(busAddress_);
    GVariant* reply = bus.call("org.kde.plasmashell", "/PlasmaShell", "org.kde.PlasmaShell", "evaluateScript",
                               g_variant_new("(s)", script.c_str()), nullptr);
    if (!reply)
        return false;
    g_variant_unref(reply);
    return true;
}

void PlasmaWallpaper::writePlacement(bool tiledPlacement)
{
    if (!evaluate(placementScript(tiledPlacement)))
        failPlacement();
}

bool PlasmaWallpaper::setPicture(const std::string& path)
{
    if (!isPictureFile(path))
        return false;
    std::string uri = fileUri(path);
    return !uri.empty() && evaluate(pictureScript(uri));
}

}  // namespace platform
