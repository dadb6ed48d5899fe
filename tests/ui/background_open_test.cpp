// File > Open reads the picture on threads of its own: the window answers
// meanwhile, says how far the read is, shows a preview where the file has
// one, lets Esc give the read up, and ends with the picture and the messages
// a read on the spot gives.
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTemporaryDir>
#include <condition_variable>
#include <cstring>
#include <mutex>

#include "MainWindowFixture.h"
#include "picture/PictureFiles.h"
#include "picture/ReadControl.h"
#include "windows/FrameReadoutLabel.h"

namespace {

using namespace std::chrono_literals;

// Stops the read after its first piece until the test lets it go (or the
// read is cancelled): a disk as slow as the test wants.
class HeldControl : public picture::ReadControl {
public:
    void release()
    {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        wake_.notify_all();
    }
    bool holding() const { return holding_; }

protected:
    void afterPiece(uint64_t) noexcept override
    {
        std::unique_lock lock(mutex_);
        holding_ = true;
        while (!wake_.wait_for(lock, 5ms, [this] { return released_ || cancelled(); })) {
        }
        holding_ = false;
    }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool released_ = false;
    std::atomic<bool> holding_ = false;
};

bool samePicture(const picture::Bitmap& a, const picture::Bitmap& b)
{
    if (a.width() != b.width() || a.height() != b.height() || a.bitsPerPixel() != b.bitsPerPixel())
        return false;
    const size_t rowBytes = (size_t(a.width()) * a.bitsPerPixel() + 7) / 8;
    for (int32_t y = 0; y < a.height(); ++y)
        if (std::memcmp(a.row(y), b.row(y), rowBytes) != 0)
            return false;
    return true;
}

class BackgroundOpen : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // The whole picture's read is held; the preview's goes at its own pace.
        mainWindow->setReadControlMaker([this]() -> std::shared_ptr<picture::ReadControl> {
            if (controlsMade++ % 2 == 0)
                return held;
            return std::make_shared<picture::ReadControl>();
        });
    }

    // A photo-like picture, in many pieces of file.
    QString pictureFile(const char* name, QSize size)
    {
        QImage image(size, QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient gradient(0, 0, size.width(), size.height());
        gradient.setColorAt(0, Qt::darkBlue);
        gradient.setColorAt(1, Qt::yellow);
        painter.fillRect(image.rect(), gradient);
        painter.drawEllipse(image.rect().adjusted(10, 10, -10, -10));
        painter.end();
        const QString path = folder.filePath(QString::fromUtf8(name));
        EXPECT_TRUE(image.save(path));
        return path;
    }

    DocumentWindow* startOpening(const QString& path)
    {
        fake.dialogAnswers.push_back(path);
        mainWindow->action(Command::Open)->trigger();
        return mainWindow->activeDocument();
    }

    QString readout() const { return mainWindow->statusBar()->findChild<FrameReadoutLabel*>()->text(); }

    bool pictureCommandsOffered() const
    {
        return mainWindow->action(Command::Save)->isEnabled() || mainWindow->action(Command::Copy)->isEnabled() ||
               mainWindow->menu(Menu::Area)->menuAction()->isEnabled() ||
               mainWindow->menu(Menu::View)->menuAction()->isEnabled() ||
               mainWindow->presetItem(picture::fullScreenPresets[0])->isEnabled();
    }

    std::shared_ptr<HeldControl> held = std::make_shared<HeldControl>();
    int controlsMade = 0;
    QTemporaryDir folder;
};

TEST_F(BackgroundOpen, WhileThePictureIsReadTheWindowAnswersAndThenShowsWhatAnOpenOnTheSpotGives)
{
    const QString path = pictureFile("big.png", {1200, 900});
    DocumentWindow* doc = startOpening(path);
    ASSERT_TRUE(QTest::qWaitFor([&] { return held->holding(); }));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->windowTitle(), path);
    EXPECT_TRUE(doc->isReading());
    EXPECT_TRUE(doc->picture().empty());
    EXPECT_FALSE(pictureCommandsOffered());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return QRegularExpression(QStringLiteral("^読み込み中 [0-9]+%$")).match(readout()).hasMatch(); }))
        << readout().toStdString();

    // A menu opens from its key while the read waits.
    QTest::keyClick(mainWindow.get(), Qt::Key_F, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == mainWindow->menu(Menu::File); }));
    EXPECT_TRUE(held->holding());
    QApplication::activePopupWidget()->close();

    held->release();
    waitForReads();
    EXPECT_TRUE(samePicture(doc->picture(), picture::openPictureFile(path.toStdString())));
    EXPECT_EQ(doc->zoom(), 100);
    EXPECT_EQ(mainWindow->zoomText()->text(), QStringLiteral("100%"));
    EXPECT_TRUE(mainWindow->action(Command::Save)->isEnabled());
    EXPECT_TRUE(mainWindow->menu(Menu::Area)->menuAction()->isEnabled());
    EXPECT_TRUE(mainWindow->presetItem(picture::fullScreenPresets[0])->isEnabled());
    EXPECT_EQ(readout(), QString());
    EXPECT_TRUE(fake.errors.empty());
}

// Esc gives the read up at once: no document is left, no message comes, and
// the threads let go of everything they held.
TEST_F(BackgroundOpen, EscGivesTheReadUpAndLeavesNoDocument)
{
    DocumentWindow* doc = startOpening(pictureFile("big.png", {1200, 900}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return held->holding(); }));
    QTest::keyClick(doc, Qt::Key_Escape);
    settle();
    EXPECT_EQ(mainWindow->documentCount(), 0);
    EXPECT_TRUE(held->cancelled());

    const std::weak_ptr<picture::ReadControl> control = held;
    held.reset();
    mainWindow->setReadControlMaker([] { return std::make_shared<picture::ReadControl>(); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return control.expired(); })) << "a reading thread still runs";
    QTest::qWait(50);  // anything it wrongly sent back would arrive now
    settle();
    EXPECT_TRUE(fake.errors.empty());
}

// A file that fails part way gives the message and the document an open on
// the spot gives: the window stays, empty.
TEST_F(BackgroundOpen, AFileThatFailsPartWayGivesTheSameMessage)
{
    const QString whole = pictureFile("cut.png", {300, 200});
    QFile file(whole);
    ASSERT_TRUE(file.resize(file.size() / 2));
    mainWindow->runGuarded([&] { picture::openPictureFile(whole.toStdString()); });
    ASSERT_EQ(fake.errors.size(), 1u);

    held->release();
    DocumentWindow* doc = startOpening(whole);
    waitForReads();
    ASSERT_EQ(fake.errors.size(), 2u);
    EXPECT_EQ(fake.errors[1], fake.errors[0]);
    EXPECT_EQ(mainWindow->documentCount(), 1);
    EXPECT_TRUE(doc->picture().empty());
    EXPECT_FALSE(doc->isReading());
}

// A big JPEG shows a reduced picture at the whole one's size first; frames
// and copies wait for the whole picture.
TEST_F(BackgroundOpen, ABigJpegShowsAPreviewUntilTheWholePictureArrives)
{
    const QString path = pictureFile("photo.jpg", {3200, 2400});
    DocumentWindow* doc = startOpening(path);
    ASSERT_TRUE(QTest::qWaitFor([&] { return readout().startsWith(QStringLiteral("ﾌﾟﾚﾋﾞｭｰ")); }))
        << readout().toStdString();
    EXPECT_TRUE(doc->isReading());
    EXPECT_TRUE(doc->picture().empty());
    EXPECT_EQ(doc->clientSize(), QSize(3200, 2400));
    EXPECT_FALSE(pictureCommandsOffered());

    held->release();
    waitForReads();
    EXPECT_TRUE(samePicture(doc->picture(), picture::openPictureFile(path.toStdString())));
    EXPECT_FALSE(readout().startsWith(QStringLiteral("ﾌﾟﾚﾋﾞｭｰ")));
}

}  // namespace
