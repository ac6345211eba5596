#pragma once
// The wireframe, its vertex dots, and the dots on the skin view.

#include <cstdint>

#include "model/model.h"
#include "view/view_pipeline.h"

namespace tervok {

inline constexpr std::uint8_t WireColour = 250;
inline constexpr std::uint8_t VertexDotColour = 254;
inline constexpr std::uint8_t SkinDotColour = 250;

void drawWireframe(ViewPipeline& pipeline, std::uint8_t* frame, const BaseVertex* baseVertexStore,
                   const Model& model);
void drawVertexDots(ViewPipeline& pipeline, std::uint8_t* frame,
                    const BaseVertex* baseVertexStore, const Model& model);
void drawSkinVertexDots(std::uint8_t* frame, const Model& model);

} // namespace tervok
