#pragma once
// The language the interface speaks: Japanese, the language its texts are
// written in, or English for users whose language is English.
#include <functional>

class QObject;

namespace platform {

enum class Language { Japanese, English };

// The language of messages as gettext chooses it: the first of LC_ALL,
// LC_MESSAGES and LANG that is set names the locale; the C locale (C, POSIX,
// also with a codeset) speaks Japanese whatever LANGUAGE says; otherwise the
// first entry of LANGUAGE naming English or Japanese decides, and without
// such an entry (or LANGUAGE) the locale does. Anything but English is
// Japanese. The lookup gives a variable's value, or null when it is unset.
Language interfaceLanguage(const std::function<const char*(const char* name)>& lookup);
// The same for this process's environment.
Language interfaceLanguage();

// Installs the program's texts and Qt's own in the language, and makes it
// the default locale. The translators belong to the owner: they are taken
// out again with it.
void speak(Language language, QObject* owner);

}  // namespace platform
