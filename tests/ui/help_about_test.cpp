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

#include "MainWindowFixture.h"
#include "picture/FrameReadout.h"
#include "platform/HelpLauncher.h"
#include "platform/TextWindow.h"
#include "windows/AboutBox.h"
#include "windows/ScreenMenus.h"

using HelpCommands = MainWindowFixture;

TEST_F(HelpCommands, TextViewerGetsTheBareNameInsideTheHelpFolder)
{
    // Wherever the dialogs left the working folder, and with no document open.
    const QString startFolder = QDir::currentPath();
    QDir::setCurrent(QDir::tempPath());
    mainWindow->action(Command::HowToUse)->trigger();
    mainWindow->action(Command::AboutPictrim)->trigger();
    mainWindow->action(Command::HowToUse)->trigger();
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
QList<QPlainTextEdit*> textWindows(MainWindow& mainWindow)
{
    QList<QPlainTextEdit*> shown;
    for (QPlainTextEdit* window : mainWindow.findChildren<QPlainTextEdit*>(Qt::FindDirectChildrenOnly))
        if (window->isVisible())
            shown << window;
    return shown;
}

// Where the desktop's viewer cannot take a help text, the program's own
// window shows it, read-only, once however often it is asked for.
TEST_F(HelpCommands, TextsTheViewerCannotTakeShowInTheProgramsOwnWindow)
{
    mainWindow->action(Command::HowToUse)->trigger();
    EXPECT_TRUE(textWindows(*mainWindow).isEmpty());  // handed over

    fake.viewerRefuses = true;
    mainWindow->action(Command::HowToUse)->trigger();
    mainWindow->action(Command::AboutPictrim)->trigger();
    mainWindow->action(Command::HowToUse)->trigger();
    ASSERT_EQ(fake.launches.size(), 4u);
    const QList<QPlainTextEdit*> shown = textWindows(*mainWindow);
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
    mainWindow->runGuarded([&] { platform::showTextFile(mainWindow.get(), missing); });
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

    for (QAction* submenu : mainWindow->menu(Menu::Area)->actions())
        if (submenu->menu())
            expectIn(howto, withoutAccessKey(submenu->text()), "howto.txt");
    for (QMenu* submenu : {mainWindow->screenMenus()->currentScreens(), mainWindow->screenMenus()->wideScreens()})
        expectIn(readme, withoutAccessKey(submenu->title()), "readme.txt");
    for (QAction* size : mainWindow->screenMenus()->wideScreens()->actions()) {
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

    for (const platform::DialogFilter& entry : mainWindow->openDialog().filters)
        for (const QString& pattern : entry.patterns) {
            const QString extension = pattern.section(QLatin1Char('.'), -1);
            expectIn(howto, extension, "howto.txt");
            expectIn(manual, extension, "pictrim.1");
        }
    for (const QString& text : {howto, readme})
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("保存[^\n]*PNG|PNG[^\n]*保存"))));

    // The picture's tooltip tells of the keys beside the drags.
    mainWindow->addDocument(QStringLiteral("A"));
    EXPECT_TRUE(mainWindow->activeDocument()->view()->toolTip().contains(QStringLiteral("矢印キー")));
}

namespace {

// The box's label showing the text; null when none does.
QLabel* labelShowing(const AboutBox& box, const char* text)
{
    for (QLabel* label : box.findChildren<QLabel*>())
        if (label->text() == QString::fromUtf8(text))
            return label;
    return nullptr;
}

// The labels with a text, and the one with a picture.
QList<QLabel*> textLabels(const AboutBox& box)
{
    QList<QLabel*> labels = box.findChildren<QLabel*>();
    labels.removeIf([](const QLabel* label) { return label->text().isEmpty(); });
    return labels;
}

QLabel* iconLabel(const AboutBox& box)
{
    for (QLabel* label : box.findChildren<QLabel*>())
        if (!label->pixmap().isNull())
            return label;
    return nullptr;
}

}  // namespace

TEST(AboutBox, TextsFontsAndButton)
{
    platform::substituteWindowsFonts();
    AboutBox box;
    EXPECT_EQ(box.windowTitle(), QString::fromUtf8("ﾊﾞｰｼﾞｮﾝ情報"));
    ASSERT_EQ(textLabels(box).size(), 4);
    QLabel* product = labelShowing(box, "Pictrim");
    QLabel* version = labelShowing(box, "Version 1.11");
    QLabel* comments = labelShowing(box, "開発チーム");
    ASSERT_TRUE(product && version && comments && labelShowing(box, "(C) 2026 Pictrim"));
    EXPECT_TRUE(comments->wordWrap());
    ASSERT_NE(iconLabel(box), nullptr);
    EXPECT_EQ(iconLabel(box)->pixmap().size(), QSize(32, 32));
    auto* ok = box.findChild<QPushButton*>();
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), QStringLiteral("OK"));
    EXPECT_TRUE(ok->isDefault());

    // The Windows font names land on the IPA fonts.
    EXPECT_EQ(QFontInfo(product->font()).family(), QStringLiteral("IPAGothic"));
    EXPECT_EQ(product->font().pixelSize(), 24);
    EXPECT_TRUE(product->font().bold());
    EXPECT_EQ(QFontInfo(comments->font()).family(), QStringLiteral("IPAMincho"));
    EXPECT_TRUE(comments->font().italic());
    EXPECT_EQ(version->palette().color(QPalette::WindowText), QColor(0, 0, 0x80));
}

// The icon and the texts sit on a sunken panel, the OK button below it: each
// control lies inside what holds it, and none covers another.
TEST(AboutBox, EveryControlLiesInsideItsPlaceAndNoneCoversAnother)
{
    platform::substituteWindowsFonts();
    AboutBox box;
    QFrame* panel = nullptr;
    for (QFrame* frame : box.findChildren<QFrame*>(Qt::FindDirectChildrenOnly))
        if (frame->metaObject() == &QFrame::staticMetaObject)
            panel = frame;
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->frameShadow(), QFrame::Sunken);
    const QList<QWidget*> onThePanel = panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    EXPECT_EQ(onThePanel.size(), 5);  // the icon and four texts
    const QList<QWidget*> inTheBox = box.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    EXPECT_EQ(inTheBox.size(), 2);  // the panel and the OK button
    for (const QList<QWidget*>& siblings : {onThePanel, inTheBox}) {
        for (const QWidget* control : siblings) {
            const QWidget* holder = control->parentWidget();
            EXPECT_TRUE(holder->contentsRect().contains(control->geometry())) << control->metaObject()->className();
            for (const QWidget* other : siblings) {
                if (other != control) {
                    EXPECT_FALSE(control->geometry().intersects(other->geometry()));
                }
            }
        }
    }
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
    AboutBox box;
    for (QLabel* label : textLabels(box)) {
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
    AboutBox box(mainWindow.get());
    mainWindow->setAboutBox(&box);
    bool seen = false;
    QTimer::singleShot(0, [&] {
        seen = QTest::qWaitForWindowExposed(&box);
        EXPECT_EQ(box.focusWidget(), box.findChild<QPushButton*>());
        const QPoint offCentre = box.frameGeometry().center() - box.screen()->availableGeometry().center();
        EXPECT_LE(offCentre.manhattanLength(), 1);
        QTest::keyClick(box.focusWidget(), Qt::Key_Return);
    });
    mainWindow->action(Command::Version)->trigger();
    EXPECT_TRUE(seen);
    EXPECT_FALSE(box.isVisible());
    mainWindow->setAboutBox(nullptr);
}
