#pragma once
// The first frame's vertices, decoded once into signed 16-bit coordinates.

#include <cstdint>

#include "model/model_header.h"
#include "model/model_image.h"
#include "model/model_layout.h"

namespace tervok {

struct BaseVertex {
    std::int16_t x, y, z;
};
static_assert(sizeof(BaseVertex) == 6);

// One coordinate: byte × scale + (offset + origin) in double precision,
// rounded to float32, × 4, truncated toward zero, low 16 bits kept.
std::int16_t decodeCoordinate(std::uint8_t byte, float scale, float origin, float offset);

// Computes the layout and fills Numverts entries of the store.
void decodeBaseVertices(const ModelImage& image, const ModelHeader& header, ModelLayout& layout,
                        BaseVertex* baseVertexStore);

} // namespace tervok
