// Pictrim's entry: one instance per user, then the main window and the About
// box, in that order. The command line names files to open, or --help or
// --version; a second start hands its files to the running instance.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QIcon>

#include "platform/SettingsFile.h"
#include "AboutBox.h"
#include "MainWindow.h"
#include "RememberedPlaces.h"
#include "platform/FileHandover.h"
#include "platform/Fonts.h"
#include "platform/InstanceGuard.h"
#include "platform/InterfaceLanguage.h"
#include "platform/Outside.h"
#include "version.h"

namespace {

constexpr const char* usage =
    "Usage: pictrim [FILE...]\n"
    "       pictrim --help | --version\n"
    "\n"
    "Opens Pictrim's window, which cuts desktop wallpapers of exact screen sizes\n"
    "out of pictures. Its interface is Japanese, or English where LANGUAGE or\n"
    "the locale (LC_ALL, LC_MESSAGES, LANG) names English. It needs a display,\n"
    "X11 or Wayland, and runs once for each user. pictrim-cut makes the same\n"
    "cuts from the command line.\n"
    "\n"
    "Each FILE opens in its own document window, in the order given. When\n"
    "Pictrim is running already, the files open in that window instead, which\n"
    "comes to the front, and this start ends with status 1.\n"
    "\n"
    "  --help     show this text\n"
    "  --version  show the version\n";

bool isArgument(int argc, char* argv[], const char* name)
{
    return argc == 2 && std::strcmp(argv[1], name) == 0;
}

// Where the display was looked for, for the one line that says it was not found.
std::string displaysTried()
{
    auto named = [](const char* variable) {
        const char* value = std::getenv(variable);
        return std::string(variable) + (value && *value ? std::string(" \"") + value + "\"" : " unset");
    };
    return named("DISPLAY") + ", " + named("WAYLAND_DISPLAY");
}

// Without a display Qt ends the process (abort, status 134) with its own
// advice, after a warning from each platform it tried. While the
// application object is made, Qt's messages are held back: a fatal one can
// only be the display that could not be opened, which is then told in one
// line, with status 1. Once the application stands, the held messages go
// out as they came.
class DisplayOpening {
public:
    DisplayOpening() { previous_ = qInstallMessageHandler(hold); }
    ~DisplayOpening()
    {
        qInstallMessageHandler(previous_);
        for (const Held& message : held())
            previous_(message.type, QMessageLogContext(nullptr, 0, nullptr, message.category.constData()),
                      message.text);
        held().clear();
    }
    DisplayOpening(const DisplayOpening&) = delete;
    DisplayOpening& operator=(const DisplayOpening&) = delete;

private:
    struct Held {
        QtMsgType type;
        QByteArray category;
        QString text;
    };
    static std::vector<Held>& held()
    {
        static std::vector<Held> messages;
        return messages;
    }
    static void hold(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (type == QtFatalMsg) {
            std::fprintf(stderr, "pictrim: no display could be opened (X11 or Wayland; %s)\n",
                         displaysTried().c_str());
            std::_Exit(1);
        }
        held().push_back({type, QByteArray(context.category), text});
    }
    static inline QtMessageHandler previous_ = nullptr;
};

// The application object, on the display the session names.
std::unique_ptr<QApplication> applicationOnDisplay(int& argc, char* argv[])
{
    DisplayOpening opening;
    return std::make_unique<QApplication>(argc, argv);
}

// Qt's options that take the next argument as their value.
bool takesValue(const char* option)
{
    static constexpr const char* valued[] = {"platform",   "platformpluginpath", "platformtheme", "plugin",
                                              "display",    "style",              "stylesheet",    "qwindowgeometry",
                                              "geometry",   "qwindowtitle",       "title",         "qwindowicon",
                                              "icon",       "session",            "name"};
    const char* name = option + (option[1] == '-' ? 2 : 1);
    return std::ranges::any_of(valued, [name](const char* known) { return std::strcmp(name, known) == 0; });
}

// The files named on the command line, in order, as full paths (the working
// folder moves to the one the file dialogs last showed): every argument but
// Qt's own options, which QApplication takes out later. "--" ends the options.
QStringList filesNamed(int argc, char* argv[])
{
    QStringList files;
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        if (options && std::strcmp(argv[i], "--") == 0) {
            options = false;
            continue;
        }
        if (options && argv[i][0] == '-') {
            if (takesValue(argv[i]))
                ++i;
            continue;
        }
        files << QFileInfo(QFile::decodeName(argv[i])).absoluteFilePath();
    }
    return files;
}

}  // namespace

int main(int argc, char* argv[])
{
    // Answered without a display and without taking the instance lock.
    if (isArgument(argc, argv, "--help") || isArgument(argc, argv, "-h")) {
        std::fputs(usage, stdout);
        return 0;
    }
    if (isArgument(argc, argv, "--version")) {
        std::printf("pictrim %s\n", pictrimVersion);
        return 0;
    }
    // Checked before anything of the display is touched: a refused start
    // shows nothing and leaves the running instance alone.
    platform::InstanceGuard guard;
    const QStringList files = filesNamed(argc, argv);
    if (!guard.acquire()) {
        if (!guard.failure().empty())
            std::fprintf(stderr, "pictrim: %s\n", guard.failure().c_str());
        else
            platform::handOverFiles(platform::handoverSocketPath(guard.runningInstancePath()), files);
        return 1;
    }

    const std::unique_ptr<QApplication> app = applicationOnDisplay(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pictrim"));
    platform::substituteWindowsFonts();
    platform::speak(platform::interfaceLanguage(), app.get());

    MainWindow mainWindow(platform::realOutside());
    mainWindow.rememberPlacesIn(platform::userSettingsFile());
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/pictrim.png")));
    AboutBox aboutBox(&mainWindow);
    mainWindow.setAboutBox(&aboutBox);

    platform::FileHandoverListener handover(platform::handoverSocketPath(guard.heldPath()));
    QObject::connect(&handover, &platform::FileHandoverListener::filesHandedOver, &mainWindow,
                     &MainWindow::openFiles);

    mainWindow.show();
    if (!files.isEmpty())
        mainWindow.openFiles(files);
    QApplication::exec();
    return 0;
}
