#pragma once
// The keys that move a document's frame: the arrows alone step one picture
// pixel, with Shift ten; any other key or modifier is not theirs.
#include <optional>

#include "picture/FrameGeometry.h"

class QKeyEvent;

struct FrameKey {
    picture::ArrowKey arrow;
    bool tenfold;
};

std::optional<FrameKey> frameKeyOf(const QKeyEvent& event);
