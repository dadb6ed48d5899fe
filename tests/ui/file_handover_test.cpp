// A second start hands its files to the running instance over the socket
// beside the lock: names arrive whole and in order, made absolute; nobody
// but the same user is heard or spoken to.
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <future>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/FileHandover.h"
#include "platform/InstanceGuard.h"

namespace {

// The sender waits for the listener, which answers only from the event
// loop: it has to run on a thread of its own.
bool handOverWhileListening(const std::string& socket, const QStringList& paths)
{
    auto sent = std::async(std::launch::async, [&] { return platform::handOverFiles(socket, paths); });
    while (sent.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
        QCoreApplication::processEvents();
    return sent.get();
}

struct Listening {
    QTemporaryDir folder;
    std::string socket = platform::handoverSocketPath((folder.path() + "/PICTRIMLUMO").toStdString());
    platform::FileHandoverListener listener{socket};
    QSignalSpy received{&listener, &platform::FileHandoverListener::filesHandedOver};
};

}  // namespace

TEST(FileHandover, NamesArriveWholeInOrderAndAbsolute)
{
    Listening running;
    ASSERT_TRUE(running.listener.listening());
    const QStringList sent{QStringLiteral("relative name.jpg"), QStringLiteral("/pictures/写真 1.png"),
                           QStringLiteral("/a\"b.bmp")};
    ASSERT_TRUE(handOverWhileListening(running.socket, sent));
    ASSERT_EQ(running.received.count(), 1);
    EXPECT_EQ(running.received.at(0).at(0).toStringList(),
              (QStringList{QDir::current().absoluteFilePath(sent[0]), sent[1], sent[2]}));

    // A start that names no file still reaches the running one (to be raised).
    ASSERT_TRUE(handOverWhileListening(running.socket, {}));
    ASSERT_EQ(running.received.count(), 2);
    EXPECT_TRUE(running.received.at(1).at(0).toStringList().isEmpty());
}

TEST(FileHandover, NoListenerMeansNothingWasHandedOver)
{
    QTemporaryDir folder;
    const std::string socket = platform::handoverSocketPath((folder.path() + "/PICTRIMLUMO").toStdString());
    EXPECT_FALSE(platform::handOverFiles(socket, {QStringLiteral("/a.jpg")}));
    {
        // The socket an ended instance leaves behind, and one the next replaces.
        platform::FileHandoverListener ended(socket);
        ASSERT_TRUE(ended.listening());
    }
    EXPECT_FALSE(platform::handOverFiles(socket, {QStringLiteral("/a.jpg")}));
    platform::FileHandoverListener next(socket);
    EXPECT_TRUE(next.listening());
}

// Root stands in for the running user and nobody for another local user, who
// reaches the socket once its mode lets them: neither side takes the other.
TEST(FileHandover, AnotherUserIsNeitherHeardNorSpokenTo)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as a second user";
    Listening running;
    ASSERT_TRUE(running.listener.listening());
    struct stat info{};
    ASSERT_EQ(::stat(running.socket.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 077, 0u) << "the socket is open to other users";
    ASSERT_EQ(::chmod(running.socket.c_str(), 0777), 0);
    ASSERT_EQ(::chmod(running.folder.path().toUtf8().constData(), 0777), 0);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        ::_exit(platform::handOverFiles(running.socket, {QStringLiteral("/etc/shadow")}) ? 0 : 1);
    }
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0)
        QTest::qWait(10);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << "the other user's start took root's program for its own";
    QTest::qWait(100);
    EXPECT_EQ(running.received.count(), 0) << "the running program took another user's names";
}

TEST(InstanceGuard, ARefusedStartKnowsWhereTheRunningInstanceIs)
{
    QTemporaryDir runtime;
    const QByteArray before = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    platform::InstanceGuard first;
    ASSERT_TRUE(first.acquire());
    platform::InstanceGuard second;
    EXPECT_FALSE(second.acquire());
    EXPECT_TRUE(second.failure().empty());
    EXPECT_EQ(second.runningInstancePath(), first.heldPath());
    qputenv("XDG_RUNTIME_DIR", before);
}
