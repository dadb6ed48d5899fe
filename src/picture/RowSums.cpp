/*
 * Computes weighted column sums of byte rows into floats, choosing the AVX2 path on first call
 * when the processor has it and a plain loop otherwise. Both add each column's products in the
 * same row order, the vector path with a separate multiply and add.
 */
#include "RowSums.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace picture {

namespace {

// The sums of bytes [from, n).
void sumRowsFrom(size_t from, const uint8_t* const* rows, const float* weights, int32_t count, size_t n, float* line)
{
    // The from offset lets the AVX2 path hand its leftover columns to this same loop.
    for (size_t k = from; k < n; ++k) {
        float sum = 0;
        for (int32_t t = 0; t < count; ++t)
            sum += weights[t] * float(rows[t][k]);
        line[k] = sum;
    }
}

}  // namespace

void sumRowsPlainly(const uint8_t* const* rows, const float* weights, int32_t count, size_t n, float* line)
{
    sumRowsFrom(0, rows, weights, count, n, line);
}

#if defined(__x86_64__)
namespace {

// Eight bytes as eight floats.
__attribute__((target("avx2"), always_inline)) inline __m256 floatsAt(const uint8_t* bytes)
{
    // Loads exactly the eight bytes at bytes, widens them unsigned to 32-bit integers, then
    // converts those to floats.
    return _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes))));
}

// Thirty-two sums at a time stay in registers while every row passes.
__attribute__((target("avx2"))) void sumRowsAvx2(const uint8_t* const* rows, const float* weights, int32_t count,
                                                  size_t n, float* line)
{
    size_t k = 0;
    // Blocks of 32 columns as four vectors of eight: with n = 100, k runs 0, 32 and 64, and
    // columns 96 to 99 go to sumRowsFrom.
    for (; k + 32 <= n; k += 32) {
        __m256 a0 = _mm256_setzero_ps(), a1 = a0, a2 = a0, a3 = a0;
        for (int32_t t = 0; t < count; ++t) {
            const uint8_t* row = rows[t] + k;
            const __m256 w = _mm256_set1_ps(weights[t]);
            a0 = _mm256_add_ps(a0, _mm256_mul_ps(w, floatsAt(row)));
            a1 = _mm256_add_ps(a1, _mm256_mul_ps(w, floatsAt(row + 8)));
            a2 = _mm256_add_ps(a2, _mm256_mul_ps(w, floatsAt(row + 16)));
            a3 = _mm256_add_ps(a3, _mm256_mul_ps(w, floatsAt(row + 24)));
        }
        _mm256_storeu_ps(line + k, a0);
        _mm256_storeu_ps(line + k + 8, a1);
        _mm256_storeu_ps(line + k + 16, a2);
        _mm256_storeu_ps(line + k + 24, a3);
    }
    // Finishes the columns past the last whole block of 32, none when n is a multiple of 32.
    sumRowsFrom(k, rows, weights, count, n, line);
}

}  // namespace
#endif

void sumRows(const uint8_t* const* rows, const float* weights, int32_t count, size_t n, float* line)
{
#if defined(__x86_64__)
    // A static local, so the processor is asked once, under C++'s thread-safe static
    // initialisation.
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2)
        return sumRowsAvx2(rows, weights, count, n, line);
#endif
    sumRowsFrom(0, rows, weights, count, n, line);
}

}  // namespace picture
