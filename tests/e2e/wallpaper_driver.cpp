// Calls the wallpaper entries the windows call (platform::realOutside()), for
// the end-to-end tests of the desktops' own parts while the menu items that
// call them are not there: with the real monitors Qt sees, the busy wait off
// the interface thread, and the error the window would show.
//   wallpaper_driver span FILE        the picture across every monitor
//   wallpaper_driver monitor N FILE   centred on monitor N (Qt's order)
//   wallpaper_driver centred FILE     the existing command, centred
//   wallpaper_driver monitors         lists the monitors: NAME X Y W H WMM HMM
// Prints the error's text and ends with status 1 when the setting fails.
#include <QApplication>

#include <cstdio>
#include <string>

#include "picture/Error.h"
#include "platform/Monitors.h"
#include "platform/Outside.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const platform::Outside outside = platform::realOutside();
    const std::string command = argc > 1 ? argv[1] : "";
    try {
        if (command == "span" && argc == 3) {
            outside.spanWallpaper(argv[2]);
        } else if (command == "monitor" && argc == 4) {
            outside.monitorWallpaper(argv[3], std::stoul(argv[2]));
        } else if (command == "centred" && argc == 3) {
            platform::setWallpaper(*outside.desktopSettings(), argv[2], false);
        } else if (command == "monitors" && argc == 2) {
            for (const platform::Monitor& m : platform::currentMonitors())
                std::printf("%s %d %d %d %d %g %g\n", m.name.c_str(), m.place.pixels.x, m.place.pixels.y,
                            m.place.pixels.width, m.place.pixels.height, m.place.widthMm, m.place.heightMm);
        } else {
            std::fprintf(stderr, "usage: %s span FILE | monitor N FILE | centred FILE | monitors\n", argv[0]);
            return 2;
        }
    } catch (const picture::Error& e) {
        std::printf("%s\n", e.what());
        return 1;
    }
    return 0;
}
