/*
 * Polls pcmanfm-qt's profile settings files until one of them names the new wallpaper, then writes
 * the placement into that file. Profiles are checked in name order by their Desktop/Wallpaper
 * value, and the first match is used.
 */
#include "platform/PcmanfmQtSettings.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>

#include "platform/GivenUp.h"

namespace platform {

namespace {

// How long the desktop may take to write its settings after taking the picture.
constexpr int settleMs = 5000;
// Checks every 100 ms from 0 to 5000 ms, which makes about fifty checks before giving up.
constexpr int pollMs = 100;

// The settings file of the profile whose wallpaper is `path`, if any.
QString profileShowing(const QString& path)
{
    const QDir profiles(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/pcmanfm-qt");
    for (const QString& profile : profiles.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString file = profiles.filePath(profile + "/settings.conf");
        if (QFile::exists(file) && QSettings(file, QSettings::IniFormat).value("Desktop/Wallpaper").toString() == path)
            return file;
    }
    return {};
}

}  // namespace

std::string pcmanfmQtMode(const std::string& mode)
{
    // Only "span" is renamed; "center" and "tile" pass through unchanged.
    return mode == "span" ? "center" : mode;
}

bool keepPcmanfmQtPlacement(const std::string& path, const std::string& mode)
{
    const QString wallpaper = QFile::decodeName(QByteArray::fromStdString(path));
    QString file;
    for (int waited = 0; (file = profileShowing(wallpaper)).isEmpty(); waited += pollMs) {
        if (waited >= settleMs || givenUpHere())
            return false;
        QThread::msleep(pollMs);
    }
    QSettings settings(file, QSettings::IniFormat);
    settings.setValue("Desktop/WallpaperMode", QString::fromStdString(pcmanfmQtMode(mode)));
    // A spanned picture also turns off per-screen wallpapers, so that the one picture is centred
    // on the whole desktop.
    if (mode == "span")
        settings.setValue("Desktop/PerScreenWallpaper", false);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

}  // namespace platform
