#pragma once
// The model texture-mapped with its first skin, back faces and near triangles culled.

#include <cstdint>

#include "model/model.h"
#include "view/view_pipeline.h"

namespace tervok {

// Transforms, builds the triangle list, and rasterizes every triangle that
// faces the viewer and whose first corner lies beyond depth 100.
void drawTexturedModel(ViewPipeline& pipeline, std::uint8_t* frame,
                       const BaseVertex* baseVertexStore, const Model& model);

} // namespace tervok
