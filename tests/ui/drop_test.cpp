// Files and pictures dropped on the main window: local files open as File >
// Open opens them, picture data without a file opens as Paste opens it.
#include <QBuffer>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include "MainWindowFixture.h"

namespace {

QString u(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

QByteArray pngOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QImage filled(QSize size, QRgb colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

class Drop : public MainWindowFixture {
protected:
    // A picture file of that size in the test's folder.
    QString pictureFile(const QString& name, QSize size)
    {
        const QString path = folder.filePath(name);
        EXPECT_TRUE(filled(size, qRgb(10, 200, 30)).save(path));
        return path;
    }

    // Drags the data over the window and drops it where the window lets it,
    // as the platform does; false when the window refused the drag.
    bool drop(const QMimeData& data)
    {
        const QPoint at(40, 80);
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(mainWindow.get(), &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent dropped(QPointF(at), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(mainWindow.get(), &dropped);
        EXPECT_TRUE(dropped.isAccepted());
        EXPECT_EQ(dropped.dropAction(), Qt::CopyAction);
        settle();
        waitForReads();
        return true;
    }

    QTemporaryDir folder;
};

}  // namespace

// Each local file in its own window, in the order dropped, with Open's
// messages; a link to elsewhere is not fetched.
TEST_F(Drop, LocalFilesOpenInOrderWithOpensMessages)
{
    const QString first = pictureFile(u("一枚目.bmp"), {64, 48});
    const QString broken = folder.filePath(u("壊れた.bmp"));
    QFile(broken).open(QIODevice::WriteOnly);
    const QString second = pictureFile(u("two.png"), {32, 24});
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(first), QUrl(u("https://example.org/remote.jpg")), QUrl::fromLocalFile(broken),
                  QUrl::fromLocalFile(second)});

    ASSERT_TRUE(drop(data));
    ASSERT_EQ(mainWindow->documentCount(), 3);
    const QList<DocumentWindow*> documents = mainWindow->documents();  // the most recent first
    EXPECT_EQ(documents[2]->file(), first);
    EXPECT_EQ(documents[1]->file(), broken);
    EXPECT_EQ(documents[0]->file(), second);
    EXPECT_EQ(QSize(documents[2]->picture().width(), documents[2]->picture().height()), QSize(64, 48));
    EXPECT_EQ(documents[0]->clientSize(), QSize(32, 24));
    EXPECT_EQ(mainWindow->activeDocument(), documents[0]);
    EXPECT_EQ(fake.errors, std::vector<QString>{u("ｽﾄﾘｰﾑからの読み込みｴﾗｰ.")});
    EXPECT_TRUE(fake.dialogsStarted.empty());
}

// A picture from a web browser, offered as data: a new untitled document
// like a pasted one. Files go before data where both are offered.
TEST_F(Drop, PictureDataOpensAsANewImageUnlessAFileComesWithIt)
{
    QMimeData data;
    data.setUrls({QUrl(u("https://example.org/photo.png"))});
    data.setData(u("image/png"), pngOf(filled({40, 30}, qRgb(200, 0, 0))));
    ASSERT_TRUE(drop(data));
    DocumentWindow* pasted = mainWindow->activeDocument();
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->windowTitle(), DocumentWindow::newImageCaption);
    EXPECT_FALSE(pasted->file());
    ASSERT_EQ(QSize(pasted->picture().width(), pasted->picture().height()), QSize(40, 30));
    EXPECT_EQ(pasted->zoom(), 100);
    EXPECT_TRUE(fake.errors.empty());

    const QString file = pictureFile(u("with-data.bmp"), {16, 8});
    data.setUrls({QUrl::fromLocalFile(file)});
    ASSERT_TRUE(drop(data));
    EXPECT_EQ(mainWindow->documentCount(), 2);
    EXPECT_EQ(mainWindow->activeDocument()->file(), file);
}

// Picture data that cannot be read leaves Paste's message and an empty
// window; text alone is refused at the door and opens nothing.
TEST_F(Drop, UnreadablePictureDataTellsAndTextIsRefused)
{
    QMimeData broken;
    broken.setData(u("image/png"), QByteArray("\x89PNG\r\n\x1a\n broken", 16));
    ASSERT_TRUE(drop(broken));
    EXPECT_EQ(mainWindow->documentCount(), 1);
    EXPECT_EQ(fake.errors, std::vector<QString>{u("未対応のｸﾘｯﾌﾟﾎﾞｰﾄﾞ ﾃﾞｰﾀです.")});

    QMimeData text;
    text.setText(u("just words"));
    text.setUrls({QUrl(u("https://example.org/page.html"))});
    EXPECT_FALSE(drop(text));
    EXPECT_EQ(mainWindow->documentCount(), 1);
}
