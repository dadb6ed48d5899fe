#pragma once
// What the program keeps between runs in the user's settings file: the main
// window's place, the folder the file dialogs last showed and the files last
// used. A settings file that cannot be read, or is damaged, is taken as
// holding nothing: no value read from it is trusted beyond its type, and a
// start never fails on it.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

class QSettings;
class QVariant;

// The recent-files list with file put first: once only, at most
// maxRecentFiles long, the oldest falling off the end.
QStringList withRecentFile(QStringList files, const QString& file);
inline constexpr qsizetype maxRecentFiles = 10;

class RememberedPlaces {
public:
    explicit RememberedPlaces(const QString& settingsFile);
    ~RememberedPlaces();
    RememberedPlaces(const RememberedPlaces&) = delete;
    RememberedPlaces& operator=(const RememberedPlaces&) = delete;

    // The main window's place as QWidget::saveGeometry gives it; empty when
    // none is kept. Whether it is still a place to go back to is for the
    // window to judge.
    QByteArray windowGeometry() const;
    void keepWindowGeometry(const QByteArray& geometry);

    // The folder the file dialogs last showed; empty when none is kept.
    QString dialogFolder() const;
    void keepDialogFolder(const QString& folder);

    // Full paths, the most recently used first, at most maxRecentFiles.
    QStringList recentFiles() const;
    void keepRecentFiles(const QStringList& files);

private:
    void write(const QString& key, const QVariant& value);

    std::unique_ptr<QSettings> settings_;
};
