#include "view/wireframe.h"

#include "model/records.h"

namespace tervok {
namespace {

void lineBetween(LineState& line, std::uint8_t* frame, const ViewVertex& from,
                 const ViewVertex& to) {
    line.lineX0 = from.x;
    line.lineY0 = from.y;
    line.lineX1 = to.x;
    line.lineY1 = to.y;
    drawLine(line, frame);
}

bool isVertexNumber(std::int32_t v, const ViewVertexArray& array) {
    return v >= 0 && v < array.count;
}

} // namespace

void drawWireframe(ViewPipeline& pipeline, std::uint8_t* frame, const BaseVertex* baseVertexStore,
                   const Model& model) {
    LineState& line = pipeline.line;
    const ViewVertexArray& array = pipeline.vertices;
    line.lineColour = WireColour;
    transformVertices(pipeline.vertices, pipeline.view, baseVertexStore, model.header.Numverts);
    const std::uint8_t* records = model.image.bytes + model.layout.triangles;
    for (std::int32_t i = 0; i < model.header.Numtris; ++i) {
        const Triangle tri = readTriangle(records + i * TriangleBytes);
        // A vertex number outside the model names no vertex: such a triangle
        // has no edges to draw.
        if (!isVertexNumber(tri.vertex[0], array) || !isVertexNumber(tri.vertex[1], array) ||
            !isVertexNumber(tri.vertex[2], array)) {
            continue;
        }
        const ViewVertex& p0 = array.vertices[tri.vertex[0]];
        const ViewVertex& p1 = array.vertices[tri.vertex[1]];
        const ViewVertex& p2 = array.vertices[tri.vertex[2]];
        lineBetween(line, frame, p0, p1);
        lineBetween(line, frame, p1, p2);
        lineBetween(line, frame, p2, p0);
    }
}

void drawVertexDots(ViewPipeline& pipeline, std::uint8_t* frame, const BaseVertex* baseVertexStore,
                    const Model& model) {
    LineState& line = pipeline.line;
    line.lineColour = VertexDotColour;
    transformVertices(pipeline.vertices, pipeline.view, baseVertexStore, model.header.Numverts);
    for (int i = 0; i < pipeline.vertices.count; ++i) {
        line.plotX = pipeline.vertices.vertices[i].x;
        line.plotY = pipeline.vertices.vertices[i].y;
        plotPixel(line, frame);
    }
}

void drawSkinVertexDots(LineState& line, std::uint8_t* frame, const Model& model) {
    line.lineColour = SkinDotColour;
    const std::uint8_t* records = model.image.bytes + model.layout.skinVertices;
    for (std::int32_t i = 0; i < model.header.Numverts; ++i) {
        const SkinVertex v = readSkinVertex(records + i * SkinVertexBytes);
        // The mark sits on the skin view's pixel (s, t); the seam plays no part.
        line.plotX = v.s;
        line.plotY = v.t;
        plotPixel(line, frame);
    }
}

} // namespace tervok
