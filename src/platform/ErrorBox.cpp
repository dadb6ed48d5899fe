/*
 * Formats and shows the program's error messages.
 */
#include "platform/ErrorBox.h"

#include <QMessageBox>

namespace platform {

std::string withFullStop(std::string message)
{
    // Read unsigned, every UTF-8 multibyte byte exceeds '.' and gets a stop; '!' or '.' does not.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        message += '.';
    return message;
}

void showErrorBox(QWidget* parent, const QString& text)
{
    QMessageBox::critical(parent, QStringLiteral("Pictrim"), text);
}

}  // namespace platform
