#pragma once
// The rasterizer read step by step, as slow as it reads: the whole edge table
// reset and all 200 rows scanned for every triangle, every edge walked from
// its upper corner row by row. The program's rasterizer skips work this one
// does and must still set every pixel and edge slot alike.

#include <algorithm>
#include <cstdint>
#include <utility>

#include "view/rasterizer.h"

namespace tervok::testing::plain {

struct PlainEdges {
    EdgeRow rows[200];
    int crossings[200] = {}; // how many edges recorded each row, dropped ones too
};

inline std::int16_t w16(std::int32_t v) {
    return static_cast<std::int16_t>(v);
}

inline void walkEdge(PlainEdges& edges, RasterCorner a, RasterCorner b) {
    std::int16_t dy = w16(b.y - a.y);
    if (dy == 0)
        return;
    if (dy < 0) {
        std::swap(a, b);
        dy = w16(-dy); // -32768 stays negative: the loop below runs no times
    }
    const std::int32_t n = std::int32_t(dy) + 1;
    const std::int32_t xStep = std::int32_t(w16(b.x - a.x)) * 256 / n;
    const std::int32_t sStep = std::int32_t(w16(b.s - a.s)) * 128 / n;
    const std::int32_t tStep = std::int32_t(w16(b.t - a.t)) * 128 / n;
    std::int32_t x = a.x * 256, s = a.s * 128, t = a.t * 128, row = a.y;
    for (std::int32_t i = 0; i < dy; ++i) {
        ++row;
        x += xStep;
        s += sStep;
        t += tStep;
        if (row < 0)
            continue;
        if (row > 199)
            break;
        EdgeRow& r = edges.rows[row];
        ++edges.crossings[row];
        const EdgeSlot crossing{w16(x >> 8), w16(s), w16(t)};
        if (r.left.x == EmptyMark) {
            r.left = crossing;
        } else if (r.right.x == EmptyMark) {
            r.right = crossing;
            r.rightFilled = true;
        }
    }
}

inline void scanEdges(PlainEdges& edges, RasterCorners& corners) {
    for (EdgeRow& row : edges.rows)
        row = EdgeRow{}; // all six values at the mark
    std::fill(edges.crossings, edges.crossings + 200, 0);
    corners.slot[3] = corners.slot[0];
    walkEdge(edges, corners.slot[0], corners.slot[1]);
    walkEdge(edges, corners.slot[1], corners.slot[2]);
    walkEdge(edges, corners.slot[2], corners.slot[3]);
}

inline void fillSpans(const PlainEdges& edges, std::uint8_t* frame, const SkinSource& skin) {
    for (int r = 0; r < 200; ++r) {
        EdgeSlot left = edges.rows[r].left, right = edges.rows[r].right;
        // A row needs a left crossing and some crossing in its right slot.
        if (left.x == EmptyMark || !edges.rows[r].rightFilled)
            continue;
        if (left.x > right.x)
            std::swap(left, right);
        std::int32_t l = left.x, rr = right.x;
        if (l > 319 || rr < 0)
            continue;
        const std::int16_t w = w16(rr - l + 1);
        if (w <= 0)
            continue;
        std::int32_t c = 0;
        if (l < 0) {
            c = -l;
            l = 0;
        }
        if (rr > 319)
            rr = 319;
        const std::int16_t ds = w16(w16(right.s - left.s + 1) / w);
        const std::int16_t dt = w16(w16(right.t - left.t + 1) / w);
        std::uint32_t p = std::uint32_t(std::uint16_t(left.t)) * 65536u + std::uint16_t(left.s);
        const std::uint32_t d = std::uint32_t(std::uint16_t(dt)) * 65536u + std::uint16_t(ds);
        for (std::int32_t i = 0; i < c; ++i)
            p += d;
        for (std::int32_t x = l; x <= rr; ++x) {
            const std::uint32_t column = (p & 0xFFFFu) >> 7;
            const std::uint32_t skinRow = (p >> 16) >> 7;
            const std::uint8_t texel = skin.pixels[skinRow * std::uint32_t(skin.width) + column];
            p += d;
            frame[r * 320 + x] = texel;
        }
    }
}

inline void rasterizeTriangle(PlainEdges& edges, RasterCorners& corners, std::uint8_t* frame,
                              const SkinSource& skin) {
    scanEdges(edges, corners);
    fillSpans(edges, frame, skin);
}

} // namespace tervok::testing::plain
