#include "platform/pure/letterbox.h"

#include <algorithm>

namespace tervok {
namespace {

// The shape the frame is shown at: the original screen's 4 wide to 3 high,
// or, with square pixels, the frame's own 320 to 200.
struct Aspect {
    long long width, height;
};
constexpr Aspect aspectOf(PixelShape shape) {
    return shape == PixelShape::Square ? Aspect{8, 5} : Aspect{4, 3};
}

// Frame index sampled by window offset `offset` of a span `span` long, at the
// offset's pixel centre: floor((offset + 1/2) * count / span).
int sampleAt(int offset, int span, int count) {
    const int inside = std::clamp(offset, 0, span - 1);
    return static_cast<int>((2LL * inside + 1) * count / (2LL * span));
}

// First window offset whose centre samples frame index `index` or later: the
// least offset with (2·offset + 1)·count ≥ 2·index·span.
int firstOffsetOf(int index, int span, int count) {
    const long long numerator = 2LL * index * span - count;
    if (numerator <= 0) {
        return 0;
    }
    const long long denominator = 2LL * count;
    return static_cast<int>((numerator + denominator - 1) / denominator);
}

} // namespace

LetterboxFit fitLetterbox(int windowWidth, int windowHeight, PixelShape shape) {
    LetterboxFit fit;
    if (windowWidth <= 0 || windowHeight <= 0) {
        return fit;
    }
    const Aspect aspect = aspectOf(shape);
    if (windowWidth * aspect.height <= windowHeight * aspect.width) {
        // Narrower than the frame's shape: full width, borders above and below.
        fit.width = windowWidth;
        fit.height =
            static_cast<int>((windowWidth * aspect.height + aspect.width / 2) / aspect.width);
    } else {
        // Wider: full height, borders left and right.
        fit.height = windowHeight;
        fit.width =
            static_cast<int>((windowHeight * aspect.width + aspect.height / 2) / aspect.height);
    }
    fit.width = std::max(fit.width, 1);
    fit.height = std::max(fit.height, 1);
    fit.x = (windowWidth - fit.width) / 2;
    fit.y = (windowHeight - fit.height) / 2;
    return fit;
}

FramePoint windowToFrame(const LetterboxFit& fit, int windowX, int windowY) {
    if (fit.width <= 0 || fit.height <= 0) {
        return {0, 0};
    }
    return {static_cast<std::int16_t>(sampleAt(windowX - fit.x, fit.width, ScreenWidth)),
            static_cast<std::int16_t>(sampleAt(windowY - fit.y, fit.height, ScreenHeight))};
}

ScaleMap makeScaleMap(const LetterboxFit& fit) {
    ScaleMap map;
    for (int i = 0; i <= ScreenWidth; ++i) {
        map.columnStart[i] = fit.x + firstOffsetOf(i, fit.width, ScreenWidth);
    }
    for (int j = 0; j <= ScreenHeight; ++j) {
        map.rowStart[j] = fit.y + firstOffsetOf(j, fit.height, ScreenHeight);
    }
    return map;
}

} // namespace tervok
