#include "platform/pure/changed_rows.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace tervok {
namespace {

std::int64_t areaOf(const FrameArea& a) {
    return static_cast<std::int64_t>(a.right - a.left) * (a.bottom - a.top);
}

FrameArea around(const FrameArea& a, const FrameArea& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// Eight bytes of a row as one word whose lowest byte is the leftmost.
std::uint64_t eightAt(const std::uint8_t* p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    if constexpr (std::endian::native == std::endian::big)
        v = __builtin_bswap64(v);
    return v;
}

// The first and last columns in which two rows that differ differ, eight
// columns at a time: the cursor and the spin marker sit far along their rows.
static_assert(ScreenWidth % 8 == 0);

// Eight columns at a time with no early exit: most rows are equal, and a
// library's memcmp may go byte by byte (WebAssembly's does).
bool rowsEqual(const std::uint8_t* a, const std::uint8_t* b) {
    std::uint64_t differ = 0;
    for (int x = 0; x < ScreenWidth; x += 8)
        differ |= eightAt(a + x) ^ eightAt(b + x);
    return differ == 0;
}

int firstDifference(const std::uint8_t* a, const std::uint8_t* b) {
    int x = 0;
    while (eightAt(a + x) == eightAt(b + x))
        x += 8;
    return x + std::countr_zero(eightAt(a + x) ^ eightAt(b + x)) / 8;
}

int lastDifference(const std::uint8_t* a, const std::uint8_t* b) {
    int x = ScreenWidth - 8;
    while (eightAt(a + x) == eightAt(b + x))
        x -= 8;
    return x + 7 - std::countl_zero(eightAt(a + x) ^ eightAt(b + x)) / 8;
}

} // namespace

void findChangedRows(const std::uint8_t* before, const std::uint8_t* after, ChangedRows& rows) {
    for (int row = 0; row < ScreenHeight; ++row) {
        const std::uint8_t* a = before + row * ScreenWidth;
        const std::uint8_t* b = after + row * ScreenWidth;
        rows.left[row] = rows.right[row] = 0;
        if (rowsEqual(a, b))
            continue;
        rows.left[row] = static_cast<std::int16_t>(firstDifference(a, b));
        rows.right[row] = static_cast<std::int16_t>(lastDifference(a, b) + 1);
    }
}

void coverChangedRows(const ChangedRows& rows, int rectCost, ChangedRects& out) {
    out.count = 0;
    FrameArea open{};
    bool isOpen = false;
    for (int row = 0; row < ScreenHeight; ++row) {
        if (rows.right[row] <= rows.left[row])
            continue;
        const FrameArea span = {rows.left[row], row, rows.right[row], row + 1};
        if (!isOpen) {
            open = span;
            isOpen = true;
            continue;
        }
        const FrameArea joined = around(open, span);
        const std::int64_t stillPixels = areaOf(joined) - areaOf(open) - areaOf(span);
        if (stillPixels <= rectCost || out.count == ChangedRectCapacity - 1) {
            open = joined;
        } else {
            out.rects[out.count++] = open;
            open = span;
        }
    }
    if (isOpen)
        out.rects[out.count++] = open;
}

} // namespace tervok
