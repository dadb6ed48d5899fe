/*
 * Picks the interface language from the locale variables through a lookup that tests can replace,
 * then installs it. interfaceLanguage takes the first set of LC_ALL, LC_MESSAGES and LANG, lets a
 * C locale decide outright, and otherwise asks LANGUAGE before the locale itself. speak then sets
 * the default QLocale and tries Qt's translator for either language, but loads a translator of the
 * program's own only for English.
 */
#include "platform/InterfaceLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace platform {

namespace {

// The language part of a locale or LANGUAGE entry: "en" of "en_US.UTF-8@euro".
std::string_view languageOf(std::string_view locale)
{
    // find_first_of gives npos when there is no separator, and substr(0, npos) keeps the whole
    // value, so "ja" stays "ja"; an entry that starts with '_' gives an empty language.
    return locale.substr(0, locale.find_first_of("_.@"));
}

bool isCLocale(std::string_view locale)
{
    const std::string_view language = languageOf(locale);
    // An empty language counts as C, so a locale such as ".UTF-8" falls to Japanese.
    return language.empty() || language == "C" || language == "POSIX";
}

std::optional<Language> knownLanguage(std::string_view locale)
{
    const std::string_view language = languageOf(locale);
    if (language == "en")
        return Language::English;
    if (language == "ja")
        return Language::Japanese;
    return std::nullopt;
}

// The first entry of a LANGUAGE list ("de:en_GB:ja") that names a known language.
std::optional<Language> firstKnownLanguage(std::string_view list)
{
    while (!list.empty()) {
        const size_t colon = list.find(':');
        if (const std::optional<Language> known = knownLanguage(list.substr(0, colon)))
            return known;
        // For "de:en_GB:ja": "de" is unknown, the list becomes "en_GB:ja", and "en_GB" gives
        // English; the last entry has no colon, so the list empties and the loop ends. Empty
        // entries ("a::b") are passed over as unknown.
        list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    }
    return std::nullopt;
}

std::string_view valueOf(const std::function<const char*(const char*)>& lookup, const char* name)
{
    const char* value = lookup(name);
    return value ? std::string_view(value) : std::string_view();
}

}  // namespace

Language interfaceLanguage(const std::function<const char*(const char* name)>& lookup)
{
    std::string_view locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        // A variable set to an empty string counts as unset, and the search goes on to the next.
        locale = valueOf(lookup, name);
        if (!locale.empty())
            break;
    }
    // Checked before LANGUAGE, so LANG=C with LANGUAGE=en still gives Japanese.
    if (!locale.empty() && isCLocale(locale))
        return Language::Japanese;
    const std::string_view list = valueOf(lookup, "LANGUAGE");
    // LANG=en_US.UTF-8 without LANGUAGE gives English; add LANGUAGE=de and it gives Japanese,
    // because a non-empty list that names no known language does not fall back to the locale.
    return (list.empty() ? knownLanguage(locale) : firstKnownLanguage(list)).value_or(Language::Japanese);
}

Language interfaceLanguage()
{
    return interfaceLanguage([](const char* name) { return std::getenv(name); });
}

void speak(Language language, QObject* owner)
{
    const bool english = language == Language::English;
    QLocale::setDefault(english ? QLocale(QLocale::English, QLocale::UnitedStates)
                                : QLocale(QLocale::Japanese, QLocale::Japan));
    // Qt's own texts (the file dialogs, a document's system menu, the message
    // boxes' buttons); without Qt's translations installed they stay in English.
    auto* qtTexts = new QTranslator(owner);
    // A translator that fails to load is not installed but stays owned by owner, and goes with it.
    if (qtTexts->load(english ? QStringLiteral("qtbase_en") : QStringLiteral("qtbase_ja"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qtTexts);
    if (!english)
        return;
    // Japanese needs no translator of the program's own: its texts are written in it.
    auto* ownTexts = new QTranslator(owner);
    if (ownTexts->load(QStringLiteral(":/translations/pictrim_en.qm")))
        QCoreApplication::installTranslator(ownTexts);
}

}  // namespace platform
