/*
 * Opens a help text in a read-only, unwrapped, fixed-pitch QPlainTextEdit parented to owner. The
 * file's path is the window's object name, so showTextFile finds an open window by it. The file is
 * read, and a window built, only when no such window is there.
 */
#include "platform/TextWindow.h"

#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QScrollBar>

#include "picture/Error.h"
#include "platform/Fonts.h"

namespace platform {

namespace {

// The help texts are laid out in lines of at most 80 columns (a full-width
// character taking two), for a fixed-pitch font as a text viewer shows them.
constexpr int shownColumns = 82;
constexpr int shownLines = 36;

QString readText(const QString& path)
{
    QFile file(path);
    // A read failure throws before any window is made, so no empty window is left behind.
    if (!file.open(QIODevice::ReadOnly))
        throw picture::Error(picture::ErrorKind::OpenFailed, picture::messages::cannotOpen(path.toStdString()),
                             file.errorString().toStdString());
    return QString::fromUtf8(file.readAll());
}

QPlainTextEdit* makeTextWindow(QWidget* owner, const QString& path, const QString& text)
{
    auto* window = new QPlainTextEdit(owner);
    window->setWindowFlags(Qt::Window);
    // Closing deletes the window, so the next showTextFile for this path finds no child and reads
    // the file afresh.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setObjectName(path);
    window->setWindowTitle(QFileInfo(path).fileName());
    window->setReadOnly(true);
    window->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont font(QString::fromUtf8(fontname::msGothic));
    font.setStyleHint(QFont::Monospace);
    font.setPointSize(10);
    window->setFont(font);
    window->setPlainText(text);
    const QFontMetrics metrics(font);
    // The width is shownColumns advances of 'M' plus the scroll bar's width, and the height is
    // shownLines line spacings.
    window->resize(metrics.horizontalAdvance(QLatin1Char('M')) * shownColumns +
                       window->verticalScrollBar()->sizeHint().width(),
                   metrics.lineSpacing() * shownLines);
    return window;
}

}  // namespace

QWidget* showTextFile(QWidget* owner, const QString& path)
{
    QPlainTextEdit* window = owner->findChild<QPlainTextEdit*>(path, Qt::FindDirectChildrenOnly);
    if (!window)
        window = makeTextWindow(owner, path, readText(path));
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

}  // namespace platform
