// Pictrim's entry: one instance per user, then the main window and the About
// box, in that order. No command-line argument is read.
#include <QApplication>
#include <QIcon>

#include "Main.h"
#include "about.h"
#include "platform/Fonts.h"
#include "platform/InstanceGuard.h"
#include "platform/Outside.h"

int main(int argc, char* argv[])
{
    // Checked before anything of the display is touched: a refused start
    // shows nothing and leaves the running instance alone.
    platform::InstanceGuard guard;
    if (!guard.acquire())
        return 1;

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pictrim"));
    platform::substituteWindowsFonts();

    TMainForm mainForm(platform::realOutside());
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/pictrim.png")));
    TAboutBox aboutBox(&mainForm);
    mainForm.AboutBox = &aboutBox;

    mainForm.show();
    QApplication::exec();
    return 0;
}
