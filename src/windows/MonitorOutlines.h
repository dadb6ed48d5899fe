#pragma once
// Where each monitor's part of a real-size whole-desktop frame lies on the
// picture, for the view to outline while such a frame is placed.
#include <QRectF>
#include <vector>

#include "picture/Frame.h"

// The monitors' parts, in picture pixels, when the frame placed is the
// real-size frame of the current monitors and kept bezel gaps (a frame of
// its size); none for any other frame or none at all.
std::vector<QRectF> realSizeFrameParts(const picture::FrameState& frame);
