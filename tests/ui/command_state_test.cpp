// Which commands are offered, recomputed whenever the active form changes:
// a table of states along one session with several documents.
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <deque>
#include <functional>
#include <string>

#include "../picture/TestData.h"
#include "DocumentFixture.h"
#include "windows/AboutBox.h"
#include "platform/SpeedButton.h"

namespace {

// The states that move together, and the ones that move on their own.
struct Offered {
    bool documentCommands;  // close, save, save as, copy, the save and copy buttons, arrange, minimise all
    bool areaCommands;      // the ten presets, the five size buttons, the special copy submenu
    bool enlarge;
    bool reduce;
    std::string zoomText;
    bool wallpaper;  // both wallpaper items

    friend bool operator==(const Offered&, const Offered&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Offered& s)
    {
        return out << "documents " << s.documentCommands << ", area " << s.areaCommands << ", enlarge " << s.enlarge
                   << ", reduce " << s.reduce << ", zoom text \"" << s.zoomText << "\", wallpaper " << s.wallpaper;
    }
};

// Reads the state off the window; a group counts only when all its members agree.
Offered stateOf(const MainWindow& w, std::string& disagreement)
{
    // A group's value is its first member's. If any member differs from that one, the group's name
    // is appended to the disagreement text, which the test expects to stay empty.
    auto together = [&](const char* group, const std::vector<bool>& members) {
        if (!std::all_of(members.begin(), members.end(), [&](bool member) { return member == members.front(); }))
            disagreement += group;
        return members.front();
    };
    std::vector<bool> documents, area;
    for (Command command : {Command::Close, Command::Save, Command::SaveAs, Command::Copy, Command::ArrangeIcons,
                            Command::MinimizeAll})
        documents.push_back(w.action(command)->isEnabled());
    for (Command command : {Command::Save, Command::Copy})
        documents.push_back(w.toolbarButton(command)->isEnabled());
    // Each item of both preset menus is counted in the area group, together with the preset
    // buttons and the special copy submenu's own action.
    for (Menu presets : {Menu::FullScreen, Menu::HalfScreen})
        for (const QAction* item : w.menu(presets)->actions())
            area.push_back(item->isEnabled());
    for (const QWidget* button : w.presetButtons())
        area.push_back(button->isEnabled());
    area.push_back(w.menu(Menu::SpecialCopy)->menuAction()->isEnabled());
    return {
        together("documents ", documents),
        together("area ", area),
        w.action(Command::Enlarge)->isEnabled(),
        w.action(Command::Reduce)->isEnabled(),
        w.zoomText()->text().toStdString(),
        together("wallpaper ", {w.action(Command::WallpaperCentred)->isEnabled(),
                                w.action(Command::WallpaperTiled)->isEnabled()}),
    };
}

struct Row {
    const char* what;
    std::function<void(MainWindow&)> act;
    Offered expected;
};

DocumentWindow* document(MainWindow& mainWindow, const char* name)
{
    for (DocumentWindow* doc : mainWindow.documents())
        if (doc->windowTitle() == QString::fromUtf8(name))
            return doc;
    return nullptr;
}

void activate(MainWindow& mainWindow, const char* name)
{
    mainWindow.documentArea()->setActiveSubWindow(document(mainWindow, name));
}

void closeDocument(MainWindow& mainWindow, const char* name)
{
    document(mainWindow, name)->close();
    // Flushes deferred deletions posted by the close, then other pending events. This way the
    // closed window is gone from the document list and the command states are recomputed before
    // the next row reads them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// A document as pasting leaves it: the picture in, at 100 %.
void pasted(MainWindow& mainWindow)
{
    // Leaves a new 64 by 48 document with no file behind it, titled "New Image" as the closing row
    // expects.
    testdoc::documentWith(mainWindow, std::nullopt, testdoc::patterned(64, 48));
}

class CommandStates : public MainWindowFixture {
protected:
    // File > Open of a copy of a test file under a name of our choosing.
    void openAs(const char* name, const QString& source)
    {
        const QString path = folder.filePath(QString::fromUtf8(name));
        // QFile::copy does not overwrite an existing file, so any copy left under this name is
        // removed first and the copy is asserted.
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(source, path));
        // Queues the path as the answer to the file dialog that the Open command shows next.
        fake.dialogAnswers.push_back(path);
        mainWindow->action(Command::Open)->trigger();
        waitForReads();
    }
    // Returns the full path under the temporary folder, which is the title an opened or saved
    // document carries. The strings live in a deque because emplace_back on a deque keeps earlier
    // elements in place, so the returned pointers stay valid for the rows that capture them.
    const char* named(const char* name) { return names.emplace_back(folder.filePath(name).toStdString()).c_str(); }

    QTemporaryDir folder;
    std::deque<std::string> names;
    const QString bitmapFile = QString::fromStdString(testsupport::testDataPath("jpeg/testimg.bmp"));
    const QString jpegFile = QString::fromStdString(testsupport::testDataPath("jpeg/testorig.jpg"));
    const QString notAPicture = QString::fromStdString(testsupport::testDataPath("README.md"));
};

}  // namespace

TEST_F(CommandStates, FollowTheActiveDocumentThroughASession)
{
    SKIP_WITHOUT_TEST_DATA("jpeg");
    // The names use mixed-case extensions and the .jpeg spelling. The rows expect wallpaper to
    // follow the kind of file whatever the case or spelling: on for "Sea.BmP", off for "a.jpeg".
    const char* sea = named("Sea.BmP");
    const char* storm = named("storm.jpg");
    const char* broken = named("broken.bmp");
    const char* other = named("a.jpeg");
    // One session, row after row; each row's state follows from the ones before.
    const Row session[] = {
        {"at start", [](MainWindow&) {}, {false, false, false, false, "", false}},
        {"a bitmap opened", [&](MainWindow&) { openAs("Sea.BmP", bitmapFile); },
         {true, true, false, true, "100%", true}},
        {"reduced to 50 %", [](MainWindow& f) { f.runCommand(Command::Reduce); },
         {true, true, true, true, "50%", true}},
        {"a JPEG opened", [&](MainWindow&) { openAs("storm.jpg", jpegFile); },
         {true, true, false, true, "100%", false}},
        {"reduced to 25 %", [](MainWindow& f) { f.runCommand(Command::Reduce), f.runCommand(Command::Reduce); },
         {true, true, true, false, "25%", false}},
        {"back to the bitmap", [&](MainWindow& f) { activate(f, sea); }, {true, true, true, true, "50%", true}},
        {"a failed open's window", [&](MainWindow&) { openAs("broken.bmp", notAPicture); },
         {true, true, true, true, "", true}},
        {"back to the JPEG", [&](MainWindow& f) { activate(f, storm); }, {true, true, true, false, "25%", false}},
        {"a pasted picture", pasted, {true, true, false, true, "100%", false}},
        {"a JPEG file named .jpeg", [&](MainWindow&) { openAs("a.jpeg", jpegFile); },
         {true, true, false, true, "100%", false}},
        {"closing all but the bitmap",
         [&](MainWindow& f) {
             // Closes by title: the opened files by their paths, the pasted document by "New
             // Image". Only the bitmap remains, so its 50 % zoom and wallpaper state come back.
             for (const char* name : {other, "New Image", broken, storm})
                 closeDocument(f, name);
         },
         {true, true, true, true, "50%", true}},
        {"closing the last document", [&](MainWindow& f) { closeDocument(f, sea); },
         {false, true, true, true, "50%", true}},
    };
    // Rows run in order on one window, so each expectation depends on every earlier row. For
    // example, 25 % reached by two reductions disables Reduce. Closing the last document turns off
    // only the document group and leaves the others as they were.
    for (const Row& row : session) {
        SCOPED_TRACE(row.what);
        row.act(*mainWindow);
        std::string disagreement;
        EXPECT_EQ(stateOf(*mainWindow, disagreement), row.expected);
        EXPECT_EQ(disagreement, "");
    }
    // Only the failed open of the README shows a message; none of the other rows may.
    EXPECT_EQ(fake.errors.size(), 1u);  // the failed open's message
    for (Command hidden : {Command::New, Command::Cut, Command::FitWindowToPicture, Command::Cascade, Command::Tile,
                           Command::CopyStretchedTo4x3})
        EXPECT_FALSE(mainWindow->action(hidden)->isVisible()) << mainWindow->action(hidden)->text().toStdString();
}

// A command may set items itself: Save As enables the wallpaper items, for
// a JPEG too. That holds while only a file dialog or a message box takes the
// focus and gives it back; the next change of the active form (the About
// box, another document) applies the rules again.
TEST_F(CommandStates, WhatSaveAsSetHoldsUntilTheActiveFormChanges)
{
    SKIP_WITHOUT_TEST_DATA("jpeg");
    // The box lives on this test's stack while the window is the fixture's. This is why the
    // pointer is cleared again at the end.
    AboutBox about(mainWindow.get());
    mainWindow->setAboutBox(&about);
    // Starts true so the final check fails if the timer never ran while the box was up.
    bool wallpaperWhileAboutShown = true;
    auto saveAs = [&](const char* name) {
        fake.dialogAnswers.push_back(folder.filePath(QString::fromUtf8(name)));
        mainWindow->action(Command::SaveAs)->trigger();
    };
    // A plain top-level widget takes the activation and hands it back, as a file dialog or message
    // box would. The rows expect this not to count as a change of the active form.
    auto anotherWindowTakesTheFocusAndGivesItBack = [&] {
        QWidget dialog;
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        dialog.close();
        mainWindow->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(mainWindow.get()));
    };
    auto showAbout = [&] {
        // The zero timer fires from the event loop that runs while the About box is shown. It
        // records the wallpaper state at that moment and accepts the box so that trigger returns.
        QTimer::singleShot(0, [&] {
            wallpaperWhileAboutShown = mainWindow->action(Command::WallpaperCentred)->isEnabled();
            about.accept();
        });
        mainWindow->action(Command::Version)->trigger();
    };
    const struct {
        const char* what;
        std::function<void()> act;
        bool wallpaper;
    } session[] = {
        {"a bitmap opened", [&] { openAs("sea.bmp", bitmapFile); }, true},
        {"saved as x.jpg", [&] { saveAs("x.jpg"); }, true},
        {"a dialog came and went", anotherWindowTakesTheFocusAndGivesItBack, true},
        {"the About box came and went", showAbout, false},
        {"saved as y.jpg", [&] { saveAs("y.jpg"); }, true},
        {"another document opened", [&] { openAs("storm.jpg", jpegFile); }, false},
        {"saved as z.jpg", [&] { saveAs("z.jpg"); }, true},
        {"the first one activated", [&] { activate(*mainWindow, named("y.jpg")); }, false},
    };
    // Each row checks both wallpaper items. Save As turns them on even for a .jpg name. Showing
    // the About box, opening a document or activating another one applies the rules again, which
    // turns them off for a JPEG.
    for (const auto& row : session) {
        SCOPED_TRACE(row.what);
        row.act();
        EXPECT_EQ(mainWindow->action(Command::WallpaperCentred)->isEnabled(), row.wallpaper);
        EXPECT_EQ(mainWindow->action(Command::WallpaperTiled)->isEnabled(), row.wallpaper);
    }
    EXPECT_FALSE(wallpaperWhileAboutShown);
    EXPECT_TRUE(fake.errors.empty());
    // Detaches the About box before it goes out of scope, ahead of the window.
    mainWindow->setAboutBox(nullptr);
}
