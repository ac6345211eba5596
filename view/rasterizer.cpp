#include "view/rasterizer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "machine/frame.h"

namespace tervok {
namespace {

constexpr int LastColumn = ScreenWidth - 1;
constexpr int LastRow = EdgeRows - 1;

std::int16_t wrap16(std::int32_t v) {
    return static_cast<std::int16_t>(v);
}

// The widths whose quotients come from a table: the spans of nearly every
// view, far ones above all, where the rows would otherwise wait on divisions.
constexpr int TabledWidths = 1024;
static_assert(TabledWidths <= 1 << 10, "the reciprocals are exact for widths up to 2^10");

// For each width w from 2 on, M = ceil(2^32 / w) = (2^32 + e) / w with
// 0 <= e < w. For a size n up to 2^15, n × M / 2^32 is n/w plus
// n × e / (w × 2^32), and n × e < 2^15 × 2^10 < 2^32: the excess is below
// 1/w, while n/w falls short of the next whole number by at least 1/w. So
// the upper 32 bits of n × M are floor(n / w) exactly.
constexpr std::array<std::uint32_t, TabledWidths + 1> Reciprocals = [] {
    std::array<std::uint32_t, TabledWidths + 1> table{};
    for (std::size_t w = 2; w <= TabledWidths; ++w)
        table[w] = static_cast<std::uint32_t>(((std::uint64_t{1} << 32) + w - 1) / w);
    return table;
}();

} // namespace

// Widths past the table's are divided in double precision, also exact: the
// quotient of two integers below 2^16 in size is either whole, which a double
// holds exactly, or at least 1/width from every whole number, far more than
// the division's rounding error of one part in 2^53, so truncating the double
// truncates the quotient. Its size is at most 32768, which wraps as the
// integer one does.
std::int16_t spanStep(std::int16_t difference, std::int16_t width) {
    if (width > TabledWidths)
        return wrap16(static_cast<std::int32_t>(double(difference) / double(width)));
    if (width == 1)
        return difference;
    const std::uint32_t size = static_cast<std::uint32_t>(difference < 0 ? -difference : difference);
    const auto quotient = static_cast<std::int32_t>(
        (std::uint64_t{size} * Reciprocals[static_cast<std::size_t>(width)]) >> 32);
    return wrap16(difference < 0 ? -quotient : quotient);
}

namespace {

// The coordinate word of s and t, in 1/128 texel: t in its upper half.
std::uint32_t coordinateWord(std::int32_t s, std::int32_t t) {
    return std::uint32_t(std::uint16_t(t)) << 16 | std::uint16_t(s);
}

// The texel of coordinate word P: s's whole texels are the column, t's the
// skin row (an unsigned 32-bit product and sum). The texel walks take the
// skin by value: the frame's bytes they write could otherwise be the skin's
// pointer and width, read again after every store.
std::uint8_t texelAt(std::uint32_t p, SkinSource skin) {
    const std::uint32_t column = (p & 0xFFFFu) >> 7;
    const std::uint32_t skinRow = p >> 23;
    return skin.pixels[skinRow * static_cast<std::uint32_t>(skin.width) + column];
}

// One span's texel walk, pixel by pixel: P holds t in its upper half and s
// in its lower half, both in 1/128 texel, and advances by D in a single
// 32-bit addition, so a carry out of s moves t on by 1/128 texel.
void walkTexels(std::uint8_t* out, int count, std::uint32_t p, std::uint32_t d,
                SkinSource skin) {
    for (int i = 0; i < count; ++i) {
        out[i] = texelAt(p, skin);
        p += d;
    }
}

#if defined(__SSE2__)

// The same walk, eight pixels at a time: four coordinate words to a vector,
// each advanced by 4 × D modulo 2^32 as four single additions would. Shifting
// each 16-bit half right by 7 leaves the column in the low half and the skin
// row in the high half of every word, and one multiply-add by (1, Skinwidth)
// gives the texel's place: column + row × Skinwidth, exact in 32 bits for the
// 9-bit halves and any width below 32768.
[[gnu::noinline]] void walkTexelLanes(std::uint8_t* out, int count, std::uint32_t p, std::uint32_t d,
                    SkinSource skin) {
    const std::uint8_t* pixels = skin.pixels;
    const __m128i firstFour = _mm_setr_epi32(0, static_cast<int>(d), static_cast<int>(2 * d),
                                             static_cast<int>(3 * d));
    __m128i low = _mm_add_epi32(_mm_set1_epi32(static_cast<int>(p)), firstFour);
    __m128i high = _mm_add_epi32(low, _mm_set1_epi32(static_cast<int>(4 * d)));
    const __m128i eightSteps = _mm_set1_epi32(static_cast<int>(8 * d));
    const __m128i rowAndOne = _mm_set1_epi32(static_cast<int>(skin.width) << 16 | 1);
    alignas(16) std::uint32_t place[8];
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        _mm_store_si128(reinterpret_cast<__m128i*>(place),
                        _mm_madd_epi16(_mm_srli_epi16(low, 7), rowAndOne));
        _mm_store_si128(reinterpret_cast<__m128i*>(place + 4),
                        _mm_madd_epi16(_mm_srli_epi16(high, 7), rowAndOne));
        for (int k = 0; k < 8; ++k)
            out[i + k] = pixels[place[k]];
        low = _mm_add_epi32(low, eightSteps);
        high = _mm_add_epi32(high, eightSteps);
    }
    walkTexels(out + i, count - i, p + static_cast<std::uint32_t>(i) * d, d, skin);
}

#endif

// The largest step a pixel, in 1/128 texel, of spans taken eight pixels at a
// time: far views bring long spans stepping by 5 to 8, most of whose blocks
// of eight, or of four, show one texel (beyond that few do).
constexpr int BlockStep = 8;

// Whether a span's texels change seldom enough to be taken eight pixels at
// a time: s moves by ds a pixel, and t by dt, plus 1 where ds is negative
// (the carry out of s that comes at every pixel while s does not wrap).
bool smallSteps(std::uint32_t d) {
    const int ds = static_cast<std::int16_t>(d & 0xFFFFu);
    const int dt = static_cast<std::int16_t>(d >> 16) + (ds < 0 ? 1 : 0);
    return ds >= -BlockStep && ds <= BlockStep && dt >= -BlockStep && dt <= BlockStep;
}

// The walk for small steps, eight pixels at a time. From one pixel to the
// next s moves by ds and t by dt, or by one more or less at the pixel where
// s wraps and its carry into t comes or fails to come: each moves one way
// only, and over eight pixels by at most 7 × (BlockStep + 1), far less than
// the whole round of 512 texels. So where the first and the eighth pixel's
// texel column and row are the same, every pixel between shows that texel;
// the same holds for four. A block whose texel changes is taken as two
// halves of four.
static_assert(7 * (BlockStep + 1) < 511 * 128);
constexpr std::uint32_t WholeTexels = 0xFF80FF80u;

void walkTexelHalfBlock(std::uint8_t* out, std::uint32_t p, std::uint32_t d,
                        SkinSource skin) {
    if (((p ^ (p + 3 * d)) & WholeTexels) == 0) {
        std::memset(out, texelAt(p, skin), 4);
    } else {
        walkTexels(out, 4, p, d, skin);
    }
}

void walkTexelBlocks(std::uint8_t* out, int count, std::uint32_t p, std::uint32_t d,
                     SkinSource skin) {
    const std::uint32_t toEighth = 7 * d, toNext = 8 * d;
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        if (((p ^ (p + toEighth)) & WholeTexels) == 0) {
            std::memset(out + i, texelAt(p, skin), 8);
        } else {
            walkTexelHalfBlock(out + i, p, d, skin);
            walkTexelHalfBlock(out + i + 4, p + 4 * d, d, skin);
        }
        p += toNext;
    }
    walkTexels(out + i, count - i, p, d, skin);
}

// A span of `count` pixels from coordinate word P. A step of 0 in both
// halves, common in far views, shows one texel throughout.
inline void fillTexels(std::uint8_t* out, int count, std::uint32_t p, std::uint32_t d,
                       SkinSource skin) {
    // Most spans of far views are a few pixels, for which the plain walk
    // costs least.
    if (count < 8) {
        walkTexels(out, count, p, d, skin);
        return;
    }
    if (d == 0) {
        // A few pixels cost less by hand than a call.
        const std::uint8_t texel = texelAt(p, skin);
        if (count >= 32) {
            std::memset(out, texel, static_cast<std::size_t>(count));
        } else {
            for (int i = 0; i < count; ++i)
                out[i] = texel;
        }
        return;
    }
    if (count >= 16 && smallSteps(d)) {
        walkTexelBlocks(out, count, p, d, skin);
        return;
    }
#if defined(__SSE2__)
    if (count >= 8 && skin.width >= 0 && skin.width < 32768) {
        walkTexelLanes(out, count, p, d, skin);
        return;
    }
#endif
    walkTexels(out, count, p, d, skin);
}

// A row's span as its two crossings give it, left to right: columns l..r
// before clipping, w pixels wide, and the s and t of its left and right
// crossings. Held as plain numbers, which stay in registers.
struct SpanEnds {
    std::int32_t l, r, w;
    std::int32_t sLeft, tLeft, sRight, tRight;
};

// Whether the row with crossings a and b in its left and right slots draws a
// span at all.
inline bool spanEnds(EdgeSlot a, EdgeSlot b, SpanEnds& ends) {
    std::int32_t l = a.x, r = b.x, sLeft = a.s, tLeft = a.t, sRight = b.s, tRight = b.t;
    if (l > r) {
        std::swap(l, r);
        std::swap(sLeft, sRight);
        std::swap(tLeft, tRight);
    }
    if (l > LastColumn || r < 0)
        return false;
    // Corners near or behind the eye can wrap the 16-bit width; such a span
    // has no sensible extent and draws nothing.
    const std::int16_t w = wrap16(r - l + 1);
    if (w <= 0)
        return false;
    ends = {l, r, w, sLeft, tLeft, sRight, tRight};
    return true;
}

// The span clipped to the frame: columns l..r, the coordinate word at
// column l and its step.
struct Span {
    std::int32_t l, r;
    std::uint32_t p, d;
};

inline Span clippedSpan(const SpanEnds& ends) {
    const std::int32_t cut = ends.l < 0 ? -ends.l : 0;
    const auto w = static_cast<std::int16_t>(ends.w);
    const std::int16_t ds = spanStep(wrap16(ends.sRight - ends.sLeft + 1), w);
    const std::int16_t dt = spanStep(wrap16(ends.tRight - ends.tLeft + 1), w);
    std::uint32_t p = coordinateWord(ends.sLeft, ends.tLeft);
    const std::uint32_t d = std::uint32_t(std::uint16_t(dt)) << 16 | std::uint16_t(ds);
    // Pixels cut off at the left still advance the texture, so it stays
    // attached to the triangle.
    p += static_cast<std::uint32_t>(cut) * d;
    return {ends.l + cut, std::min(ends.r, LastColumn), p, d};
}

void fillRow(const EdgeRow& row, std::uint8_t* out, const SkinSource& skin) {
    SpanEnds ends;
    if (!spanEnds(row.left, row.right, ends))
        return;
    const Span span = clippedSpan(ends);
    fillTexels(out + span.l, span.r - span.l + 1, span.p, span.d, skin);
}

// fillRowUncovered for a span whose columns first..last lie in one coverage
// word: the runs of free pixels found by their bits.
inline void fillWordUncovered(std::uint64_t& word, int first, int last, const SpanEnds& ends,
                              std::uint8_t* out, Coverage& coverage, int y,
                              const SkinSource& skin) {
    const int base = first & ~63;
    const std::uint64_t bits = columnBits(first >> 6, first, last);
    std::uint64_t free = bits & ~word;
    if (free == 0)
        return;
    const Span span = clippedSpan(ends);
    if (free == bits) {
        fillTexels(out + first, last - first + 1, span.p, span.d, skin);
    } else {
        do {
            const int start = std::countr_zero(free);
            const int count = std::countr_one(free >> start);
            const int x = base + start;
            fillTexels(out + x, count, span.p + static_cast<std::uint32_t>(x - first) * span.d,
                       span.d, skin);
            free &= ~(((std::uint64_t{2} << (count - 1)) - 1) << start);
        } while (free != 0);
    }
    markWordDrawn(coverage, y, word, bits);
}

// The span's pixels that no later triangle has drawn, each run of them from
// the coordinate word its first pixel has in the whole span; then the whole
// span is drawn. A span that finds every pixel drawn has no step worked out. The
// row's crossings come as its left and right slots hold them.
void fillRowUncovered(EdgeSlot left, EdgeSlot right, int y, std::uint8_t* out,
                      Coverage& coverage, const SkinSource& skin) {
    SpanEnds ends;
    if (!spanEnds(left, right, ends))
        return;
    std::uint64_t* drawn = coverage.rows[y];
    // Far views bring many spans of one pixel: its texel is the left
    // crossing's, whatever the step.
    if (ends.w == 1) {
        std::uint64_t& word = drawn[ends.l >> 6];
        const std::uint64_t bit = std::uint64_t{1} << (ends.l & 63);
        if ((word & bit) != 0)
            return;
        out[ends.l] = texelAt(coordinateWord(ends.sLeft, ends.tLeft), skin);
        markWordDrawn(coverage, y, word, bit);
        return;
    }
    const int first = std::max(ends.l, 0), last = std::min(ends.r, LastColumn);
    // Most spans lie within one word of the row.
    if (first >> 6 == last >> 6) {
        fillWordUncovered(drawn[first >> 6], first, last, ends, out, coverage, y, skin);
        return;
    }
    int x = nextFree(drawn, first, last);
    if (x > last)
        return;
    const Span span = clippedSpan(ends);
    while (x <= last) {
        const int end = nextDrawn(drawn, x, last);
        fillTexels(out + x, end - x, span.p + static_cast<std::uint32_t>(x - first) * span.d,
                   span.d, skin);
        x = nextFree(drawn, end, last);
    }
    markDrawn(coverage, y, first, last);
}

// The rows an edge's walk records: rows upper.y + 1 .. upper.y + dy, the
// upper corner by the 16-bit difference of the two, inside 0..199.
struct EdgeRun {
    RasterCorner upper, lower;
    std::int16_t dy;
    std::int32_t first, last;
};

// False where the edge records no row.
bool edgeRows(RasterCorner a, RasterCorner b, EdgeRun& rows) {
    std::int16_t dy = wrap16(b.y - a.y);
    if (dy == 0)
        return false;
    if (dy < 0) {
        std::swap(a, b);
        dy = wrap16(-dy);
        // -32768 negates to itself: no rows to walk.
        if (dy < 0)
            return false;
    }
    // Counted at 32 bits; no walk is long enough for a 16-bit row to wrap
    // round into the frame, so the width makes no difference.
    rows = {a, b, dy, std::max<std::int32_t>(a.y + 1, 0),
            std::min<std::int32_t>(a.y + dy, LastRow)};
    return rows.first <= rows.last;
}

// An edge's walk over the rows it records, first..last, standing at `row`:
// the crossing there is x in 1/256 pixel, s and t in 1/128 texel, and each
// moves on by its step a row.
struct EdgeWalk {
    std::int32_t first, last, row;
    std::int32_t x, s, t;
    std::int32_t xStep, sStep, tStep;
};

// The walk of the edge from `from` to `to`, standing at its first recorded
// row; false where it records none.
bool startEdge(RasterCorner from, RasterCorner to, EdgeWalk& walk) {
    EdgeRun rows;
    if (!edgeRows(from, to, rows))
        return false;
    const RasterCorner a = rows.upper, b = rows.lower;
    // n counts the rows from a to b inclusive, 2..32768.
    const std::int32_t n = std::int32_t(rows.dy) + 1;
    const std::int32_t xStep = std::int32_t(wrap16(b.x - a.x)) * 256 / n;
    const std::int32_t sStep = std::int32_t(wrap16(b.s - a.s)) * 128 / n;
    const std::int32_t tStep = std::int32_t(wrap16(b.t - a.t)) * 128 / n;
    // Jump straight to the first recorded row. k steps stay below the edge's
    // whole difference, so nothing here overflows, nor on any later row.
    const std::int32_t k = rows.first - a.y;
    walk = {rows.first, rows.last, rows.first, a.x * 256 + k * xStep, a.s * 128 + k * sStep,
            a.t * 128 + k * tStep, xStep, sStep, tStep};
    return true;
}

void stepEdge(EdgeWalk& walk) {
    ++walk.row;
    walk.x += walk.xStep;
    walk.s += walk.sStep;
    walk.t += walk.tStep;
}

// On to a later row of the walk's own.
void moveEdgeTo(EdgeWalk& walk, std::int32_t row) {
    const std::int32_t k = row - walk.row;
    walk.row = row;
    walk.x += k * walk.xStep;
    walk.s += k * walk.sStep;
    walk.t += k * walk.tStep;
}

EdgeSlot crossingOf(const EdgeWalk& walk) {
    return {wrap16(walk.x >> 8), wrap16(walk.s), wrap16(walk.t)};
}

template <bool IntoEmptyTable>
void walkEdgeInto(EdgeTable& edges, RasterCorner from, RasterCorner to) {
    EdgeWalk walk;
    if (!startEdge(from, to, walk))
        return;
    for (; walk.row <= walk.last; stepEdge(walk)) {
        const EdgeSlot crossing = crossingOf(walk);
        EdgeRow& r = edges.rows[walk.row];
        if (IntoEmptyTable || r.left.x == EmptyMark) {
            r.left = crossing;
        } else if (r.right.x == EmptyMark) {
            r.right = crossing;
            r.rightFilled = true;
        }
    }
    // A row whose crossing was dropped stays inside the range; the range
    // need only hold every row that is not empty.
    edges.firstRow = static_cast<std::int16_t>(std::min<std::int32_t>(edges.firstRow, walk.first));
    edges.lastRow = static_cast<std::int16_t>(std::max<std::int32_t>(edges.lastRow, walk.last));
}

// Rows top..end-1, which walks `first` and `second` (in the edges' order)
// both record, each row's span drawn where it is free. The first crossing
// goes into the left slot and the second into the right one, unless the
// first shows the mark: then the second takes the left slot over and the row,
// its right slot never filled, draws nothing.
void fillUncoveredRows(EdgeWalk first, EdgeWalk second, std::int32_t top, std::int32_t end,
                       Coverage& coverage, std::uint8_t* frame, const SkinSource& skin) {
    moveEdgeTo(first, top);
    moveEdgeTo(second, top);
    for (std::int32_t y = top; y < end; ++y, stepEdge(first), stepEdge(second)) {
        if (coverage.full[y])
            continue;
        const std::int16_t x = wrap16(first.x >> 8);
        if (x != EmptyMark)
            fillRowUncovered({x, wrap16(first.s), wrap16(first.t)}, crossingOf(second), y,
                             frame + y * ScreenWidth, coverage, skin);
    }
}

} // namespace

void walkEdge(EdgeTable& edges, RasterCorner a, RasterCorner b) {
    walkEdgeInto<false>(edges, a, b);
}

void scanEdges(RasterState& raster) {
    // Only the rows the last triangle touched can hold anything.
    EdgeTable& edges = raster.edges;
    for (int r = edges.firstRow; r <= edges.lastRow; ++r)
        edges.rows[r] = EdgeRow{};
    edges.firstRow = EdgeRows;
    edges.lastRow = -1;
    RasterCorner* slot = raster.corners.slot;
    slot[3] = slot[0];
    walkEdgeInto<true>(edges, slot[0], slot[1]);
    walkEdge(edges, slot[1], slot[2]);
    walkEdge(edges, slot[2], slot[3]);
}

void fillSpans(EdgeTable& edges, std::uint8_t* frame, const SkinSource& skin) {
    for (int r = edges.firstRow; r <= edges.lastRow; ++r) {
        const EdgeRow& row = edges.rows[r];
        // A row needs both crossings. One alone comes from wrapped corner values,
        // or from a crossing at the mark itself, which the next one overwrote.
        if (row.left.x == EmptyMark || !row.rightFilled)
            continue;
        fillRow(row, frame + r * ScreenWidth, skin);
    }
}

void rasterizeTriangle(RasterState& raster, std::uint8_t* frame, const SkinSource& skin) {
    scanEdges(raster);
    fillSpans(raster.edges, frame, skin);
}

void rasterizeUncovered(RasterState& raster, Coverage& coverage, std::uint8_t* frame,
                        const SkinSource& skin) {
    RasterCorner* slot = raster.corners.slot;
    slot[3] = slot[0];
    EdgeWalk walks[3];
    int count = 0;
    for (int k = 0; k < 3; ++k)
        count += startEdge(slot[k], slot[k + 1], walks[count]) ? 1 : 0;
    if (count < 2)
        return;
    // A row draws only where two walks record it, and no row is recorded by
    // all three: each edge walks the shorter way round the 16-bit rows from
    // one corner to the other, and of any three points on a circle, the
    // shorter arcs between them cover each point at most twice. So the rows
    // that two walks share, pair by pair, are every row that draws, once.
    for (int i = 0; i < count; ++i) {
        for (int j = i + 1; j < count; ++j) {
            const std::int32_t top = std::max(walks[i].first, walks[j].first);
            const std::int32_t bottom = std::min(walks[i].last, walks[j].last);
            if (top <= bottom)
                fillUncoveredRows(walks[i], walks[j], top, bottom + 1, coverage, frame, skin);
        }
    }
}

} // namespace tervok
