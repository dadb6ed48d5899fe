#pragma once
// Stands in for the desktop around the main window: answers the file dialogs
// from a script and records error boxes and started programs.
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FakeDesktopSettings.h"
#include "picture/Error.h"
#include "platform/Outside.h"

// Hands the test's settings to one command, which frees what it is given.
class BorrowedDesktopSettings : public platform::DesktopSettings {
public:
    explicit BorrowedDesktopSettings(platform::DesktopSettings& settings) : settings_(settings) {}
    void writePlacement(bool tiled) override { settings_.writePlacement(tiled); }
    bool setPicture(const std::string& path) override { return settings_.setPicture(path); }

private:
    platform::DesktopSettings& settings_;
};

struct FakeOutside {
    // One answer per dialog run: a full path to confirm, or nullopt to cancel.
    std::deque<std::optional<QString>> dialogAnswers;
    std::vector<QString> errors;
    // The help texts handed to the viewer; while viewerRefuses, none can be.
    std::vector<platform::ProcessLaunch> launches;
    bool viewerRefuses = false;

    // The filter entry each confirmed dialog run ends on; while none is
    // queued, the entry the dialog starts on stays.
    std::deque<int> filterAnswers;
    // Each dialog as it was when it started to run.
    std::vector<platform::FileDialog> dialogsStarted;
    // The desktop settings the wallpaper commands get, unless openDesktopSettings is set.
    FakeDesktopSettings desktop;
    std::function<std::unique_ptr<platform::DesktopSettings>()> openDesktopSettings;
    // The wallpapers set across the monitors, as "span PATH" and "monitor N
    // PATH"; while monitorsRefuse, each throws the setting error instead.
    std::vector<std::string> monitorWallpapers;
    bool monitorsRefuse = false;

    platform::Outside outside()
    {
        return {
            .executeDialog =
                [this](QWidget*, platform::FileDialog& dialog) {
                    dialogsStarted.push_back(dialog);
                    if (dialogAnswers.empty())
                        return false;
                    const std::optional<QString> answer = dialogAnswers.front();
                    dialogAnswers.pop_front();
                    if (!answer)
                        return false;
                    dialog.FileName = *answer;
                    if (!filterAnswers.empty()) {
                        dialog.FilterIndex = filterAnswers.front();
                        filterAnswers.pop_front();
                    }
                    return true;
                },
            .showError = [this](QWidget*, const QString& text) { errors.push_back(text); },
            .handToTextViewer =
                [this](QObject*, const platform::ProcessLaunch& launch, const std::function<void()>& notHanded) {
                    launches.push_back(launch);
                    if (viewerRefuses)
                        notHanded();
                },
            // The offscreen platform keeps the clipboard inside the process,
            // where the tests read and write it as other programs would.
            .clipboardOffer =
                [] {
                    return platform::ClipboardOffer{
                        platform::readClipboardPicture(QGuiApplication::clipboard()->mimeData())};
                },
            .setClipboardImage = [](const QImage& image) { QGuiApplication::clipboard()->setImage(image); },
            .desktopSettings =
                [this]() -> std::unique_ptr<platform::DesktopSettings> {
                    if (openDesktopSettings)
                        return openDesktopSettings();
                    return std::make_unique<BorrowedDesktopSettings>(desktop);
                },
            .spanWallpaper = [this](const std::string& path) { setOnMonitors("span " + path); },
            .monitorWallpaper =
                [this](const std::string& path, size_t monitor) {
                    setOnMonitors("monitor " + std::to_string(monitor) + " " + path);
                },
        };
    }

private:
    void setOnMonitors(const std::string& call)
    {
        if (monitorsRefuse)
            throw picture::Error(picture::ErrorKind::Unsupported,
                                 std::string(picture::messages::wallpaperSettingFailed));
        monitorWallpapers.push_back(call);
    }
};
