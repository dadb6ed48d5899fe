// What the main window remembers between runs, in a settings file under a
// temporary XDG_CONFIG_HOME: its place, the dialogs' folder, the recent files.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QTemporaryDir>

#include "platform/SettingsFile.h"
#include "MainWindowFixture.h"
#include "windows/RememberedPlaces.h"

namespace {

QString u(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

class RememberedPlacesTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        previousConfig = qgetenv("XDG_CONFIG_HOME");
        hadConfig = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
        workingFolder = QDir::currentPath();
        // The real dialog leaves the working folder where it was browsed to.
        fake.dialogAnswers.clear();
        MainWindowFixture::SetUp();
        restart();
    }

    void TearDown() override
    {
        MainWindowFixture::TearDown();
        QDir::setCurrent(workingFolder);
        if (hadConfig)
            qputenv("XDG_CONFIG_HOME", previousConfig);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }

    // Ends the running window as the user does and starts a new one, which
    // reads the settings file again.
    void restart()
    {
        mainWindow->close();
        mainWindow = std::make_unique<MainWindow>(outsideBrowsing());
        mainWindow->rememberPlacesIn(platform::userSettingsFile());
        mainWindow->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(mainWindow.get()));
    }

    // The fake's dialogs, moving to the chosen file's folder as the real one does.
    platform::Outside outsideBrowsing()
    {
        platform::Outside outside = fake.outside();
        outside.executeDialog = [run = outside.executeDialog](QWidget* parent, platform::FileDialog& dialog) {
            const bool confirmed = run(parent, dialog);
            if (confirmed)
                QDir::setCurrent(QFileInfo(dialog.FileName).absolutePath());
            return confirmed;
        };
        return outside;
    }

    QString pictureFile(const QString& name)
    {
        const QString path = pictures.filePath(name);
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(Qt::blue);
        EXPECT_TRUE(image.save(path, "BMP"));
        return path;
    }

    QMenu* recentMenu() const { return mainWindow->menu(Menu::RecentFiles); }

    QStringList recentEntries() const
    {
        QStringList entries;
        for (QAction* entry : recentMenu()->actions())
            entries << entry->text();
        return entries;
    }

    QTemporaryDir config;
    QTemporaryDir pictures;
    QByteArray previousConfig;
    bool hadConfig = false;
    QString workingFolder;
};

}  // namespace

// The submenu shows right after Open, and waits for a file to list.
TEST_F(RememberedPlacesTest, RecentFilesFollowOpenAndStartDisabled)
{
    const QList<QAction*> items = mainWindow->menu(Menu::File)->actions();
    const qsizetype open = items.indexOf(mainWindow->action(Command::Open));
    ASSERT_GE(open, 0);
    EXPECT_EQ(items.value(open + 1), recentMenu()->menuAction());
    EXPECT_EQ(recentMenu()->title(), u("最近使ったﾌｧｲﾙ(&R)"));
    EXPECT_FALSE(recentMenu()->menuAction()->isEnabled());
}

// A restart finds the window's place, the folder the dialog last showed and
// the file opened there.
TEST_F(RememberedPlacesTest, RestartFindsWindowFolderAndRecentFile)
{
    const QRect place(57, 43, 700, 520);
    mainWindow->setGeometry(place);
    const QString file = pictureFile(u("写真.bmp"));
    fake.dialogAnswers.push_back(file);
    mainWindow->action(Command::Open)->trigger();
    waitForReads();
    ASSERT_EQ(mainWindow->documentCount(), 1);
    QDir::setCurrent(QDir::rootPath());

    restart();
    EXPECT_EQ(mainWindow->geometry(), place);
    EXPECT_EQ(QDir::currentPath(), QDir(pictures.path()).canonicalPath());
    EXPECT_EQ(recentEntries(), QStringList{u("&1 ") + file});
    EXPECT_TRUE(recentMenu()->menuAction()->isEnabled());
    EXPECT_EQ(mainWindow->documentCount(), 0);

    // Maximised, it comes back maximised, its place kept for when it is not.
    mainWindow->showMaximized();
    restart();
    EXPECT_TRUE(mainWindow->isMaximized());
    EXPECT_EQ(mainWindow->normalGeometry(), place);
}

// The most recent first, each file once, ten at most; Save As counts as a use.
TEST_F(RememberedPlacesTest, RecentListKeepsTheLastTenMostRecentFirst)
{
    QStringList files;
    for (int i = 1; i <= 12; ++i)
        files << pictureFile(QStringLiteral("p%1.bmp").arg(i));
    mainWindow->openFiles(files);
    waitForReads();
    mainWindow->openFiles({files[4]});
    waitForReads();
    fake.dialogAnswers.push_back(pictures.filePath(u("saved & named.bmp")));
    mainWindow->action(Command::SaveAs)->trigger();
    ASSERT_TRUE(fake.errors.empty());

    restart();
    const QStringList expected = {u("&1 ") + pictures.filePath(u("saved && named.bmp")),
                                  u("&2 ") + files[4],
                                  u("&3 ") + files[11],
                                  u("&4 ") + files[10],
                                  u("&5 ") + files[9],
                                  u("&6 ") + files[8],
                                  u("&7 ") + files[7],
                                  u("&8 ") + files[6],
                                  u("&9 ") + files[5],
                                  u("10 ") + files[3]};
    EXPECT_EQ(recentEntries(), expected);

    // Chosen, an entry opens its file and goes to the top.
    recentMenu()->actions().at(6)->trigger();
    waitForReads();
    settle();
    ASSERT_EQ(mainWindow->documentCount(), 1);
    EXPECT_EQ(mainWindow->activeDocument()->file(), files[7]);
    EXPECT_EQ(recentEntries().value(0), u("&1 ") + files[7]);
    EXPECT_EQ(recentEntries().size(), 10);
}

// A file that has gone is dropped from the list with a word, and nothing opens.
TEST_F(RememberedPlacesTest, MissingFileIsDroppedWithAWord)
{
    const QString kept = pictureFile(u("kept.bmp"));
    const QString gone = pictureFile(u("gone.bmp"));
    mainWindow->openFiles({kept, gone});
    waitForReads();
    ASSERT_TRUE(QFile::remove(gone));
    restart();

    ASSERT_EQ(recentEntries().value(0), u("&1 ") + gone);
    recentMenu()->actions().at(0)->trigger();
    waitForReads();
    settle();
    EXPECT_EQ(fake.errors, std::vector<QString>{u("ﾌｧｲﾙ ") + gone + u(" が見つからないので一覧から削除しました.")});
    EXPECT_EQ(mainWindow->documentCount(), 0);
    EXPECT_EQ(recentEntries(), QStringList{u("&1 ") + kept});
    restart();
    EXPECT_EQ(recentEntries(), QStringList{u("&1 ") + kept});
}

// A settings file that is damaged, of the wrong types, or no file at all
// changes nothing at the start, and the program goes on remembering.
TEST_F(RememberedPlacesTest, DamagedSettingsAreIgnored)
{
    const struct {
        const char* what;
        QByteArray contents;  // empty: a folder where the file should be
    } cases[] = {
        {"binary garbage", QByteArray("\x00\xff\xfe[[[\n=\x01\x02=\n\xc3(", 14)},
        {"wrong types", "[MainWindow]\ngeometry=not a geometry\n[FileDialogs]\nfolder=@ByteArray(\x01)\n"
                        "[RecentFiles]\nfiles=@Variant(\\0\\0\\0\\x7f)\n"},
        {"a geometry cut short and a folder that is gone",
         "[MainWindow]\ngeometry=@ByteArray(\\x1\\xd9\\xd0\\xcb\\0\\x3)\n[FileDialogs]\nfolder=/no/such/folder\n"},
        {"a folder in its place", ""},
    };
    const QString settings = platform::userSettingsFile();
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        mainWindow.reset();
        QFile::remove(settings);
        QDir(settings).removeRecursively();
        QDir().mkpath(QFileInfo(settings).absolutePath());
        if (test.contents.isEmpty()) {
            QDir().mkpath(settings);
        } else {
            QFile file(settings);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(test.contents);
        }
        const QString before = QDir::currentPath();
        const QSize defaultSize = MainWindow(fake.outside()).size();
        mainWindow = std::make_unique<MainWindow>(outsideBrowsing());
        mainWindow->rememberPlacesIn(settings);
        EXPECT_EQ(mainWindow->size(), defaultSize);
        EXPECT_EQ(QDir::currentPath(), before);
        EXPECT_FALSE(recentMenu()->menuAction()->isEnabled());

        const QString file = pictureFile(u("after.bmp"));
        mainWindow->openFiles({file});
        waitForReads();
        EXPECT_EQ(recentEntries(), QStringList{u("&1 ") + file});
        EXPECT_TRUE(fake.errors.empty());
    }
}
