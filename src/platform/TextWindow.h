#pragma once
// A read-only window of the program's own that shows a text file: the help
// texts where the desktop has no viewer to hand them to.
#include <QString>

class QWidget;

namespace platform {

// Shows the UTF-8 text file in a read-only window that owner keeps (it
// closes with the owner), captioned with the file's name; a window already
// showing that file is brought to the front instead. Throws
// picture::Error(OpenFailed) when the file cannot be read.
QWidget* showTextFile(QWidget* owner, const QString& path);

}  // namespace platform
