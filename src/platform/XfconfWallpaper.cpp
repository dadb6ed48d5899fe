/*
 * Sets the XFCE desktop's wallpaper through xfconf's D-Bus methods on the desktop channel. Each
 * public entry opens a SessionBus at the stored address, asks backdrops for the folders to write,
 * then writes each folder's placement and picture properties. backdrops takes every listed
 * backdrop that holds a picture property, and when there are none it builds workspace 0 of each
 * known monitor. Pictures are written through setBackdropPicture, which first clears a path that
 * is already set.
 */
#include "XfconfWallpaper.h"

#include <algorithm>

#include "platform/SessionBus.h"

namespace platform {

namespace {

constexpr const char* service = "org.xfce.Xfconf";
constexpr const char* object = "/org/xfce/Xfconf";
constexpr const char* interface = "org.xfce.Xfconf";
constexpr const char* channel = "xfce4-desktop";
constexpr const char* root = "/backdrop";
constexpr const char* pictureName = "last-image";
constexpr const char* placementName = "image-style";
// xfdesktop's image styles.
constexpr int centred = 1;
constexpr int tiled = 2;
constexpr int spanningScreens = 6;

bool setProperty(SessionBus& bus, const std::string& property, GVariant* value)
{
    // The reply carries nothing that is used; its presence alone shows the call went through, and
    // it is released at once.
    GVariant* reply = bus.call(service, object, interface, "SetProperty",
                               g_variant_new("(ssv)", channel, property.c_str(), value), nullptr);
    if (!reply)
        return false;
    g_variant_unref(reply);
    return true;
}

// The property's text, empty when it is not set or holds no text.
std::string textProperty(SessionBus& bus, const std::string& property)
{
    GVariant* reply = bus.call(service, object, interface, "GetProperty",
                               g_variant_new("(ss)", channel, property.c_str()), G_VARIANT_TYPE("(v)"));
    if (!reply)
        return {};
    GVariant* value = nullptr;
    g_variant_get(reply, "(v)", &value);
    // A value of another type gives empty text rather than failing; the string is copied before
    // value is released, since its pointer lives in value.
    std::string text = g_variant_is_of_type(value, G_VARIANT_TYPE_STRING) ? g_variant_get_string(value, nullptr) : "";
    g_variant_unref(value);
    g_variant_unref(reply);
    return text;
}

}  // namespace

XfconfWallpaper::XfconfWallpaper(std::string busAddress, std::vector<std::string> monitors)
    : busAddress_(std::move(busAddress)), monitors_(std::move(monitors))
{
}

bool XfconfWallpaper::backdrops(SessionBus& bus, std::vector<std::string>& folders) const
{
    folders.clear();
    bool noneYet = false;
    GVariant* reply = bus.call(service, object, interface, "GetAllProperties", g_variant_new("(ss)", channel, root),
                               G_VARIANT_TYPE("(a{sv})"), "org.xfce.Xfconf.Error.PropertyNotFound", &noneYet);
    // A missing reply with noneYet set is read as an empty channel, not as a failure.
    if (!reply && !noneYet)
        return false;
    if (reply) {
        GVariantIter* properties = nullptr;
        g_variant_get(reply, "(a{sv})", &properties);
        const gchar* name = nullptr;
        GVariant* value = nullptr;
        while (g_variant_iter_next(properties, "{&sv}", &name, &value)) {
            std::string property = name;
            // With no slash, rfind gives npos and slash + 1 wraps to 0, so the whole name is
            // compared.
            std::string::size_type slash = property.rfind('/');
            if (property.compare(slash + 1, std::string::npos, pictureName) == 0)
                folders.push_back(property.substr(0, slash + 1));
            g_variant_unref(value);
        }
        g_variant_iter_free(properties);
        g_variant_unref(reply);
    }
    // With monitors HDMI-1 and DP-1 and nothing listed, the folders become
    // /backdrop/screen0/monitorHDMI-1/workspace0/ and /backdrop/screen0/monitorDP-1/workspace0/.
    if (folders.empty())
        for (const std::string& monitor : monitors_)
            folders.push_back(std::string(root) + "/screen0/monitor" + monitor + "/workspace0/");
    // Sorting fixes the order the folders are written in, whatever order the service listed them
    // in.
    std::sort(folders.begin(), folders.end());
    return true;
}

void XfconfWallpaper::writePlacement(bool tiledPlacement)
{
    SessionBus bus(busAddress_);
    std::vector<std::string> folders;
    // An unreachable service and an empty folder list both go to failPlacement.
    if (!backdrops(bus, folders) || folders.empty())
        failPlacement();
    for (const std::string& folder : folders)
        if (!setProperty(bus, folder + placementName, g_variant_new_int32(tiledPlacement ? tiled : centred)))
            failPlacement();
}

// xfconf announces a change only when the value differs, and the desktop
// reloads the picture only on that announcement: a path shown already is
// cleared first.
bool XfconfWallpaper::setBackdropPicture(SessionBus& bus, const std::string& folder, const std::string& path)
{
    std::string property = folder + pictureName;
    // The result of clearing is not checked; only the final write decides the answer.
    if (textProperty(bus, property) == path)
        setProperty(bus, property, g_variant_new_string(""));
    return setProperty(bus, property, g_variant_new_string(path.c_str()));
}

bool XfconfWallpaper::setPicture(const std::string& path)
{
    // GVariant strings must be valid UTF-8, so a path that is not cannot be stored.
    if (!isPictureFile(path) || !g_utf8_validate(path.c_str(), -1, nullptr))
        return false;
    SessionBus bus(busAddress_);
    std::vector<std::string> folders;
    if (!backdrops(bus, folders) || folders.empty())
        return false;
    bool taken = true;
    for (const std::string& folder : folders)
        taken = setBackdropPicture(bus, folder, path) && taken;
    return taken;
}

void XfconfWallpaper::showIn(SessionBus& bus, const std::vector<std::string>& folders, const std::string& path,
                             int style)
{
    if (folders.empty() || !isPictureFile(path) || !g_utf8_validate(path.c_str(), -1, nullptr))
        failPlacement("no backdrop, or a path xfconf cannot hold");
    // Placement goes first in each folder, and the error names the folder where either write
    // failed.
    for (const std::string& folder : folders)
        if (!setProperty(bus, folder + placementName, g_variant_new_int32(style)) ||
            !setBackdropPicture(bus, folder, path))
            failPlacement("xfconf did not take " + folder);
}

void XfconfWallpaper::showSpanned(const std::string& path)
{
    SessionBus bus(busAddress_);
    std::vector<std::string> folders;
    if (!backdrops(bus, folders))
        failPlacement("xfconf cannot be reached");
    // An empty folder list reaches showIn, which rejects it.
    showIn(bus, folders, path, spanningScreens);
}

void XfconfWallpaper::showOnMonitors(const std::vector<MonitorPicture>& pictures)
{
    SessionBus bus(busAddress_);
    std::vector<std::string> folders;
    if (!backdrops(bus, folders))
        failPlacement("xfconf cannot be reached");
    for (const MonitorPicture& picture : pictures) {
        const std::string monitorFolder = std::string(root) + "/screen0/monitor" + picture.monitor->name + "/";
        std::vector<std::string> own;
        // Matching with both slashes keeps monitor HDMI-1 from taking the folders of HDMI-10.
        for (const std::string& folder : folders)
            if (folder.find("/monitor" + picture.monitor->name + "/") != std::string::npos)
                own.push_back(folder);
        // A monitor with no listed backdrop gets workspace 0 under its own folder.
        if (own.empty())
            own.push_back(monitorFolder + "workspace0/");
        // Always centred, whatever the size of each picture.
        showIn(bus, own, picture.path, centred);
    }
}

}  // namespace platform
