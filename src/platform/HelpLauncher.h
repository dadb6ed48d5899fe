#pragma once
// The help texts open in the desktop's text viewer, started detached with
// the bare file name from inside the program's own help folder.
#include <QString>
#include <QStringList>

namespace platform {

struct ProcessLaunch {
    QString program;
    QStringList arguments;
    QString workingDirectory;
};

// Where the help texts are looked for, best first: beside an installed
// program (relative to the executable), the source tree of a build, the
// configured install folder.
QStringList helpFolderCandidates();
// The first candidate that exists; the current folder when none does.
QString firstExistingFolder(const QStringList& candidates);

// How "howto.txt" or "readme.txt" is shown.
ProcessLaunch helpTextLaunch(const QString& fileName);

// Starts the program without waiting for it; whether it started is not reported.
void startDetached(const ProcessLaunch& launch);

}  // namespace platform
