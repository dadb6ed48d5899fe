#pragma once
// The main window's menus and commands. Each command is declared once, in
// the command table (CommandTable.cpp): its menu, its caption with the access
// key, its hint, how its item is made, the rule its enabled state follows,
// its handler and its toolbar button. The menus, the toolbar, the command
// state and the tests' lookups are all made from the tables.
#include <QRect>
#include <cstddef>
#include <optional>
#include <span>

#include "picture/FramePresets.h"

class MainWindow;

// Every menu, on the menu bar or inside another.
enum class Menu { File, RecentFiles, MonitorWallpaper, Edit, SpecialCopy, View, Area, FullScreen, HalfScreen, Window, Help };

enum class Command {
    New,
    Open,
    Close,
    Save,
    SaveAs,
    WallpaperCentred,
    WallpaperTiled,
    WallpaperSpanned,
    Exit,
    Cut,
    Copy,
    CopyStretchedTo5x4,
    CopyStretchedTo4x3,
    CopyAtTargetSize,
    Paste,
    Enlarge,
    Reduce,
    ShowWholePicture,
    LargestFrame,
    FitWindowToPicture,
    Cascade,
    Tile,
    ArrangeIcons,
    MinimizeAll,
    HowToUse,
    AboutPictrim,
    Version,
};

// How an item is made, before the command state first applies its rule.
enum class Shown { Enabled, Disabled, Hidden };

// The rule an item's enabled state follows; CommandState applies them.
enum class Follows {
    Nothing,         // keeps the state it was made with
    OpenDocuments,   // offered while a document is open
    ActiveDocument,  // offered once a document is active; the last one closing leaves it on
    Enlarging,       // offered where the active document's scale can grow
    Reducing,        // offered where the active document's scale can shrink
    Wallpaper,       // offered as CommandState::offersWallpaper decides
    TargetedFrame,   // offered while the active document has a frame with a target size
};

struct MenuRow {
    Menu menu;
    std::optional<Menu> parent;  // none: on the menu bar
    const char* caption;
    const char* hint = "";  // shown in the status bar while the title is highlighted
    Shown shown = Shown::Enabled;
    Follows follows = Follows::Nothing;
    std::span<const picture::FramePreset> presets = {};  // an item for each, after its commands
    // A submenu whose items are made as it opens: it shows right after this
    // command's item.
    std::optional<Command> after = std::nullopt;
};

// A toolbar button that runs its command and follows its item's state.
struct ToolbarButton {
    const char* glyph;  // the strip ":/glyphs/NAME.png": normal, then disabled
    const char* tip;    // the short hint
    QRect place;
};

struct CommandRow {
    Command command;
    Menu menu;
    const char* caption;  // with its access key, as "開く(&O)"
    const char* hint;     // shown in the status bar while the item is highlighted
    Shown shown;
    Follows follows;
    void (MainWindow::*handler)();
    std::optional<ToolbarButton> button = std::nullopt;
    bool lineAbove = false;  // a separator before it in its menu
    const char* keys = "";   // its shortcut, shown in the menu, as "Ctrl+O"; none when empty
};

// A toolbar button that places a full-screen preset's frame.
struct PresetButtonRow {
    size_t preset;  // in picture::fullScreenPresets
    const char* caption;
    QRect place;
};

// The menus: the bar's in the order they show there. A submenu shows in its
// parent where its first command is declared, after the command it names as
// `after`, or, holding only presets, after the parent's commands.
std::span<const MenuRow> menuTable();
// The toolbar's preset buttons, left to right after the zoom controls.
std::span<const PresetButtonRow> presetButtonTable();
