#include "view/view_pipeline.h"

#include "model/model_checks.h"
#include "model/model_image.h"
#include "model/model_layout.h"

namespace tervok {
namespace {

// Every texel address is below 511 × Skinwidth + 512 bytes past the skin's
// start, so with the widths start-up accepts, under --large too, no read
// leaves the store, which is never smaller than the original's.
static_assert(FirstSkinPixels + 511 * LargeLimits.maxSkinWidth + 512 <=
              std::int64_t(ModelStoreBytes));

constexpr std::int16_t NearestDepth = 100;

bool facesAway(const ScreenTriangle& triangle) {
    return windingValue(triangle) > 0;
}

bool tooNear(const ScreenTriangle& triangle) {
    return triangle.corner[0].z <= NearestDepth;
}

void setCorners(RasterCorners& corners, const ScreenTriangle& triangle) {
    for (int k = 0; k < 3; ++k) {
        const ScreenCorner& c = triangle.corner[k];
        corners.slot[k] = {c.x, c.y, c.s, c.t};
    }
}

} // namespace

void drawTexturedModel(ViewPipeline& pipeline, std::uint8_t* frame,
                       const BaseVertex* baseVertexStore, const Model& model) {
    transformVertices(pipeline.vertices, pipeline.view, baseVertexStore, model.header.Numverts);
    buildScreenTriangles(pipeline.triangles, pipeline.vertices, model);
    // A width start-up would refuse could address past the store: draw no texels.
    if (model.header.Skinwidth < 0 || model.header.Skinwidth > LargeLimits.maxSkinWidth)
        return;
    const SkinSource skin{model.skinPixels(), model.header.Skinwidth};
    // Each triangle covers the ones before it. Drawn from the last, each
    // where none after it has drawn, every pixel takes its texel once: in far
    // views triangles wrapped behind the eye lie over the whole frame many
    // times.
    const ScreenTriangleList& list = pipeline.triangles;
    clearCoverage(pipeline.coverage);
    for (int i = list.count - 1; i >= 0 && !frameCovered(pipeline.coverage); --i) {
        const ScreenTriangle& triangle = list.triangles[i];
        if (facesAway(triangle) || tooNear(triangle))
            continue;
        setCorners(pipeline.raster.corners, triangle);
        if (triangleHidden(pipeline.raster.corners, pipeline.coverage))
            continue;
        rasterizeUncovered(pipeline.raster, pipeline.coverage, frame, skin);
    }
}

} // namespace tervok
