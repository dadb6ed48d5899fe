#include "platform/HelpLauncher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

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

}  // namespace platform
