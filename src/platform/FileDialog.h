#pragma once
// The open and save dialogs: Qt's own file dialog driven by a filter table
// whose display texts are shown exactly as written and whose patterns are
// matched without regard to case.
#include <QString>
#include <QStringList>
#include <vector>

class QWidget;

namespace platform {

struct DialogFilter {
    QString text;         // shown in the dialog's type box
    QStringList patterns; // applied to the listed files, case-insensitively
};

// Reads "text|pattern;pattern|text|pattern..." into its entries.
std::vector<DialogFilter> parseDialogFilter(const QString& filter);

struct FileDialog {
    enum class Mode { Open, Save };
    Mode mode = Mode::Open;
    std::vector<DialogFilter> filters;
    int FilterIndex = 1;  // 1-based; after a confirmed run, the entry in use
    QString FileName;     // the name box's start; after a confirmed run, the chosen full path
};

// Runs the dialog modally in the current working folder and leaves the
// working folder at the folder last browsed. True when the user confirmed a
// name, which is then in dialog.FileName, with the entry in use in
// dialog.FilterIndex; false when cancelled, with the dialog unchanged.
bool executeFileDialog(QWidget* parent, FileDialog& dialog);

}  // namespace platform
