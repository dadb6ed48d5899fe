/*
 * Turns one picture into monitor wallpapers: the picture is read into a 24-bit display format, cut
 * into one piece per monitor, saved as stamped PNG files, one series per slot in the wallpaper
 * folder, and handed to the desktop either per monitor or composed into one spanned picture.
 * NewFiles ties saving to showing: the files kept during a call are removed again when the call
 * ends before shown(), and after shown() the older files of the same slots go. latest picks the
 * highest stamp of a slot, so a monitor's last piece can be shown again when only another monitor
 * changes.
 */
#include "MonitorWallpaper.h"

#include <glib.h>
#include <glib/gstdio.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>

#include "picture/DisplayFormat.h"
#include "picture/Error.h"
#include "picture/PictureFiles.h"
#include "platform/DesktopWallpaper.h"

namespace platform {

namespace {

using picture::Bitmap;

constexpr const char* extension = ".png";

// The picture in the 24-bit display format; the setting error when it cannot be read.
Bitmap displayPicture(const std::string& path)
{
    try {
        Bitmap picture = picture::openPictureFile(path);
        // Only a 24-bit picture without masks is taken as it is; any other is converted.
        return picture.bitsPerPixel() == 24 && !picture.masks ? std::move(picture) : picture::toDisplayFormat(picture);
    } catch (const picture::Error& e) {
        failPlacement("the picture cannot be read: " + e.reason());
    }
}

// The number after the slot's name in a file of the slot, or nothing for
// another file.
std::optional<unsigned long long> stampOf(const std::string& name, const std::string& slot)
{
    const std::string prefix = slot + "-";
    // For slot "desktop", "desktop-1712.png" gives 1712; the size check turns away "desktop-.png",
    // and the digit check turns away anything else between the dash and the extension.
    if (name.size() <= prefix.size() + std::char_traits<char>::length(extension) || name.rfind(prefix, 0) != 0 ||
        !name.ends_with(extension))
        return std::nullopt;
    const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - std::strlen(extension));
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::stoull(digits);
}

template <typename Visit>
void eachFileOf(const std::string& folder, const std::string& slot, Visit visit)
{
    // A folder that cannot be opened counts as holding no files: latest then gives nothing, and
    // keep starts from the clock alone.
    GDir* dir = g_dir_open(folder.c_str(), 0, nullptr);
    if (!dir)
        return;
    while (const gchar* name = g_dir_read_name(dir))
        if (std::optional<unsigned long long> stamp = stampOf(name, slot))
            visit(std::string(name), *stamp);
    g_dir_close(dir);
}

// Shows the pictures and then lets the older files of their slots go; when
// the desktop does not take them, the new files go instead.
class NewFiles {
public:
    explicit NewFiles(const WallpaperFolder& folder) : folder_(folder) {}
    ~NewFiles()
    {
        // Without shown(), as when the desktop's call throws, only the files made here are
        // removed; the slot's earlier files stay, so the last shown picture is not lost.
        if (!shown_)
            for (const auto& [slot, path] : files_)
                g_unlink(path.c_str());
    }
    NewFiles(const NewFiles&) = delete;
    NewFiles& operator=(const NewFiles&) = delete;

    std::string keep(const std::string& slot, const Bitmap& picture)
    {
        files_.emplace_back(slot, folder_.keep(slot, picture));
        return files_.back().second;
    }
    void shown()
    {
        // Older files are removed only once the desktop has taken the new ones.
        shown_ = true;
        for (const auto& [slot, path] : files_)
            folder_.forgetAllBut(slot, path);
    }

private:
    const WallpaperFolder& folder_;
    std::vector<std::pair<std::string, std::string>> files_;
    bool shown_ = false;
};

// One picture for the whole desktop, of each monitor's picture (null: none).
void showComposed(const MonitorWallpapers& desktop, NewFiles& files, std::span<const Monitor> monitors,
                  std::span<const Bitmap* const> pictures)
{
    // A null entry is a monitor without a piece; the pieces are placed by the monitors' screen
    // areas.
    const std::string path = files.keep("desktop", picture::composedDesktop(areasOf(monitors), pictures));
    desktop.showSpanned(path);
}

// The piece last set on a monitor, if it can still be read.
std::optional<Bitmap> keptPiece(const WallpaperFolder& folder, const Monitor& monitor)
{
    std::optional<std::string> path = folder.latest(WallpaperFolder::monitorSlot(monitor));
    if (!path)
        return std::nullopt;
    try {
        // A kept piece that cannot be read is passed over, and that monitor has no piece in the
        // composition.
        return displayPicture(*path);
    } catch (const picture::Error&) {
        return std::nullopt;
    }
}

}  // namespace

std::vector<picture::ScreenArea> areasOf(std::span<const Monitor> monitors)
{
    std::vector<picture::ScreenArea> areas;
    for (const Monitor& m : monitors)
        areas.push_back(m.place.pixels);
    return areas;
}

WallpaperFolder::WallpaperFolder(std::string folder) : folder_(std::move(folder)) {}

std::string WallpaperFolder::keep(const std::string& slot, const Bitmap& picture) const
{
    static std::atomic<unsigned> made{0};
    // Made for the user alone (0700), with any missing parent folders.
    if (g_mkdir_with_parents(folder_.c_str(), 0700) != 0)
        failPlacement(picture::systemError("mkdir"));
    // Real time in microseconds times 100 plus a counter kept across calls, so up to 100 files
    // kept in one microsecond still differ; then raised above every stamp already in the slot, so
    // the new file is the latest even when the clock went back. Time 5 and counter 7 give 507; an
    // existing stamp of 900 makes it 901.
    unsigned long long stamp = std::max<unsigned long long>(g_get_real_time(), 0) * 100 + made++ % 100;
    eachFileOf(folder_, slot, [&stamp](const std::string&, unsigned long long older) {
        stamp = std::max(stamp, older + 1);
    });
    // The form stampOf reads back: <slot>-<stamp>.png.
    const std::string path = folder_ + "/" + slot + "-" + std::to_string(stamp) + extension;
    try {
        picture::savePictureFile(path, picture);
    } catch (const picture::Error& e) {
        failPlacement("the piece cannot be written: " + e.reason());
    }
    return path;
}

std::optional<std::string> WallpaperFolder::latest(const std::string& slot) const
{
    std::optional<std::pair<unsigned long long, std::string>> newest;
    eachFileOf(folder_, slot, [&newest](const std::string& name, unsigned long long stamp) {
        // Newest by stamp, not by directory order or file time.
        if (!newest || stamp > newest->first)
            newest = {stamp, name};
    });
    if (!newest)
        return std::nullopt;
    return folder_ + "/" + newest->second;
}

void WallpaperFolder::forgetAllBut(const std::string& slot, const std::string& current) const
{
    eachFileOf(folder_, slot, [this, &current](const std::string& name, unsigned long long) {
        const std::string path = folder_ + "/" + name;
        if (path != current)
            g_unlink(path.c_str());
    });
}

std::string WallpaperFolder::monitorSlot(const Monitor& monitor)
{
    std::string slot = "monitor-";
    for (char c : monitor.name) {
        // Every character but ASCII letters, digits and '_' becomes '_', so "DP-1" gives
        // "monitor-DP_1", and the '-' before a stamp is the only one after the prefix.
        const bool plain = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        slot += plain ? c : '_';
    }
    return slot;
}

std::string wallpaperFolderPath()
{
    // Under the user data folder as GLib reports it.
    return std::string(g_get_user_data_dir()) + "/pictrim/wallpaper";
}

void spanWallpaper(const MonitorWallpapers& desktop, const WallpaperFolder& folder, const std::string& path,
                   std::span<const Monitor> monitors, std::span<const double> gapsMm)
{
    if (monitors.empty() || (!desktop.showSpanned && !desktop.showOnMonitors))
        failPlacement("no monitors, or a desktop that takes no picture");
    const Bitmap picture = displayPicture(path);
    std::vector<picture::MonitorPlace> places;
    for (const Monitor& m : monitors)
        places.push_back(m.place);
    std::vector<Bitmap> pieces;
    try {
        pieces = picture::spanningPictures(picture, places, gapsMm);
    } catch (const picture::Error& e) {
        failPlacement("the pieces cannot be made: " + e.reason());
    }
    NewFiles files(folder);
    std::vector<MonitorPicture> shown;
    for (size_t i = 0; i < monitors.size(); ++i)
        shown.push_back({&monitors[i], files.keep(WallpaperFolder::monitorSlot(monitors[i]), pieces[i])});
    // The per-monitor files are kept even when the desktop takes one spanned picture, so a later
    // setMonitorWallpaper can compose with them through latest.
    if (desktop.showSpanned) {
        std::vector<const Bitmap*> each;
        for (const Bitmap& piece : pieces)
            each.push_back(&piece);
        showComposed(desktop, files, monitors, each);
    } else {
        desktop.showOnMonitors(shown);
    }
    files.shown();
}

// Each monitor gets the middle of the picture at its own pixel size, composed into one desktop
// picture; only the "desktop" slot gets a file.
void centreOnEachMonitor(const std::function<void(const std::string& path)>& showSpanned,
                         const WallpaperFolder& folder, const std::string& path,
                         std::span<const picture::ScreenArea> monitors)
{
    const Bitmap picture = displayPicture(path);
    std::vector<Bitmap> pieces;
    for (const picture::ScreenArea& monitor : monitors)
        pieces.push_back(picture::cutPiece(
            picture, picture::centredPiece({picture.width(), picture.height()}, {monitor.width, monitor.height})));
    std::vector<const Bitmap*> each;
    for (const Bitmap& piece : pieces)
        each.push_back(&piece);
    NewFiles files(folder);
    // When showSpanned throws, shown() is not reached and NewFiles removes the new desktop file.
    showSpanned(files.keep("desktop", picture::composedDesktop(monitors, each)));
    files.shown();
}

void setMonitorWallpaper(const MonitorWallpapers& desktop, const WallpaperFolder& folder, const std::string& path,
                         std::span<const Monitor> monitors, size_t which)
{
    if (which >= monitors.size() || (!desktop.showSpanned && !desktop.showOnMonitors))
        failPlacement("no such monitor, or a desktop that takes no picture");
    const Monitor& target = monitors[which];
    const Bitmap picture = displayPicture(path);
    const Bitmap piece = picture::cutPiece(
        picture, picture::centredPiece({picture.width(), picture.height()},
                                       {target.place.pixels.width, target.place.pixels.height}));
    // The others' pieces first: the new one is the latest of its slot once kept.
    std::vector<std::optional<Bitmap>> others;
    // Read only where the pieces must be composed; showOnMonitors is given the kept files by path
    // instead.
    if (!desktop.showOnMonitors)
        for (size_t i = 0; i < monitors.size(); ++i)
            others.push_back(i == which ? std::nullopt : keptPiece(folder, monitors[i]));
    NewFiles files(folder);
    const std::string piecePath = files.keep(WallpaperFolder::monitorSlot(target), piece);
    if (desktop.showOnMonitors) {
        // The others get their kept pieces again: a desktop's span mode (XFCE's
        // spanning style) would otherwise go on drawing over the new one.
        std::vector<MonitorPicture> shown;
        for (size_t i = 0; i < monitors.size(); ++i) {
            std::optional<std::string> kept =
                i == which ? piecePath : folder.latest(WallpaperFolder::monitorSlot(monitors[i]));
            // A monitor with no kept file is left out of the list.
            if (kept)
                shown.push_back({&monitors[i], *kept});
        }
        desktop.showOnMonitors(shown);
    } else {
        std::vector<const Bitmap*> each;
        for (size_t i = 0; i < monitors.size(); ++i)
            each.push_back(i == which ? &piece : others[i] ? &*others[i] : nullptr);
        showComposed(desktop, files, monitors, each);
    }
    // Removes the older files of the target's slot and, when composed, of the "desktop" slot.
    files.shown();
}

}  // namespace platform
