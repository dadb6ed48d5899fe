#include "PlasmaWallpaper.h"

#include <string_view>

#include "platform/SessionBus.h"

namespace platform {

namespace {

// The image plugin's fill modes.
constexpr int centred = 6;
constexpr int tiled = 3;

// The shell answers with what the script printed, and a script that fails
// stops before its end: the last line prints this.
constexpr const char* finished = "wallpaper script finished";

std::string endOfScript()
{
    return std::string("print(\"") + finished + "\");\n";
}

// Switches every desktop to the image plugin, then runs `body` with `d` the desktop.
std::string forEveryDesktop(const std::string& body)
{
    return "var all = desktops();\n"
           "for (var i = 0; i < all.length; ++i) {\n"
           "    var d = all[i];\n"
           "    d.wallpaperPlugin = \"org.kde.image\";\n"
           "    d.currentConfigGroup = Array(\"Wallpaper\", \"org.kde.image\", \"General\");\n" +
           body + "}\n" + endOfScript();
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

// Each desktop on a screen whose top-left corner is listed takes that
// screen's picture, centred; the others are left alone.
std::string PlasmaWallpaper::screensScript(const std::vector<ScreenPicture>& pictures)
{
    std::string table = "var pictures = [\n";
    for (const ScreenPicture& picture : pictures)
        table += "    [" + std::to_string(picture.x) + ", " + std::to_string(picture.y) + ", " + quoted(picture.uri) +
                 "],\n";
    table += "];\n";
    return table +
           "var all = desktops();\n"
           "for (var i = 0; i < all.length; ++i) {\n"
           "    var d = all[i];\n"
           "    var place = screenGeometry(d.screen);\n"
           "    for (var j = 0; j < pictures.length; ++j) {\n"
           "        if (place.x != pictures[j][0] || place.y != pictures[j][1])\n"
           "            continue;\n"
           "        d.wallpaperPlugin = \"org.kde.image\";\n"
           "        d.currentConfigGroup = Array(\"Wallpaper\", \"org.kde.image\", \"General\");\n"
           "        d.writeConfig(\"FillMode\", " + std::to_string(centred) + ");\n"
           "        d.writeConfig(\"Image\", \"\");\n"
           "        d.writeConfig(\"Image\", pictures[j][2]);\n"
           "    }\n"
           "}\n" + endOfScript();
}

// Plasma reports a script's error in the reply's text, or in newer versions
// as a D-Bus error; either way the script did not reach its end.
bool PlasmaWallpaper::evaluate(const std::string& script)
{
    SessionBus bus(busAddress_);
    GVariant* reply = bus.call("org.kde.plasmashell", "/PlasmaShell", "org.kde.PlasmaShell", "evaluateScript",
                               g_variant_new("(s)", script.c_str()), G_VARIANT_TYPE("(s)"));
    if (!reply)
        return false;
    const gchar* printed = nullptr;
    g_variant_get(reply, "(&s)", &printed);
    const bool reachedItsEnd = std::string_view(printed).find(finished) != std::string_view::npos;
    g_variant_unref(reply);
    return reachedItsEnd;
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

void PlasmaWallpaper::showOnMonitors(const std::vector<MonitorPicture>& pictures)
{
    std::vector<ScreenPicture> screens;
    for (const MonitorPicture& picture : pictures) {
        std::string uri = fileUri(picture.path);
        if (!isPictureFile(picture.path) || uri.empty())
            failPlacement("no picture at " + picture.path);
        screens.push_back({picture.monitor->logical.x, picture.monitor->logical.y, uri});
    }
    if (!evaluate(screensScript(screens)))
        failPlacement("the shell did not run the script to its end");
}

}  // namespace platform
