#pragma once
// The program's settings file in the user's configuration folder
// ($XDG_CONFIG_HOME, else ~/.config): pictrim/pictrim.conf, an INI file read
// through QSettings. Looked up each time, so that the folder in force counts.
#include <QString>

namespace platform {

QString userSettingsFile();

}  // namespace platform
