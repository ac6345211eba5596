#include "view/rasterizer.h"

#include <algorithm>
#include <utility>

#include "machine/frame.h"

namespace tervok {
namespace {

constexpr int LastColumn = ScreenWidth - 1;
constexpr int LastRow = EdgeRows - 1;

std::int16_t wrap16(std::int32_t v) {
    return static_cast<std::int16_t>(v);
}

// One span's texel walk: P holds t in its upper half and s in its lower half,
// both in 1/128 texel, and advances by D in a single 32-bit addition, so a
// carry out of s moves t on by 1/128 texel.
void fillTexels(std::uint8_t* out, int count, std::uint32_t p, std::uint32_t d,
                const SkinSource& skin) {
    const std::uint8_t* pixels = skin.pixels;
    const auto width = static_cast<std::uint32_t>(skin.width);
    for (int i = 0; i < count; ++i) {
        const std::uint32_t column = (p & 0xFFFFu) >> 7;
        const std::uint32_t skinRow = p >> 23;
        out[i] = pixels[skinRow * width + column];
        p += d;
    }
}

void fillRow(EdgeRow row, std::uint8_t* out, const SkinSource& skin) {
    EdgeSlot left = row.left, right = row.right;
    if (left.x > right.x)
        std::swap(left, right);
    std::int32_t l = left.x, r = right.x;
    if (l > LastColumn || r < 0)
        return;
    // Corners near or behind the eye can wrap the 16-bit width; such a span
    // has no sensible extent and draws nothing.
    const std::int16_t w = wrap16(r - l + 1);
    if (w <= 0)
        return;
    std::int32_t cut = 0;
    if (l < 0) {
        cut = -l;
        l = 0;
    }
    r = std::min(r, LastColumn);
    const auto ds = wrap16(wrap16(right.s - left.s + 1) / w);
    const auto dt = wrap16(wrap16(right.t - left.t + 1) / w);
    std::uint32_t p = std::uint32_t(std::uint16_t(left.t)) << 16 | std::uint16_t(left.s);
    const std::uint32_t d = std::uint32_t(std::uint16_t(dt)) << 16 | std::uint16_t(ds);
    // Pixels cut off at the left still advance the texture, so it stays
    // attached to the triangle.
    p += static_cast<std::uint32_t>(cut) * d;
    fillTexels(out + l, r - l + 1, p, d, skin);
}

// One edge's walk. The first edge of a triangle meets a table just reset, so
// each of its crossings goes straight into an empty left slot; the others
// look for a free slot in each row. The table's row range is
// widened once for the whole walk rather than once per crossing.
template <bool IntoEmptyTable> void walkEdgeInto(EdgeTable& edges, RasterCorner a, RasterCorner b) {
    std::int16_t dy = wrap16(b.y - a.y);
    if (dy == 0)
        return;
    if (dy < 0) {
        std::swap(a, b);
        dy = wrap16(-dy);
        // -32768 negates to itself: no rows to walk.
        if (dy < 0)
            return;
    }
    // The walk visits rows a.y + 1 .. a.y + dy and records those inside
    // 0..199 (counted at 32 bits; no walk is long enough for a 16-bit row to
    // wrap round into the frame, so the width makes no difference).
    const std::int32_t first = std::max<std::int32_t>(a.y + 1, 0);
    const std::int32_t last = std::min<std::int32_t>(a.y + dy, LastRow);
    if (first > last)
        return;
    // n counts the rows from a to b inclusive, 2..32768.
    const std::int32_t n = std::int32_t(dy) + 1;
    const std::int32_t xStep = std::int32_t(wrap16(b.x - a.x)) * 256 / n;
    const std::int32_t sStep = std::int32_t(wrap16(b.s - a.s)) * 128 / n;
    const std::int32_t tStep = std::int32_t(wrap16(b.t - a.t)) * 128 / n;
    // Jump straight to the first recorded row. k steps stay below the edge's
    // whole difference, so nothing here overflows.
    const std::int32_t k = first - a.y;
    std::int32_t x = a.x * 256 + k * xStep;
    std::int32_t s = a.s * 128 + k * sStep;
    std::int32_t t = a.t * 128 + k * tStep;
    for (std::int32_t row = first; row <= last; ++row) {
        const EdgeSlot crossing = {wrap16(x >> 8), wrap16(s), wrap16(t)};
        EdgeRow& r = edges.rows[row];
        if (IntoEmptyTable || r.left.x == EmptyMark) {
            r.left = crossing;
        } else if (r.right.x == EmptyMark) {
            r.right = crossing;
            r.rightFilled = true;
        }
        x += xStep;
        s += sStep;
        t += tStep;
    }
    // A row whose crossing was dropped stays inside the range; the range
    // need only hold every row that is not empty.
    edges.firstRow = static_cast<std::int16_t>(std::min<std::int32_t>(edges.firstRow, first));
    edges.lastRow = static_cast<std::int16_t>(std::max<std::int32_t>(edges.lastRow, last));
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

} // namespace tervok
