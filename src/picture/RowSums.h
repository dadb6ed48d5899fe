#pragma once
// Weighted sums of picture rows, the vertical half of resampling.
#include <cstddef>
#include <cstdint>

namespace picture {

// line[k] = the sum over t < count of weights[t] * rows[t][k], for k < n:
// each product rounded to a float and added in row order, with the vector
// instructions the processor has. Every processor gets the same sums.
void sumRows(const uint8_t* const* rows, const float* weights, int32_t count, size_t n, float* line);

// The same sums without vector instructions, against which the fast ones are tested.
void sumRowsPlainly(const uint8_t* const* rows, const float* weights, int32_t count, size_t n, float* line);

}  // namespace picture
