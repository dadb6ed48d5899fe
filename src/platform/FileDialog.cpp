#include "platform/FileDialog.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QItemSelectionModel>
#include <QLineEdit>

namespace platform {

std::vector<DialogFilter> parseDialogFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    std::vector<DialogFilter> entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        entries.push_back({parts[i], parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)});
    return entries;
}

namespace {

QStringList filterTexts(const FileDialog& dialog)
{
    QStringList texts;
    for (const DialogFilter& entry : dialog.filters)
        texts << entry.text;
    return texts;
}

// Qt takes a filter's patterns from the parentheses of its display text,
// which here do not hold the real patterns; put ours in after Qt has put its own.
void applyPatterns(QFileDialog& qtDialog, const DialogFilter& entry)
{
    if (auto* model = qtDialog.findChild<QFileSystemModel*>()) {
        model->setFilter(model->filter() & ~QDir::CaseSensitive);
        model->setNameFilters(entry.patterns);
    }
}

// Qt's dialog selects each folder whose path is typed on the way to a file
// and, racing its file-information thread, may leave one selected; its
// accept then enters that folder and empties the name box. A folder above
// the typed name is dropped from the selection first, so the name decides.
class TypedNameDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        dropFoldersAboveTypedName();
        QFileDialog::accept();
    }

private:
    void dropFoldersAboveTypedName()
    {
        auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* list = findChild<QAbstractItemView*>(QStringLiteral("listView"));
        if (!name || !list || name->text().isEmpty())
            return;
        const QString typed = QDir::cleanPath(directory().absoluteFilePath(name->text()));
        const QModelIndexList selected = list->selectionModel()->selectedIndexes();
        if (std::any_of(selected.begin(), selected.end(), [&](const QModelIndex& index) {
                return isAbove(index.data(QFileSystemModel::FilePathRole).toString(), typed);
            }))
            list->selectionModel()->clearSelection();
    }

    static bool isAbove(const QString& folder, const QString& path)
    {
        return !folder.isEmpty() && path.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
    }
};

}  // namespace

bool executeFileDialog(QWidget* parent, FileDialog& dialog)
{
    TypedNameDialog qtDialog(parent);
    qtDialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.mode == FileDialog::Mode::Save) {
        qtDialog.setAcceptMode(QFileDialog::AcceptSave);
        qtDialog.setFileMode(QFileDialog::AnyFile);
        qtDialog.setOption(QFileDialog::DontConfirmOverwrite);
    } else {
        qtDialog.setAcceptMode(QFileDialog::AcceptOpen);
        qtDialog.setFileMode(QFileDialog::ExistingFile);
    }
    qtDialog.setDirectory(QDir::currentPath());

    const QStringList texts = filterTexts(dialog);
    qtDialog.setNameFilters(texts);
    const int start = std::clamp(dialog.FilterIndex, 1, int(texts.size())) - 1;
    if (!texts.isEmpty()) {
        qtDialog.selectNameFilter(texts[start]);
        applyPatterns(qtDialog, dialog.filters[size_t(start)]);
    }
    QObject::connect(&qtDialog, &QFileDialog::filterSelected, &qtDialog, [&](const QString& text) {
        const qsizetype index = texts.indexOf(text);
        if (index >= 0)
            applyPatterns(qtDialog, dialog.filters[size_t(index)]);
    });
    if (!dialog.FileName.isEmpty())
        qtDialog.selectFile(dialog.FileName);

    const bool confirmed = qtDialog.exec() == QDialog::Accepted && !qtDialog.selectedFiles().isEmpty();
    QDir::setCurrent(qtDialog.directory().absolutePath());
    if (!confirmed)
        return false;
    dialog.FileName = qtDialog.selectedFiles().constFirst();
    const qsizetype used = texts.indexOf(qtDialog.selectedNameFilter());
    if (used >= 0)
        dialog.FilterIndex = int(used) + 1;
    return true;
}

}  // namespace platform
