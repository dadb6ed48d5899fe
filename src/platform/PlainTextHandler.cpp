/*
 * Asks GIO for the default text/plain program, reads the Terminal key of its desktop entry, and
 * releases the program object before returning.
 */
#include "platform/PlainTextHandler.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

namespace platform {

bool plainTextOpensInTerminal()
{
    GAppInfo* program = g_app_info_get_default_for_type("text/plain", FALSE);
    if (!program)
        return false;
    const bool inTerminal =
        G_IS_DESKTOP_APP_INFO(program) && g_desktop_app_info_get_boolean(G_DESKTOP_APP_INFO(program), "Terminal");
    g_object_unref(program);
    return inTerminal;
}

}  // namespace platform
