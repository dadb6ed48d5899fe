// MainWindow: what it remembers between runs (RememberedPlaces.h): its own
// size and position, the folder the file dialogs last showed, and the files
// last opened or saved, listed in File > Recent files.
#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <algorithm>

#include "MainWindow.h"
#include "MenuCaptions.h"
#include "RememberedPlaces.h"
#include "picture/Error.h"

namespace {

// A kept window smaller than this, or with less than this of it on any
// screen now, is not a place to go back to: Qt takes a damaged geometry
// that still starts like one (a 1 x 1 window), and a monitor may have gone.
constexpr QSize smallestPlace{200, 100};

bool showsOnAScreen(const QRect& frame)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(), [&frame](const QScreen* screen) {
        const QRect shown = screen->availableGeometry() & frame;
        return shown.width() >= smallestPlace.width() && shown.height() >= smallestPlace.height();
    });
}

// Said when a listed file is chosen that is no longer there.
constexpr const char* recentFileMissing =
    QT_TRANSLATE_NOOP("Messages", "ﾌｧｲﾙ %1 が見つからないので一覧から削除しました");

}  // namespace

void MainWindow::rememberPlacesIn(const QString& settingsFile)
{
    places_ = std::make_unique<RememberedPlaces>(settingsFile);
    takeWindowPlace(places_->windowGeometry());
    const QString folder = places_->dialogFolder();
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        QDir::setCurrent(folder);
    listRecentFiles();
}

// Where the kept place is none, the window keeps the place it starts with.
void MainWindow::takeWindowPlace(const QByteArray& kept)
{
    const QRect start = geometry();
    if (kept.isEmpty() || !restoreGeometry(kept))
        return;
    const QRect normal = isMaximized() && normalGeometry().isValid() ? normalGeometry() : geometry();
    if (normal.width() >= smallestPlace.width() && normal.height() >= smallestPlace.height() && showsOnAScreen(normal))
        return;
    setWindowState(Qt::WindowNoState);
    setGeometry(start);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (places_)
        places_->keepWindowGeometry(saveGeometry());
    QMainWindow::closeEvent(event);
}

bool MainWindow::runFileDialog(platform::FileDialog& dialog)
{
    const bool confirmed = outside_.executeDialog(this, dialog);
    if (places_)
        places_->keepDialogFolder(QDir::currentPath());
    return confirmed;
}

void MainWindow::keepRecentFile(const QString& file)
{
    if (!places_)
        return;
    places_->keepRecentFiles(withRecentFile(places_->recentFiles(), QFileInfo(file).absoluteFilePath()));
    listRecentFiles();
}

void MainWindow::forgetRecentFile(const QString& file)
{
    if (!places_)
        return;
    QStringList files = places_->recentFiles();
    files.removeAll(QFileInfo(file).absoluteFilePath());
    places_->keepRecentFiles(files);
    listRecentFiles();
}

// The submenu lists the files kept, numbered from 1; with none it is disabled.
void MainWindow::listRecentFiles()
{
    QMenu* recent = menu(Menu::RecentFiles);
    // The entry chosen may be the one running this: it goes once it is done.
    for (QAction* entry : recent->actions()) {
        recent->removeAction(entry);
        entry->deleteLater();
    }
    const QStringList files = places_ ? places_->recentFiles() : QStringList();
    int number = 0;
    for (const QString& file : files) {
        QAction* entry = recent->addAction(numberedEntryCaption(++number, file));
        entry->setStatusTip(file);
        connect(entry, &QAction::triggered, this, [this, file] { runGuarded([&] { openRecentFile(file); }); });
    }
    recent->menuAction()->setEnabled(!files.isEmpty());
}

// A file that is gone leaves the list with a word; one that is there opens
// as File > Open opens it, and moves to the top.
void MainWindow::openRecentFile(const QString& file)
{
    if (!QFileInfo::exists(file)) {
        forgetRecentFile(file);
        throw picture::Error(picture::ErrorKind::OpenFailed, picture::Message{recentFileMissing, file.toStdString()});
    }
    openFile(file);
}
