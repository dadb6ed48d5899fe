// The wallpaper commands driven through the main window: what they ask of
// the desktop's settings, in which order, and what they refuse.
#include <gio/gio.h>

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "TransferFixture.h"
#include "platform/GsettingsWallpaper.h"

namespace {

// WallpaperCommands adds nothing to TransferFixture; it gives these tests their own suite name,
// and each test drives the window through the fixture's showPicture, run and fake.
class WallpaperCommands : public TransferFixture {};

TEST_F(WallpaperCommands, PlacementFirstThenTheDocumentsFile)
{
    showPicture(patterned(8, 8), QStringLiteral("/pictures/海 sea.bmp"));
    // Each command records its placement before its picture, so centred then tiled gives the
    // interleaved four entries below. The space and the non-ASCII characters in the path must
    // reach the desktop unchanged.
    run(Command::WallpaperCentred);
    run(Command::WallpaperTiled);
    EXPECT_EQ(fake.desktop.calls, (std::vector<std::string>{"placement 0", "picture /pictures/海 sea.bmp",
                                                            "placement 1", "picture /pictures/海 sea.bmp"}));
    EXPECT_TRUE(fake.errors.empty());
}

TEST_F(WallpaperCommands, APastedPictureOrNoDocumentIsPassedOverSilently)
{
    // The first run comes with no document open at all; it must record nothing and report nothing.
    run(Command::WallpaperCentred);
    showPicture(patterned(8, 8), std::nullopt);
    // The items are enabled by hand so that the triggers reach the command handlers even for a
    // picture with no file. The handlers must then pass it over on their own.
    mainWindow->action(Command::WallpaperCentred)->setEnabled(true);
    mainWindow->action(Command::WallpaperTiled)->setEnabled(true);
    run(Command::WallpaperCentred);
    run(Command::WallpaperTiled);
    EXPECT_TRUE(fake.desktop.calls.empty());
    EXPECT_TRUE(fake.errors.empty());
}

TEST_F(WallpaperCommands, APictureTheDesktopDoesNotTakeIsNotReported)
{
    showPicture(patterned(8, 8), QStringLiteral("/pictures/deleted.bmp"));
    // With pictureTaken false the desktop refuses the picture. Both calls are still recorded in
    // order, and the refusal is not turned into an error.
    fake.desktop.pictureTaken = false;
    run(Command::WallpaperTiled);
    EXPECT_EQ(fake.desktop.calls, (std::vector<std::string>{"placement 1", "picture /pictures/deleted.bmp"}));
    EXPECT_TRUE(fake.errors.empty());
}

TEST_F(WallpaperCommands, SettingsOutOfReachAreReportedAndThePictureIsLeftAlone)
{
    showPicture(patterned(8, 8), QStringLiteral("/pictures/sea.bmp"));
    // With placementFails the placement call fails before it is recorded, and the picture call is
    // never made. The only trace is the one setting-error text naming TileWallpaper.
    fake.desktop.placementFails = true;
    run(Command::WallpaperCentred);
    EXPECT_TRUE(fake.desktop.calls.empty());
    EXPECT_EQ(fake.errors, std::vector<QString>{QStringLiteral("'TileWallpaper' の設定に失敗しました.")});
}

// The whole desktop and one monitor: after the two items of one picture
// for all, offered by the same rule, handing the document's file on.
TEST_F(WallpaperCommands, TheDesktopAndMonitorItemsFollowTheWallpaperItemsAndHandOnTheFile)
{
    const QList<QAction*> file = mainWindow->menu(Menu::File)->actions();
    // The File menu must hold Tiled, then Spanned, then the monitor submenu's action, in that
    // order. value() yields null past the end, so a short menu fails an EXPECT instead of
    // crashing.
    const qsizetype tiled = file.indexOf(mainWindow->action(Command::WallpaperTiled));
    ASSERT_GE(tiled, 0);
    QAction* monitors = mainWindow->menu(Menu::MonitorWallpaper)->menuAction();
    EXPECT_EQ(file.value(tiled + 1), mainWindow->action(Command::WallpaperSpanned));
    EXPECT_EQ(file.value(tiled + 2), monitors);
    EXPECT_EQ(mainWindow->action(Command::WallpaperSpanned)->text(), QString::fromUtf8("壁紙に設定：ﾃﾞｽｸﾄｯﾌﾟ全体(&D)"));
    EXPECT_EQ(monitors->text(), QString::fromUtf8("壁紙に設定：ﾓﾆﾀｰ(&M)"));

    struct Case {
        const char* file;
        bool offered;
    };
    // One rule governs the three items: a .bmp file offers them and a .jpg file does not, so all
    // three enabled states must match c.offered together.
    for (const Case& c : {Case{"/pictures/海 sea.bmp", true}, Case{"/pictures/photo.jpg", false}}) {
        showPicture(patterned(8, 8), QString::fromUtf8(c.file));
        EXPECT_EQ(mainWindow->action(Command::WallpaperCentred)->isEnabled(), c.offered) << c.file;
        EXPECT_EQ(mainWindow->action(Command::WallpaperSpanned)->isEnabled(), c.offered) << c.file;
        EXPECT_EQ(monitors->isEnabled(), c.offered) << c.file;
    }

    showPicture(patterned(8, 8), QString::fromUtf8("/pictures/海 sea.bmp"));
    run(Command::WallpaperSpanned);
    QMenu* monitorMenu = mainWindow->menu(Menu::MonitorWallpaper);
    // Emitting aboutToShow is what fills the monitor menu, with one entry per screen. The entries
    // must exist before the last one can be triggered.
    emit monitorMenu->aboutToShow();
    ASSERT_EQ(monitorMenu->actions().size(), QGuiApplication::screens().size());
    monitorMenu->actions().back()->trigger();
    // The last entry's screen index is its number in the recorded call; with two screens it is
    // "1".
    const std::string last = std::to_string(QGuiApplication::screens().size() - 1);
    EXPECT_EQ(fake.monitorWallpapers,
              (std::vector<std::string>{"span /pictures/海 sea.bmp", "monitor " + last + " /pictures/海 sea.bmp"}));
    // Spanned and monitor settings go to fake.monitorWallpapers. desktop.calls only records the
    // centred and tiled path, so it stays empty here.
    EXPECT_TRUE(fake.desktop.calls.empty());
    EXPECT_TRUE(fake.errors.empty());
}

TEST_F(WallpaperCommands, TheDesktopAndMonitorItemsShowTheSettingErrorAndPassOverAPastedPicture)
{
    showPicture(patterned(8, 8), std::nullopt);
    run(Command::WallpaperSpanned);
    mainWindow->menu(Menu::MonitorWallpaper)->actions().value(0)->trigger();
    EXPECT_TRUE(fake.monitorWallpapers.empty());
    EXPECT_TRUE(fake.errors.empty());

    showPicture(patterned(8, 8), QStringLiteral("/pictures/sea.bmp"));
    // With monitorsRefuse set, the spanned command and the monitor entry each report the same
    // setting error once. That gives two equal messages in order.
    fake.monitorsRefuse = true;
    run(Command::WallpaperSpanned);
    mainWindow->menu(Menu::MonitorWallpaper)->actions().value(0)->trigger();
    const QString refused = QStringLiteral("'TileWallpaper' の設定に失敗しました.");
    EXPECT_EQ(fake.errors, (std::vector<QString>{refused, refused}));
}

// A desktop whose background schema is not installed: the real settings,
// over a schema source that holds none.
TEST_F(WallpaperCommands, AMissingSchemaGivesTheSettingError)
{
    // A schema folder is built that holds only an empty schema list. It is compiled with
    // glib-compile-schemas, found through PATH, so a source over it knows no schema at all.
    QTemporaryDir schemas;
    {
        QFile xml(QDir(schemas.path()).filePath("empty.gschema.xml"));
        ASSERT_TRUE(xml.open(QIODevice::WriteOnly));
        xml.write("<schemalist/>\n");
    }
    const std::string folder = schemas.path().toStdString();
    gchar* argv[] = {const_cast<gchar*>("glib-compile-schemas"), const_cast<gchar*>(folder.c_str()), nullptr};
    gint status = -1;
    ASSERT_TRUE(g_spawn_sync(nullptr, argv, nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr, nullptr, &status,
                             nullptr));
    // The exit status is checked as well as the spawn, so a missing or failing compiler stops the
    // test here and not at the wallpaper command.
    ASSERT_TRUE(g_spawn_check_wait_status(status, nullptr));
    // With no parent source, lookups see only the empty list; the desktop's background schema
    // cannot be found through it.
    GSettingsSchemaSource* none = g_settings_schema_source_new_from_directory(folder.c_str(), nullptr, TRUE, nullptr);
    ASSERT_NE(none, nullptr);
    // The window now opens the real GioDesktopSettings over that source. The lambda captures the
    // raw source pointer, which the test releases at its end.
    fake.openDesktopSettings = [none] {
        return std::make_unique<platform::GioDesktopSettings>(platform::GsettingsDesktop::Gnome, none);
    };

    QTemporaryDir pictures;
    const QString path = QDir(pictures.path()).filePath("sea.bmp");
    showPicture(patterned(8, 8), path);
    // Saving first puts the file on disk in the temporary folder, so the wallpaper command gets
    // past the file and meets the settings failure.
    run(Command::Save);
    run(Command::WallpaperCentred);
    EXPECT_EQ(fake.errors, std::vector<QString>{QStringLiteral("'TileWallpaper' の設定に失敗しました.")});
    // The source is released only after the command that opens settings has run.
    g_settings_schema_source_unref(none);
}

}  // namespace
