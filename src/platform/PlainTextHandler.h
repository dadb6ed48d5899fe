#pragma once
// What the desktop opens plain text with, as its own settings say
// (mimeapps.list and the desktop entries, read through GIO).

namespace platform {

// True when the desktop's program for plain text runs in a terminal (its
// desktop entry says Terminal=true), as a text editor such as vim does: a
// help text handed to it shows in no window of its own. False when the
// program has a window of its own, and when none is set.
bool plainTextOpensInTerminal();

}  // namespace platform
