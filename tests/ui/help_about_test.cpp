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

#include "MainFormFixture.h"
#include "windows/AboutBox.h"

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
