#include "view/view_pipeline.h"

#include "model/records.h"
#include "view/line_walk.h"

namespace tervok {
namespace {

bool isVertexNumber(std::int32_t v, const ViewVertexArray& array) {
    return v >= 0 && v < array.count;
}

// Every edge of every triangle in file order, P0 to P1, P1 to P2, P2 to P0.
void drawEveryEdge(std::uint8_t* frame, const ViewVertexArray& array,
                   const std::uint8_t* records, std::int32_t numtris) {
    for (std::int32_t i = 0; i < numtris; ++i) {
        const Triangle tri = readTriangle(records + i * TriangleBytes);
        // A vertex number outside the model names no vertex: such a triangle
        // has no edges to draw.
        if (!isVertexNumber(tri.vertex[0], array) || !isVertexNumber(tri.vertex[1], array) ||
            !isVertexNumber(tri.vertex[2], array)) {
            continue;
        }
        const ViewVertex p0 = array.vertices[tri.vertex[0]];
        const ViewVertex p1 = array.vertices[tri.vertex[1]];
        const ViewVertex p2 = array.vertices[tri.vertex[2]];
        walkLine(frame, FrameInk{WireColour}, p0.x, p0.y, p1.x, p1.y);
        walkLine(frame, FrameInk{WireColour}, p1.x, p1.y, p2.x, p2.y);
        walkLine(frame, FrameInk{WireColour}, p2.x, p2.y, p0.x, p0.y);
    }
}

} // namespace

void drawWireframe(ViewPipeline& pipeline, std::uint8_t* frame, const BaseVertex* baseVertexStore,
                   const Model& model) {
    transformVertices(pipeline.vertices, pipeline.view, baseVertexStore, model.header.Numverts);
    const std::uint8_t* records = model.image.bytes + model.layout.triangles;
    const ViewVertexArray& array = pipeline.vertices;
    const WireEdges& edges = pipeline.wireEdges;
    if (!prepareWireEdges(pipeline.wireEdges, records, model.header.Numtris, array.count)) {
        drawEveryEdge(frame, array, records, model.header.Numtris);
        return;
    }
    // Every line has the one colour and nothing reads the frame meanwhile,
    // so the order of the lines, and how often a pixel is set, make no
    // difference to the picture.
    const ViewVertex* v = array.vertices.data();
    for (int i = 0; i < edges.bothWaysCount; ++i) {
        const ViewVertex a = v[edges.edges[i].from], b = v[edges.edges[i].to];
        walkBothWays(frame, FrameInk{WireColour}, a.x, a.y, b.x, b.y);
    }
    for (int i = edges.bothWaysCount; i < edges.count; ++i) {
        const ViewVertex a = v[edges.edges[i].from], b = v[edges.edges[i].to];
        walkLine(frame, FrameInk{WireColour}, a.x, a.y, b.x, b.y);
    }
}

void drawVertexDots(ViewPipeline& pipeline, std::uint8_t* frame, const BaseVertex* baseVertexStore,
                    const Model& model) {
    transformVertices(pipeline.vertices, pipeline.view, baseVertexStore, model.header.Numverts);
    const ViewVertexArray& array = pipeline.vertices;
    for (int i = 0; i < array.count; ++i)
        plotPixel(frame, array.vertices[i].x, array.vertices[i].y, VertexDotColour);
}

void drawSkinVertexDots(std::uint8_t* frame, const Model& model) {
    const std::uint8_t* records = model.image.bytes + model.layout.skinVertices;
    for (std::int32_t i = 0; i < model.header.Numverts; ++i) {
        const SkinVertex v = readSkinVertex(records + i * SkinVertexBytes);
        // The mark sits on the skin view's pixel (s, t); the seam plays no part.
        plotPixel(frame, v.s, v.t, SkinDotColour);
    }
}

} // namespace tervok
