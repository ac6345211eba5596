#pragma once
// The module state of the view: the view itself and the fixed tables that
// each drawing of the model rebuilds.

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

} // namespace tervok
