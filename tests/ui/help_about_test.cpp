// Help > How to use, Help > About Pictrim and the About box.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "MainWindowFixture.h"
#include "windows/AboutBox.h"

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
