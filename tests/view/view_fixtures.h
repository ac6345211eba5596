#pragma once
// What the view tests share: a model loaded from fixture bytes, a frame with
// guard rows around it, and a view that puts base vertices straight onto the
// screen.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "model/base_vertices.h"
#include "model/model.h"
#include "tests/model_writer/mdl_writer.h"
#include "view/transform.h"
#include "view/view_pipeline.h"

namespace tervok::testing {

// The image, header and layout as start-up leaves them for these bytes.
inline std::unique_ptr<Model> loadModel(const MdlDescription& description) {
    const std::vector<std::uint8_t> bytes = buildMdl(description);
    auto model = std::make_unique<Model>();
    EXPECT_LE(bytes.size(), model->image.capacity);
    std::memcpy(model->image.bytes, bytes.data(), bytes.size());
    model->image.modelFileSize = static_cast<std::int32_t>(bytes.size());
    parseModelHeader(model->image, model->header);
    model->layout = computeModelLayout(model->header);
    return model;
}

// A skin whose texel (s, t) is never 0, so a drawn pixel shows against a
// cleared frame; neighbouring texels differ.
inline std::uint8_t skinValue(int s, int t) {
    return static_cast<std::uint8_t>(1 + (s * 3 + t * 17) % 255);
}
inline std::vector<std::uint8_t> patternSkin(int width, int height) {
    std::vector<std::uint8_t> skin(static_cast<std::size_t>(width) * height);
    for (int t = 0; t < height; ++t) {
        for (int s = 0; s < width; ++s)
            skin[static_cast<std::size_t>(t) * width + s] = skinValue(s, t);
    }
    return skin;
}

// A model with a patterned skin and the given skin vertices and triangles;
// its frame holds one (unused) vertex per skin vertex, since the tests give
// base vertices directly.
inline MdlDescription describeModel(int skinWidth, int skinHeight,
                                    std::vector<SkinVertex> skinVertices,
                                    std::vector<Triangle> triangles) {
    MdlDescription d;
    d.skinWidth = skinWidth;
    d.skinHeight = skinHeight;
    d.skinGroups = {0};
    d.skins = {patternSkin(skinWidth, skinHeight)};
    d.frameVertices.assign(skinVertices.size(), {0, 0, 0, 0});
    d.skinVertices = std::move(skinVertices);
    d.triangles = std::move(triangles);
    return d;
}

// 320×200 pixels with guard rows above and below, so that a write outside the
// frame shows as a changed guard byte.
class GuardedFrame {
  public:
    static constexpr int Width = 320, Height = 200, GuardRows = 4;
    static constexpr std::uint8_t GuardByte = 0xA5;

    explicit GuardedFrame(std::uint8_t background = 0)
        : bytes_((Height + 2 * GuardRows) * Width, GuardByte) {
        std::fill(pixels(), pixels() + Width * Height, background);
    }
    std::uint8_t* pixels() { return bytes_.data() + GuardRows * Width; }
    std::uint8_t at(int x, int y) const { return bytes_[(GuardRows + y) * Width + x]; }
    bool guardsIntact() const {
        auto isGuard = [](std::uint8_t b) { return b == GuardByte; };
        const auto top = bytes_.begin() + GuardRows * Width;
        const auto bottom = bytes_.end() - GuardRows * Width;
        return std::all_of(bytes_.begin(), top, isGuard) &&
               std::all_of(bottom, bytes_.end(), isGuard);
    }
    // How many pixels differ from the given value.
    int countOther(std::uint8_t value) const {
        int n = 0;
        for (int y = 0; y < Height; ++y) {
            for (int x = 0; x < Width; ++x)
                n += at(x, y) != value;
        }
        return n;
    }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

  private:
    std::vector<std::uint8_t> bytes_;
};

using PixelSet = std::set<std::pair<int, int>>;

// The frame's pixels of one colour, as (x, y).
inline PixelSet pixelsOf(const GuardedFrame& frame, std::uint8_t colour) {
    PixelSet set;
    for (int y = 0; y < GuardedFrame::Height; ++y) {
        for (int x = 0; x < GuardedFrame::Width; ++x) {
            if (frame.at(x, y) == colour)
                set.insert({x, y});
        }
    }
    return set;
}

// Angles 0, pan (-160, -100), depth 160: a base vertex (x, y, 0) lands on
// screen pixel (x, y) at depth 160, and base z adds to the depth.
inline ViewState screenAlignedView() {
    ViewState view;
    view.angles[0] = view.angles[1] = view.angles[2] = 0;
    view.panX = -160;
    view.panY = -100;
    view.depth = 160;
    return view;
}

// A model, base vertices given straight in screen terms, and the pipeline
// that draws them with the screen-aligned view.
struct Scene {
    std::unique_ptr<Model> model;
    std::vector<BaseVertex> base;
    std::unique_ptr<ViewPipeline> pipeline = std::make_unique<ViewPipeline>();

    Scene(const MdlDescription& d, std::vector<BaseVertex> vertices)
        : model(loadModel(d)), base(std::move(vertices)) {
        pipeline->view = screenAlignedView();
    }
};

} // namespace tervok::testing
