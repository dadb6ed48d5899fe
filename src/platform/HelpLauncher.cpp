#include "platform/HelpLauncher.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include "platform/PlainTextHandler.h"

namespace platform {

QStringList helpFolderCandidates()
{
    return {
        QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/" PICTRIM_HELP_FROM_BINDIR)),
        QStringLiteral(PICTRIM_BUILD_HELPDIR),
        QStringLiteral(PICTRIM_INSTALL_HELPDIR),
    };
}

QString firstExistingFolder(const QStringList& candidates)
{
    for (const QString& folder : candidates) {
        if (QFileInfo(folder).isDir())
            return folder;
    }
    return QDir::currentPath();
}

ProcessLaunch helpTextLaunch(const QString& fileName)
{
    return {QStringLiteral("xdg-open"), {fileName}, firstExistingFolder(helpFolderCandidates())};
}

void startDetached(const ProcessLaunch& launch)
{
    QProcess::startDetached(launch.program, launch.arguments, launch.workingDirectory);
}

namespace {

bool launcherFound(const QString& program)
{
    return program.contains(QLatin1Char('/')) ? QFileInfo(program).isExecutable()
                                              : !QStandardPaths::findExecutable(program).isEmpty();
}

// A launcher ended with its owner (the program closing in its first
// moments) is no failure to report, and needs no warning: it is stopped
// quietly. The viewer it started, if any, runs on.
class Launcher : public QProcess {
public:
    using QProcess::QProcess;
    ~Launcher() override
    {
        blockSignals(true);
        if (state() != NotRunning) {
            kill();
            waitForFinished();
        }
    }
};

}  // namespace

// The launcher is watched for its first moments. While watched it belongs to
// owner, so notHanded never outlives what it speaks to; after that it
// belongs to nobody, so that closing the program neither kills it (nor the
// viewer it may wait for) nor warns about it.
void runLauncher(QObject* owner, const ProcessLaunch& launch, std::function<void()> notHanded)
{
    if (!launcherFound(launch.program)) {
        notHanded();
        return;
    }
    auto* launcher = new Launcher(owner);
    launcher->setProgram(launch.program);
    launcher->setArguments(launch.arguments);
    launcher->setWorkingDirectory(launch.workingDirectory);
    launcher->setStandardInputFile(QProcess::nullDevice());
    launcher->setProcessChannelMode(QProcess::ForwardedChannels);
    QElapsedTimer watched;
    watched.start();
    auto failedAtOnce = [watched] { return watched.elapsed() < handOverMilliseconds; };
    QObject::connect(launcher, &QProcess::errorOccurred, launcher,
                     [launcher, notHanded, failedAtOnce](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart)
                             return;
                         if (failedAtOnce())
                             notHanded();
                         launcher->deleteLater();
                     });
    QObject::connect(launcher, &QProcess::finished, launcher,
                     [launcher, notHanded, failedAtOnce](int exitCode, QProcess::ExitStatus status) {
                         if ((status != QProcess::NormalExit || exitCode != 0) && failedAtOnce())
                             notHanded();
                         launcher->deleteLater();
                     });
    QTimer::singleShot(handOverMilliseconds, launcher, [launcher] { launcher->setParent(nullptr); });
    launcher->start();
}

void handToTextViewer(QObject* owner, const ProcessLaunch& launch, std::function<void()> notHanded)
{
    if (plainTextOpensInTerminal()) {
        notHanded();
        return;
    }
    runLauncher(owner, launch, std::move(notHanded));
}

}  // namespace platform
