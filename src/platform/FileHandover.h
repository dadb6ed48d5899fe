#pragma once
// A second start of the program hands the files named on its command line to
// the instance already running, over a local socket beside the single-
// instance lock. Only a peer of the same user is listened to or spoken to.
#include <QObject>
#include <QSocketNotifier>
#include <QStringList>

#include <memory>
#include <string>

namespace platform {

// The socket beside a lock file.
std::string handoverSocketPath(const std::string& lockPath);

// Sends the paths (made absolute against the current folder) to the instance
// listening at socketPath. False when no instance of the same user listens
// there or the paths could not be sent whole.
bool handOverFiles(const std::string& socketPath, const QStringList& paths);

// Listens at socketPath for as long as it lives (the running instance holds
// the lock, so a socket left there by an ended one is replaced).
class FileHandoverListener : public QObject {
    Q_OBJECT
public:
    explicit FileHandoverListener(std::string socketPath, QObject* parent = nullptr);
    ~FileHandoverListener() override;
    FileHandoverListener(const FileHandoverListener&) = delete;
    FileHandoverListener& operator=(const FileHandoverListener&) = delete;

    bool listening() const { return fd_ >= 0; }

signals:
    // A second start handed these over (none when it named no file: it
    // still asks the running program to come to the front).
    void filesHandedOver(const QStringList& paths);

private:
    void takeConnection();

    std::string socketPath_;
    int fd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace platform
