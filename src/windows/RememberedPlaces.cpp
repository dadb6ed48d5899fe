#include "RememberedPlaces.h"

#include <QSettings>

namespace {

const QString geometryKey = QStringLiteral("MainWindow/geometry");
const QString folderKey = QStringLiteral("FileDialogs/folder");
const QString recentKey = QStringLiteral("RecentFiles/files");

// A value of the type asked for, or none: a damaged file can hold anything
// under any key.
template <typename T>
T valueOfType(const QSettings& settings, const QString& key, QMetaType::Type type)
{
    const QVariant value = settings.value(key);
    if (value.typeId() != type)
        return T();
    return value.value<T>();
}

}  // namespace

QStringList withRecentFile(QStringList files, const QString& file)
{
    files.removeAll(file);
    files.prepend(file);
    if (files.size() > maxRecentFiles)
        files.resize(maxRecentFiles);
    return files;
}

RememberedPlaces::RememberedPlaces(const QString& settingsFile)
    : settings_(std::make_unique<QSettings>(settingsFile, QSettings::IniFormat))
{
}

RememberedPlaces::~RememberedPlaces() = default;

QByteArray RememberedPlaces::windowGeometry() const
{
    return valueOfType<QByteArray>(*settings_, geometryKey, QMetaType::QByteArray);
}

void RememberedPlaces::keepWindowGeometry(const QByteArray& geometry)
{
    write(geometryKey, geometry);
}

QString RememberedPlaces::dialogFolder() const
{
    return valueOfType<QString>(*settings_, folderKey, QMetaType::QString);
}

void RememberedPlaces::keepDialogFolder(const QString& folder)
{
    write(folderKey, folder);
}

// A list of one is read back from the file as a plain string.
QStringList RememberedPlaces::recentFiles() const
{
    const QVariant value = settings_->value(recentKey);
    QStringList files;
    if (value.typeId() == QMetaType::QString)
        files << value.toString();
    else if (value.typeId() == QMetaType::QStringList)
        files = value.toStringList();
    files.removeAll(QString());
    files.removeDuplicates();
    return files.mid(0, maxRecentFiles);
}

void RememberedPlaces::keepRecentFiles(const QStringList& files)
{
    write(recentKey, files);
}

// Written at once: a program ended by the session keeps what it had.
void RememberedPlaces::write(const QString& key, const QVariant& value)
{
    settings_->setValue(key, value);
    settings_->sync();
}
