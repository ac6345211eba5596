#pragma once
// The view: its module state (the view itself and the fixed tables that each
// drawing of the model rebuilds) and the drawings of the model, textured or
// wireframe, each of which transforms the vertices itself.

#include <cstdint>

#include "model/model.h"
#include "view/lines.h"
#include "view/rasterizer.h"
#include "view/screen_triangles.h"
#include "view/transform.h"
#include "view/wire_edges.h"

namespace tervok {

struct ViewPipeline {
    ViewState view;
    ViewVertexArray vertices;
    ScreenTriangleList triangles;
    RasterState raster;
    Coverage coverage; // the frame pixels the textured model has drawn so far
    LineState line;
    WireEdges wireEdges; // made once for the model, then kept
};

// Room in the tables for the model's vertices and triangles, taken once at
// start-up where it has more than the original's limits (under --large);
// false where the memory cannot be had.
inline bool makeViewRoom(ViewPipeline& pipeline, const ModelHeader& header) {
    return pipeline.vertices.vertices.makeRoom(header.Numverts) &&
           pipeline.triangles.triangles.makeRoom(header.Numtris) &&
           makeRoomForTriangles(pipeline.wireEdges, header.Numtris);
}

// The model texture-mapped with its first skin: transforms, builds the
// triangle list, and rasterizes every triangle that faces the viewer and
// whose first corner lies beyond depth 100 (back faces and near triangles
// culled).
void drawTexturedModel(ViewPipeline& pipeline, std::uint8_t* frame,
                       const BaseVertex* baseVertexStore, const Model& model);

// The wireframe, its vertex dots, and the dots on the skin view.
inline constexpr std::uint8_t WireColour = 250;
inline constexpr std::uint8_t VertexDotColour = 254;
inline constexpr std::uint8_t SkinDotColour = 250;

void drawWireframe(ViewPipeline& pipeline, std::uint8_t* frame, const BaseVertex* baseVertexStore,
                   const Model& model);
void drawVertexDots(ViewPipeline& pipeline, std::uint8_t* frame,
                    const BaseVertex* baseVertexStore, const Model& model);
void drawSkinVertexDots(std::uint8_t* frame, const Model& model);

} // namespace tervok
