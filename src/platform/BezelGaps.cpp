#include "platform/BezelGaps.h"

#include <QFile>
#include <QSettings>

#include <cmath>
#include <optional>

#include "picture/Error.h"
#include "platform/SettingsFile.h"

namespace platform {

namespace {

constexpr const char* gapsKey = "Bezels/GapsMm";

std::optional<double> gapOf(const QVariant& value)
{
    bool isNumber = false;
    const double gap = value.toDouble(&isNumber);
    if (!isNumber || !std::isfinite(gap) || gap < 0 || gap > widestBezelGapMm)
        return std::nullopt;
    return gap;
}

// Qt reads the file at the first question, and only then knows its state.
bool damaged(const QSettings& settings)
{
    settings.allKeys();
    return settings.status() == QSettings::FormatError;
}

// Qt drops what it cannot read of a settings file when it writes it back: a
// damaged one is kept beside the new one (as pictrim.conf.damaged) instead.
void setAsideIfDamaged(const QString& file)
{
    if (!damaged(QSettings(file, QSettings::IniFormat)))
        return;
    const QString aside = file + ".damaged";
    QFile::remove(aside);
    QFile::rename(file, aside);
}

}  // namespace

std::vector<double> bezelGaps()
{
    const QSettings settings(userSettingsFile(), QSettings::IniFormat);
    const QVariant kept = settings.value(gapsKey);
    if (damaged(settings) || !kept.isValid())
        return {};
    // One value is read back as a string, several as a list of strings.
    const bool several = kept.typeId() == QMetaType::QVariantList || kept.typeId() == QMetaType::QStringList;
    const QVariantList values = several ? kept.toList() : QVariantList{kept};
    std::vector<double> gaps;
    for (const QVariant& value : values) {
        const std::optional<double> gap = gapOf(value);
        if (!gap)
            return {};
        gaps.push_back(*gap);
    }
    return gaps;
}

void keepBezelGaps(const std::vector<double>& gapsMm)
{
    QVariantList gaps;
    for (double gap : gapsMm)
        gaps.push_back(gap);
    const QString file = userSettingsFile();
    setAsideIfDamaged(file);
    QSettings settings(file, QSettings::IniFormat);
    settings.setValue(gapsKey, gaps);
    settings.sync();
    // A damaged file read before leaves its FormatError behind; only a
    // failed write is the writing's own.
    if (settings.status() == QSettings::AccessError)
        throw picture::Error(picture::ErrorKind::CreateFailed,
                             picture::messages::cannotCreate(QFile::encodeName(file).toStdString()),
                             "the settings cannot be written");
}

}  // namespace platform
