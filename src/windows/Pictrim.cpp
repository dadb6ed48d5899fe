// Pictrim's entry: one instance per user, then the main window and the About
// box, in that order. The only command-line argument read is --version.
#include <cstdio>
#include <cstring>

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "AboutBox.h"
#include "MainWindow.h"
#include "platform/Fonts.h"
#include "platform/InstanceGuard.h"
#include "platform/Outside.h"
#include "version.h"

namespace {

// Qt's own texts (the file dialogs, a document's system menu, the message
// boxes' buttons) speak Japanese like the program's captions, whatever the
// user's locale. Without the translations installed they stay in English.
void speakJapanese(QTranslator& qtTexts)
{
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    if (qtTexts.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);
}

}  // namespace

int main(int argc, char* argv[])
{
    // Answered without a display and without taking the instance lock.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("pictrim %s\n", pictrimVersion);
        return 0;
    }
    // Checked before anything of the display is touched: a refused start
    // shows nothing and leaves the running instance alone.
    platform::InstanceGuard guard;
    if (!guard.acquire())
        return 1;

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pictrim"));
    platform::substituteWindowsFonts();
    QTranslator qtTexts;
    speakJapanese(qtTexts);

    MainWindow mainWindow(platform::realOutside());
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/pictrim.png")));
    AboutBox aboutBox(&mainWindow);
    mainWindow.setAboutBox(&aboutBox);

    mainWindow.show();
    QApplication::exec();
    return 0;
}
