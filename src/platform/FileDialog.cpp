#include "platform/FileDialog.h"

#include <algorithm>
#include <vector>

#include <QAbstractItemView>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSortFilterProxyModel>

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
// which here do not hold the real patterns. The dialog's file model is asked
// to keep the files those miss, marked disabled, and this proxy between the
// model and the views lists folders and the files the chosen entry's own
// patterns take, whatever their case, enabled.
class PatternFilter : public QSortFilterProxyModel {
public:
    void setPatterns(const QStringList& patterns)
    {
        patterns_.clear();
        for (const QString& pattern : patterns)
            patterns_.push_back(QRegularExpression::fromWildcard(pattern, Qt::CaseInsensitive));
        invalidateFilter();
    }

    void setSourceModel(QAbstractItemModel* model) override
    {
        if (auto* files = qobject_cast<QFileSystemModel*>(model))
            files->setNameFilterDisables(true);
        QSortFilterProxyModel::setSourceModel(model);
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return QSortFilterProxyModel::flags(index) | Qt::ItemIsEnabled;
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        const QModelIndex index = sourceModel()->index(row, 0, parent);
        if (!files || files->isDir(index))
            return true;
        const QString name = files->fileName(index);
        return std::any_of(patterns_.begin(), patterns_.end(),
                           [&](const QRegularExpression& pattern) { return pattern.match(name).hasMatch(); });
    }

private:
    std::vector<QRegularExpression> patterns_;
};

// Qt's dialog selects each folder whose path is typed on the way to a file
// and, racing its file-information thread, may leave one selected; its
// accept then enters that folder and empties the name box. A folder above
// the typed name is dropped from the selection first, so the name decides.
class TypedNameDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    // The name box starts with the name, selected each time the box takes
    // the keys until a key is typed, so that a name typed replaces it, as in
    // any file dialog. (Qt writes the name into the box again, unselected,
    // when the folder's listing arrives before the dialog is active.)
    void startWithName(const QString& path)
    {
        selectFile(path);
        if (QLineEdit* name = nameBox())
            name->installEventFilter(this);
    }

    void accept() override
    {
        dropFoldersAboveTypedName();
        if (!takeNameWithQuotes())
            QFileDialog::accept();
    }

    // The file chosen once the dialog is accepted.
    QString chosenFile() const { return nameWithQuotes_.isEmpty() ? selectedFiles().value(0) : nameWithQuotes_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        QLineEdit* name = nameBox();
        if (watched == name && event->type() == QEvent::FocusIn)
            name->selectAll();
        if (watched == name && event->type() == QEvent::KeyPress)
            name->removeEventFilter(this);
        return QFileDialog::eventFilter(watched, event);
    }

private:
    QLineEdit* nameBox() const { return findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); }

    void dropFoldersAboveTypedName()
    {
        QLineEdit* name = nameBox();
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

    // Qt reads a typed name with a double quote in it as a list of quoted
    // names ("a" "b") and takes another name than the one typed. A typed name
    // is one name, quotes and all: such a name is taken here as Qt takes any
    // other single name. False for a name without quotes, which Qt takes.
    bool takeNameWithQuotes()
    {
        QLineEdit* name = nameBox();
        if (!name || !name->text().contains(QLatin1Char('"')))
            return false;
        const QFileInfo typed(directory().absoluteFilePath(name->text()));
        if (typed.isDir()) {
            setDirectory(typed.absoluteFilePath());
            name->clear();
        } else if (fileMode() == ExistingFile && !typed.exists()) {
            QMessageBox::warning(this, windowTitle(),
                                 QFileDialog::tr("%1\nFile not found.\nPlease verify the correct file name was given.")
                                     .arg(typed.fileName()));
        } else {
            nameWithQuotes_ = typed.absoluteFilePath();
            QDialog::accept();
        }
        return true;
    }

    QString nameWithQuotes_;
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
    auto* filter = new PatternFilter;
    qtDialog.setProxyModel(filter);  // the dialog owns it
    qtDialog.setNameFilters(texts);
    const int start = std::clamp(dialog.FilterIndex, 1, int(texts.size())) - 1;
    if (!texts.isEmpty()) {
        qtDialog.selectNameFilter(texts[start]);
        filter->setPatterns(dialog.filters[size_t(start)].patterns);
    }
    QObject::connect(&qtDialog, &QFileDialog::filterSelected, filter, [&dialog, &texts, filter](const QString& text) {
        const qsizetype index = texts.indexOf(text);
        if (index >= 0)
            filter->setPatterns(dialog.filters[size_t(index)].patterns);
    });
    if (!dialog.FileName.isEmpty())
        qtDialog.startWithName(dialog.FileName);

    const bool confirmed = qtDialog.exec() == QDialog::Accepted && !qtDialog.chosenFile().isEmpty();
    QDir::setCurrent(qtDialog.directory().absolutePath());
    if (!confirmed)
        return false;
    dialog.FileName = qtDialog.chosenFile();
    const qsizetype used = texts.indexOf(qtDialog.selectedNameFilter());
    if (used >= 0)
        dialog.FilterIndex = int(used) + 1;
    return true;
}

}  // namespace platform
