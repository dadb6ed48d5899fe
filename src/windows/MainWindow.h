#pragma once
// The main window: the menus and the toolbar made from the command table
// (Commands.h), the documents in an MDI area, the zoom controls, and the
// status bar that shows hints. Every command runs through one guard, which
// shows what it raises in the error box. Its outside world (dialogs, error
// box, clipboard, desktop, launched programs) comes in through Outside so
// tests can stand in for it.
#include <QList>
#include <QStringList>
#include <QMainWindow>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "CommandState.h"
#include "Commands.h"
#include "DocumentWindow.h"
#include "picture/Bitmap.h"
#include "picture/FramePresets.h"
#include "picture/StretchCopy.h"
#include "picture/Zoom.h"
#include "platform/FileDialog.h"
#include "platform/Outside.h"
#include "platform/UpDown.h"

class AboutBox;
class QAction;
class QImage;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class RememberedPlaces;
class ScreenMenus;
namespace platform {
class SpeedButton;
}

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(platform::Outside outside, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Every command, in the order its item shows in its menu.
    static std::span<const CommandRow> commandTable();

    // The control each picture read runs under (PictureReading.h); tests
    // give reads that go slowly on purpose.
    void setReadControlMaker(PictureReading::ControlMaker maker) { readControlMaker_ = std::move(maker); }

    // Runs a command's handler through the guard, whatever its item's state.
    void runCommand(Command command);
    // Runs one command: an error it raises ends it and is shown in the error
    // box; the program goes on with whatever state it reached.
    void runGuarded(const std::function<void()>& command);

    // --- what the tables made -------------------------------------------------
    QAction* action(Command command) const;
    QMenu* menu(Menu menu) const;
    // The item placing a frame of a preset's size; null for a size no preset has.
    QAction* presetItem(picture::FramePreset size) const;
    // The Area menu's frames for the monitors connected now and for today's sizes.
    ScreenMenus* screenMenus() const { return screenMenus_; }
    QWidget* toolbar() const { return toolbar_; }
    // The command's toolbar button; null for a command without one.
    platform::SpeedButton* toolbarButton(Command command) const;
    const QList<platform::SpeedButton*>& presetButtons() const { return presetButtons_; }
    // The active document's scale, as "100%", "50%" or "25%".
    QLabel* zoomText() const { return zoomText_; }
    // The up-down arrows that step the active document's scale.
    platform::UpDown* zoomSteps() const { return zoomSteps_; }
    const platform::FileDialog& openDialog() const { return openDialog_; }
    const platform::FileDialog& saveDialog() const { return saveDialog_; }
    CommandState& commandState() { return commandState_; }

    // The box Help > Version shows (made after this window); none shows nothing.
    void setAboutBox(AboutBox* box) { aboutBox_ = box; }

    // --- remembered places (MainWindowPlaces.cpp) ---------------------------------
    // Takes the window's place and the dialogs' folder from the settings file
    // and keeps them there from now on, with the files used; without it
    // nothing is remembered and File > Recent files stays disabled.
    void rememberPlacesIn(const QString& settingsFile);

    // --- documents -------------------------------------------------------------
    // Opens each file in its own document window, in order, as File > Open
    // does (with its messages), and brings the window to the front.
    void openFiles(const QStringList& files);
    // The active document window; null when none is open.
    DocumentWindow* activeDocument() const;
    int documentCount() const;
    // The open document windows, the most recently activated first.
    QList<DocumentWindow*> documents() const;
    QMdiArea* documentArea() const { return documentArea_; }
    // A new document window for the file (none for a picture not saved yet,
    // captioned untitledCaption), shown and active on return.
    DocumentWindow* addDocument(std::optional<QString> file,
                                const QString& untitledCaption = DocumentWindow::newImageCaption);
    // A new picture in the document at 100 % (Open, Paste), the zoom text
    // and items with it; readFrom is the file Open read it from.
    void showNewPicture(DocumentWindow& doc, picture::Bitmap&& bitmap,
                        const std::optional<picture::FileStamp>& readFrom = {});
    // The document shown at the zoom, with the zoom text and items for it.
    void setZoom(DocumentWindow& doc, int32_t zoom);

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Files dropped on the window open as File > Open opens them; a picture
    // dropped without a file opens as Paste opens one (MainWindowDrop.cpp).
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // --- made from the tables (MainWindow.cpp) ------------------------------------
    void buildMenus();
    QMenu* makeMenu(const MenuRow& row);
    QMenu* menuOrNew(Menu menu);
    void addCommandItem(const CommandRow& row);
    void addPresetItems(QMenu* menu, std::span<const picture::FramePreset> presets);
    void buildToolbar();
    void addCommandButtons();
    void addZoomControls();
    void addPresetButtons();
    void showHint(const QString& hint);
    void giveKeysBackToDocument();
    void listDocumentsInWindowMenu();
    QPoint cascadePlace(const QMdiSubWindow* last, const QMdiSubWindow* next) const;
    // The documents open and the active one, for the command state.
    void followActiveForm();
    void applyCommandRules();
    void holdPictureCommandsWhileReading();

    // --- the handlers the command table names ----------------------------------
    // Files and windows (MainWindow.cpp).
    void newDocument();
    void closeActive();
    void exitProgram();
    void cascade();
    void tile();
    void arrangeIcons();
    void minimizeAll();
    void showHowToUse();
    void showAboutPictrim();
    void showVersion();
    void showHelpText(const QString& fileName);
    // Opening (MainWindowOpen.cpp), saving and the wallpaper (MainWindowSave.cpp).
    void open();
    void openFile(const QString& file);
    // A file dialog run; the folder it ends in is remembered.
    bool runFileDialog(platform::FileDialog& dialog);
    // Remembered places (MainWindowPlaces.cpp).
    void takeWindowPlace(const QByteArray& kept);
    void keepRecentFile(const QString& file);
    void forgetRecentFile(const QString& file);
    void listRecentFiles();
    void openRecentFile(const QString& file);
    void save();
    void saveAs();
    void setWallpaperCentred();
    void setWallpaperTiled();
    void setWallpaperOfActive(bool tiled);
    // The active document's file, for the wallpaper items; none for a pasted
    // picture, which is passed over without a word.
    std::optional<std::string> activeWallpaperFile() const;
    void setWallpaperSpanned();
    void setMonitorWallpaper(size_t monitor);
    void askBezelGaps();
    // The clipboard (MainWindowClipboard.cpp).
    void cut();
    void copy();
    void copyStretchedTo5x4();
    void copyStretchedTo4x3();
    void copyStretched(picture::AspectConversion conversion);
    void copyAtTargetSize();
    void paste();
    // A picture offered by the clipboard or a drop, as a new untitled document.
    void showOfferedPicture(platform::ClipboardPicture&& offered);
    void putOnClipboard(const QImage& image);
    // Frames and scale (MainWindowView.cpp).
    void placePreset(picture::FramePreset preset);
    void scrollFrameToMiddle(const DocumentWindow& doc);
    void enlarge();
    void reduce();
    void stepZoom(picture::ZoomDirection direction);
    void fitWindowToPicture();
    void showWholePicture();
    void placeLargestFrame();

    struct CommandEntry {
        const CommandRow* row;
        QAction* item;
    };
    struct PresetEntry {
        picture::FramePreset size;
        QAction* item;
    };

    platform::Outside outside_;
    QMdiArea* documentArea_;
    CommandState commandState_;
    PictureReading::ControlMaker readControlMaker_ = [] { return std::make_shared<picture::ReadControl>(); };
    std::map<Command, CommandEntry> commands_;
    std::map<Menu, QMenu*> menus_;
    std::vector<PresetEntry> presetItems_;
    ScreenMenus* screenMenus_ = nullptr;
    QList<QAction*> documentEntries_;  // the Window menu's list of open documents

    QWidget* toolbar_ = nullptr;
    std::map<Command, platform::SpeedButton*> toolbarButtons_;
    QList<platform::SpeedButton*> presetButtons_;
    QLabel* zoomText_ = nullptr;
    platform::UpDown* zoomSteps_ = nullptr;

    platform::FileDialog openDialog_;
    platform::FileDialog saveDialog_;
    AboutBox* aboutBox_ = nullptr;
    std::unique_ptr<RememberedPlaces> places_;
    // The last key pressed on a menu of the bar was Esc, which closes it.
    bool menuLeftWithEscape_ = false;
};
