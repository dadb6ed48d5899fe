// Help > How to use, Help > About Pictrim and the About box.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "MainFormFixture.h"
#include "ScreenMenus.h"
#include "about.h"
#include "picture/FrameReadout.h"
#include "platform/HelpLauncher.h"
#include "platform/TextWindow.h"

using HelpCommands = MainFormFixture;

TEST_F(HelpCommands, TextViewerGetsTheBareNameInsideTheHelpFolder)
{
    // Wherever the dialogs left the working folder, and with no document open.
    const QString startFolder = QDir::currentPath();
    QDir::setCurrent(QDir::tempPath());
    form->mManual->trigger();
    form->mPictrim->trigger();
    form->mManual->trigger();
    QDir::setCurrent(startFolder);

    ASSERT_EQ(fake.launches.size(), 3u);
    const char* expected[] = {"howto.txt", "readme.txt", "howto.txt"};
    for (size_t i = 0; i < 3; ++i) {
        const platform::ProcessLaunch& launch = fake.launches[i];
        EXPECT_EQ(launch.program, QStringLiteral("xdg-open"));
        EXPECT_EQ(launch.arguments, QStringList{QString::fromLatin1(expected[i])});
        EXPECT_TRUE(QFileInfo(QDir(launch.workingDirectory).filePath(launch.arguments[0])).isFile())
            << launch.workingDirectory.toStdString();
    }
    EXPECT_TRUE(fake.errors.empty());
}

// The windows of the program's own that show help texts.
QList<QPlainTextEdit*> textWindows(TMainForm& form)
{
    QList<QPlainTextEdit*> shown;
    for (QPlainTextEdit* window : form.findChildren<QPlainTextEdit*>(Qt::FindDirectChildrenOnly))
        if (window->isVisible())
            shown << window;
    return shown;
}

// Where the desktop's viewer cannot take a help text, the program's own
// window shows it, read-only, once however often it is asked for.
TEST_F(HelpCommands, TextsTheViewerCannotTakeShowInTheProgramsOwnWindow)
{
    form->mManual->trigger();
    EXPECT_TRUE(textWindows(*form).isEmpty());  // handed over

    fake.viewerRefuses = true;
    form->mManual->trigger();
    form->mPictrim->trigger();
    form->mManual->trigger();
    ASSERT_EQ(fake.launches.size(), 4u);
    const QList<QPlainTextEdit*> shown = textWindows(*form);
    ASSERT_EQ(shown.size(), 2);
    const char* names[] = {"howto.txt", "readme.txt"};
    for (int i = 0; i < 2; ++i) {
        QPlainTextEdit* window = shown[i];
        EXPECT_EQ(window->windowTitle(), QString::fromLatin1(names[i]));
        EXPECT_TRUE(window->isWindow());
        EXPECT_TRUE(window->isReadOnly());
        QFile text(QDir(fake.launches[0].workingDirectory).filePath(QString::fromLatin1(names[i])));
        ASSERT_TRUE(text.open(QIODevice::ReadOnly));
        EXPECT_EQ(window->toPlainText(), QString::fromUtf8(text.readAll()));
    }
    EXPECT_TRUE(fake.errors.empty());
    // A text that cannot be read is refused in the program's words.
    const QString missing = QStringLiteral("/no/such/folder/howto.txt");
    form->runGuarded([&] { platform::showTextFile(form.get(), missing); });
    EXPECT_EQ(fake.errors, std::vector<QString>{QStringLiteral("ﾌｧｲﾙ %1 は開けません.").arg(missing)});
}

// The launcher's failure in its first moments is the text not handed over;
// a launcher that ends well, or fails after its owner is gone, is not.
TEST(TextViewerLauncher, NotHandedWhenTheLauncherIsMissingFailsOrCrashes)
{
    QTemporaryDir bin;
    auto script = [&](const char* name, const char* body) {
        const QString path = bin.filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("#!/bin/sh\n") + body + "\n");
        file.close();
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
        return path;
    };
    struct Case {
        QString program;
        bool handed;
    } cases[] = {
        {bin.filePath(QStringLiteral("missing")), false},
        {QStringLiteral("no-such-text-viewer-launcher"), false},
        {script("fails", "exit 3"), false},
        {script("crashes", "kill -KILL $$"), false},
        {script("opens", "exit 0"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program.toStdString());
        QObject owner;
        int refused = 0;
        platform::runLauncher(&owner, {c.program, {QStringLiteral("howto.txt")}, bin.path()}, [&] { ++refused; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return owner.children().isEmpty(); }, 5000));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(refused, c.handed ? 0 : 1);
    }

    int refused = 0;
    {
        QObject owner;
        platform::runLauncher(&owner, {script("fails-later", "sleep 0.3; exit 1"), {}, bin.path()}, [&] { ++refused; });
    }
    QTest::qWait(600);
    EXPECT_EQ(refused, 0);
}

// A caption without its access key: "ﾜｲﾄﾞ画面(&W)" is ﾜｲﾄﾞ画面.
QString withoutAccessKey(QString caption)
{
    return caption.remove(QRegularExpression(QStringLiteral("\\(&.\\)$")));
}

QString textOf(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
}

// What the user reads about the program names what it offers today, taken
// from the program's own menus and tables: the Area submenus and the wide
// screens' sizes, the arrow keys, the readout's form, every extension the
// open dialog lists, and PNG saving.
TEST_F(HelpCommands, HelpTextsAndTheManualPageKnowWhatTheProgramOffers)
{
    const QString helpFolder = QStringLiteral(PICTRIM_BUILD_HELPDIR);
    const QString howto = textOf(helpFolder + "/howto.txt");
    const QString readme = textOf(helpFolder + "/readme.txt");
    const QString manual = textOf(helpFolder + "/../../../packaging/pictrim.1.in");
    auto expectIn = [](const QString& text, const QString& named, const char* which) {
        EXPECT_TRUE(text.contains(named, Qt::CaseInsensitive)) << which << " lacks " << named.toStdString();
    };

    for (QAction* submenu : form->Area->actions())
        if (submenu->menu())
            expectIn(howto, withoutAccessKey(submenu->text()), "howto.txt");
    for (QMenu* submenu : {form->ScreenAreas->CurrentScreens, form->ScreenAreas->WideScreens})
        expectIn(readme, withoutAccessKey(submenu->title()), "readme.txt");
    for (QAction* size : form->ScreenAreas->WideScreens->actions()) {
        expectIn(howto, withoutAccessKey(size->text()), "howto.txt");
        expectIn(manual, withoutAccessKey(size->text()), "pictrim.1");
    }
    picture::FrameState frame;
    frame.HasSelection = true;
    frame.Selection = {312, 40, 2231, 1119};
    expectIn(howto, QString::fromStdString(picture::frameReadout(frame)), "howto.txt");
    for (const QString& arrowKeys : {QStringLiteral("矢印キー"), QStringLiteral("Shift")}) {
        expectIn(howto, arrowKeys, "howto.txt");
        expectIn(readme, arrowKeys, "readme.txt");
    }
    expectIn(manual, QStringLiteral("arrow keys"), "pictrim.1");
    expectIn(manual, QStringLiteral("Shift"), "pictrim.1");

    for (const platform::DialogFilter& entry : form->OpenDialog.filters)
        for (const QString& pattern : entry.patterns) {
            const QString extension = pattern.section(QLatin1Char('.'), -1);
            expectIn(howto, extension, "howto.txt");
            expectIn(manual, extension, "pictrim.1");
        }
    for (const QString& text : {howto, readme})
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("保存[^\n]*PNG|PNG[^\n]*保存"))));

    // The picture's tooltip tells of the keys beside the drags.
    form->NewChild(QStringLiteral("A"));
    EXPECT_TRUE(form->ActiveMDIChild()->Image1->toolTip().contains(QStringLiteral("矢印キー")));
}

TEST(AboutBox, LayoutTextsAndFonts)
{
    platform::substituteWindowsFonts();
    TAboutBox box;
    EXPECT_EQ(box.windowTitle(), QString::fromUtf8("ﾊﾞｰｼﾞｮﾝ情報"));
    EXPECT_EQ(box.size(), QSize(298, 218));
    EXPECT_EQ(box.Panel1->geometry(), QRect(8, 8, 281, 161));
    EXPECT_EQ(box.Panel1->frameShadow(), QFrame::Sunken);
    EXPECT_EQ(box.ProgramIcon->geometry(), QRect(32, 12, 37, 49));
    EXPECT_EQ(box.ProgramIcon->pixmap().size(), QSize(32, 32));
    EXPECT_EQ(box.ProductName->geometry(), QRect(76, 24, 150, 24));
    EXPECT_EQ(box.ProductName->text(), QStringLiteral("Pictrim"));
    EXPECT_EQ(box.Version->geometry(), QRect(128, 56, 144, 21));
    EXPECT_EQ(box.Version->text(), QStringLiteral("Version 1.11"));
    EXPECT_EQ(box.Copyright->geometry(), QRect(8, 104, 189, 19));
    EXPECT_EQ(box.Comments->geometry(), QRect(156, 132, 108, 16));
    EXPECT_TRUE(box.Comments->wordWrap());
    EXPECT_EQ(box.OKButton->geometry(), QRect(224, 178, 65, 33));
    EXPECT_EQ(box.OKButton->text(), QStringLiteral("OK"));
    EXPECT_TRUE(box.OKButton->isDefault());

    // The Windows font names land on the IPA fonts.
    EXPECT_EQ(QFontInfo(box.ProductName->font()).family(), QStringLiteral("IPAGothic"));
    EXPECT_EQ(box.ProductName->font().pixelSize(), 24);
    EXPECT_TRUE(box.ProductName->font().bold());
    EXPECT_EQ(QFontInfo(box.Comments->font()).family(), QStringLiteral("IPAMincho"));
    EXPECT_TRUE(box.Comments->font().italic());
    EXPECT_EQ(box.Version->palette().color(QPalette::WindowText), QColor(0, 0, 0x80));
}

// The pixels of a label's text as it draws them at its own size.
int inkOf(QLabel& label)
{
    QImage image(label.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    label.render(&image);
    const QRgb window = label.palette().color(QPalette::Window).rgb();
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += image.pixel(x, y) != qRgb(255, 255, 255) && image.pixel(x, y) != window;
    return ink;
}

// Each text of the box shows whole: its label draws as many pixels of it as
// the same text on one line with room to spare.
TEST(AboutBox, EveryTextShowsWhole)
{
    platform::substituteWindowsFonts();
    TAboutBox box;
    for (QLabel* label : {box.ProductName, box.Version, box.Copyright, box.Comments}) {
        SCOPED_TRACE(label->text().toStdString());
        QLabel roomy(label->text());
        roomy.setFont(label->font());
        roomy.setPalette(label->palette());
        roomy.setAlignment(label->alignment());
        roomy.resize(600, 60);
        const int ink = inkOf(*label);
        EXPECT_GT(ink, 0);
        EXPECT_EQ(ink, inkOf(roomy));
    }
}

TEST_F(HelpCommands, AboutOpensModalCentredAndEnterClosesIt)
{
    TAboutBox box(form.get());
    form->AboutBox = &box;
    bool seen = false;
    QTimer::singleShot(0, [&] {
        seen = QTest::qWaitForWindowExposed(&box);
        EXPECT_EQ(box.focusWidget(), box.OKButton);
        const QPoint offCentre = box.frameGeometry().center() - box.screen()->availableGeometry().center();
        EXPECT_LE(offCentre.manhattanLength(), 1);
        QTest::keyClick(box.focusWidget(), Qt::Key_Return);
    });
    form->HelpAboutItem->trigger();
    EXPECT_TRUE(seen);
    EXPECT_FALSE(box.isVisible());
    form->AboutBox = nullptr;
}
