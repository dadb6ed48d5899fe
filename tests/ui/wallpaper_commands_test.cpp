// The wallpaper commands driven through the main window: what they ask of
// the desktop's settings, in which order, and what they refuse.
#include <gio/gio.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "TransferFixture.h"
#include "platform/GsettingsWallpaper.h"

namespace {

class WallpaperCommands : public TransferFixture {};

TEST_F(WallpaperCommands, PlacementFirstThenTheDocumentsFile)
{
    showPicture(patterned(8, 8), QStringLiteral("/pictures/海 sea.bmp"));
    run(Command::WallpaperCentred);
    run(Command::WallpaperTiled);
    EXPECT_EQ(fake.desktop.calls, (std::vector<std::string>{"placement 0", "picture /pictures/海 sea.bmp",
                                                            "placement 1", "picture /pictures/海 sea.bmp"}));
    EXPECT_TRUE(fake.errors.empty());
}

TEST_F(WallpaperCommands, APastedPictureOrNoDocumentIsPassedOverSilently)
{
    run(Command::WallpaperCentred);
    showPicture(patterned(8, 8), std::nullopt);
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
    fake.desktop.pictureTaken = false;
    run(Command::WallpaperTiled);
    EXPECT_EQ(fake.desktop.calls, (std::vector<std::string>{"placement 1", "picture /pictures/deleted.bmp"}));
    EXPECT_TRUE(fake.errors.empty());
}

TEST_F(WallpaperCommands, SettingsOutOfReachAreReportedAndThePictureIsLeftAlone)
{
    showPicture(patterned(8, 8), QStringLiteral("/pictures/sea.bmp"));
    fake.desktop.placementFails = true;
    run(Command::WallpaperCentred);
    EXPECT_TRUE(fake.desktop.calls.empty());
    EXPECT_EQ(fake.errors, std::vector<QString>{QStringLiteral("'TileWallpaper' の設定に失敗しました.")});
}

// A desktop whose background schema is not installed: the real settings,
// over a schema source that holds none.
TEST_F(WallpaperCommands, AMissingSchemaGivesTheSettingError)
{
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
    ASSERT_TRUE(g_spawn_check_wait_status(status, nullptr));
    GSettingsSchemaSource* none = g_settings_schema_source_new_from_directory(folder.c_str(), nullptr, TRUE, nullptr);
    ASSERT_NE(none, nullptr);
    fake.openDesktopSettings = [none] {
        return std::make_unique<platform::GioDesktopSettings>(platform::GsettingsDesktop::Gnome, none);
    };

    QTemporaryDir pictures;
    const QString path = QDir(pictures.path()).filePath("sea.bmp");
    showPicture(patterned(8, 8), path);
    run(Command::Save);
    run(Command::WallpaperCentred);
    EXPECT_EQ(fake.errors, std::vector<QString>{QStringLiteral("'TileWallpaper' の設定に失敗しました.")});
    g_settings_schema_source_unref(none);
}

}  // namespace
