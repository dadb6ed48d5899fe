// The stand-ins for the desktop: the single-instance lock, the error box,
// the file dialogs and the up-down control.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/ErrorBox.h"
#include "platform/FileDialog.h"
#include "platform/HelpLauncher.h"
#include "platform/InstanceGuard.h"
#include "platform/UpDown.h"

namespace {

QString u(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<QByteArray>& value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = QByteArray(old);
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    ~ScopedEnv()
    {
        if (old_)
            qputenv(name_, *old_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    std::optional<QByteArray> old_;
};

// Runs check on the modal dialog that the next exec() opens.
void whenModalOpens(std::function<void(QWidget*)> check)
{
    QTimer::singleShot(0, [check] {
        QWidget* modal = nullptr;
        static_cast<void>(
            QTest::qWaitFor([&] { return (modal = QApplication::activeModalWidget()) != nullptr; }, 5000));
        check(modal);
    });
}

// The name box of an open file dialog, which is made the active window with
// the keys in the box, as a user finds it.
QLineEdit* focusedNameBox(QWidget* modal)
{
    auto* name = modal->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!name)
        return nullptr;
    QApplication::setActiveWindow(modal);
    name->setFocus();
    return name;
}

// Types into the name box as a user types, then Return; a dialog that stays
// open is cancelled. True when it stayed open.
bool typeAndReturn(QLineEdit* name, const QString& typed)
{
    QTest::keyClicks(name, typed);
    QTest::keyClick(name, Qt::Key_Return);
    QWidget* dialog = name->window();
    const bool stayedOpen = dialog->isVisible();
    if (stayedOpen)
        qobject_cast<QDialog*>(dialog)->reject();
    return stayedOpen;
}

}  // namespace

TEST(InstanceGuard, SecondHolderIsRefusedUntilTheFirstEnds)
{
    QTemporaryDir runtime;
    ScopedEnv env("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    EXPECT_EQ(platform::InstanceGuard::lockPath(), (runtime.path() + "/PICTRIMLUMO").toStdString());

    auto first = std::make_unique<platform::InstanceGuard>();
    ASSERT_TRUE(first->acquire());
    platform::InstanceGuard second;
    EXPECT_FALSE(second.acquire());

    // A program started while the lock is held does not keep it after we end.
    platform::startDetached({QStringLiteral("sleep"), {QStringLiteral("3")}, runtime.path()});
    first.reset();
    EXPECT_TRUE(second.acquire());
}

TEST(InstanceGuard, WithoutARuntimeFolderTheLockIsPerUserInTheTemporaryFolder)
{
    QTemporaryDir tmp;
    ScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
    ScopedEnv tmpdir("TMPDIR", tmp.path().toUtf8());
    EXPECT_EQ(platform::InstanceGuard::lockPath(),
              (tmp.path() + "/PICTRIMLUMO-" + QString::number(::getuid())).toStdString());
    platform::InstanceGuard guard;
    EXPECT_TRUE(guard.acquire());
}

// Without a runtime folder the lock's name is in the temporary folder, where
// another user can make it first: as a link to a file of the user's, as their
// own file (which they may hold locked), as a FIFO. None of these stops the
// start or is written through; the lock goes to a folder of the user's own.
TEST(InstanceGuard, ANameAnotherUserMadeFirstNeitherStopsTheStartNorIsFollowed)
{
    QTemporaryDir tmp, cache;
    ScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
    ScopedEnv tmpdir("TMPDIR", tmp.path().toUtf8());
    ScopedEnv cacheHome("XDG_CACHE_HOME", cache.path().toUtf8());
    const std::string name = platform::InstanceGuard::lockPath();
    const std::string elsewhere = (tmp.path() + "/elsewhere").toStdString();
    const std::function<void()> madeFirst[] = {
        [&] { ASSERT_EQ(::symlink(elsewhere.c_str(), name.c_str()), 0); },
        [&] { ASSERT_EQ(::mkfifo(name.c_str(), 0666), 0); },
        [&] {
            QFile file(QString::fromStdString(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            if (::geteuid() == 0) {
                ASSERT_EQ(::chown(name.c_str(), 65534, 65534), 0);
            }
        },
    };
    for (size_t i = 0; i < std::size(madeFirst); ++i) {
        SCOPED_TRACE(i);
        madeFirst[i]();
        // another user's lock held on it
        const int theirs = ::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
        if (theirs >= 0)
            ::flock(theirs, LOCK_EX | LOCK_NB);
        {
            platform::InstanceGuard guard;
            EXPECT_TRUE(guard.acquire()) << guard.failure();
            EXPECT_EQ(guard.heldPath(), platform::InstanceGuard::privateLockPath());
            platform::InstanceGuard second;
            EXPECT_FALSE(second.acquire());
            EXPECT_EQ(second.failure(), "") << "a running instance is no failure";
        }
        EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(elsewhere)));
        if (theirs >= 0)
            ::close(theirs);
        ::unlink(name.c_str());
    }
    EXPECT_EQ(QFileInfo(cache.path() + "/pictrim").permissions() & (QFile::ReadOther | QFile::ReadGroup),
              QFile::Permissions());
}

// A runtime folder that is missing or no folder moves the lock to the user's
// own folder; where that cannot be made either, the start is refused saying why.
TEST(InstanceGuard, WithNoFolderForTheLockTheRefusalSaysWhy)
{
    QTemporaryDir cache;
    ScopedEnv runtime("XDG_RUNTIME_DIR", (cache.path() + "/missing").toUtf8());
    ScopedEnv cacheHome("XDG_CACHE_HOME", cache.path().toUtf8());
    {
        platform::InstanceGuard guard;
        EXPECT_TRUE(guard.acquire()) << guard.failure();
        EXPECT_EQ(guard.heldPath(), platform::InstanceGuard::privateLockPath());
    }
    QFile notAFolder(cache.path() + "/file");
    ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
    ScopedEnv noCache("XDG_CACHE_HOME", notAFolder.fileName().toUtf8());
    platform::InstanceGuard guard;
    EXPECT_FALSE(guard.acquire());
    const std::string failure = guard.failure();
    EXPECT_NE(failure.find((cache.path() + "/missing/PICTRIMLUMO: open: No such file or directory").toStdString()),
              std::string::npos)
        << failure;
    EXPECT_NE(failure.find((notAFolder.fileName() + "/pictrim: mkdir: Not a directory").toStdString()),
              std::string::npos)
        << failure;
}

TEST(ErrorBox, FullStopFollowsEveryMessageEndingAfterTheDotInByteOrder)
{
    const std::pair<std::string, std::string> cases[] = {
        {"ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です", "ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です."},
        {"JPEG error #42", "JPEG error #42."},
        {"ends/", "ends/."},
        {"ends.", "ends."},
        {"ends-", "ends-"},
        {"(ends)", "(ends)"},
        {"", ""},
    };
    for (const auto& [message, shown] : cases)
        EXPECT_EQ(platform::withFullStop(message), shown) << message;
}

TEST(ErrorBox, ShowsTheTextUnderTheProgramsTitleWithTheStopIcon)
{
    whenModalOpens([](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Pictrim"));
        EXPECT_EQ(box->text(), u("ﾌｧｲﾙ /x は開けません."));
        EXPECT_EQ(box->icon(), QMessageBox::Critical);
        EXPECT_EQ(box->buttons().size(), 1);
        QTest::keyClick(box, Qt::Key_Return);
    });
    platform::showErrorBox(nullptr, u("ﾌｧｲﾙ /x は開けません."));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(FileDialog, FilterTextsAreShownAsWrittenAndPatternsIgnoreCase)
{
    const QString filter = u("ﾋﾞｯﾄﾏｯﾌﾟﾌｧｲﾙ(*.bmp)|*.BMP|JPEGﾌｧｲﾙ(*jpeg, *.jpg)|*.JPEG;*.JPG|"
                             "すべての壁紙(*.bmp,*.jpeg.*.jpg)|*.BMP;*.JPEG;*.JPG");
    platform::FileDialog dialog;
    dialog.filters = platform::parseDialogFilter(filter);
    dialog.FilterIndex = 3;
    ASSERT_EQ(dialog.filters.size(), 3u);
    EXPECT_EQ(dialog.filters[1].text, u("JPEGﾌｧｲﾙ(*jpeg, *.jpg)"));
    EXPECT_EQ(dialog.filters[1].patterns, (QStringList{"*.JPEG", "*.JPG"}));

    QTemporaryDir folder;
    for (const char* name : {"a.BMP", "b.bmp", "c.Jpeg", "d.JPG", "e.png", "f.txt", "gbmp"})
        QFile(folder.filePath(QString::fromLatin1(name))).open(QIODevice::WriteOnly);
    const QString startFolder = QDir::currentPath();
    QDir::setCurrent(folder.path());

    // The files the dialog offers, once its folder listing shows them.
    auto expectListed = [](QFileDialog* qtDialog, QStringList expected) {
        auto* view = qtDialog->findChild<QAbstractItemView*>(QStringLiteral("listView"));
        QStringList names;
        // The comparison below tells what was listed when the wait ends.
        static_cast<void>(QTest::qWaitFor([&] {
            names.clear();
            QAbstractItemModel* model = view->model();
            for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
                const QModelIndex index = model->index(row, 0, view->rootIndex());
                if (model->flags(index) & Qt::ItemIsEnabled)
                    names << index.data().toString();
            }
            names.sort();
            return names == expected;
        }, 5000));
        EXPECT_EQ(names, expected);
    };
    whenModalOpens([&](QWidget* modal) {
        auto* qtDialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(qtDialog, nullptr);
        auto* types = qtDialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(types, nullptr);
        ASSERT_EQ(types->count(), 3);
        EXPECT_EQ(types->itemText(0), u("ﾋﾞｯﾄﾏｯﾌﾟﾌｧｲﾙ(*.bmp)"));
        EXPECT_EQ(types->itemText(2), u("すべての壁紙(*.bmp,*.jpeg.*.jpg)"));
        EXPECT_EQ(types->currentIndex(), 2);
        expectListed(qtDialog, {"a.BMP", "b.bmp", "c.Jpeg", "d.JPG"});

        types->setCurrentIndex(1);  // as the user picks the JPEG entry
        emit types->activated(1);
        emit types->textActivated(types->itemText(1));
        expectListed(qtDialog, {"c.Jpeg", "d.JPG"});

        auto* name = qtDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QTest::keyClicks(name, QStringLiteral("d.JPG"));
        QTest::keyClick(name, Qt::Key_Return);
    });
    EXPECT_TRUE(platform::executeFileDialog(nullptr, dialog));
    EXPECT_EQ(dialog.FileName, folder.filePath(QStringLiteral("d.JPG")));
    EXPECT_EQ(dialog.FilterIndex, 2);

    // Cancelled, the dialog keeps its last answer.
    whenModalOpens([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    EXPECT_FALSE(platform::executeFileDialog(nullptr, dialog));
    EXPECT_EQ(dialog.FileName, folder.filePath(QStringLiteral("d.JPG")));
    EXPECT_EQ(dialog.FilterIndex, 2);
    QDir::setCurrent(startFolder);
}

// The name box takes a full path, a path from the folder shown or a bare
// name, whichever entry lists the files, as Qt's own dialog does. (Typed
// without the focus in the box, Qt's dialog keeps every folder the path
// passes through selected and opens the first of them instead.)
TEST(FileDialog, ATypedNameOpensTheFileHoweverItIsWritten)
{
    QTemporaryDir folder;
    QDir(folder.path()).mkdir(QStringLiteral("sub"));
    for (const char* name : {"d.JPG", "sub/e.jpg"})
        QFile(folder.filePath(QString::fromLatin1(name))).open(QIODevice::WriteOnly);
    const QString startFolder = QDir::currentPath();
    struct Case {
        QString typed;
        QString opened;
    } cases[] = {
        {folder.filePath(QStringLiteral("d.JPG")), folder.filePath(QStringLiteral("d.JPG"))},
        {folder.filePath(QStringLiteral("sub/e.jpg")), folder.filePath(QStringLiteral("sub/e.jpg"))},
        {QStringLiteral("sub/e.jpg"), folder.filePath(QStringLiteral("sub/e.jpg"))},
        {QStringLiteral("d.JPG"), folder.filePath(QStringLiteral("d.JPG"))},
    };
    for (int entry = 1; entry <= 3; ++entry) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed.toStdString() + " with entry " + std::to_string(entry));
            QDir::setCurrent(folder.path());
            platform::FileDialog dialog;
            dialog.filters = platform::parseDialogFilter(
                u("ﾋﾞｯﾄﾏｯﾌﾟﾌｧｲﾙ(*.bmp)|*.BMP|JPEGﾌｧｲﾙ(*jpeg, *.jpg)|*.JPEG;*.JPG|"
                  "すべての壁紙(*.bmp,*.jpeg.*.jpg)|*.BMP;*.JPEG;*.JPG"));
            dialog.FilterIndex = entry;
            bool stayedOpen = false;
            whenModalOpens([&](QWidget* modal) {
                QLineEdit* name = focusedNameBox(modal);
                ASSERT_NE(name, nullptr);
                stayedOpen = typeAndReturn(name, c.typed);
            });
            EXPECT_TRUE(platform::executeFileDialog(nullptr, dialog));
            EXPECT_FALSE(stayedOpen);
            EXPECT_EQ(dialog.FileName, c.opened);
        }
    }
    QDir::setCurrent(startFolder);
}

// Qt's dialog selects each folder whose path is typed on the way to a file,
// and may leave such a selection behind while the rest of the name is typed:
// the name in the box still decides what opens.
TEST(FileDialog, AFolderLeftSelectedAboveTheTypedNameDoesNotOutrankIt)
{
    QTemporaryDir folder;
    QDir(folder.path()).mkdir(QStringLiteral("sub"));
    const QString file = folder.filePath(QStringLiteral("sub/e.jpg"));
    QFile(file).open(QIODevice::WriteOnly);
    const QString startFolder = QDir::currentPath();
    const QString leftSelected[] = {folder.path(), folder.filePath(QStringLiteral("sub"))};
    for (const QString& selected : leftSelected) {
        SCOPED_TRACE(selected.toStdString());
        QDir::setCurrent(folder.path());
        platform::FileDialog dialog;
        dialog.filters = platform::parseDialogFilter(u("JPEGﾌｧｲﾙ(*.jpg)|*.JPG"));
        bool stayedOpen = false;
        whenModalOpens([&](QWidget* modal) {
            auto* name = modal->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            auto* list = modal->findChild<QAbstractItemView*>(QStringLiteral("listView"));
            auto* qtDialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_TRUE(name && list && qtDialog);
            QApplication::setActiveWindow(modal);
            name->setFocus();
            QTest::keyClicks(name, file);
            // What Qt leaves behind: the folder typed on the way, selected.
            auto* files = modal->findChild<QFileSystemModel*>();
            ASSERT_NE(files, nullptr);
            QModelIndex index = files->index(selected);
            if (auto* proxy = qtDialog->proxyModel())
                index = proxy->mapFromSource(index);
            list->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            ASSERT_FALSE(list->selectionModel()->selectedRows().isEmpty());
            QTest::keyClick(name, Qt::Key_Return);
            stayedOpen = modal->isVisible();
            if (stayedOpen)
                qtDialog->reject();
        });
        EXPECT_TRUE(platform::executeFileDialog(nullptr, dialog));
        EXPECT_FALSE(stayedOpen);
        EXPECT_EQ(dialog.FileName, file);
    }
    QDir::setCurrent(startFolder);
}

// The name a dialog starts with (the last file opened) is selected in the
// name box, so what is typed replaces it, as in any file dialog; and a typed
// name is one name, quotes and all (Qt's own dialog reads quoted names as a
// list of several).
TEST(FileDialog, ATypedNameReplacesTheLastOneAndIsTakenAsWritten)
{
    QTemporaryDir folder;
    for (const char* name : {"a.bmp", "d.JPG", "x\"y.JPG"})
        QFile(folder.filePath(QString::fromLatin1(name))).open(QIODevice::WriteOnly);
    const QString startFolder = QDir::currentPath();
    const QString last = folder.filePath(QStringLiteral("a.bmp"));
    struct Case {
        platform::FileDialog::Mode mode;
        QString typed;
    } cases[] = {
        {platform::FileDialog::Mode::Open, QStringLiteral("d.JPG")},
        {platform::FileDialog::Mode::Open, folder.filePath(QStringLiteral("d.JPG"))},
        {platform::FileDialog::Mode::Open, QStringLiteral("x\"y.JPG")},
        {platform::FileDialog::Mode::Save, QStringLiteral("new.bmp")},
        {platform::FileDialog::Mode::Save, QStringLiteral("a\"b.bmp")},
        {platform::FileDialog::Mode::Save, QStringLiteral("\"c\" \"d\".bmp")},
        {platform::FileDialog::Mode::Save, folder.filePath(QStringLiteral("e\"f.bmp"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        QDir::setCurrent(folder.path());
        platform::FileDialog dialog;
        dialog.mode = c.mode;
        dialog.filters = platform::parseDialogFilter(u("ﾋﾞｯﾄﾏｯﾌﾟﾌｧｲﾙ(*.bmp)|*.BMP|JPEGﾌｧｲﾙ(*.jpg)|*.JPG"));
        dialog.FileName = last;
        bool stayedOpen = false;
        whenModalOpens([&](QWidget* modal) {
            QLineEdit* name = focusedNameBox(modal);
            ASSERT_NE(name, nullptr);
            EXPECT_EQ(name->text(), QStringLiteral("a.bmp"));
            EXPECT_EQ(name->selectedText(), name->text()) << "the last name is not selected";
            stayedOpen = typeAndReturn(name, c.typed);
        });
        // Qt's own "file not found" box would wait for an answer.
        QTimer closeWarnings;
        QObject::connect(&closeWarnings, &QTimer::timeout, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                box->reject();
        });
        closeWarnings.start(200);
        EXPECT_TRUE(platform::executeFileDialog(nullptr, dialog));
        EXPECT_FALSE(stayedOpen);
        EXPECT_EQ(dialog.FileName, QDir(folder.path()).absoluteFilePath(c.typed));
    }
    QDir::setCurrent(startFolder);
}

TEST(UpDown, StepsWithoutWrappingAndReportsOnlyStepsTaken)
{
    platform::UpDown upDown;
    upDown.Min = 0;
    upDown.Max = 2;
    upDown.Position = 1;
    QSignalSpy clicks(&upDown, &platform::UpDown::Click);

    upDown.upArrow()->click();
    EXPECT_EQ(upDown.Position, 2);
    upDown.upArrow()->click();  // at the bound: nothing
    EXPECT_EQ(upDown.Position, 2);
    upDown.downArrow()->click();
    upDown.downArrow()->click();
    upDown.downArrow()->click();  // at the bound: nothing
    EXPECT_EQ(upDown.Position, 0);
    ASSERT_EQ(clicks.count(), 3);
    EXPECT_EQ(clicks[0][0].value<platform::UpDown::Button>(), platform::UpDown::Button::Next);
    EXPECT_EQ(clicks[1][0].value<platform::UpDown::Button>(), platform::UpDown::Button::Prev);
    EXPECT_EQ(clicks[2][0].value<platform::UpDown::Button>(), platform::UpDown::Button::Prev);
}

TEST(HelpLauncher, FirstExistingCandidateFolderWins)
{
    QTemporaryDir first, second;
    EXPECT_EQ(platform::firstExistingFolder({"/nonexistent/help", first.path(), second.path()}), first.path());
    EXPECT_EQ(platform::firstExistingFolder({"/nonexistent/help"}), QDir::currentPath());
}
