#pragma once
// A first, reduced picture of a large photo, made in a fraction of the time
// the whole picture takes, to show while the whole one is read. It is for
// showing only: every frame and copy takes the whole picture.
#include <cstdint>
#include <optional>
#include <string>

#include "Bitmap.h"

namespace picture {

class ReadControl;

struct PicturePreview {
    Bitmap picture;  // upright, in the colours the whole picture will have
    // The size of the whole picture, upright: the preview is shown stretched to it.
    int32_t fullWidth = 0;
    int32_t fullHeight = 0;
};

// How much a picture is reduced for its preview, given the longer side of
// the screen it is shown on: 8 or 4, the stronger reduction whose longer
// side still reaches three quarters of the screen's; 0 (no preview) when
// even a quarter falls short, as the whole of such a picture is read in a
// moment.
int previewReduction(int64_t width, int64_t height, int32_t screenLongSide);

// A preview of the file where its format offers a quick one: a JPEG decoded
// at the reduction above (libjpeg's scaled decoding, turned and colour
// managed as the whole picture is); a HEIC or AVIF through the thumbnail it
// stores; an interlaced PNG from its first three passes, every fourth pixel
// of every fourth row, when that reduction of 4 is what previewReduction
// gives. Nothing for any other file, for a file a preview cannot be made
// of (the whole read reports what is wrong with it), and once the control
// is cancelled. It runs under the control as openPictureFile does
// (ReadControl.h), on a thread of its own beside the whole read.
std::optional<PicturePreview> previewOfPictureFile(const std::string& path, int32_t screenLongSide,
                                                   ReadControl& control);

}  // namespace picture
