// The windows under faults from outside, on the real X display: another
// program (xclip) offering clipboard data that cannot be pasted, a file
// system with no room left, a folder that vanishes while the save dialog is
// open, a file nobody may replace, and too little address space. Each case
// checks the program's message, that the old file is whole, that no
// temporary file is left, and that the program goes on.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QProcess>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <fstream>
#include <optional>
#include <utility>

#include "DiskFaults.h"
#include "MadePng.h"
#include "TransferFixture.h"
#include "picture/BmpWriter.h"
#include "picture/DecodedPicture.h"
#include "platform/SystemClipboard.h"
#include "windows/FrameReadoutLabel.h"

// Messages in the failure output as text.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

namespace fs = std::filesystem;
using diskfaults::FileSizeLimit;
using diskfaults::namesIn;
using diskfaults::readBytes;
using diskfaults::writeBytes;

const QString invalidBitmap = QStringLiteral("ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です.");
const QString unsupportedClipboard = QStringLiteral("未対応のｸﾘｯﾌﾟﾎﾞｰﾄﾞ ﾃﾞｰﾀです.");
const QString streamWrite = QStringLiteral("ｽﾄﾘｰﾑへの書き込みｴﾗｰ.");
const QString outOfMemory = QStringLiteral("メモリが足りません.");

QString cannotCreate(const fs::path& path)
{
    return QStringLiteral("ﾌｧｲﾙ %1 を作成できません.").arg(QString::fromStdString(path.string()));
}

// The headers of a 24-bit BMP whose rows run top down, without the rows.
std::string topDownBmpHeader(int32_t width, int32_t rows)
{
    std::string bmp = "BM";
    auto put = [&bmp](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            bmp += char(value >> (8 * i));
    };
    put(54, 4);  // the file's size, as far as it goes
    put(0, 4);
    put(54, 4);
    put(40, 4);
    put(uint32_t(width), 4);
    put(uint32_t(-rows), 4);
    put(1, 2);
    put(24, 2);
    put(0, 24);
    return bmp;
}

// The stack of a thread and the malloc arena glibc reserves for it: address
// space, hardly any of it used.
constexpr size_t readingThread = size_t(96) << 20;

// The address space of the process limited to what it uses now and a
// little more, for as long as it lives.
class AddressSpaceLimit {
public:
    explicit AddressSpaceLimit(size_t headroom)
    {
        getrlimit(RLIMIT_AS, &saved_);
        size_t pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        rlimit lowered = saved_;
        lowered.rlim_cur = pages * size_t(sysconf(_SC_PAGESIZE)) + headroom;
        setrlimit(RLIMIT_AS, &lowered);
    }
    ~AddressSpaceLimit() { setrlimit(RLIMIT_AS, &saved_); }

private:
    rlimit saved_{};
};

class FaultCases : public TransferFixture {
protected:
    void SetUp() override
    {
        folder = fs::path(QDir::tempPath().toStdString()) / ("pictrim-faults-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        // The save dialog answers, then the folder named in vanishOnConfirm goes.
        platform::Outside outside = fake.outside();
        // The X display's clipboard, read as the program reads it.
        outside.clipboardOffer = platform::clipboardOffer;
        outside.executeDialog = [this, answer = outside.executeDialog](QWidget* parent, platform::FileDialog& dialog) {
            bool confirmed = answer(parent, dialog);
            if (vanishOnConfirm)
                fs::remove_all(*vanishOnConfirm);
            return confirmed;
        };
        // No window manager under Xvfb: the window is shown, not activated.
        mainWindow = std::make_unique<MainWindow>(std::move(outside));
        mainWindow->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(mainWindow.get()));
    }

    void TearDown() override
    {
        stopOffering();
        TransferFixture::TearDown();
        fs::remove_all(folder);
    }

    // Another program offers the file's bytes on the clipboard as `type`;
    // returns once the offer is seen.
    void offer(const std::string& type, const std::string& bytes)
    {
        stopOffering();
        fs::path file = folder / "offered";
        std::ofstream(file, std::ios::binary) << bytes;
        xclip.setProgram(QStringLiteral("xclip"));
        xclip.setArguments({"-quiet", "-selection", "clipboard", "-t", QString::fromStdString(type), "-i",
                            QString::fromStdString(file.string())});
        // The last offer's end must be seen first, or it could pass for this one.
        static_cast<void>(QTest::qWaitFor([] { return !hasFormats(); }, 5000));
        xclip.start();
        ASSERT_TRUE(xclip.waitForStarted());
        ASSERT_TRUE(QTest::qWaitFor([&] {
            const QMimeData* data = QGuiApplication::clipboard()->mimeData();
            return data && data->hasFormat(QString::fromStdString(type));
        }, 20000)) << "the clipboard never showed " << type;
    }

    static bool hasFormats()
    {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        return data && !data->formats().isEmpty();
    }

    void stopOffering()
    {
        if (xclip.state() != QProcess::NotRunning) {
            xclip.kill();
            xclip.waitForFinished();
        }
    }

    QString path(const fs::path& p) const { return QString::fromStdString(p.string()); }

    // Edit > Paste, and the picture's arrival in the document it makes.
    void paste()
    {
        run(Command::Paste);
        waitForReads();
    }

    QString readout() const { return mainWindow->statusBar()->findChild<FrameReadoutLabel*>()->text(); }

    // The program goes on: a small picture another program offers pastes
    // as a new document.
    void expectStillWorking()
    {
        fake.errors.clear();
        const int before = mainWindow->documentCount();
        offer("image/png", madepng::flat(5, 3));
        paste();
        stopOffering();
        EXPECT_TRUE(fake.errors.empty());
        EXPECT_EQ(mainWindow->documentCount(), before + 1);
        ASSERT_NE(mainWindow->activeDocument(), nullptr);
        EXPECT_EQ(mainWindow->activeDocument()->picture().width(), 5);
    }

    fs::path folder;
    std::optional<fs::path> vanishOnConfirm;
    QProcess xclip;
};

TEST_F(FaultCases, HostileClipboardsAreRefusedInTheProgramsWords)
{
    struct Case {
        const char* name;
        std::string type;
        std::string bytes;
        std::optional<QString> message;  // nothing: Paste passes over it without a word
    } cases[] = {
        {"a picture of 30000 x 30000 pixels", "image/png", madepng::flat(30000, 30000), invalidBitmap},
        // Qt would make room for all its rows before finding the data missing.
        {"a top-down BMP claiming 2113283 rows", "image/bmp", topDownBmpHeader(126, 2113283), invalidBitmap},
        {"a corrupt PNG", "image/png", madepng::flat(40, 30).substr(0, 60), unsupportedClipboard},
        {"a zero-sized image", "image/png", madepng::header(0, 0), unsupportedClipboard},
        {"no bytes at all", "image/png", "", unsupportedClipboard},
        {"a huge text", "text/plain", std::string(64 << 20, 'x'), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        offer(c.type, c.bytes);
        fake.errors.clear();
        const int before = mainWindow->documentCount();
        paste();
        if (c.message) {
            EXPECT_EQ(fake.errors, std::vector<QString>{*c.message});
        } else {
            EXPECT_TRUE(fake.errors.empty());
            EXPECT_EQ(mainWindow->documentCount(), before);
        }
        // Whatever window Paste opened holds no picture from the offer.
        if (DocumentWindow* doc = mainWindow->activeDocument(); doc && mainWindow->documentCount() > before) {
            EXPECT_TRUE(doc->picture().empty());
        }
        stopOffering();
        expectStillWorking();
    }
}

// 8000 x 8000 pixels with alpha, a 192 MB picture in the display format:
// another program's PNG pastes in an address space of little more than that,
// beside what the thread that reads the clipboard reserves.
TEST_F(FaultCases, ALargePictureAnotherProgramOffersPastesInLittleMoreMemoryThanItsOwn)
{
    constexpr int32_t side = 8000;
    offer("image/png", madepng::stripes(side, side, madepng::rgba));
    const size_t pictureBytes = picture::Bitmap::strideFor(side, 24) * size_t(side);
    fake.errors.clear();
    {
        AddressSpaceLimit limit(pictureBytes / 10 * 11 + (size_t(16) << 20) + readingThread);
        paste();
    }
    stopOffering();
    ASSERT_EQ(fake.errors, std::vector<QString>{});
    DocumentWindow* doc = mainWindow->activeDocument();
    ASSERT_NE(doc, nullptr);
    const picture::Bitmap& pasted = doc->picture();
    ASSERT_EQ(QSize(pasted.width(), pasted.height()), QSize(side, side));
    // Red, green, blue and alpha of each pixel are (x + y) times 1, 2, 3 and 4.
    for (auto [x, y] : {std::pair{0, 0}, std::pair{1234, 567}, std::pair{side - 1, side - 1}}) {
        const uint8_t* bgr = pasted.row(y) + 3 * x;
        const auto sample = [&](int times) { return uint8_t((x + y) * times); };
        EXPECT_EQ((std::vector<int>{bgr[0], bgr[1], bgr[2]}),
                  (std::vector<int>{picture::overWhite(sample(3), sample(4)), picture::overWhite(sample(2), sample(4)),
                                    picture::overWhite(sample(1), sample(4))}))
            << "at (" << x << ", " << y << ")";
    }
}

// Another program's picture comes in while the window goes on: Paste makes
// the document at once, which says that it is loading and offers no frame or
// copy until the picture is there; Esc on it, or closing it, gives the
// picture up and leaves no document, and a paste after that still works.
TEST_F(FaultCases, AnotherProgramsPictureComesInBehindTheWindowAndEscGivesItUp)
{
    constexpr int32_t side = 3000;
    const std::string offered = madepng::stripes(side, side, madepng::rgba);
    for (const char* ending : {"arrives", "Esc", "closed"}) {
        SCOPED_TRACE(ending);
        // xclip ends on an error when the reader it serves goes away part-way.
        offer("image/png", offered);
        fake.errors.clear();
        const int before = mainWindow->documentCount();
        run(Command::Paste);
        const QPointer<DocumentWindow> doc = mainWindow->activeDocument();
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(mainWindow->documentCount(), before + 1);
        // Nothing the reading thread sends can arrive before the event loop runs again.
        EXPECT_TRUE(doc->isReading());
        EXPECT_EQ(readout(), QStringLiteral("読み込み中"));
        EXPECT_FALSE(mainWindow->action(Command::Copy)->isEnabled());
        EXPECT_FALSE(mainWindow->action(Command::Save)->isEnabled());
        if (std::string_view(ending) == "arrives") {
            waitForReads();
            ASSERT_FALSE(doc.isNull());
            EXPECT_EQ(QSize(doc->picture().width(), doc->picture().height()), QSize(side, side));
            EXPECT_TRUE(mainWindow->action(Command::Copy)->isEnabled());
        } else {
            if (std::string_view(ending) == "Esc")
                QTest::keyClick(doc.data(), Qt::Key_Escape);
            else
                doc->close();
            settle();
            EXPECT_TRUE(doc.isNull());
            EXPECT_EQ(mainWindow->documentCount(), before);
        }
        EXPECT_EQ(fake.errors, std::vector<QString>{});
    }
    stopOffering();
    expectStillWorking();
    EXPECT_EQ(mainWindow->documentCount(), 2);
}

// Another program stops answering while it holds the clipboard (stopped by
// SIGSTOP): Paste gives up after a few seconds, or at once on Esc, with the
// unsupported-clipboard message, and the window goes on drawing meanwhile
// with the readout in its hint line.
TEST_F(FaultCases, AnOwnerThatStopsAnsweringIsGivenUpWhileTheWindowGoesOn)
{
    const QString readout = QStringLiteral("ｸﾘｯﾌﾟﾎﾞｰﾄﾞから読み込んでいます (Esc で中止)");
    for (bool pressEsc : {false, true}) {
        SCOPED_TRACE(pressEsc ? "Esc pressed" : "waited out");
        offer("image/png", madepng::flat(300, 200));
        ASSERT_EQ(kill(pid_t(xclip.processId()), SIGSTOP), 0);
        fake.errors.clear();
        const int before = mainWindow->documentCount();

        // The event loop's ticks while Paste waits: they go on, and Esc,
        // given after a few of them, ends the wait within fewer than came before.
        int ticks = 0, ticksAtEsc = -1;
        bool readoutShown = false;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            ++ticks;
            readoutShown = readoutShown || mainWindow->statusBar()->currentMessage() == readout;
            if (pressEsc && ticksAtEsc < 0 && ticks == 10) {
                QTest::keyClick(mainWindow.get(), Qt::Key_Escape);
                ticksAtEsc = ticks;
            }
        });
        tick.start(50);
        run(Command::Paste);
        tick.stop();
        kill(pid_t(xclip.processId()), SIGCONT);
        stopOffering();

        EXPECT_EQ(fake.errors, std::vector<QString>{unsupportedClipboard});
        ASSERT_EQ(mainWindow->documentCount(), before + 1);
        EXPECT_TRUE(mainWindow->activeDocument()->picture().empty());
        EXPECT_GE(ticks, 10) << "the window stopped drawing";
        EXPECT_TRUE(readoutShown);
        EXPECT_NE(mainWindow->statusBar()->currentMessage(), readout);
        if (pressEsc) {
            ASSERT_EQ(ticksAtEsc, 10);
            EXPECT_LT(ticks - ticksAtEsc, ticksAtEsc) << "Esc did not end the wait";
        }
    }
    expectStillWorking();
}

TEST_F(FaultCases, DiskFaultsKeepTheOldFileAndLeaveNoTemporaryFile)
{
    const std::vector<uint8_t> old{'t', 'h', 'e', ' ', 'o', 'l', 'd', ' ', 'f', 'i', 'l', 'e'};
    const fs::path fullFolder = folder / "full";
    diskfaults::FullDisk full(fullFolder, {"old.bmp", "old.jpg"}, old);
    fs::create_directory(folder / "locked");
    writeBytes(folder / "locked" / "old.bmp", old);
    diskfaults::LockedFile locked(folder / "locked" / "old.bmp");

    struct Case {
        const char* name;
        Command command;
        fs::path target;
        QString message;
        bool vanishes = false;  // the target's folder goes while the dialog is open
        bool applies = true;
    } cases[] = {
        {"Save onto a full disk", Command::Save, fullFolder / "old.bmp", streamWrite},
        {"Save As onto a full disk", Command::SaveAs, fullFolder / "old.jpg", streamWrite},
        {"Save onto a read-only file", Command::Save, folder / "locked" / "old.bmp",
         cannotCreate(folder / "locked" / "old.bmp"), false, locked.unreplaceable()},
        {"Save As onto a read-only file", Command::SaveAs, folder / "locked" / "old.bmp",
         cannotCreate(folder / "locked" / "old.bmp"), false, locked.unreplaceable()},
        {"Save As into a folder that vanishes", Command::SaveAs, folder / "vanishing" / "new.bmp",
         cannotCreate(folder / "vanishing" / "new.bmp"), true},
        {"Save into a folder that has vanished", Command::Save, folder / "vanished" / "old.bmp",
         cannotCreate(folder / "vanished" / "old.bmp"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.applies)
            continue;
        const fs::path where = c.target.parent_path();
        fs::create_directories(where);
        const bool existed = fs::exists(c.target);
        const auto before = namesIn(where);
        const bool save = c.command == Command::Save;
        DocumentWindow* doc = showPicture(patterned(300, 200), save ? std::optional(path(c.target)) : std::nullopt);
        fake.errors.clear();
        vanishOnConfirm.reset();
        if (c.vanishes && save)
            fs::remove_all(where);
        if (c.vanishes && !save)
            vanishOnConfirm = where;
        if (!save)
            fake.dialogAnswers = {path(c.target)};
        {
            // Without the right to mount, a file-size limit stops the write as a full disk would.
            std::optional<FileSizeLimit> limit;
            if (where == fullFolder && !full.mounted())
                limit.emplace(4096);
            run(c.command);
        }
        EXPECT_EQ(fake.errors, std::vector<QString>{c.message});
        if (c.vanishes) {
            EXPECT_FALSE(fs::exists(where)) << "the folder was made again";
        } else {
            if (existed) {
                EXPECT_EQ(readBytes(c.target), old);
            }
            EXPECT_EQ(namesIn(where), before);
        }
        EXPECT_EQ(doc->windowTitle(), save ? path(c.target) : QStringLiteral("New Image"));
        doc->close();
        settle();
    }
    expectStillWorking();
}

// The largest 8-bit picture the bounds allow (just under 2^30 bytes of
// pixels), opened with a few hundred megabytes of address space to spare.
TEST_F(FaultCases, ShortMemoryGivesTheMemoryMessageAndTheProgramGoesOn)
{
    // The file of a 1 x 1 picture made to declare the largest one; its pixels are missing.
    std::vector<uint8_t> header = picture::encodeBmp(picture::Bitmap(1, 1, 8));
    auto put32 = [&header](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            header[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    put32(18, 65535);
    put32(22, 16383);
    const fs::path file = folder / "largest.bmp";
    writeBytes(file, header);

    fake.dialogAnswers = {path(file)};
    {
        AddressSpaceLimit limit(size_t(256) << 20);
        run(Command::Open);
        waitForReads();
    }
    EXPECT_EQ(fake.errors, std::vector<QString>{outOfMemory});
    expectStillWorking();
}

}  // namespace
