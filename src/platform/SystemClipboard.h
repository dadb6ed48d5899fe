#pragma once
// The picture Paste takes from the system clipboard.
#include "platform/ClipboardImage.h"

namespace platform {

// What the system clipboard offers Paste (see readClipboardPicture). On X11,
// another program's data is read off the interface thread over a connection
// of the program's own: the windows go on drawing meanwhile, and an owner
// that stops answering for a few seconds, or Esc, ends the wait with the
// unsupported-clipboard message. This process's own picture, and every
// clipboard on other platforms, are read through Qt.
ClipboardPicture takeClipboardPicture();

}  // namespace platform
