/*
 * Registers Qt font substitutions so each of the three fontname families resolves to the IPA
 * family paired with it.
 */
#include "platform/Fonts.h"

#include <QFont>

namespace platform {

void substituteWindowsFonts()
{
    QFont::insertSubstitution(QString::fromUtf8(fontname::msPGothic), QStringLiteral("IPAPGothic"));
    QFont::insertSubstitution(QString::fromUtf8(fontname::msGothic), QStringLiteral("IPAGothic"));
    QFont::insertSubstitution(QString::fromUtf8(fontname::msMincho), QStringLiteral("IPAMincho"));
}

}  // namespace platform
