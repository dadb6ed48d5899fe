#pragma once
// The aspect-converting copy: the framed region (or the whole picture) with
// its height stretched between the 4:3 and 5:4 screen shapes at the same width.
#include <cstdint>

#include "Bitmap.h"
#include "Frame.h"
#include "Rect.h"

namespace picture {

enum class AspectConversion {
    FourThreeToFiveFour,  // height * 32 / 30
    FiveFourToFourThree   // height * 30 / 32
};

// The converted height, in signed 32-bit arithmetic truncating toward zero.
int32_t convertedHeight(int32_t height, AspectConversion conversion);

// The source rectangle (exclusive Right and Bottom) stretched onto a new
// picture as wide as it is and `height` rows high, in the source's layout.
// Columns are copied one to one and rows taken by nearest neighbour, centre
// to centre: a growing copy repeats source rows, a shrinking copy ANDs the
// pixel values of the rows it drops into the row kept in their place. Where the source lies
// outside the picture the copy is white (a colour table's entry nearest to
// white), and such parts take no part in the AND. A copy that would have no
// rows or no columns (a one-row picture shrunk) throws Error(EmptyPicture).
Bitmap stretchRows(const Bitmap& source, const Area& sourceArea, int32_t height);

// The aspect-converting copy of the framed region, or of the whole picture
// when no frame is placed. The frame must be erased (FrameErased) first.
Bitmap aspectCopy(const Bitmap& picture, const FrameState& frame, AspectConversion conversion);

}  // namespace picture
