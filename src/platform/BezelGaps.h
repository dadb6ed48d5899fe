#pragma once
// The bezel gaps between neighbouring monitors, which the user sets in
// millimetres and the program keeps in its settings
// ($XDG_CONFIG_HOME/pictrim/pictrim.conf).
#include <vector>

namespace platform {

// The widest gap the program takes: monitors further apart than half a
// metre make no picture across them worth laying out.
constexpr double widestBezelGapMm = 500;

// The kept gaps, one a seam as picture::seams lists them for the current
// monitors. None (0 for every seam) when nothing was kept, or when the
// settings file or the kept list is damaged: a list that is not all numbers
// from 0 to widestBezelGapMm is ignored as a whole.
std::vector<double> bezelGaps();

// Keeps the gaps for the next bezelGaps and the next start. Throws
// picture::Error (the settings file cannot be created) when they cannot be
// written.
void keepBezelGaps(const std::vector<double>& gapsMm);

}  // namespace platform
