#pragma once
// The picture Paste takes from the system clipboard.
#include "platform/ClipboardImage.h"

namespace platform {

// What the system clipboard offers Paste (see readClipboardPicture). On X11,
// another program's data is read off the interface thread over connections
// of the program's own: what it offers while the windows go on drawing, and
// the picture itself by the offer's `take`. An owner that stops answering
// for a few seconds, or Esc while the offer is asked for, ends the wait with
// the unsupported-clipboard message. This process's own picture, and every
// clipboard on other platforms, are read through Qt at once.
ClipboardOffer clipboardOffer();

}  // namespace platform
