#pragma once
// What strokes must do to the skin and to a frame, built from the pixels of
// their lines, for end-to-end checks of the painting.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "app/work_area.h"
#include "model/model.h"
#include "screen/mouse.h"
#include "screen/overlays.h"
#include "tests/view/plain_lines.h"
#include "view/view_pipeline.h"

namespace tervok::testing {

using Bytes = std::vector<std::uint8_t>;

// A stroke as the user makes it: the pointer where the left button went down
// and where it was last held. The line runs between the two points 4 pixels
// right of and below them, the centre of the crosshair.
struct Stroke {
    int x0, y0, x1, y1;
    std::uint8_t colour;
};

// 1 at each frame pixel the stroke's line sets, 0 elsewhere: the line as its
// plain reading draws it, not as the program does, so that a fault of the
// program's line is not copied into what is expected of it.
inline Bytes linePixels(const Stroke& stroke) {
    Bytes mask(FrameBytes, 0);
    plain::drawLine(mask.data(), 1, stroke.x0 + 4, stroke.y0 + 4, stroke.x1 + 4, stroke.y1 + 4);
    return mask;
}

inline std::int32_t headerValue(const Bytes& file, int offset) {
    std::int32_t value = 0;
    std::memcpy(&value, file.data() + offset, sizeof value);
    return value;
}

// In every model file the first skin's pixels follow the 84-byte header and
// its group word; its width and height are in the header.
inline constexpr int FirstSkinOffset = 88;
inline int skinWidthOf(const Bytes& file) {
    return headerValue(file, 52);
}
inline int skinHeightOf(const Bytes& file) {
    return headerValue(file, 56);
}

inline Bytes firstSkinOf(const Bytes& file) {
    const auto from = file.begin() + FirstSkinOffset;
    return {from, from + skinWidthOf(file) * skinHeightOf(file)};
}

// The skin after the strokes were committed one after another: each line
// where it falls on the skin's shown rectangle (at most its top 200 rows).
inline Bytes paintedSkin(Bytes skin, int width, int height, const std::vector<Stroke>& strokes) {
    const int rows = std::min(height, ScreenHeight);
    for (const Stroke& stroke : strokes) {
        const Bytes mask = linePixels(stroke);
        for (int t = 0; t < rows; ++t) {
            for (int s = 0; s < width; ++s) {
                if (mask[t * ScreenWidth + s] != 0) {
                    skin[t * width + s] = stroke.colour;
                }
            }
        }
    }
    return skin;
}

// The model file with its first skin replaced.
inline Bytes withFirstSkin(Bytes file, const Bytes& skin) {
    std::copy(skin.begin(), skin.end(), file.begin() + FirstSkinOffset);
    return file;
}

// The model file as a save must write it after the strokes.
inline Bytes paintedFile(const Bytes& file, const std::vector<Stroke>& strokes) {
    return withFirstSkin(
        file, paintedSkin(firstSkinOf(file), skinWidthOf(file), skinHeightOf(file), strokes));
}

inline MouseState pointerAt(int x, int y) {
    MouseState mouse;
    mouse.x = static_cast<std::int16_t>(x);
    mouse.y = static_cast<std::int16_t>(y);
    return mouse;
}

// 1 at each frame pixel that a pass draws after its stroke step over
// whatever lies there: the skin-vertex dots, the colour bar with its swatch,
// and the cursor at the pointer.
inline Bytes drawnAfterTheStroke(const Model& model, const MouseState& pointer) {
    constexpr std::uint8_t Untouched = 255; // none of those drawings uses it here
    Bytes frame(FrameBytes + HiddenRows * ScreenWidth, Untouched);
    drawSkinVertexDots(frame.data(), model);
    drawColourBar(frame.data(), 0);
    drawCursor(frame.data(), pointer);
    Bytes mask(FrameBytes);
    for (int i = 0; i < FrameBytes; ++i) {
        mask[i] = frame[i] != Untouched ? 1 : 0;
    }
    return mask;
}

// The frame a pass presents when it draws the stroke's line, given the frame
// the same pass presents without it: the line's pixels in its colour, except
// where the later steps draw over them. The model must lie clear of the line.
inline Bytes withLine(Bytes frame, const Stroke& stroke, const Model& model,
                      const MouseState& pointer) {
    const Bytes line = linePixels(stroke);
    const Bytes later = drawnAfterTheStroke(model, pointer);
    for (int i = 0; i < FrameBytes; ++i) {
        if (line[i] != 0 && later[i] == 0) {
            frame[i] = stroke.colour;
        }
    }
    return frame;
}

// The swatch of the selected colour, 260..283 × 180..187.
inline Bytes withSwatch(Bytes frame, std::uint8_t colour) {
    for (int y = 180; y <= 187; ++y) {
        std::fill_n(frame.begin() + y * ScreenWidth + 260, 24, colour);
    }
    return frame;
}

// "" where the frames are equal, else how many pixels differ and the first.
inline std::string frameDifference(const Bytes& actual, const Bytes& expected) {
    if (actual.size() != expected.size()) {
        return "frames of different sizes";
    }
    long count = 0;
    std::ostringstream first;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        if (actual[i] != expected[i] && count++ == 0) {
            first << "(" << i % ScreenWidth << ", " << i / ScreenWidth << "): " << int{actual[i]}
                  << " where " << int{expected[i]} << " was expected";
        }
    }
    if (count == 0) {
        return "";
    }
    return std::to_string(count) + " pixels differ, the first at " + first.str();
}

} // namespace tervok::testing
