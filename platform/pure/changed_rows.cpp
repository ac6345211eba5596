#include "platform/pure/changed_rows.h"

#include <algorithm>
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

} // namespace

void findChangedRows(const std::uint8_t* before, const std::uint8_t* after, ChangedRows& rows) {
    for (int row = 0; row < ScreenHeight; ++row) {
        const std::uint8_t* a = before + row * ScreenWidth;
        const std::uint8_t* b = after + row * ScreenWidth;
        rows.left[row] = rows.right[row] = 0;
        if (std::memcmp(a, b, ScreenWidth) == 0)
            continue;
        int first = 0;
        while (a[first] == b[first])
            ++first;
        int last = ScreenWidth - 1;
        while (a[last] == b[last])
            --last;
        rows.left[row] = static_cast<std::int16_t>(first);
        rows.right[row] = static_cast<std::int16_t>(last + 1);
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
