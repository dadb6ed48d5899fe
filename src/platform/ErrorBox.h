#pragma once
// The error box every failed command ends in: the message, caption
// "Pictrim", one OK button and the stop icon.
#include <QString>
#include <string>

class QWidget;

namespace platform {

// The message as the box shows it: a full stop is appended when the last
// byte of the UTF-8 text sorts after "." (every message ending in a
// Japanese character, a digit or a letter gets one).
std::string withFullStop(std::string message);

// Shows the text as given, modally.
void showErrorBox(QWidget* parent, const QString& text);

}  // namespace platform
