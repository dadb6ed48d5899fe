#pragma once
// Photos stored turned or mirrored, shown the right way up.
#include "Bitmap.h"

namespace picture {

// The picture as an orientation tag (1 to 8, as in TIFF and EXIF) says to
// show it: 2 mirrored left to right, 3 turned half round, 4 mirrored top to
// bottom, 5 mirrored along the main diagonal, 6 turned a quarter clockwise,
// 7 mirrored along the other diagonal, 8 turned a quarter anticlockwise.
// Any other value, and a picture of fewer than 8 bits per pixel, is given
// back as it is. The palette and the rest of the picture's format are kept.
Bitmap shownUpright(Bitmap picture, int orientation);

}  // namespace picture
