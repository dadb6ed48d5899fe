#pragma once
// The help texts open in the desktop's text viewer, started with the bare
// file name from inside the program's own help folder. Where the desktop has
// no viewer to hand them to, the program shows them itself.
#include <QString>
#include <QStringList>
#include <functional>

class QObject;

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

// How long a launcher that fails is taken to fail at once: a viewer that
// ends with an error later ran, and showed the text meanwhile.
inline constexpr int handOverMilliseconds = 5000;

// Hands a text file to the desktop's viewer through the launch (xdg-open),
// and calls notHanded when it cannot: the desktop's program for plain text
// runs in a terminal, or runLauncher says so.
void handToTextViewer(QObject* owner, const ProcessLaunch& launch, std::function<void()> notHanded);

// Runs the launch and calls notHanded when the launcher is not on the search
// path, does not start, crashes or exits non-zero within
// handOverMilliseconds. notHanded may be called before this returns or
// later from the event loop, never after owner is gone; a launcher still
// running then (a viewer it waits for) is left to run on.
void runLauncher(QObject* owner, const ProcessLaunch& launch, std::function<void()> notHanded);

}  // namespace platform
