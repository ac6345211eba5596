#pragma once
// The frame pixels that the model's triangles have already drawn, one bit a
// pixel. The textured model is drawn from its last triangle to its first,
// each only where no later one has drawn: the frame is the one that drawing
// them first to last, each over the ones before, leaves, but every pixel
// takes its texel once, however many triangles lie on it.

#include <algorithm>
#include <bit>
#include <cstdint>

#include "machine/frame.h"

namespace tervok {

inline constexpr int CoverageWords = ScreenWidth / 64;
static_assert(CoverageWords * 64 == ScreenWidth, "a frame row is whole 64-bit words");

struct Coverage {
    std::uint64_t rows[ScreenHeight][CoverageWords];
    bool full[ScreenHeight]; // every pixel of the row is drawn
    std::int16_t fullRows;   // how many rows are full
};

// Nothing drawn yet.
inline void clearCoverage(Coverage& coverage) {
    std::fill(&coverage.rows[0][0], &coverage.rows[0][0] + ScreenHeight * CoverageWords, 0u);
    std::fill(coverage.full, coverage.full + ScreenHeight, false);
    coverage.fullRows = 0;
}

// Whether every pixel of the frame is drawn: nothing more can show.
inline bool frameCovered(const Coverage& coverage) {
    return coverage.fullRows == ScreenHeight;
}

namespace coverage_bits {

inline constexpr std::uint64_t All = ~std::uint64_t{0};

// The first column at or after x, up to last, whose bit, flipped by `flip`,
// is set; last + 1 where there is none.
inline int nextSet(const std::uint64_t* row, std::uint64_t flip, int x, int last) {
    if (x > last)
        return last + 1;
    int w = x >> 6;
    std::uint64_t word = (row[w] ^ flip) & (All << (x & 63));
    while (word == 0) {
        if (++w > last >> 6)
            return last + 1;
        word = row[w] ^ flip;
    }
    return std::min(w * 64 + std::countr_zero(word), last + 1);
}

} // namespace coverage_bits

// In one row, the first column at or after x, up to last, that is not drawn
// (nextFree) or that is (nextDrawn); last + 1 where there is none.
inline int nextFree(const std::uint64_t* row, int x, int last) {
    return coverage_bits::nextSet(row, coverage_bits::All, x, last);
}
inline int nextDrawn(const std::uint64_t* row, int x, int last) {
    return coverage_bits::nextSet(row, 0, x, last);
}

// The bits of columns first..last that lie in word w of a row.
inline std::uint64_t columnBits(int w, int first, int last) {
    using coverage_bits::All;
    const std::uint64_t from = w == first >> 6 ? All << (first & 63) : All;
    const std::uint64_t to = w == last >> 6 ? All >> (63 - (last & 63)) : All;
    return from & to;
}

namespace coverage_bits {

// Whether every pixel of columns first..last of the row is drawn, the bits of
// those columns in the first and last of their words given.
inline bool runDrawn(const std::uint64_t* row, int firstWord, int lastWord, std::uint64_t firstBits,
                     std::uint64_t lastBits) {
    if ((row[firstWord] & firstBits) != firstBits || (row[lastWord] & lastBits) != lastBits)
        return false;
    for (int w = firstWord + 1; w < lastWord; ++w) {
        if (row[w] != All)
            return false;
    }
    return true;
}

} // namespace coverage_bits

// Whether every pixel of columns first..last (0 <= first <= last < 320) in
// rows top..bottom (0 <= top <= bottom < 200) is drawn.
inline bool blockDrawn(const Coverage& coverage, int top, int bottom, int first, int last) {
    const int firstWord = first >> 6, lastWord = last >> 6;
    const std::uint64_t firstBits = columnBits(firstWord, first, last);
    const std::uint64_t lastBits = columnBits(lastWord, first, last);
    for (int y = top; y <= bottom; ++y) {
        if (!coverage_bits::runDrawn(coverage.rows[y], firstWord, lastWord, firstBits, lastBits))
            return false;
    }
    return true;
}

// The row's count of full rows, once its last word has filled.
inline void noteRowFull(Coverage& coverage, int y) {
    if (coverage.full[y])
        return;
    std::uint64_t all = coverage_bits::All;
    for (int w = 0; w < CoverageWords; ++w)
        all &= coverage.rows[y][w];
    if (all == coverage_bits::All) {
        coverage.full[y] = true;
        ++coverage.fullRows;
    }
}

// The columns of `bits` in word `word` of frame row y become drawn.
inline void markWordDrawn(Coverage& coverage, int y, std::uint64_t& word, std::uint64_t bits) {
    word |= bits;
    if (word == coverage_bits::All)
        noteRowFull(coverage, y);
}

// Columns first..last (0 <= first <= last < 320) of frame row y become drawn.
inline void markDrawn(Coverage& coverage, int y, int first, int last) {
    std::uint64_t* row = coverage.rows[y];
    bool wordFilled = false;
    for (int w = first >> 6; w <= last >> 6; ++w) {
        row[w] |= columnBits(w, first, last);
        wordFilled = wordFilled || row[w] == coverage_bits::All;
    }
    if (wordFilled)
        noteRowFull(coverage, y);
}

} // namespace tervok
