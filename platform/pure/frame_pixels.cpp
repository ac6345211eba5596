#include "platform/pure/frame_pixels.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace tervok {
namespace {

// The bytes of a 64-bit word in the other order: where the machine loads the
// first byte into the top, this brings it back to the bottom.
[[maybe_unused]] std::uint64_t byteSwapped(std::uint64_t v) { // big-endian machines only
    std::uint64_t out = 0;
    for (int k = 0; k < 8; ++k) {
        out = out << 8 | ((v >> (8 * k)) & 0xFFu);
    }
    return out;
}

// A window row of one frame row's columns of the area: a run of one index,
// the cleared background above all, is one fill.
void fillRuns(const std::uint8_t* source, const FrameArea& area, const ScaleMap& map,
              const PixelTable& table, std::uint32_t* out) {
    for (int column = area.left; column < area.right;) {
        const std::uint8_t index = source[column];
        int end = column + 1;
        while (end < area.right && source[end] == index) {
            ++end;
        }
        std::fill(out + map.columnStart[column], out + map.columnStart[end], table.colours[index]);
        column = end;
    }
}

// `count` indices, a multiple of eight, into as many pixels.
void convertEights(const std::uint8_t* __restrict indices, const PixelTable& table,
                   std::uint32_t* __restrict pixels, int count) {
    const std::uint32_t* colours = table.colours;
    // Eight indices come in one 64-bit load and are taken apart by shifts.
    // Loading them one by one lets the compiler gather them through vector
    // registers and the stack, which costs several times as much.
    // Most of a frame is the cleared background: eight equal indices are one
    // colour stored eight times, which the compiler does in two vector stores.
    constexpr std::uint64_t EachByte = 0x0101010101010101u;
    for (int i = 0; i < count; i += 8) {
        std::uint64_t eight;
        std::memcpy(&eight, indices + i, sizeof eight);
        if (eight == (eight & 0xFFu) * EachByte) {
            const std::uint32_t colour = colours[eight & 0xFFu];
            for (int k = 0; k < 8; ++k) {
                pixels[i + k] = colour;
            }
            continue;
        }
        if constexpr (std::endian::native == std::endian::big) {
            eight = byteSwapped(eight);
        }
        for (int k = 0; k < 8; ++k) {
            pixels[i + k] = colours[(eight >> (8 * k)) & 0xFFu];
        }
    }
}

} // namespace

PixelTable makePixelTable(const PaletteTable& palette, const PixelLayout& layout) {
    PixelTable table;
    for (int i = 0; i < 256; ++i) {
        const PaletteEntry& entry = palette.entries[i];
        table.colours[i] = layout.opaqueBits |
                           static_cast<std::uint32_t>(widenColour(entry.red)) << layout.redShift |
                           static_cast<std::uint32_t>(widenColour(entry.green))
                               << layout.greenShift |
                           static_cast<std::uint32_t>(widenColour(entry.blue)) << layout.blueShift;
    }
    return table;
}

void convertFrame(const std::uint8_t* frame, const PixelTable& table, std::uint32_t* pixels) {
    convertEights(frame, table, pixels, FrameBytes);
}

void convertArea(const std::uint8_t* frame, const PixelTable& table, const FrameArea& area,
                 std::uint32_t* pixels) {
    // Whole groups of eight columns: the few columns beside the area are
    // turned too, from the same frame, so they hold what they held.
    const int left = area.left & ~7;
    const int right = (area.right + 7) & ~7;
    for (int row = area.top; row < area.bottom; ++row) {
        const int start = row * ScreenWidth + left;
        convertEights(frame + start, table, pixels + start, right - left);
    }
}

FrameArea changedArea(const std::uint8_t* before, const std::uint8_t* after) {
    FrameArea area{ScreenWidth, ScreenHeight, 0, 0};
    for (int row = 0; row < ScreenHeight; ++row) {
        const std::uint8_t* a = before + row * ScreenWidth;
        const std::uint8_t* b = after + row * ScreenWidth;
        if (std::memcmp(a, b, ScreenWidth) == 0) {
            continue;
        }
        int first = 0;
        while (a[first] == b[first]) {
            ++first;
        }
        int last = ScreenWidth - 1;
        while (a[last] == b[last]) {
            --last;
        }
        area.left = std::min(area.left, first);
        area.right = std::max(area.right, last + 1);
        area.top = std::min(area.top, row);
        area.bottom = row + 1;
    }
    return area.empty() ? FrameArea{} : area;
}

WindowRect windowRectOf(const ScaleMap& map, const FrameArea& area) {
    if (area.empty()) {
        return {};
    }
    return {map.columnStart[area.left], map.rowStart[area.top],
            map.columnStart[area.right] - map.columnStart[area.left],
            map.rowStart[area.bottom] - map.rowStart[area.top]};
}

void drawFrameScaled(const std::uint8_t* frame, const PixelTable& table, const ScaleMap& map,
                     const FrameArea& area, std::uint32_t* window, int pitch) {
    const int left = map.columnStart[area.left];
    const int width = map.columnStart[area.right] - left;
    for (int row = area.top; row < area.bottom; ++row) {
        const int top = map.rowStart[row];
        const int bottom = map.rowStart[row + 1];
        if (top == bottom || width <= 0) {
            continue; // a window smaller than the frame skips some rows
        }
        // Build the first window row of this frame row, then copy it down.
        std::uint32_t* first = window + static_cast<long>(top) * pitch;
        fillRuns(frame + row * ScreenWidth, area, map, table, first);
        for (int y = top + 1; y < bottom; ++y) {
            std::memcpy(window + static_cast<long>(y) * pitch + left, first + left,
                        static_cast<std::size_t>(width) * sizeof(std::uint32_t));
        }
    }
}

} // namespace tervok
