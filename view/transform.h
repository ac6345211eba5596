#pragma once
// Angles, the sine table and the vertex transform: base vertices to screen
// positions, all in 16-bit integer arithmetic.

#include <array>
#include <cstdint>

#include "model/base_vertices.h"
#include "model/model_checks.h"
#include "view/table_room.h"

namespace tervok {

struct ViewState {
    std::int16_t angles[3] = {360, 360, 0}; // quarter degrees, 0..1440
    std::int16_t panX = 0;
    std::int16_t panY = -80;
    std::int16_t depth = 1000;
    friend bool operator==(const ViewState&, const ViewState&) = default;
};

inline constexpr int SineTableSize = 1800;
// Entry k is 16384 × sin(k × 0.25°) rounded to the nearest integer.
extern const std::array<std::int16_t, SineTableSize> SineTable;

struct SinCos {
    std::int16_t cos;
    std::int16_t sin;
};
SinCos lookUpSinCos(int angle);

// (a × b) >> 14, arithmetic, low 16 bits.
inline std::int16_t mulQ14(std::int16_t a, std::int16_t b) {
    return static_cast<std::int16_t>((std::int32_t(a) * std::int32_t(b)) >> 14);
}

// The most vertices an array can be given room for, under --large too: the
// start-up checks refuse a model with more.
inline constexpr int ViewVertexCapacity = LargeLimits.maxVertices;

struct ViewVertex {
    std::int16_t x, y, z;
};

struct ViewVertexArray {
    std::int16_t count = 0;
    // Room for the original's 399, or at start-up for the model's count.
    TableRoom<ViewVertex> vertices{MaxVertices};
};

// Eight vertices at a time in 16-bit lanes where the processor has them, or
// one at a time; both give every vertex the same values.
enum class TransformPath { Lanes, Scalar };

// Rebuilds the whole array from numverts base vertices and the view.
void transformVertices(ViewVertexArray& array, const ViewState& view,
                       const BaseVertex* baseVertexStore, int numverts,
                       TransformPath path = TransformPath::Lanes);

} // namespace tervok
