/*
 * Builds the settings file's path from Qt's generic configuration folder, which is asked again on
 * each call.
 */
#include "platform/SettingsFile.h"

#include <QStandardPaths>

namespace platform {

QString userSettingsFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/pictrim/pictrim.conf");
}

}  // namespace platform
