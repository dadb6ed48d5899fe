// Which commands are offered, recomputed whenever the active form changes:
// a table of states along one session with several documents.
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>
#include <string>

#include "../picture/TestData.h"
#include "DocumentFixture.h"
#include "about.h"
#include "platform/SpeedButton.h"

namespace {

// The states that move together, and the ones that move on their own.
struct CommandState {
    bool documentCommands;  // close, save, save as, copy, the save and copy buttons, arrange, minimise all
    bool areaCommands;      // the ten presets, the five size buttons, the special copy submenu
    bool enlarge;
    bool reduce;
    std::string zoomText;
    bool wallpaper;  // both wallpaper items

    friend bool operator==(const CommandState&, const CommandState&) = default;
    friend std::ostream& operator<<(std::ostream& out, const CommandState& s)
    {
        return out << "documents " << s.documentCommands << ", area " << s.areaCommands << ", enlarge " << s.enlarge
                   << ", reduce " << s.reduce << ", zoom text \"" << s.zoomText << "\", wallpaper " << s.wallpaper;
    }
};

// Reads the state off the form; a group counts only when all its members agree.
CommandState stateOf(const TMainForm& f, std::string& disagreement)
{
    auto together = [&](const char* group, std::initializer_list<bool> members) {
        const bool first = *members.begin();
        for (bool member : members)
            if (member != first)
                disagreement += group;
        return first;
    };
    return {
        together("documents ", {f.FileCloseItem->isEnabled(), f.FileSaveItem->isEnabled(), f.FileSaveAsItem->isEnabled(),
                                f.CopyItem->isEnabled(), f.SaveBtn->isEnabled(), f.CopyBtn->isEnabled(),
                                f.WindowArrangeItem->isEnabled(), f.WindowMinimizeItem->isEnabled()}),
        together("area ", {f.A640->isEnabled(), f.A800->isEnabled(), f.A1024->isEnabled(), f.A1152->isEnabled(),
                           f.A1280->isEnabled(), f.B320->isEnabled(), f.B400->isEnabled(), f.B512->isEnabled(),
                           f.B576->isEnabled(), f.B640->isEnabled(), f.SpeedButton1->isEnabled(),
                           f.SpeedButton2->isEnabled(), f.SpeedButton3->isEnabled(), f.SpeedButton4->isEnabled(),
                           f.SpeedButton5->isEnabled(), f.mSCopy->menuAction()->isEnabled()}),
        f.mLarge->isEnabled(),
        f.mSmall->isEnabled(),
        f.StaticText1->text().toStdString(),
        together("wallpaper ", {f.mWP->isEnabled(), f.mTile->isEnabled()}),
    };
}

struct Row {
    const char* what;
    std::function<void(TMainForm&)> act;
    CommandState expected;
};

TMDIChild* document(TMainForm& form, const char* name)
{
    for (TMDIChild* doc : form.MDIChildren())
        if (doc->windowTitle() == QString::fromUtf8(name))
            return doc;
    return nullptr;
}

void activate(TMainForm& form, const char* name)
{
    form.mdiArea()->setActiveSubWindow(document(form, name));
}

void closeDocument(TMainForm& form, const char* name)
{
    document(form, name)->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// A document as pasting leaves it: the picture in, at 100 %.
void pasted(TMainForm& form)
{
    testdoc::documentWith(form, QStringLiteral("New Image"), testdoc::patterned(64, 48));
}

class CommandStates : public MainFormFixture {
protected:
    // File > Open of a copy of a test file under a name of our choosing.
    void openAs(const char* name, const QString& source)
    {
        const QString path = folder.filePath(QString::fromUtf8(name));
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(source, path));
        fake.dialogAnswers.push_back(path);
        form->FileOpenItem->trigger();
    }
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
    const char* sea = named("Sea.BmP");
    const char* storm = named("storm.jpg");
    const char* broken = named("broken.bmp");
    const char* other = named("a.jpeg");
    // One session, row after row; each row's state follows from the ones before.
    const Row session[] = {
        {"at start", [](TMainForm&) {}, {false, false, false, false, "", false}},
        {"a bitmap opened", [&](TMainForm&) { openAs("Sea.BmP", bitmapFile); }, {true, true, false, true, "100%", true}},
        {"reduced to 50 %", [](TMainForm& f) { f.mSmallClick(); }, {true, true, true, true, "50%", true}},
        {"a JPEG opened", [&](TMainForm&) { openAs("storm.jpg", jpegFile); }, {true, true, false, true, "100%", false}},
        {"reduced to 25 %", [](TMainForm& f) { f.mSmallClick(), f.mSmallClick(); }, {true, true, true, false, "25%", false}},
        {"back to the bitmap", [&](TMainForm& f) { activate(f, sea); }, {true, true, true, true, "50%", true}},
        {"a failed open's window", [&](TMainForm&) { openAs("broken.bmp", notAPicture); },
         {true, true, true, true, "", true}},
        {"back to the JPEG", [&](TMainForm& f) { activate(f, storm); }, {true, true, true, false, "25%", false}},
        {"a pasted picture", pasted, {true, true, false, true, "100%", false}},
        {"a JPEG file named .jpeg", [&](TMainForm&) { openAs("a.jpeg", jpegFile); }, {true, true, false, true, "100%", false}},
        {"closing all but the bitmap",
         [&](TMainForm& f) {
             for (const char* name : {other, "New Image", broken, storm})
                 closeDocument(f, name);
         },
         {true, true, true, true, "50%", true}},
        {"closing the last document", [&](TMainForm& f) { closeDocument(f, sea); }, {false, true, true, true, "50%", true}},
    };
    for (const Row& row : session) {
        SCOPED_TRACE(row.what);
        row.act(*form);
        std::string disagreement;
        EXPECT_EQ(stateOf(*form, disagreement), row.expected);
        EXPECT_EQ(disagreement, "");
    }
    EXPECT_EQ(fake.errors.size(), 1u);  // the failed open's message
    for (QAction* hidden : {form->FileNewItem, form->CutItem, form->FitSize, form->WindowCascadeItem,
                            form->WindowTileItem, form->mS2})
        EXPECT_FALSE(hidden->isVisible()) << hidden->text().toStdString();
}

// A command may set items itself: Save As enables the wallpaper items, for
// a JPEG too. That holds while only a file dialog or a message box takes the
// focus and gives it back; the next change of the active form (the About
// box, another document) applies the rules again.
TEST_F(CommandStates, WhatSaveAsSetHoldsUntilTheActiveFormChanges)
{
    SKIP_WITHOUT_TEST_DATA("jpeg");
    TAboutBox about(form.get());
    form->AboutBox = &about;
    bool wallpaperWhileAboutShown = true;
    auto saveAs = [&](const char* name) {
        fake.dialogAnswers.push_back(folder.filePath(QString::fromUtf8(name)));
        form->FileSaveAsItem->trigger();
    };
    auto anotherWindowTakesTheFocusAndGivesItBack = [&] {
        QWidget dialog;
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        dialog.close();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    };
    auto showAbout = [&] {
        QTimer::singleShot(0, [&] {
            wallpaperWhileAboutShown = form->mWP->isEnabled();
            about.accept();
        });
        form->HelpAboutItem->trigger();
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
        {"the first one activated", [&] { activate(*form, named("y.jpg")); }, false},
    };
    for (const auto& row : session) {
        SCOPED_TRACE(row.what);
        row.act();
        EXPECT_EQ(form->mWP->isEnabled(), row.wallpaper);
        EXPECT_EQ(form->mTile->isEnabled(), row.wallpaper);
    }
    EXPECT_FALSE(wallpaperWhileAboutShown);
    EXPECT_TRUE(fake.errors.empty());
    form->AboutBox = nullptr;
}
